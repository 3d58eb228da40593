// FtpPath.h: remote path rules of the FTP code and the one gate through which
// names from a server listing become local paths.
#pragma once

#include "core/network/FtpResult.h"

#include <optional>
#include <string>
#include <string_view>

namespace quor {

// BadName when `name` holds CR, LF or NUL; success otherwise.
FtpResult CheckRemoteName(std::string_view name);

// A folder path with one leading and one trailing "/" ("" and "/" give "/").
std::string RemoteDir(std::string_view dir);
// `dir` (made a folder path) followed by `name`.
std::string JoinRemote(std::string_view dir, std::string_view name);
// The folder above `dir` ("/a/b/" gives "/a/"; "/" stays "/").
std::string ParentRemoteDir(std::string_view dir);
// The last part of a remote path ("/a/b.htm" gives "b.htm").
std::string RemoteBaseName(std::string_view path);

// `folder` joined with a name taken from a server listing, or nullopt when
// the name could lead outside `folder`: empty, ".", "..", holding "/", "\\",
// a drive colon, a control character, or ending in a dot or blank.
std::optional<std::string> SafeLocalChild(const std::string& folder, std::string_view name);

} // namespace quor
