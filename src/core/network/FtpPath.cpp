#include "core/network/FtpPath.h"

#include <filesystem>

namespace quor {

FtpResult CheckRemoteName(std::string_view name)
{
    for (char c : name) {
        if (c == '\r' || c == '\n' || c == '\0') {
            std::string shown;
            for (char d : name)
                shown += (d == '\r' || d == '\n' || d == '\0') ? '?' : d;
            return FtpResult::Fail(FtpError::BadName,
                                   "Name not sent to the server because it holds a line break: " + shown);
        }
    }
    return FtpResult::Success();
}

std::string RemoteDir(std::string_view dir)
{
    std::string out;
    if (dir.empty() || dir.front() != '/')
        out = "/";
    out += dir;
    if (out.back() != '/')
        out += '/';
    return out;
}

std::string JoinRemote(std::string_view dir, std::string_view name)
{
    return RemoteDir(dir) + std::string(name);
}

std::string ParentRemoteDir(std::string_view dir)
{
    std::string d = RemoteDir(dir);
    if (d == "/")
        return d;
    d.pop_back();
    return d.substr(0, d.rfind('/') + 1);
}

std::string RemoteBaseName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::string> SafeLocalChild(const std::string& folder, std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '/' || c == '\\' || c == ':' || u == 0x7F)
            return std::nullopt;
    }
    if (name.back() == '.' || name.back() == ' ')
        return std::nullopt;
    return (std::filesystem::path(folder) / std::string(name)).string();
}

} // namespace quor
