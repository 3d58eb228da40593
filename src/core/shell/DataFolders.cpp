/*
 * Builds the ordered list of folders in which the program's own data folders are looked for.
 * FromEnvironment gathers three lists from the environment and the program's folder: the user's
 * folder, the shared folders and the built-in folders. Candidates appends a name to each of them
 * in the order user, shared, built-in. Find returns the first candidate that is an existing
 * directory, and Writable always works in the user's folder. The only state is the three lists,
 * which are set once by the constructor.
 */
#include "core/shell/DataFolders.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace quor {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOwnFolder = "ZR/Quor3.0E";

} // namespace

DataFolders::DataFolders(std::string user, std::vector<std::string> shared, std::vector<std::string> builtIn)
    : m_user(std::move(user))
    , m_shared(std::move(shared))
    , m_builtIn(std::move(builtIn))
{
}

DataFolders DataFolders::FromEnvironment(const std::string& programDir)
{
    fs::path userBase;
    // The same rule as UserDictionary::DefaultFolder. XDG_DATA_HOME counts only when it starts
    // with '/'. Otherwise HOME is used, and an unset HOME leaves the relative path ".local/share".
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && *home == '/') {
        userBase = home;
    } else {
        const char* h = std::getenv("HOME");
        userBase = fs::path(h ? h : "") / ".local" / "share";
    }
    std::vector<std::string> shared;
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // An unset or empty XDG_DATA_DIRS falls back to the two usual system folders.
    const std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    std::size_t pos = 0;
    // The condition `<=` lets the loop visit the empty entry after a trailing ':'. Advancing past
    // the last `end` ends it. For example, "/a::rel:/b" yields "/a/ZR/Quor3.0E" and
    // "/b/ZR/Quor3.0E"; the empty entry and the relative one are dropped.
    while (pos <= list.size()) {
        std::size_t end = list.find(':', pos);
        if (end == std::string::npos)
            end = list.size();
        const std::string entry = list.substr(pos, end - pos);
        // Only absolute entries: a relative one would depend on the current folder.
        if (!entry.empty() && entry.front() == '/')
            shared.push_back((fs::path(entry) / kOwnFolder).string());
        pos = end + 1;
    }
    std::vector<std::string> builtIn;
    // With no program folder there are no built-in candidates at all.
    if (!programDir.empty()) {
        builtIn.push_back(programDir);
        // The second built-in folder lies three levels above the program's folder. For example,
        // "/p/x/y/z" gives /p after normalising the "..".
        builtIn.push_back((fs::path(programDir) / ".." / ".." / "..").lexically_normal().string());
    }
    return DataFolders((userBase / kOwnFolder).string(), std::move(shared), std::move(builtIn));
}

std::vector<std::string> DataFolders::Candidates(const std::string& name) const
{
    std::vector<std::string> out;
    out.push_back((fs::path(m_user) / name).string());
    for (const auto& s : m_shared)
        out.push_back((fs::path(s) / name).string());
    for (const auto& b : m_builtIn)
        out.push_back((fs::path(b) / name).string());
    return out;
}

std::string DataFolders::Find(const std::string& name) const
{
    // Using is_directory with an error_code means an unreadable path counts as missing instead of
    // throwing. A plain file with the wanted name is skipped too.
    for (const std::string& candidate : Candidates(name)) {
        std::error_code ec;
        if (fs::is_directory(fs::path(candidate), ec))
            return candidate;
    }
    // When nothing exists, the user's path is returned even though it does not exist yet.
    return (fs::path(m_user) / name).string();
}

std::string DataFolders::Writable(const std::string& name) const
{
    const fs::path folder = fs::path(m_user) / name;
    std::error_code ec;
    // Creation errors are ignored, so the caller may get a path that still does not exist.
    fs::create_directories(folder, ec);
    return folder.string();
}

} // namespace quor
