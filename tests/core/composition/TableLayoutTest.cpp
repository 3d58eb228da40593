// Table geometry: column widths by kind, cell places, fitting to a line, the
// header captions and the resize arithmetic.
#include "core/composition/tables/TableLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace quor {
namespace {

// A cell's content: its longest unbreakable word and the width of all its text
// (10 pixels high per line it needs). An empty cell is one line high.
struct FakeCell {
    // A measured cell is never narrower than this, whatever width it is offered, which is how the
    // cases widen a column.
    int word = 0;
    int text = 0;
};

// Cells missing from the map measure as empty, and measured counts the calls so a test can show
// that nothing was measured.
struct FakeTable {
    std::map<std::pair<int, int>, FakeCell> cells;
    int measured = 0;

    CellMeasure Measure()
    {
        // The closure captures this, so the FakeTable must outlive every LayOut call that uses it.
        return [this](int r, int c, int width) {
            ++measured;
            const FakeCell cell = cells.count({r, c}) ? cells.at({r, c}) : FakeCell{};
            const int w = std::max(width, cell.word);
            // Lines are the text width divided by the cell width, rounded up: 300 pixels of text
            // at width 100 give 3 lines, so height 30. A cell with no text is still one line.
            const int lines = cell.text > 0 ? (cell.text + w - 1) / w : 1;
            return CellFit{w, 10 * lines};
        };
    }
};

// Rows default to 1 and spacing to 0. The column count is taken from the vector, so Spec({}) gives
// a table with no columns.
TableSpec Spec(std::vector<ColumnSpec> cols, int rows = 1, int spacing = 0)
{
    TableSpec s;
    s.rows = rows;
    s.columns = static_cast<int>(cols.size());
    s.spacing = spacing;
    for (std::size_t i = 0; i < cols.size(); ++i)
        s.SetColumn(static_cast<int>(i), cols[i]);
    return s;
}

ColumnSpec Pct(int v) { return {ColumnKind::Percent, v}; }
ColumnSpec Px(int v) { return {ColumnKind::Pixels, v}; }
ColumnSpec Rest() { return {ColumnKind::Rest, 0}; }

// restColumn stays -1 for cases where no rest column is expected to fill the leftover width.
struct WidthCase {
    const char* what;
    std::vector<ColumnSpec> columns;
    int spacing;
    int width;
    std::map<std::pair<int, int>, FakeCell> cells;
    std::vector<int> widths;
    int tableWidth;
    int restColumn = -1;
};

class TableColumnWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(TableColumnWidths, FollowTheColumnKinds)
{
    const WidthCase& c = GetParam();
    FakeTable t{c.cells};
    // The spec has two rows, so cells placed in row 1, as several cases do, take part in the
    // widths.
    const TableSpec spec = Spec(c.columns, 2, c.spacing);
    const TableGeometry g = TableLayout::LayOut(spec, c.width, t.Measure());
    EXPECT_EQ(g.columnWidths, c.widths) << c.what;
    EXPECT_EQ(g.width, c.tableWidth) << c.what;
    EXPECT_EQ(g.restColumn, c.restColumn) << c.what;
}

// The free width is the table width less one spacing per column plus one. With spacing 2, 104 - 3
// x 2 = 98 gives 49 each and a table of 104. With spacing 5, 10 - 15 is negative and counts as 10,
// giving 5 each and 5 + 5 + 15 = 25. A widened column does not shrink the others, so 150 + 100
// makes 250. In these cases a rest column never goes below 30.
INSTANTIATE_TEST_SUITE_P(Cases, TableColumnWidths, ::testing::Values(
    WidthCase{"percents share the free width", {Pct(20), Pct(30), Pct(50)}, 0, 300, {}, {60, 90, 150}, 300},
    WidthCase{"equal thirds drop the remainder", {Pct(1), Pct(1), Pct(1)}, 0, 100, {}, {33, 33, 33}, 99},
    // 101 x 1 / 3 = 33 remainder 2 each: the sum 4 exceeds 3 at the second column.
    WidthCase{"a remainder sum above P gives a pixel", {Pct(1), Pct(1), Pct(1)}, 0, 101, {}, {33, 34, 33}, 100},
    WidthCase{"spacing between and around", {Pct(50), Pct(50)}, 2, 104, {}, {49, 49}, 104},
    WidthCase{"a negative free width counts 10", {Pct(50), Pct(50)}, 5, 10, {}, {5, 5}, 25},
    WidthCase{"pixel column widened by an unbreakable word", {Px(50), Pct(100)}, 0, 300,
              {{{1, 0}, {80, 80}}}, {80, 220}, 300},
    WidthCase{"pixel column at its stored width", {Px(50), Pct(100)}, 0, 300, {}, {50, 250}, 300},
    WidthCase{"percent column widened past its share", {Pct(50), Pct(50)}, 0, 200,
              {{{0, 0}, {150, 150}}}, {150, 100}, 250},
    WidthCase{"rest column fills after pixel columns", {Px(100), Rest()}, 0, 400, {}, {100, 300}, 400, 1},
    WidthCase{"only the last rest column fills", {Rest(), Px(100), Rest()}, 0, 400, {}, {30, 100, 270}, 400, 2},
    WidthCase{"rest column beside a percent column stays at its minimum", {Pct(50), Rest()}, 0, 400, {},
              {370, 30}, 400},
    WidthCase{"rest column wider than what is left keeps its width", {Px(300), Rest()}, 0, 320,
              {{{0, 1}, {60, 60}}}, {300, 60}, 360, 1},
    WidthCase{"all percents 0 share evenly", {Pct(0), Pct(0)}, 0, 100, {}, {50, 50}, 100},
    WidthCase{"percent 0 beside pixels takes the rest", {Px(40), Pct(0)}, 0, 100, {}, {40, 60}, 100},
    WidthCase{"pixels wider than the table leave percents nothing", {Px(150), Pct(100)}, 0, 100, {}, {150, 0}, 150}));

TEST(TableLayoutRows, RowsTakeTheirTallestCellAtTheFinalWidths)
{
    // Column 0 is widened to 100 by row 1's word; row 0's 300 pixels of text
    // in that column are laid out again at 100 wide: three lines.
    FakeTable t{{{{0, 0}, {10, 300}}, {{1, 0}, {100, 100}}, {{1, 1}, {10, 500}}}};
    const TableSpec spec = Spec({Pct(50), Pct(50)}, 2, 4);
    // The free width 112 - 3 x 4 = 100 gives 50 per column, and row 1's 100-pixel word widens
    // column 0 to 100. Row 1's 500 pixels of text in the 50-wide column need 10 lines, so 100
    // high. Places add the spacing: x is 4 and 4 + 100 + 4 = 108, y is 4 and 4 + 30 + 4 = 38.
    // Width 162 and height 142 both add the closing spacing.
    const TableGeometry g = TableLayout::LayOut(spec, 112, t.Measure());
    EXPECT_EQ(g.columnWidths, (std::vector<int>{100, 50}));
    EXPECT_EQ(g.rowHeights, (std::vector<int>{30, 100}));
    EXPECT_EQ(g.columnX, (std::vector<int>{4, 108}));
    EXPECT_EQ(g.rowY, (std::vector<int>{4, 38}));
    EXPECT_EQ(g.width, 162);
    EXPECT_EQ(g.height, 142);
}

TEST(TableLayoutRows, EmptyTablesHaveOnlyTheirSpacing)
{
    FakeTable t;
    // With no columns the width is a single spacing. With one column and no rows, the column gets
    // 100 - 2 x 3 = 94 and the height is one spacing.
    EXPECT_EQ(TableLayout::LayOut(Spec({}, 0, 3), 100, t.Measure()).width, 3);
    const TableGeometry noRows = TableLayout::LayOut(Spec({Pct(100)}, 0, 3), 100, t.Measure());
    EXPECT_EQ(noRows.columnWidths, std::vector<int>{94});
    EXPECT_EQ(noRows.height, 3);
    // With no rows, no cell is measured at all.
    EXPECT_EQ(t.measured, 0);
}

TEST(TableLayoutRows, APixelColumnReturnsToItsStoredWidthWhenTheWordGoes)
{
    FakeTable t{{{{0, 0}, {80, 80}}}};
    const TableSpec spec = Spec({Px(50), Pct(100)}, 1);
    // The widening lives only in the geometry. The spec keeps Px(50), so once the word is gone the
    // column is 50 again.
    EXPECT_EQ(TableLayout::LayOut(spec, 300, t.Measure()).columnWidths[0], 80);
    // With an empty geometry the captions come from the spec alone.
    EXPECT_EQ(TableLayout::HeaderCaptions(spec, {}), (std::vector<std::string>{"50", "100%"}));
    t.cells.clear();
    EXPECT_EQ(TableLayout::LayOut(spec, 300, t.Measure()).columnWidths[0], 50);
}

TEST(TableLayoutCaptions, NameEachColumnByItsKind)
{
    FakeTable t;
    const TableSpec spec = Spec({Pct(25), Px(120), Rest()}, 1);
    const TableGeometry g = TableLayout::LayOut(spec, 500, t.Measure());
    // A rest column's caption carries its laid-out width. Beside a percent column it stays at its
    // minimum 30, while beside only pixel columns it takes 500 - 120 = 380.
    EXPECT_EQ(TableLayout::HeaderCaptions(spec, g), (std::vector<std::string>{"25%", "120", "* (30)"}));
    const TableSpec restOnly = Spec({Px(120), Rest()}, 1);
    EXPECT_EQ(TableLayout::HeaderCaptions(restOnly, TableLayout::LayOut(restOnly, 500, t.Measure())),
              (std::vector<std::string>{"120", "* (380)"}));
}

// These are the inputs to FitWidth and the width it should return. percentMode, percent and
// fixedWidth go into the spec, and the rest are passed directly.
struct FitCase {
    const char* what;
    bool percentMode;
    int percent;
    int fixedWidth;
    int currentWidth;
    int available;
    bool inCell;
    int width;
};

class TableFitWidth : public ::testing::TestWithParam<FitCase> {};

TEST_P(TableFitWidth, ComesFromTheModeAndTheLine)
{
    const FitCase& c = GetParam();
    TableSpec s;
    s.percentMode = c.percentMode;
    s.percent = c.percent;
    s.fixedWidth = c.fixedWidth;
    EXPECT_EQ(TableLayout::FitWidth(s, c.currentWidth, c.available, c.inCell), c.width) << c.what;
}

// Percent mode takes the percentage of the available width, 50 of 400 giving 200, and may exceed
// 100 on a page but not in a cell. Fixed mode keeps the current width unless it is under 30, and
// then falls back to the stored fixedWidth.
INSTANTIATE_TEST_SUITE_P(Cases, TableFitWidth, ::testing::Values(
    FitCase{"percent of the line", true, 50, 0, 0, 400, false, 200},
    FitCase{"above 100 on a page", true, 150, 0, 0, 400, false, 600},
    FitCase{"100 inside a cell is the cell", true, 100, 0, 0, 180, true, 180},
    FitCase{"above 100 inside a cell is the cell", true, 200, 0, 0, 180, true, 180},
    FitCase{"fixed keeps its current width", false, 100, 300, 250, 999, false, 250},
    FitCase{"fixed below 30 takes the stored width", false, 100, 300, 29, 999, false, 300}));

TEST(TableFitWidth, OneHundredPercentInACellNeverGrowsPastTheCell)
{
    FakeTable t;
    TableSpec spec = Spec({Pct(50), Pct(50)}, 1, 2);
    spec.percent = 100;
    // FitWidth gives the cell's full 120, and laying out at that width, spacing included, must not
    // come out wider.
    const int w = TableLayout::FitWidth(spec, 0, 120, true);
    EXPECT_EQ(TableLayout::LayOut(spec, w, t.Measure()).width, 120);
}

TEST(TableColumnResize, DraggingASectionBorder)
{
    // The column kinds are, in order, pixels, rest, percent and percent. The table is 400 wide at
    // percent 50 with spacing 2.
    TableSpec spec = Spec({Px(100), Rest(), Pct(20), Pct(30)}, 1, 2);
    spec.percent = 50;

    // Dragging a pixel column's border by 20 widens the column and the whole table by 20. The
    // table percentage is rescaled to the new width, rounding down.
    const auto px = ResizeColumn(spec, 400, 0, 20, 102, false);
    ASSERT_TRUE(px);
    EXPECT_EQ(px->width, 420);
    EXPECT_EQ(px->spec.percent, 52);                    // 420 x 50 / 400
    EXPECT_EQ(px->spec.Column(0), Px(120));

    // A dragged rest column becomes a pixel column, its width coming from the fifth argument, the
    // move and the spacing.
    const auto rest = ResizeColumn(spec, 400, 1, -10, 62, false);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->spec.Column(1), Px(50));            // 62 - 10 - spacing 2

    // A percent column's new share is the new table width rescaled by the table percentage, plus
    // its old share, less the table percentage.
    const auto pct = ResizeColumn(spec, 400, 2, 40, 0, false);
    ASSERT_TRUE(pct);
    EXPECT_EQ(pct->spec.Column(2), Pct(25));            // 440 x 50 / 400 + 20 - 50

    const auto shrink = ResizeColumn(spec, 400, 2, -200, 0, false);
    ASSERT_TRUE(shrink);
    EXPECT_EQ(shrink->spec.Column(2), Pct(20));         // 200 x 50 / 400 + 20 - 50 < 0: kept

    // Refusals come back as an empty result, which the test reads as false.
    EXPECT_FALSE(ResizeColumn(spec, 400, 0, -391, 102, false));   // T = 9
    EXPECT_FALSE(ResizeColumn(spec, 400, 4, 10, 0, false));        // no such column

    // In a cell the rescaled percentage, here 500 x 90 / 400 = 112, is cut to 100.
    spec.percent = 90;
    EXPECT_EQ(ResizeColumn(spec, 400, 0, 100, 102, true)->spec.percent, 100); // capped in a cell
}

TEST(TableColumnResize, FixedTablesKeepTheirNewWidth)
{
    // In fixed mode the drag is added to fixedWidth, 300 + 25, and the percentage is left alone.
    TableSpec spec = Spec({Px(100)}, 1);
    spec.percentMode = false;
    spec.fixedWidth = 300;
    const auto r = ResizeColumn(spec, 300, 0, 25, 100, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->spec.fixedWidth, 325);
    EXPECT_EQ(r->spec.percent, spec.percent);
}

TEST(TableHandleResize, SetsThePercentOrTheFixedWidth)
{
    TableSpec spec = Spec({Pct(100)}, 1);
    // The new width over the reference width sets the percentage. 150 of 300 is 50, and 500 of 300
    // is 166 on a page (rounded down) but 100 in a cell. A reference width of 0 is refused.
    const auto half = ResizeTable(spec, 150, 300, false);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->spec.percent, 50);
    EXPECT_EQ(half->width, 150);
    EXPECT_EQ(ResizeTable(spec, 500, 300, false)->spec.percent, 166);
    EXPECT_EQ(ResizeTable(spec, 500, 300, true)->spec.percent, 100);
    EXPECT_FALSE(ResizeTable(spec, 150, 0, false));

    spec.percentMode = false;
    // In fixed mode the new width is stored as it is and also returned.
    const auto fixed = ResizeTable(spec, 321, 300, false);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->width, 321);
    EXPECT_EQ(fixed->spec.fixedWidth, 321);
}

} // namespace
} // namespace quor
