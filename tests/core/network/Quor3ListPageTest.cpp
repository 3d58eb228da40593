// Quor3ListPageTest.cpp: the list page of a section: the built-in template
// and the page written from it byte for byte, where entries go, what a
// removal takes, how entry texts split into fields, and hostile pages that
// must not be edited or misread.
#include "core/network/Quor3ListPage.h"

#include <gtest/gtest.h>

namespace quor::testing {
namespace {

const std::string kViewer = "http://h:80/q/quord.dll/mainx/0/0/Z/";

// A page with two entries, as another client might have written it (LF only).
const std::string kTwoEntries =
    "<BODY><UL>\n"
    "<!listaquortesti>\n"
    "<!=alpha.uva\"10\"1\"2024-01-01 10:00:00>\n"
    "<LI><A HREF=\"v/alpha\">\n"
    "Alpha</A>\n"
    "\n"
    "<!=beta.uva\"20\"2\"2024-01-02 10:00:00>\n"
    "<LI><A HREF=\"v/beta\">\n"
    "Beta</A>\n"
    "<!/listaquortesti>\n"
    "</UL>\n";

TEST(Quor3ListPage, BuiltInTemplateIsThirteenLinesEachEndedByLf)
{
    const std::string_view t = Quor3ListPage::BuiltInTemplate();
    EXPECT_EQ(t, "<HEAD><TITLE>List</TITLE></HEAD>\n"
                 "<!-- WARNING - ATTENZIONE\n"
                 "     Needed for QUOR server extensions.      Don't remove text between:\n"
                 "     \"!listaquortesti\" and \"!/listaquortesti\".\n"
                 "     You may customize other text.\n"
                 "\n"
                 "-->\n"
                 "<BODY><UL>\n"
                 "<!listaquortesti>\n"
                 "\n"
                 "<!/listaquortesti>\n"
                 "</UL>\n"
                 "<P>\n");
    EXPECT_EQ(Quor3ListPage(t).Lines().size(), 13u);
}

TEST(Quor3ListPage, FirstEntryIntoTheTemplateIsWrittenWithCrLfByteForByte)
{
    Quor3ListPage page(Quor3ListPage::BuiltInTemplate());
    ASSERT_TRUE(page.Insert("guide.uva", 1234, 7, "2024-05-06 07:08:09", "Tom & Jerry", kViewer));
    EXPECT_EQ(page.Text(), "<HEAD><TITLE>List</TITLE></HEAD>\r\n"
                           "<!-- WARNING - ATTENZIONE\r\n"
                           "     Needed for QUOR server extensions.      Don't remove text between:\r\n"
                           "     \"!listaquortesti\" and \"!/listaquortesti\".\r\n"
                           "     You may customize other text.\r\n"
                           "\r\n"
                           "-->\r\n"
                           "<BODY><UL>\r\n"
                           "<!listaquortesti>\r\n"
                           "\r\n"
                           "<!=guide.uva\"1234\"7\"2024-05-06 07:08:09>\r\n"
                           "<LI><A HREF=\"http://h:80/q/quord.dll/mainx/0/0/Z/\">\r\n"
                           "Tom &amp; Jerry</A>\r\n"
                           "\r\n"
                           "<!/listaquortesti>\r\n"
                           "</UL>\r\n"
                           "<P>\r\n");
    EXPECT_EQ(page.EntryTexts(), std::vector<std::string>{"guide.uva\"1234\"7\"2024-05-06 07:08:09"});
}

struct EditCase {
    const char* what;
    std::string name;
    bool remove;                       // remove `name`, else insert it
    std::vector<std::string> entries;  // entry names afterwards, in page order
};

class Quor3ListEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(Quor3ListEditTest, ChangesOnlyWhatItShould)
{
    const EditCase& c = GetParam();
    Quor3ListPage page(kTwoEntries);
    if (c.remove)
        EXPECT_TRUE(page.Remove(c.name)) << c.what;
    else
        EXPECT_TRUE(page.Insert(c.name, 1, 1, "d", "T", "v")) << c.what;
    std::vector<std::string> names;
    for (const auto& text : page.EntryTexts())
        names.push_back(ParseQuor3Entry(text).name);
    EXPECT_EQ(names, c.entries) << c.what;
    // Whatever changed, the lines around the entries stay.
    EXPECT_EQ(page.Lines().front(), "<BODY><UL>");
    EXPECT_EQ(page.Lines().back(), "</UL>");
}

INSTANTIATE_TEST_SUITE_P(Edits, Quor3ListEditTest, ::testing::Values(
    EditCase{"a name goes last", "zeta.uva", false, {"alpha.uva", "beta.uva", "zeta.uva"}},
    EditCase{"a homepage goes first", "homepage.uva", false, {"homepage.uva", "alpha.uva", "beta.uva"}},
    EditCase{"homepage in any case, lower-cased", "HomePage2.UVA", false,
             {"homepage2.uva", "alpha.uva", "beta.uva"}},
    EditCase{"removing the first entry takes its link lines and blank line", "alpha.uva", true, {"beta.uva"}},
    EditCase{"removing the last stops at the end line", "beta.uva", true, {"alpha.uva"}},
    EditCase{"names compare without regard to case", "ALPHA.uva", true, {"beta.uva"}}));

TEST(Quor3ListPage, RemovalTakesTheEntryLinesAndNothingElse)
{
    Quor3ListPage page(kTwoEntries);
    ASSERT_TRUE(page.Remove("alpha.uva"));
    EXPECT_EQ(page.Text(), "<BODY><UL>\r\n<!listaquortesti>\r\n"
                           "<!=beta.uva\"20\"2\"2024-01-02 10:00:00>\r\n<LI><A HREF=\"v/beta\">\r\nBeta</A>\r\n"
                           "<!/listaquortesti>\r\n</UL>\r\n");
}

TEST(Quor3ListPage, AnEntryIsItsWholeNameNotAPrefix)
{
    const Quor3ListPage page("<!=guide.uva\"1\"1\"d>\n<!=old.uva>\n<!/>\n");
    EXPECT_TRUE(page.Contains("guide.uva"));
    EXPECT_TRUE(page.Contains("old.uva")) << "a marker without fields";
    EXPECT_FALSE(page.Contains("guide"));
    EXPECT_FALSE(page.Contains("guide.uv"));
    EXPECT_FALSE(page.Contains("old"));
}

struct HostileCase {
    const char* what;
    std::string page;
    bool editable;
    std::vector<std::string> entries;
};

class Quor3HostilePageTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Quor3HostilePageTest, IsReadSafelyAndEditedOnlyWithAnEndLine)
{
    const HostileCase& c = GetParam();
    Quor3ListPage page(c.page);
    EXPECT_EQ(page.HasEnd(), c.editable) << c.what;
    EXPECT_EQ(page.EntryTexts(), c.entries) << c.what;
    const std::string before = page.Text();
    if (!c.editable) {
        EXPECT_FALSE(page.Insert("new.uva", 1, 1, "d", "T", "v")) << c.what;
        EXPECT_EQ(page.Text(), before) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, Quor3HostilePageTest, ::testing::Values(
    HostileCase{"no end line", "<!=a.uva\"1\"1\"d>\nx\n", false, {"a.uva\"1\"1\"d"}},
    HostileCase{"empty page", "", false, {}},
    HostileCase{"markers after the end line do not count", "<!/x>\n<!=late.uva\"1\"1\"d>\n", true, {}},
    HostileCase{"a marker of three characters is no entry", "<!=\n<!=>\n<!/>\n", true, {""}},
    HostileCase{"a marker without \">\" runs to the line end", "<!=open\"1\n<!/>\n", true, {"open\"1"}},
    HostileCase{"CR only line ends", "<!=a>\r<!/>\r", true, {"a"}}));

TEST(Quor3ListPage, RemovingAnEntryAfterTheEndLineIsRefused)
{
    Quor3ListPage page("<!/x>\n<!=late.uva\"1\"1\"d>\ntail\n");
    EXPECT_FALSE(page.Remove("late.uva"));
    EXPECT_EQ(page.Lines().size(), 3u);
}

struct EntryCase {
    std::string text;
    Quor3Entry entry;
    std::int64_t bytes;
};

class Quor3EntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(Quor3EntryTest, SplitsIntoFourFields)
{
    const Quor3Entry e = ParseQuor3Entry(GetParam().text);
    EXPECT_EQ(e.name, GetParam().entry.name);
    EXPECT_EQ(e.size, GetParam().entry.size);
    EXPECT_EQ(e.version, GetParam().entry.version);
    EXPECT_EQ(e.date, GetParam().entry.date);
    EXPECT_EQ(e.fielded, GetParam().entry.fielded);
    EXPECT_EQ(e.Bytes(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, Quor3EntryTest, ::testing::Values(
    EntryCase{"a.uva\"123\"4\"2024-01-01 10:00:00", {"a.uva", "123", "4", "2024-01-01 10:00:00", true}, 123},
    EntryCase{"plain", {"plain", "", "", "", false}, 0},
    EntryCase{"a\"12", {"a", "12", "", "", true}, 12},
    EntryCase{"a\"lots\"1\"d", {"a", "lots", "1", "d", true}, 0},
    EntryCase{"a\"-5\"1\"d", {"a", "-5", "1", "d", true}, 0},
    EntryCase{"a\"99999999999999999999\"1\"d", {"a", "99999999999999999999", "1", "d", true}, 0},
    EntryCase{"a\"1\"2\"d\"extra", {"a", "1", "2", "d\"extra", true}, 1}));

} // namespace
} // namespace quor::testing
