// PageMarker.h: the marker the exporter writes into the head of every page
// file: "<!--pageQuor=\"" + page index + ";" + hypertext path + "\"-->". It
// tells from which hypertext and page an HTML file came.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quor::htmlimport {

struct PageMarker {
    static constexpr int kMaxLines = 100;

    int page = 0;
    std::string path;   // empty unless it names a ".uva" file

    // The marker of the first kMaxLines lines of `text`.
    static PageMarker Parse(std::string_view text);
    // The marker of a file; a file that cannot be read gives page 0 and no path.
    static PageMarker Read(const std::filesystem::path& file);
};

} // namespace quor::htmlimport
