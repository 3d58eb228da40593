// Quor3Url.h: where the server extensions are. A stored configuration gives
// the engine its server, account and the addresses of the two programs and
// of the list-page template, as the network dialog applies it; the command
// line names the upload folder instead, as
// http(s)://USER[:PASSWORD]@HOST[:PORT]/FOLDER/ (the programs then have the
// dialog's default names).
#pragma once

#include "core/shell/NetworkSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace quor {

class TQuor3Comm;

struct Quor3Address {
    QuornetConfiguration configuration;   // texts in Windows-1252
    std::string password;                 // Windows-1252; empty when the address has none
};

// Percent-escapes are decoded. nullopt, with the reason in `error` (which
// never repeats the password), for another scheme, a missing host, a bad
// port, a part that decodes to a control character, or a user name or
// password with a character outside Windows-1252.
std::optional<Quor3Address> ParseQuor3Url(std::string_view url, std::string& error);

// scheme + "://" + server + ":" + port + "/" + `folder` (without its leading
// slashes) + `file`: one slash between the parts.
std::string Quor3ServerUrl(const QuornetConfiguration& c, std::string_view folder, std::string_view file);

// Server, Port, User, https and trusted certificates; cgiUpURL and cgiParseURL
// from the upload folder and the programs, TemplateURL = the template folder +
// "template.htm"; no proxy; caching allowed.
void ApplyQuornetConfiguration(TQuor3Comm& comm, const QuornetConfiguration& c);

} // namespace quor
