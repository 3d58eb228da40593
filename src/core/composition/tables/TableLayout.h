// TableLayout.h: the geometry of a table: column widths from their kinds, cell
// places and row heights, the width a table takes on a line, the captions of
// its column header, and the arithmetic of resizing a column or the whole
// table. Cells are laid out through a callback, so this runs without widgets.
#pragma once

#include "core/composition/tables/TableSpec.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quor {

// What a cell needs when laid out at a width: the width its content takes (at
// least the width given; unbreakable content takes more) and its height.
struct CellFit {
    int width = 0;
    int height = 0;
};

// Lays out cell (row, column) at `width` pixels.
using CellMeasure = std::function<CellFit(int row, int column, int width)>;

// Width a table is laid out at before its first layout fits it to a line:
// any real width differs from it, so the first fit always lays out.
inline constexpr int kTableUnlaidWidth = 30000;
// Width of the cell boxes before the first layout.
inline constexpr int kCellUnlaidWidth = 3000;
// Smallest width a rest column is measured at.
inline constexpr int kRestColumnStart = 30;
// A column or table dragged narrower than this is left as it was.
inline constexpr int kSmallestTableWidth = 10;
// In fixed mode a current width below this gives way to the stored width.
inline constexpr int kSmallestCurrentWidth = 30;

struct TableGeometry {
    std::vector<int> columnWidths; // final width of each column
    std::vector<int> rowHeights;
    std::vector<int> columnX;      // left of each column
    std::vector<int> rowY;         // top of each row
    int width = 0;                 // the table's width and height, spacing around included
    int height = 0;
    int restColumn = -1;           // the column that takes what is left, or -1
    int freeWidth = 0;             // F: the width less the spacing between and around the columns
};

class TableLayout {
public:
    // Lays the table out at width `width`:
    // 1. F = width - (columns + 1) x spacing, or 10 when that is negative.
    // 2. Pixel and rest columns are measured at their stored width (pixels) or
    //    30 (rest); each takes the widest any of its cells needed.
    // 3. What the pixel and rest columns leave (R, never below 0) is shared by
    //    the percent columns by their values (P their sum): R x value / P, the
    //    remainders added up column by column, a pixel more whenever the sum
    //    exceeds P. When every percent value is 0 (P = 0) they share R evenly.
    // 4. Without percent columns the last rest column takes what is left of F.
    // 5. Every column is as wide as its widest cell; cells are laid out again
    //    at their column's width; rows are as high as their tallest cell.
    // Columns start at x = spacing, rows at y = spacing, spacing between them.
    static TableGeometry LayOut(const TableSpec& spec, int width, const CellMeasure& measure);

    // The width a table takes on a line whose available width is `available`:
    // fixed mode: `currentWidth` when at least 30, else the stored width;
    // percent mode: available x percent / 100, but inside a table cell a
    // percent above 100 means the available width.
    static int FitWidth(const TableSpec& spec, int currentWidth, int available, bool inCell);

    // Column header captions: a percent column its value + "%", a pixel column
    // its stored width, a rest column "* (" + its current width + ")".
    static std::vector<std::string> HeaderCaptions(const TableSpec& spec, const TableGeometry& geometry);
};

// The outcome of a resize: the changed spec and the width to lay out at.
struct TableResize {
    TableSpec spec;
    int width = 0;
};

// A header section border dragged by `change` pixels after column `column`,
// whose section (column width + spacing) was `sectionWidth`, in a table laid
// out at `tableWidth`. Nothing when the new width T = tableWidth + change is
// below 10. In percent mode the table's percent becomes T x percent / old
// width (at most 100 inside a cell); in fixed mode the fixed width becomes T.
// The column: pixels grow by the change; a rest column becomes a pixel column
// of the new section width less the spacing; a percent column's value becomes
// T x (sum of percents) / old width + its value - (sum of percents) when that
// is positive.
std::optional<TableResize> ResizeColumn(const TableSpec& spec, int tableWidth, int column, int change,
                                        int sectionWidth, bool inCell);

// The table's handles made it `newWidth` wide on a line `available` wide:
// percent mode: percent = newWidth x 100 / available (at most 100 inside a
// cell) and the table is laid out at that share of the line; fixed mode: the
// new width, which is also stored. Nothing when either width is not positive.
std::optional<TableResize> ResizeTable(const TableSpec& spec, int newWidth, int available, bool inCell);

} // namespace quor
