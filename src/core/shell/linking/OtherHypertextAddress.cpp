#include "core/shell/linking/OtherHypertextAddress.h"

#include "core/model/TUVAoggetto.h"
#include "core/model/links/LinkOperations.h"

#include <filesystem>
#include <system_error>

namespace quor::linking {

namespace fs = std::filesystem;

namespace {

bool SameEntry(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    // fs::equivalent reports an error when either path is missing, and then its result is not
    // used.
    const bool same = fs::equivalent(a, b, ec);
    if (!ec)
        return same;
    // One of them is not on disk: only an exact match of the normal forms counts.
    return a.lexically_normal() == b.lexically_normal();
}

bool HasUvaExtension(const fs::path& p)
{
    // The extension is upper-cased byte by byte for ASCII letters only, so ".uva", ".Uva" and
    // ".UVA" all match.
    std::string ext = p.extension().string();
    for (char& c : ext)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return ext == ".UVA";
}

} // namespace

bool AcceptsOtherHypertext(const std::string& path, const std::string& openFile)
{
    if (path.empty())
        return false;
    const fs::path p(path);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec) || !HasUvaExtension(p))
        return false;
    // With no open file (an unsaved document) any existing .uva file is accepted.
    return openFile.empty() || !SameEntry(p, fs::path(openFile));
}

std::string PathFromOpenFolder(const std::string& path, const std::string& openFile)
{
    if (openFile.empty())
        return path;
    const fs::path folder = fs::path(openFile).parent_path();
    // A bare file name as openFile has no folder, so the path is returned unchanged.
    if (folder.empty())
        return path;
    const fs::path file(path);
    // Walk up from the file's folder; the first ancestor that is the open
    // folder gives the relative part.
    fs::path relative = file.filename();
    // Example: path "/docs/a/b.uva" with openFile "/docs/main.uva" gives folder "/docs". The first
    // ancestor "/docs/a" does not match, so relative becomes "a/b.uva". The next ancestor "/docs"
    // matches, so the result is "a/b.uva".
    for (fs::path up = file.parent_path(); !up.empty(); up = up.parent_path()) {
        if (SameEntry(up, folder))
            return relative.generic_string();
        // At the root the parent path equals the path itself, so the loop would never end without
        // this check.
        if (up == up.parent_path())
            break;
        relative = up.filename() / relative;
    }
    return path;
}

std::string OtherHypertextAddress(const std::string& path, const std::string& openFile, int page)
{
    return "quor://" + PathFromOpenFolder(path, openFile) + "|" + std::to_string(page < 0 ? 0 : page);
}

std::unique_ptr<TUVAoggetto> NewAddressLink(TUVAset& doc, std::string_view address, std::string& error)
{
    // A too-long address is refused whole rather than truncated. On success, error is cleared so
    // the caller sees no stale message.
    if (address.size() > kMaxAddressLength) {
        error = "The address is longer than " + std::to_string(kMaxAddressLength) +
                " characters: shorten it and try again.";
        return nullptr;
    }
    error.clear();
    return links::NewInternetLink(doc, address);
}

} // namespace quor::linking
