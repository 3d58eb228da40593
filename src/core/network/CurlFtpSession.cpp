/*
 * Runs FTP commands and transfers over libcurl, using one reused easy handle driven through a
 * private multi handle whose cache keeps the control connection between commands. Each operation
 * calls Prepare to reset and reconfigure the handle for one URL and adds its own options: quote
 * commands, read or write callbacks, or MLSD. Perform then runs the transfer and maps libcurl's
 * result to an FtpResult; most failures mark the session disconnected, so the next command logs in
 * again. libcurl's debug callback feeds OnDebug, which tracks the last reply, the encryption state
 * and the trace. The progress callback feeds the optional transfer control and its abort flag, and
 * under OpenSSL an SSL context hook adds certificate pinning. Uploads of large files and downloads
 * go through temporary names that are renamed on success, and Quit releases both handles.
 */
#include "core/network/CurlFtpSession.h"

#include "core/network/FtpListParser.h"
#include "core/network/FtpPath.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace quor {

namespace fs = std::filesystem;

namespace {

// The function-local static in EnsureCurlGlobal runs curl_global_init once per process and
// curl_global_cleanup at exit.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void EnsureCurlGlobal()
{
    static CurlGlobal global;
}

// Pinning hooks into OpenSSL's context, so the TLS backend libcurl was built with is checked at
// run time by the prefix of its name.
bool CurlUsesOpenSsl()
{
    const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
    return v && v->ssl_version && std::strncmp(v->ssl_version, "OpenSSL", 7) == 0;
}

// Hexadecimal digits only, upper case: "ab:cd" and "ABCD" compare equal.
std::string NormalFingerprint(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Writes two upper-case hex digits per byte with colons between them: bytes 0xAB, 0x01 give
// "AB:01".
std::string ColonFingerprint(const unsigned char* md, unsigned len)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        if (i)
            out += ':';
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

// A single ex-data slot, allocated on first use, that carries the session pointer on each SSL_CTX
// so VerifyCallback can find its session.
int SessionIndex()
{
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// With a pinned fingerprint the server's own certificate must be that one,
// whatever authority signed it (the host name is not checked then); without
// one, the system's trust store decides.
int VerifyCallback(int preverified, X509_STORE_CTX* store)
{
    // Reaches the session through the SSL object and its SSL_CTX, where SslContext stored it.
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* session = ssl ? static_cast<CurlFtpSession*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), SessionIndex()))
                        : nullptr;
    // get0_cert returns the end-entity certificate at every chain depth, so each call is judged by
    // the leaf's fingerprint. A matching pin therefore also clears errors on issuer certificates.
    X509* leaf = X509_STORE_CTX_get0_cert(store);
    // Without a session or leaf certificate, OpenSSL's own verdict stands.
    if (!session || !leaf)
        return preverified;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    // If the digest cannot be computed, the certificate is rejected.
    if (!X509_digest(leaf, EVP_sha256(), md, &len))
        return 0;
    // AcceptCertificate records the fingerprint even when nothing is pinned, so Perform can show
    // it in error messages.
    switch (session->AcceptCertificate(ColonFingerprint(md, len))) {
    case CurlFtpSession::PinMatches:
        X509_STORE_CTX_set_error(store, X509_V_OK);
        return 1;
    case CurlFtpSession::PinDiffers:
        X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
        return 0;
    case CurlFtpSession::NoPin: break;
    }
    return preverified;
}

// libcurl calls this when it builds the SSL_CTX for a connection; it attaches this session and
// installs the verify callback.
CURLcode SslContext(CURL*, void* sslctx, void* user)
{
    auto* ctx = static_cast<SSL_CTX*>(sslctx);
    SSL_CTX_set_ex_data(ctx, SessionIndex(), user);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, VerifyCallback);
    return CURLE_OK;
}

// Forwards libcurl's verbose output to OnDebug and always returns 0, as libcurl expects.
int DebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    static_cast<CurlFtpSession*>(user)->OnDebug(static_cast<int>(type), data, size);
    return 0;
}

// A non-zero result aborts the transfer, and libcurl reports CURLE_ABORTED_BY_CALLBACK.
int ProgressCallback(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    return static_cast<CurlFtpSession*>(user)->OnProgress(dltotal, dlnow, ultotal, ulnow);
}

// Percent-encodes each part of an absolute path; "/" stays.
std::string EscapePath(CURL* curl, const std::string& path)
{
    std::string out;
    std::size_t start = 0;
    // The `<=` also lets the part after the last slash be handled. "a b/c" gives "a%20b/c", "a//b"
    // keeps both slashes and "a/" keeps its trailing slash.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start) {
            const std::string part = path.substr(start, end - start);
            char* e = curl_easy_escape(curl, part.data(), static_cast<int>(part.size()));
            out += e ? e : "";
            curl_free(e);
        }
        if (end < path.size())
            out += '/';
        start = end + 1;
    }
    return out;
}

// Eight lower-case hex digits per call, from a per-thread generator seeded by random_device.
std::string TempSuffix()
{
    static thread_local std::mt19937 rng{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 8; ++i)
        s += hex[rng() & 15];
    return s;
}

} // namespace

// Makes sure libcurl is initialised before any handle exists.
CurlFtpSession::CurlFtpSession(FtpServer server) : m_server(std::move(server)) { EnsureCurlGlobal(); }

CurlFtpSession::~CurlFtpSession()
{
    Quit();
}

void CurlFtpSession::SetServer(FtpServer server)
{
    // Drops the current connection so it is not reused with the new settings.
    Quit();
    m_server = std::move(server);
}

void CurlFtpSession::SetPassword(std::string password)
{
    // Only a changed password closes the connection.
    if (password != m_server.password) {
        Quit();
        m_server.password = std::move(password);
    }
}

void CurlFtpSession::SetTrace(FtpTraceFn trace)
{
    std::lock_guard lock(m_mutex);
    m_trace = std::move(trace);
}

void CurlFtpSession::Trace(const std::string& line, int level)
{
    std::lock_guard lock(m_mutex);
    if (m_trace)
        m_trace(line, level);
}

std::string CurlFtpSession::LastCertificateFingerprint() const
{
    std::lock_guard lock(m_mutex);
    return m_fingerprint;
}

// Stores the fingerprint under the mutex, then compares it with the pin, ignoring separators and
// case.
CurlFtpSession::PinCheck CurlFtpSession::AcceptCertificate(const std::string& fingerprint)
{
    {
        std::lock_guard lock(m_mutex);
        m_fingerprint = fingerprint;
    }
    if (m_server.pinnedSha256.empty())
        return NoPin;
    return NormalFingerprint(fingerprint) == NormalFingerprint(m_server.pinnedSha256) ? PinMatches : PinDiffers;
}

void CurlFtpSession::OnDebug(int type, const char* data, std::size_t size)
{
    // Trailing CR and LF are stripped so trace lines and reply checks see bare text.
    std::string text(data, size);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    switch (type) {
    case CURLINFO_HEADER_IN: {
        // One reply line; a multi-line reply ends with "nnn " on its last line.
        if (text.size() >= 4 && std::isdigit(static_cast<unsigned char>(text[0])) && text[3] == ' ') {
            m_lastReply = text;
            // m_lastCode takes the three digits of the final reply line, for example 550 from "550
            // No such file".
            m_lastCode = std::atoi(text.substr(0, 3).c_str());
            if (text.starts_with("220") && !m_authSent)
                m_encrypted = false;   // a new control connection starts in clear
            // A 234 reply directly after AUTH means TLS is now active on the control connection.
            if (m_authSent && text.starts_with("234"))
                m_encrypted = true;
            // Any final reply clears the AUTH flag, so only the reply that directly follows AUTH
            // can set encryption.
            m_authSent = false;
        }
        Trace(text, 1);
        break;
    }
    case CURLINFO_HEADER_OUT:
        // Remembers whether the command just sent was AUTH, for the next reply.
        m_authSent = text.starts_with("AUTH ");
        // The password never reaches the trace.
        Trace(text.starts_with("PASS ") ? std::string("PASS ****") : text, 1);
        break;
    case CURLINFO_TEXT:
        // Informational libcurl text goes out at level 2; protocol lines go out at level 1.
        Trace(text, 2);
        break;
    default: break;
    }
}

int CurlFtpSession::OnProgress(long long dltotal, long long dlnow, long long ultotal, long long ulnow)
{
    // With no transfer control attached, a transfer never aborts here.
    if (!m_control)
        return 0;
    // Upload counters win whenever they are non-zero. An unknown total becomes -1: a download of
    // unknown size reports dltotal 0, so the total is -1.
    if (ultotal > 0 || ulnow > 0) {
        m_control->done = ulnow;
        m_control->total = ultotal > 0 ? ultotal : -1;
    } else {
        m_control->done = dlnow;
        m_control->total = dltotal > 0 ? dltotal : -1;
    }
    return m_control->abort.load() ? 1 : 0;
}

// Creates the easy handle lazily. Callers call it before Url, because Url escapes paths with
// m_curl.
CURL* CurlFtpSession::Handle()
{
    if (!m_curl)
        m_curl = curl_easy_init();
    return m_curl;
}

std::string CurlFtpSession::Url(const std::string& path) const
{
    std::string host = m_server.host;
    // A bare IPv6 literal gets brackets: "::1" becomes "[::1]".
    if (host.find(':') != std::string::npos && host.front() != '[')
        host = "[" + host + "]";
    std::string url = "ftp://" + host + ":" + std::to_string(m_server.port) + "/";
    // "%2F" makes the path absolute instead of relative to the login folder.
    if (!path.empty() && path != "/")
        url += "%2F" + EscapePath(m_curl, path.substr(path.front() == '/' ? 1 : 0));
    return url;
}

void CurlFtpSession::Prepare(const std::string& url)
{
    CURL* h = Handle();
    curl_easy_reset(h);   // keeps the live connection and the TLS session cache
    // Cleared so Perform can tell whether this transfer wrote its own error text.
    m_errorBuffer[0] = 0;
    m_tooLarge = false;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_USERNAME, m_server.user.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, m_server.password.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    // NOCWD makes libcurl send each command with the full path instead of changing folders first.
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    // Missing remote folders are never created during a transfer.
    curl_easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // One timeout, 30 seconds by default, bounds connecting, each server reply and a stall below 1
    // byte per second.
    const long timeout = m_server.timeoutSeconds > 0 ? m_server.timeoutSeconds : 30;
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
    // Verbose output is what feeds OnDebug, which tracks replies and encryption, so it must stay
    // on.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, DebugCallback);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
    // Progress must be enabled for the xferinfo callback, and with it abort and progress
    // reporting, to run.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    // Encryption.
    curl_easy_setopt(h, CURLOPT_USE_SSL,
                     static_cast<long>(m_server.tls == FtpTls::Required ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // A pinned certificate is trusted as that exact certificate; its host name does not matter.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, m_server.pinnedSha256.empty() ? 2L : 0L);
    // The pinning hook exists only under OpenSSL; DoConnect refuses a pinned configuration on any
    // other backend.
    if (CurlUsesOpenSsl()) {
        curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, SslContext);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, this);
    }
}

// Drives the transfer through our own multi handle, whose connection cache
// keeps the control connection between commands. libcurl's own loop can sit
// in a one-second wait after opening an FTP data connection when it has no
// socket to wait on yet; short waits that grow while nothing happens bound
// that stall to a few milliseconds.
int CurlFtpSession::RunTransfer()
{
    // The multi handle is created once. The easy handle is added for each transfer and removed
    // afterwards, leaving the connection in the multi handle's cache.
    if (!m_multi)
        m_multi = curl_multi_init();
    if (curl_multi_add_handle(m_multi, m_curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode rc = CURLE_OK;
    int running = 1;
    // The poll wait starts at 1 ms and doubles while nothing happens (1, 2, 4 ... 64 ms), dropping
    // back to 1 ms after any activity.
    int wait = 1;
    for (;;) {
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        if (!running)
            break;
        long timeout = -1;
        curl_multi_timeout(m_multi, &timeout);
        // libcurl's own timeout is used only when it is shorter than the current wait.
        if (timeout < 0 || timeout > wait)
            timeout = wait;
        int active = 0;
        curl_multi_poll(m_multi, nullptr, 0, static_cast<int>(timeout), &active);
        wait = active > 0 ? 1 : std::min(wait * 2, 64);
    }
    int left = 0;
    // The result comes from the DONE message for our handle; without one, rc keeps its value from
    // the loop.
    while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_curl)
            rc = msg->data.result;
    }
    curl_multi_remove_handle(m_multi, m_curl);
    return static_cast<int>(rc);
}

// On success the session counts as connected. On failure the detail comes from the error buffer or
// libcurl's text, and the quoted reply is the server's last final reply when there is one.
FtpResult CurlFtpSession::Perform(const std::string& what)
{
    const auto rc = static_cast<CURLcode>(RunTransfer());
    long code = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code);
    if (rc == CURLE_OK) {
        m_connected = true;
        return FtpResult::Success();
    }
    const std::string detail = m_errorBuffer[0] ? std::string(m_errorBuffer) : std::string(curl_easy_strerror(rc));
    const std::string reply = m_lastReply.empty() ? detail : m_lastReply;
    const std::string where = m_server.host + ":" + std::to_string(m_server.port);
    FtpResult r;
    r.replyCode = static_cast<int>(code);
    // Only refusals by the server keep the session marked connected.
    bool keepsConnection = false;
    switch (rc) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        r = FtpResult::Fail(FtpError::Protocol, "Bad server address: " + where);
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        r = FtpResult::Fail(FtpError::Resolve, "Unknown host: " + m_server.host);
        break;
    case CURLE_COULDNT_CONNECT:
        r = FtpResult::Fail(FtpError::Connect, "Connection impossible: " + where + " (" + detail + ")");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        r = FtpResult::Fail(FtpError::Timeout, "The server did not answer in time while " + what + ".");
        break;
    case CURLE_USE_SSL_FAILED:
        r = FtpResult::Fail(FtpError::TlsRequired,
                            "The server " + where + " does not offer TLS encryption, which this configuration "
                            "requires; the password was not sent.");
        break;
    case CURLE_PEER_FAILED_VERIFICATION: {
        // A recorded fingerprint that differs from the pin is reported as a pin mismatch; every
        // other verification failure is reported as an uncertified certificate.
        const std::string seen = LastCertificateFingerprint();
        if (!m_server.pinnedSha256.empty() && !seen.empty() &&
            NormalFingerprint(seen) != NormalFingerprint(m_server.pinnedSha256))
            r = FtpResult::Fail(FtpError::TlsPinMismatch,
                                "The server's certificate is not the accepted one: its SHA-256 fingerprint is " +
                                    seen + ", the configuration accepts " + m_server.pinnedSha256 +
                                    ". Nothing was sent.");
        else
            r = FtpResult::Fail(FtpError::TlsCertificate,
                                "The server's certificate could not be verified (" + detail + ")" +
                                    (seen.empty() ? std::string() : "; its SHA-256 fingerprint is " + seen) +
                                    ". Nothing was sent.");
        break;
    }
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        r = FtpResult::Fail(FtpError::Tls, "TLS failure with " + where + ": " + detail);
        break;
    case CURLE_LOGIN_DENIED:
        r = FtpResult::Fail(FtpError::Login, "Login refused by " + where + ": " + reply);
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        r = FtpResult::Fail(FtpError::Aborted, "Interrupted by user");
        break;
    case CURLE_READ_ERROR:
        r = FtpResult::Fail(FtpError::LocalFile, "Error reading the local file while " + what + ".");
        break;
    case CURLE_WRITE_ERROR:
        // m_tooLarge is set when the memory sink refuses a chunk, which libcurl reports as a write
        // error.
        if (m_tooLarge)
            r = FtpResult::Fail(FtpError::TooLarge, "The server sent more than expected while " + what + ".");
        else
            r = FtpResult::Fail(FtpError::LocalFile, "Error writing the local file while " + what + ".");
        break;
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS:
        r = FtpResult::Fail(FtpError::Refused, "The server refused " + what + ": " + reply, m_lastCode);
        keepsConnection = true;
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
        r = FtpResult::Fail(FtpError::ConnectionLost,
                            "The connection to " + where + " was lost while " + what + " (" + detail + ").");
        break;
    default:
        r = FtpResult::Fail(FtpError::Protocol, "FTP error while " + what + ": " + detail);
        break;
    }
    if (!keepsConnection) {
        // The handle drops a broken connection itself; the next command logs in again.
        m_connected = false;
        m_encrypted = false;
    }
    return r;
}

// Logs in by running a bodiless request on the root URL. The server's entry folder is kept as
// m_entryPath, or "/" when libcurl has none.
FtpResult CurlFtpSession::DoConnect()
{
    if (m_server.host.empty())
        return FtpResult::Fail(FtpError::Resolve, "No server name in the configuration.");
    // Refused before any connection is made, so a pin is never silently ignored.
    if (!m_server.pinnedSha256.empty() && !CurlUsesOpenSsl())
        return FtpResult::Fail(FtpError::Tls, "Accepting a certificate by its fingerprint is not possible with "
                                              "this system's TLS library.");
    m_lastReply.clear();
    Prepare(Url("/"));
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    FtpResult r = Perform("logging in");
    if (!r.Ok())
        return r;
    char* entry = nullptr;
    curl_easy_getinfo(m_curl, CURLINFO_FTP_ENTRY_PATH, &entry);
    m_entryPath = entry ? RemoteDir(entry) : "/";
    return r;
}

// No PWD is sent: the folder is the entry path recorded at login, and the session logs in first
// when not connected.
FtpResult CurlFtpSession::DoPwd(std::string& dir)
{
    if (!m_connected) {
        if (FtpResult r = DoConnect(); !r.Ok())
            return r;
    }
    dir = m_entryPath.empty() ? "/" : m_entryPath;
    return FtpResult::Success();
}

// Sends the commands as QUOTE steps of a bodiless transfer on the root; a failing command stops
// the rest and maps through Perform.
FtpResult CurlFtpSession::Quote(const std::vector<std::string>& commands, const std::string& what)
{
    m_lastReply.clear();
    Prepare(Url("/"));
    curl_slist* list = nullptr;
    for (const auto& c : commands)
        list = curl_slist_append(list, c.c_str());
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, list);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    FtpResult r = Perform(what);
    // The option is unset before the list is freed, so the handle does not keep a pointer to freed
    // memory.
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(list);
    return r;
}

FtpResult CurlFtpSession::DoCwd(const std::string& dir) { return Quote({"CWD " + dir}, "changing to " + dir); }
FtpResult CurlFtpSession::DoMkd(const std::string& path) { return Quote({"MKD " + path}, "making folder " + path); }
FtpResult CurlFtpSession::DoRmd(const std::string& path) { return Quote({"RMD " + path}, "removing folder " + path); }
FtpResult CurlFtpSession::DoDelete(const std::string& path) { return Quote({"DELE " + path}, "deleting " + path); }

FtpResult CurlFtpSession::DoRename(const std::string& from, const std::string& to)
{
    // RNFR and RNTO go in one transfer, so the pair runs on the same connection.
    return Quote({"RNFR " + from, "RNTO " + to}, "renaming " + from + " to " + to);
}

namespace {

// A short read at end of file returns 0 and ends the upload; a read error returns
// CURL_READFUNC_ABORT, which stops the transfer.
size_t ReadFromFile(char* buffer, size_t size, size_t count, void* user)
{
    auto* file = static_cast<std::FILE*>(user);
    const size_t n = std::fread(buffer, 1, size * count, file);
    if (n == 0 && std::ferror(file))
        return CURL_READFUNC_ABORT;
    return n;
}

struct ByteSource {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

// Copies the next chunk of the span and advances pos; it returns 0 once every byte has been sent.
size_t ReadFromBytes(char* buffer, size_t size, size_t count, void* user)
{
    auto* src = static_cast<ByteSource*>(user);
    const size_t n = std::min(size * count, src->bytes.size() - src->pos);
    std::memcpy(buffer, src->bytes.data() + src->pos, n);
    src->pos += n;
    return n;
}

// A short write makes libcurl fail with CURLE_WRITE_ERROR.
size_t WriteToFile(char* data, size_t size, size_t count, void* user)
{
    return std::fwrite(data, 1, size * count, static_cast<std::FILE*>(user));
}

struct ByteSink {
    std::string* text = nullptr;
    std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t limit = 0;
    bool* tooLarge = nullptr;
};

// Fills whichever target is set. A chunk that would pass the limit sets tooLarge and returns 0,
// which ends the transfer: with limit 100, 90 bytes held and a chunk of 20, the chunk is refused.
size_t WriteToMemory(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<ByteSink*>(user);
    const size_t n = size * count;
    const std::size_t have = sink->text ? sink->text->size() : sink->bytes->size();
    if (n > sink->limit - have) {
        *sink->tooLarge = true;
        return 0;
    }
    if (sink->text)
        sink->text->append(data, n);
    else
        sink->bytes->insert(sink->bytes->end(), data, data + n);
    return n;
}

} // namespace

// Sends to a temporary name in the target folder and renames it over the
// target only when the whole file arrived.
FtpResult CurlFtpSession::Store(void* readFn, void* readData, std::int64_t size, const std::string& remotePath,
                                bool atomic)
{
    // The handle must exist before Url escapes the path.
    Handle();
    m_lastReply.clear();
    // A fixed temporary name: what a broken upload leaves is replaced and
    // renamed away by the next one.
    const std::string sent = atomic ? remotePath + ".part" : remotePath;
    // For "x.zip" the data goes to "x.zip.part".
    Prepare(Url(sent));
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD_BUFFERSIZE, 1024L * 1024L);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, reinterpret_cast<curl_read_callback>(readFn));
    curl_easy_setopt(m_curl, CURLOPT_READDATA, readData);
    // An unknown size (-1) leaves the upload size unset.
    if (size >= 0)
        curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    curl_slist* post = nullptr;
    // POSTQUOTE runs only after a successful transfer, so the target is replaced only by a
    // complete file.
    if (atomic) {
        post = curl_slist_append(post, ("RNFR " + sent).c_str());
        post = curl_slist_append(post, ("RNTO " + remotePath).c_str());
        curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, post);
    }
    FtpResult r = Perform("sending " + remotePath);
    curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(post);
    // The retry runs only for an atomic upload refused with a 5xx reply that was not aborted. It
    // deletes the target and renames again; if that also fails, the first error is returned.
    if (atomic && r.error == FtpError::Refused && m_lastReply.starts_with("5") &&
        !(m_control && m_control->abort)) {
        // Some servers do not rename over an existing file: remove it first.
        FtpResult retry = Quote({"DELE " + remotePath, "RNFR " + sent, "RNTO " + remotePath}, "sending " + remotePath);
        if (retry.Ok())
            return retry;
    }
    return r;
}

FtpResult CurlFtpSession::DoUpload(const std::string& localPath, const std::string& remotePath)
{
    std::FILE* file = std::fopen(localPath.c_str(), "rb");
    if (!file)
        return FtpResult::Fail(FtpError::LocalFile, "Cannot open " + localPath + ": " + std::strerror(errno));
    std::error_code ec;
    const auto size = fs::file_size(localPath, ec);
    const std::int64_t length = ec ? -1 : static_cast<std::int64_t>(size);
    // Files of unknown size or of at least AtomicUploadBytes go through the temporary name;
    // smaller ones are written in place.
    FtpResult r = Store(reinterpret_cast<void*>(&ReadFromFile), file, length, remotePath,
                        length < 0 || length >= AtomicUploadBytes);
    std::fclose(file);
    return r;
}

FtpResult CurlFtpSession::DoUploadBytes(std::span<const std::uint8_t> bytes, const std::string& remotePath)
{
    ByteSource src{bytes, 0};
    // Uploads from memory always use the temporary name.
    return Store(reinterpret_cast<void*>(&ReadFromBytes), &src, static_cast<std::int64_t>(bytes.size()), remotePath,
                 true);
}

FtpResult CurlFtpSession::DoDownload(const std::string& remotePath, const std::string& localPath)
{
    const fs::path target(localPath);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::FILE* file = nullptr;
    fs::path temp;
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += '.';
    // Up to 16 names like "out/.a.txt.3f9c0a1b.part" are tried in the target's folder; "x" fails
    // on an existing file.
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        std::string name = hidden;
        name += TempSuffix();
        name += ".part";
        temp = folder / name;
        file = std::fopen(temp.c_str(), "wbx");   // never reuses an existing file
    }
    if (!file)
        return FtpResult::Fail(FtpError::LocalFile, "Cannot create a file in " + folder.string() + ": " +
                                                        std::strerror(errno));
    Handle();
    m_lastReply.clear();
    Prepare(Url(remotePath));
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, file);
    FtpResult r = Perform("receiving " + remotePath);
    // A failing fclose counts as a write error, since buffered data may not have reached the disk.
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (r.Ok() && !closed)
        r = FtpResult::Fail(FtpError::LocalFile, "Error writing " + temp.string());
    if (r.Ok()) {
        // Renamed over the target only after both the transfer and fclose succeeded; on any
        // failure the temporary file is removed.
        fs::rename(temp, target, ec);
        if (ec)
            r = FtpResult::Fail(FtpError::LocalFile, "Cannot replace " + localPath + ": " + ec.message());
    }
    if (!r.Ok())
        fs::remove(temp, ec);
    return r;
}

FtpResult CurlFtpSession::DoDownloadBytes(const std::string& remotePath, std::vector<std::uint8_t>& out,
                                          std::size_t limit)
{
    Handle();
    // The sink reports overflow through m_tooLarge, which Prepare resets, so Perform can report
    // TooLarge.
    ByteSink sink{nullptr, &out, limit, &m_tooLarge};
    m_lastReply.clear();
    Prepare(Url(remotePath));
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, WriteToMemory);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &sink);
    FtpResult r = Perform("receiving " + remotePath);
    // On failure no partial data is left in `out`.
    if (!r.Ok())
        out.clear();
    return r;
}

FtpResult CurlFtpSession::ListWith(const std::string& dir, bool mlsd, std::string& body)
{
    Handle();
    bool tooLarge = false;
    // A listing is capped at 16 << 20 bytes (16 MiB); this local flag, not m_tooLarge, decides the
    // TooLarge result.
    ByteSink sink{&body, nullptr, 16u << 20, &tooLarge};
    m_lastReply.clear();
    Prepare(Url(RemoteDir(dir)));
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, WriteToMemory);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &sink);
    if (mlsd)
        curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, "MLSD");
    m_tooLarge = false;
    FtpResult r = Perform("listing " + dir);
    if (tooLarge)
        r = FtpResult::Fail(FtpError::TooLarge, "The listing of " + dir + " is too large.");
    return r;
}

FtpResult CurlFtpSession::DoList(const std::string& dir, std::vector<FtpEntry>& entries)
{
    std::string body;
    // MLSD is tried first. A 500, 501 or 502 refusal switches this session object to LIST for all
    // later listings.
    if (m_listMlsd) {
        FtpResult r = ListWith(dir, true, body);
        if (r.Ok()) {
            entries = ParseMlsd(body);
            return r;
        }
        // 500/501/502: the server does not know MLSD; anything else is a real failure.
        if (r.error != FtpError::Refused || (r.replyCode != 500 && r.replyCode != 501 && r.replyCode != 502))
            return r;
        m_listMlsd = false;
        body.clear();
    }
    FtpResult r = ListWith(dir, false, body);
    if (r.Ok())
        entries = ParseList(body);
    return r;
}

void CurlFtpSession::Quit()
{
    // The multi handle owns the cached connection: cleaning it up says QUIT.
    if (m_multi) {
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }
    if (m_curl) {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
    // Both flags reset, so the next command logs in again in clear text.
    m_connected = false;
    m_encrypted = false;
}

} // namespace quor
