// SpellCommand.h: quor spell FILE.uva [--lang en_US|1033]: the misspelt words
// of every page, page by page.
#pragma once

#include <string>
#include <vector>

namespace quor::app {

// Per page with findings a line "index<TAB>title", then each misspelt word of
// its paragraphs and table cells on a line of its own after a tab, in text
// order, repeats kept. The language is the hypertext's unless --lang names one.
// Exit 1 when the file cannot be loaded or no dictionary serves the language
// (the message names the installed ones); 2 for a usage error.
int RunSpell(const std::vector<std::string>& args, bool answerYes);

} // namespace quor::app
