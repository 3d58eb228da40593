// HypertextReplace.h: replacing a word in every live page of a hypertext, as
// the editor's replace all does page after page, without a view: each page is
// opened as a working copy, its own text read into paragraphs (table cells
// included), replaced, and stored back only when something changed.
#pragma once

#include <string_view>
#include <vector>

namespace quor {

class TUVAset;

class HypertextReplace {
public:
    struct PageCount {
        int index = 0;
        int count = 0;
    };

    // Replaces `word` by `replacement` (empty deletes) in the own text of
    // every live page, first page first; `options` are the search options
    // (stMatchCase, stWholeWord). Header and footer pages are not touched; a
    // page in the first text form is brought to markup when opened, as in
    // the editor (one that cannot be is passed over). Returns the pages
    // changed, in page order, with their number of replacements.
    static std::vector<PageCount> Run(TUVAset& doc, std::string_view word, std::string_view replacement,
                                      int options);

    // One page; 0 when nothing was replaced (the page is then left as it was).
    static int RunOnPage(TUVAset& doc, int pageIndex, std::string_view word, std::string_view replacement,
                         int options);
};

} // namespace quor
