// HtmlFormWriter.h: the FORM elements of one body pass. A form start marker
// stands inside a paragraph, but its FORM tag goes in front of that paragraph
// (never before the start of the table cell it stands in, or of the pass). A
// form ends at the next form start of the same cell (or of the text outside
// tables), with its table cell, or with the pass.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quor {

class HtmlObjectWriter;
class TUVAoggetto;

class HtmlFormWriter {
public:
    explicit HtmlFormWriter(HtmlObjectWriter& objects) : m_objects(objects) {}

    // A form start marker (kind 23). `levelStart` is where the text of the
    // current cell (or of the pass) begins in `out`, `depth` the number of
    // tables open around the marker.
    void FormStart(std::string& out, TUVAoggetto& marker, std::size_t levelStart, std::size_t depth);
    // Ends the forms begun at table depth `depth` or deeper.
    void CloseForms(std::string& out, std::size_t depth);
    // Forms begun so far in the pass.
    int Count() const { return m_count; }

private:
    HtmlObjectWriter& m_objects;
    int m_count = 0;
    std::vector<std::size_t> m_open;   // table depth of each open FORM, outermost first
};

} // namespace quor
