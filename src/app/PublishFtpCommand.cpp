// PublishFtpCommand.cpp: quor publish-ftp.
#include "PublishFtpCommand.h"

#include "CommandLineMessages.h"

#include "core/conversion/ExportSettings.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/TUVAset.h"
#include "core/network/CurlFtpSession.h"
#include "core/network/FtpPublisher.h"
#include "core/network/FtpUrl.h"
#include "core/network/PublishPlan.h"
#include "core/network/VersionFile.h"
#include "core/shell/NetworkSettings.h"

#ifdef QUOR_HAVE_GUI
#include "gui/shell/AppSettings.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace quor::app {

namespace {

constexpr const char* kUsage =
    "publish-ftp FILE.uva [--config NAME | --url ftp://USER:PASSWORD@HOST:PORT/FOLDER/] [--all] "
    "[--require-tls] [--cert-sha256 FINGERPRINT]";

int Fail(const std::string& status, const std::string& reason)
{
    std::fprintf(stderr, "%s\n", status.c_str());
    if (!reason.empty())
        std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(reason).c_str());
    return 1;
}

// The server to publish to: from the address or from a stored configuration.
std::optional<FtpServer> ChooseServer(const PublishFtpOptions& o, std::string& error)
{
    std::optional<FtpServer> server;
    if (!o.url.empty()) {
        server = ParseFtpUrl(o.url, error);
    } else {
#ifdef QUOR_HAVE_GUI
        const ISettingsStore& store = AppSettings();
        int index = o.config.empty() ? store.ReadInt(kFtpnetKey, "NumSelectedConf0", 0)
                                     : FindFtpConfiguration(store, o.config);
        if (index < 0 || index >= FtpConfigurationCount(store)) {
            error = o.config.empty() ? "no FTP configuration stored; use --url"
                                     : "no FTP configuration named \"" + o.config + "\"";
            return std::nullopt;
        }
        server = ServerOf(ReadFtpConfiguration(store, index));
#else
        error = "this build keeps no settings; use --url";
        return std::nullopt;
#endif
    }
    if (!server)
        return std::nullopt;
    if (o.requireTls)
        server->tls = FtpTls::Required;
    if (!o.certSha256.empty())
        server->pinnedSha256 = o.certSha256;
    if (const char* env = std::getenv("QUOR_FTP_PASSWORD"); env && *env && server->password.empty())
        server->password = env;
    return server;
}

} // namespace

std::optional<PublishFtpOptions> ParsePublishFtpArgs(const std::vector<std::string>& args, std::string& error)
{
    PublishFtpOptions o;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--all") {
            o.all = true;
        } else if (a == "--require-tls") {
            o.requireTls = true;
        } else if (a == "--config") {
            if (!value(o.config))
                return std::nullopt;
        } else if (a == "--url") {
            if (!value(o.url))
                return std::nullopt;
        } else if (a == "--cert-sha256") {
            if (!value(o.certSha256))
                return std::nullopt;
        } else if (a.starts_with("--")) {
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1) {
        error = "one FILE.uva is needed";
        return std::nullopt;
    }
    if (!o.config.empty() && !o.url.empty()) {
        error = "--config and --url exclude each other";
        return std::nullopt;
    }
    o.file = files[0];
    return o;
}

int RunPublishFtp(const std::vector<std::string>& args, bool answerYes)
{
    std::string error;
    const auto options = ParsePublishFtpArgs(args, error);
    if (!options) {
        std::fprintf(stderr, "quor: %s\nUsage: quor %s\n", error.c_str(), kUsage);
        return 2;
    }
    auto server = ChooseServer(*options, error);
    if (!server) {
        std::fprintf(stderr, "quor: %s\nUsage: quor %s\n", error.c_str(), kUsage);
        return 2;
    }
    if (server->password.empty())
        return Fail("Insert password!", "Give it in the address or in QUOR_FTP_PASSWORD.");

    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    if (!doc.LoadFromFile(options->file)) {
        for (const auto& line : doc.Errors())
            std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(line).c_str());
        std::fprintf(stderr, "quor: cannot load %s\n", options->file.c_str());
        return 1;
    }

    // The export goes where the editor puts it before publishing: the
    // hypertext's working folder, removed with the document.
    TUVAtoHtml conv;
    conv.LinkedUVAset = &doc;
#ifdef QUOR_HAVE_GUI
    LoadHtmlExportOptions(conv, AppSettings());
#else
    conv.ExpAutoAlt = true;
    conv.ExpTipoExt = kDefaultPageExtension;
#endif
    if (doc.WorkingFolderPath().empty())
        return Fail("Error", "No temporary folder for the export.");
    conv.ExportPath = doc.WorkingFolderPath() + "/TmpExpHtml/";
    conv.AskBeforeReplacing = false;   // the document's private working folder
    ExportList resources;
    if (!conv.ExportAllPages(resources))
        return Fail("Error", conv.LastError());
    std::vector<ObjectRef> refs;
    for (TUVAoggetto* obj : resources.Items())
        refs.push_back(obj->GetRef());
    std::vector<PublishItem> items = PublishItemsOf(conv, refs);

    CurlFtpSession session(*server);
    if (FtpResult r = session.Connect(); !r.Ok())
        return Fail("Connection impossible", r.message);
    const std::string dir = server->baseDir;
    const PublishedRevision published = ReadPublishedRevision(session, dir, VersionFileName(conv.SafePrefix()));
    if (!published.error.Ok() && published.message.empty())
        return Fail("Error", published.error.message);
    std::printf("%s\n", PublishedRevisionText(published.revision).c_str());
    if (options->all) {
        for (auto& item : items)
            item.checked = true;
    } else {
        CheckModified(items, published.revision);
    }

    const PublishPlan plan = PreparePublish(conv, items, dir);
    FtpPublisher publisher;
    publisher.OnStepDone = [](const PublishStep& step) {
        if (step.op != PublishStep::MakeFolder) {
            std::printf("%s\n", step.remote.c_str());
            std::fflush(stdout);
        }
    };
    const PublishOutcome out = publisher.Run(session, plan);
    ApplyPublishOutcome(doc, items, out, plan.revision, published.revision);
    session.Quit();
    if (out.status != PublishStatus::Ok)
        return Fail(PublishStatusText(out.status), out.error.message);
    std::printf("%s\n", PublishStatusText(out.status));
    return 0;
}

} // namespace quor::app
