/*
 * Turns a command-line address into a server configuration, and a configuration back into the
 * addresses the engine needs. ParseQuor3Url takes the URL apart in order: scheme, then the path
 * from the first slash, then the user info before the last "@", then host and port. It decodes
 * each part and stops at the first failure with a reason in `error`. Quor3ServerUrl joins scheme,
 * host, port, folder and file, and ApplyQuornetConfiguration passes its results and the other
 * settings to the engine's setters.
 */
#include "core/network/Quor3Url.h"
#include "core/network/PercentDecode.h"

#include "core/base/Cp1252.h"
#include "core/network/TQuor3Comm.h"

#include <cctype>
#include <charconv>

namespace quor {

namespace {

// nullopt for a bad escape or a control character.
std::optional<std::string> Decode(std::string_view s)
{
    // A decoded control byte, for example from "%0A", fails the whole part.
    auto decoded = PercentDecode(s);
    if (!decoded)
        return std::nullopt;
    const std::string& out = *decoded;
    for (const char c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    return out;
}

// "::1" becomes "[::1]"; a name without a colon, or one already in brackets, is returned
// unchanged.
std::string UrlHost(const std::string& host)
{
    if (host.find(':') != std::string::npos && host.front() != '[')
        return "[" + host + "]";
    return host;
}

} // namespace

std::optional<Quor3Address> ParseQuor3Url(std::string_view url, std::string& error)
{
    Quor3Address a;
    QuornetConfiguration& c = a.configuration;
    std::string_view rest;
    // Only https sets a port here; for http the configuration's own port stays unless the address
    // names one.
    if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else if (url.starts_with("https://")) {
        rest = url.substr(8);
        c.https = true;
        c.port = 443;
    } else {
        error = "the address must begin with http:// or https://";
        return std::nullopt;
    }
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    // Because the last "@" is used, an unescaped "@" in the password still leaves the host after
    // it. The user name ends at the first colon, so a colon in it must be percent-escaped. With no
    // colon the password is empty.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
        const std::size_t colon = userInfo.find(':');
        const auto user = Decode(userInfo.substr(0, colon));
        const auto password =
            colon == std::string_view::npos ? std::optional<std::string>("") : Decode(userInfo.substr(colon + 1));
        if (!user || !password) {
            error = "bad user name or password in the address";
            return std::nullopt;
        }
        const auto user1252 = Utf8ToCp1252Exact(*user);
        const auto password1252 = Utf8ToCp1252Exact(*password);
        if (!user1252 || !password1252) {
            error = "the user name and the password must be Windows-1252 text";
            return std::nullopt;
        }
        // An empty user name keeps the configuration's user, but the password is set whenever an
        // "@" is present.
        if (!user1252->empty())
            c.user = *user1252;
        a.password = *password1252;
    }
    std::string_view host = authority;
    std::string_view port;
    // After "]" only ":port" or nothing may follow: "[::1]:8080" gives host "::1" and port "8080",
    // and "[::1]x" fails. "[::1]:" leaves the port empty, so the default stays.
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || (close + 1 < host.size() && host[close + 1] != ':')) {
            error = "bad host in the address";
            return std::nullopt;
        }
        port = close + 1 < host.size() ? host.substr(close + 2) : std::string_view();
        host = host.substr(1, close - 1);
    } else if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    const auto decodedHost = Decode(host);
    // A decoded host holding a slash, backslash, "@" or blank is refused.
    if (host.empty() || !decodedHost || decodedHost->find_first_of("/\\@ ") != std::string::npos) {
        error = "no host in the address";
        return std::nullopt;
    }
    c.server = *decodedHost;
    if (!port.empty()) {
        int p = 0;
        // The whole text must be digits in 1 to 65535; "080" gives 80, and "-1" or "8o" fail.
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
        if (ec != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535) {
            error = "bad port in the address: " + std::string(port);
            return std::nullopt;
        }
        c.port = p;
    }
    auto folder = Decode(path);
    if (!folder) {
        error = "bad folder in the address";
        return std::nullopt;
    }
    // The folder always ends in a slash ("/up" becomes "/up/") and serves as both upload and
    // template folder.
    if (folder->empty() || folder->back() != '/')
        *folder += '/';
    c.uploadFolder = *folder;
    c.templateFolder = *folder;
    c.name = "(" + c.server + ")";
    return a;
}

std::string Quor3ServerUrl(const QuornetConfiguration& c, std::string_view folder, std::string_view file)
{
    std::string url = std::string(c.https ? "https" : "http") + "://" + UrlHost(c.server) + ":" +
                      std::to_string(c.port) + "/";
    while (!folder.empty() && folder.front() == '/')
        folder.remove_prefix(1);
    url += folder;
    if (!folder.empty() && folder.back() != '/' && !file.empty())
        url += '/';
    url += file;
    return url;
}

// Several of these setters (server, port, user, https, CA file, proxy, upload URL) stop the engine
// when the value differs, so applying a changed configuration drops loaded sections, the list page
// and any running request.
void ApplyQuornetConfiguration(TQuor3Comm& comm, const QuornetConfiguration& c)
{
    comm.SetServer(c.server);
    comm.SetPort(std::to_string(c.port));
    comm.SetUser(c.user);
    comm.SetSecure(c.https);
    comm.SetCaFile(c.caFile);
    // A timeout of zero or below becomes 30.
    comm.SetTimeout(c.timeout > 0 ? c.timeout : 30);
    comm.SetCgiUpURL(Quor3ServerUrl(c, c.uploadFolder, c.uploadProgram));
    comm.SetCgiParseURL(Quor3ServerUrl(c, c.uploadFolder, c.viewerProgram));
    comm.SetTemplateURL(Quor3ServerUrl(c, c.templateFolder, "template.htm"));
    comm.SetProxy("");
    comm.SetNoCache(false);
}

} // namespace quor
