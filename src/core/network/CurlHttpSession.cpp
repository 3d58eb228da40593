/*
 * Runs one HTTP request at a time on a single reusable libcurl easy handle, driven through a multi
 * handle so the transfer can be polled and abandoned. Perform resets and configures the handle,
 * points m_request, m_control and m_reply at the caller's objects for the length of the call and
 * clears them on return. The free callbacks in the anonymous namespace cast their user pointer
 * back to the session and forward to its On* methods, which read or fill those members, so they
 * are only valid while Perform runs. Run drives the transfer, and Failure turns a libcurl code
 * plus the flags the callbacks set into an HttpFailure and a message.
 */
#include "core/network/CurlHttpSession.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>

namespace quor {

namespace {

// A function-local static in EnsureCurlGlobal runs curl_global_init once, when the first session
// is built, and curl_global_cleanup when the program exits.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void EnsureCurlGlobal()
{
    static CurlGlobal global;
}

// Only with an OpenSSL build is the context handed to SslContext an SSL_CTX, so the prefix test
// picks between that callback and CURLOPT_CAINFO in Perform.
bool CurlUsesOpenSsl()
{
    const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
    return v && v->ssl_version && std::strncmp(v->ssl_version, "OpenSSL", 7) == 0;
}

constexpr const char* kStreamError = "Errore nella scrittura/lettura file";

// libcurl requires a debug callback to return 0.
int DebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    static_cast<CurlHttpSession*>(user)->OnDebug(static_cast<int>(type), data, size);
    return 0;
}

// Returning the full byte count tells libcurl the header was consumed; any other value would end
// the transfer with an error.
size_t HeaderCallback(char* data, size_t size, size_t count, void* user)
{
    static_cast<CurlHttpSession*>(user)->OnHeader(data, size * count);
    return size * count;
}

int ProgressCallback(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    return static_cast<CurlHttpSession*>(user)->OnProgress(dltotal, dlnow, ultotal, ulnow);
}

size_t ReadCallback(char* buffer, size_t size, size_t count, void* user)
{
    return static_cast<CurlHttpSession*>(user)->OnRead(buffer, size * count);
}

size_t WriteCallback(char* data, size_t size, size_t count, void* user)
{
    return static_cast<CurlHttpSession*>(user)->OnWrite(data, size * count);
}

// The extra trusted certificates join the system's in the connection's store.
CURLcode SslContext(CURL*, void* sslctx, void* user)
{
    // A file that cannot be loaded becomes CURLE_SSL_CACERT_BADFILE, which Failure reports by
    // naming the file.
    const std::string& file = static_cast<CurlHttpSession*>(user)->CaFile();
    if (!file.empty() && SSL_CTX_load_verify_locations(static_cast<SSL_CTX*>(sslctx), file.c_str(), nullptr) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

// "http://host:port" of an address, for messages.
std::string Where(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t end = url.find('/', start);
    return url.substr(0, end);
}

} // namespace

// Global initialisation comes before any easy handle is created.
CurlHttpSession::CurlHttpSession() { EnsureCurlGlobal(); }

// Run removes the easy handle from the multi handle after every transfer, so the two can be
// cleaned up separately.
CurlHttpSession::~CurlHttpSession()
{
    if (m_multi)
        curl_multi_cleanup(m_multi);
    if (m_curl)
        curl_easy_cleanup(m_curl);
}

void CurlHttpSession::SetTrace(HttpTraceFn trace)
{
    // The trace function is called while holding this lock, so swapping it waits for a running
    // call to finish.
    std::lock_guard lock(m_mutex);
    m_trace = std::move(trace);
}

void CurlHttpSession::Trace(const std::string& line)
{
    std::lock_guard lock(m_mutex);
    if (m_trace)
        m_trace(line);
}

// Only the request line and the reply's status line are passed on: the
// headers and bodies may carry tokens.
void CurlHttpSession::OnDebug(int type, const char* data, std::size_t size)
{
    // Body and TLS data types are dropped here, so nothing past the headers is ever traced.
    if (type != CURLINFO_HEADER_OUT && type != CURLINFO_HEADER_IN)
        return;
    std::string_view text(data, size);
    // Outgoing header data is the whole request block, of which only the request line is kept;
    // incoming header lines that do not begin with "HTTP/" are skipped.
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view first = text.substr(0, end);
    if (type == CURLINFO_HEADER_OUT || first.starts_with("HTTP/"))
        Trace(std::string(first));
}

void CurlHttpSession::OnHeader(const char* data, std::size_t size)
{
    std::string_view line(data, size);
    // Example: "HTTP/1.0 404 Not Found\r\n" loses its CR/LF, the first space is at 8, the second
    // at 12, and the reason becomes "Not Found". A status line with no reason text leaves it
    // empty, and a later status line overwrites an earlier one.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (!line.starts_with("HTTP/"))
        return;
    // "HTTP/1.0 404 Not Found": the reason is what follows the code.
    const std::size_t code = line.find(' ');
    const std::size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
    m_reply->reason = reason == std::string_view::npos ? std::string() : std::string(line.substr(reason + 1));
}

int CurlHttpSession::OnProgress(long long dltotal, long long dlnow, long long ultotal, long long ulnow)
{
    // A POST reports upload bytes, any other request download bytes; a total of 0 (not yet known)
    // is published as -1, and returning 1 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK.
    if (m_request->post) {
        m_control->done = ulnow;
        m_control->total = ultotal > 0 ? ultotal : -1;
    } else {
        m_control->done = dlnow;
        m_control->total = dltotal > 0 ? dltotal : -1;
    }
    return m_control->abort.load() ? 1 : 0;
}

std::size_t CurlHttpSession::OnRead(char* buffer, std::size_t size)
{
    if (m_control->abort.load())
        return CURL_READFUNC_ABORT;
    std::size_t n = 0;
    const std::string& body = m_request->body;
    // The request body goes out first, across as many calls as needed (100 bytes into 64-byte
    // buffers: 64, then 36), and only then the upload stream.
    if (m_bodySent < body.size()) {
        n = std::min(size, body.size() - m_bodySent);
        std::memcpy(buffer, body.data() + m_bodySent, n);
        m_bodySent += n;
        return n;
    }
    if (!m_request->upload || m_uploadSent >= m_request->uploadSize)
        return 0;
    // The read is capped at what remains of uploadSize, so a longer file never sends more than the
    // size announced in Perform.
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(size),
                                                                      m_request->uploadSize - m_uploadSent));
    n = std::fread(buffer, 1, want, m_request->upload);
    if (n == 0) {
        // The file ended before the size the form announced, or failed.
        m_readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    m_uploadSent += static_cast<std::int64_t>(n);
    return n;
}

std::size_t CurlHttpSession::OnWrite(const char* data, std::size_t size)
{
    if (m_request->download) {
        if (std::fwrite(data, 1, size, m_request->download) != size) {
            m_writeFailed = true;
            return 0;
        }
        return size;
    }
    // Written as a subtraction so a huge chunk cannot overflow; body.size() never exceeds
    // bodyLimit because only chunks that fit are appended. Example: limit 1000, body 900, chunk
    // 200 exceeds the 100 left, so the reply is flagged too large and libcurl ends with a write
    // error.
    if (size > m_request->bodyLimit - m_reply->body.size()) {
        m_tooLarge = true;
        return 0;
    }
    m_reply->body.append(data, size);
    return size;
}

// Drives the transfer in polls of at most 50 ms and gives up as soon as the
// abort flag is up, whatever the transfer is waiting for.
int CurlHttpSession::Run(FtpTransferControl& control)
{
    // The multi handle is created on first use and kept for later requests.
    if (!m_multi)
        m_multi = curl_multi_init();
    if (!m_multi || curl_multi_add_handle(m_multi, m_curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode rc = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        // With nothing running, the completion message carries the transfer's result; if none
        // matches the handle, rc stays CURLE_OK.
        if (!running) {
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(m_multi, &left))
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_curl)
                    rc = msg->data.result;
            break;
        }
        // The abort flag is checked after each perform, so Stop takes effect even while no
        // callback is being called.
        if (control.abort.load()) {
            rc = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(m_multi, nullptr, 0, 50, nullptr);
    }
    // Detaching the easy handle lets the next Perform reset and reuse it.
    curl_multi_remove_handle(m_multi, m_curl);
    return static_cast<int>(rc);
}

HttpReply CurlHttpSession::Perform(const HttpRequest& request, FtpTransferControl& control)
{
    HttpReply reply;
    // The easy handle is created lazily and kept, so later requests can reuse its connections.
    if (!m_curl)
        m_curl = curl_easy_init();
    if (!m_curl) {
        reply.failure = HttpFailure::Protocol;
        reply.message = "The HTTP library could not start.";
        return reply;
    }
    m_request = &request;
    m_control = &control;
    m_reply = &reply;
    m_bodySent = 0;
    m_uploadSent = 0;
    m_readFailed = m_writeFailed = m_tooLarge = false;
    m_errorBuffer[0] = 0;

    const HttpOptions& o = request.options;
    CURL* h = m_curl;
    // Resetting clears every option of the previous request (POST mode, CA callback, headers), so
    // none carries over.
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    // Any other scheme fails with CURLE_UNSUPPORTED_PROTOCOL, which Failure reports as a bad
    // address.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    // An empty proxy turns off the proxy variables of the environment as well.
    curl_easy_setopt(h, CURLOPT_PROXY, o.proxy.c_str());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, o.userAgent.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_errorBuffer);
    // Keeps libcurl from using signals, which it otherwise may use for timeouts, a problem off the
    // main thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Example: a timeout of 0 becomes 30, so the connection must open within 30 s and a transfer
    // below 1 byte/s for 30 s ends with CURLE_OPERATION_TIMEDOUT.
    const long timeout = o.timeoutSeconds > 0 ? o.timeoutSeconds : 30;
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, timeout);
    // Verbose mode is what makes libcurl call the debug callback at all.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, DebugCallback);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, HeaderCallback);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteCallback);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    // Progress reporting is off by default; turning it on is what calls OnProgress.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    // Certificates: chain and host name, always.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!o.caFile.empty()) {
        if (CurlUsesOpenSsl()) {
            // A cached store would keep the extra certificates for later connections.
            curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L);
            curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, SslContext);
            curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, this);
        } else {
            // Other TLS backends do not hand out an SSL_CTX, so the file goes to libcurl as its CA
            // file instead.
            curl_easy_setopt(h, CURLOPT_CAINFO, o.caFile.c_str());
        }
    }
    curl_slist* headers = nullptr;
    if (request.post) {
        headers = curl_slist_append(headers, ("Content-Type: " + o.contentType).c_str());
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadCallback);
        curl_easy_setopt(h, CURLOPT_READDATA, this);
        // The announced size is body plus file: 200 body bytes and a 5000-byte upload announce
        // 5200, which OnRead must supply exactly.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()) +
                             static_cast<curl_off_t>(request.upload ? request.uploadSize : 0));
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    if (o.noCache)
        headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);

    const int rc = Run(control);
    long code = 0;
    // The response code is read even after a failure; it stays 0 when no status line arrived.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
    reply.code = static_cast<int>(code);
    // The header list is detached from the handle before it is freed, so the handle never points
    // at freed memory.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    // A failure replaces the whole reply, dropping any body already received but keeping the code
    // and reason.
    if (rc != CURLE_OK) {
        HttpReply failed = Failure(rc, request);
        failed.code = reply.code;
        failed.reason = reply.reason;
        reply = std::move(failed);
    }
    // Cleared so that nothing refers to the caller's objects once Perform has returned.
    m_request = nullptr;
    m_control = nullptr;
    m_reply = nullptr;
    return reply;
}

HttpReply CurlHttpSession::Failure(int code, const HttpRequest& request)
{
    const auto rc = static_cast<CURLcode>(code);
    // libcurl's own error text is preferred, as it is more specific than the generic text for the
    // code.
    const std::string detail = m_errorBuffer[0] ? std::string(m_errorBuffer) : std::string(curl_easy_strerror(rc));
    const std::string where = Where(request.url);
    HttpReply r;
    const auto fail = [&r](HttpFailure f, std::string text) {
        r.failure = f;
        r.message = std::move(text);
    };
    // Checked first because OnRead's abort also surfaces as CURLE_ABORTED_BY_CALLBACK, which would
    // otherwise be reported as a user abort.
    if (m_readFailed || m_writeFailed) {
        fail(HttpFailure::LocalFile, kStreamError);
        return r;
    }
    // The flag is tested as well as the code, so a Stop that coincides with another error is still
    // reported as an abort.
    if (m_control->abort.load() || rc == CURLE_ABORTED_BY_CALLBACK) {
        fail(HttpFailure::Aborted, "Aborted by user");
        return r;
    }
    switch (rc) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        fail(HttpFailure::BadAddress, "Bad server address: " + where);
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        fail(HttpFailure::Resolve, "Unknown host: " + where);
        break;
    case CURLE_COULDNT_CONNECT:
        fail(HttpFailure::Connect, "Connection impossible: " + where + " (" + detail + ")");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        fail(HttpFailure::Timeout, "The server " + where + " did not answer in time (" + detail + ").");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        fail(HttpFailure::Certificate, "The certificate of " + where + " is not trusted: " + detail +
                                           ". Nothing was sent.");
        break;
    case CURLE_SSL_CACERT_BADFILE:
        fail(HttpFailure::Certificate, "The file of trusted certificates could not be read: " +
                                           request.options.caFile + ". Nothing was sent.");
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        fail(HttpFailure::Tls, "TLS failure with " + where + ": " + detail);
        break;
    case CURLE_WRITE_ERROR:
        // A write error comes either from the size cap in OnWrite or from another write failure;
        // download stream failures were already caught above.
        if (m_tooLarge)
            fail(HttpFailure::TooLarge, "The server " + where + " sent a longer reply than expected.");
        else
            fail(HttpFailure::LocalFile, kStreamError);
        break;
    case CURLE_READ_ERROR:
        fail(HttpFailure::LocalFile, kStreamError);
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        fail(HttpFailure::ConnectionLost, "The connection to " + where + " was lost (" + detail + ").");
        break;
    default:
        fail(HttpFailure::Protocol, "HTTP error with " + where + ": " + detail);
        break;
    }
    return r;
}

} // namespace quor
