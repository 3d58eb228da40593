// CellBackgrounds.cpp: decoding, reading, editing and writing cell backgrounds.
#include "core/composition/tables/CellBackgrounds.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/TableRecord.h"

#include <algorithm>

namespace quor {

// Values are compared as unsigned, so -1 (0xFFFFFFFF) and every other negative value fall into
// neither range and stay transparent, as does anything from 0x2000000 to 0x2FFFFFF.
CellBackground CellBackground::Decode(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    CellBackground b;
    if (v < 0x2000000u) {
        b.kind = Kind::Colour;
        // Only the low 24 bits are kept, so 0x10000FF decodes as colour 0x0000FF; a picture works
        // the same way, e.g. 0x3000007 gives picture 7.
        b.colour = static_cast<std::int32_t>(v & 0xFFFFFFu);
    } else if (v >= 0x3000000u && v <= 0x3FFFFFFu) {
        b.kind = Kind::Picture;
        b.picture = static_cast<int>(v & 0xFFFFFFu);
    }
    return b;
}

// Negative counts become 0, giving an empty table; the entry count is multiplied in size_t so rows
// x columns cannot overflow int.
CellBackgrounds::CellBackgrounds(int rows, int columns)
    : m_rows(std::max(rows, 0)), m_columns(std::max(columns, 0)),
      m_values(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns), kTransparentBackground)
{
}

CellBackgrounds CellBackgrounds::FromBytes(std::span<const std::uint8_t> bytes, int rows, int columns)
{
    CellBackgrounds b(rows, columns);
    ByteReader in(bytes);
    // One i32 per cell in row order; a failed read (data shorter than rows x columns entries, or a
    // trailing partial entry) stops the loop and leaves the remaining cells transparent, and bytes
    // past the last cell are never read.
    for (auto& v : b.m_values) {
        const auto value = in.I32();
        if (!value)
            break;
        v = *value;
    }
    return b;
}

CellBackgrounds CellBackgrounds::FromObject(TUVAoggetto& table, int rows, int columns)
{
    ObjectContent* content = table.Content();
    const std::vector<std::uint8_t>* bytes = content ? content->Bytes() : nullptr;
    if (!bytes)
        return CellBackgrounds(rows, columns);
    return FromBytes(*bytes, rows, columns);
}

std::vector<std::uint8_t> CellBackgrounds::Bytes() const
{
    ByteWriter out;
    // Every cell is written, so the output is always rows x columns x 4 bytes; a 3 x 2 table gives
    // 24.
    for (const std::int32_t v : m_values)
        out.I32(v);
    return std::move(out.Data());
}

void CellBackgrounds::ToObject(TUVAoggetto& table) const
{
    table.SetContentBytes(Bytes());
    table.SetU8(records::TableRecord::kCellFormat, 2);
}

std::int32_t CellBackgrounds::At(int row, int column) const
{
    // Row-major index: in a 4-column table, cell (2, 1) is entry 2 x 4 + 1 = 9.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return kTransparentBackground;
    return m_values[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column)];
}

void CellBackgrounds::Set(int row, int column, std::int32_t value)
{
    // Writes outside the table are ignored without any signal.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    m_values[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column)] = value;
}

void CellBackgrounds::InsertColumns(int pos, int count)
{
    pos = std::clamp(pos, 0, m_columns);
    count = std::max(count, 0);
    // Builds a wider copy: columns before pos keep their index, the rest move right by count, and
    // the inserted columns stay transparent from the constructor. Inserting 2 at 1 in 3 columns
    // moves old column 1 to 3 and 2 to 4.
    CellBackgrounds out(m_rows, m_columns + count);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            out.Set(r, c < pos ? c : c + count, At(r, c));
    *this = std::move(out);
}

void CellBackgrounds::InsertRows(int pos, int count)
{
    pos = std::clamp(pos, 0, m_rows);
    count = std::max(count, 0);
    // Same as columns: rows from pos on move down by count.
    CellBackgrounds out(m_rows + count, m_columns);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            out.Set(r < pos ? r : r + count, c, At(r, c));
    *this = std::move(out);
}

void CellBackgrounds::DeleteColumns(int first, int last)
{
    first = std::max(first, 0);
    // The range is clipped to the existing columns; if nothing remains (first > last) the table is
    // untouched. With 5 columns, deleting 3..9 clips to 3..4, n = 2, leaving 3 columns.
    last = std::min(last, m_columns - 1);
    if (first > last)
        return;
    const int n = last - first + 1;
    CellBackgrounds out(m_rows, m_columns - n);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (c < first || c > last)
                out.Set(r, c < first ? c : c - n, At(r, c));
    *this = std::move(out);
}

void CellBackgrounds::DeleteRows(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, m_rows - 1);
    if (first > last)
        return;
    const int n = last - first + 1;
    // Rows after the deleted range move up by n; rows before it keep their index.
    CellBackgrounds out(m_rows - n, m_columns);
    for (int r = 0; r < m_rows; ++r)
        if (r < first || r > last)
            for (int c = 0; c < m_columns; ++c)
                out.Set(r < first ? r : r - n, c, At(r, c));
    *this = std::move(out);
}

} // namespace quor
