// TableSpec.cpp: reading, editing and writing a table's layout fields.
#include "core/composition/tables/TableSpec.h"

#include "core/model/TUVAoggetto.h"
#include "core/model/records/TableRecord.h"

#include <algorithm>
#include <limits>

namespace quor {

namespace {

using Rec = records::TableRecord;

// Clamps to 0..32767, so negative values are stored as 0 and large ones as the maximum.
std::int16_t ToI16(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, 0, static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}

} // namespace

ColumnSpec TableSpec::Column(int col) const
{
    // Outside the slot array a percent column of 0 is returned; inside it, the stored slot is
    // returned even past the table's column count.
    if (col < 0 || col >= kMaxTableColumns)
        return ColumnSpec{ColumnKind::Percent, 0};
    return columnSlots[static_cast<std::size_t>(col)];
}

void TableSpec::SetColumn(int col, ColumnSpec spec)
{
    if (col < 0 || col >= kMaxTableColumns)
        return;
    spec.value = std::max(spec.value, 0);
    columnSlots[static_cast<std::size_t>(col)] = spec;
}

TableSpec TableSpec::FromRecord(const TUVAoggetto& table)
{
    TableSpec s;
    s.rows = table.U8(Rec::kRows);
    s.columns = table.U8(Rec::kColumns);
    for (int c = 0; c < kMaxTableColumns; ++c) {
        const auto col = static_cast<std::size_t>(c);
        const std::uint8_t kind = table.U8(Rec::kColumnKinds + col);
        ColumnSpec& slot = s.columnSlots[col];
        // Kind byte 0 is percent, 2 is rest, and any other byte (1 included) is read as pixels.
        slot.kind = kind == 0 ? ColumnKind::Percent : kind == 2 ? ColumnKind::Rest : ColumnKind::Pixels;
        // Widths are i16 at a two-byte stride per column; negative widths are read as 0.
        slot.value = std::max<int>(table.I16(Rec::kColumnWidths + 2 * col), 0);
    }
    // Percent mode only when the byte is exactly 1; any other value is fixed mode.
    s.percentMode = table.U8(Rec::kWidthMode) == 1;
    s.percent = table.U8(Rec::kWidthPercent);
    s.fixedWidth = std::max<int>(table.I16(Rec::kFixedWidth), 0);
    s.padding = table.U8(Rec::kCellPadding);
    s.spacing = table.U8(Rec::kCellSpacing);
    s.border = table.U8(Rec::kBorder);
    s.alignment = table.U8(Rec::kAlignment);
    s.verticalAlignment = table.U8(Rec::kVerticalAlignment);
    s.background = table.I32(Rec::kBackground);
    return s;
}

void TableSpec::ToRecord(TUVAoggetto& table) const
{
    // Only rows, columns, column slots and width fields are written back; padding, spacing,
    // border, alignments and background keep what the record already holds.
    table.SetU8(Rec::kRows, static_cast<std::uint8_t>(std::clamp(rows, 0, kMaxTableRows)));
    table.SetU8(Rec::kColumns, static_cast<std::uint8_t>(std::clamp(columns, 0, 255)));
    for (int c = 0; c < kMaxTableColumns; ++c) {
        const auto col = static_cast<std::size_t>(c);
        table.SetU8(Rec::kColumnKinds + col, static_cast<std::uint8_t>(columnSlots[col].kind));
        table.SetI16(Rec::kColumnWidths + 2 * col, ToI16(columnSlots[col].value));
    }
    table.SetU8(Rec::kWidthMode, percentMode ? 1 : 0);
    table.SetU8(Rec::kWidthPercent, static_cast<std::uint8_t>(std::clamp(percent, 0, 255)));
    table.SetI16(Rec::kFixedWidth, ToI16(fixedWidth));
}

void TableSpec::InsertColumns(int pos, int count)
{
    pos = std::clamp(pos, 0, kMaxTableColumns);
    count = std::max(count, 0);
    // Copies from the end so each slot is read before it is overwritten; slots pushed past the
    // last one are dropped. Inserting 2 at 1 moves slot 1 to 3.
    for (int c = kMaxTableColumns - 1; c >= pos + count; --c)
        columnSlots[static_cast<std::size_t>(c)] = columnSlots[static_cast<std::size_t>(c - count)];
    // New slots are percent columns of kNewColumnPercent; the min keeps a large count inside the
    // array.
    for (int c = pos; c < std::min(pos + count, kMaxTableColumns); ++c)
        columnSlots[static_cast<std::size_t>(c)] = ColumnSpec{ColumnKind::Percent, kNewColumnPercent};
    columns += count;
}

void TableSpec::DeleteColumns(int first, int last)
{
    const int n = last - first + 1;
    if (first < 0 || n <= 0)
        return;
    // Slots after the range move left by n and the tail is filled with default slots; deleting
    // 1..2 moves slot 3 to 1.
    for (int c = first; c < kMaxTableColumns; ++c)
        columnSlots[static_cast<std::size_t>(c)] = c + n < kMaxTableColumns ? columnSlots[static_cast<std::size_t>(c + n)] : ColumnSpec{};
    columns -= n;
}

TableEditCheck CheckAddColumns(const TableSpec& spec, int pos, int count)
{
    // pos may equal the column count, which appends; with 4 columns, adding 1 at 4 is accepted.
    if (count < 1 || pos < 0 || pos > spec.columns)
        return TableEditCheck::Refused;
    if (spec.columns + count > kMaxTableColumns)
        return TableEditCheck::TooManyColumns;
    return TableEditCheck::Ok;
}

TableEditCheck CheckAddRows(const TableSpec& spec, int pos, int count)
{
    if (count < 1 || pos < 0 || pos > spec.rows)
        return TableEditCheck::Refused;
    // The count is one byte: a 256th row would wrap it to 0.
    if (spec.rows + count > kMaxTableRows)
        return TableEditCheck::TooManyRows;
    return TableEditCheck::Ok;
}

namespace {

TableEditCheck CheckDelete(int count, int first, int last)
{
    if (first < 0 || last >= count || first > last)
        return TableEditCheck::Refused;
    // With 3 rows, deleting 0..2 is refused while 0..1 is allowed, so at least one row or column
    // always remains.
    if (first == 0 && last == count - 1)
        return TableEditCheck::Refused; // never every row or column
    return TableEditCheck::Ok;
}

} // namespace

TableEditCheck CheckDeleteColumns(const TableSpec& spec, int first, int last)
{
    return CheckDelete(spec.columns, first, last);
}

TableEditCheck CheckDeleteRows(const TableSpec& spec, int first, int last)
{
    return CheckDelete(spec.rows, first, last);
}

std::string_view TableEditMessage(TableEditCheck check)
{
    // Only the two limit results carry a message; Ok and Refused give an empty view.
    switch (check) {
    case TableEditCheck::TooManyColumns: return kTooManyColumns;
    case TableEditCheck::TooManyRows: return kTooManyRows;
    case TableEditCheck::Ok:
    case TableEditCheck::Refused: break;
    }
    return {};
}

} // namespace quor
