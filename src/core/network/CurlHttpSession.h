// CurlHttpSession.h: IHttpSession over libcurl. HTTP/1.0 as the server
// programs expect it; never a proxy from the environment; no redirects
// followed. The file of a POST is read from its stream while it is sent,
// never held whole in memory.
//
// HTTPS: the certificate chain and the host name are always checked, against
// the system's trust store plus, when named, one extra file of trusted
// certificates. A transfer runs in short polls so that Stop ends it within a
// few tens of milliseconds, also while the server reads slowly.
#pragma once

#include "core/network/IHttpSession.h"

#include <mutex>

typedef void CURL;
typedef void CURLM;

namespace quor {

class CurlHttpSession : public IHttpSession {
public:
    CurlHttpSession();
    ~CurlHttpSession() override;
    CurlHttpSession(const CurlHttpSession&) = delete;
    CurlHttpSession& operator=(const CurlHttpSession&) = delete;

    HttpReply Perform(const HttpRequest& request, FtpTransferControl& control) override;
    void SetTrace(HttpTraceFn trace) override;

    // Internal: called from libcurl's callbacks.
    void OnDebug(int type, const char* data, std::size_t size);
    void OnHeader(const char* data, std::size_t size);
    int OnProgress(long long dltotal, long long dlnow, long long ultotal, long long ulnow);
    std::size_t OnRead(char* buffer, std::size_t size);
    std::size_t OnWrite(const char* data, std::size_t size);
    const std::string& CaFile() const { return m_request->options.caFile; }

private:
    void Trace(const std::string& line);
    int Run(FtpTransferControl& control);
    HttpReply Failure(int rc, const HttpRequest& request);

    CURL* m_curl = nullptr;
    CURLM* m_multi = nullptr;
    std::mutex m_mutex;   // guards m_trace
    HttpTraceFn m_trace;
    char m_errorBuffer[256] = {};
    // The running request.
    const HttpRequest* m_request = nullptr;
    FtpTransferControl* m_control = nullptr;
    HttpReply* m_reply = nullptr;
    std::size_t m_bodySent = 0;
    std::int64_t m_uploadSent = 0;
    bool m_readFailed = false;
    bool m_writeFailed = false;
    bool m_tooLarge = false;
};

} // namespace quor
