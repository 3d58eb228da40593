// FtpResult.h: the one error shape of the FTP code: what failed, the server's
// reply code when it answered, and one human-readable message.
#pragma once

#include <string>

namespace quor {

enum class FtpError {
    None,
    Busy,              // a command is already running on this connection
    Aborted,           // stopped by the user
    BadName,           // a name holds CR or LF (it would smuggle commands to the server)
    LocalFile,         // a local file could not be read or written
    Resolve,           // the host name is unknown
    Connect,           // no connection to the host
    TlsRequired,       // the server does not offer TLS and the configuration requires it
    TlsCertificate,    // the server's certificate did not verify
    TlsPinMismatch,    // the certificate is not the one pinned by its fingerprint
    Tls,               // any other TLS failure
    Login,             // user name or password refused
    Refused,           // the server answered a command with an error reply
    ConnectionLost,    // the connection went away in the middle of a command
    Timeout,
    TooLarge,          // a reply or download larger than the caller accepts
    Protocol,          // anything else the transfer library reports
};

struct FtpResult {
    FtpError error = FtpError::None;
    int replyCode = 0;       // last reply code of the server, 0 when none
    std::string message;     // empty on success

    bool Ok() const { return error == FtpError::None; }
    static FtpResult Success() { return {}; }
    static FtpResult Fail(FtpError e, std::string text, int reply = 0) { return {e, reply, std::move(text)}; }
};

// Short name of an error for traces and tests ("Refused", "BadName", ...).
const char* FtpErrorName(FtpError e);

} // namespace quor
