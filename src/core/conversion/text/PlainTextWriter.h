// PlainTextWriter.h: page markup to plain Windows-1252 text with CR LF line
// ends: paragraphs on lines of their own, the cells of a table separated by
// tabs and its rows by line ends, template fields as their markers, every
// other object and every tag left out.
//
// The writer never reads past the end of the markup and never trusts a
// table's shape: a table of no cells writes nothing and opens nothing, and a
// table left open at the end of the markup is simply dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class TUVAoggetto;

class PlainTextWriter {
public:
    // Finds the object a "<$" tag names by its 32-bit value (kind or 0x6F or
    // 0xFF in the top byte); nullptr when there is none.
    using ObjectLookup = std::function<TUVAoggetto*(std::uint32_t value)>;

    explicit PlainTextWriter(ObjectLookup lookup);

    // Appends the text of `markup` (which ends at its first NUL or its end).
    void Write(std::string_view markup, std::string& out);

    // The marker a template field (short object of sub-kind 21..28) stands for
    // in text, e.g. "!RefI:0500000a"; empty for any other object.
    static std::string FieldMarker(TUVAoggetto& object);

private:
    struct OpenTable {
        int columns = 0;
        int cells = 0;       // rows x columns
        int remaining = 0;   // cells not yet ended
    };

    void Object(std::uint32_t value, std::string& out);
    void CellEnd(std::string& out);

    ObjectLookup m_lookup;
    bool m_firstParagraph = true;
    std::vector<OpenTable> m_tables;
};

} // namespace quor
