// HypertextSearch.h: a query over every live page of a hypertext, in page
// order, as the search dialog's "in the hypertext" list and `quor search` show it.
#pragma once

#include "core/shell/SearchQuery.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class TUVAset;
class TUVAtesto;

class HypertextSearch {
public:
    struct PageHits {
        int index = 0;         // page index (kind testoHtml)
        std::string title;     // Windows-1252
        std::size_t count = 0; // matches of the query's words in the page
    };

    // The paragraphs of a page's stored text (own paragraphs and table cells,
    // entities decoded, an embedded object as one blank).
    static std::vector<std::string> PageParagraphs(std::string_view markup);

    // The same paragraphs in one buffer, a NUL between two of them, read
    // straight from the markup without building paragraphs. False (and `out`
    // undefined) for markup this scan does not follow exactly: a tag with a
    // quotation mark, a header other than "<Z S" + a short value, an
    // attribute value that may run past the tag's first ">".
    static bool ScanParagraphs(std::string_view markup, std::string& out);
    // The page's paragraphs in one buffer as above, by the fast scan or by
    // the markup reader; false when the page has no paragraph.
    static bool PageBuffer(std::string_view markup, std::string& out);
    // Matches of `word` (prepared) in a prepared buffer: a NUL parts words
    // like a separator and no match crosses it.
    static std::size_t CountInBuffer(std::string_view buffer, std::string_view word, int options);

    // Matches of each word in the paragraphs (never across a paragraph end).
    static std::size_t Count(const std::vector<std::string>& preparedParagraphs, std::string_view word, int options);

    // Every live page (deleted ones passed over) where a clause of the query
    // holds: each of its words matches at least once. `count` adds up the
    // matches of every distinct word of the query (words equal once folded
    // count once when the case is ignored). Version-1 page texts are brought
    // up to date first, as opening them would. `keep`, when given, chooses
    // the pages searched (the others are passed over).
    static std::vector<PageHits> Run(TUVAset& doc, const SearchQuery& query, int options,
                                     const std::function<bool(const TUVAtesto&)>& keep = {});

    // The word to highlight when `page` (live) matches the query: the first
    // word of the first clause whose words all occur in it; nothing when no
    // clause holds or the page is deleted. `options` as for Run.
    static std::optional<std::string> MatchPage(TUVAtesto& page, const SearchQuery& query, int options);

    // The first live page after `after` (ascending, no wrap-around) that
    // matches, with its word to highlight; nothing when none does.
    struct PageMatch {
        int index = 0;
        std::string word;
    };
    static std::optional<PageMatch> NextMatch(TUVAset& doc, int after, const SearchQuery& query, int options);
};

} // namespace quor
