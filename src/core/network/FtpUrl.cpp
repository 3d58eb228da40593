#include "core/network/FtpUrl.h"
#include "core/network/PercentDecode.h"

#include "core/network/FtpPath.h"
#include "core/shell/NetworkSettings.h"

#include <cctype>
#include <charconv>

namespace quor {

namespace {

std::optional<std::string> Decode(std::string_view s)
{
    auto decoded = PercentDecode(s);
    if (!decoded)
        return std::nullopt;
    const std::string& out = *decoded;
    if (!CheckRemoteName(out).Ok())
        return std::nullopt;
    return out;
}

} // namespace

std::optional<FtpServer> ParseFtpUrl(std::string_view url, std::string& error)
{
    constexpr std::string_view kScheme = "ftp://";
    if (url.size() < kScheme.size() || url.substr(0, kScheme.size()) != kScheme) {
        error = "the address must begin with ftp://";
        return std::nullopt;
    }
    std::string_view rest = url.substr(kScheme.size());
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    FtpServer s;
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
        if (!user->empty())
            s.user = *user;
        s.password = *password;
    }
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) {
            error = "bad host in the address";
            return std::nullopt;
        }
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!port.empty() && port.front() != ':') {
            error = "bad host in the address";
            return std::nullopt;
        }
        if (!port.empty())
            port.remove_prefix(1);
    } else if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (host.empty() || !CheckRemoteName(host).Ok()) {
        error = "no host in the address";
        return std::nullopt;
    }
    s.host = std::string(host);
    if (!port.empty()) {
        int p = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
        if (ec != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535) {
            error = "bad port in the address: " + std::string(port);
            return std::nullopt;
        }
        s.port = p;
    }
    const auto folder = Decode(path);
    if (!folder) {
        error = "bad folder in the address";
        return std::nullopt;
    }
    s.baseDir = RemoteDir(*folder);
    return s;
}

FtpServer ServerOf(const FtpConfiguration& c)
{
    FtpServer s;
    s.host = c.server;
    s.port = c.port > 0 && c.port < 65536 ? c.port : 21;
    s.user = c.user;
    s.password = c.password;
    s.baseDir = RemoteDir(c.baseDir);
    s.tls = c.requireTls ? FtpTls::Required : FtpTls::IfOffered;
    s.pinnedSha256 = c.certSha256;
    s.timeoutSeconds = c.timeout > 0 ? c.timeout : 30;
    return s;
}

} // namespace quor
