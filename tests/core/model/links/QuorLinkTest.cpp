// Addresses into hypertext files.
#include "core/model/links/AddressKind.h"
#include "core/model/links/QuorLink.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quor::links {
namespace {

// One address, the document file it is read from, and the link fields ParseQuorLink is expected to
// produce. An empty file means the case expects no target path.
struct ParseCase {
    const char* address;
    const char* documentFile;
    bool isQuor;
    const char* file;
    bool sameFile;
    std::int32_t page;
};

class ParseQuor : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseQuor, GivesFileAndPage)
{
    const ParseCase& c = GetParam();
    // Every case passes 9 as the cover page. "quor:guide.uva", which has no "|" part, expects page
    // 9. "quor:guide.uva|", whose page part is empty, expects kCoverPageOfTarget, with the name
    // resolved against the folder /d.
    const QuorLink link = ParseQuorLink(c.address, c.documentFile, /*coverPage=*/9);
    EXPECT_EQ(link.isQuorLink, c.isQuor);
    EXPECT_EQ(link.file, c.file);
    EXPECT_EQ(link.sameFile, c.sameFile);
    EXPECT_EQ(link.page, c.page);
}

// The last rows bound the page number. "-3" and "99999999999" both give 0. "0000000000017" gives
// 1, because only its first 12 characters, "000000000001", are read. With an empty document file,
// a bare "|abc" counts as the same file, but from /d/cur.uva it does not.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ParseQuor,
    ::testing::Values(
        ParseCase{"http://x", "/d/cur.uva", false, "", false, 0},
        ParseCase{"quor:///other/guide.uva|4", "/d/cur.uva", true, "/other/guide.uva", false, 4},
        ParseCase{"quor://C:/docs/guide.uva|4", "/d/cur.uva", true, "C:/docs/guide.uva", false, 4},
        ParseCase{"quor:guide.uva|", "/d/cur.uva", true, "/d/guide.uva", false, kCoverPageOfTarget},
        ParseCase{"quor:guide.uva", "/d/cur.uva", true, "", false, 9},
        ParseCase{"quor:|abc", "/d/cur.uva", true, "", false, 0},
        ParseCase{"quor:|abc", "", true, "", true, 0},
        ParseCase{"quor:/d/cur.uva|2", "/d/cur.uva", true, "/d/cur.uva", true, 2},
        ParseCase{"quor:|-3", "", true, "", true, 0},
        ParseCase{"quor:|0000000000017", "", true, "", true, 1},   // 12 characters read
        ParseCase{"quor:|99999999999", "", true, "", true, 0},     // not an integer
        ParseCase{"quor://|12", "", true, "", true, 12}));

// A relative name is the same file when, taken from the document's folder, it
// is the document's file on disk; a name differing by case is another file.
TEST(ParseQuorSameFile, ComparesFilesOnDisk)
{
    namespace fs = std::filesystem;
    // The process id keeps this folder apart from other test processes running at the same time.
    // The folder and everything in it is removed at the end.
    const fs::path dir = fs::temp_directory_path() / ("quor-links-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Both spellings are written to disk, so each address below names an existing file and the
    // answer comes from the files, not from the texts.
    std::ofstream(dir / "Guide.uva") << "x";
    std::ofstream(dir / "guide.uva") << "y";
    const std::string doc = (dir / "Guide.uva").string();
    // The name is taken from the folder of doc, so the bare name and the "./" form both reach doc
    // itself.
    EXPECT_TRUE(ParseQuorLink("quor:Guide.uva|1", doc, 0).sameFile);
    EXPECT_TRUE(ParseQuorLink("quor:./Guide.uva|1", doc, 0).sameFile);
    EXPECT_FALSE(ParseQuorLink("quor:guide.uva|1", doc, 0).sameFile);
    fs::remove_all(dir);
}

TEST(AddressSubKind, FollowsThePrefix)
{
    EXPECT_EQ(AddressSubKind("mailto:me@example.org"), kMailAddress);
    EXPECT_EQ(AddressSubKind("http://example.org"), kHttpAddress);
    EXPECT_EQ(AddressSubKind("quor:a.uva|1"), kQuorAddress);
    EXPECT_EQ(AddressSubKind("ftp://example.org"), kPlainAddress);
    EXPECT_EQ(AddressSubKind(""), kPlainAddress);
}

} // namespace
} // namespace quor::links
