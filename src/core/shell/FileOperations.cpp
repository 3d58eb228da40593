/*
 * Renames entries and makes folders on a POSIX file system without ever replacing an existing
 * entry. Both entry points check the new name with IsValidEntryName and build paths with the local
 * ParentOf and Join helpers. RenameEntry tries the Linux renameat2 no-replace rename first and
 * falls back to an lstat check followed by a rename. MakeNewFolder tries numbered names until
 * mkdir succeeds. Failures come back as false or an empty path, with strerror text in `error`.
 */
#include "core/shell/FileOperations.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quor {

namespace {

// The folder holding `path`, found after trailing slashes are dropped (a lone "/" is kept):
// "/a/b/" gives "/a", "/a" gives "/", and "a" without a slash gives ".".
std::string ParentOf(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const auto slash = p.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : p.substr(0, slash);
}

std::string Join(const std::string& folder, std::string_view name)
{
    std::string p = folder;
    if (p.empty() || p.back() != '/')
        p += '/';
    return p + std::string(name);
}

// lstat, not stat, so a dangling symbolic link also counts as existing.
bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

bool IsValidEntryName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool RenameEntry(const std::string& from, std::string_view name, std::string& error)
{
    if (!IsValidEntryName(name)) {
        error = "invalid name";
        return false;
    }
    const std::string to = Join(ParentOf(from), name);
    // Renaming to the same path string succeeds without touching the disk.
    if (to == from)
        return true;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL and ENOSYS are taken to mean that the no-replace rename is not available; any other
    // error is final.
    if (errno != EINVAL && errno != ENOSYS) {
        error = std::strerror(errno);
        return false;
    }
    // A file system without the no-replace rename: check, then rename.
    if (Exists(to)) {
        error = std::strerror(EEXIST);
        return false;
    }
    // std::rename replaces an existing target, so the Exists check just above is what refuses one
    // on this path.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

std::string MakeNewFolder(const std::string& parent, std::string_view name, std::string& error)
{
    if (!IsValidEntryName(name)) {
        error = "invalid name";
        return {};
    }
    // Tries `name`, then "name (1)" up to "name (9999)"; mkdir itself refuses an existing entry,
    // so no separate check is needed.
    for (int n = 0; n < 10000; ++n) {
        const std::string candidate = n == 0 ? std::string(name) : std::string(name) + " (" + std::to_string(n) + ")";
        const std::string path = Join(parent, candidate);
        if (::mkdir(path.c_str(), 0777) == 0)
            return path;
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return {};
        }
    }
    error = std::strerror(EEXIST);
    return {};
}

} // namespace quor
