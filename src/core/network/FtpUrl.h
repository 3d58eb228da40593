// FtpUrl.h: a server named on the command line as
// ftp://USER:PASSWORD@HOST:PORT/FOLDER/ (user, password, port and folder optional).
#pragma once

#include "core/network/FtpServer.h"

#include <optional>
#include <string>
#include <string_view>

namespace quor {

struct FtpConfiguration;

// Percent-escapes in the user, password and folder are decoded. nullopt, with
// the reason in `error`, for another scheme, a missing host, a bad port, or
// any part that decodes to CR, LF or NUL.
std::optional<FtpServer> ParseFtpUrl(std::string_view url, std::string& error);

// The connection settings of a stored configuration ("Require TLS" and the
// accepted certificate included); the password as stored.
FtpServer ServerOf(const FtpConfiguration& c);

} // namespace quor
