// RtfExportTest.cpp: RTF export files: sections and header/footer groups,
// one file per page, the large-file question, the temporary body file, write
// failures, and the word-processor conversion driven through a stand-in
// converter program.
#include "RtfFixture.h"

#include "core/conversion/rtf/DocConverter.h"
#include "core/model/HeaderLayout.h"
#include "core/model/file/OutputFile.h"

#include <chrono>
#include <sys/stat.h>

namespace quor::rtftest {
namespace {

// Counts every match, overlapping ones too, because the search restarts one character after each
// hit: "aa" occurs twice in "aaa". An empty `what` matches at every position, giving size + 1.
std::size_t Count(std::string_view text, std::string_view what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class RtfExportTest : public DocFixture {
protected:
    RtfExportTest()
    {
        // The constructor body runs after `dir` and `conv` are both built, so `dir` can already
        // name the export file.
        conv.LinkedUVAset = &doc;
        conv.PixelsPerInch = 96;
        // A zeroed std::tm, so the time the converter reads is the same on every run.
        conv.Clock = [] { return std::tm{}; };
        conv.ExportFileName = dir / "out.rtf";
    }
    // Failure injection is a static setting that outlives the test, so it is turned off here even
    // when a test fails before resetting it.
    void TearDown() override { OutputFile::FailAtWriteForTesting(0); }

    // Writes the header and footer page indices into the page's record through a PageRecord view
    // over its bytes.
    void SetFraming(TUVAtesto* page, int header, int footer)
    {
        records::PageRecord rec(page->Record().data());
        rec.SetHeaderPage(header);
        rec.SetFooterPage(footer);
    }
    std::string Exported() { return ReadFile(conv.ExportFileName); }

    TempFolder dir;
    TUVAtortf conv;
};

TEST_F(RtfExportTest, PagesAreSectionsAndFramingGroupsAreWrittenWhenTheyChange)
{
    TUVAtesto* head = AddPage("<Z S0 >HEAD");
    TUVAtesto* a = AddPage("<Z S0 >alpha");
    TUVAtesto* b = AddPage("<Z S0 >beta");
    TUVAtesto* c = AddPage("<Z S0 >gamma");
    SetFraming(a, head->Index(), -2);
    SetFraming(b, head->Index(), -2);
    SetFraming(c, -1, -2);   // the hypertext's default: none
    ASSERT_TRUE(conv.ExportPages({a->Index(), b->Index(), c->Index()}));
    const std::string rtf = Exported();
    // Three pages give two section breaks; the first page opens the document without one.
    EXPECT_EQ(Count(rtf, "\\sect\\sectd "), 2u);
    EXPECT_EQ(Count(rtf, "{\\header \\pard\\plain \\s1"), 1u) << rtf;
    // a and b share the header page, so its group and text are written only once.
    EXPECT_EQ(Count(rtf, "HEAD"), 1u);
    EXPECT_EQ(Count(rtf, "{\\footer }"), 1u) << "written for the first page only";
    // Going from b to c the header changes to none, so an empty header group is written to replace
    // the old one.
    EXPECT_NE(rtf.find("beta\\par \r\n\\sect\\sectd {\\header }\\pard\\plain "), std::string::npos) << rtf;
    EXPECT_TRUE(rtf.ends_with("gamma\\par \r\n}"));
    // A multi-page export writes the single target file and nothing else.
    EXPECT_EQ(conv.WrittenFiles(), std::vector<std::string>{conv.ExportFileName});
}

TEST_F(RtfExportTest, OnePageHasOnlyTheGroupsThatExist)
{
    TUVAtesto* foot = AddPage("<Z S0 >FOOT");
    TUVAtesto* page = AddPage("<Z S0 >body");
    // The footer comes from the document's global setting, not from the page record.
    header::SetGlobalFooterPage(doc.Header(), foot->Index());
    ASSERT_TRUE(conv.ExportPage(page->Index()));
    const std::string rtf = Exported();
    // The page has no header, so no header group is written at all.
    EXPECT_EQ(rtf.find("{\\header"), std::string::npos);
    EXPECT_NE(rtf.find("margr1417 {{\\footer \\pard\\plain "), std::string::npos) << rtf;
    EXPECT_TRUE(rtf.ends_with("body\\par \r\n}}")) << rtf;
}

TEST_F(RtfExportTest, EachPageGetsItsOwnFile)
{
    AddPage("<Z S0 >zero");
    AddPage("<Z S0 >one");
    // The cleared third page is expected to produce no file.
    AddPage("<Z S0 >gone")->Clear();
    header::SetCoverPage(doc.Header(), 1);
    ASSERT_TRUE(conv.ExportEachPage(dir.Path().string(), {0, 1, 2}));
    // Page 0 gets a numbered file under the "ab" prefix set by DocFixture; the cover page, index
    // 1, is written as the index file instead.
    EXPECT_EQ(conv.WrittenFiles(), (std::vector<std::string>{dir / "ab000000.rtf", dir / "abindex.rtf"}));
    EXPECT_NE(ReadFile(dir.Path() / "abindex.rtf").find("one"), std::string::npos);
    // Exporting page by page leaves the single-file target as it was.
    EXPECT_EQ(conv.ExportFileName, dir / "out.rtf");
}

TEST_F(RtfExportTest, WriteFailuresAreReportedAndLeaveTheOldFile)
{
    AddPage("<Z S0 >text");
    WriteFile(conv.ExportFileName, "old");
    // Makes the first write fail, then the second, and checks after each that the export fails.
    for (int n = 1; n <= 2; ++n) {
        messages.Clear();
        OutputFile::FailAtWriteForTesting(n);
        const bool ok = conv.ExportPages({0});
        OutputFile::FailAtWriteForTesting(0);
        // An export that succeeds at this n did fewer writes than n, so no later write can be made
        // to fail.
        if (ok)
            break;   // the export needs fewer writes than n
        EXPECT_EQ(Exported(), "old");
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(kErrorWritingFile) + conv.ExportFileName});
    }
    // Only out.rtf remains in the folder; no partial or temporary file is left behind by a failed
    // write.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    // The target is a folder: reported, nothing replaced.
    messages.Clear();
    fs::create_directories(dir.Path() / "folder.rtf");
    conv.ExportFileName = dir / "folder.rtf";
    EXPECT_FALSE(conv.ExportPage(0));
    EXPECT_EQ(messages.Messages().size(), 1u);
    // The folder standing at the target path is left in place.
    EXPECT_TRUE(fs::is_directory(dir.Path() / "folder.rtf"));
}

TEST_F(RtfExportTest, LargeBodyAsksOnceAndNoKeepsThePagesDone)
{
    // Two pages of 2.6 million characters each, enough for the converter to ask about the file's
    // size.
    const std::string big = "<Z S0 >" + std::string(2600000, 'x');
    AddPage(big);
    AddPage(big);
    AddPage("<Z S0 >third");
    messages.QueueAnswer(Answer::No);
    ASSERT_TRUE(conv.ExportPages({0, 1, 2}));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(kLargeRtfQuestion)});
    std::string rtf = Exported();
    // Answering No stops the export after the second large page: one section break means two pages
    // were kept, and "third" is missing.
    EXPECT_EQ(Count(rtf, "\\sect\\sectd "), 1u);
    EXPECT_EQ(rtf.find("third"), std::string::npos);

    messages.Clear();
    messages.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(conv.ExportPages({0, 1, 2}));
    // Yes still asks once and the only message is the question; this time all three pages are
    // written.
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(Exported().find("third"), std::string::npos);
}

TEST_F(RtfExportTest, BodyKeptInATemporaryFileGivesTheSameDocument)
{
    for (int i = 0; i < 20; ++i)
        AddPage("<Z S0 >page " + std::to_string(i) + "<Y y1 >bold");
    ASSERT_TRUE(conv.ExportPages(AllPages()));
    const std::string inMemory = Exported();
    // A limit this small makes the converter keep the body in a temporary file; the output must
    // match the in-memory export byte for byte.
    conv.BodyMemoryLimit = 100;
    ASSERT_TRUE(conv.ExportPages(AllPages()));
    EXPECT_EQ(Exported(), inMemory);
    // The temporary body file is gone.
    for (const auto& e : fs::directory_iterator(doc.WorkingFolderPath()))
        EXPECT_EQ(e.path().filename().string().find("rtfBody"), std::string::npos) << e.path();
}

// A stand-in for the office converter: checks it was given a private profile,
// then copies the input to the output folder under the new extension. MODE
// "none" makes nothing, "hang" never ends.
std::string FakeConverter(const fs::path& folder, std::string_view mode)
{
    // The script requires its first argument to set a user installation profile and exits 3
    // otherwise; the loop takes the format from before the ':' of --convert-to, reads --outdir,
    // and leaves the input file as the last argument.
    const fs::path script = folder / "soffice";
    WriteFile(script, "#!/bin/sh\n"
                      "mode=" + std::string(mode) + "\n"
                      "case \"$1\" in -env:UserInstallation=file:///*) ;; *) exit 3 ;; esac\n"
                      "[ \"$mode\" = hang ] && exec sleep 60\n"
                      "while [ $# -gt 1 ]; do\n"
                      "  case \"$1\" in --convert-to) fmt=${2%%:*}; shift ;; --outdir) out=$2; shift ;; esac\n"
                      "  shift\n"
                      "done\n"
                      "[ \"$mode\" = none ] && exit 0\n"
                      "name=$(basename \"$1\"); cp \"$1\" \"$out/${name%.*}.$fmt\"\n");
    ::chmod(script.c_str(), 0755);
    return script.string();
}

TEST_F(RtfExportTest, DocumentsGoThroughTheOfficeConverter)
{
    AddPage("<Z S0 >to a document");
    conv.WordProcessor = FakeConverter(dir.Path(), "copy");
    const std::string docFile = dir / "Out.DOC";
    ASSERT_TRUE(conv.ExportDoc(docFile, {0}));
    // The fake converter copies its input, so the .DOC file holds the RTF itself.
    EXPECT_TRUE(ReadFile(docFile).starts_with("{\\rtf1"));
    EXPECT_EQ(conv.WrittenFiles(), std::vector<std::string>{docFile});

    // And back: the converted document is imported, named as the document.
    const int shown = conv.ImportDocFiles({docFile}, false);
    // The page shown after import is the first page the import made.
    EXPECT_EQ(shown, conv.CreatedPages().at(0));
    EXPECT_NE(Text(shown).find("to a document"), std::string::npos);
    EXPECT_TRUE(messages.Texts().empty()) << ::testing::PrintToString(messages.Texts());
}

TEST_F(RtfExportTest, AConverterThatMakesNothingOrHangsGivesTheWordProcessorMessage)
{
    AddPage("<Z S0 >x");
    for (const char* mode : {"none", "hang"}) {
        SCOPED_TRACE(mode);
        messages.Clear();
        conv.WordProcessor = FakeConverter(dir.Path(), mode);
        // A one-second limit; the 20-second bound below shows that the hanging script, which
        // sleeps 60 seconds, was stopped.
        conv.WordProcessorTimeLimit = 1;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(conv.ExportDoc(dir / "out.doc", {0}));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(kWordProcessorMissing)});
        // A failed conversion leaves no output document.
        EXPECT_FALSE(fs::exists(dir.Path() / "out.doc"));
    }
    messages.Clear();
    conv.WordProcessor = (dir.Path() / "no-such-program").string();
    // An import with no runnable converter returns 0 and reports the same message.
    EXPECT_EQ(conv.ImportDocFiles({dir / "in.doc"}, false), 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(kWordProcessorMissing)});
}

} // namespace
} // namespace quor::rtftest
