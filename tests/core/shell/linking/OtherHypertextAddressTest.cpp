// Addresses of other hypertexts' pages, accepting their files, and new address links.
#include "core/shell/linking/OtherHypertextAddress.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/records/AddressLinkRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quor::linking {
namespace {

namespace fs = std::filesystem;

// root/docs/a.uva (open), docs/sub/b.uva, docs2/c.uva, Docs/d.uva, x.uva, docs/notes.txt
class HypertextFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random seed and test name give each test its own folder, removed again in TearDown.
        m_root = fs::temp_directory_path() /
                 ("quor-addr-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        // "docs2" shares the prefix "docs" and "Docs" differs only in case, so both test that the
        // open folder is matched by whole names.
        for (const char* f : {"docs/a.uva", "docs/sub/b.uva", "docs2/c.uva", "Docs/d.uva", "x.uva", "docs/notes.txt",
                              "docs/E.UVA"}) {
            fs::create_directories((m_root / f).parent_path());
            std::ofstream(m_root / f) << "MORV";
        }
    }
    void TearDown() override { fs::remove_all(m_root); }
    std::string P(const char* rel) const { return (m_root / rel).string(); }

    fs::path m_root;
};

TEST_F(HypertextFolders, AddressIsRelativeOnlyInsideTheOpenFolder)
{
    const std::string open = P("docs/a.uva");
    struct Case {
        std::string path;
        int page;
        std::string address;
    };
    const Case cases[] = {
        {P("docs/sub/b.uva"), 4, "quor://sub/b.uva|4"},
        {P("docs/E.UVA"), 0, "quor://E.UVA|0"},               // the stored name keeps its case
        {P("docs2/c.uva"), 2, "quor://" + P("docs2/c.uva") + "|2"},   // a sibling sharing the prefix
        {P("Docs/d.uva"), 1, "quor://" + P("Docs/d.uva") + "|1"},     // another folder, other case
        {P("x.uva"), 7, "quor://" + P("x.uva") + "|7"},
        {P("docs/sub/b.uva"), -1, "quor://sub/b.uva|0"},      // no page selected
        {P("docs/./sub/b.uva"), 3, "quor://sub/b.uva|3"},     // same folder by identity
    };
    for (const Case& c : cases)
        EXPECT_EQ(OtherHypertextAddress(c.path, open, c.page), c.address) << c.path;
}

TEST_F(HypertextFolders, FilesNotOnDiskCompareByExactComponents)
{
    // With no files on disk, folders compare by exact components, so "docs2" and "DOCS" are not
    // "docs"; an empty open path returns the path unchanged.
    EXPECT_EQ(PathFromOpenFolder("/nowhere/docs/sub/b.uva", "/nowhere/docs/a.uva"), "sub/b.uva");
    EXPECT_EQ(PathFromOpenFolder("/nowhere/docs2/b.uva", "/nowhere/docs/a.uva"), "/nowhere/docs2/b.uva");
    EXPECT_EQ(PathFromOpenFolder("/nowhere/DOCS/b.uva", "/nowhere/docs/a.uva"), "/nowhere/DOCS/b.uva");
    EXPECT_EQ(PathFromOpenFolder("/nowhere/b.uva", ""), "/nowhere/b.uva");   // untitled hypertext
}

TEST_F(HypertextFolders, OtherHypertextMustExistBeUvaAndNotTheOpenFile)
{
    const std::string open = P("docs/a.uva");
    // Only existing files ending in .uva in any case are accepted, never the open file itself even
    // through "./"; folders, text files, missing files and an empty path are refused.
    const std::pair<std::string, bool> cases[] = {
        {P("docs/sub/b.uva"), true},  {P("docs/E.UVA"), true},      {P("Docs/d.uva"), true},
        {P("docs/a.uva"), false},     {P("docs/./a.uva"), false},   {P("docs/notes.txt"), false},
        {P("docs/missing.uva"), false}, {P("docs/sub"), false},     {"", false},
    };
    for (const auto& [path, accepted] : cases)
        EXPECT_EQ(AcceptsOtherHypertext(path, open), accepted) << path;
}

TEST(NewAddressLink, SubKindFollowsThePrefixAndLongAddressesAreRefused)
{
    TUVAset doc;
    const std::pair<std::string, int> cases[] = {
        {"quor://b.uva|2", 6}, {"http://x.org", 7}, {"mailto:a@b", 8}, {"ftp://x", 4}, {"prog:calc", 4},
        {"HTTP://x", 4},   // prefixes compare exactly
        {std::string(127, 'h'), 4},
    };
    for (const auto& [address, subKind] : cases) {
        // Starting with a stale text checks that a success clears the error.
        std::string error = "stale";
        auto link = NewAddressLink(doc, address, error);
        ASSERT_TRUE(link) << address;
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(link->Kind(), internetLink);
        EXPECT_EQ(link->SubKind(), subKind) << address;
        EXPECT_EQ(records::ConstAddressLinkRecord(link->Record().data()).Address(), address);
    }
    std::string error;
    EXPECT_EQ(NewAddressLink(doc, "http://" + std::string(121, 'x'), error), nullptr);
    EXPECT_NE(error.find("127"), std::string::npos);
}

} // namespace
} // namespace quor::linking
