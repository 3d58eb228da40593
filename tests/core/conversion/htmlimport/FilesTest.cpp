// FilesTest.cpp: which files an import reads: regular files only, within the
// start page's folder tree unless the start page names them, found with other
// capitals or with %-escapes; missing files are reported and the import goes on.
#include "HtmlImportFixture.h"

#include "core/model/records/PlacementRecord.h"

#include <sys/stat.h>

namespace quor::testing {
namespace {

class ImportFilesTest : public HtmlImportTest {
protected:
    // The image (kind 5) shown by the n-th placement.
    TUVAoggetto* PictureOfPlacement(std::size_t n)
    {
        const auto placements = Live(immagineNew);
        if (n >= placements.size())
            return nullptr;
        return doc.GetObject(immagine, records::ConstPlacementRecord(placements[n]->Record().data()).Image());
    }
    bool Reported(std::string_view part) const
    {
        for (const auto& p : result.problems)
            if (p.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(ImportFilesTest, OtherCapitalsAndEscapesAreFoundExactNameFirst)
{
    WriteGif("pics/logo.gif", 0xFF0000FF);
    WriteGif("x.gif", 0x00FF00FF);
    WriteGif("X.gif", 0x0000FFFF);
    WriteGif("my pic.gif", 0x808080FF);
    MarkupOf("<img src=Pics/LOGO.Gif><img src=X.gif><img src=x.gif><img src=\"my%20pic.gif\">");
    ASSERT_EQ(Live(immagineNew).size(), 4u);
    EXPECT_EQ(PictureOfPlacement(0)->GetName(), "logo");
    EXPECT_EQ(PictureOfPlacement(1)->GetName(), "X");
    // "x.gif" is another picture (stored under another name: "X" is taken).
    EXPECT_NE(PictureOfPlacement(2), PictureOfPlacement(1));
    EXPECT_EQ(Live(immagine).size(), 4u);
    EXPECT_EQ(PictureOfPlacement(3)->GetName(), "my pic");
    EXPECT_TRUE(result.problems.empty());
}

TEST_F(ImportFilesTest, DevicesAndFifosAreNeverRead)
{
    ASSERT_EQ(::mkfifo((root / "pipe.gif").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((root / "pipe.css").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((root / "pipe.html").c_str(), 0600), 0);
    const std::string m = MarkupOf("<img src=pipe.gif><link rel=stylesheet href=pipe.css>"
                                   "<img src=\"/dev/zero\"><table background=/dev/urandom><tr><td>cell</table>done");
    EXPECT_NE(MarkupText::PlainText(m, "|").find("done"), std::string::npos);
    EXPECT_TRUE(Reported("pipe.gif"));
    EXPECT_TRUE(Reported("pipe.css"));
    EXPECT_TRUE(Reported("/dev/zero"));
    EXPECT_TRUE(Live(immagine).empty());
    // A fifo given as a page to import is skipped too.
    result = importer.ImportFiles({(root / "pipe.html").string(), Write("ok.html", "fine")});
    ASSERT_EQ(result.pages.size(), 1u);
    EXPECT_TRUE(Reported("pipe.html"));
}

TEST_F(ImportFilesTest, OnlyTheStartPageMayNameFilesOutsideItsFolder)
{
    WriteGif("outside.gif", 0xFF0000FF);
    WriteGif("site/inside.gif", 0x00FF00FF);
    fs::create_symlink(root / "outside.gif", root / "site" / "link.gif");
    Write("site/sub/page.html", "<img src=../inside.gif><img src=../../outside.gif><img src=../link.gif>"
                                "<link rel=stylesheet href=../../outside.css>text");
    Write("outside.css", "DIV.s9 {\nfont-size:30pt; }\nA.s9 { }\n");
    const std::string start = Write("site/start.html", "<img src=../outside.gif><a href=sub/page.html>next</a>");
    importer.Options.levels = 2;
    result = importer.ImportSite(start);
    ASSERT_EQ(result.pages.size(), 2u);
    // The start page's own picture outside the folder is read (it names it
    // itself); the linked page gets only the picture inside the tree.
    EXPECT_EQ(Live(immagine).size(), 2u);
    EXPECT_EQ(Live(immagineNew).size(), 2u);
    EXPECT_TRUE(Reported("Outside the folder of the start page, not read: " + (fs::canonical(root) / "outside.gif").string()));
    EXPECT_TRUE(Reported("outside.css"));
    EXPECT_EQ(Live(stileParagrafo).size(), 2u);
    EXPECT_NE(MarkupText::PlainText(Text(result.pages[1].index), "|").find("text"), std::string::npos);
}

TEST_F(ImportFilesTest, MissingFilesAreReportedAndTheImportGoesOn)
{
    const std::string first = Write("one.html", "<img src=gone.gif><link rel=stylesheet href=gone.css>one");
    result = importer.ImportFiles({first, (root / "absent.html").string(), Write("two.html", "two")});
    ASSERT_EQ(result.pages.size(), 2u);
    EXPECT_EQ(result.firstPage, result.pages[0].index);
    EXPECT_TRUE(Reported("gone.gif"));
    EXPECT_TRUE(Reported("gone.css"));
    EXPECT_TRUE(Reported("absent.html"));
    EXPECT_EQ(MarkupText::PlainText(Text(result.pages[1].index), "|"), "two");
}

TEST_F(ImportFilesTest, ProblemsAreShownOnceAtTheEnd)
{
    importer.Options.reportProblems = true;
    ImportHtml("<img src=gone.gif><img src=gone.gif>&#26085;");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Warning);
    EXPECT_NE(messages.Messages()[0].text.find("gone.gif"), std::string::npos);
    EXPECT_NE(messages.Messages()[0].text.find("1 characters"), std::string::npos);
}

} // namespace
} // namespace quor::testing
