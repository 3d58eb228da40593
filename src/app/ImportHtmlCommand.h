// ImportHtmlCommand.h: the headless command that imports HTML pages into a
// hypertext: quor import-html START.html OUT.uva [--follow-links]
// [--levels N] [--into EXISTING.uva].
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quor::app {

struct ImportHtmlOptions {
    std::string start;
    std::string out;
    std::optional<std::string> into;   // the hypertext the pages are added to
    bool followLinks = false;
    int levels = 2;                    // with --follow-links, as the import dialog
};

// Parses the arguments; an error text when they are not usable.
std::optional<ImportHtmlOptions> ParseImportHtmlArgs(const std::vector<std::string>& args, std::string& error);

// Imports START (and, with --follow-links, the local pages it links to,
// LEVELS deep) into a new hypertext or into EXISTING, saves it as OUT and
// prints one line per page made: its index and its source file. Refuses to
// replace an existing OUT unless --yes is given or OUT is the --into file.
// 0 success, 1 failure (the reason on stderr), 2 usage error.
int RunImportHtml(const std::vector<std::string>& args, bool answerYes);

} // namespace quor::app
