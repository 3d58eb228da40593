// Quor3ProtocolTest.cpp: the texts the server extensions exchange: the form
// of every action byte for byte, the rights lines a user gets (and the ones
// that are not theirs or are malformed), the names that may travel, and the
// redirect page of a published hypertext.
#include "core/network/Quor3Protocol.h"

#include <gtest/gtest.h>

namespace quor::testing {
namespace {

struct FormCase {
    const char* what;
    std::string form;
    std::string expected;
};

class Quor3FormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(Quor3FormTest, HasItsLinesInOrderEachEndedByCrLf)
{
    EXPECT_EQ(GetParam().form, GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Actions, Quor3FormTest, ::testing::Values(
    FormCase{"rights", Quor3Form("web", "", "", "GETMYRIGHTS", ""),
             "user=web\r\npass=\r\nbase=\r\nactn=GETMYRIGHTS\r\ndummy\r\n"},
    FormCase{"challenge", Quor3Form("web", "", "", "AUTHINI", ""),
             "user=web\r\npass=\r\nbase=\r\nactn=AUTHINI\r\ndummy\r\n"},
    FormCase{"put: the data size follows the name", Quor3Form("web", "TOKEN", "main", "MPUT", "guide.uva", 1234),
             "user=web\r\npass=TOKEN\r\nbase=main\r\nactn=MPUT\r\nguide.uva\r\n1234\r\n"},
    FormCase{"put of an empty file", Quor3Form("web", "T", "main", "MPUT", "e.uva", 0),
             "user=web\r\npass=T\r\nbase=main\r\nactn=MPUT\r\ne.uva\r\n0\r\n"},
    FormCase{"delete", Quor3Form("web", "T", "main", "DEL", "guide.uva"),
             "user=web\r\npass=T\r\nbase=main\r\nactn=DEL\r\nguide.uva\r\n"},
    FormCase{"password change without a section", Quor3Form("web", "T", "", "CHPASS", "ABCD"),
             "user=web\r\npass=T\r\nbase=\r\nactn=CHPASS\r\nABCD\r\n"}));

struct RightsCase {
    const char* what;
    std::string reply;
    std::vector<Quor3Section> sections;
};

class Quor3RightsTest : public ::testing::TestWithParam<RightsCase> {};

TEST_P(Quor3RightsTest, GivesTheSectionsOfTheUser)
{
    EXPECT_EQ(ParseQuor3Rights(GetParam().reply, "web"), GetParam().sections) << GetParam().what;
}

const std::string k300(300, 'x');

INSTANTIATE_TEST_SUITE_P(Lines, Quor3RightsTest, ::testing::Values(
    RightsCase{"description and quota; the rest starts at the blank after the web path",
               "web main sez/main/ Main section;;2048\r\n",
               {{"sez/main/", "main", " Main section", 2048}}},
    RightsCase{"no \";;\": all of the rest is the description", "web\tdocs  docs/\tOur docs\n",
               {{"docs/", "docs", "\tOur docs", 0}}},
    RightsCase{"no rest at all", "web main sez/\n", {{"sez/", "main", "", 0}}},
    RightsCase{"\"webmaster\" lines are not web's", "webmaster admin adm/ All;;1\nweb main m/ Mine\n",
               {{"m/", "main", " Mine", 0}}},
    RightsCase{"the user name must be followed by a blank", "webmain x/ y\nWEB main x/ y\n", {}},
    RightsCase{"a line without a web path is skipped", "web main\nweb   \n", {}},
    RightsCase{"quota that is no number, negative, or too large for 32 bits counts as none",
               "web a a/ A;;lots\nweb b b/ B;;-5\nweb c c/ C;;4294967296\nweb d d/ D;;12 \n",
               {{"a/", "a", " A", 0}, {"b/", "b", " B", 0}, {"c/", "c", " C", 0}, {"d/", "d", " D", 12}}},
    RightsCase{"only ten characters after \";;\" are the quota", "web a a/ A;;0000000010999\n",
               {{"a/", "a", " A", 10}}},
    RightsCase{"the rest is cut to 254 characters", "web a a/ " + k300 + "\n",
               {{"a/", "a", " " + std::string(253, 'x'), 0}}},
    RightsCase{"a base or path that could break a form, a page or a URL is skipped",
               "web a\"b p/ D\nweb a p<q/ D\nweb a " + k300 + " D\nweb ok ok/ D\n",
               {{"ok/", "ok", " D", 0}}}));

TEST(Quor3Rights, NoUserNameTakesNoLine)
{
    EXPECT_TRUE(ParseQuor3Rights(" main sez/ x\n", "").empty());
}

struct NameCase {
    std::string name;
    bool plain;
};

class Quor3NameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(Quor3NameTest, OnlyAPlainNameMayTravel)
{
    EXPECT_EQ(IsPlainQuor3Name(GetParam().name), GetParam().plain) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, Quor3NameTest, ::testing::Values(
    NameCase{"guide.uva", true}, NameCase{"caff\xe8 ed.uva", true}, NameCase{"", false}, NameCase{".", false},
    NameCase{"..", false}, NameCase{"a..b.uva", false}, NameCase{"../x.uva", false}, NameCase{"a/b.uva", false},
    NameCase{"a\\b.uva", false}, NameCase{"a\"b.uva", false}, NameCase{"a<b.uva", false}, NameCase{"a>b", false},
    NameCase{"a\r\nactn=DEL", false}, NameCase{std::string("a\0b", 3), false}, NameCase{"tab\t.uva", false}));

TEST(Quor3User, AUserNameCannotForgeALine)
{
    EXPECT_TRUE(IsSafeQuor3User("web"));
    EXPECT_TRUE(IsSafeQuor3User("Mario Rossi"));
    EXPECT_FALSE(IsSafeQuor3User(""));
    EXPECT_FALSE(IsSafeQuor3User("web\r\npass=x"));
    EXPECT_FALSE(IsSafeQuor3User("we\"b"));
    EXPECT_FALSE(IsSafeQuor3User("<web>"));
}

TEST(Quor3Html, TitlesAreEscapedAndKeptOnOneLine)
{
    EXPECT_EQ(HtmlEscapeQuor3("A & B <i>\"x\"</i>\r\n<!=evil>"),
              "A &amp; B &lt;i&gt;&quot;x&quot;&lt;/i&gt;  &lt;!=evil&gt;");
    EXPECT_EQ(HtmlEscapeQuor3("Caff\xe8"), "Caff\xe8") << "Windows-1252 letters stay as they are";
}

TEST(Quor3Redirect, PageSendsTheBrowserToTheViewerByteForByte)
{
    const std::string viewer = Quor3ViewerAddress("http://h:80/scripts/cgi-quor/quord.dll", "main", "guide.uva");
    EXPECT_EQ(viewer, "http://h:80/scripts/cgi-quor/quord.dll/mainguide.uva/0/0/Z/");
    EXPECT_EQ(Quor3RedirectPage("Tom & \"Jerry\"", viewer),
              "<HTML>\r\n<HEAD><TITLE>Tom &amp; &quot;Jerry&quot;</TITLE>\r\n"
              "<META HTTP-EQUIV=\"refresh\" CONTENT=\"0;URL=http://h:80/scripts/cgi-quor/quord.dll/mainguide.uva/0/0/Z/\">\r\n"
              "</HEAD><BODY>\r\n"
              "<!H1><A HREF=\"http://h:80/scripts/cgi-quor/quord.dll/mainguide.uva/0/0/Z/\">\r\n"
              "CLIC!\r\n"
              "</A><!/H1></BODY>");
    EXPECT_EQ(Quor3RedirectName("guide.uva"), "guide.htm");
    EXPECT_EQ(Quor3RedirectName("a.b.uva"), "a.b.htm");
    EXPECT_EQ(Quor3RedirectName("noext"), "noext.htm");
    // A configured address cannot end the attribute it stands in.
    EXPECT_EQ(Quor3ViewerAddress("http://h/q\">x\r\n", "b", "n"), "http://h/q%22%3Ex/bn/0/0/Z/");
}

TEST(Quor3Numbers, OnlyWholeDecimalNumbersWithinTheirLengthCount)
{
    EXPECT_EQ(ParseQuor3Number(" 42 "), 42);
    EXPECT_EQ(ParseQuor3Number("-3"), -3);
    EXPECT_FALSE(ParseQuor3Number(""));
    EXPECT_FALSE(ParseQuor3Number("12k"));
    EXPECT_FALSE(ParseQuor3Number("99999999999999999999")) << "more than 64 bits";
    EXPECT_FALSE(ParseQuor3Number("12345678901", 10));
    EXPECT_EQ(EscapeQuor3Name("caff\xe8 ed.uva"), "caff%E8%20ed.uva");
}

} // namespace
} // namespace quor::testing
