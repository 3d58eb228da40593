// PrintCommandTest.cpp: quor print into PDF files, read back with pdftotext
// and pdftoppm: order, sheets, nothing lost or doubled, sizes on paper.
#include "PrintFixture.h"

#include <algorithm>
#include <cmath>

namespace quor::apptest {
namespace {

// Tests are skipped when the build lacks the print command or poppler-utils are missing. Otherwise
// each test fills h, saves it to uva and prints it to pdf inside a private temporary directory.
class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef QUOR_APP_HAS_PRINT
        GTEST_SKIP() << "this build of quor has no print command";
#endif
        if (!HaveProgram("pdftotext") || !HaveProgram("pdftoppm"))
            GTEST_SKIP() << "poppler-utils are not installed";
        dir = fs::temp_directory_path() / ("quor-print-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        uva = dir / "doc.uva";
        pdf = dir / "out.pdf";
    }
    void TearDown() override
    {
        // On failure the directory is kept, so the PDF and any rendered sheets can be inspected.
        if (!HasFailure())
            fs::remove_all(dir);
    }
    RunResult Print(const std::string& options)
    {
        return Quor("print " + Quote(uva) + " " + Quote(pdf) + " " + options, dir);
    }
    // Sheet `sheet` rendered at 96 pixels per inch.
    Raster Render(int sheet)
    {
        const fs::path base = dir / ("sheet" + std::to_string(sheet));
        const std::string n = std::to_string(sheet + 1);
        // pdftoppm numbers pages from 1, so sheet 0 is requested as -f 1 -l 1. -singlefile writes
        // base.ppm without a page-number suffix, which is the name read back below.
        RunShell("pdftoppm -r 96 -f " + n + " -l " + n + " -singlefile " + Quote(pdf) + " " + Quote(base), dir);
        return Raster::Read(base.string() + ".ppm");
    }

    fs::path dir;
    fs::path uva;
    fs::path pdf;
    PrintHypertext h;
};

TEST_F(PrintCommand, ChosenPagesPrintInOrderEachStartingASheet)
{
    h.PlainPage(Lines("A", 4), "Alpha");
    h.PlainPage(Lines("B", 4), "Beta");
    h.PlainPage(Lines("C", 3), "Gamma");
    h.PlainPage(Lines("D", 5), "Delta");
    h.Save(uva);
    // All four pages would fit on one sheet each. Printing 3,0,2 checks that the given order is
    // kept, that each page starts its own sheet, and that Beta, not chosen, prints nowhere.
    const RunResult r = Print("--pages 3,0,2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "page 3 \"Delta\": 1 sheet\npage 0 \"Alpha\": 1 sheet\npage 2 \"Gamma\": 1 sheet\n");
    const auto sheets = SheetsOf(pdf, dir);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(TokensOf(sheets[0], 'D'), (std::vector<std::string>{"D000", "D001", "D002", "D003", "D004"}));
    EXPECT_EQ(TokensOf(sheets[1], 'A'), (std::vector<std::string>{"A000", "A001", "A002", "A003"}));
    EXPECT_EQ(TokensOf(sheets[2], 'C'), (std::vector<std::string>{"C000", "C001", "C002"}));
    EXPECT_TRUE(TokensOf(sheets[0] + sheets[1] + sheets[2], 'B').empty());
    // pdfinfo is optional. When it is present, the PDF's metadata must carry the title of the
    // first printed page.
    const RunResult info = RunShell("pdfinfo " + Quote(pdf), dir);
    if (info.status == 0)
        EXPECT_NE(info.out.find("Quor, pag: Delta"), std::string::npos) << info.out;
}

TEST_F(PrintCommand, LinesFillingExactlyThreeSheetsGiveThreeSheets)
{
    // How many lines a first and a further sheet hold, from a long page.
    h.PlainPage(Lines("L", 300), "Long");
    h.Save(uva);
    ASSERT_EQ(Print("--ppi 300").status, 0);
    const auto sheets = SheetsOf(pdf, dir);
    ASSERT_GE(sheets.size(), 3u);
    const int first = static_cast<int>(TokensOf(sheets[0], 'L').size());
    const int next = static_cast<int>(TokensOf(sheets[1], 'L').size());
    // Guards against a measurement too small to build the boundary case on.
    ASSERT_GT(first, 10);

    for (int extra : {0, 1}) {
        PrintHypertext exact;
        // first + 2 * next lines should fill exactly three sheets, and one line more should open a
        // fourth. For example, with first 50 and next 55, 160 lines give 3 sheets and 161 give 4.
        exact.PlainPage(Lines("L", first + 2 * next + extra), "Exact");
        exact.Save(uva);
        const RunResult r = Print("--ppi 300");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto got = SheetsOf(pdf, dir);
        EXPECT_EQ(got.size(), extra ? 4u : 3u);
        std::string all;
        for (const auto& s : got)
            all += s;
        const auto tokens = TokensOf(all, 'L');
        ASSERT_EQ(tokens.size(), static_cast<std::size_t>(first + 2 * next + extra));
        // Every token present, in sequence, shows that no line was dropped or repeated at a sheet
        // break.
        for (std::size_t i = 0; i < tokens.size(); ++i)
            EXPECT_EQ(tokens[i], Token("L", static_cast<int>(i)));
    }
}

TEST_F(PrintCommand, ALongParagraphAndASixtyRowTableCrossSheetsWithNothingLostOrDoubled)
{
    // The markup is one paragraph of 700 words, then the table reference, then 60 rows of three S1
    // cells each ended by <T>, then a closing Z999 paragraph.
    std::string m = "<Z S0 >";
    for (int i = 0; i < 700; ++i)
        m += Token("W", i) + " ";
    TUVAoggetto* table = h.Table(60, 3);
    m += "<Z S0 >" + RichHypertext::Ref(tabellaHtml, table->Index());
    for (int r = 0; r < 60; ++r)
        m += "<Z S1 >" + Token("R", r) + "<T><Z S1 >" + Token("S", r) + "<T><Z S1 >" + Token("T", r) + "<T>";
    m += "<Z S0 >Z999";
    h.PlainPage(m, "Long");
    h.Save(uva);
    const RunResult r = Print("--ppi 300");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto sheets = SheetsOf(pdf, dir);
    ASSERT_GE(sheets.size(), 3u);
    std::string all;
    for (const auto& s : sheets)
        all += s;
    const auto words = TokensOf(all, 'W');
    ASSERT_EQ(words.size(), 700u);
    for (int i = 0; i < 700; ++i)
        EXPECT_EQ(words[static_cast<std::size_t>(i)], Token("W", i));
    for (char col : {'R', 'S', 'T'}) {
        const auto cells = TokensOf(all, col);
        ASSERT_EQ(cells.size(), 60u) << col;
        for (int i = 0; i < 60; ++i)
            EXPECT_EQ(cells[static_cast<std::size_t>(i)], Token(std::string(1, col).c_str(), i));
    }
    // A row never straddles two sheets: its three cells are on one.
    for (int i = 0; i < 60; ++i) {
        // -1 means not found; if a token appears more than once, the last sheet wins. Comparing
        // the first and last cell of a row is enough to detect a row split across sheets.
        int sheetR = -1, sheetT = -1;
        for (std::size_t k = 0; k < sheets.size(); ++k) {
            if (sheets[k].find(Token("R", i)) != std::string::npos)
                sheetR = static_cast<int>(k);
            if (sheets[k].find(Token("T", i)) != std::string::npos)
                sheetT = static_cast<int>(k);
        }
        EXPECT_EQ(sheetR, sheetT) << "row " << i;
    }
    // Z999 appearing exactly once shows that the text after the table follows it and is not
    // repeated.
    EXPECT_EQ(TokensOf(all, 'Z'), (std::vector<std::string>{"Z999"}));
}

TEST_F(PrintCommand, HeaderAndFooterPrintOnceAndFormsNotAtAll)
{
    TUVAtesto* header = h.PlainPage("<Z S0 >HEADERTEXT", "Header");
    TUVAtesto* footer = h.PlainPage("<Z S0 >FOOTERTEXT", "Footer");
    TUVAoggetto* form = h.Add(inizioForm, 2);
    form->SetCounted(17, 255, "/cgi-bin/send");
    TUVAoggetto* field = h.Add(inputStat, 1);
    field->SetCounted(17, 79, "name");
    field->SetCounted(97, 79, "FIELDVALUE");
    field->SetU8(179, 20);
    TUVAoggetto* submit = h.Add(bottoneCGI, 1);
    submit->SetCounted(97, 79, "SENDBUTTON");
    submit->SetI32(177, -1);
    submit->SetI32(181, -1);
    // 150 lines push the form onto a later sheet, so the page spans at least two sheets and a
    // repeated header or footer would be visible.
    TUVAtesto* page = h.PlainPage(Lines("L", 150) + "<Z S0 >" + RichHypertext::Ref(inizioForm, form->Index()) +
                                      "Name " + RichHypertext::Ref(inputStat, field->Index()) +
                                      RichHypertext::Ref(bottoneCGI, submit->Index()),
                                  "Body");
    page->SetI32(231, header->Index());
    page->SetI32(235, footer->Index());
    const std::string pageArg = std::to_string(page->Index());
    h.Save(uva);
    const RunResult r = Print("--pages " + pageArg);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto sheets = SheetsOf(pdf, dir);
    ASSERT_GE(sheets.size(), 2u) << r.out;
    std::string all;
    for (const auto& s : sheets)
        all += s;
    // Advancing by one after each match counts overlapping occurrences too, so any doubled text is
    // counted.
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t p = all.find(what); p != std::string::npos; p = all.find(what, p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("HEADERTEXT"), 1u);
    EXPECT_EQ(count("FOOTERTEXT"), 1u);
    EXPECT_NE(sheets.front().find("HEADERTEXT"), std::string::npos);
    EXPECT_NE(sheets.back().find("FOOTERTEXT"), std::string::npos);
    EXPECT_EQ(count("FIELDVALUE"), 0u);
    EXPECT_EQ(count("SENDBUTTON"), 0u);
    // The label text around the form fields still prints: "Name" occurs once.
    EXPECT_EQ(count("Name"), 1u);
}

TEST_F(PrintCommand, AHundredPixelPictureAtScale2500Prints25mmWide)
{
    TUVAoggetto* red = h.SolidPicture(100, 100, 0xFF0000FF, "red.gif");
    TUVAoggetto* place = h.Shown(red, 100, 100, 100, 100);
    h.PlainPage("<Z S0 >" + RichHypertext::Ref(immagineNew, place->Index()), "Picture");
    h.Save(uva);
    ASSERT_EQ(Print("--ppi 600 --image-scale 2500 --margins 10,10,10,10").status, 0);
    const Raster sheet = Render(0);
    ASSERT_GT(sheet.width, 0);
    // The box starts inverted, so the first red pixel sets all four edges; right staying at -1
    // means no red pixel was found.
    int left = sheet.width, right = -1, top = sheet.height, bottom = -1;
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            if (sheet.IsRed(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no picture printed";
    // 25 mm at 96 pixels per inch: 94.5 pixels.
    EXPECT_NEAR(right - left + 1, 94.5, 2.0);
    EXPECT_NEAR(bottom - top + 1, 94.5, 2.0);
    // Inside the 10 mm margin (37.8 pixels).
    EXPECT_GE(left, 36);
}

TEST_F(PrintCommand, APictureThreeSheetsTallPrintsInSlicesThatStackBackToIt)
{
    TUVAoggetto* red = h.SolidPicture(10, 10, 0xFF0000FF, "red.gif");
    // 3000 pixels at one printer pixel per screen pixel (scale 2646, 96 ppi):
    // 794 mm, more than three A4 sheets of text height (247 mm).
    TUVAoggetto* place = h.Shown(red, 10, 10, 100, 3000);
    h.PlainPage("<Z S0 >top<Z S0 >" + RichHypertext::Ref(immagineNew, place->Index()) + "<Z S0 >E999", "Tall");
    h.Save(uva);
    const RunResult r = Print("--ppi 96 --image-scale 2646");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto sheets = SheetsOf(pdf, dir);
    ASSERT_GE(sheets.size(), 4u);
    // Counts the rendered rows that hold at least one red pixel, breaking after the first hit,
    // summed over all sheets. About 3000 means the slices neither overlap nor leave gaps; the
    // tolerance of 6 allows for rounding at slice edges.
    int redRows = 0;
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        const Raster s = Render(static_cast<int>(k));
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (s.IsRed(x, y)) {
                    ++redRows;
                    break;
                }
    }
    EXPECT_NEAR(redRows, 3000, 6);
    // Text after the picture must follow its last slice, on the final sheet.
    EXPECT_NE(sheets.back().find("E999"), std::string::npos);
}

TEST_F(PrintCommand, BackgroundsPrintOnlyWhenAsked)
{
    TUVAtesto* page = h.PlainPage(Lines("L", 3), "Green");
    page->SetI32(101, 0x00FF00);   // green, as 0x00BBGGRR
    h.Save(uva);
    ASSERT_EQ(Print("--ppi 96").status, 0);
    // Pixel (5,5) sits in the sheet's corner, outside the text. It is white by default and green
    // only with --backgrounds, so a background covers the margins too.
    EXPECT_EQ(Render(0).At(5, 5), 0xFFFFFFu);
    ASSERT_EQ(Print("--ppi 96 --backgrounds").status, 0);
    EXPECT_EQ(Render(0).At(5, 5), 0x00FF00u);
}

TEST_F(PrintCommand, BulletsPrintAsTheScreenDrawsThem)
{
    h.PlainPage("<Z S0 N10 >first item<Z S0 N10 >second item", "Bullets");
    h.Save(uva);
    ASSERT_EQ(Print("--ppi 300").status, 0);
    const auto sheets = SheetsOf(pdf, dir);
    ASSERT_EQ(sheets.size(), 1u);
    // The lozenge the editor shows, never the letter of a missing symbol font.
    std::size_t lozenges = 0;
    for (std::size_t p = sheets[0].find("\u29EB"); p != std::string::npos; p = sheets[0].find("\u29EB", p + 1))
        ++lozenges;
    EXPECT_EQ(lozenges, 2u) << sheets[0];
    // Neither item text contains a 'w', so any 'w' on the sheet would be a bullet printed as a
    // letter.
    EXPECT_EQ(sheets[0].find('w'), std::string::npos) << sheets[0];
}

TEST_F(PrintCommand, ErrorsAndTheirExitCodes)
{
    h.PlainPage(Lines("L", 2), "Only");
    h.Save(uva);
    // Without an output file or --printer the command line is incomplete, so the status is 2.
    EXPECT_EQ(Quor("print " + Quote(uva), dir).status, 2);
    EXPECT_EQ(Print("--pages 1,,2").status, 2);
    EXPECT_EQ(Print("--margins 10,10").status, 2);
    EXPECT_EQ(Print("--frobnicate").status, 2);

    // Margins that parse correctly but together leave no printable width fail at run time with
    // status 1, not as a usage error.
    const RunResult noRoom = Print("--margins 110,10,110,10");
    EXPECT_EQ(noRoom.status, 1);
    EXPECT_NE(noRoom.err.find("margins leave no room"), std::string::npos) << noRoom.err;

    // Page 5 does not exist. The run still prints page 0 and reports it on stdout, yet exits with
    // status 1 and the page-filling error.
    const RunResult missing = Print("--pages 5,0");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Invalid use of TUVApageP.Riempi"), std::string::npos) << missing.err;
    EXPECT_NE(missing.out.find("page 0 \"Only\": 1 sheet"), std::string::npos) << missing.out;
}

} // namespace
} // namespace quor::apptest
