// PaginationTest.cpp: pages on sheets: each line once and in order, breaks
// before what does not fit, slices of what is taller than a sheet.
#include "PrintFixture.h"

#include "core/composition/tables/CellBackgrounds.h"
#include "core/model/styles/ParagraphStyle.h"
#include "core/printing/TUVApageP.h"
#include "core/printing/TZarTableP.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace quor::printtest {
namespace {

// Zero margins make the printed area the whole recording sheet, so the HeightFor arithmetic counts
// lines per sheet directly; with margins the area, and so every sheet count below, would shrink.
PrintChoices NoMargins()
{
    PrintChoices c;
    c.margins = PrintMargins{0, 0, 0, 0};
    c.imageScale = 2646;   // one printer pixel per screen pixel at 96 pixels per inch
    return c;
}

// Every "L123 "-style token in the order drawn, with the sheet it is on.
std::vector<std::pair<std::string, int>> Tokens(const RecordingCanvas& c)
{
    std::vector<std::pair<std::string, int>> out;
    // Built once; the pattern needs a capital followed by exactly three digits, so runs such as
    // "before", "after" or "HEADER" add no tokens.
    static const std::regex word("[A-Z][0-9]{3}");
    // Runs are walked in drawing order and matches within a run left to right, so the result
    // follows the print order across sheets.
    for (const auto& t : c.texts)
        for (auto it = std::sregex_iterator(t.text.begin(), t.text.end(), word); it != std::sregex_iterator(); ++it)
            out.emplace_back(it->str(), t.sheet);
    return out;
}

std::string Name(const std::string& prefix, int i)
{
    char buf[16];
    // Zero-padded to three digits, so Name("L", 7) is "L007", the same spelling NumberedLines
    // writes and Tokens matches.
    std::snprintf(buf, sizeof buf, "%s%03d", prefix.c_str(), i);
    return buf;
}

// Each test gets a fresh document and a fresh 800-wide canvas; tests that need a second print
// build their own canvas so the counters do not mix.
class Pagination : public ::testing::Test {
protected:
    // Prints the listed page indexes in order with the fixture's document, canvas and message
    // recorder.
    PrintJobResult Print(const std::vector<int>& pages, PrintChoices choices = NoMargins())
    {
        return PrintJob::Run(d.doc, canvas, d.messages, pages, choices);
    }
    // Sheet height for `lines` one-line paragraphs (16 high) below the box's first 8 pixels.
    static int HeightFor(int lines) { return 8 + 16 * lines; }

    PrintDoc d;
    // HeightFor(20) is 8 + 16 * 20 = 328 pixels, room for exactly twenty one-line paragraphs.
    RecordingCanvas canvas{800, HeightFor(20)};
};

TEST_F(Pagination, LinesFillingThreeSheetsPrintOnThreeEachOnceInOrder)
{
    // Sixty lines at twenty a sheet fill sheets 0, 1 and 2 exactly.
    d.Page(NumberedLines(60));
    const auto r = Print({0});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(canvas.sheets, 3);
    const auto tokens = Tokens(canvas);
    ASSERT_EQ(tokens.size(), 60u);
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(tokens[static_cast<std::size_t>(i)].first, Name("L", i));
        // Line i falls on sheet i / 20: L019 ends sheet 0 and L020 begins sheet 1.
        EXPECT_EQ(tokens[static_cast<std::size_t>(i)].second, i / 20) << i;
    }

    // One line more begins a fourth sheet, holding only that line.
    PrintDoc more;
    more.Page(NumberedLines(61));
    // A separate document and canvas keep the first run's counters out of this check.
    RecordingCanvas c2{800, HeightFor(20)};
    ASSERT_TRUE(PrintJob::Run(more.doc, c2, more.messages, {0}, NoMargins()).ok);
    EXPECT_EQ(c2.sheets, 4);
    // Sheet 3 is the fourth; L060 is the 61st line and the only one on it.
    EXPECT_EQ(c2.TextOf(3), "L060 ");
}

TEST_F(Pagination, PagesPrintInTheListedOrderEachStartingASheet)
{
    d.Page(NumberedLines(3, "A"), "First");
    d.Page(NumberedLines(30, "B"), "Second");
    d.Page(NumberedLines(2, "C"), "Third");
    d.Page(NumberedLines(5, "D"), "Fourth");
    // Indexes 3, 0, 2 pick Fourth, First and Third; Second, the 30-line page, is left out, so each
    // expected sheet holds one whole short page.
    const auto r = Print({3, 0, 2});
    ASSERT_TRUE(r.ok);
    // The job title carries the title of the first listed page.
    EXPECT_EQ(canvas.title, "Quor, pag: Fourth");
    EXPECT_EQ(canvas.jobs, 1);
    EXPECT_EQ(canvas.ended, 1);
    // Five, three and two lines each fit one sheet, and each page begins its own, giving three.
    EXPECT_EQ(canvas.sheets, 3);
    EXPECT_EQ(canvas.TextOf(0), "D000 D001 D002 D003 D004 ");
    EXPECT_EQ(canvas.TextOf(1), "A000 A001 A002 ");
    EXPECT_EQ(canvas.TextOf(2), "C000 C001 ");
    ASSERT_EQ(r.pages.size(), 3u);
    // Results follow the listed order, so entry 1 is page 0 with its three lines.
    EXPECT_EQ(r.pages[1].sheets, 1);
}

TEST_F(Pagination, ALongParagraphContinuesOnTheNextSheetsWithNothingLostOrDoubled)
{
    // 600 words of 5 characters in a box 800 wide: 15 words a line, 40 lines.
    std::string text = "<Z S0 >";
    for (int i = 0; i < 600; ++i)
        text += Name("W", i) + " ";
    d.Page(text);
    ASSERT_TRUE(Print({0}).ok);
    // Forty lines at twenty per sheet make two sheets.
    EXPECT_EQ(canvas.sheets, 2);
    const auto tokens = Tokens(canvas);
    ASSERT_EQ(tokens.size(), 600u);
    for (int i = 0; i < 600; ++i) {
        EXPECT_EQ(tokens[static_cast<std::size_t>(i)].first, Name("W", i));
        // Twenty lines of fifteen words put W000 to W299 on sheet 0, and W300 first on sheet 1.
        EXPECT_EQ(tokens[static_cast<std::size_t>(i)].second, i < 300 ? 0 : 1) << i;
    }
    // Twenty lines (one run each) on each sheet.
    EXPECT_EQ(std::count_if(canvas.texts.begin(), canvas.texts.end(), [](const DrawnText& t) { return t.sheet == 0; }),
              20);
}

TEST_F(Pagination, ATableOfSixtyRowsBreaksBetweenRows)
{
    // Sixty rows of two cells, with no spacing or padding.
    TUVAoggetto* table = d.Table(60, 2, 0, 0);
    std::string m = "<Z S0 >before<Z S0 >" + PrintDoc::Ref(tabellaHtml, table->Index());
    for (int r = 0; r < 60; ++r)
        m += "<Z S1 >" + Name("R", r) + "<T><Z S1 >" + Name("S", r) + "<T>";
    m += "<Z S0 >after";
    d.Page(m);

    // The page printer is driven directly rather than through PrintJob so the test can read its
    // laid-out units and sheet starts; the canvas job must then be opened by hand before Riempi.
    TUVApageP job(d.doc, canvas, d.messages, nullptr);
    job.SetChoices(NoMargins());
    ASSERT_EQ(job.LayOut(0), PrintOutcome::Printed);
    canvas.BeginJob("t");
    ASSERT_EQ(job.Riempi(0), PrintOutcome::Printed);
    const auto tokens = Tokens(canvas);
    // Sixty rows of two numbered cells give 120 tokens; "before" and "after" match no token.
    ASSERT_EQ(tokens.size(), 120u);
    std::map<std::string, int> sheetOf;
    for (const auto& [token, sheet] : tokens) {
        // Checked before the insert, so a token seen a second time fails here.
        EXPECT_EQ(sheetOf.count(token), 0u) << token << " printed twice";
        sheetOf[token] = sheet;
    }
    EXPECT_GT(canvas.sheets, 2);
    for (int r = 0; r < 60; ++r)
        EXPECT_EQ(sheetOf[Name("R", r)], sheetOf[Name("S", r)]) << "row " << r << " was split";
    // Sheets after the first begin exactly at a row's top.
    const auto* root = job.Root();
    ASSERT_NE(root, nullptr);
    const auto units = root->Units();
    // Index 0 is skipped: only starts after the first sheet are required to equal a unit's top.
    for (std::size_t k = 1; k < job.SheetStarts().size(); ++k) {
        const int s = job.SheetStarts()[k];
        EXPECT_TRUE(std::any_of(units.begin(), units.end(), [s](const SheetUnit& u) { return u.top == s; })) << s;
    }
    // Text after the table still prints once the rows end.
    EXPECT_NE(canvas.TextOf().find("after"), std::string::npos);
}

TEST_F(Pagination, APictureTallerThanASheetPrintsInSlicesThatStackBackToIt)
{
    TUVAoggetto* pic = d.Picture();
    // The placement is 3 * 328 - 20 = 964 high, nearly three sheets, and at image scale 2646 it
    // keeps that size in printer pixels.
    TUVAoggetto* tall = d.Placement(pic, 100, 3 * HeightFor(20) - 20);
    d.Page("<Z S0 >top<Z S0 >" + PrintDoc::Ref(immagineNew, tall->Index()) + "<Z S0 >end");
    ASSERT_TRUE(Print({0}).ok);
    // 964 pixels need at least three 328-high sheets, one slice each.
    ASSERT_GE(canvas.pictures.size(), 3u);
    // The same picture on consecutive sheets, each time clipped to its sheet.
    const DrawnPicture& first = canvas.pictures.front();
    int covered = 0;
    for (std::size_t i = 0; i < canvas.pictures.size(); ++i) {
        const DrawnPicture& p = canvas.pictures[i];
        EXPECT_EQ(p.dest.width, 100);
        EXPECT_EQ(p.dest.height, first.dest.height);
        // The part shown on a sheet is where the full-size destination meets that sheet's clip.
        const PrintRect shown = p.dest.Intersected(p.clip);
        covered += shown.height;
        if (i > 0) {
            // Each slice continues where the one before ended.
            EXPECT_EQ(p.sheet, canvas.pictures[i - 1].sheet + 1);
            // Each sheet draws the picture shifted up by the height the previous sheet showed, so
            // the next slice begins where the last one ended.
            EXPECT_EQ(p.dest.y, canvas.pictures[i - 1].dest.y - canvas.pictures[i - 1].clip.height);
        }
    }
    // The shown heights adding up to the full height means no band was lost or printed twice.
    EXPECT_EQ(covered, first.dest.height);
    // Only the two text runs print, joined without a space.
    EXPECT_EQ(canvas.TextOf(), "topend");
}

TEST_F(Pagination, PicturesOfNoSizeOrWithoutPicturePrintNothing)
{
    TUVAoggetto* pic = d.Picture();
    // A placement that names no picture.
    TUVAoggetto* none = d.Placement(nullptr, 40, 40);
    TUVAoggetto* tiny = d.Placement(pic, 1, 1);
    d.Page("<Z S0 >a" + PrintDoc::Ref(immagineNew, none->Index()) + "b" + PrintDoc::Ref(immagineNew, tiny->Index()));
    PrintChoices c = NoMargins();
    c.imageScale = 20;   // a 1-pixel picture prints 0 printer pixels wide
    ASSERT_TRUE(Print({0}, c).ok);
    // Neither the placement without a picture nor the one that scales to zero width draws
    // anything.
    EXPECT_TRUE(canvas.pictures.empty());
    // The text around them still prints.
    EXPECT_EQ(canvas.TextOf(), "ab");
}

TEST_F(Pagination, HeaderAndFooterPrintOncePerPage)
{
    TUVAtesto* header = d.Page("<Z S0 >HEADER", "Header");
    TUVAtesto* footer = d.Page("<Z S0 >FOOTER", "Footer");
    TUVAtesto* page = d.Page(NumberedLines(50));
    // Header and footer are ordinary pages attached by index; the 50-line page spans three sheets.
    page->SetI32(page::kHeaderPage, header->Index());
    page->SetI32(page::kFooterPage, footer->Index());
    ASSERT_TRUE(Print({page->Index()}).ok);
    const std::string all = canvas.TextOf();
    // HEADER found first and last at offset 0 means it was drawn once, at the very start.
    EXPECT_EQ(all.find("HEADER"), 0u);
    EXPECT_EQ(all.rfind("HEADER"), 0u);
    // FOOTER's first occurrence is the last six characters, so it too appears once, at the end.
    EXPECT_EQ(all.find("FOOTER"), all.size() - 6);
    // The footer lands on the last sheet.
    EXPECT_NE(canvas.TextOf(canvas.sheets - 1).find("FOOTER"), std::string::npos);
    EXPECT_EQ(canvas.TextOf(0).find("HEADER"), 0u);
}

TEST_F(Pagination, FormsButtonsAndMultimediaPrintNothingAndTakeNoWidth)
{
    TUVAoggetto* form = d.Add(inizioForm, 2);
    TUVAoggetto* field = d.Add(inputStat, 1);
    TUVAoggetto* button = d.Add(bottoneCGI, 1);
    TUVAoggetto* video = d.Add(multiMedia, 1);
    d.Page("<Z S0 >ab" + PrintDoc::Ref(inizioForm, form->Index()) + PrintDoc::Ref(inputStat, field->Index()) +
           PrintDoc::Ref(bottoneCGI, button->Index()) + PrintDoc::Ref(multiMedia, video->Index()) + "cd");
    ASSERT_TRUE(Print({0}).ok);
    EXPECT_TRUE(canvas.pictures.empty());
    // The objects split the text into two runs but draw nothing of their own.
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0].text, "ab");
    EXPECT_EQ(canvas.texts[1].text, "cd");
    EXPECT_EQ(canvas.texts[1].x, canvas.texts[0].x + 20);   // the fields took no room
}

TEST_F(Pagination, BackgroundsOnlyWhenAsked)
{
    // Forty-five lines make three sheets: 20, 20 and 5.
    TUVAtesto* page = d.Page(NumberedLines(45));
    page->SetI32(page::kBackgroundColour, 0x00FF00);
    ASSERT_TRUE(Print({0}).ok);
    // A background colour on the page prints nothing while backgrounds are off, the default.
    EXPECT_TRUE(canvas.fills.empty());

    RecordingCanvas on{800, HeightFor(20)};
    PrintChoices c = NoMargins();
    c.backgrounds = true;
    // The same document printed again with backgrounds on.
    ASSERT_TRUE(PrintJob::Run(d.doc, on, d.messages, {0}, c).ok);
    ASSERT_EQ(on.fills.size(), 3u);   // the whole of every sheet
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(on.fills[static_cast<std::size_t>(k)].sheet, k);
        // With zero margins each fill covers the whole 800 by 328 sheet.
        EXPECT_EQ(on.fills[static_cast<std::size_t>(k)].rect, (PrintRect{0, 0, 800, HeightFor(20)}));
        EXPECT_EQ(on.fills[static_cast<std::size_t>(k)].colour, 0x00FF00);
    }
}

TEST_F(Pagination, ABackgroundPictureIsOneTiledFillPerSheetAndNoneOfNoSize)
{
    TUVAoggetto* pic = d.Picture();
    TUVAtesto* page = d.Page(NumberedLines(45));
    page->SetI32(page::kBackgroundImage, pic->Index());
    PrintChoices c = NoMargins();
    c.backgrounds = true;
    ASSERT_TRUE(Print({0}, c).ok);
    // One tiled fill per sheet, in sheet order.
    ASSERT_EQ(canvas.tiles.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(canvas.tiles[static_cast<std::size_t>(k)].sheet, k);

    // At the smallest image scale the 1-pixel picture has no printed size: no tiles.
    RecordingCanvas small{800, HeightFor(20)};
    // c still has backgrounds on; only the scale changes.
    c.imageScale = 20;
    ASSERT_TRUE(PrintJob::Run(d.doc, small, d.messages, {0}, c).ok);
    EXPECT_TRUE(small.tiles.empty());
    EXPECT_TRUE(small.fills.empty());   // a transparent picture has no colour under it
}

TEST_F(Pagination, CellBackgroundsOnlyWithTableBackgrounds)
{
    TUVAoggetto* table = d.Table(2, 2, 0, 0);
    CellBackgrounds bg(2, 2);
    // Two of the four cells get colours; the other two stay transparent.
    bg.Set(0, 1, 0x0000FF);
    bg.Set(1, 0, 0x00FF00);
    bg.ToObject(*table);
    d.Page("<Z S0 >" + PrintDoc::Ref(tabellaHtml, table->Index()) + "<Z S1 >a<T><Z S1 >b<T><Z S1 >c<T><Z S1 >d<T>");
    ASSERT_TRUE(Print({0}).ok);
    // Cell colours stay off unless table backgrounds are asked for.
    EXPECT_TRUE(canvas.fills.empty());
    EXPECT_EQ(canvas.TextOf(), "abcd");

    RecordingCanvas on{800, HeightFor(20)};
    PrintChoices c = NoMargins();
    c.tableBackgrounds = true;
    ASSERT_TRUE(PrintJob::Run(d.doc, on, d.messages, {0}, c).ok);
    ASSERT_EQ(on.fills.size(), 2u);   // the transparent cells paint nothing
    // Fills come in row order: row 0's cell before row 1's.
    EXPECT_EQ(on.fills[0].colour, 0x0000FF);
    EXPECT_EQ(on.fills[1].colour, 0x00FF00);
    // Cell (0, 1) stands right of cell (1, 0) and above it.
    EXPECT_GT(on.fills[0].rect.x, on.fills[1].rect.x);
    EXPECT_LT(on.fills[0].rect.y, on.fills[1].rect.y);
    EXPECT_EQ(on.fills[0].rect.width, on.fills[1].rect.width);   // two 50% columns
}

TEST_F(Pagination, NumbersRestartAndBulletsAreMarkers)
{
    // N6 paragraphs are numbered and N10 is a bullet; the plain paragraph between them ends the
    // list, so "again" restarts at 1.
    d.Page("<Z S0 N6 >one<Z S0 N6 >two<Z S0 >plain<Z S0 N6 >again<Z S0 N10 >dot");
    ASSERT_TRUE(Print({0}).ok);
    ASSERT_EQ(canvas.markers.size(), 4u);
    EXPECT_EQ(canvas.markers[0].text, "1. ");
    EXPECT_EQ(canvas.markers[1].text, "2. ");
    EXPECT_EQ(canvas.markers[2].text, "1. ");
    EXPECT_TRUE(canvas.markers[3].bullet);
}

TEST_F(Pagination, MarginsThatLeaveNoRoomAreRefusedBeforeTheJob)
{
    d.Page(NumberedLines(3));
    PrintChoices c;
    c.margins = PrintMargins{12000, 1000, 12000, 1000};   // wider than the 800-pixel sheet
    // The sheet is 800 * 2540 / 96 = 21166 hundredths wide, less than the 24000 asked for by left
    // and right together.
    const auto r = Print({0}, c);
    // The refusal comes before any job, so the canvas never sees BeginJob.
    EXPECT_FALSE(r.started);
    EXPECT_EQ(canvas.jobs, 0);
    ASSERT_FALSE(d.messages.Messages().empty());
    EXPECT_EQ(d.messages.Messages().back().text, std::string(kNoRoomForText));
}

TEST_F(Pagination, AMissingPageIsToldAndTheOthersPrint)
{
    d.Page(NumberedLines(2));
    // Page 7 does not exist; page 0 does.
    const auto r = Print({7, 0});
    EXPECT_TRUE(r.started);
    // One failed page makes the whole result not ok while the job still ran.
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(r.pages[0].outcome, PrintOutcome::NoPage);
    EXPECT_EQ(r.pages[1].outcome, PrintOutcome::Printed);
    EXPECT_EQ(d.messages.Messages().front().text, std::string(kInvalidRiempi));
    EXPECT_EQ(canvas.TextOf(), "L000 L001 ");
    // The job is still ended once.
    EXPECT_EQ(canvas.ended, 1);
}

TEST_F(Pagination, DefaultPagesAreEveryLivePageWithoutAPredefinedOrder)
{
    d.Page("<Z S0 >a");
    d.Page("<Z S0 >b");
    d.Page("<Z S0 >c");
    // Clearing page 1 makes it no longer a live page.
    d.doc.GetPage(1)->Clear();   // a deleted placeholder
    // The live pages 0 and 2, in index order.
    EXPECT_EQ(PrintJob::DefaultPages(d.doc), (std::vector<int>{0, 2}));
}

TEST(PageList, ReadsNumbersAndRanges)
{
    EXPECT_EQ(PrintJob::ParsePageList("3,0,2"), (std::vector<int>{3, 0, 2}));
    // Ranges include both ends: 1-3 gives 1, 2 and 3.
    EXPECT_EQ(PrintJob::ParsePageList("1-3,7"), (std::vector<int>{1, 2, 3, 7}));
    // An empty list, an empty item, a descending range, a negative number or a word each yield no
    // list.
    EXPECT_FALSE(PrintJob::ParsePageList(""));
    EXPECT_FALSE(PrintJob::ParsePageList("1,,2"));
    EXPECT_FALSE(PrintJob::ParsePageList("3-1"));
    EXPECT_FALSE(PrintJob::ParsePageList("-1"));
    EXPECT_FALSE(PrintJob::ParsePageList("two"));
}

} // namespace
} // namespace quor::printtest
