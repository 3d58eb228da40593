// ImportScope.h: which local files an import may read.
//
// The person chooses the start pages (the files of the import list, or the
// start page of a followed site). A start page may name any file: what it
// links to, it links to explicitly. Every other page may only name files in
// the folder trees of the start pages. Paths are compared after symbolic
// links and "." / ".." are resolved, so neither can lead out of a tree.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

namespace quor::htmlimport {

class ImportScope {
public:
    // `page` is canonical.
    void AddStartPage(const std::filesystem::path& page);
    bool IsStartPage(const std::filesystem::path& page) const;
    bool Empty() const { return m_roots.empty(); }

    // True when the page `namedBy` may make the import read `target` (both
    // canonical).
    bool Allows(const std::filesystem::path& target, const std::filesystem::path& namedBy) const;
    // True when `target` lies in one of the start pages' folder trees.
    bool InTree(const std::filesystem::path& target) const;

private:
    std::vector<std::string> m_roots;            // folder + "/"
    std::unordered_set<std::string> m_startPages;
};

} // namespace quor::htmlimport
