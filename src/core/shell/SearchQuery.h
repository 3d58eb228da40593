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
};

} // namespace quor
