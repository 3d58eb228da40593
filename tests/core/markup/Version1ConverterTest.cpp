// Conversion of first-version page text into the current markup.
#include "core/textengine/MarkupText.h"
#include "core/markup/Version1Converter.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace quor {
namespace {

// A test double for the converter's object lookups. Exists reads `existing`, and
// ConvertedAttachment maps through `attachments` or gives -1. Table looks up `tables`.
// MakePlacement and ConvertFormInput add what they create to `existing`, so later Exists checks
// can see it.
class FakeObjects : public IVersion1Objects {
public:
    std::int32_t PageTextColour() const override { return 0x000080; }
    std::int32_t PageLinkColour() const override { return 0xFF0000; }
    bool Exists(std::int32_t ref) const override { return existing.count(ref) > 0; }
    std::int32_t ConvertedAttachment(std::int32_t ref) override
    {
        auto it = attachments.find(ref);
        return it == attachments.end() ? -1 : it->second;
    }
    std::int32_t MakePlacement(std::int32_t ref) override
    {
        // Placements are numbered in order from 0x10000000, so the first two are 0x10000000 and
        // 0x10000001. `made` records which old references asked for them.
        const std::int32_t placement = 0x10000000 + nextPlacement++;
        existing.insert(placement);
        made.push_back(ref);
        return placement;
    }
    std::int32_t ConvertFormInput(std::int32_t ref) override
    {
        // Any other form input gives -1, and the test expects such a tag to be copied unchanged.
        if (ref != 0x14000002)
            return -1;
        existing.insert(0x0B000009);
        return 0x0B000009;
    }
    std::optional<TableShape> Table(std::int32_t ref) const override
    {
        auto it = tables.find(ref);
        if (it == tables.end())
            return std::nullopt;
        return it->second;
    }

    std::set<std::int32_t> existing;
    std::map<std::int32_t, std::int32_t> attachments;
    std::map<std::int32_t, TableShape> tables;
    std::vector<std::int32_t> made;
    int nextPlacement = 0;
};

const std::string kFirst = "<Z S0 C0000FF >"; // link colour blue, written red-green-blue
// The default colour "800000" is the page text colour 0x000080 written byte-reversed. Bit 1 of
// `bits` marks bold and bit 2 marks italic, so "<I><B>" gives 3.
std::string RunTag(int bits, const char* name = "Times New Roman", int size = 12, const char* colour = "800000")
{
    return std::string("<Y c") + colour + " F\"" + name + "\" s" + std::to_string(size) + " y" + std::to_string(bits) +
           " p0 >";
}
// Every converted text ends with one NUL.
std::string Nul(std::string s) { return s + '\0'; }

class Version1 : public ::testing::Test {
protected:
    std::string Convert(std::string_view old) { return Version1Converter::Convert(old, m_objects); }
    FakeObjects m_objects;
};

TEST_F(Version1, FontTagsBecomeRunTagsBeforeTheNextCharacter)
{
    // A run tag is written just before the next character, not where the font tag stands. That is
    // why "<I><B>" gives a single tag with bits 3.
    EXPECT_EQ(Convert("AB<B>C</B>D"), Nul(kFirst + "AB" + RunTag(1) + "C" + RunTag(0) + "D"));
    EXPECT_EQ(Convert("<I><B>x</I>y"), Nul(kFirst + RunTag(3) + "x" + RunTag(1) + "y"));
    EXPECT_EQ(Convert("<PRE>a</PRE><TT>b</TT>c"),
              Nul(kFirst + RunTag(0, "Courier New") + "a" + RunTag(0, "Courier New") + "b" + RunTag(0) + "c"));
    // The colour digits come out in upper case.
    EXPECT_EQ(Convert("<FONT COLOR=#12AB9f>x"), Nul(kFirst + RunTag(0, "Times New Roman", 12, "12AB9F") + "x"));
}

TEST_F(Version1, SizeTagsMapDigitsOneToSeven)
{
    // Size digits 1 to 7 map to these point sizes. "SIZE=9" is outside that range, so it leaves
    // the earlier 19 in place.
    const int sizes[] = {8, 10, 12, 14, 19, 27, 34};
    for (int d = 1; d <= 7; ++d) {
        const std::string old = "<FONT SIZE=" + std::to_string(d) + ">x";
        EXPECT_EQ(Convert(old), Nul(kFirst + RunTag(0, "Times New Roman", sizes[d - 1]) + "x")) << d;
    }
    EXPECT_EQ(Convert("<FONT SIZE=5><FONT SIZE=9>x"), Nul(kFirst + RunTag(0, "Times New Roman", 19) + "x"));
}

TEST_F(Version1, ParagraphTagsStartParagraphsWithAlignmentAndIndent)
{
    // Every new paragraph repeats a run tag for the current font. "<BR>" gives A0, "<CENTER>"
    // gives A2 and "<DIV ALIGN=RIGHT>" gives A1.
    const std::string p0 = "<Z S0 A0 C0000FF >" + RunTag(0);
    EXPECT_EQ(Convert("a<BR>b<CENTER>c<DIV ALIGN=RIGHT>d<DIV ALIGN=LEFT>e"),
              Nul(kFirst + "a" + p0 + "b" + "<Z S0 A2 C0000FF >" + RunTag(0) + "c" + "<Z S0 A1 C0000FF >" + RunTag(0) + "d" +
                  p0 + "e"));
    // Each "<UL>" level adds an indent of 40, and "<LI>" starts another paragraph at the current
    // indent. The "</UL>" back to level zero and the surplus third "</UL>" each start an
    // unindented paragraph.
    EXPECT_EQ(Convert("<UL><LI>a<UL><LI>b</UL></UL></UL>c"),
              Nul(kFirst + "<Z S0 A0 l40 C0000FF >" + RunTag(0) + "<Z S0 A0 l40 C0000FF >" + RunTag(0) + "a" +
                  "<Z S0 A0 l80 C0000FF >" + RunTag(0) + "<Z S0 A0 l80 C0000FF >" + RunTag(0) + "b" +
                  "<Z S0 A0 l40 C0000FF >" + RunTag(0) + p0 + p0 + "c"));
}

TEST_F(Version1, TableCellsEndWithCellTagsAndUseTheTableStyle)
{
    // The reference must exist and have a table shape before it is treated as a table. A paragraph
    // then starts before the reference, and cells use style S1. Each "<TE>" or "<TF>" closes a
    // cell with "<T>". After the fourth cell, "after" returns to style S0.
    m_objects.existing.insert(0x08000001);
    m_objects.tables[0x08000001] = {2, 2, 1};
    const std::string cell = "<Z S1 A1 C0000FF >" + RunTag(0);
    const std::string out = Convert("x<$08000001>a<TE>b<TF>c<TE>d<TE>after");
    EXPECT_EQ(out, Nul(kFirst + "x" + "<Z S0 A0 C0000FF >" + RunTag(0) + "<$08000001>" + cell + "a<T>" +
                       "<Z S1 A0 C0000FF >" + RunTag(0) + "b<T>" + cell + "c<T>" + cell + "d<T>" +
                       "<Z S0 A1 C0000FF >" + RunTag(0) + "after"));
    // The cells read back: four "<T>" ends, and the text of each cell (the stored
    // table reference is no working-copy object, so it leaves no character).
    EXPECT_EQ(MarkupText::PlainText(out, "|"), "x||a|b|c|d|after");
}

TEST_F(Version1, ReferencesAreConvertedByKind)
{
    // A mapped attachment becomes its new reference, and an unmapped one becomes "<$00000000>".
    // References starting 05 and 06 become placements.
    m_objects.attachments[0x02000004] = 0x03000007;
    m_objects.existing.insert(0x01000001);
    m_objects.existing.insert(0x18000001);
    EXPECT_EQ(Convert("<$02000004>a<%>"), Nul(kFirst + "<$03000007>a<%>"));
    EXPECT_EQ(Convert("<$02000005>"), Nul(kFirst + "<$00000000>"));
    EXPECT_EQ(Convert("<$05000003><$06000001>"), Nul(kFirst + "<$10000000><$10000001>"));
    EXPECT_EQ(m_objects.made, (std::vector<std::int32_t>{0x05000003, 0x06000001}));
    EXPECT_EQ(Convert("<$14000002><$14000003>"), Nul(kFirst + "<$0b000009><$14000003>"));
    // A pending font change goes before an object but not before a link.
    EXPECT_EQ(Convert("<B><$01000001>x"), Nul(kFirst + "<$01000001>" + RunTag(1) + "x"));
    EXPECT_EQ(Convert("<B><$18000001>x"), Nul(kFirst + RunTag(1) + "<$18000001>x"));
    // Non-hex digits count as 0 when the reference is looked at; the tag is copied.
    EXPECT_EQ(Convert("<$0G000001>"), Nul(kFirst + "<$0G000001>"));
    // Only 11 characters of a reference tag are kept, and it stays closed.
    EXPECT_EQ(Convert("<$01000003 x>y"), Nul(kFirst + "<$01000003>y"));
}

TEST_F(Version1, OtherTagsAreCopiedUnlessTheReaderWouldActOnThem)
{
    // Tags the converter does not know and that the reader would not act on are copied verbatim.
    EXPECT_EQ(Convert("a<HR>b</FONT>c"), Nul(kFirst + "a<HR>b</FONT>c"));
    // Copied, these would open a skipped block, end the cell or start a header.
    EXPECT_EQ(Convert("a<FONT FACE=Arial>b<TITLE>c<DL>d<Zz>e<Y>f<RR>g"), Nul(kFirst + "abcdefg"));
    EXPECT_EQ(MarkupText::PlainText(Convert("a<FONT FACE=Arial>b<TITLE>c")), "abc");
}

TEST_F(Version1, TextIsCopiedControlsDroppedAndTheNulEndsIt)
{
    // The 24 bytes include CR, LF, a tab and a NUL. The controls are dropped, the entities are
    // copied as text, and nothing after the NUL is kept.
    EXPECT_EQ(Convert(std::string_view("a\r\n&eacute;&amp\tb\0ignored", 24)), Nul(kFirst + "a&eacute;&ampb"));
    EXPECT_EQ(Convert(""), Nul(kFirst));
    // An unclosed tag runs to the end of the input, so nothing after "a" is kept.
    EXPECT_EQ(Convert("a<I"), Nul(kFirst + "a")); // an unclosed tag runs to the end
}

} // namespace
} // namespace quor
