// HtmlTableWriter.h: the tables of one body pass. A table object writes the
// TABLE element and its first cell; each cell separator in the text ends a
// cell and begins the next (a TD, and a TR at the start of a row); the
// separator after the last cell ends the table. A text that stops short of its
// cells has its tables closed at the end of the pass. Cells may hold tables.
//
// The text inside the cells is the body writer's: it closes a cell's last
// paragraph and gives each cell a state of its own (HtmlBodyWriter's
// "text around table cells" operations).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quor {

class HtmlBodyWriter;
class HtmlFormWriter;
class HtmlObjectWriter;
class TUVAoggetto;

class HtmlTableWriter {
public:
    HtmlTableWriter(HtmlBodyWriter& text, HtmlObjectWriter& objects, HtmlFormWriter& forms)
        : m_text(text), m_objects(objects), m_forms(forms)
    {
    }

    // The pass's text begins at `at` in the output.
    void StartPass(std::size_t at) { m_topStart = at; }
    // A table object (kind 8): the TABLE tag and its first cell.
    void Table(std::string& out, TUVAoggetto& table);
    // A cell separator: the next cell, or the end of the table after its last
    // cell. Outside tables it writes nothing.
    void CellStep(std::string& out);
    // Closes every table still open; the cells' paragraphs are closed already.
    void EndAll(std::string& out);

    // Tables open around the current text.
    std::size_t Depth() const { return m_open.size(); }
    // Where the text of the current cell (or, outside tables, the text since
    // the pass or the last table began) starts in the output.
    std::size_t LevelStart() const { return m_open.empty() ? m_topStart : m_open.back().cellStart; }

private:
    // Closes the innermost table; its cell's paragraph is closed already.
    void EndTable(std::string& out);
    // BGCOLOR or background attribute of a table or cell background value.
    std::string Background(std::uint32_t value);

    struct OpenTable {
        TUVAoggetto* table;
        int cell;                   // cells begun so far
        bool paragraphWasOpen;      // the paragraph holding the table is open
        std::size_t cellStart;      // LevelStart() inside the current cell
    };

    HtmlBodyWriter& m_text;
    HtmlObjectWriter& m_objects;
    HtmlFormWriter& m_forms;
    std::vector<OpenTable> m_open;
    std::size_t m_topStart = 0;
};

} // namespace quor
