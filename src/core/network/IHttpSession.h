// IHttpSession.h: the narrow interface through which the server-extension
// exchange talks HTTP: one request (a GET, or an HTTP/1.0 POST whose body is
// a form followed by a streamed file) and its reply.
//
// A request observes the FtpTransferControl it is given: it updates the byte
// counts and ends with HttpFailure::Aborted soon after `abort` is set.
#pragma once

#include "core/network/IFtpSession.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace quor {

// How to reach the server: the same for every request of one configuration.
struct HttpOptions {
    std::string userAgent = "Quor3.0";
    std::string contentType = "application/octet-stream";
    std::string proxy;          // empty: none (the environment's proxy settings are never used)
    bool noCache = false;       // asks caches along the way not to answer from their store
    // A file of certificates trusted besides the system's (PEM); empty: the system's only.
    std::string caFile;
    int timeoutSeconds = 30;
};

struct HttpRequest {
    std::string url;
    bool post = false;
    std::string body;                // POST: the form and any data held in memory
    std::FILE* upload = nullptr;     // POST: streamed after `body`, `uploadSize` bytes from where it stands
    std::int64_t uploadSize = 0;
    std::FILE* download = nullptr;   // the reply body goes here instead of into `HttpReply::body`
    std::size_t bodyLimit = 1u << 20;   // a longer reply body in memory fails (TooLarge)
    HttpOptions options;
};

enum class HttpFailure {
    None,
    Aborted,        // stopped by the user
    BadAddress,     // not an http or https address the client can use
    Resolve,        // the host name is unknown
    Connect,        // no connection
    Certificate,    // the server's certificate is not trusted (chain or name)
    Tls,            // any other TLS failure
    ConnectionLost, // the server hung up or the reply was cut short
    Timeout,
    TooLarge,       // more reply than the caller accepts
    LocalFile,      // the file to send or to write failed
    Protocol,       // anything else the transfer library reports
};

struct HttpReply {
    HttpFailure failure = HttpFailure::None;
    std::string message;   // why, when the request failed
    int code = 0;          // HTTP status of the reply, 0 when none came
    std::string reason;    // its reason text ("Not Found")
    std::string body;      // unless the request named a download file

    bool Replied() const { return failure == HttpFailure::None; }
};

// Request lines and reply status lines as they pass, for the progress strip.
using HttpTraceFn = std::function<void(const std::string& line)>;

class IHttpSession {
public:
    virtual ~IHttpSession() = default;
    virtual HttpReply Perform(const HttpRequest& request, FtpTransferControl& control) = 0;
    virtual void SetTrace(HttpTraceFn trace) = 0;
};

} // namespace quor
