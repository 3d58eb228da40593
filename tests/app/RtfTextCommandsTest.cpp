// RtfTextCommandsTest.cpp: quor export-rtf, export-text, import-rtf and
// import-text on files, as a user runs them.
#include "ExportHtmlFixture.h"

#include "core/base/RecordingMessages.h"
#include "core/conversion/rtf/TUVAtortf.h"
#include "core/conversion/text/ConversionTexts.h"

#include <sstream>
#include <sys/stat.h>

namespace quor::apptest {
namespace {

// A trailing newline adds no empty last element.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class RtfTextCommandsTest : public ExportHtmlTest {
protected:
    // A saved hypertext of `pages` pages, each of one paragraph "page N" and
    // `filler` more bytes.
    void MakeHypertext(int pages, std::size_t filler = 0)
    {
        // The export prefix "doc" names the per-page files, such as docindex.rtf and
        // doc000001.rtf.
        TUVAset doc;
        doc.NewDocument();
        doc.SetExpPrefix("doc");
        for (int i = 0; i < pages; ++i) {
            auto obj = TUVAoggetto::CreateCleared(&doc, testoHtml);
            obj->MarkInUse();
            auto* page = static_cast<TUVAtesto*>(doc.Register(std::move(obj)));
            // Each text holds the byte 0xE9, a formatted run and, when filler is non-zero, that
            // many 'x' bytes, which push large exports past the size warning.
            page->SetText("<Z S0 >page " + std::to_string(i) + " caf\xE9<Y y1 >bold<Z S0 >" + std::string(filler, 'x'));
        }
        // A failed save returns only from this helper, so the calling test goes on.
        ASSERT_TRUE(doc.SaveToFile(file.string(), 2));
    }
    // Page texts of a saved hypertext.
    std::vector<std::string> Texts(const fs::path& uva)
    {
        TUVAset doc;
        EXPECT_TRUE(doc.LoadFromFile(uva.string()));
        std::vector<std::string> texts;
        // Pages are read by position, 0 to ObjectCount(testoHtml) - 1. One trailing character is
        // removed from each non-empty text, and the expectations below are written without it.
        for (int i = 0; i < doc.ObjectCount(testoHtml); ++i) {
            std::string t = doc.GetPage(i)->Text();
            if (!t.empty())
                t.pop_back();
            texts.push_back(t);
        }
        return texts;
    }
    // A stand-in office converter on a PATH of its own (see the core tests).
    std::string WithConverter(std::string_view mode)
    {
        const fs::path bin = dir / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "soffice") << "#!/bin/sh\nmode=" << mode
                                       << "\nwhile [ $# -gt 1 ]; do\n"
                                          "  case \"$1\" in --convert-to) fmt=${2%%:*}; shift ;; --outdir) out=$2; shift ;; esac\n"
                                          "  shift\ndone\n[ \"$mode\" = none ] && exit 0\n"
                                          "name=$(basename \"$1\"); cp \"$1\" \"$out/${name%.*}.$fmt\"\n";
        ::chmod((bin / "soffice").c_str(), 0755);
        return "PATH=" + Quote(bin) + ":\"$PATH\" ";
    }
};

TEST_F(RtfTextCommandsTest, ExportsWriteTheirFilesAndListThem)
{
    MakeHypertext(3);
    const RunResult rtf = Quor("export-rtf " + Quote(file) + " " + Quote(dir / "all.rtf") + " --per-page " +
                                   Quote(dir / "pages"),
                               dir);
    ASSERT_EQ(rtf.status, 0) << rtf.err;
    // The combined file is listed first, then the per-page files in the order they are written.
    EXPECT_EQ(Lines(rtf.out), (std::vector<std::string>{(dir / "all.rtf").string(), (dir / "pages/docindex.rtf").string(),
                                                        (dir / "pages/doc000001.rtf").string(),
                                                        (dir / "pages/doc000002.rtf").string()}));
    const std::string all = Slurp(dir / "all.rtf");
    EXPECT_TRUE(all.starts_with("{\\rtf1\\ansi\\deff0"));
    // The byte 0xE9 appears in the RTF as the escape \'e9.
    EXPECT_NE(all.find("page 2 caf\\'e9\\i0\\b\\ul0\\strike0 bold"), std::string::npos);

    const RunResult txt = Quor("export-text " + Quote(file) + " " + Quote(dir / "all.txt"), dir);
    ASSERT_EQ(txt.status, 0) << txt.err;
    EXPECT_EQ(Lines(txt.out), std::vector<std::string>{(dir / "all.txt").string()});
    // Plain text keeps the 0xE9 byte and drops the run tags; each paragraph ends with CRLF and
    // pages are separated by an empty line.
    EXPECT_EQ(Slurp(dir / "all.txt"), "page 0 caf\xE9" "bold\r\n\r\npage 1 caf\xE9" "bold\r\n\r\npage 2 caf\xE9" "bold\r\n");
}

// A slip of the command line must not turn the hypertext into its own export.
TEST_F(RtfTextCommandsTest, AnExportNeverReplacesTheHypertextItReads)
{
    MakeHypertext(2);
    const std::string stored = Slurp(file);
    fs::copy_file(file, fs::path(file).replace_extension(".bak"));
    const std::string backup = (fs::path(file).replace_extension(".bak")).string();
    // Two cases aim at the input itself and two at a .bak copy with the same bytes; every one must
    // be refused and leave its target unchanged.
    const struct {
        std::string command;
        std::string target;
    } cases[] = {
        {"export-rtf", file.string()},
        {"export-text", file.string()},
        {"export-rtf", backup},
        {"export-text", backup},
    };
    for (const auto& c : cases) {
        const RunResult r = Quor(c.command + " " + Quote(file) + " " + Quote(c.target), dir);
        EXPECT_NE(r.status, 0) << c.command << " " << c.target;
        EXPECT_NE(r.err.find("Refused to replace"), std::string::npos) << r.err;
        EXPECT_EQ(Slurp(c.target), stored) << c.target;
    }
    // The input still loads with both of its pages.
    EXPECT_EQ(Texts(file).size(), 2u);
}

TEST_F(RtfTextCommandsTest, ImportsMakeANewHypertextAndListItsPages)
{
    // \page starts the second page of the import.
    std::ofstream(dir / "Doc.rtf") << "{\\rtf1 One\\par\\page Two\\par}";
    // UTF-8 input; the import turns the two-byte é into the single byte 0xE9 and each line into a
    // paragraph, as checked at the end.
    std::ofstream(dir / "notes.txt") << "caf\xC3\xA9\nline";
    const fs::path out = dir / "out.uva";
    const RunResult r = Quor("import-rtf " + Quote(dir / "Doc.rtf") + " " + Quote(out), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 2u) << r.out;
    const auto texts = Texts(out);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("One"), std::string::npos);
    EXPECT_NE(texts[1].find("Two"), std::string::npos);

    // An existing hypertext is replaced only when asked.
    const std::string before = Slurp(out);
    // Without --yes the existing output is left untouched and the error points at the flag; the
    // status is 1.
    const RunResult refused = Quor("import-text " + Quote(dir / "notes.txt") + " " + Quote(out), dir);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--yes"), std::string::npos);
    EXPECT_EQ(Slurp(out), before);
    const RunResult replaced = Quor("import-text --yes " + Quote(dir / "notes.txt") + " " + Quote(out), dir);
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(Texts(out), std::vector<std::string>{"<Z S0 >caf\xE9<Z S0 >line"});
}

TEST_F(RtfTextCommandsTest, FilesThatCannotBeImportedAreNamed)
{
    std::ofstream(dir / "Good.rtf") << "{\\rtf1 good}";
    std::ofstream(dir / "Plain.TXT") << "not rtf";
    // Import goes on past a file that cannot be read, names it in the error and ends with status
    // 1, but still writes the pages it could read.
    const RunResult r = Quor("import-rtf " + Quote(dir / "Good.rtf") + " " + Quote(dir / "Plain.TXT") + " " +
                                 Quote(dir / "out.uva"),
                             dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Problems reading files to import"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find((dir / "Plain.TXT").string()), std::string::npos) << r.err;
    EXPECT_EQ(Texts(dir / "out.uva").size(), 1u) << "the good file was imported";
}

TEST_F(RtfTextCommandsTest, HeadingsSplitWhenAsked)
{
    std::ofstream(dir / "h.rtf") << "{\\rtf1{\\stylesheet{Normal;}{\\s1 heading 1;}}{\\pard\\s1 First\\par}"
                                    "{\\pard body\\par}{\\pard\\s1 Second\\par}}";
    // Two heading-1 paragraphs give three pages: an index page opening with "INDICE", then one
    // page per heading.
    const RunResult r = Quor("import-rtf " + Quote(dir / "h.rtf") + " " + Quote(dir / "h.uva") + " --split-headings", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto texts = Texts(dir / "h.uva");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(texts[0].starts_with("<Z S0 >INDICE")) << texts[0];
}

TEST_F(RtfTextCommandsTest, LargeExportsGoOnWithoutAsking)
{
    // Three pages of 2,000,000 filler bytes pass the 5 MB mark; the export only warns on stderr
    // and still writes the whole file.
    MakeHypertext(3, 2000000);
    const RunResult r = Quor("export-rtf " + Quote(file) + " " + Quote(dir / "big.rtf"), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("File greater than 5Mb"), std::string::npos);
    EXPECT_NE(Slurp(dir / "big.rtf").find("page 2"), std::string::npos);
}

TEST_F(RtfTextCommandsTest, DocumentsGoThroughTheOfficeSuite)
{
    MakeHypertext(1);
    // A converter of our own on the PATH.
    const RunResult r = RunShell(WithConverter("copy") + "'" + QUOR_EXE + "' export-rtf " + Quote(file) + " " +
                                     Quote(dir / "out.doc"),
                                 dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out), std::vector<std::string>{(dir / "out.doc").string()});
    const RunResult back = RunShell(WithConverter("copy") + "'" + QUOR_EXE + "' import-rtf " + Quote(dir / "out.doc") +
                                        " " + Quote(dir / "back.uva"),
                                    dir);
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_NE(Texts(dir / "back.uva").at(0).find("page 0"), std::string::npos);

    // When the converter writes no file, the export fails with status 1 and the office-suite
    // error.
    const RunResult none = RunShell(WithConverter("none") + "'" + QUOR_EXE + "' export-rtf " + Quote(file) + " " +
                                        Quote(dir / "none.doc"),
                                    dir);
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("MsWord not installed"), std::string::npos) << none.err;
}

TEST_F(RtfTextCommandsTest, UsageErrors)
{
    // Missing arguments, --per-page without a folder and --split-headings on a text import are
    // usage errors (status 2); a missing input file is a runtime failure (status 1).
    EXPECT_EQ(Quor("export-rtf", dir).status, 2);
    EXPECT_EQ(Quor("export-rtf a.uva", dir).status, 2);
    EXPECT_EQ(Quor("export-rtf a.uva b.rtf --per-page", dir).status, 2);
    EXPECT_EQ(Quor("export-text a.uva", dir).status, 2);
    EXPECT_EQ(Quor("import-rtf a.rtf", dir).status, 2);
    EXPECT_EQ(Quor("import-text a.txt b.uva --split-headings", dir).status, 2);
    const RunResult missing = Quor("export-text " + Quote(dir / "missing.uva") + " " + Quote(dir / "o.txt"), dir);
    EXPECT_EQ(missing.status, 1);
}

} // namespace
} // namespace quor::apptest
