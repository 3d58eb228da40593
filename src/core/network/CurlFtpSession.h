// CurlFtpSession.h: IFtpSession over libcurl. One easy handle is kept for the
// life of the session, so the control connection (and its TLS session) is
// reused from one command to the next instead of logging in per file.
//
// Encryption: explicit TLS (AUTH TLS) whenever the server offers it, with the
// certificate checked against the system's trust store; FtpTls::Required
// refuses to log in without it. With a configured SHA-256 fingerprint only
// the certificate of that fingerprint is accepted (a self-signed one too),
// and no other, whoever signed it.
// Large uploads (and the in-memory ones, such as the version file) go to a
// temporary name renamed over the target when complete, so a broken transfer
// never leaves a truncated copy where a good one was. Small files go straight
// to their name: they cross in a few packets, and the rename would cost two
// more round trips per file; a failed one is still reported and sent again.
#pragma once

#include "core/network/FtpServer.h"
#include "core/network/IFtpSession.h"

#include <cstdio>
#include <mutex>
#include <string>

typedef void CURL;
typedef void CURLM;

namespace quor {

class CurlFtpSession : public IFtpSession {
public:
    explicit CurlFtpSession(FtpServer server);
    ~CurlFtpSession() override;
    CurlFtpSession(const CurlFtpSession&) = delete;
    CurlFtpSession& operator=(const CurlFtpSession&) = delete;

    const FtpServer& Server() const { return m_server; }
    // Takes effect at the next connection.
    void SetServer(FtpServer server);
    void SetPassword(std::string password);

    bool Connected() const override { return m_connected; }
    bool Encrypted() const override { return m_connected && m_encrypted; }
    void Quit() override;
    void SetControl(FtpTransferControl* control) override { m_control = control; }
    void SetTrace(FtpTraceFn trace) override;

    // SHA-256 fingerprint ("AB:CD:...") of the last certificate the server showed.
    std::string LastCertificateFingerprint() const;
    // Files of at least this many bytes are sent under a temporary name.
    std::int64_t AtomicUploadBytes = 256 * 1024;

    // Internal: called from libcurl's callbacks.
    void OnDebug(int type, const char* data, std::size_t size);
    int OnProgress(long long dltotal, long long dlnow, long long ultotal, long long ulnow);
    enum PinCheck { NoPin, PinMatches, PinDiffers };
    PinCheck AcceptCertificate(const std::string& fingerprint);

protected:
    FtpResult DoConnect() override;
    FtpResult DoPwd(std::string& dir) override;
    FtpResult DoList(const std::string& dir, std::vector<FtpEntry>& entries) override;
    FtpResult DoCwd(const std::string& dir) override;
    FtpResult DoMkd(const std::string& path) override;
    FtpResult DoRmd(const std::string& path) override;
    FtpResult DoDelete(const std::string& path) override;
    FtpResult DoRename(const std::string& from, const std::string& to) override;
    FtpResult DoUpload(const std::string& localPath, const std::string& remotePath) override;
    FtpResult DoUploadBytes(std::span<const std::uint8_t> bytes, const std::string& remotePath) override;
    FtpResult DoDownload(const std::string& remotePath, const std::string& localPath) override;
    FtpResult DoDownloadBytes(const std::string& remotePath, std::vector<std::uint8_t>& out,
                              std::size_t limit) override;

private:
    CURL* Handle();
    void Prepare(const std::string& url);
    std::string Url(const std::string& path) const;
    FtpResult Perform(const std::string& what);
    int RunTransfer();
    FtpResult Quote(const std::vector<std::string>& commands, const std::string& what);
    FtpResult Store(void* readFn, void* readData, std::int64_t size, const std::string& remotePath, bool atomic);
    FtpResult ListWith(const std::string& dir, bool mlsd, std::string& body);
    void Trace(const std::string& line, int level);

    FtpServer m_server;
    CURL* m_curl = nullptr;
    CURLM* m_multi = nullptr;
    FtpTransferControl* m_control = nullptr;
    FtpTraceFn m_trace;
    mutable std::mutex m_mutex;   // guards m_trace and m_fingerprint
    bool m_connected = false;
    bool m_encrypted = false;
    bool m_authSent = false;
    bool m_listMlsd = true;       // falls back to LIST when the server does not know MLSD
    std::string m_lastReply;      // last reply line of the server
    int m_lastCode = 0;
    std::string m_entryPath;
    std::string m_fingerprint;
    char m_errorBuffer[256] = {};
    bool m_tooLarge = false;
};

} // namespace quor
