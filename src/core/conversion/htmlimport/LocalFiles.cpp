// LocalFiles.cpp: resolving and reading the files a page names.
#include "core/conversion/htmlimport/LocalFiles.h"

#include "core/base/Cp1252.h"
#include "core/conversion/htmlimport/HtmlEntities.h"
#include "core/model/file/ReadWholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/stat.h>

namespace quor::htmlimport {

namespace fs = std::filesystem;

namespace {

// Upper bounds on the two caches of a LocalFiles. When one is full it is emptied whole before the
// next entry is added, not trimmed.
constexpr std::size_t kMaxListings = 4096;
constexpr std::size_t kMaxRemembered = 1 << 16;

// The reference as UTF-8: references decoded, control characters dropped,
// blanks around it removed.
std::string ReferenceText(std::string_view ref)
{
    std::string out;
    std::size_t i = 0;
    while (i < ref.size()) {
        // A byte outside a character reference is read as Windows-1252, so 0xE9 becomes U+00E9 and
        // is written as two UTF-8 bytes.
        const auto c = static_cast<unsigned char>(ref[i]);
        if (c == '&') {
            // A reference decodes to one code point. A value below 32 is dropped like a raw
            // control byte, but its characters are still consumed.
            const HtmlEntities::Decoded d = HtmlEntities::Decode(ref.substr(i));
            i += d.consumed;
            if (d.code >= 32)
                AppendUtf8(out, d.code);
            continue;
        }
        ++i;
        if (c >= 32)
            AppendUtf8(out, Cp1252ToUnicode(c));
    }
    // Only spaces are trimmed, since tabs and line breaks were already dropped as control
    // characters. An all-space reference gives an empty string.
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    out.erase(0, first);
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

// Value of one hexadecimal digit, or -1 for any other character.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Decodes "%XX" to its byte, e.g. "a%20b" gives "a b".
        if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            const char c = static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            // A "%00" or "%2F" stays as written, so an escape can neither cut the name short nor
            // add a folder separator.
            if (c != '\0' && c != '/') {
                out += c;
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Case folding of file names for the comparison: ASCII letters and the
// Latin-1 letters of UTF-8 (U+00C0..U+00DE).
std::string Folded(std::string_view s)
{
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            // ASCII capitals are lowered by adding 32.
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            const auto d = static_cast<unsigned char>(out[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97)
                out[i + 1] = static_cast<char>(d + 0x20);
            ++i;
        }
    }
    return out;
}

// stat follows symbolic links, so a link whose target is missing does not count as existing.
bool Exists(const fs::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

} // namespace

bool LocalFiles::IsUrl(std::string_view r)
{
    // A "//host/..." reference is protocol-relative and names no local file.
    if (r.starts_with("//"))
        return true;
    std::size_t i = 0;
    // A scheme is a letter, then letters, digits, "+", "-" or ".", ending at ":". "mailto:x" and
    // "C:" match; "a/b:c" does not, because "/" ends the scan before the colon.
    if (i >= r.size() || !((r[i] >= 'a' && r[i] <= 'z') || (r[i] >= 'A' && r[i] <= 'Z')))
        return false;
    ++i;
    while (i < r.size() && ((r[i] >= 'a' && r[i] <= 'z') || (r[i] >= 'A' && r[i] <= 'Z') ||
                            (r[i] >= '0' && r[i] <= '9') || r[i] == '+' || r[i] == '-' || r[i] == '.'))
        ++i;
    return i < r.size() && r[i] == ':';
}

std::optional<fs::path> LocalFiles::LocalPath(const fs::path& folder, std::string_view reference, bool dropQuery)
{
    // Backslashes become slashes before the URL test, so "\\server\share" turns into
    // "//server/share" and counts as a URL.
    std::string ref = ReferenceText(reference);
    std::replace(ref.begin(), ref.end(), '\\', '/');
    if (ref.empty() || IsUrl(ref))
        return std::nullopt;
    // Removing the query or fragment can empty the reference, e.g. "#top", which then names no
    // file.
    if (dropQuery)
        ref = ref.substr(0, ref.find_first_of("?#"));
    if (ref.empty())
        return std::nullopt;
    // An absolute reference replaces `folder` under operator/. Example: folder "/site", reference
    // "img\logo.png?v=2" with dropQuery gives "/site/img/logo.png".
    return (folder / fs::path(ref)).lexically_normal();
}

std::optional<fs::path> LocalFiles::Find(const fs::path& path)
{
    if (path.empty())
        return std::nullopt;
    // Failed lookups are cached too, as nullopt, so a missing file is searched for once per key.
    const std::string key = path.native();
    if (const auto it = m_found.find(key); it != m_found.end())
        return it->second;
    if (m_found.size() >= kMaxRemembered)
        m_found.clear();
    std::optional<fs::path> found = FindUncached(path);
    m_found.emplace(key, found);
    return found;
}

std::optional<fs::path> LocalFiles::FindUncached(const fs::path& path)
{
    // Lookup order is the exact path, the path with "%XX" decoded, then each of these ignoring
    // capitals. The first hit wins.
    if (Exists(path))
        return Canonical(path);
    const std::string text = path.generic_string();
    const bool escaped = text.find('%') != std::string::npos;
    const fs::path decoded = escaped ? fs::path(PercentDecoded(text)) : path;
    if (escaped && Exists(decoded))
        return Canonical(decoded);
    if (auto found = FindIgnoringCase(path))
        return found;
    if (escaped)
        return FindIgnoringCase(decoded);
    return std::nullopt;
}

const std::vector<std::string>& LocalFiles::Listing(const fs::path& folder)
{
    const std::string key = folder.generic_string();
    if (const auto it = m_listings.find(key); it != m_listings.end())
        return it->second;
    if (m_listings.size() >= kMaxListings)
        m_listings.clear();
    std::vector<std::string> names;
    std::error_code ec;
    // An error ends the listing early. An unreadable folder gives an empty list, so the
    // case-insensitive search fails there.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Sorted, so when several names match in folded form, the first in byte order is taken.
    std::sort(names.begin(), names.end());
    // The returned reference points into m_listings and holds only until a later call may clear
    // the map.
    return m_listings.emplace(key, std::move(names)).first->second;
}

std::optional<fs::path> LocalFiles::FindIgnoringCase(const fs::path& path)
{
    // A relative path is made absolute against the working directory, so the walk can start at the
    // root.
    const fs::path absolute = path.is_absolute() ? path : fs::absolute(path);
    fs::path current = absolute.root_path();
    for (const fs::path& part : absolute.relative_path()) {
        const std::string name = part.string();
        if (name.empty() || name == ".")
            continue;
        // ".." is kept without a listing, and a component that exists as written is kept exactly.
        // Only missing ones are searched. Example: for "/Docs/IMG/a.png" with "/Docs" present and
        // "img" on disk, the walk continues as "/Docs/img".
        if (name == ".." || Exists(current / part)) {
            current /= part;
            continue;
        }
        const std::string wanted = Folded(name);
        const std::vector<std::string>& names = Listing(current);
        const auto match = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return Folded(n) == wanted; });
        // No name in this folder matches even when capitals are ignored, so the path cannot be
        // found.
        if (match == names.end())
            return std::nullopt;
        current /= *match;
    }
    // This final check covers the ".." steps, which were never tested on their own.
    if (!Exists(current))
        return std::nullopt;
    return Canonical(current);
}

LocalFiles::Status LocalFiles::Check(const fs::path& path)
{
    struct stat st {};
    // A missing file, or a non-folder inside the path, counts as Missing. Every other stat error,
    // such as denied permission, counts as Unreadable.
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable;
    // Symbolic links are followed, so a link to a regular file is Ok, while a folder, device or
    // fifo is NotRegular.
    return S_ISREG(st.st_mode) ? Status::Ok : Status::NotRegular;
}

LocalFiles::Status LocalFiles::Read(const fs::path& path, std::size_t maxBytes, std::string& out)
{
    out.clear();
    // The type is checked before anything is opened, so a folder, device or fifo already there is
    // never read.
    const Status before = Check(path);
    if (before != Status::Ok)
        return before;
    // ReadWholeFile looks again at what it opens: a fifo put in the file's
    // place meanwhile is refused, never waited on.
    FileError error;
    switch (ReadWholeFile(path.string(), out, &error, maxBytes)) {
    case WholeFileRead::Ok: return Status::Ok;
    case WholeFileRead::TooLarge:
    // Running out of memory while reading is reported the same way as a file over maxBytes.
    case WholeFileRead::OutOfMemory: return Status::TooLarge;
    case WholeFileRead::Unreadable: break;
    }
    // After a failed read the file is checked again, so the report gives its present state, e.g.
    // Missing when it was removed meanwhile. A file that is still regular is reported as
    // Unreadable.
    const Status now = Check(path);
    return now == Status::Ok ? Status::Unreadable : now;
}

std::string LocalFiles::DocumentName(const fs::path& path) { return Utf8ToCp1252(path.generic_string()); }

fs::path LocalFiles::Canonical(const fs::path& path)
{
    std::error_code ec;
    // weakly_canonical resolves links for the part of the path that exists and normalizes the rest
    // lexically.
    fs::path c = fs::weakly_canonical(path, ec);
    // On error the path is made absolute without resolving links, or used as given when even that
    // fails.
    if (ec) {
        c = fs::absolute(path, ec);
        if (ec)
            c = path;
        c = c.lexically_normal();
    }
    return c;
}

std::string LocalFiles::Describe(Status status, const fs::path& path)
{
    const std::string name = DocumentName(path);
    switch (status) {
    // Ok has no problem to report, so its text is empty.
    case Status::Ok: return {};
    case Status::Missing: return "File not found: " + name;
    case Status::NotRegular: return "Not a regular file, not read: " + name;
    case Status::TooLarge: return "File too large, not read: " + name;
    case Status::Unreadable: return "File not readable: " + name;
    }
    return {};
}

} // namespace quor::htmlimport
