// LocalFiles.h: the local files an HTML page names: from a reference to a
// path, finding the file on a case-sensitive file system, and reading only
// regular files of bounded size.
//
// A reference (the raw value of SRC, HREF, BACKGROUND, ...) names a local file
// unless it is empty, starts with "//" or with a URL scheme ("http:",
// "mailto:", "data:", also a drive letter "C:"). Character references in it
// are decoded, "\" is read as "/", and it is taken relative to the folder of
// the page. Finding a file tries the exact name first, then the name with
// "%XX" escapes decoded, then names that differ only in capitals (folder by
// folder, the first match in name order).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quor::htmlimport {

class LocalFiles {
public:
    static constexpr std::size_t kMaxPageBytes = std::size_t{64} << 20;
    static constexpr std::size_t kMaxStyleSheetBytes = std::size_t{4} << 20;

    enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };

    // The path a reference of a page in `folder` names, or nullopt when it
    // names no local file. With `dropQuery`, a "?" or "#" part is removed.
    static std::optional<std::filesystem::path> LocalPath(const std::filesystem::path& folder,
                                                          std::string_view reference, bool dropQuery);
    // True when the reference starts with a URL scheme or "//".
    static bool IsUrl(std::string_view reference);

    // The existing file `path` names, canonical; nullopt when there is none.
    // Answers are remembered: the files are taken not to change while one
    // LocalFiles lives (one import run).
    std::optional<std::filesystem::path> Find(const std::filesystem::path& path);

    // Ok when `path` is a regular file (symbolic links followed).
    static Status Check(const std::filesystem::path& path);
    // Reads a regular file of at most `maxBytes` bytes; a device, a fifo or a
    // folder is never opened for reading.
    static Status Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);

    // A path as the document stores it: absolute, Windows-1252.
    static std::string DocumentName(const std::filesystem::path& path);
    // `path` made absolute, with symbolic links and "."/".." resolved as far
    // as it exists.
    static std::filesystem::path Canonical(const std::filesystem::path& path);

    // Text of a problem with a file, for the import's report.
    static std::string Describe(Status status, const std::filesystem::path& path);

private:
    std::optional<std::filesystem::path> FindUncached(const std::filesystem::path& path);
    std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& path);
    const std::vector<std::string>& Listing(const std::filesystem::path& folder);

    std::unordered_map<std::string, std::vector<std::string>> m_listings;
    std::unordered_map<std::string, std::optional<std::filesystem::path>> m_found;
};

} // namespace quor::htmlimport
