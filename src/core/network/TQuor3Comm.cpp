/*
 * Runs the client side of the server extensions. Each request goes through Exchange, which runs it
 * on a worker and waits until it finishes or Stop moves the generation counter. Authenticated
 * performs the challenge and then the signed form, and FetchPage reads a page. The shared state is
 * the loaded sections, the selection and the cached list page with m_loadedIndex. Methods capture
 * the selection first and store results only if it is unchanged. Publish writes list page,
 * redirect page and hypertext in that order, restoring the old list page when a later step fails.
 */
#include "core/network/TQuor3Comm.h"

#include "core/base/Cp1252.h"
#include "core/base/IMessages.h"
#include "core/model/AnsiCase.h"
#include "core/network/CurlHttpSession.h"
#include "core/network/Quor3Crypto.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <random>

namespace quor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAbortedText = "Aborted by user";
constexpr const char* kListPage = "lista.html";
// Reply bodies held in memory, at most.
constexpr std::size_t kShortReply = 64u << 10;
// Short answers may take 64 KiB, the rights reply 1 MiB and a list page 4 MiB.
constexpr std::size_t kRightsReply = 1u << 20;
constexpr std::size_t kPageReply = 4u << 20;

// Gives local time as "YYYY-MM-DD HH:MM:SS", 19 characters in a 32-byte buffer. It becomes the
// entry date in Publish unless Now is set to something else.
std::string LocalNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// Lets FilePtr close its FILE at scope end. GetFile releases and closes the file itself so that it
// can check the result of fclose.
struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Eight lower-case hex digits from a per-thread generator seeded once from random_device; GetFile
// retries with new ones when a name is taken.
std::string TempSuffix()
{
    static thread_local std::mt19937 rng{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 8; ++i)
        s += hex[rng() & 15];
    return s;
}

// A host for a URL: an IPv6 address goes in brackets.
std::string UrlHost(const std::string& host)
{
    if (host.find(':') != std::string::npos && (host.empty() || host.front() != '['))
        return "[" + host + "]";
    return host;
}

} // namespace

// The trace callback runs on the session's thread. It stores the line under m_traceMutex through
// the raw `self` pointer, then posts to the UI holding only a weak pointer, so a post that arrives
// after destruction does nothing. The raw pointer is why the destructor must clear the callback.
std::shared_ptr<TQuor3Comm> TQuor3Comm::Create(std::shared_ptr<IUiWaiter> waiter,
                                               std::unique_ptr<IHttpSession> session)
{
    std::shared_ptr<TQuor3Comm> comm(new TQuor3Comm(std::move(waiter), std::move(session)));
    std::weak_ptr<TQuor3Comm> weak = comm;
    TQuor3Comm* self = comm.get();
    comm->m_session->SetTrace([self, weak, waiter = comm->m_waiter](const std::string& line) {
        {
            std::lock_guard lock(self->m_traceMutex);
            self->m_lastTrace = line;
        }
        waiter->Post([weak, line] {
            if (auto c = weak.lock(); c && c->OnTrace)
                c->OnTrace(line);
        });
    });
    return comm;
}

// A null session falls back to CurlHttpSession. m_worker is built from *m_waiter, so m_waiter must
// be declared, and therefore initialised, before it.
TQuor3Comm::TQuor3Comm(std::shared_ptr<IUiWaiter> waiter, std::unique_ptr<IHttpSession> session)
    : m_waiter(std::move(waiter)),
      m_session(session ? std::move(session) : std::make_unique<CurlHttpSession>()),
      m_worker(*m_waiter)
{
    Now = LocalNow;
}

// The worker is stopped and joined before the trace callback is cleared, so no request is still
// running on the session when the callback that uses `self` goes away.
TQuor3Comm::~TQuor3Comm()
{
    m_worker.Stop();
    m_worker.Join();   // the trace callback below reaches into this object
    m_session->SetTrace({});
}

std::string TQuor3Comm::LastTrace() const
{
    std::lock_guard lock(m_traceMutex);
    return m_lastTrace;
}

// Stores the status and message for callers to read and returns the status, so each path can end
// in `return Result(...)`. PutBack reads m_message as set by the latest call.
int TQuor3Comm::Result(int status, std::string message)
{
    m_status = status;
    m_message = std::move(message);
    return status;
}

void TQuor3Comm::BusyChanged()
{
    if (OnBusyChange)
        OnBusyChange();
}

// With no message sink every question is answered no, so steps such as replacing a file are then
// abandoned.
bool TQuor3Comm::Ask(std::string_view question)
{
    return m_messages && m_messages->AskYesNo(question);
}

void TQuor3Comm::ShowError(std::string_view text)
{
    if (m_messages)
        m_messages->Error(text);
}

// --- properties ---

void TQuor3Comm::Reset(bool changed)
{
    // Any change of where or as whom requests go stops the engine, dropping sections, the list
    // page and the selection (see Stop).
    if (changed)
        Stop();
}

// Every setter compares before storing, so setting the same value again keeps everything that is
// loaded.
void TQuor3Comm::SetCgiUpURL(std::string url)
{
    const bool changed = url != m_cgiUpUrl;
    m_cgiUpUrl = std::move(url);
    Reset(changed);
}

void TQuor3Comm::SetUser(std::string user)
{
    const bool changed = user != m_user;
    m_user = std::move(user);
    Reset(changed);
}

void TQuor3Comm::SetProxy(std::string proxy)
{
    const bool changed = proxy != m_options.proxy;
    m_options.proxy = std::move(proxy);
    Reset(changed);
}

void TQuor3Comm::SetServer(std::string server)
{
    const bool changed = server != m_server;
    m_server = std::move(server);
    Reset(changed);
}

void TQuor3Comm::SetPort(std::string port)
{
    const bool changed = port != m_port;
    m_port = std::move(port);
    Reset(changed);
}

void TQuor3Comm::SetSecure(bool secure)
{
    const bool changed = secure != m_secure;
    m_secure = secure;
    Reset(changed);
}

void TQuor3Comm::SetCaFile(std::string file)
{
    const bool changed = file != m_options.caFile;
    m_options.caFile = std::move(file);
    Reset(changed);
}

// --- requests ---

void TQuor3Comm::Stop()
{
    // Busy is read before stopping, so OnBusyChange fires only when a request was running.
    const bool wasBusy = m_worker.Busy();
    m_worker.Stop();
    // A new generation releases any Exchange waiting in WaitUntil, which then returns an aborted
    // reply.
    ++m_generation;
    Result(kAborted, kAbortedText);
    m_sections.clear();
    m_sectionsLoaded = false;
    m_page.reset();
    m_selected = -1;
    m_loadedIndex = -1;
    if (wasBusy)
        BusyChanged();
}

// After Detach, Ask answers no, errors are not shown and no callback fires.
void TQuor3Comm::Detach()
{
    Stop();
    m_messages = nullptr;
    OnBusyChange = nullptr;
    OnTrace = nullptr;
}

HttpReply TQuor3Comm::Exchange(HttpRequest request, const HttpOptions& options)
{
    // `keep` holds the object alive through the wait, even if its last outside owner lets go in a
    // posted callback.
    auto keep = shared_from_this();
    HttpReply stopped;
    stopped.failure = HttpFailure::Aborted;
    stopped.message = kAbortedText;
    request.options = options;
    auto reply = std::make_shared<HttpReply>();
    auto finished = std::make_shared<bool>(false);
    // Each exchange takes a new generation, so a Stop during the wait shows up as a mismatch.
    const unsigned generation = ++m_generation;
    // The work captures the session and the reply by shared pointer and not `this`, so a request
    // left running after Stop writes only into its own reply. The finish callback reports busy
    // changes only when the worker passes `current` as true.
    const bool started = m_worker.Start(
        [session = m_session, request = std::move(request), reply](FtpTransferControl& control) {
            *reply = session->Perform(request, control);
        },
        [this, finished](bool current) {
            *finished = true;
            if (current)
                BusyChanged();
        });
    // The worker refuses a second job, which comes back as a protocol failure with the text
    // "Busy".
    if (!started) {
        HttpReply busy;
        busy.failure = HttpFailure::Protocol;
        busy.message = "Busy";
        return busy;
    }
    BusyChanged();
    m_waiter->WaitUntil([&] { return *finished || m_generation != generation; });
    if (!*finished)
        return stopped;   // Stop came first; its worker ends on its own
    return *reply;
}

TQuor3Comm::Target TQuor3Comm::CurrentTarget() const
{
    Target t;
    t.upUrl = m_cgiUpUrl;
    t.user = m_user;
    t.pass = m_pass;
    if (m_selected >= 0 && m_selected < static_cast<int>(m_sections.size()))
        t.base = m_sections[static_cast<std::size_t>(m_selected)].base;
    t.sectionUrl = SectionURL();
    t.options = m_options;
    return t;
}

// Two exchanges. First comes an AUTHINI form with empty password and base, whose 200 reply must
// have a first line of exactly 32 characters. That line and the password give the token for the
// real form, which is followed by `data` and an optional streamed file. A non-200 code is returned
// as the status itself.
int TQuor3Comm::Authenticated(const Target& t, std::string_view action, std::string_view extra,
                              std::string_view data, std::FILE* upload, std::int64_t uploadSize)
{
    if (!IsSafeQuor3User(t.user))
        return Result(kFailed, "The user name cannot be sent: it is empty or holds a double quote, \"<\", \">\" "
                               "or a control character.");
    HttpRequest challenge;
    challenge.url = t.upUrl;
    challenge.post = true;
    challenge.body = Quor3Form(t.user, "", "", "AUTHINI", "");
    challenge.bodyLimit = kShortReply;
    const HttpReply r1 = Exchange(std::move(challenge), t.options);
    if (r1.failure == HttpFailure::Aborted)
        return Result(kAborted, kAbortedText);
    std::string received = r1.Replied() ? std::string(FirstLine(r1.body)) : r1.message;
    // A non-200 reply with an empty first line is reported as, for example, "404 Not Found".
    if (r1.Replied() && r1.code != 200 && received.empty())
        received = std::to_string(r1.code) + " " + r1.reason;
    if (!r1.Replied() || r1.code != 200 || received.size() != 32)
        return Result(kChallengeFailed, received + "\nChallenge KO.");
    // A null token means MD5 was unavailable; the failure comes before the second request, so only
    // the challenge was sent.
    const auto token = Quor3Token(received, t.pass);
    if (!token)
        return Result(kFailed, "MD5 is not available in this system's OpenSSL; nothing was sent.");

    HttpRequest request;
    request.url = t.upUrl;
    request.post = true;
    // The MPUT size line counts both parts: 300 bytes of data and no file give "300", and data ""
    // with a 5000-byte file gives "5000".
    const std::int64_t size = static_cast<std::int64_t>(data.size()) + (upload ? uploadSize : 0);
    request.body = Quor3Form(t.user, *token, t.base, action, extra,
                             action == "MPUT" ? std::optional<std::int64_t>(size) : std::nullopt);
    request.body += data;
    request.upload = upload;
    request.uploadSize = upload ? uploadSize : 0;
    request.bodyLimit = kShortReply;
    const HttpReply r2 = Exchange(std::move(request), t.options);
    if (r2.failure == HttpFailure::Aborted)
        return Result(kAborted, kAbortedText);
    if (!r2.Replied())
        return Result(kFailed, r2.message);
    if (r2.code != 200)
        return Result(r2.code, r2.reason);
    // A 200 reply counts as done only when its body begins with "Y". An empty body gives
    // kEmptyReply, and any other body gives kRefused with the body as the message.
    if (r2.body.empty())
        return Result(kEmptyReply, "Quote Ko or Password Ko");
    if (r2.body.front() != 'Y')
        return Result(kRefused, r2.body);
    return Result(kDone, "OK");
}

// `text` is written only on success. HTTP codes pass through as the status, which lets Publish
// recognise 404.
int TQuor3Comm::FetchPage(const Target& t, const std::string& url, std::string& text, std::size_t limit)
{
    HttpRequest request;
    request.url = url;
    request.bodyLimit = limit;
    const HttpReply r = Exchange(std::move(request), t.options);
    if (r.failure == HttpFailure::Aborted)
        return Result(kAborted, kAbortedText);
    if (!r.Replied())
        return Result(kFailed, r.message);
    if (r.code != 200)
        return Result(r.code, r.reason);
    text = r.body;
    return Result(kDone, "OK");
}

// --- sections and the list page ---

int TQuor3Comm::LoadSections()
{
    auto keep = shared_from_this();
    if (m_worker.Busy())
        return Result(kBusy, "Busy");
    if (!IsSafeQuor3User(m_user))
        return Result(kFailed, "The user name cannot be sent: it is empty or holds a double quote, \"<\", \">\" "
                               "or a control character.");
    // The name is copied so the rights are parsed for the user that was sent, not whatever m_user
    // holds after the wait.
    const std::string user = m_user;
    HttpRequest request;
    request.url = m_cgiUpUrl;
    request.post = true;
    request.body = Quor3Form(user, "", "", "GETMYRIGHTS", "");
    request.bodyLimit = kRightsReply;
    const HttpReply r = Exchange(std::move(request), m_options);
    // Either way the list page is forgotten and no section is selected.
    m_page.reset();
    m_loadedIndex = -1;
    m_selected = -1;
    if (r.failure == HttpFailure::Aborted)
        return Result(kAborted, kAbortedText);
    if (!r.Replied())
        return Result(kFailed, r.message);
    if (r.code != 200)
        return Result(r.code, r.reason);
    // Sections are replaced and marked loaded only on success; after a failure Sections() tries
    // again.
    m_sections = ParseQuor3Rights(r.body, user);
    m_sectionsLoaded = true;
    return Result(kDone, "OK");
}

// Loads on first use; a failed load returns whatever list is held, which is empty after Stop.
const std::vector<Quor3Section>& TQuor3Comm::Sections()
{
    if (!m_sectionsLoaded)
        LoadSections();
    return m_sections;
}

std::string TQuor3Comm::SectionURL() const
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_sections.size()))
        return {};
    std::string path = m_sections[static_cast<std::size_t>(m_selected)].webPath;
    while (!path.empty() && path.front() == '/')
        path.erase(0, 1);
    return std::string(m_secure ? "https" : "http") + "://" + UrlHost(m_server) + ":" + m_port + "/" + path;
}

// An invalid index or the current one changes nothing, so the cached page stays; a new selection
// drops it.
void TQuor3Comm::SelectSection(int index)
{
    if (index < 0 || index >= static_cast<int>(m_sections.size()) || index == m_selected)
        return;
    m_selected = index;
    m_page.reset();
    m_loadedIndex = -1;
}

int TQuor3Comm::LoadListPage()
{
    auto keep = shared_from_this();
    if (m_worker.Busy())
        return Result(kBusy, "Busy");
    if (m_selected < 0)
        return Result(kNoSection, "No section selected");
    // The selection is captured because it can change while FetchPage waits; the page is stored or
    // cleared only for a section that is still selected.
    const int section = m_selected;
    const Target t = CurrentTarget();
    std::string text;
    const int status = FetchPage(t, t.sectionUrl + kListPage, text, kPageReply);
    if (status != kDone) {
        if (m_selected == section) {
            m_page.reset();
            m_loadedIndex = -1;
        }
        return status;
    }
    if (m_selected == section) {
        m_page = Quor3ListPage(text);
        m_loadedIndex = section;
    }
    return status;
}

// Loads the page on demand; if that fails the result is empty.
std::vector<std::string> TQuor3Comm::Entries()
{
    if (!ListPageLoaded() && m_selected >= 0)
        LoadListPage();
    return ListPageLoaded() ? m_page->EntryTexts() : std::vector<std::string>();
}

// Kilobytes times 1024 in 64 bits: 500 gives 512000, and 0 means no quota.
std::int64_t TQuor3Comm::Quota() const
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_sections.size()))
        return 0;
    return static_cast<std::int64_t>(m_sections[static_cast<std::size_t>(m_selected)].quotaKb) * 1024;
}

std::int64_t TQuor3Comm::FreeSpace()
{
    const std::int64_t quota = Quota();
    std::int64_t used = 0;
    for (const auto& text : Entries()) {
        const std::int64_t size = ParseQuor3Entry(text).Bytes();
        // The sum stops at the int64 maximum instead of overflowing. Entries without a valid size
        // count 0, and the result can be negative.
        used = size > std::numeric_limits<std::int64_t>::max() - used ? std::numeric_limits<std::int64_t>::max()
                                                                       : used + size;
    }
    return quota - used;
}

// --- files ---

int TQuor3Comm::GetFile(const std::string& url, const std::string& localPath)
{
    // The download goes to a hidden temporary file beside the target and replaces the target only
    // after it starts with "MORV". Every failure removes the temporary file.
    auto keep = shared_from_this();
    if (m_worker.Busy())
        return Result(kBusy, "Busy");
    const fs::path target(localPath);
    const std::string shown = FileNameInMessage(localPath);
    std::error_code ec;
    if (fs::exists(target, ec) &&
        !Ask("The file " + FileNameInMessage(target.filename().string()) + " already exists. Replace it?"))
        return Result(kAborted, "The file was not replaced.");
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    FilePtr file;
    fs::path temp;
    // Up to 16 names such as ".guide.uva.1a2b3c4d.part" are tried; "x" mode fails on a name that
    // already exists.
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        temp = folder / ("." + target.filename().string() + "." + TempSuffix() + ".part");
        file.reset(std::fopen(temp.c_str(), "wbx"));   // never an existing file
    }
    if (!file) {
        ShowError("Error writing file " + shown);
        return Result(kFailed, "Error writing file " + shown + ": " + std::strerror(errno));
    }
    // While the download runs the status reads done with the message "Busy".
    Result(kDone, "Busy");
    HttpRequest request;
    request.url = url;
    request.download = file.get();
    const HttpReply r = Exchange(std::move(request), m_options);
    // The file is closed before the checks so its contents are flushed before being read back; a
    // failed close counts as an error only when the server replied.
    const bool closed = std::fclose(file.release()) == 0;
    const auto discard = [&] { fs::remove(temp, ec); };
    if (r.failure == HttpFailure::Aborted) {
        discard();
        return Result(kAborted, kAbortedText);
    }
    if (r.failure == HttpFailure::LocalFile || (r.Replied() && !closed)) {
        discard();
        ShowError("Error writing file " + shown);
        return Result(kFailed, "Error writing file " + shown);
    }
    if (!r.Replied()) {
        discard();
        return Result(kFailed, r.message);
    }
    if (r.code != 200) {
        discard();
        return Result(r.code, r.reason);
    }
    // A file shorter than four bytes fails the read and is discarded like one with the wrong
    // start.
    char magic[4] = {};
    if (FilePtr check{std::fopen(temp.c_str(), "rb")}; !check || std::fread(magic, 1, 4, check.get()) != 4 ||
                                                          std::memcmp(magic, "MORV", 4) != 0) {
        discard();
        return Result(kFailed, "What the server sent is not a Quor hypertext; nothing was written.");
    }
    // The temporary file sits in the target's folder, so this is a rename within one folder that
    // replaces an existing target.
    fs::rename(temp, target, ec);
    if (ec) {
        discard();
        ShowError("Error writing file " + shown);
        return Result(kFailed, "Error writing file " + shown + ": " + ec.message());
    }
    return Result(kDone, "File reception OK");
}

int TQuor3Comm::PutBytes(const std::string& name, std::string_view bytes)
{
    auto keep = shared_from_this();
    if (m_worker.Busy())
        return Result(kBusy, "Busy");
    if (!IsPlainQuor3Name(name))
        return Result(kFailed, "Not a plain file name: " + name);
    // The file name travels as the extra line and the bytes follow the form.
    return Authenticated(CurrentTarget(), "MPUT", name, bytes);
}

int TQuor3Comm::PutFile(const std::string& name, const std::string& localPath)
{
    auto keep = shared_from_this();
    if (m_worker.Busy())
        return Result(kBusy, "Busy");
    if (!IsPlainQuor3Name(name))
        return Result(kFailed, "Not a plain file name: " + name);
    std::error_code ec;
    // The size is taken before opening, and the file is streamed after the form with that size in
    // the MPUT line.
    const auto size = fs::file_size(localPath, ec);
    FilePtr file(ec ? nullptr : std::fopen(localPath.c_str(), "rb"));
    if (!file) {
        const std::string text = "Error reading file: " + FileNameInMessage(localPath);
        ShowError(text);
        return Result(kFailed, text);
    }
    return Authenticated(CurrentTarget(), "MPUT", name, "", file.get(), static_cast<std::int64_t>(size));
}

int TQuor3Comm::DeleteFile(const std::string& name)
{
    auto keep = shared_from_this();
    if (m_worker.Busy())
        return Result(kBusy, "Busy");
    if (!IsPlainQuor3Name(name))
        return Result(kFailed, "Not a plain file name: " + name);
    return Authenticated(CurrentTarget(), "DEL", name, "");
}

int TQuor3Comm::ChangePassword(const std::string& newPassword)
{
    auto keep = shared_from_this();
    if (m_worker.Busy())
        return Result(kBusy, "Busy");
    std::string error;
    // The new password goes out encrypted with the old one, and m_pass changes only once the
    // server has answered "Y".
    const auto encrypted = Quor3NewPassword(m_pass, newPassword, error);
    if (!encrypted)
        return Result(kFailed, error + "; the password was not changed.");
    const int status = Authenticated(CurrentTarget(), "CHPASS", *encrypted, "");
    if (status == kDone)
        m_pass = newPassword;
    return status;
}

// --- publishing ---

int TQuor3Comm::PutBack(const Target& t, const std::string& kept, int status, std::string message)
{
    // Uploads the list page as it was read. If that fails, the restore's message is added to the
    // original, but the status returned stays the original step's.
    const int restored = Authenticated(t, "MPUT", kListPage, kept);
    if (restored != kDone)
        message += "\nThe list page could not be put back as it was: " + m_message;
    return Result(status, std::move(message));
}

int TQuor3Comm::Publish(const std::string& path, std::string_view title, int version)
{
    auto keep = shared_from_this();
    if (m_worker.Busy())
        return Result(kBusy, "Busy");
    if (m_selected < 0 || m_selected >= static_cast<int>(m_sections.size()))
        return Result(kNoSection, "No section selected");
    // Section, target and URLs are captured once, so every step uses the same section even if the
    // selection changes during a wait.
    const int section = m_selected;
    const Target t = CurrentTarget();
    const std::string templateUrl = m_templateUrl;
    const std::string parseUrl = m_cgiParseUrl;
    const std::string fileName = fs::path(path).filename().string();
    const auto name1252 = Utf8ToCp1252Exact(fileName);
    if (!name1252 || !IsPlainQuor3Name(*name1252))
        return Result(kFailed, "The file name " + FileNameInMessage(fileName) +
                                   " cannot be published: it must be Windows-1252 text without a double "
                                   "quote, \"<\", \">\", \"..\", a slash or a control character.");
    // The list uses the lower-cased Windows-1252 name: "/home/u/Guide.uva" is listed as
    // "guide.uva".
    const std::string name = AnsiLower(*name1252);

    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    FilePtr file(ec ? nullptr : std::fopen(path.c_str(), "rb"));
    if (!file) {
        const std::string text = "Error reading file: " + FileNameInMessage(path);
        ShowError(text);
        return Result(kFailed, text);
    }
    const auto bytes = static_cast<std::int64_t>(size);
    // Checked only when the section has a quota; FreeSpace may itself read the list page.
    if (Quota() > 0 && bytes > FreeSpace()) {
        if (!Ask("You will probabilly out of quote. Send anyway?"))
            return Result(kAborted, "Not published.");
    }

    // The list page: the section's own; only when it has none, the template.
    std::string kept;
    int status = FetchPage(t, t.sectionUrl + kListPage, kept, kPageReply);
    // Only a 404 from the section falls back: first the template, then the built-in page if the
    // template is missing, fails or lacks an end line. Any other failure ends here.
    if (status == 404) {
        kept.clear();
        const int fromTemplate =
            templateUrl.empty() ? 404 : FetchPage(t, templateUrl, kept, kPageReply);
        if (fromTemplate == kAborted)
            return kAborted;
        if (fromTemplate != kDone || !Quor3ListPage(kept).HasEnd())
            kept = std::string(Quor3ListPage::BuiltInTemplate());
        status = kDone;
    }
    if (status != kDone)
        return Result(status, status == kAborted ? std::string(kAbortedText)
                                                 : "The list page of the section could not be read: " + m_message);
    Quor3ListPage page(kept);
    if (!page.HasEnd())
        return Result(kFailed, "The list page of the section has no line beginning \"<!/\"; it is left as it is "
                               "and nothing was published.");
    // An existing entry is removed before inserting so the name is listed once and "homepage"
    // ordering applies afresh.
    if (page.Contains(name)) {
        if (!Ask("Hypertext already exists. Overwrite?"))
            return Result(kAborted, "Not published.");
        page.Remove(name);
    }
    const std::string viewer = Quor3ViewerAddress(parseUrl, t.base, name);
    page.Insert(name, bytes, version, Now ? Now() : LocalNow(), title, viewer);

    status = Authenticated(t, "MPUT", kListPage, page.Text());
    if (status != kDone) {
        // A refusal left the page alone; a cut or stopped request may not have.
        if (status == kAborted || status == kFailed)
            return PutBack(t, kept, status, m_message);
        return status;
    }
    // The redirect page is uploaded under the name with ".htm", e.g. "guide.htm".
    status = Authenticated(t, "MPUT", Quor3RedirectName(name), Quor3RedirectPage(title, viewer));
    if (status != kDone)
        return PutBack(t, kept, status, m_message);
    // The hypertext itself goes last, streamed from the file opened before any upload.
    status = Authenticated(t, "MPUT", name, "", file.get(), bytes);
    if (status != kDone)
        return PutBack(t, kept, status, m_message);
    // The page sent is cached only if the section is still selected, which saves a later read.
    if (m_selected == section) {
        m_page = std::move(page);
        m_loadedIndex = section;
    }
    return Result(kDone, "Hypertext published.");
}

// Unlike Publish, a missing list page is not replaced. Every failure before the list is written
// returns kListNotUpdated, except an abort.
int TQuor3Comm::Unpublish(const std::string& name)
{
    auto keep = shared_from_this();
    if (m_worker.Busy())
        return Result(kBusy, "Busy");
    if (m_selected < 0 || m_selected >= static_cast<int>(m_sections.size()))
        return Result(kNoSection, "No section selected");
    if (!IsPlainQuor3Name(name))
        return Result(kFailed, "Not a plain file name: " + name);
    const int section = m_selected;
    const Target t = CurrentTarget();
    std::string text;
    int status = FetchPage(t, t.sectionUrl + kListPage, text, kPageReply);
    if (status == kAborted)
        return status;
    if (status != kDone)
        return Result(kListNotUpdated, "The list page could not be read: " + m_message);
    Quor3ListPage page(text);
    if (!page.HasEnd())
        return Result(kListNotUpdated, "The list page has no line beginning \"<!/\"; it is left as it is.");
    // The entry is searched in lower case, while the file is deleted under the name as given.
    if (!page.Remove(AnsiLower(name)))
        return Result(kListNotUpdated, "The hypertext is not in the list page.");
    status = Authenticated(t, "MPUT", kListPage, page.Text());
    if (status == kAborted)
        return status;
    if (status != kDone)
        return Result(kListNotUpdated, m_message);
    if (m_selected == section) {
        m_page = std::move(page);
        m_loadedIndex = section;
    }
    // The file is deleted only after the list without its entry is written, and the DEL status is
    // returned as it is.
    return Authenticated(t, "DEL", name, "");
}

} // namespace quor
