// SearchQuery.h: the query of a search across the hypertext,
// "W1 [and W2] [or W3 [and W4]]": operators in any case, a word with blanks
// or named like an operator in double quotes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quor {

class SearchQuery {
public:
    // One or two clauses of one or two words each; a page matches when every
    // word of at least one clause occurs in it.
    std::vector<std::vector<std::string>> clauses;

    struct ParseResult {
        bool ok = false;
        std::string failedAt; // the word (or "end") where the query went wrong
        std::string reason;
    };

    // Parses `expr`; on failure the query is left empty. Refused: an empty
    // query, an operator first or last, two operators in a row, a third
    // clause, two "and" in one clause, an open quote.
    ParseResult Parse(std::string_view expr);

    // Every distinct word of the query, in order of appearance.
    std::vector<std::string> Words() const;

    // The query of the search dialog's four boxes: `w1` and its "and:" word
    // `w2`, or `w3` and its "and:" word `w4`. Words move forward first: an
    // empty first clause takes the second, an empty "or" word takes its
    // "and:" word. The clauses keep their empty words (an empty word never
    // occurs, so a clause left holding one matches nothing), and a clause
    // that is empty altogether is dropped. The first word of the clause that
    // matches is the one to highlight.
    static SearchQuery FromBoxes(std::string w1, std::string w2, std::string w3, std::string w4);
};

} // namespace quor
