// ExportHtmlCommandTest.cpp: quor export-html on a saved hypertext.
#include "ExportHtmlFixture.h"

#include "../core/conversion/HtmlExportFixture.h"

#include <algorithm>
#include <sstream>

namespace quor::apptest {
namespace {

// Splits on '\n' with getline: a final line without a newline is kept, and empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(ExportHtmlTest, WritesTheSiteAndListsEveryFile)
{
    RichHypertext rich;
    rich.Build(file);
    const fs::path site = dir / "out" / "site";
    const RunResult r = Quor("export-html " + Quote(file) + " " + Quote(site), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Each stdout line is the path of one file the export wrote.
    const std::vector<std::string> lines = Lines(r.out);
    std::vector<std::string> names;
    for (const auto& line : lines) {
        EXPECT_TRUE(fs::is_regular_file(line)) << line;
        // Names are made relative to the site folder in generic form and sorted, so the check does
        // not depend on output order.
        names.push_back(fs::path(line).lexically_relative(site).generic_string());
    }
    std::sort(names.begin(), names.end());
    // Fifteen files in all, the same count the replace test expects in its prompt.
    EXPECT_EQ(names, (std::vector<std::string>{"site-000002.htm", "site-000004.htm", "site-000005.htm",
                                               "site_000001.htm", "site_000002.htm", "site_000003.htm",
                                               "site_000004.htm", "site_000005.htm", "site_000006.htm",
                                               "site_g000000.txt", "site_i000000.gif", "site_i000001.gif",
                                               "site_index.htm", "site_style.css", "start.htm"}));
}

TEST_F(ExportHtmlTest, PagesOptionChoosesPages)
{
    RichHypertext rich;
    rich.Build(file);
    const fs::path site = dir / "site";
    // Pages 1, 5 and 6 give four output lines, and the cover index is not written.
    const RunResult r = Quor("export-html " + Quote(file) + " " + Quote(site) + " --pages 1,5-6", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 4u) << r.out;
    EXPECT_TRUE(fs::exists(site / "site_000001.htm"));
    EXPECT_FALSE(fs::exists(site / "site_index.htm"));
}

TEST_F(ExportHtmlTest, BadArgumentsAndMissingFiles)
{
    // Usage errors (missing arguments, a bad --pages value, an unknown option) exit with 2. A
    // missing input file exits with 1 and a message.
    EXPECT_EQ(Quor("export-html", dir).status, 2);
    EXPECT_EQ(Quor("export-html a.uva", dir).status, 2);
    EXPECT_EQ(Quor("export-html a.uva out --pages x", dir).status, 2);
    EXPECT_EQ(Quor("export-html a.uva out --colour red", dir).status, 2);
    const RunResult r = Quor("export-html " + Quote(dir / "missing.uva") + " " + Quote(dir / "out"), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
}

TEST_F(ExportHtmlTest, AFileThatCannotBeWrittenFailsTheCommand)
{
    RichHypertext rich;
    rich.Build(file);
    const fs::path site = dir / "site";
    // A folder standing where a picture file goes makes that single write fail. The command still
    // writes the other picture, but exits with 1 and names the failed file.
    fs::create_directories(site / "site_i000000.gif");
    const RunResult r = Quor("export-html " + Quote(file) + " " + Quote(site), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("site_i000000.gif"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(site / "site_i000001.gif"));

    // A folder that cannot be made.
    std::ofstream(dir / "plain") << "x";
    // "plain" is a regular file, so no folder can be made beneath it, and the exact message is
    // checked.
    const RunResult bad = Quor("export-html " + Quote(file) + " " + Quote(dir / "plain" / "site"), dir);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "quor: cannot create folder " + (dir / "plain" / "site").string() + ": Not a directory\n");
}

// A hypertext with a cover page linking one attached file, saved in `folder`.
fs::path HypertextWithAttachment(const fs::path& folder, const std::string& fileName, const std::string& attachmentName,
                                 const std::string& bytes)
{
    // The prefix "site" gives the output names the tests expect, and the link subkind 4 makes the
    // object an attached file.
    RichHypertext h;
    h.doc.SetExpPrefix("site");
    TUVAoggetto* attached = h.Add(genLink, 4);
    attached->SetFileName(attachmentName);
    attached->SetContentBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    h.Page("<Z S0 >" + RichHypertext::Ref(genLink, attached->Index()) + "the file<%>", "Cover");
    fs::create_directories(folder);
    const fs::path path = folder / fileName;
    EXPECT_TRUE(h.doc.SaveToFile(path.string()));
    return path;
}

std::string Bytes(const fs::path& p)
{
    // Reads the whole file in binary; a missing file gives an empty string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ExportHtmlTest, NeverWritesOverTheHypertextItExports)
{
    const fs::path site = dir / "site";
    // The hypertext sits inside the output folder, and its attachment has the same name, so
    // --original-names would write the attachment over it.
    const fs::path victim = HypertextWithAttachment(site, "victim.uva", "victim.uva", "attachment bytes");
    const std::string before = Bytes(victim);
    // The refusal holds both with and without --yes.
    for (const char* yes : {"", " --yes"}) {
        const RunResult r =
            Quor("export-html " + Quote(victim) + " " + Quote(site) + " --original-names" + yes, dir);
        EXPECT_EQ(r.status, 1) << yes;
        EXPECT_NE(r.err.find("Export refused: " + (site / "victim.uva").string() + " would replace the hypertext"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Bytes(victim), before);
        // The folder still holds only the hypertext, so nothing was written.
        EXPECT_EQ(std::distance(fs::directory_iterator(site), fs::directory_iterator()), 1);
    }
    // Into another folder the same options write the attachment under its own name.
    const RunResult r = Quor("export-html " + Quote(victim) + " " + Quote(dir / "out") + " --original-names", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Bytes(dir / "out" / "victim.uva"), "attachment bytes");
}

TEST_F(ExportHtmlTest, ReplacesFilesAlreadyInTheFolderOnlyWithYes)
{
    RichHypertext rich;
    rich.Build(file);
    const fs::path site = dir / "site";
    const std::string command = "export-html " + Quote(file) + " " + Quote(site);
    // The first export into an empty folder succeeds without --yes.
    ASSERT_EQ(Quor(command, dir).status, 0);
    const std::string cover = Bytes(site / "site_index.htm");
    std::ofstream(site / "site_index.htm") << "edited by hand";

    // Again into the same folder: one question, answered No.
    const RunResult no = Quor(command, dir);
    // The refusal leaves stdout empty and keeps the hand-edited file.
    EXPECT_EQ(no.status, 1);
    EXPECT_EQ(no.out, "");
    // 15 is the size of the whole export, so every file counts as already present.
    EXPECT_NE(no.err.find("15 files of this export already in \"" + site.string() + "\" will be replaced: "),
              std::string::npos)
        << no.err;
    EXPECT_NE(no.err.find("Export cancelled"), std::string::npos) << no.err;
    EXPECT_EQ(Bytes(site / "site_index.htm"), "edited by hand");

    const RunResult yes = Quor(command + " --yes", dir);
    ASSERT_EQ(yes.status, 0) << yes.err;
    EXPECT_EQ(Lines(yes.out).size(), 15u);
    // With --yes the cover is rewritten with the same bytes as the first run.
    EXPECT_EQ(Bytes(site / "site_index.htm"), cover);
}

TEST_F(ExportHtmlTest, ALinkPlantedInTheFolderIsReplacedNotFollowed)
{
    RichHypertext rich;
    rich.Build(file);
    const fs::path site = dir / "site";
    fs::create_directories(site);
    std::ofstream(dir / "elsewhere.txt") << "precious";
    // A symbolic link takes the name of one output file and points outside the folder.
    fs::create_symlink(dir / "elsewhere.txt", site / "site_style.css");

    // Without --yes the link counts as an existing file, so the export is refused and the link
    // stays.
    EXPECT_EQ(Quor("export-html " + Quote(file) + " " + Quote(site), dir).status, 1);
    EXPECT_TRUE(fs::is_symlink(site / "site_style.css"));
    const RunResult r = Quor("export-html --yes " + Quote(file) + " " + Quote(site), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // With --yes the link's target is untouched, and the link becomes a regular file holding the
    // stylesheet.
    EXPECT_EQ(Bytes(dir / "elsewhere.txt"), "precious");
    EXPECT_FALSE(fs::is_symlink(site / "site_style.css"));
    EXPECT_TRUE(Bytes(site / "site_style.css").starts_with("@charset \"windows-1252\";\r\n"));
}

TEST_F(ExportHtmlTest, AFullDiskFailsTheCommandAndLeavesNoTruncatedFile)
{
    testing::SmallTmpfs disk(1024);
    // When the mount cannot be made, the test is skipped rather than failed.
    if (!disk.Mounted())
        GTEST_SKIP() << "a small tmpfs needs root and mount";
    // A 1,500,000-byte attachment named big.bin, exported as site_g000000.bin.
    const fs::path big = HypertextWithAttachment(dir, "big.uva", "big.bin", std::string(1500000, 'x'));
    const RunResult r = Quor("export-html " + Quote(big) + " " + Quote(disk.Path()), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error writing file: " + (disk.Path() / "site_g000000.bin").string() +
                         " (No space left on device)"),
              std::string::npos)
        << r.err;
    // Only the index and the stylesheet remain; the failed attachment leaves no partial file
    // behind.
    EXPECT_EQ(testing::FilesBelow(disk.Path()), (std::vector<std::string>{"site_index.htm", "site_style.css"}));
}

} // namespace
} // namespace quor::apptest
