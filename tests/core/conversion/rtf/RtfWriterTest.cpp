// RtfWriterTest.cpp: the RTF text written for small pieces of markup: the
// exact fragments of documents, paragraphs, runs, numbering, tables,
// annotations and pictures, and the escaping of every text that reaches RTF.
#include "RtfFixture.h"

#include "core/conversion/rtf/RtfWriter.h"
#include "core/model/HeaderLayout.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/PngCodec.h"

namespace quor::rtftest {
namespace {

// Style 0 at 96 pixels per inch, as the paragraph formatting writes it.
constexpr std::string_view kPlainFormatting = "\\f0\\fs24\\cf1\\i0\\b0\\ul0\\strike0\\up0\\ql\\fi0\\li150\\ri150\\sb0\\sa0 ";
// Page size and margins in twips; with the indents of 150 each, 11905 - 2 * 1417 - 2 * 150 = 8771
// twips remain for table columns.
constexpr std::string_view kPage = "\\paperw11905\\paperh16837\\margt1417\\margb1417\\margl1417\\margr1417 ";

std::size_t Count(std::string_view text, std::string_view what)
{
    std::size_t n = 0;
    // Each search starts one past the last match, so overlapping matches count too.
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Writes markup with a new RtfWriter at 96 pixels per inch and keeps it, so Header() reports the
// fonts and colours of the last Body; Body must come first.
class RtfWriterTest : public DocFixture {
protected:
    // The body of `markup`; the header is then available from Header().
    std::string Body(std::string_view markup, bool clipboard = false)
    {
        // A fresh writer per call, so its font and colour tables start empty.
        writer = std::make_unique<RtfWriter>(doc, 96, clipboard);
        std::string out;
        writer->WriteBody(out, markup);
        return out;
    }
    std::string Header()
    {
        RtfWriter::Info info;
        return writer->Header(info);
    }

    std::unique_ptr<RtfWriter> writer;
};

TEST_F(RtfWriterTest, ClipboardSelectionIsACompleteDocumentEndedByNul)
{
    TUVAtortf conv;
    conv.LinkedUVAset = &doc;
    conv.PixelsPerInch = 96;
    std::string out;
    ASSERT_TRUE(conv.ConvertSelection("<Z S0 >Hello", out));
    // A whole document: one font, black as colour 1, style 0 written as \s1 and named "[no
    // style]", the page, one paragraph and a closing NUL.
    const std::string expected =
        std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2 Times New Roman;}}{\\colortbl;\\red0\\green0\\blue0;}"
                    "{\\stylesheet{\\s1 \\widctlpar ") +
        std::string(kPlainFormatting) + "[no style];}}" + std::string(kPage) + "\\pard\\plain \\s1" +
        std::string(kPlainFormatting) + "Hello\\par \r\n}" + std::string(1, '\0');
    EXPECT_EQ(out, expected);
}

TEST_F(RtfWriterTest, BlackIsColourOneAndTenPointsIsFs20)
{
    // Red text only, at 10 points: black still comes first in the colour table.
    const std::string body = Body("<Z S0 c0000FF s10 >red");
    // Black takes colour 1 though no text uses it, so c0000FF becomes \cf2; s10 points become
    // \fs20 half points.
    EXPECT_NE(body.find("\\fs20\\cf2"), std::string::npos) << body;
    const std::string header = Header();
    // The markup colour 0000FF is written as \red0\green0\blue255.
    EXPECT_NE(header.find("{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"), std::string::npos) << header;
    // One font used: one entry, number 0.
    EXPECT_NE(header.find("{\\fonttbl{\\f0\\froman\\fprq2 Times New Roman;}}"), std::string::npos) << header;
}

TEST_F(RtfWriterTest, RunTagsWriteOnlyWhatChanges)
{
    const std::string body = Body("<Z S0 >a<Y y1 >b<Y >c<Y F\"Arial\" s14 >d");
    const std::string p = "\\pard\\plain \\s1" + std::string(kPlainFormatting);
    EXPECT_EQ(body, p + "a\\i0\\b\\ul0\\strike0 b\\i0\\b0\\ul0\\strike0 c\\f1\\fs28 d\\par \r\n");
    EXPECT_NE(Header().find("{\\f1\\fswiss\\fprq2 Arial;}"), std::string::npos);
}

TEST_F(RtfWriterTest, LinkEndRestoresTheParagraphFont)
{
    const std::string body = Body("<Z S0 y2 >x" + Ref(internetLink, 0) + "<Y y1 >link<%>y");
    // After "<%>" the run goes back to the paragraph's y2, written \i\b0.
    EXPECT_NE(body.find("link\\i\\b0\\ul0\\strike0 y"), std::string::npos) << body;
}

TEST_F(RtfWriterTest, EveryTextIsEscaped)
{
    // Body text, including characters decoded from entities; control
    // characters (raw or from an entity) are dropped.
    const std::string body = Body("<Z S0 >a\\b{c}~\xE9&lt;&#1;\x01z");
    // Backslash and braces are escaped, "~" becomes \'7e and 0xE9 \'e9, "&lt;" a plain "<", and
    // "&#1;" and 0x01 leave nothing.
    EXPECT_NE(body.find("a\\\\b\\{c\\}\\'7e\\'e9<z\\par"), std::string::npos) << body;

    // Info, font and style names are escaped like body text.
    header::SetTitle(doc.Header(), "T}i{t\\le\xE9");
    header::SetAuthors(doc.Header(), "A}");
    header::SetRights(doc.Header(), "(c) {me}");
    header::SetCompany(doc.Header(), "Co\\");
    const int style = AddStyle("s}1", [](ParagraphStyle& s) { s.fontName = "Od}d"; });
    TUVAtortf conv;
    conv.LinkedUVAset = &doc;
    conv.PixelsPerInch = 96;
    conv.OperatorName = "op{";
    // tm_year 124 is 2024 and tm_mon 2 is month 3, as \yr2024\mo3 shows.
    conv.Clock = [] {
        std::tm t{};
        t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 14, t.tm_min = 7;
        return t;
    };
    TempFolder dir;
    AddPage("<Z S" + std::to_string(style) + " >x");
    conv.ExportFileName = dir / "a.rtf";
    ASSERT_TRUE(conv.ExportPages(AllPages()));
    const std::string rtf = ReadFile(conv.ExportFileName);
    EXPECT_NE(rtf.find("{\\info{\\title T\\}i\\{t\\\\le\\'e9}{\\author A\\}}{\\operator op\\{}{\\*\\copyright (c) \\{me\\}}"
                       "{\\company Co\\\\}{\\version2}{\\revtim\\yr2024\\mo3\\dy5\\hr14\\min7}}\\widowctrl"),
              std::string::npos)
        << rtf;
    // The style's face and the style's own name are escaped too.
    EXPECT_NE(rtf.find(" Od\\}d;}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("s\\}1;}"), std::string::npos) << rtf;
}

TEST_F(RtfWriterTest, NumberingAndBullets)
{
    const std::string body =
        Body("<Z S0 N6 I-20 >one<Z S0 N6 I-20 >two<Z S0 >x<Z S0 N6 I-20 >again<Z S0 N10 I-20 >dot");
    // N6 gives decimal numbering with "." after the number; I-20 gives \fi-300 and \pnindent300,
    // 20 pixels at 15 twips each.
    EXPECT_NE(body.find("\\ql{\\*\\pn \\pnlvlbody\\pndec\\pnstart1\\pnhang\\pnindent300{\\pntxta .}}{\\pntext 1.\\tab}"
                        "\\fi-300"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("{\\pntext 2.\\tab}"), std::string::npos);
    // A paragraph without numbering starts the count again.
    EXPECT_EQ(Count(body, "{\\pntext 1.\\tab}"), 2u);
    // N10 gives a bullet, \'b7 in font 1, which the header declares as Symbol.
    EXPECT_NE(body.find("{\\*\\pn\\pnlvlblt\\pnf1\\pnstart1\\pnhang\\pnindent300{\\pntxtb\\'b7}}{\\pntext\\f1\\'b7\\tab}"),
              std::string::npos)
        << body;
    EXPECT_NE(Header().find("{\\f1\\fdecor\\fprq2 Symbol;}"), std::string::npos);
}

TEST_F(RtfWriterTest, TwoRowTableWritesTwoRowDefinitionsAndTwoRowEnds)
{
    TUVAoggetto* table = AddTable(2, 2, {1, 1}, {100, 100});
    const std::string body =
        Body("<Z S0 >" + Ref(tabellaHtml, table->Index()) + "<Z S1 >a<T><Z S1 >b<T><Z S1 >c<T><Z S1 >d<T><Z S0 >after");
    // Two columns of 100 pixels end at 1500 and 3000 twips; the definition is written once per
    // row.
    const std::string row = "\\trowd\\trleft0\\trgaph30\\cellx1500\\cellx3000 ";
    EXPECT_EQ(Count(body, row), 2u) << body;
    EXPECT_EQ(Count(body, "\\row "), 2u);
    // Cell paragraphs in style 1 are written \s2, one above the markup index, as style 0 is \s1.
    EXPECT_NE(body.find("a\\cell \\pard\\intbl\\s2"), std::string::npos) << body;
    EXPECT_NE(body.find("b\\cell \\row " + row + "\\pard\\intbl"), std::string::npos) << body;
    // The paragraph after the table follows the last row directly.
    EXPECT_NE(body.find("d\\cell \\row \\pard\\plain \\s1"), std::string::npos) << body;
}

TEST_F(RtfWriterTest, BordersAndCellBackgrounds)
{
    TUVAoggetto* table = AddTable(1, 2, {1, 1}, {100, 100});
    table->SetU8(92, 2);   // 2 pixels: 30 twips
    // Cell backgrounds: red, then a picture reference (not a colour).
    table->SetContentBytes({0xFF, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x03});
    const std::string body = Body("<Z S0 >" + Ref(tabellaHtml, table->Index()) + "<Z S1 >a<T><Z S1 >b<T>");
    const std::string b = "\\brdrs\\brdrw30";
    // The second background entry is no colour, so only the first cell gets \clcfpat2, colour 1
    // being black.
    EXPECT_NE(body.find("\\trowd\\trleft0\\trgaph30\\trbrdrt" + b + "\\trbrdrl" + b + "\\trbrdrb" + b + "\\trbrdrr" + b +
                        "\\trbrdrh" + b + "\\trbrdrv" + b + " \\clcfpat2\\clshdng10000\\clbrdrb" + b + "\\clbrdrt" + b +
                        "\\clbrdrl" + b + "\\clbrdrr" + b + "\\cellx1500\\clbrdrb" + b),
              std::string::npos)
        << body;
    // A border above 75 twips is written thick, at half its width.
    table->SetU8(92, 10);
    // 10 pixels are 150 twips, over 75, so the border is written \brdrth at 75.
    EXPECT_NE(Body("<Z S0 >" + Ref(tabellaHtml, table->Index()) + "<Z S1 >a<T><Z S1 >b<T>").find("\\brdrth\\brdrw75"),
              std::string::npos);
}

struct EdgeCase {
    const char* name;
    std::vector<int> kinds;    // 0 percent, 1 pixels, 2 automatic
    std::vector<int> widths;
    std::vector<int> edges;    // twips, between indents of 150 (usable 8771)
};

class ColumnEdgeTest : public RtfWriterTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ColumnEdgeTest, ColumnsShareTheUsableWidth)
{
    const EdgeCase& c = GetParam();
    // One row, a column for each kind, with the case's widths.
    TUVAoggetto* table = AddTable(1, static_cast<int>(c.kinds.size()), c.kinds, c.widths);
    RtfWriter w(doc, 96, false);
    // ColumnEdges gives each column's right edge in twips between left and right indents of 150.
    EXPECT_EQ(w.ColumnEdges(*table, 150, 150), c.edges);
}

// Worked: 50 percent of 8771 is 4385.5, written 4385, and the last column ends at 8771 exactly;
// after 1500 for 100 pixels two automatic columns share 7271, ending at 1500 + 3635 = 5135 and
// 8771; three automatic ones end at 2923, 5846, 8771; when 1000 pixels (15000 twips) leave
// nothing, the automatic column still takes 8771, ending at 23771.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ColumnEdgeTest,
    ::testing::Values(EdgeCase{"PixelsBecomeTwips", {1, 1}, {100, 50}, {1500, 2250}},
                      EdgeCase{"PercentRemaindersCarried", {0, 0}, {50, 50}, {4385, 8771}},
                      EdgeCase{"AutomaticShareWhatIsLeft", {1, 2, 2}, {100, 0, 0}, {1500, 5135, 8771}},
                      EdgeCase{"PercentThenAutomatic", {0, 2}, {50, 0}, {4385, 8771}},
                      EdgeCase{"OnlyAutomatic", {2, 2, 2}, {0, 0, 0}, {2923, 5846, 8771}},
                      EdgeCase{"NothingLeftForAutomatic", {1, 2}, {1000, 0}, {15000, 23771}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RtfWriterTest, TablesThatCannotCloseThemselvesAreClosed)
{
    // No cells at all: nothing is opened, the text goes on outside any table.
    TUVAoggetto* empty = AddTable(0, 3);
    std::string body = Body("<Z S0 >" + Ref(tabellaHtml, empty->Index()) + "<Z S0 >after");
    EXPECT_EQ(body.find("\\trowd"), std::string::npos);
    // The next paragraph follows the first directly, with no table between.
    EXPECT_NE(body.find("\\par \r\n\\pard\\plain \\s1"), std::string::npos) << body;

    // Cells missing at the end of the text: the rows are still ended.
    TUVAoggetto* table = AddTable(2, 2, {1, 1}, {10, 10});
    body = Body("<Z S0 >" + Ref(tabellaHtml, table->Index()) + "<Z S1 >only");
    // With one cell of text given, the 2 by 2 table still gets four \cell and two \row.
    EXPECT_EQ(Count(body, "\\cell "), 4u) << body;
    EXPECT_EQ(Count(body, "\\row "), 2u);
}

TEST_F(RtfWriterTest, InnerTablesWriteTheirCellsAsParagraphs)
{
    TUVAoggetto* outer = AddTable(1, 1, {1}, {100});
    TUVAoggetto* inner = AddTable(1, 2, {1, 1}, {10, 10});
    // The inner table's reference sits in the outer table's only cell.
    const std::string body = Body("<Z S0 >" + Ref(tabellaHtml, outer->Index()) + "<Z S1 >" +
                                  Ref(tabellaHtml, inner->Index()) + "<Z S1 >x<T><Z S1 >y<T><T>");
    EXPECT_EQ(Count(body, "\\trowd"), 1u) << body;
    EXPECT_EQ(Count(body, "\\cell "), 1u);
    // Only the outer row is written; the inner cells become paragraphs inside the outer cell, "x"
    // ending with \par.
    EXPECT_NE(body.find("x\\par \r\n\\pard\\intbl"), std::string::npos) << body;
}

TEST_F(RtfWriterTest, AnnotationsCarryTheirAuthor)
{
    // The first line is the author; the note's markup entities and braces are handled below.
    TUVAoggetto* withAuthor = AddComment("anna\r\nNote {x} &lt;b&gt;\r\nline");
    TUVAoggetto* noAuthor = AddComment("Just a note");
    const std::string body =
        Body("<Z S0 >a" + Ref(shortObj, withAuthor->Index()) + "b" + Ref(shortObj, noAuthor->Index()));
    // The author goes in \atnauthor, the note follows \chatn with braces escaped and "&lt;b&gt;"
    // written as "<b>", its second line after "\par".
    EXPECT_NE(body.find("a\\v{\\*\\atnid A}{\\*\\atnauthor anna}\\chatn {\\*\\annotation \\pard\\plain\\fs20 \\widctlpar"
                        "{\\chatn }Note \\{x\\} <b>\\par \r\nline}\\v0 b"),
              std::string::npos)
        << body;
    // A one-line comment has no author line, so a default author name is written instead.
    EXPECT_NE(body.find("{\\*\\atnauthor Quor}\\chatn {\\*\\annotation \\pard\\plain\\fs20 \\widctlpar{\\chatn }Just a note}"),
              std::string::npos)
        << body;
    // The clipboard carries no annotations.
    EXPECT_EQ(Body("<Z S0 >a" + Ref(shortObj, withAuthor->Index()), true).find("annotation"), std::string::npos);
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> v)
{
    std::vector<std::uint8_t> b;
    // Each int keeps only its low byte.
    for (int x : v)
        b.push_back(static_cast<std::uint8_t>(x));
    return b;
}

std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    // a is taken by value and returned with b's bytes appended.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Hex(const std::vector<std::uint8_t>& b)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    // No line breaks here, unlike the reader test's Hex, so expected hex can be matched against
    // the written text as one run.
    for (auto x : b) {
        s += kDigits[x >> 4];
        s += kDigits[x & 0xF];
    }
    return s;
}

TEST_F(RtfWriterTest, PicturesKeepTheirFormat)
{
    // A placeable WMF: 200 x 100 units at 96 per inch; the 22-byte header is
    // not written, the records are.
    const auto records = Bytes({0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00});
    // 200 units at 96 per inch are 200 * 1440 / 96 = 3000 twips and 100 units 1500.
    const auto placeable = Concat(Bytes({0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 200, 0, 100, 0, 96, 0, 0, 0, 0, 0,
                                         0x55, 0x55}),
                                  records);
    std::string body = Body("<Z S0 >" + Ref(immagineNew, AddPicture("a.wmf", placeable, 40, 30)->Index()));
    EXPECT_NE(body.find("{{\\pict\\wmetafile8\\picw3000\\pich1500\\picwgoal3000\\pichgoal1500 " + Hex(records) + "}}"),
              std::string::npos)
        << body;

    // Without a placeable header nothing is cut; the shown size gives the size.
    body = Body("<Z S0 >" + Ref(immagineNew, AddPicture("b.wmf", records, 40, 30)->Index()));
    // The shown 40 by 30 pixels give 600 by 450 twips.
    EXPECT_NE(body.find("{{\\pict\\wmetafile8\\picw600\\pich450\\picwgoal600\\pichgoal450 " + Hex(records) + "}}"),
              std::string::npos)
        << body;

    // EMF: frame of 25.40 x 12.70 mm is 1440 x 720 twips.
    std::vector<std::uint8_t> emf(88, 0);
    emf[0] = 1;
    emf[32] = 0xEC, emf[33] = 0x09;   // right 2540
    emf[36] = 0xF6, emf[37] = 0x04;   // bottom 1270
    emf[40] = ' ', emf[41] = 'E', emf[42] = 'M', emf[43] = 'F';
    body = Body("<Z S0 >" + Ref(immagineNew, AddPicture("c.emf", emf, 40, 30)->Index()));
    // 2540 hundredths of a millimetre is one inch, 1440 twips, and 1270 is 720.
    EXPECT_NE(body.find("{{\\pict\\emfblip\\picw1440\\pich720\\picwgoal1440\\pichgoal720 " + Hex(emf) + "}}"),
              std::string::npos)
        << body;

    // PNG as it is; GIF made PNG.
    TUVApicture two(PictureFormat::Png, 2, 1, 0xFF0000FF);
    std::vector<std::uint8_t> png, gif;
    std::string error;
    ASSERT_TRUE(EncodePng(two, png, error));
    ASSERT_TRUE(EncodeGif(two, gif, error));
    body = Body("<Z S0 >" + Ref(immagineNew, AddPicture("d.png", png, 20, 10)->Index()));
    // The PNG keeps its 2 by 1 pixel size as \picw and \pich; the shown 20 by 10 pixels give
    // \picwgoal300 and \pichgoal150.
    EXPECT_NE(body.find("{{\\pict\\pngblip\\picw2\\pich1\\picwgoal300\\pichgoal150 " + Hex(png) + "}}"), std::string::npos)
        << body;
    body = Body("<Z S0 >" + Ref(immagineNew, AddPicture("e.gif", gif, 20, 10)->Index()));
    // The GIF is written as PNG data, so its hex starts with the PNG signature bytes 89504e47.
    EXPECT_NE(body.find("{{\\pict\\pngblip\\picw2\\pich1\\picwgoal300\\pichgoal150 89504e47"), std::string::npos) << body;

    // Bytes that are no picture write nothing.
    body = Body("<Z S0 >x" + Ref(immagineNew, AddPicture("f.gif", Bytes({1, 2, 3}), 20, 10)->Index()) + "y");
    // "x" and "y" meet with no picture group between them.
    EXPECT_NE(body.find("xy"), std::string::npos) << body;
}

} // namespace
} // namespace quor::rtftest
