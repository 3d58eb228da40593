// TableSpec.h: the layout fields of a table (object kind 8) as the table code
// uses them: counts, the fifty column slots, width mode, padding, spacing,
// border and colours. Read from the table record without trusting it, and
// edited here (adding and deleting rows and columns) before being written back.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quor {

class TUVAoggetto;

// Width kind of a column, as stored (record offset 5 + column).
enum class ColumnKind : std::uint8_t { Percent = 0, Pixels = 1, Rest = 2 };

struct ColumnSpec {
    ColumnKind kind = ColumnKind::Pixels;
    int value = 0; // percent or pixels by the kind; never negative
    bool operator==(const ColumnSpec&) const = default;
};

inline constexpr int kMaxTableColumns = 50;
// The row count is one byte.
inline constexpr int kMaxTableRows = 255;
// Percent and width value of the columns that adding columns makes.
inline constexpr int kNewColumnPercent = 10;

inline constexpr std::string_view kTooManyColumns = "Il numero massimo di colonne \xe8 limitato.";
inline constexpr std::string_view kTooManyRows = "Il numero massimo di righe \xe8 limitato.";

struct TableSpec {
    int rows = 1;
    // Stored count. A damaged record may claim more than the fifty slots the
    // record holds: the cells still follow the count (the page text holds that
    // many), and a column past the slots reads as a percent column of value 0.
    int columns = 1;
    std::array<ColumnSpec, kMaxTableColumns> columnSlots{};
    bool percentMode = true;  // table width: percent of the available width, or fixed pixels
    int percent = 100;        // 0..255
    int fixedWidth = 0;       // pixels, never negative
    int padding = 2;
    int spacing = 2;
    int border = 0;
    int alignment = 0;
    int verticalAlignment = 0;
    std::int32_t background = -1;

    int CellCount() const { return rows * columns; }
    // The spec of column `col` (a column past the slots: percent, 0).
    ColumnSpec Column(int col) const;
    void SetColumn(int col, ColumnSpec spec);

    // Reads the fields from a table object's record: an unknown column kind
    // counts as pixels, negative widths as 0.
    static TableSpec FromRecord(const TUVAoggetto& table);
    // Writes back what the table code changes: counts, column slots, width
    // mode, percent and fixed width.
    void ToRecord(TUVAoggetto& table) const;

    // Adding and deleting columns and rows, after the checks below passed.
    // New columns are percent columns of value 10, inserted at `pos`; the
    // slots after it move right (those pushed past the last slot are lost).
    // Deleted columns' slots close up; the freed tail slots get pixels, 0.
    void InsertColumns(int pos, int count);
    void DeleteColumns(int first, int last);
    void InsertRows(int count) { rows += count; }
    void DeleteRows(int first, int last) { rows -= last - first + 1; }

    bool operator==(const TableSpec&) const = default;
};

// Whether a row or column edit may go ahead.
enum class TableEditCheck {
    Ok,
    TooManyColumns, // "Il numero massimo di colonne è limitato."
    TooManyRows,    // "Il numero massimo di righe è limitato."
    Refused,        // count below 1, a position or range outside the table, or
                    // a deletion of every row or column (refused silently)
};

TableEditCheck CheckAddColumns(const TableSpec& spec, int pos, int count);
TableEditCheck CheckAddRows(const TableSpec& spec, int pos, int count);
TableEditCheck CheckDeleteColumns(const TableSpec& spec, int first, int last);
TableEditCheck CheckDeleteRows(const TableSpec& spec, int first, int last);
// The message shown for a check (empty for Ok and Refused).
std::string_view TableEditMessage(TableEditCheck check);

} // namespace quor
