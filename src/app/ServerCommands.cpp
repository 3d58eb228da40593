// ServerCommands.cpp: quor list-server, publish-server and fetch-server.
#include "ServerCommands.h"

#include "CommandLineMessages.h"

#include "core/base/Cp1252.h"
#include "core/model/HeaderLayout.h"
#include "core/model/TUVAset.h"
#include "core/network/QueueUiWaiter.h"
#include "core/network/Quor3ListPage.h"
#include "core/network/Quor3Protocol.h"
#include "core/network/Quor3Url.h"
#include "core/network/TQuor3Comm.h"
#include "core/shell/NetworkSettings.h"

#ifdef QUOR_HAVE_GUI
#include "gui/shell/AppSettings.h"
#endif

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace quor::app {

namespace {

namespace fs = std::filesystem;

// Usage prints these after "Usage: quor ". Each lists only the options ParseArgs accepts for that
// command, so --url, --config and --section appear for list and publish but not for fetch.
constexpr const char* kListUsage = "list-server [--url URL | --config NAME] [--section BASE] [--cacert FILE]";
constexpr const char* kPublishUsage =
    "publish-server FILE.uva [--url URL | --config NAME] [--section BASE] [--cacert FILE]";
constexpr const char* kFetchUsage = "fetch-server URL OUT.uva [--cacert FILE]";

// The parsed command line: positional arguments in their order, and the last value given for each
// option. hasSection tells an empty --section value apart from no --section at all.
struct ServerArgs {
    std::vector<std::string> positional;
    std::string url;
    std::string config;
    std::string section;
    std::string cacert;
    bool hasSection = false;
};

// A server's text as one field of an output line: control characters (line
// ends and tabs too) become blanks, so no reply forges a line or a field.
std::string Field(std::string_view text)
{
    // Bytes are blanked while still in Windows-1252 form, before Cp1252ToUtf8, so the check sees
    // one byte per character. For example "a\tb\n" becomes "a b ".
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return Cp1252ToUtf8(out);
}

// Every usage error goes through here, so all of them exit with 2 and end with the command's usage
// line.
int Usage(const std::string& error, const char* usage)
{
    std::fprintf(stderr, "quor: %s\nUsage: quor %s\n", error.c_str(), usage);
    return 2;
}

// Runtime failures return 1, kept apart from the usage status 2. The message goes to stderr
// through CommandLineMessages::OneLine.
int Fail(std::string_view message)
{
    std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(message).c_str());
    return 1;
}

// Options may stand anywhere among the positional arguments. With serverOptions false
// (fetch-server), only --cacert is known, and --url, --config and --section are reported as
// unknown options.
std::optional<ServerArgs> ParseArgs(const std::vector<std::string>& args, bool serverOptions, std::string& error)
{
    ServerArgs o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following argument as the option's value whatever it looks like, so "--section
        // --url" stores "--url" as the section. When no argument is left, it sets error and the
        // caller returns nullopt.
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--cacert") {
            if (!value(o.cacert))
                return std::nullopt;
        } else if (serverOptions && a == "--url") {
            if (!value(o.url))
                return std::nullopt;
        } else if (serverOptions && a == "--config") {
            if (!value(o.config))
                return std::nullopt;
        } else if (serverOptions && a == "--section") {
            if (!value(o.section))
                return std::nullopt;
            o.hasSection = true;
        } else if (a.starts_with("--")) {
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            o.positional.push_back(a);
        }
    }
    // This is checked after the loop, so the order in which the two options were given does not
    // matter.
    if (!o.url.empty() && !o.config.empty()) {
        error = "--config and --url exclude each other";
        return std::nullopt;
    }
    return o;
}

// The configuration and password to use; nullopt with `error` (a usage error
// when `usage` is set).
std::optional<Quor3Address> ChooseServer(const ServerArgs& o, std::string& error, bool& usage)
{
    // usage starts true so that a bad --url or a missing stored configuration exits with 2. It
    // turns false only once an address exists, so the later failure (the password variable) exits
    // with 1.
    usage = true;
    std::optional<Quor3Address> address;
    if (!o.url.empty()) {
        // On failure ParseQuor3Url leaves its reason in error, which is passed on unchanged.
        address = ParseQuor3Url(o.url, error);
        if (!address)
            return std::nullopt;
    } else {
#ifdef QUOR_HAVE_GUI
        const ISettingsStore& store = AppSettings();
        // Without --config, the stored selected index (numSelectedConf, default 0) is used. The
        // result of FindQuornetConfiguration is range-checked below just like the stored index, so
        // a negative or too large index both end with an error.
        const int index = o.config.empty() ? store.ReadInt(kQuornetKey, "numSelectedConf", 0)
                                           : FindQuornetConfiguration(store, o.config);
        if (index < 0 || index >= QuornetConfigurationCount(store)) {
            error = o.config.empty() ? "no server-extension configuration stored; use --url"
                                     : "no server-extension configuration named \"" + o.config + "\"";
            return std::nullopt;
        }
        // A stored configuration is taken with an empty password, so its password can only come
        // from QUOR_SERVER_PASSWORD below.
        address = Quor3Address{ReadQuornetConfiguration(store, index), {}};
#else
        error = "this build keeps no settings; use --url";
        return std::nullopt;
#endif
    }
    usage = false;
    // --cacert overrides the configuration's CA file whichever way the address was chosen.
    if (!o.cacert.empty())
        address->configuration.caFile = o.cacert;
    // A password in the URL wins. The environment variable is read only when the address has none,
    // and an empty variable counts as unset.
    if (address->password.empty()) {
        if (const char* env = std::getenv("QUOR_SERVER_PASSWORD"); env && *env) {
            // The password is sent in Windows-1252. The exact conversion refuses a character that
            // has no byte there instead of altering it, and that refusal exits 1, not 2.
            const auto password = Utf8ToCp1252Exact(env);
            if (!password) {
                error = "QUOR_SERVER_PASSWORD holds a character outside Windows-1252; it was not sent.";
                return std::nullopt;
            }
            address->password = *password;
        }
    }
    return address;
}

// An engine for `address`, with the section chosen: --section by its base,
// else the configuration's index (0 for an address). Returns the failure's
// exit status in `exit` when there is one.
std::shared_ptr<TQuor3Comm> Connect(const ServerArgs& o, const Quor3Address& address, IMessages& messages,
                                    bool needSection, int& exit)
{
    // Each call builds a fresh engine. The configuration, password and message sink are all set
    // before the sections are first asked for.
    auto comm = TQuor3Comm::Create(std::make_shared<QueueUiWaiter>());
    ApplyQuornetConfiguration(*comm, address.configuration);
    comm->SetPass(address.password);
    comm->SetMessages(&messages);
    exit = 0;
    const auto& sections = comm->Sections();
    // Nothing can go on without the sections. The status tells an unreachable server (kFailed)
    // apart from one that answered but has no rights list.
    if (!comm->SectionsLoaded()) {
        exit = Fail(comm->Status() == TQuor3Comm::kFailed ? "Can not contact server.\n" + comm->Message()
                                                           : "Rights list not found on server.\n" + comm->Message());
        return nullptr;
    }
    if (!needSection)
        return comm;
    int index = -1;
    // The comparison is made in Windows-1252, the form the section bases are held in. When two
    // sections share a base the last one wins: with bases a, b, a and --section a, index 2 is
    // selected.
    if (o.hasSection) {
        for (std::size_t i = 0; i < sections.size(); ++i)
            if (sections[i].base == Utf8ToCp1252(o.section))
                index = static_cast<int>(i);
        if (index < 0) {
            exit = Fail("The user has no section \"" + Utf8ToCp1252(o.section) + "\" on this server.");
            return nullptr;
        }
    } else {
        // A stored configuration carries its own section index; an address given with --url starts
        // at 0. An index the server's list does not hold falls back to 0, so index 5 with three
        // sections becomes 0.
        index = o.url.empty() ? address.configuration.section : 0;
        if (sections.empty()) {
            exit = Fail("On remote system, selected user have no righs Please check the setup.");
            return nullptr;
        }
        if (index < 0 || index >= static_cast<int>(sections.size()))
            index = 0;
    }
    comm->SelectSection(index);
    return comm;
}

} // namespace

int RunListServer(const std::vector<std::string>& args, bool answerYes)
{
    std::string error;
    // Parse failures and unexpected positional arguments are usage errors (exit 2). ChooseServer
    // reports through usage whether its own failure is one too.
    const auto o = ParseArgs(args, true, error);
    if (!o)
        return Usage(error, kListUsage);
    if (!o->positional.empty())
        return Usage("list-server takes no file", kListUsage);
    bool usage = false;
    const auto address = ChooseServer(*o, error, usage);
    if (!address)
        return usage ? Usage(error, kListUsage) : Fail(error);
    CommandLineMessages messages(answerYes);
    int exit = 0;
    // A chosen section is needed only with --section, because without it every section is listed.
    const auto comm = Connect(*o, *address, messages, o->hasSection, exit);
    if (!comm)
        return exit;
    if (!o->hasSection) {
        const auto& sections = comm->Sections();
        // An empty list is reported on stderr, but the command still exits 0 and prints no lines.
        if (sections.empty())
            std::fprintf(stderr, "On remote system, selected user have no righs Please check the setup.\n");
        for (std::size_t i = 0; i < sections.size(); ++i) {
            // Each section is selected in turn before its line, so that SectionURL gives that
            // section's address.
            comm->SelectSection(static_cast<int>(i));
            const Quor3Section& s = sections[i];
            std::printf("%s\t%s\t%d\t%s\n", Field(s.base).c_str(), Field(comm->SectionURL()).c_str(), s.quotaKb,
                        Field(s.description).c_str());
        }
        return 0;
    }
    // Anything but kDone from loading the list page is reported as a contact failure, followed by
    // the engine's message.
    if (comm->LoadListPage() != TQuor3Comm::kDone)
        return Fail("Can not contact server.\n" + comm->Message());
    const auto entries = comm->Entries();
    if (entries.empty())
        std::fprintf(stderr, "No hypertext available for this section.\n");
    for (const auto& text : entries) {
        // An entry the parser split into fields prints four tab-separated columns; any other entry
        // prints only its name.
        const Quor3Entry e = ParseQuor3Entry(text);
        if (e.fielded)
            std::printf("%s\t%s\t%s\t%s\n", Field(e.name).c_str(), Field(e.size).c_str(), Field(e.version).c_str(),
                        Field(e.date).c_str());
        else
            std::printf("%s\n", Field(e.name).c_str());
    }
    return 0;
}

int RunPublishServer(const std::vector<std::string>& args, bool answerYes)
{
    std::string error;
    const auto o = ParseArgs(args, true, error);
    if (!o)
        return Usage(error, kPublishUsage);
    if (o->positional.size() != 1)
        return Usage("one FILE.uva is needed", kPublishUsage);
    bool usage = false;
    const auto address = ChooseServer(*o, error, usage);
    if (!address)
        return usage ? Usage(error, kPublishUsage) : Fail(error);
    // Publishing needs a password. It is checked before the file is loaded or the server is
    // contacted.
    if (address->password.empty())
        return Fail("Insert password!\nGive it in the address or in QUOR_SERVER_PASSWORD.");
    const std::string& file = o->positional.front();

    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    // The file is loaded before connecting, so a bad file fails with exit 1 without any network
    // traffic. Its load errors are printed first, one per line.
    if (!doc.LoadFromFile(file)) {
        for (const auto& line : doc.Errors())
            std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(line).c_str());
        std::fprintf(stderr, "quor: cannot load %s\n", file.c_str());
        return 1;
    }
    const std::string title = header::Title(doc.Header());
    const int version = doc.Version();

    int exit = 0;
    const auto comm = Connect(*o, *address, messages, true, exit);
    if (!comm)
        return exit;
    // The title and version come from the loaded hypertext, and the path given on the command line
    // is what gets published.
    const int status = comm->Publish(file, title, version);
    if (status != TQuor3Comm::kDone)
        return Fail(comm->Message());
    // Prints two lines: the server's message, then the published address. The address is the
    // section address plus Quor3RedirectName of the file's base name; that name is converted to
    // Windows-1252 for the call, and the whole is converted back to UTF-8 for printing.
    std::printf("%s\n%s\n", comm->Message().c_str(),
                Cp1252ToUtf8(comm->SectionURL() +
                             Quor3RedirectName(Utf8ToCp1252(fs::path(file).filename().string())))
                    .c_str());
    return 0;
}

int RunFetchServer(const std::vector<std::string>& args, bool answerYes)
{
    std::string error;
    // fetch-server takes no server options. Only the address and an optional --cacert are used,
    // and no password or stored configuration is read.
    const auto o = ParseArgs(args, false, error);
    if (!o)
        return Usage(error, kFetchUsage);
    if (o->positional.size() != 2)
        return Usage("an address and OUT.uva are needed", kFetchUsage);
    const std::string& url = o->positional[0];
    // Only the scheme is checked here; the rest of the address is left to GetFile.
    if (!url.starts_with("http://") && !url.starts_with("https://"))
        return Usage("the address must begin with http:// or https://", kFetchUsage);
    std::string out = o->positional[1];
    std::error_code ec;
    // When OUT names an existing folder, the file name is taken from the address. An error from
    // is_directory counts as no folder, and OUT is then used as the file path.
    if (fs::is_directory(out, ec)) {
        // The name the address ends in, as the server wrote it; only a plain one.
        std::string last = url.substr(url.find_last_of('/') + 1);
        std::string name;
        for (std::size_t i = 0; i < last.size(); ++i) {
            if (last[i] == '%' && i + 2 < last.size() && std::isxdigit(static_cast<unsigned char>(last[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(last[i + 2]))) {
                name += static_cast<char>(std::stoi(last.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                name += last[i];
            }
        }
        if (!IsPlainQuor3Name(name))
            return Fail("The address does not end in a plain file name; name the file to write.");
        // The decoded bytes are taken as Windows-1252 and converted to UTF-8 to build the path
        // inside the folder.
        out = (fs::path(out) / Cp1252ToUtf8(name)).string();
    }
    CommandLineMessages messages(answerYes);
    auto comm = TQuor3Comm::Create(std::make_shared<QueueUiWaiter>());
    // Only the CA file and the message sink are set on this engine; no configuration or password
    // is applied for a fetch.
    comm->SetCaFile(o->cacert);
    comm->SetMessages(&messages);
    // On any status but kDone, the engine's message is printed and the exit is 1.
    if (comm->GetFile(url, out) != TQuor3Comm::kDone)
        return Fail(comm->Message());
    std::printf("%s\n", comm->Message().c_str());
    return 0;
}

} // namespace quor::app
