// RtfTableImportTest.cpp: tables read from RTF, well-formed and odd. Whatever
// the RTF, every table holds exactly rows x columns cell texts, each beginning
// with a paragraph tag, so the page text after a table is never read as cells.
#include "RtfFixture.h"

#include "core/conversion/rtf/TRtfImp.h"

namespace quor::rtftest {
namespace {

// A table's size from its record, compared as a whole by the defaulted ==.
struct Shape {
    int rows;
    int columns;
    bool operator==(const Shape&) const = default;
};

// One case: an RTF body read after a one-entry colour table, the shape of each table made, and the
// texts expected.
struct TableCase {
    std::string name;
    std::string body;
    std::vector<Shape> shapes;
    std::vector<std::string> cells;   // every table's cells in order, paragraph tags removed
    std::string after;                // the text after the last table, tags removed
};

// Drops each "<Z" tag up to its ">", or to the end when no ">" follows; run tags and all else
// stay. Example: "<Z S0 >a<Z S1 >b" gives "ab".
std::string WithoutParagraphTags(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (s.substr(i, 2) == "<Z") {
            const std::size_t gt = s.find('>', i);
            i = gt == std::string_view::npos ? s.size() : gt + 1;
        } else {
            out += s[i++];
        }
    }
    return out;
}

std::size_t Count(std::string_view text, std::string_view what)
{
    std::size_t n = 0;
    // Each search starts one past the last match, so overlapping matches count too.
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class RtfTableImport : public DocFixture, public ::testing::WithParamInterface<TableCase> {};

TEST_P(RtfTableImport, EveryTableHoldsRowsTimesColumnsCells)
{
    const TableCase& c = GetParam();
    // The page text is the only page made; tables are found through their objects, in creation
    // order.
    TRtfImp imp(doc, RtfImportSettings{}, nullptr, false);
    ASSERT_TRUE(imp.ImportData("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}" + c.body + "}"));
    imp.Finish();
    ASSERT_EQ(imp.CreatedPages().size(), 1u);
    const std::string text = Text(imp.CreatedPages()[0]);

    std::vector<Shape> shapes;
    std::vector<std::string> cells;
    // pos walks forward through the text: to each table's reference, then through its cells, so a
    // table's cells are read right after its own reference.
    std::size_t pos = 0;
    std::size_t totalCells = 0;
    for (int i = 0; i < doc.ObjectCount(tabellaHtml); ++i) {
        const records::ConstTableRecord rec(doc.GetObject(tabellaHtml, i)->Record().data());
        shapes.push_back({rec.Rows(), rec.Columns()});
        const std::size_t tag = text.find(Ref(tabellaHtml, i), pos);
        ASSERT_NE(tag, std::string::npos) << "table " << i << " in " << text;
        // Skips 11 characters, the reference tag's length, as in "<$FF000000>".
        pos = tag + 11;
        for (int k = 0; k < rec.Rows() * rec.Columns(); ++k) {
            // A cell runs to the next "<T>".
            const std::size_t end = text.find("<T>", pos);
            ASSERT_NE(end, std::string::npos);
            const std::string cell = text.substr(pos, end - pos);
            EXPECT_TRUE(cell.starts_with("<Z S")) << "cell " << k << ": " << cell;
            // A cell's text never ends with an empty paragraph of its own.
            if (!WithoutParagraphTags(cell).empty())
                EXPECT_NE(cell.find('>', cell.rfind("<Z")) + 1, cell.size()) << "cell " << k << ": " << cell;
            cells.push_back(WithoutParagraphTags(cell));
            pos = end + 3;
        }
        // Cells counted over all tables, compared below with every "<T>" in the page.
        totalCells += static_cast<std::size_t>(rec.Rows() * rec.Columns());
    }
    // Any "<T>" beyond the cells would mean text after a table was read as cells.
    EXPECT_EQ(Count(text, "<T>"), totalCells) << text;
    EXPECT_EQ(shapes, c.shapes);
    EXPECT_EQ(cells, c.cells);
    // What follows the last table's cells, paragraph tags removed.
    EXPECT_EQ(WithoutParagraphTags(text.substr(pos)), c.after);
}

std::string Repeat(int n, const std::function<std::string(int)>& f)
{
    // f(1) through f(n), joined in order.
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += f(i);
    return s;
}

// Worked cases: in LaterRowsKeepTheColumns the first row fixes two columns, so "d" and "e" share
// the second row's last cell and the third row's missing cell is empty; FiftyColumnsAtMost keeps
// 50 of 51 columns and joins c50 and c51; 256 rows make a table of 255 rows and a new one for
// r256.
const TableCase kCases[] = {
    {"WellFormed",
     "\\trowd\\cellx1440\\cellx2880\\intbl a\\cell b\\cell\\row\\trowd\\cellx1440\\cellx2880\\intbl c\\cell d\\cell\\row"
     "\\pard after",
     {{2, 2}},
     {"a", "b", "c", "d"},
     "after"},
    {"ExtraCellsJoinTheLast", "\\trowd\\cellx1440\\cellx2880\\intbl a\\cell b\\cell c\\cell\\row", {{1, 2}}, {"a", "bc"}, ""},
    {"MissingCellsAreAdded", "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell\\row", {{1, 3}}, {"a", "", ""}, ""},
    {"OpenTableIsClosed", "\\trowd\\cellx1440\\cellx2880\\intbl a\\cell b", {{1, 2}}, {"a", "b"}, ""},
    {"CellsWithoutRowDefinition", "\\intbl a\\cell b\\cell\\row\\intbl c\\cell d\\cell\\row", {{2, 2}}, {"a", "b", "c", "d"}, ""},
    {"ParagraphOutsideEndsTheTable", "\\trowd\\cellx1440\\intbl a\\cell\\row\\pard b\\par\\intbl c\\cell\\row",
     {{1, 1}, {1, 1}},
     {"a", "c"},
     ""},
    {"LaterRowsKeepTheColumns",
     "\\trowd\\cellx1440\\cellx2880\\intbl a\\cell b\\cell\\row\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl c\\cell d"
     "\\cell e\\cell\\row\\trowd\\cellx1440\\intbl f\\cell\\row",
     {{3, 2}},
     {"a", "b", "c", "de", "f", ""},
     ""},
    {"RowDefinedAgainAfterItsCells",
     "\\trowd\\cellx1440\\cellx2880\\pard\\intbl a\\cell b\\cell\\pard\\intbl{\\trowd\\cellx1440\\cellx2880\\row}\\pard z",
     {{1, 2}},
     {"a", "b"},
     "z"},
    {"GroupedCellsWithParagraphMarks",
     "{\\trowd \\trgaph120\\clbrdrb\\brdrs\\cellx4320\\cellx8640\\trkeep\\intbl{{{\\pard\\intbl A\\par}\r\n\\cell}"
     "{{\\pard\\intbl B\\par}\r\n\\cell}}\\intbl\\row}{\\pard next\\par}",
     {{1, 2}},
     {"A", "B"},
     "next"},
    {"RowDefinitionWithoutCellsIsNoTable", "\\trowd\\cellx1440\\cellx2880\\pard after", {}, {}, "after"},
    {"EmptyTable", "\\trowd\\cellx1440\\cellx2880\\par\\pard after", {{1, 2}}, {"", ""}, "after"},
    {"NestedCellsJoinTheirOuterCell", "\\trowd\\cellx1440\\intbl a\\nestcell b\\nestrow{\\nonesttables x}\\cell\\row",
     {{1, 1}},
     {"ab"},
     ""},
    {"FiftyColumnsAtMost",
     "\\trowd" + Repeat(51, [](int i) { return "\\cellx" + std::to_string(100 * i); }) + "\\intbl" +
         Repeat(51, [](int i) { return " c" + std::to_string(i) + "\\cell"; }) + "\\row",
     {{1, 50}},
     [] {
         // Cells c1 to c49, then c50 and c51 joined in the last.
         std::vector<std::string> v;
         for (int i = 1; i <= 49; ++i)
             v.push_back("c" + std::to_string(i));
         v.push_back("c50c51");
         return v;
     }(),
     ""},
    {"ANewTablePast255Rows",
     Repeat(256, [](int i) { return "\\trowd\\cellx1440\\intbl r" + std::to_string(i) + "\\cell\\row"; }),
     {{255, 1}, {1, 1}},
     [] {
         // One cell text per row, r1 to r256, across both tables.
         std::vector<std::string> v;
         for (int i = 1; i <= 256; ++i)
             v.push_back("r" + std::to_string(i));
         return v;
     }(),
     ""},
};

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(Shapes, RtfTableImport, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(DocFixture, ImportedTablesKeepWidthsAndBackgrounds)
{
    TRtfImp imp(doc, RtfImportSettings{}, nullptr, false);
    ASSERT_TRUE(imp.ImportData("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\trleft-108\\clcfpat1\\cellx1332"
                               "\\cellx2880\\intbl a\\cell b\\cell\\row\\intbl c\\cell d\\cell\\row}"));
    TUVAoggetto* table = doc.GetObject(tabellaHtml, 0);
    ASSERT_NE(table, nullptr);
    const records::ConstTableRecord rec(table->Record().data());
    EXPECT_EQ(rec.ColumnKind(0), 1);   // pixels
    // \trleft-108 and \cellx1332 give 1440 twips, 96 pixels at 15 each; the second column is 2880
    // - 1332 = 1548 twips, 103 pixels with the fraction dropped.
    EXPECT_EQ(rec.ColumnWidth(0), 96);  // 1440 twips
    EXPECT_EQ(rec.ColumnWidth(1), 103);
    // Four bytes per cell in row order: first-column cells hold the bytes for \clcfpat1,
    // second-column ones four 0xFF bytes; the second row, without \trowd, repeats the first row's
    // definition.
    const std::vector<std::uint8_t> expected = {0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(*table->Content()->Bytes(), expected);
}

TEST_F(DocFixture, ImportsStopMakingObjectsAndPagesAtTheirBounds)
{
    TRtfImp imp(doc, RtfImportSettings{}, nullptr, false);
    // One object allowed: the first table takes it, so the second table and the picture are not
    // made.
    imp.MaxObjects = 1;
    ASSERT_TRUE(imp.ImportData("{\\rtf1 \\trowd\\cellx1440\\intbl a\\cell\\row\\pard x\\par"
                               "\\trowd\\cellx1440\\cellx2880\\intbl b\\cell c\\cell\\row\\pard{\\pict\\pngblip 00}y}"));
    imp.Finish();
    EXPECT_EQ(doc.ObjectCount(tabellaHtml), 1);
    EXPECT_EQ(doc.ObjectCount(immagineNew), 0);
    const std::string text = Text(imp.CreatedPages().at(0));
    // The second table's cells become plain paragraphs, leaving only the first table's one "<T>".
    EXPECT_EQ(Count(text, "<T>"), 1u) << "the second table's cells are paragraphs: " << text;
    EXPECT_NE(text.find(">b<Z S"), std::string::npos) << text;
    EXPECT_NE(text.find(">c"), std::string::npos) << text;

    RtfImportSettings split;
    split.read.split = true;
    TRtfImp pages(doc, split, nullptr, false);
    // At two pages the text past the limit goes on in the last page, which gets "two" through
    // "four".
    pages.MaxPages = 2;
    ASSERT_TRUE(pages.ImportData("{\\rtf1 one\\page two\\page three\\page four}"));
    pages.Finish();
    ASSERT_EQ(pages.CreatedPages().size(), 2u);
    const std::string last = Text(pages.CreatedPages()[1]);
    EXPECT_NE(last.find("two"), std::string::npos);
    EXPECT_NE(last.find("four"), std::string::npos) << last;
}

} // namespace
} // namespace quor::rtftest
