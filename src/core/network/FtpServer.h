// FtpServer.h: where and how to reach one FTP server: host, port, account,
// the folder to start in and the encryption policy.
#pragma once

#include <string>

namespace quor {

enum class FtpTls {
    IfOffered,   // AUTH TLS when the server offers it, plain otherwise
    Required,    // refuse to log in (and so to send the password) without TLS
};

struct FtpServer {
    std::string host;
    int port = 21;
    std::string user = "anonymous";
    std::string password;
    std::string baseDir = "/";
    FtpTls tls = FtpTls::IfOffered;
    // SHA-256 fingerprint of the one certificate accepted, even when no
    // trusted authority signed it (hexadecimal; colons and case ignored).
    // Empty: certificates the system's trust store verifies for the host.
    std::string pinnedSha256;
    int timeoutSeconds = 30;
};

} // namespace quor
