// SheetBreaksTest.cpp: where sheets begin, and the scale arithmetic of paper.
#include "core/composition/tables/TableLayout.h"
#include "core/printing/PrintArea.h"
#include "core/printing/PrintScale.h"
#include "core/printing/SheetBreaks.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

struct BreakCase {
    const char* name;
    std::vector<SheetUnit> units;
    int height;
    std::vector<int> starts;
};

class SheetBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(SheetBreaking, BreaksBeforeWhatDoesNotFit)
{
    const auto& c = GetParam();
    EXPECT_EQ(SheetBreaks::Starts(c.units, c.height), c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetBreaking,
    ::testing::Values(
        BreakCase{"Empty", {}, 100, {0}},
        // Ten lines of 10 fill one sheet of 100 exactly; the eleventh begins the next.
        BreakCase{"ExactFit",
                  {{0, 10}, {10, 20}, {20, 30}, {30, 40}, {40, 50}, {50, 60}, {60, 70}, {70, 80}, {80, 90}, {90, 100}},
                  100,
                  {0}},
        BreakCase{"OneOver", {{0, 60}, {60, 100}, {100, 101}}, 100, {0, 100}},
        // A line that would cross the sheet's bottom starts the next sheet at its top.
        BreakCase{"Straddling", {{0, 40}, {40, 80}, {80, 120}, {120, 160}}, 100, {0, 80}},
        // Gaps between units (paragraph spacing) are not carried over.
        BreakCase{"Gap", {{5, 95}, {130, 180}}, 100, {0, 130}},
        // A unit taller than a sheet: broken before, then printed in slices.
        BreakCase{"TallUnit", {{0, 30}, {30, 280}, {280, 290}}, 100, {0, 30, 130, 230}},
        BreakCase{"TallFirst", {{0, 250}}, 100, {0, 100, 200}},
        // A sheet height below 1 still ends.
        BreakCase{"NoHeight", {{0, 3}}, 0, {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SheetBreaks, EverySheetStartsBelowTheLast)
{
    // Lines of 7, every 13th 157 high, with a gap of 0 to 2 after each.
    std::vector<SheetUnit> units;
    int y = 0;
    for (int i = 0; i < 200; ++i) {
        const int h = 7 + (i % 13 == 0 ? 150 : 0);
        units.push_back(SheetUnit{y, y + h});
        y += h + i % 3;
    }
    const auto starts = SheetBreaks::Starts(units, 64);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_GT(starts[i], starts[i - 1]);
    // Each unit that fits on a sheet lies wholly within the sheet its top is on.
    for (const SheetUnit& u : units) {
        if (u.bottom - u.top > 64)
            continue;
        auto it = std::upper_bound(starts.begin(), starts.end(), u.top);
        const int sheetTop = *(it - 1);
        EXPECT_LE(u.bottom, sheetTop + 64) << u.top;
    }
}

TEST(PrintScale, ImageScale2500PrintsAHundredPixelPicture25mmWide)
{
    // 600 pixels per inch: 25 mm is 590.55 pixels.
    const PrintScale s = PrintScale::ForResolution(600, 600, 96);
    EXPECT_EQ(100 * s.ImageScaleX(2500) / 100, 591);
    EXPECT_EQ(s.ImageScaleX(5), s.ImageScaleX(20));          // clamped below
    EXPECT_EQ(s.ImageScaleX(90000), s.ImageScaleX(20000));   // and above
    // A 96-pixel length at 96 pixels per inch is one inch: 600 printer pixels.
    EXPECT_EQ(s.Width(96), 600);
    EXPECT_EQ(s.Height(48), 300);
    EXPECT_EQ(s.FromHundredthsX(2540), 600);
}

TEST(PrintArea, MarginsCountFromTheEdgeAndNeverBelowThePrintersMinimum)
{
    SheetInfo a4{2480, 3508, 21000, 29700};   // A4 at 300 pixels per inch
    auto area = PrintArea::Of(a4, PrintMargins{2500, 2500, 2500, 2500}, 96);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->left, 295);
    EXPECT_EQ(area->top, 295);
    EXPECT_EQ(area->width, 2480 - 2 * 295);
    EXPECT_EQ(area->height, 3508 - 2 * 295);

    a4.minLeft = 600;   // the printer cannot print in its first 6 mm
    area = PrintArea::Of(a4, PrintMargins{0, 0, 0, 0}, 96);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->left, 71);
    EXPECT_EQ(area->top, 0);
}

TEST(PrintArea, MarginsLeavingNoRoomAreRefused)
{
    const SheetInfo a4{2480, 3508, 21000, 29700};
    EXPECT_FALSE(PrintArea::Of(a4, PrintMargins{10500, 2500, 10500, 2500}, 96));
    EXPECT_FALSE(PrintArea::Of(a4, PrintMargins{2500, 15000, 2500, 14700}, 96));
    EXPECT_FALSE(PrintArea::Of(SheetInfo{}, PrintMargins{}, 96));   // a device without paper
    EXPECT_TRUE(PrintArea::Of(a4, PrintMargins{10400, 2500, 10500, 2500}, 96));
}

// The table layout the printer shares with the editor: percent columns share
// the inner width by their values, the remainders summed along the row.
TEST(PrintedTableColumns, PercentRemaindersGiveAPixelWhenTheirSumPassesAHundred)
{
    TableSpec spec;
    spec.rows = 1;
    spec.columns = 3;
    spec.spacing = 0;
    spec.padding = 0;
    spec.SetColumn(0, ColumnSpec{ColumnKind::Percent, 47});
    spec.SetColumn(1, ColumnSpec{ColumnKind::Percent, 47});
    spec.SetColumn(2, ColumnSpec{ColumnKind::Percent, 6});
    std::vector<int> asked;
    const TableGeometry g = TableLayout::LayOut(spec, 10, [&](int, int, int w) {
        asked.push_back(w);
        return CellFit{w, 5};
    });
    EXPECT_EQ(g.columnWidths, (std::vector<int>{4, 5, 0}));
}

} // namespace
} // namespace quor
