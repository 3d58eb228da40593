// HtmlImportResult.h: what an HTML import made and met.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quor::htmlimport {

struct HtmlImportResult {
    struct Page {
        int index = -1;        // the page (kind 0)
        std::string file;      // its source path, Windows-1252, as the page's name
    };

    std::vector<Page> pages;          // in the order of the files
    int firstPage = 0;                // the first page made, 0 when none
    std::vector<std::string> problems;
    int lostCharacters = 0;           // characters Windows-1252 could not hold, written as "?"
    bool stopped = false;             // a stop request ended the import early
    std::optional<int> language;      // a legacy language comment was met
};

} // namespace quor::htmlimport
