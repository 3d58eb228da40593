// SiteTest.cpp: following the links of a start page, importing the pages
// found and joining the links between them; progress and stopping.
#include "HtmlImportFixture.h"

#include "core/conversion/TUVAtoHtml.h"
#include "core/conversion/htmlimport/ImportScope.h"
#include "core/conversion/htmlimport/LinkCollector.h"
#include "core/conversion/htmlimport/LocalFiles.h"

namespace quor::testing {
namespace {

// Fixture that writes a small site under root: a start page, pages it links to and pages two links
// away, so tests can check how many levels of links are followed and which link targets are
// listed.
class SiteTest : public HtmlImportTest {
protected:
    SiteTest()
    {
        // The start page links to a.html, to B.HTM (which matches the file written as b.htm), to
        // an external address, to a missing c.txt, to an image and to a frame; Names(2) shows that
        // only the external address and the image are left off the list.
        start = Write("start.html", "<a href=a.html>a</a><a href=\"B.HTM\">b</a><a href=http://x.org/y.html>web</a>"
                                    "<a href=c.txt>missing</a><img src=pic.gif><frame src=frame.html>");
        Write("a.html", "<a href=deep.html>deep</a><a href=start.html>back</a>");
        // The BASE element makes the relative link x.html resolve to sub/x.html, which is listed
        // at three levels.
        Write("b.htm", "<base href=\"sub/\"><a href=x.html>x</a>");
        Write("frame.html", "frame");
        Write("sub/x.html", "x");
        Write("deep.html", "<a href=deeper.html>deeper</a>");
        Write("deeper.html", "deepest");
    }
    // Sets the number of link levels, then lists the files SiteFiles finds from the start page as
    // forward-slash paths relative to the root.
    std::vector<std::string> Names(int levels)
    {
        importer.Options.levels = levels;
        std::vector<std::string> names;
        // The root is made canonical first, because lexically_relative only gives a short relative
        // name when both paths are written the same way.
        const fs::path base = fs::canonical(root);
        for (const std::string& f : importer.SiteFiles(start))
            names.push_back(fs::path(f).lexically_relative(base).generic_string());
        return names;
    }
    std::string start;
};

// Levels 0 and 1 both give only the start page; 2 adds the start page's own links in page order; 3
// adds what those pages link to. The start page, linked back from a.html, is listed once, and
// deeper.html, three links away, is never reached here.
TEST_F(SiteTest, LevelsOfLinksFollowed)
{
    EXPECT_EQ(Names(0), (std::vector<std::string>{"start.html"}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"start.html"}));
    EXPECT_EQ(Names(2), (std::vector<std::string>{"start.html", "a.html", "b.htm", "c.txt", "frame.html"}));
    EXPECT_EQ(Names(3), (std::vector<std::string>{"start.html", "a.html", "b.htm", "c.txt", "frame.html", "deep.html",
                                                  "sub/x.html"}));
}

TEST_F(SiteTest, ImportedPagesLinkToEachOther)
{
    importer.Options.levels = 3;
    result = importer.ImportSite(start);
    // c.txt is missing: listed, reported, not made.
    ASSERT_EQ(result.pages.size(), 6u);
    const int a = result.pages[1].index;
    const int b = result.pages[2].index;
    const std::string text = Text(result.pages[0].index);
    // A link to an imported page becomes its page reference tag, then the link text, then <%>.
    EXPECT_NE(text.find(RefTag(MakeRef(testoHtml, a)) + "a<%>"), std::string::npos) << text;
    EXPECT_NE(text.find(RefTag(MakeRef(testoHtml, b)) + "b<%>"), std::string::npos) << text;
    // The link to the page that is not there stays an automatic import.
    EXPECT_NE(text.find("<$0a"), std::string::npos) << text;
    // deep.html links to deeper.html, which was not imported.
    EXPECT_NE(Text(result.pages[1].index).find(RefTag(MakeRef(testoHtml, result.pages[0].index)) + "back"),
              std::string::npos);
}

// Two levels list five files, so each progress call reports a total of 5.
TEST_F(SiteTest, ProgressAndStop)
{
    importer.Options.levels = 2;
    std::vector<std::pair<int, int>> steps;
    importer.OnProgress = [&](int page, int total) {
        steps.emplace_back(page, total);
        // Asking to stop while page 2 is reported leaves only pages 0 and 1 made.
        if (page == 2)
            importer.RequestStop();
    };
    result = importer.ImportSite(start);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.pages.size(), 2u);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 5}, {1, 5}, {2, 5}}));
    // The next run is not stopped.
    importer.OnProgress = nullptr;
    // Two levels list five files; without c.txt, four pages are made.
    EXPECT_EQ(importer.ImportSite(start).pages.size(), 4u); // c.txt is missing
}

// The first file does not exist, yet each of the two files reports phase 1 once.
TEST_F(SiteTest, ConverterImportsAsTheDialogDoes)
{
    TUVAtoHtml conv;
    conv.LinkedUVAset = &doc;
    std::vector<int> phases;
    conv.OnExpProgress = [&](TUVAconv&, int, int, int phase) { phases.push_back(phase); };
    const std::string long_page = Write("long.html", std::string(20000, 'w'));
    // With preview on, the 20000-character page is stored with a text between 5000 and 5099
    // characters long.
    conv.ImpPreview = true;
    const int first = conv.ImportFiles({(root / "nothing.html").string(), long_page}, false);
    EXPECT_EQ(phases, (std::vector<int>{1, 1}));
    ASSERT_NE(doc.GetPage(first), nullptr);
    std::string t = doc.GetPage(first)->Text();
    EXPECT_LT(t.size(), 5100u);
    EXPECT_GT(t.size(), 4999u);
}

} // namespace
} // namespace quor::testing
