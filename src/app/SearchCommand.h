// SearchCommand.h: quor search FILE.uva EXPR [--match-case] [--whole-word]
// [--keyword NAME] [--replace TEXT [-o OUT.uva]]: the pages where a query
// holds, or a word replaced in every page.
#pragma once

#include <string>
#include <vector>

namespace quor::app {

// EXPR is "W1 [and W2] [or W3 [and W4]]" (operators in any case, a word with
// blanks or named like an operator in double quotes). Prints
// "index<TAB>title<TAB>count" per matching live page in page order, count
// being the matches of the query's words there, then "total<TAB>PAGES<TAB>COUNT".
// With --keyword only the pages naming that keyword (case ignored) are searched;
// a keyword the hypertext lacks finds nothing.
// With --replace TEXT, EXPR is one word: it is replaced by TEXT (empty
// deletes) in every live page's own text and table cells, first page first,
// without questions; each changed page is listed with its number of
// replacements, then the total line, and the hypertext is saved to OUT or to
// FILE (the old file kept as its ".bak"; FILE is not rewritten when nothing
// changed).
// Exit 0 when a page matches, 1 when none does or the file cannot be loaded,
// 2 for a usage error or a bad EXPR (the message names the word where it failed).
int RunSearch(const std::vector<std::string>& args, bool answerYes);

} // namespace quor::app
