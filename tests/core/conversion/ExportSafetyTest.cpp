// ExportSafetyTest.cpp: what an export may replace in its folder: never the
// hypertext's own files, never a file a link points to, existing files only
// after one question; and a write that fails leaves nothing half written.
#include "HtmlExportFixture.h"

#include "core/model/file/OutputFile.h"

#include <sys/stat.h>

namespace quor::testing {
namespace {

namespace fs = std::filesystem;

class ExportSafetyTest : public HtmlExportTest {
protected:
    void SetUp() override { conv.ExportPath = out.Str(); }
    void TearDown() override { OutputFile::FailAtWriteForTesting(0); }

    std::vector<int> AllPages() const
    {
        std::vector<int> v;
        for (int i = 0; i < doc.ObjectCount(testoHtml); ++i)
            v.push_back(i);
        return v;
    }
    // Saves the hypertext as `name` in the export folder; afterwards it reads
    // its contents from that file, as a hypertext open in the editor does.
    fs::path SaveInFolder(const std::string& name)
    {
        const fs::path path = out.Path() / name;
        EXPECT_TRUE(doc.SaveToFile(path.string())) << (doc.Errors().empty() ? "" : doc.Errors()[0]);
        return path;
    }
    std::vector<std::string> Questions() const
    {
        std::vector<std::string> q;
        for (const auto& m : messages.Messages()) {
            if (m.kind == MessageKind::YesNo)
                q.push_back(m.text);
        }
        return q;
    }
    // Hidden temporary files of the writer left in `folder`.
    static std::vector<std::string> Leftovers(const fs::path& folder)
    {
        std::vector<std::string> left;
        for (const auto& name : FilesBelow(folder)) {
            if (name.find(".quor-tmp-") != std::string::npos)
                left.push_back(name);
        }
        return left;
    }

    TempFolder out;
};

// The export goes into the folder of the hypertext (the folder the export
// dialog proposes) and one of its files would get a name that leads to the
// hypertext's own file or to its backup.
struct ProtectedCase {
    const char* name;
    const char* attachment;   // an attached file stored under this name
    const char* alias;        // the alternative file name of the cover page
    const char* hardLink;     // a second name of the hypertext file in the folder
    const char* refused;      // the file named in the refusal
};

class ProtectedFiles : public ExportSafetyTest, public ::testing::WithParamInterface<ProtectedCase> {};

TEST_P(ProtectedFiles, AreRefusedBeforeAnythingIsWritten)
{
    const ProtectedCase& c = GetParam();
    TUVAtesto* cover = AddPage("<Z S0 >cover");
    if (*c.attachment) {
        TUVAoggetto* file = AddFile(c.attachment, "attachment bytes");
        cover->SetText("<Z S0 >" + Ref(genLink, file->Index()) + "get it<%>");
    }
    if (*c.alias)
        records::PageRecord(cover->Record().data()).SetAlias(c.alias);
    // Saved twice: the second save keeps the first as "victim.bak".
    const fs::path hypertext = SaveInFolder("victim.uva");
    SaveInFolder("victim.uva");
    ASSERT_TRUE(fs::exists(out.Path() / "victim.bak"));
    if (*c.hardLink)
        ASSERT_EQ(::link(hypertext.c_str(), (out.Path() / c.hardLink).c_str()), 0);
    const std::string before = ReadFile(hypertext);
    const std::string backup = ReadFile(out.Path() / "victim.bak");
    const std::vector<std::string> files = FilesBelow(out.Path());

    conv.ExpOrigName = true;
    conv.WriteRedirects = true;
    // Even a Yes to every question replaces nothing protected.
    messages.SetDefaultAnswer(Answer::Yes);
    EXPECT_FALSE(conv.ExportPages(AllPages()));
    EXPECT_TRUE(conv.LastError().starts_with("Export refused: ")) << conv.LastError();
    EXPECT_NE(conv.LastError().find(std::string("/") + c.refused + " would replace the hypertext"), std::string::npos)
        << conv.LastError();
    EXPECT_FALSE(conv.Cancelled());
    EXPECT_TRUE(conv.WrittenFiles().empty());
    EXPECT_EQ(FilesBelow(out.Path()), files);
    EXPECT_EQ(ReadFile(hypertext), before);
    EXPECT_EQ(ReadFile(out.Path() / "victim.bak"), backup);

    // The hypertext still reads its contents and saves.
    ASSERT_TRUE(doc.SaveToFile(hypertext.string()));
    if (*c.attachment) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(TUVAtoHtml::ResourceBytes(doc.GetObject(genLink, 0), bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "attachment bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ProtectedFiles, ::testing::Values(
    ProtectedCase{"AttachmentNamedAsTheHypertext", "victim.uva", "", "", "victim.uva"},
    ProtectedCase{"AttachmentNamedAsTheBackup", "victim.bak", "", "", "victim.bak"},
    ProtectedCase{"RedirectPageNamedAsTheHypertext", "", "victim.uva", "", "victim.uva"},
    // A second name of the same file is recognised by device and inode.
    ProtectedCase{"HardLinkUnderAnExportedName", "", "", "ab_style.css", "ab_style.css"}),
    [](const ::testing::TestParamInfo<ProtectedCase>& info) { return std::string(info.param.name); });

TEST_F(ExportSafetyTest, AFileTheHypertextReadsContentFromIsNeverReplaced)
{
    // A picture whose bytes are still in a file outside the hypertext (just
    // inserted, not yet saved into it), kept in the export folder.
    std::ofstream(out.Path() / "photo.gif", std::ios::binary) << "GIF89a-original";
    TUVAoggetto* pic = Add(immagine, 0);
    pic->SetFileName("photo.gif");
    pic->SetExternalFile((out.Path() / "photo.gif").string());
    AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(pic)->Index()));
    conv.ExpOrigName = true;
    EXPECT_FALSE(conv.ExportPages(AllPages()));
    EXPECT_NE(conv.LastError().find("photo.gif"), std::string::npos) << conv.LastError();
    EXPECT_EQ(FilesBelow(out.Path()), std::vector<std::string>{"photo.gif"});
}

TEST_F(ExportSafetyTest, ExistingFilesAreReplacedOnlyAfterOneQuestion)
{
    AddPages(8);
    // Someone else's file under the name of the cover page.
    std::ofstream(out.Path() / "ab_index.html") << "mine";
    EXPECT_FALSE(conv.ExportPages(AllPages()));
    EXPECT_TRUE(conv.Cancelled());
    EXPECT_EQ(conv.LastError(), "Export cancelled: the files already in \"" + out.Str() + "\" were not replaced.");
    EXPECT_EQ(Questions(), std::vector<std::string>{"1 file of this export already in \"" + out.Str() +
                                                    "\" will be replaced:\r\nab_index.html\r\nReplace them?"});
    EXPECT_EQ(ReadFile(out.Path() / "ab_index.html"), "mine");
    EXPECT_EQ(FilesBelow(out.Path()), std::vector<std::string>{"ab_index.html"});

    // Yes replaces it; an export over an earlier export asks once for the
    // whole set, listing a few names.
    messages.Clear();
    messages.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(conv.ExportPages(AllPages())) << conv.LastError();
    EXPECT_NE(ReadFile(out.Path() / "ab_index.html"), "mine");
    messages.Clear();
    messages.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(conv.ExportPages(AllPages())) << conv.LastError();
    EXPECT_EQ(Questions(), std::vector<std::string>{"9 files of this export already in \"" + out.Str() +
                                                    "\" will be replaced:\r\nab_style.css\r\nab_index.html\r\n"
                                                    "ab_000001.html\r\nab_000002.html\r\nab_000003.html\r\n"
                                                    "... and 4 more\r\nReplace them?"});
    EXPECT_EQ(conv.WrittenFiles().size(), 9u);

    // Without the question (the preview's private folder) nothing is asked.
    messages.Clear();
    conv.AskBeforeReplacing = false;
    ASSERT_TRUE(conv.ExportPages(AllPages()));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ExportSafetyTest, LinksInTheFolderAreReplacedNeverFollowed)
{
    TempFolder elsewhere;
    std::ofstream(elsewhere.Path() / "file") << "precious";
    TUVAoggetto* pic = AddPicture("p.gif", "GIF89a-new");
    AddPage("<Z S0 >" + Ref(immagineNew, AddPlacement(pic)->Index()));
    fs::create_symlink(elsewhere.Path() / "file", out.Path() / "ab_style.css");
    messages.SetDefaultAnswer(Answer::Yes);

    ASSERT_TRUE(conv.ExportPages(AllPages())) << conv.LastError();
    EXPECT_EQ(ReadFile(elsewhere.Path() / "file"), "precious");
    EXPECT_FALSE(fs::is_symlink(out.Path() / "ab_style.css"));
    EXPECT_TRUE(ReadFile(out.Path() / "ab_style.css").starts_with("@charset"));

    // A link planted in place of the pictures' folder is not entered either:
    // the picture is reported and nothing lands in the folder it points to.
    fs::create_directory_symlink(elsewhere.Path(), out.Path() / "images");
    conv.ExpSepImage = true;
    ASSERT_TRUE(conv.ExportPages(AllPages())) << conv.LastError();
    ASSERT_EQ(conv.ExportErrors().size(), 1u);
    EXPECT_NE(conv.ExportErrors()[0].find("images is a symbolic link"), std::string::npos) << conv.ExportErrors()[0];
    EXPECT_EQ(FilesBelow(elsewhere.Path()), std::vector<std::string>{"file"});
}

TEST_F(ExportSafetyTest, ExportedFilesGetTheUsualPermissions)
{
    AddPages(1);
    const mode_t mask = ::umask(022);
    const bool ok = conv.ExportPages(AllPages());
    ::umask(mask);
    ASSERT_TRUE(ok);
    struct stat st {};
    ASSERT_EQ(::stat((out.Path() / "ab_index.html").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The n-th write to the disk fails as on a full disk. A page or the style
// sheet ends the export; a picture or attached file is reported and the next
// one is tried. Either way no partial or temporary file stays, and a file of
// an earlier export under that name is left as it was.
struct FaultCase {
    const char* name;
    int failingWrite;    // 1 the style sheet, 2 the page, 3 the attached file
    bool exportSucceeds;
    const char* file;    // the file that failed
};

class WriteFaults : public ExportSafetyTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WriteFaults, LeaveNoPartialFileAndSayWhy)
{
    const FaultCase& c = GetParam();
    TUVAoggetto* file = AddFile("big.bin", std::string(3000, 'x'));
    AddPage("<Z S0 >" + Ref(genLink, file->Index()) + "f<%>");
    std::ofstream(out.Path() / c.file) << "earlier";
    messages.SetDefaultAnswer(Answer::Yes);

    OutputFile::FailAtWriteForTesting(c.failingWrite);
    EXPECT_EQ(conv.ExportPages(AllPages()), c.exportSucceeds) << conv.LastError();
    OutputFile::FailAtWriteForTesting(0);
    const std::string expected = "Error writing file: " + (out.Path() / c.file).string() + " (No space left on device)";
    if (c.exportSucceeds) {
        EXPECT_EQ(conv.ExportErrors(), std::vector<std::string>{expected});
    } else {
        EXPECT_EQ(conv.LastError(), expected);
    }
    EXPECT_EQ(ReadFile(out.Path() / c.file), "earlier");
    EXPECT_TRUE(Leftovers(out.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Writes, WriteFaults, ::testing::Values(
    FaultCase{"StyleSheet", 1, false, "ab_style.css"},
    FaultCase{"Page", 2, false, "ab_index.html"},
    FaultCase{"AttachedFile", 3, true, "ab_g000000.bin"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(ExportSafetyTest, AFullDiskLeavesNoTruncatedFile)
{
    SmallTmpfs disk(1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "a small tmpfs needs root and mount";
    TUVAoggetto* big = AddFile("big.bin", std::string(1500000, 'x'));
    TUVAoggetto* small = AddFile("small.txt", "fits");
    AddPage("<Z S0 >" + Ref(genLink, big->Index()) + "big<%>" + Ref(genLink, small->Index()) + "small<%>");
    conv.ExportPath = disk.Path().string();

    ASSERT_TRUE(conv.ExportPages(AllPages())) << conv.LastError();
    EXPECT_EQ(conv.ExportErrors(), std::vector<std::string>{"Error writing file: " +
                                                            (disk.Path() / "ab_g000000.bin").string() +
                                                            " (No space left on device)"});
    EXPECT_EQ(FilesBelow(disk.Path()), (std::vector<std::string>{"ab_g000001.txt", "ab_index.html", "ab_style.css"}));
    EXPECT_EQ(ReadFile(disk.Path() / "ab_g000001.txt"), "fits");
}

} // namespace
} // namespace quor::testing
