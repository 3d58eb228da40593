// TableTest.cpp: imported tables hold exactly rows x columns cells, take their
// widths, borders and backgrounds from the page, and are completed by the
// repair pass.
#include "HtmlImportFixture.h"

#include "core/conversion/htmlimport/ImportObjects.h"
#include "core/conversion/htmlimport/THt2TabUVAoggetto.h"
#include "core/conversion/htmlimport/TableRepair.h"
#include "core/model/records/TableRecord.h"

namespace quor::testing {
namespace {

// One table found in stored markup: its object, the rows and columns read from its record, and the
// texts of its cells in storage order.
struct Table {
    TUVAoggetto* object = nullptr;
    int rows = 0;
    int columns = 0;
    std::vector<std::string> cells;   // plain text of each cell, paragraphs joined by "/"
};

// The tables of a stored text in reading order, each with the texts of its
// own cells (nested tables' cells are left out of their holder's text).
std::vector<Table> Tables(TUVAset& doc, std::string_view m)
{
    // Stack of tables still open, innermost last, each with its index in tables and the number of
    // cells it still expects.
    std::vector<Table> tables;
    std::vector<std::pair<std::size_t, int>> open; // table, cells to come
    // One text buffer per open table, for the cell being read.
    std::vector<std::string> cellText;
    std::size_t i = 0;
    while (i < m.size()) {
        // A reference tag starting <$08 opens a table; the tag is "<$", eight hex digits and ">",
        // 11 characters, hence the skip by 11.
        if (m.compare(i, 4, "<$08") == 0) {
            const auto ref = ParseRefHex(m.substr(i + 2, 8));
            Table t;
            t.object = doc.GetObjectByRef(*ref);
            const records::ConstTableRecord rec(t.object->Record().data());
            t.rows = rec.Rows();
            t.columns = rec.Columns();
            tables.push_back(t);
            // A table is closed after rows x columns cell ends, e.g. six for a 2 x 3 table.
            open.emplace_back(tables.size() - 1, t.rows * t.columns);
            cellText.emplace_back();
            i += 11;
            continue;
        }
        // A cell end belongs to the innermost open table; outside any table it is copied as plain
        // text.
        if (m.compare(i, 3, "<T>") == 0 && !open.empty()) {
            tables[open.back().first].cells.push_back(MarkupText::PlainText(cellText.back(), "/"));
            cellText.back().clear();
            if (--open.back().second == 0) {
                open.pop_back();
                cellText.pop_back();
            }
            i += 3;
            continue;
        }
        // A run of text reaches up to the next '<'; a tag is taken whole, up to and including its
        // '>'.
        std::size_t next = m.find('<', i + 1);
        if (next == std::string_view::npos)
            next = m.size();
        if (m[i] == '<')
            next = std::min(m.find('>', i) + 1, m.size());
        // Markup outside every table is dropped, and an inner table's own tag is never added to
        // its holder's cell.
        if (!cellText.empty())
            cellText.back().append(m.substr(i, next - i));
        i = next;
    }
    return tables;
}

std::vector<std::string> Cells(std::initializer_list<std::string_view> texts)
{
    return std::vector<std::string>(texts.begin(), texts.end());
}

struct ShapeCase {
    std::string_view name;
    std::string_view html;
    int rows;
    int columns;
    std::vector<std::string> cells;
};

// Tests run once per ShapeCase below; only the first table found in each is checked.
class ImportedTableShape : public HtmlImportTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ImportedTableShape, HoldsRowsTimesColumnsCells)
{
    const std::vector<Table> tables = Tables(doc, MarkupOf(GetParam().html));
    ASSERT_FALSE(tables.empty());
    EXPECT_EQ(tables[0].rows, GetParam().rows);
    EXPECT_EQ(tables[0].columns, GetParam().columns);
    EXPECT_EQ(tables[0].cells, GetParam().cells);
}

// The column count comes from the first row that has cells: short rows are padded with empty
// cells, extra cells are joined to the last cell as further paragraphs ("d/e"), an empty table
// still has one empty cell, header cells count as cells, and unclosed cells, rows and tables are
// closed.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ImportedTableShape,
    ::testing::Values(
        ShapeCase{"TwoByTwo", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", 2, 2,
                  Cells({"a", "b", "c", "d"})},
        ShapeCase{"ShortSecondRow", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", 2, 2,
                  Cells({"a", "b", "c", ""})},
        ShapeCase{"UnclosedCellsAndRows", "<TABLE><TR><TD>a<TD>b<TR><TD>c</TABLE>", 2, 2, Cells({"a", "b", "c", ""})},
        ShapeCase{"CellsWithoutRows", "<table><td>a<td>b</table>", 1, 2, Cells({"a", "b"})},
        ShapeCase{"Empty", "<table></table>", 1, 1, Cells({""})},
        ShapeCase{"EmptyFirstRowIgnored", "<table><tr></tr><tr><td>a</td></tr></table>", 1, 1, Cells({"a"})},
        ShapeCase{"ExtraCellJoinsLastCell",
                  "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table>", 2, 2,
                  Cells({"a", "b", "c", "d/e"})},
        ShapeCase{"HeaderCells", "<table><tr><th>h</th></tr><tr><td>v</td></tr></table>", 2, 1, Cells({"h", "v"})},
        ShapeCase{"UnclosedTable", "<table><tr><td>a</td><td>b</td></tr><tr><td>c", 2, 2, Cells({"a", "b", "c", ""})}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty cell still gets a paragraph start of style 1 before its cell end.
TEST_F(HtmlImportTest, EmptyCellStillHasItsParagraph)
{
    EXPECT_NE(WithoutFonts(MarkupOf("<table><tr><td></td></tr></table>")).find("<Z S1 A0 ><T>"), std::string::npos);
}

// The missing second cell of the second row is added with a <patchtr> marker after a paragraph of
// style 0.
TEST_F(HtmlImportTest, MissingCellOfALaterRowIsPatched)
{
    const std::string m = MarkupOf("<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>");
    EXPECT_NE(m.find("<Z S0 ><patchtr><T>"), std::string::npos) << m;
}

// 52 cells in the first row give 50 columns; c50 and c51 are joined to cell 49, so the second row
// starts at cell index 50.
TEST_F(HtmlImportTest, FiftyColumnsAtMost)
{
    std::string html = "<table><tr>";
    for (int c = 0; c < 52; ++c)
        html += "<td>c" + std::to_string(c) + "</td>";
    html += "</tr><tr><td>next</td></tr></table>";
    const std::vector<Table> tables = Tables(doc, MarkupOf(html));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].columns, 50);
    EXPECT_EQ(tables[0].rows, 2);
    EXPECT_EQ(tables[0].cells[48], "c48");
    EXPECT_EQ(tables[0].cells[49], "c49/c50/c51");
    EXPECT_EQ(tables[0].cells[50], "next");
}

// 300 rows are split as 255 + 45; the second table keeps 2 columns and the border value 2 at the
// same record offset, and "after" starts a paragraph of its own.
TEST_F(HtmlImportTest, RowsBeyondTheLimitContinueInANewTable)
{
    std::string html = "<table border=2>";
    for (int r = 0; r < 300; ++r)
        html += "<tr><td>r" + std::to_string(r) + "</td><td>x</td></tr>";
    html += "</table>after";
    const std::string m = MarkupOf(html);
    const std::vector<Table> tables = Tables(doc, m);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].rows, 255);
    EXPECT_EQ(tables[1].rows, 45);
    EXPECT_EQ(tables[1].columns, 2);
    // Row 254 is the last row of the first table; its first cell has index 254 x 2 = 508.
    EXPECT_EQ(tables[0].cells[254 * 2], "r254");
    EXPECT_EQ(tables[1].cells[0], "r255");
    EXPECT_EQ(tables[1].object->U8(92), 2); // the same attributes
    EXPECT_NE(MarkupText::PlainText(m, "|").find("|after"), std::string::npos);
}

// The holder's first cell reads "x//y": x, then the inner table's empty paragraph, then y, joined
// by "/".
TEST_F(HtmlImportTest, NestedTableStaysInItsCell)
{
    const std::string m = MarkupOf("<table><tr><td>x<table><tr><td>in1</td><td>in2</td></tr></table>y</td>"
                                   "<td>z</td></tr></table>w");
    const std::vector<Table> tables = Tables(doc, m);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].cells, Cells({"x//y", "z"})); // the inner table's paragraph holds no text
    EXPECT_EQ(tables[1].cells, Cells({"in1", "in2"}));
}

// 200 unclosed nested tables make at most 32 table objects, but the texts of the first and the
// last level both stay in the page.
TEST_F(HtmlImportTest, DeepNestingIsBounded)
{
    std::string html;
    for (int i = 0; i < 200; ++i)
        html += "<table><tr><td>d" + std::to_string(i) + " ";
    const std::string m = MarkupOf(html);
    const std::size_t tables = Live(tabellaHtml).size();
    EXPECT_LE(tables, 32u);
    const std::string plain = MarkupText::PlainText(m, " ");
    EXPECT_NE(plain.find("d0"), std::string::npos);
    EXPECT_NE(plain.find("d199"), std::string::npos);
}

// The first table checks width, border, spacing, padding, background and column widths; the second
// checks a fixed width; the third checks a width that cannot be read and a background picture.
TEST_F(HtmlImportTest, TableAndColumnAttributes)
{
    WriteGif("bg.gif");
    MarkupOf("<table width=80% border=50 cellspacing=5 cellpadding=25 bgcolor=#FF0000>"
             "<tr bgcolor=#00FF00><td width=30%>a</td><td width=120>b</td><td>c</td><td background=bg.gif>d</td></tr>"
             "<tr><td width=10%>e</td><td bgcolor=0000FF>f</td><td>g</td><td>h</td></tr></table>"
             "<table width=500><tr><td width=*>x</td></tr></table><table width=abc background=bg.gif><tr><td>y</table>");
    const auto tables = Live(tabellaHtml);
    ASSERT_EQ(tables.size(), 3u);
    const records::ConstTableRecord first(tables[0]->Record().data());
    EXPECT_EQ(first.WidthMode(), 1);
    EXPECT_EQ(tables[0]->U8(89), 80);
    // border=50 is stored as 20, cellspacing=5 as 5, and cellpadding=25, being out of range,
    // leaves the value the table was created with.
    EXPECT_EQ(tables[0]->U8(92), 20);   // border at most 20
    EXPECT_EQ(tables[0]->U8(91), 5);
    EXPECT_EQ(tables[0]->U8(90), 2);    // padding out of 0..19 stays as created
    // bgcolor=#FF0000 is stored with red in the low byte.
    EXPECT_EQ(tables[0]->I32(207), 0x0000FF);
    // Columns from the first row: percent, pixels, the rest; later widths ignored.
    EXPECT_EQ(first.ColumnKind(0), 0);
    EXPECT_EQ(first.ColumnWidth(0), 30);
    EXPECT_EQ(first.ColumnKind(1), 1);
    EXPECT_EQ(first.ColumnWidth(1), 120);
    EXPECT_EQ(first.ColumnKind(2), 2);
    EXPECT_EQ(first.ColumnWidth(2), 100);
    // Cell backgrounds: the row's colour unless the cell has its own.
    const int picture = Live(immagine).at(0)->Index();
    // One 32-bit background per cell, 4 bytes each: 2 rows x 4 columns = 8 cells = 32 bytes.
    const auto* bytes = tables[0]->Content()->Bytes();
    ASSERT_EQ(bytes->size(), 32u);
    // Reads cell n's background as a little-endian int32; the top byte is widened to uint32 before
    // the shift by 24, so values of 128 and above do not shift into the sign bit of an int.
    auto cell = [&](std::size_t n) {
        const auto& b = *bytes;
        return static_cast<std::int32_t>(b[4 * n] | (b[4 * n + 1] << 8) | (b[4 * n + 2] << 16) |
                                         (static_cast<std::uint32_t>(b[4 * n + 3]) << 24));
    };
    // Cell 0 has no colour of its own and takes the row's #00FF00; cell 3's picture is stored as
    // (3 << 24) plus the image's index.
    EXPECT_EQ(cell(0), 0x00FF00);
    EXPECT_EQ(cell(3), (3 << 24) + picture);
    // Row 2 has no colour, so cell 4 holds -1; cell 5's bgcolor=0000FF, without '#', is still read
    // and gives 0xFF0000.
    EXPECT_EQ(cell(4), -1);
    EXPECT_EQ(cell(5), 0xFF0000);
    const records::ConstTableRecord second(tables[1]->Record().data());
    EXPECT_EQ(second.WidthMode(), 0);
    EXPECT_EQ(second.FixedWidth(), 500);
    EXPECT_EQ(second.ColumnKind(0), 2);
    // width=abc gives the width value 100, and the table-level background picture is stored in the
    // same (3 << 24) + index form as a cell's.
    EXPECT_EQ(tables[2]->U8(89), 100);
    EXPECT_EQ(tables[2]->I32(207), (3 << 24) + picture);
}

// After the <!QUOR> marker, the qr_t comment sets the column widths: W0=40 with P0=1 gives kind 1
// and width 40, and W1=60 with no P gives kind 0 and width 60. The missing fourth cell is added,
// and a <patchm> marker is left in the markup.
TEST_F(HtmlImportTest, LegacyTableComment)
{
    const std::string m = MarkupOf("<!QUOR><!qr_t R=2 C=2 W0=40 P0=1 W1=60><table><tr><td>a</td><td>b</td></tr>"
                                   "<tr><td>c</td></tr></table>tail");
    const std::vector<Table> tables = Tables(doc, m);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].cells, Cells({"a", "b", "c", ""}));
    const records::ConstTableRecord rec(tables[0].object->Record().data());
    EXPECT_EQ(rec.ColumnKind(0), 1);
    EXPECT_EQ(rec.ColumnWidth(0), 40);
    EXPECT_EQ(rec.ColumnKind(1), 0);
    EXPECT_EQ(rec.ColumnWidth(1), 60);
    EXPECT_NE(m.find("<patchm>"), std::string::npos) << m;
}

// Without the <!QUOR> marker, the R=3 C=3 comment is ignored and the table takes its 1 x 1 shape
// from the HTML.
TEST_F(HtmlImportTest, LegacyCommentsNeedTheMarker)
{
    const std::string m = MarkupOf("<!qr_t R=3 C=3><table><tr><td>a</td></tr></table>");
    const std::vector<Table> tables = Tables(doc, m);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].rows * tables[0].columns, 1);
}

// Builds table objects by hand, each with the bookkeeping entry that TableRepair::Run looks up by
// table index to learn its rows and columns.
class TableRepairTest : public ::testing::Test {
protected:
    TableRepairTest() { doc.NewDocument(); }

    // The entry is held by unique_ptr, so the reference returned and the pointer stored in byIndex
    // stay valid when bookkeeping grows.
    htmlimport::THt2TabUVAoggetto& Table(int rows, int columns)
    {
        auto obj = objects.New(tabellaHtml);
        bookkeeping.push_back(std::make_unique<htmlimport::THt2TabUVAoggetto>());
        auto& t = *bookkeeping.back();
        t.table = objects.Register(std::move(obj));
        t.rows = rows;
        t.columns = columns;
        byIndex[t.table->Index()] = &t;
        return t;
    }
    std::string Run(std::string_view markup) { return htmlimport::TableRepair::Run(markup, byIndex, objects); }

    TUVAset doc;
    // Declared after doc, so doc is built before objects uses it.
    htmlimport::ImportObjects objects{doc};
    std::vector<std::unique_ptr<htmlimport::THt2TabUVAoggetto>> bookkeeping;
    std::unordered_map<int, htmlimport::THt2TabUVAoggetto*> byIndex;
};

// Each case runs the repair over one 1 x 2 table, whose cell background data ends as 8 bytes (4
// per cell) and whose bytes at 93 and 94 end as 1 and 2, matching the rows and columns given to
// Table.
TEST_F(TableRepairTest, CompletesAndBlanks)
{
    auto& t = Table(1, 2);
    const std::string ref = RefTag(t.table->GetRef());
    struct Case {
        std::string markup;
        std::string repaired;
    };
    // Text before the table gets a paragraph of style 0, and the table tag, each cell and the text
    // after the table each get a paragraph of style 1; markup that is already complete comes back
    // unchanged.
    const Case cases[] = {
        // A paragraph around the table, one after each cell.
        {"text" + ref + "a<T>b<T>after", "<Z S0 >text<Z S1 >" + ref + "<Z S1 >a<T><Z S1 >b<T><Z S1 >after"},
        {"<Z S0 ><Y c000000 s12 >" + ref + "<Z S1 >a<T><Z S1 >b<T><Z S0 >x",
         "<Z S0 ><Y c000000 s12 >" + ref + "<Z S1 >a<T><Z S1 >b<T><Z S0 >x"},
        // Missing cells are added at the end; a stray cell end is blanked.
        {"<Z S0 >" + ref + "<Z S1 >a<T>", "<Z S0 >" + ref + "<Z S1 >a<T><Z S1 ><Z S1 ><T><Z S1 >"},
        {"<Z S0 >x<T>y", "<Z S0 >x\t\t\ty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.markup), c.repaired) << c.markup;
    EXPECT_EQ(t.table->Content()->Size(), 8u);
    EXPECT_EQ(t.table->U8(93), 1);
    EXPECT_EQ(t.table->U8(94), 2);
}

// A table with no columns has its 11-character reference tag replaced by 11 tabs, and its object
// is deleted; the slot it frees is the one the next registered table takes.
TEST_F(TableRepairTest, TableWithoutColumnsIsBlankedAndCleared)
{
    auto& t = Table(0, 0);
    const int index = t.table->Index();
    const std::string ref = RefTag(t.table->GetRef());
    EXPECT_EQ(Run("<Z S0 >" + ref + "<Z S0 >x"), "<Z S0 >" + std::string(11, '\t') + "<Z S0 >x");
    EXPECT_TRUE(t.table->IsDeleted());
    // Its slot is the next to be used.
    EXPECT_EQ(objects.Register(objects.New(tabellaHtml))->Index(), index);
}

} // namespace
} // namespace quor::testing
