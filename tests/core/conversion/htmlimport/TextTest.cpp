// TextTest.cpp: body text, paragraphs and inline formatting of imported pages.
#include "HtmlImportFixture.h"

namespace quor::testing {
namespace {

// The opening of the font tag that imported plain text carries; tests append the size, y and p
// fields to it to match one whole run.
constexpr std::string_view kTimes = "<Y c000000 F\"Times New Roman\" ";

// One import case: `name` becomes the test's name through the lambda at the end of the
// instantiation, so each name must be unique and made only of letters, digits and underscores.
struct TextCase {
    std::string_view name;
    std::string_view html;
    std::string_view markup;   // without font tags
};

class ImportedText : public HtmlImportTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ImportedText, GivesParagraphsAndText)
{
    // Font tags are stripped before comparing, so these cases check only paragraph tags and text;
    // sizes and styles are checked by the tests further down.
    EXPECT_EQ(WithoutFonts(MarkupOf(GetParam().html)), GetParam().markup);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportedText,
    ::testing::Values(
        // Words separated only by line breaks (and the indentation after them) stay separate.
        TextCase{"LineBreakSeparatesWords", "one\ntwo\r\nthree\n\t  four", "<Z S0 >one two three four"},
        TextCase{"IndentedParagraph", "<p>\n   Hello\n   world\n</p>", "<Z S0 A0 >Hello world<Z S0 A0 >"},
        TextCase{"SpacesCollapse", "a   b", "<Z S0 >a b"},
        // A P after text leaves an empty paragraph; at a paragraph's start it makes one.
        TextCase{"ParagraphAfterText", "a<p>b", "<Z S0 >a<Z S0 A0 ><Z S0 A0 >b"},
        TextCase{"ParagraphAtStart", "<p>b", "<Z S0 A0 >b"},
        TextCase{"OpenParagraphEndsAtNext", "<p align=right>a<p>b</p>",
                 "<Z S0 A1 >a<Z S0 A0 ><Z S0 A0 >b<Z S0 A0 >"},
        TextCase{"BreakStartsParagraph", "a<br>b<BR/>c", "<Z S0 >a<Z S0 A0 >b<Z S0 A0 >c"},
        TextCase{"DivAlignAndEnd", "<div align=center>x</div>y", "<Z S0 A2 >x<Z S0 A0 >y"},
        TextCase{"ListItems", "<ul><li>a</li><li>b</li></ul>c", "<Z S0 A0 ><Z S0 A0 N10 >a<Z S0 A0 N10 >b<Z S0 A0 >c"},
        // The block elements of newer HTML separate paragraphs without empty ones.
        TextCase{"Sections", "<section>a</section><section>b</section>", "<Z S0 >a<Z S0 A0 >b"},
        TextCase{"Figure", "<figure><figcaption>cap</figcaption></figure>after", "<Z S0 >cap<Z S0 A0 >after"},
        // Text decoded from references is stored escaped: it never becomes a tag.
        TextCase{"EscapedReferences", "x &lt;b&gt;y&lt;/b&gt; &amp;&amp; &#60;Z S3 &#62;",
                 "<Z S0 >x &lt;b&gt;y&lt;/b&gt; &amp;&amp; &lt;Z S3 &gt;"},
        TextCase{"LiteralAmpersandAndAngles", "AT&T a < b > c &#; &nosuch;",
                 "<Z S0 >AT&amp;T a &lt; b &gt; c &amp;#; &amp;nosuch;"},
        TextCase{"NamedAndNumeric", "&eacute;&#233;&#xE9;&rsquo;&#8217;&hellip;&euro;",
                 "<Z S0 >\xE9\xE9\xE9\x92\x92\x85\x80"},
        TextCase{"ForeignLeadingNbsp", "&nbsp;&nbsp;x&nbsp;&nbsp;y", "<Z S0 >\xA0\xA0x \xA0y"},
        TextCase{"Preformatted", "<pre>a  b\n\tc</pre>d", "<Z S0 A0 >a  b<Z S0 A0 >        c<Z S0 A0 >d"},
        TextCase{"UnknownTagsKeepWords", "<foo>x</foo><code>y</code> <kbd>z</kbd>", "<Z S0 >xy z"},
        TextCase{"StyleElementSkipped", "a<style>p { color: red }</style>b", "<Z S0 >ab"},
        TextCase{"TitleOutsideHeadIsText", "<title>T</title>body", "<Z S0 >Tbody"},
        TextCase{"FrameSetKeepsNoFrames",
                 "<frameset cols=\"50%,50%\"><frame src=a.html><noframes>No frames here</noframes></frameset>",
                 "<Z S0 >No frames here"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HtmlImportTest, HeadingHasItsSizeAndEndsItsParagraph)
{
    const std::string m = MarkupOf("<h2>Title</h2>next");
    // The heading's run gets s19 and the text after it returns to s12; a paragraph tag stands
    // before each, so "next" starts a paragraph of its own.
    EXPECT_EQ(m, "<Z S0 A0 >" + std::string(kTimes) + "s19 y0 p0 >Title<Z S0 A0 >" + std::string(kTimes) + "s12 y0 p0 >next");
}

// Each html must put the text "a" right after a font tag; `runBeforeA` is matched against that tag
// from its " s" field onward.
struct SizeCase {
    std::string_view html;
    std::string_view runBeforeA;   // the end of the font tag in force before "a"
};

class ImportedSize : public HtmlImportTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ImportedSize, FollowsTheSizeRules)
{
    const std::string m = MarkupOf(GetParam().html);
    // Finds the '>' that closes the tag just before the text "a".
    const std::size_t a = m.find(">a");
    // The asserts stop the test before substr could be given npos.
    ASSERT_NE(a, std::string::npos) << m;
    const std::size_t tag = m.rfind("<Y", a);
    ASSERT_NE(tag, std::string::npos) << m;
    // Cuts out the font tag through its closing '>' (a + 1 - tag characters), then keeps it from "
    // s" on; for "<Y c000000 F\"Times New Roman\" s14 y0 p0 >a" this leaves " s14 y0 p0 >".
    EXPECT_EQ(m.substr(tag, a + 1 - tag).substr(m.substr(tag, a + 1 - tag).find(" s")), GetParam().runBeforeA) << m;
}

// Relative sizes step from plain text's s12, and size 9 falls back to s12; in the last case "a"
// follows </em>, so it keeps only the strong run's y1.
INSTANTIATE_TEST_SUITE_P(Sizes, ImportedSize,
                         ::testing::Values(SizeCase{"<font size=+1>a</font>", " s14 y0 p0 >"},
                                           SizeCase{"<font size=7>a</font>", " s34 y0 p0 >"},
                                           SizeCase{"<font size=9>a</font>", " s12 y0 p0 >"},
                                           SizeCase{"<font size=-1>a</font>", " s10 y0 p0 >"},
                                           SizeCase{"<small>a</small>", " s10 y0 p0 >"},
                                           SizeCase{"<font size=1><sub>a</sub></font>", " s8 y0 p1 >"},
                                           SizeCase{"<sup>a</sup>", " s10 y0 p2 >"},
                                           SizeCase{"<b><i><u>a</u></i></b>", " s12 y7 p0 >"},
                                           SizeCase{"<strong><em>x</em>a</strong>", " s12 y1 p0 >"}));

TEST_F(HtmlImportTest, InlineEndTagClosesTheLatestOpening)
{
    // </i> closes the most recent inline opening (the <b>), whatever tag opened it.
    const std::string m = MarkupOf("<i>x<b>y</i>z</b>w");
    // x is inside <i> only (y2) and y is inside both (y3); z keeps y2 because </i> closed the <b>,
    // and the later </b> then closes the <i>, so w is plain.
    EXPECT_NE(m.find("s12 y2 p0 >x"), std::string::npos) << m;
    EXPECT_NE(m.find("s12 y3 p0 >y"), std::string::npos) << m;
    EXPECT_NE(m.find("s12 y2 p0 >z"), std::string::npos) << m;
    EXPECT_NE(m.find("s12 y0 p0 >w"), std::string::npos) << m;
}

TEST_F(HtmlImportTest, FontAttributesAndInlineStyle)
{
    // Only the first name in the face list, Arial, is kept.
    const std::string m = MarkupOf("<font color=\"#FF0000\" face=\"Arial, Helvetica\">a</font>"
                                   "<span style=\"color: #00f; font-weight: bold\">b</span>c");
    // Markup colours are written red, green, blue.
    EXPECT_NE(m.find("<Y cFF0000 F\"Arial\" s12 y0 p0 >a"), std::string::npos) << m;
    // The CSS short colour #00f becomes 0000FF and font-weight bold gives y1, while the face stays
    // the default.
    EXPECT_NE(m.find("<Y c0000FF F\"Times New Roman\" s12 y1 p0 >b"), std::string::npos) << m;
    // After </span> the text returns to the default black run.
    EXPECT_NE(m.find("<Y c000000 F\"Times New Roman\" s12 y0 p0 >c"), std::string::npos) << m;
    // Font tags add no characters to the plain text, and all three runs share one paragraph, so no
    // "|" separator appears.
    EXPECT_EQ(MarkupText::PlainText(m, "|"), "abc");
}

TEST_F(HtmlImportTest, DecodedTextReadsBackAsPlainCharacters)
{
    // The escapes stored in the markup decode back to the characters they stand for.
    EXPECT_EQ(PlainOf("x &lt;b&gt;bold?&lt;/b&gt; &amp; &quot;q&quot;"), "x <b>bold?</b> & \"q\"");
}

TEST_F(HtmlImportTest, LongParagraphIsSplit)
{
    // One paragraph of 2000 characters with no place to break.
    const std::string m = MarkupOf(std::string(2000, 'x'));
    const std::string plain = MarkupText::PlainText(m, "|");
    // The split comes after 1801 characters: 1801 x, then "|", then the other 199 x, which makes
    // 2001 characters in all.
    ASSERT_EQ(plain.find('|'), 1801u);
    EXPECT_EQ(plain.size(), 2001u);
}

TEST_F(HtmlImportTest, ScriptInBodyBecomesAnObject)
{
    // The "<" and "<p>" inside the script must not be read as tags or start a paragraph.
    const std::string m = MarkupOf("a<script>if (a<b) x('<p>');</script>b");
    EXPECT_EQ(MarkupText::PlainText(m, "|"), "ab");
    // A reference tag stands between "a" and "b" where the script was.
    EXPECT_NE(m.find("a<$0b"), std::string::npos) << m;
    const auto scripts = Live(shortObj);
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0]->SubKind(), 11);
    // The object keeps the whole element, its tags included, byte for byte.
    EXPECT_EQ(scripts[0]->AttributeText(), "<script>if (a<b) x('<p>');</script>");
}

TEST_F(HtmlImportTest, CommentsBecomeAnnotations)
{
    // Both the declaration and the comment become annotations; the ">" inside the comment does not
    // end it.
    const std::string m = MarkupOf("<!DOCTYPE html><!-- a > b -->text");
    const auto notes = Live(shortObj);
    ASSERT_EQ(notes.size(), 2u);
    // The annotation text is the "n.n." line followed by what stands between the delimiters,
    // spaces kept.
    EXPECT_EQ(notes[0]->ContentText(), "n.n.\r\nDOCTYPE html");
    EXPECT_EQ(notes[1]->ContentText(), "n.n.\r\n a > b ");
    // The declaration's annotation stands at the start of the page.
    EXPECT_EQ(m.substr(0, 18), "<Z S0 >" + RefTag(notes[0]->GetRef()));
    EXPECT_EQ(MarkupText::PlainText(m, "|"), "text");
}

} // namespace
} // namespace quor::testing
