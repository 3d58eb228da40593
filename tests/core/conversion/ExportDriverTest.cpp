// ExportDriverTest.cpp: the export driver writing a site into a folder: which
// files, in which phases, each once; safety of names; failures reported.
#include "HtmlExportFixture.h"

#include "core/model/HeaderLayout.h"

#include <sys/stat.h>

namespace quor::testing {
namespace {

// Each test exports into a folder named site inside its own temporary folder and records every
// progress call in order.
class ExportDriverTest : public HtmlExportTest {
protected:
    void SetUp() override
    {
        conv.ExportPath = (out.Path() / "site").string();
        // Each recorded step holds the item number, the total and the phase.
        conv.OnExpProgress = [this](TUVAconv&, int pag, int tot, int phase) {
            progress.push_back({pag, tot, phase});
        };
    }
    // This lists every page object, deleted ones included. The first test shows that a deleted
    // page produces no file.
    std::vector<int> AllPages() const
    {
        std::vector<int> v;
        for (int i = 0; i < doc.ObjectCount(testoHtml); ++i)
            v.push_back(i);
        return v;
    }
    std::filesystem::path Site() const { return out.Path() / "site"; }

    struct Step {
        int pag, tot, phase;
        bool operator==(const Step&) const = default;
    };
    TempFolder out;
    std::vector<Step> progress;
};

// A small site: the cover page and page 1 show the same picture, page 1
// links an attached file and shows page 3 in a floating frame, page 2 is
// deleted.
TEST_F(ExportDriverTest, WritesEachPageFrameDocumentAndResourceOnce)
{
    TUVAoggetto* pic = AddPicture("photo.gif", "GIF89a-bytes");
    TUVAoggetto* file = AddFile("notes.txt", "hello");
    TUVAoggetto* frame = Add(inputStat, 18);
    // Field 108 names the page the floating frame shows, here page 3. The byte at 116 is set to 0,
    // as in every frame of these tests.
    frame->SetI32(108, 3);
    frame->SetU8(116, 0);
    AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(pic)->Index()));
    AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(pic)->Index()) + Ref(genLink, file->Index()) + "f<%>" +
            Ref(inputStat, frame->Index()));
    TUVAtesto* gone = AddPage("<Z S0 >deleted");
    AddPage("<Z S0 >framed");
    gone->Clear();

    // The cover page becomes ab_index.html, pages 1 and 3 become ab_000001 and ab_000003, and page
    // 3's frame document is ab-000003. The picture placed on two pages is written once, and
    // deleted page 2 gets no file.
    ASSERT_TRUE(conv.ExportPages(AllPages())) << conv.LastError();
    EXPECT_EQ(FilesBelow(Site()), (std::vector<std::string>{"ab-000003.html", "ab_000001.html", "ab_000003.html",
                                                             "ab_g000000.txt", "ab_i000000.gif", "ab_index.html",
                                                             "ab_style.css"}));
    // Files are written style sheet first, then pages, then frame documents, then resources.
    EXPECT_EQ(conv.WrittenFiles(),
              (std::vector<std::string>{"ab_style.css", "ab_index.html", "ab_000001.html", "ab_000003.html",
                                        "ab-000003.html", "ab_i000000.gif", "ab_g000000.txt"}));
    EXPECT_EQ(ReadFile(Site() / "ab_i000000.gif"), "GIF89a-bytes");
    EXPECT_EQ(ReadFile(Site() / "ab_g000000.txt"), "hello");
    EXPECT_TRUE(conv.ExportErrors().empty());
    // Phase 1 counts the three live pages, phase 2 the one frame document and phase 3 the two
    // resources, each step numbered from 0.
    EXPECT_EQ(progress, (std::vector<Step>{{0, 3, 1}, {1, 3, 1}, {2, 3, 1}, {0, 1, 2}, {0, 2, 3}, {1, 2, 3}}));
}

TEST_F(ExportDriverTest, AnEmptyPageListWritesOnlyTheStyleSheet)
{
    AddPages(2);
    ASSERT_TRUE(conv.ExportPages({}));
    EXPECT_EQ(FilesBelow(Site()), std::vector<std::string>{"ab_style.css"});
}

TEST_F(ExportDriverTest, PicturesGoIntoImagesWhenAsked)
{
    TUVAoggetto* pic = AddPicture("p.png");
    AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(pic)->Index()));
    conv.ExpSepImage = true;
    conv.ExpTipoExt = TExpTipoExt::etHtm;
    ASSERT_TRUE(conv.ExportPages(AllPages()));
    // ExpSepImage moves pictures into images/ and the page refers to them there, while etHtm gives
    // pages the .htm extension.
    EXPECT_EQ(FilesBelow(Site()), (std::vector<std::string>{"ab_index.htm", "ab_style.css", "images/ab_i000000.png"}));
    EXPECT_NE(ReadFile(Site() / "ab_index.htm").find("<IMG SRC=\"images/ab_i000000.png\""), std::string::npos);
}

// Frame documents met while writing frame documents are written as well, so
// every SRC of the site resolves.
TEST_F(ExportDriverTest, NestedFloatingFramesGetTheirFrameDocuments)
{
    TUVAoggetto* outer = Add(inputStat, 18);
    outer->SetI32(108, 1);
    outer->SetU8(116, 0);
    TUVAoggetto* inner = Add(inputStat, 18);
    inner->SetI32(108, 2);
    inner->SetU8(116, 0);
    AddPage("<Z S0 >" + Ref(inputStat, outer->Index()));
    AddPage("<Z S0 >" + Ref(inputStat, inner->Index()));
    AddPage("<Z S0 >leaf");
    // Only page 0 is exported, yet both frame documents appear, because page 2's is found while
    // writing page 1's. Pages 1 and 2 get no page files of their own.
    ASSERT_TRUE(conv.ExportPages({0}));
    EXPECT_EQ(FilesBelow(Site()),
              (std::vector<std::string>{"ab-000001.html", "ab-000002.html", "ab_index.html", "ab_style.css"}));
}

TEST_F(ExportDriverTest, NothingIsWrittenOutsideTheExportFolder)
{
    // The prefix, picture name, file name and alias all try to climb out with .. parts, in either
    // slash style.
    doc.SetExpPrefix("../../esc");
    TUVAoggetto* pic = AddPicture("..\\..\\evil.gif");
    TUVAoggetto* file = AddFile("../../../tmp/x.txt");
    TUVAtesto* page = AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(pic)->Index()) + Ref(genLink, file->Index()) + "x<%>");
    records::PageRecord(page->Record().data()).SetAlias("../../redirect.htm");
    conv.ExpOrigName = true;
    conv.WriteRedirects = true;
    ASSERT_TRUE(conv.ExportPages(AllPages())) << conv.LastError();
    // Each name keeps only its last part, so everything lands directly in site. ExpOrigName keeps
    // evil.gif and x.txt, and WriteRedirects writes the alias redirect.htm.
    EXPECT_EQ(FilesBelow(out.Path()), (std::vector<std::string>{"site/esc_index.html", "site/esc_style.css",
                                                                 "site/evil.gif", "site/redirect.htm", "site/x.txt"}));
}

TEST_F(ExportDriverTest, RedirectPagesNeverReplaceExportedFiles)
{
    AddPage("<Z S0 >cover");
    TUVAtesto* page = AddPage("<Z S0 >x");
    // The alias differs from the cover's file name only in case.
    records::PageRecord(page->Record().data()).SetAlias("AB_INDEX.html");
    conv.WriteRedirects = true;
    ASSERT_TRUE(conv.ExportPages(AllPages()));
    // The cover page survives, and the clash is recorded as one export error.
    EXPECT_NE(ReadFile(Site() / "ab_index.html").find("cover"), std::string::npos);
    ASSERT_EQ(conv.ExportErrors().size(), 1u);
}

TEST_F(ExportDriverTest, AResourceThatCannotBeWrittenIsReported)
{
    TUVAoggetto* a = AddPicture("a.gif", "A");
    TUVAoggetto* b = AddPicture("b.gif", "B");
    AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(a)->Index()) + Ref(immagineNew, AddPlacement(b)->Index()));
    // A folder where the first picture should go makes its file impossible to write.
    std::filesystem::create_directories(Site() / "ab_i000000.gif");
    // The export still succeeds: the failure is recorded, the second picture is written, and one
    // warning message is raised.
    ASSERT_TRUE(conv.ExportPages(AllPages()));
    EXPECT_EQ(ReadFile(Site() / "ab_i000001.gif"), "B");
    ASSERT_EQ(conv.ExportErrors().size(), 1u);
    EXPECT_NE(conv.ExportErrors()[0].find("ab_i000000.gif"), std::string::npos);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Warning);
}

TEST_F(ExportDriverTest, AFolderThatCannotBeMadeStopsTheExport)
{
    AddPages(1);
    std::ofstream(out.Path() / "file") << "x";
    // A regular file stands where a folder is needed, so the folder cannot be made.
    conv.ExportPath = (out.Path() / "file" / "site").string();
    EXPECT_FALSE(conv.ExportPages(AllPages()));
    // The export fails before writing anything, and LastError begins with the directory message.
    EXPECT_TRUE(conv.LastError().starts_with("Error creating directory: \"")) << conv.LastError();
    EXPECT_TRUE(conv.WrittenFiles().empty());
}

// The browser preview of one page writes every file the page shows: its
// pictures (roll-over picture too), the files it links, the frame documents
// of its floating frames and the pictures those show; nothing of the pages
// it does not show.
TEST_F(ExportDriverTest, ExportPageWritesEverythingThePageShows)
{
    TUVAoggetto* pic = AddPicture("photo.gif", "GIF89a-photo");
    TUVAoggetto* over = AddPicture("over.gif", "GIF89a-over");
    TUVAoggetto* framedPic = AddPicture("framed.gif", "GIF89a-framed");
    TUVAoggetto* unused = AddPicture("unused.gif");
    TUVAoggetto* file = AddFile("notes.txt", "hello");
    TUVAoggetto* frame = Add(inputStat, 18);
    frame->SetI32(108, 1);
    frame->SetU8(116, 0);
    TUVAoggetto* placement = AddPlacement(pic);
    // Offset 9 of the placement holds the roll-over picture, which is written as ab_i000001.
    placement->SetI32(9, over->Index());
    AddPage("<Z S0 >" + Ref(immagineNew, placement->Index()) + Ref(genLink, file->Index()) + "notes<%>" +
            Ref(inputStat, frame->Index()));
    AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(framedPic)->Index()));
    AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(unused)->Index()));

    // Exporting one page writes its frame document and the picture shown there, numbered
    // ab_i000002. The picture of page 2, which page 0 never shows, is left out.
    ASSERT_TRUE(conv.ExportPage(0)) << conv.LastError();
    EXPECT_EQ(FilesBelow(Site()), (std::vector<std::string>{"ab-000001.html", "ab_g000000.txt", "ab_i000000.gif",
                                                             "ab_i000001.gif", "ab_i000002.gif", "ab_index.html",
                                                             "ab_style.css"}));
    EXPECT_EQ(ReadFile(Site() / "ab_i000000.gif"), "GIF89a-photo");
    EXPECT_EQ(ReadFile(Site() / "ab_i000001.gif"), "GIF89a-over");
    EXPECT_EQ(ReadFile(Site() / "ab_i000002.gif"), "GIF89a-framed");
    EXPECT_EQ(ReadFile(Site() / "ab_g000000.txt"), "hello");
    EXPECT_TRUE(messages.Messages().empty());
}

// A picture taken from a file on disk that is a fifo is reported as
// unreadable; the export never waits for a writer.
TEST_F(ExportDriverTest, APictureFileThatIsAFifoIsReportedNotWaitedFor)
{
    const std::string fifo = (out.Path() / "pipe.gif").string();
    // mkfifo creates a named pipe, and opening one for reading alone blocks until a writer opens
    // it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TUVAoggetto* pic = Add(immagine, 0);
    pic->SetFileName("pipe.gif");
    pic->SetExternalFile(fifo);
    AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(pic)->Index()));
    // The export still succeeds: the picture is left out, and a single error names the output
    // file.
    ASSERT_TRUE(conv.ExportPages(AllPages())) << conv.LastError();
    EXPECT_EQ(FilesBelow(Site()), (std::vector<std::string>{"ab_index.html", "ab_style.css"}));
    EXPECT_EQ(conv.ExportErrors(),
              std::vector<std::string>{"Error reading \"ab_i000000.gif\" from the hypertext; file not written."});
}

TEST_F(ExportDriverTest, ExportPageCollectsWithoutWritingResources)
{
    TUVAoggetto* pic = AddPicture("p.gif");
    TUVAoggetto* frame = Add(inputStat, 18);
    frame->SetI32(108, 1);
    frame->SetU8(116, 0);
    AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(pic)->Index()) + Ref(inputStat, frame->Index()));
    AddPage("<Z S0 >framed");
    // This form fills collected with the resources found instead of writing them, and fills pages
    // with the pages written, here the page itself and its frame document.
    ExportList collected, pages;
    ASSERT_TRUE(conv.ExportPage(collected, pages, 0));
    EXPECT_EQ(FilesBelow(Site()), (std::vector<std::string>{"ab-000001.html", "ab_index.html", "ab_style.css"}));
    ASSERT_EQ(collected.Size(), 1u);
    EXPECT_EQ(collected[0], pic);
    EXPECT_EQ(pages.Size(), 2u);
    // The first progress step reported here is {1, 1, 1}.
    EXPECT_EQ(progress.front(), (Step{1, 1, 1}));
}

} // namespace
} // namespace quor::testing
