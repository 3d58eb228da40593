// ColourTest.cpp: colours of attributes and style declarations, and the page
// colours a BODY tag sets.
#include "HtmlImportFixture.h"

#include "core/conversion/htmlimport/HtmlColour.h"
#include "core/model/TUVAtesto.h"

namespace quor::testing {
namespace {

using htmlimport::HtmlColour;

TEST(HtmlColourTest, ReadsTheAcceptedForms)
{
    struct Case {
        std::string_view value;
        std::optional<std::int32_t> colour;   // 0x00BBGGRR
    };
    // Values are 0x00BBGGRR, so "#FF0000" gives 0x0000FF. The three-digit "#F00" gives the same.
    // Of "#1234567" only the first six digits count (0x563412). Names are read regardless of case
    // and surrounding spaces. A name that is not a colour, an empty value or a non-hex digit gives
    // no colour.
    const Case cases[] = {
        {"#FF0000", 0x0000FF},  {"#00ff80", 0x80FF00}, {"FFFFFF", 0xFFFFFF},  {"0000ff", 0xFF0000},
        {"#F00", 0x0000FF},     {"x102030", 0x302010}, {"#12345", 0},         {"#1234567", 0x563412},
        {" Red ", 0x0000FF},    {"navy", 0x800000},    {"notacolour", std::nullopt}, {"", std::nullopt},
        {"#GG0000", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlColour::Parse(c.value), c.colour) << c.value;
}

TEST_F(HtmlImportTest, BodySetsPageColoursAndDefaults)
{
    // A BODY without bgcolor takes the background colour from the import options.
    importer.Options.backgroundColour = 0x123456;
    const int plain = ImportHtml("<body>x", "plain.html");
    ASSERT_GE(plain, 0);
    EXPECT_EQ(doc.GetPage(plain)->I32(page::kBackgroundColour), 0x123456);

    // A bgcolor given without "#" is still read.
    const int page = ImportHtml("<body bgcolor=FFFFFF text=\"#008000\" link=nonsense vlink=#0000FF>x", "colours.html");
    ASSERT_GE(page, 0);
    TUVAtesto* p = doc.GetPage(page);
    EXPECT_EQ(p->I32(page::kBackgroundColour), 0xFFFFFF);
    EXPECT_EQ(p->I32(page::kTextColour), 0x008000);
    EXPECT_EQ(p->I32(page::kLinkColour), 0x0000FF); // unreadable: the default, red
    // "#0000FF" is stored with its bytes reversed as 0xFF0000.
    EXPECT_EQ(p->I32(page::kVisitedColour), 0xFF0000);
}

} // namespace
} // namespace quor::testing
