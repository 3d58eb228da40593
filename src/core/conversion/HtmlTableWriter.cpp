// HtmlTableWriter.cpp: tables, rows and cells of a body pass.
#include "core/conversion/HtmlTableWriter.h"

#include "core/conversion/HtmlBodyWriter.h"
#include "core/conversion/HtmlFormWriter.h"
#include "core/conversion/HtmlObjectWriter.h"
#include "core/conversion/HtmlText.h"
#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAset.h"
#include "core/model/records/TableRecord.h"

#include <array>
#include <string_view>

namespace quor {

namespace {

using records::ConstTableRecord;

// Indexed by the table's vertical alignment byte; CellStep writes TOP for any value of 3 or more.
constexpr std::array<std::string_view, 3> kCellAlignments = {"TOP", "MIDDLE", "BOTTOM"};

// Width kinds of a column; automatic ("the rest") columns get no WIDTH.
constexpr std::uint8_t kPercentColumn = 0, kPixelColumn = 1;
constexpr std::uint8_t kPercentWidth = 1;   // table width mode
constexpr std::uint32_t kPictureBackground = 3;   // top byte of a background naming a picture

} // namespace

// A value below 0x1000000 is a plain colour; for example 0x0000FF gives " BGCOLOR=#FF0000" because
// ColourHex reads the low byte as red. A top byte of 3 names a picture through the bits kept by
// kIndexMask. Any other top byte, or a picture that does not resolve, gives an empty string, so no
// attribute is written.
std::string HtmlTableWriter::Background(std::uint32_t value)
{
    if (value < 0x1000000u)
        return " BGCOLOR=#" + html::ColourHex(static_cast<std::int32_t>(value));
    if ((value >> 24) == kPictureBackground) {
        TUVAoggetto* picture = m_objects.Picture(static_cast<std::int32_t>(value & kIndexMask));
        if (picture) {
            // The picture joins the resources so that its file is written together with the page
            // that refers to it.
            m_objects.AddResource(picture);
            return " background=\"" + m_objects.FileAttribute(*picture) + "\"";
        }
    }
    return {};
}

// Entries are pushed with cell 0, so the CellStep call at the end begins cell 0 and raises the
// count to 1.
void HtmlTableWriter::Table(std::string& out, TUVAoggetto& table)
{
    const ConstTableRecord rec(table.Record().data());
    const bool paragraphWasOpen = m_text.BeginTableText(out);
    // This cellStart is only a placeholder. CellStep replaces it with the position just after the
    // first TD start tag.
    m_open.push_back({&table, 0, paragraphWasOpen, out.size()});
    const std::string width = rec.WidthMode() == kPercentWidth ? std::to_string(rec.WidthPercent()) + "%"
                                                                : std::to_string(rec.FixedWidth());
    out += "<TABLE WIDTH=" + width + " BORDER=" + std::to_string(rec.Border()) +
           " CELLPADDING=" + std::to_string(rec.CellPadding()) + " CELLSPACING=" + std::to_string(rec.CellSpacing()) +
           Background(rec.Background()) + " ";
    // The extra HTML goes in before ">", so its attributes stay inside the TABLE start tag.
    m_objects.AppendExtraHtml(out, table.AttributeText(), nullptr);
    out += ">\r\n";
    CellStep(out);
}

void HtmlTableWriter::CellStep(std::string& out)
{
    if (m_open.empty())
        return;
    TUVAoggetto& table = *m_open.back().table;
    // n is the index of the cell being begun. The post-increment counts it as begun before any
    // text is written.
    const int n = m_open.back().cell++;
    const ConstTableRecord rec(table.Record().data());
    const int rows = rec.Rows(), columns = rec.Columns();
    // In a table of 2 rows and 3 columns, cells 0..5 are begun; the seventh call has n = 6 and
    // ends the table. A table with no columns ends at its first step.
    if (columns <= 0 || n >= rows * columns) {
        // The separator after the last cell ends the table.
        out += "\r\n";
        m_text.EndCellText(out);
        EndTable(out);
        return;
    }
    const int k = n % columns;
    // This is true for every cell but the first, because k != 0 already implies n > 0. Only cell 0
    // has no earlier TD to close.
    if (k != 0 || n > 0) {
        m_text.EndCellText(out);
        m_forms.CloseForms(out, m_open.size());
        out += k != 0 ? "</TD>\r\n" : "</TD></TR>\r\n";
    }
    // For n = 3 in a table of 3 columns, k is 0: the block above closes the cell and the row, and
    // a new TR begins here.
    if (k == 0)
        out += "<TR>\r\n";
    m_text.BeginCellText();
    out += "<TD";
    const auto col = static_cast<std::size_t>(k);
    // A column index at or beyond kMaxColumns has no stored width, so its TD gets no WIDTH
    // attribute.
    if (col < ConstTableRecord::kMaxColumns) {
        if (rec.ColumnKind(col) == kPercentColumn)
            out += " WIDTH=" + std::to_string(rec.ColumnWidth(col)) + "%";
        else if (rec.ColumnKind(col) == kPixelColumn)
            out += " WIDTH=" + std::to_string(rec.ColumnWidth(col));
    }
    const std::uint8_t valign = rec.VerticalAlignment();
    out += " VALIGN=\"" + std::string(valign < kCellAlignments.size() ? kCellAlignments[valign] : "TOP") + "\" ";
    if (ObjectContent* content = table.Content()) {
        const auto* bytes = content->Bytes();
        // The content holds one 4-byte little-endian background value per cell, with cell n
        // starting at byte 4n.
        const std::size_t at = static_cast<std::size_t>(n) * 4;
        // Per-cell backgrounds are used only when the content covers every cell of the table.
        if (bytes && bytes->size() >= static_cast<std::size_t>(rows * columns) * 4 && at + 4 <= bytes->size()) {
            const auto& b = *bytes;
            out += Background(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24));
        }
    }
    out += " >\r\n";
    // The cell's text starts after the TD start tag. This is the position LevelStart reports.
    m_open.back().cellStart = out.size();
}

void HtmlTableWriter::EndTable(std::string& out)
{
    m_forms.CloseForms(out, m_open.size());
    out += "</TD></TR></TABLE>";
    // The flag is read before pop_back, because popping destroys the entry that holds it.
    const bool paragraphWasOpen = m_open.back().paragraphWasOpen;
    m_open.pop_back();
    m_text.EndTableText(out, paragraphWasOpen);
    // Text after the table starts afresh at the level around it.
    if (m_open.empty())
        m_topStart = out.size();
    else
        m_open.back().cellStart = out.size();
}

void HtmlTableWriter::EndAll(std::string& out)
{
    while (!m_open.empty())
        EndTable(out);
}

} // namespace quor
