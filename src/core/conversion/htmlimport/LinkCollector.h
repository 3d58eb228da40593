// LinkCollector.h: the pages reached from a start page by following links,
// as the import dialog lists them before a site is imported.
//
// The frontier starts as the start page alone. `levels` times, each file of
// the frontier that is not yet in the list (paths compared without case) is
// added and, when it exists, scanned; the files it names form the next
// frontier. At the end the start page is taken out of the list, so with
// levels n the list holds the pages at link distance 1 to n - 1 (0 or 1 give
// an empty list, 2 the pages the start page links to).
//
// Scanning a page: for each "<" the tag's attributes are read; a BASE tag
// with HREF sets the base for the rest of the page (none again when the HREF
// holds "http:"); otherwise HREF, or SRC when there is no HREF, names a page
// when its extension is ".htm", ".html" or ".txt" (any case): the base and
// the reference, taken relative to the page's folder. URLs with a scheme are
// not followed, nor files that the scope does not let this page name.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quor::htmlimport {

class ImportScope;
class LocalFiles;

class LinkCollector {
public:
    // The list never grows beyond this many files.
    static constexpr std::size_t kMaxFiles = 100000;

    LinkCollector(LocalFiles& files, const ImportScope& scope, std::vector<std::string>& problems);

    // `start` is canonical; the result holds canonical paths.
    std::vector<std::filesystem::path> Collect(const std::filesystem::path& start, int levels,
                                               const std::atomic<bool>* stop = nullptr);

private:
    void Scan(const std::filesystem::path& page, std::vector<std::filesystem::path>& next);

    LocalFiles& m_files;
    const ImportScope& m_scope;
    std::vector<std::string>& m_problems;
};

} // namespace quor::htmlimport
