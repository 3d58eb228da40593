// ImportScope.cpp: the folder trees an import may read.
#include "core/conversion/htmlimport/ImportScope.h"

#include <algorithm>

namespace quor::htmlimport {

namespace fs = std::filesystem;

void ImportScope::AddStartPage(const fs::path& page)
{
    // Pages are stored in generic form, so IsStartPage must receive the same canonical form to
    // match.
    m_startPages.insert(page.generic_string());
    std::string root = page.parent_path().generic_string();
    // The trailing "/" stops the root "/a/b/" from covering "/a/bc/x"; a page with no folder gives
    // the root "/".
    if (root.empty() || root.back() != '/')
        root += '/';
    if (std::find(m_roots.begin(), m_roots.end(), root) == m_roots.end())
        m_roots.push_back(root);
}

bool ImportScope::IsStartPage(const fs::path& page) const { return m_startPages.count(page.generic_string()) != 0; }

bool ImportScope::InTree(const fs::path& target) const
{
    const std::string t = target.generic_string();
    for (const std::string& root : m_roots) {
        // The target must be strictly longer than the root, so the folder itself is not in the
        // tree. The comparison is case-sensitive.
        if (t.size() > root.size() && t.compare(0, root.size(), root) == 0)
            return true;
    }
    return false;
}

bool ImportScope::Allows(const fs::path& target, const fs::path& namedBy) const
{
    return IsStartPage(namedBy) || InTree(target);
}

} // namespace quor::htmlimport
