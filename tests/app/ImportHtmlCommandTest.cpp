// ImportHtmlCommandTest.cpp: quor import-html.
#include "ExportHtmlFixture.h"

#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"

#include <sstream>

namespace quor::apptest {
namespace {

// Each test gets a temporary directory with a three-page site. index.html links to next.html and
// to a picture that is never written; next.html links back to index.html and on to third.html;
// third.html has no title element.
class ImportHtmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep parallel test processes, and tests within
        // one process, out of each other's directories.
        dir = fs::temp_directory_path() / ("quor-import-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run with the same process id and test name left behind, so
        // every test starts from exactly the three files written below.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write("site/index.html", "<html><head><title>Start</title></head><body><p>Hello <a href=\"next.html\">next</a>"
                                 "<img src=\"missing.gif\"></body></html>");
        // next.html has no html or body element, so the importer must accept a bare fragment that
        // still carries a head with a title.
        Write("site/next.html", "<head><title>Next</title></head><p>Second <a href=\"index.html\">back</a> <a href=\"third.html\">on</a>");
        Write("site/third.html", "<p>Third");
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string& name, const std::string& text)
    {
        fs::create_directories((dir / name).parent_path());
        // Binary mode writes the text byte for byte. The temporary stream is flushed and closed at
        // the end of the statement, before any import runs.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        // getline drops each '\n', and a trailing newline adds no empty entry: "a\nb\n" gives
        // {"a", "b"}.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Titles of the live pages of a saved hypertext.
    static std::vector<std::string> Titles(const fs::path& file)
    {
        TUVAset doc;
        std::vector<std::string> titles;
        // An unreadable or missing file gives an empty list, so the comparison fails instead of
        // crashing.
        if (!doc.LoadFromFile(file.string()))
            return titles;
        // Walks every index below ObjectCount(testoHtml) in order and skips null or deleted pages,
        // so titles come out in page-index order.
        for (int i = 0; i < doc.ObjectCount(testoHtml); ++i) {
            if (TUVAtesto* page = doc.GetPage(i); page && !page->IsDeleted())
                titles.push_back(page->Title());
        }
        return titles;
    }

    fs::path dir;
};

TEST_F(ImportHtmlTest, ImportsOnePageAndSaves)
{
    const fs::path out = dir / "one.uva";
    const RunResult r = Quor("import-html " + Quote(dir / "site/index.html") + " " + Quote(out), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Each imported page gives one stdout line: its page index, a space, and the canonical path of
    // its source.
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"0 " + fs::canonical(dir / "site/index.html").string()}));
    EXPECT_NE(r.err.find("missing.gif"), std::string::npos) << r.err;
    EXPECT_EQ(Titles(out), (std::vector<std::string>{"Start"}));
}

TEST_F(ImportHtmlTest, FollowsLinksAsDeepAsAsked)
{
    const fs::path out = dir / "site.uva";
    // Without --levels, only index.html and next.html are imported: index is page 0, next is
    // reached through one link, and third.html, two links away, is not.
    RunResult r = Quor("import-html --follow-links " + Quote(dir / "site/index.html") + " " + Quote(out), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 2u) << r.out;
    EXPECT_EQ(Titles(out), (std::vector<std::string>{"Start", "Next"}));
    // The output file now exists, so --yes is needed. Exactly three titles afterwards shows the
    // file is replaced, not appended to. Third.html has no title, so its page is named "Untitled".
    r = Quor("import-html --yes --follow-links --levels 3 " + Quote(dir / "site/index.html") + " " + Quote(out), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Titles(out), (std::vector<std::string>{"Start", "Next", "Untitled"}));
    // The pages link to each other.
    TUVAset doc;
    ASSERT_TRUE(doc.LoadFromFile(out.string()));
    // The "next" anchor on page 0 must become link markup inside the page text, not stay as the
    // file name next.html.
    EXPECT_NE(doc.GetPage(0)->Text().find("<$00000001>next<%>"), std::string::npos) << doc.GetPage(0)->Text();
}

TEST_F(ImportHtmlTest, NeverReplacesAnotherFileUnasked)
{
    const fs::path out = dir / "taken.uva";
    std::ofstream(out) << "precious";
    RunResult r = Quor("import-html " + Quote(dir / "site/third.html") + " " + Quote(out), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");

    // With --yes the foreign file is overwritten, and it then holds only third.html's page, titled
    // "Untitled".
    r = Quor("import-html --yes " + Quote(dir / "site/third.html") + " " + Quote(out), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Into the same file: no question, the pages are added.
    r = Quor("import-html " + Quote(dir / "site/next.html") + " " + Quote(out) + " --into " + Quote(out), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 1u);
    EXPECT_EQ(Titles(out), (std::vector<std::string>{"Untitled", "Next"}));
}

TEST_F(ImportHtmlTest, UsageErrorsAndFailures)
{
    // Status 2 marks usage errors: missing arguments, a non-numeric or out-of-range --levels,
    // --into without a value, and an unknown option.
    EXPECT_EQ(Quor("import-html", dir).status, 2);
    EXPECT_EQ(Quor("import-html a.html", dir).status, 2);
    EXPECT_EQ(Quor("import-html a.html b.uva --levels x", dir).status, 2);
    EXPECT_EQ(Quor("import-html a.html b.uva --levels 201", dir).status, 2);
    EXPECT_EQ(Quor("import-html a.html b.uva --into", dir).status, 2);
    EXPECT_EQ(Quor("import-html a.html b.uva --frames", dir).status, 2);
    // Status 1 marks failures after parsing: an absent source, a directory as source, or an absent
    // --into file. In each case no output file may be created.
    RunResult r = Quor("import-html " + Quote(dir / "absent.html") + " " + Quote(dir / "x.uva"), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(dir / "x.uva"));
    r = Quor("import-html " + Quote(dir / "site") + " " + Quote(dir / "x.uva"), dir);
    EXPECT_EQ(r.status, 1);
    r = Quor("import-html " + Quote(dir / "site/index.html") + " " + Quote(dir / "x.uva") + " --into " +
                 Quote(dir / "absent.uva"),
             dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(dir / "x.uva"));
}

TEST_F(ImportHtmlTest, ExportedSiteImportsAgain)
{
    RichHypertext rich;
    const fs::path file = dir / "rich.uva";
    rich.Build(file);
    ASSERT_EQ(Quor("export-html " + Quote(file) + " " + Quote(dir / "web"), dir).status, 0);
    const fs::path out = dir / "back.uva";
    // The exported site's index page is the start, and ten levels are enough to reach the exported
    // pages from it.
    const RunResult r =
        Quor("import-html --follow-links --levels 10 " + Quote(dir / "web" / "site_index.htm") + " " + Quote(out), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(Lines(r.out).size(), 3u) << r.out;
    // The angle brackets in the first page's title must survive HTML escaping on export and
    // unescaping on import.
    EXPECT_EQ(Titles(out).front(), "Cover <page>");
}

} // namespace
} // namespace quor::apptest
