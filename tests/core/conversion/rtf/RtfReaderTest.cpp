// RtfReaderTest.cpp: hand-written RTF read into markup: characters in every
// form RTF gives them, skipped destinations, binary data, footnotes,
// annotations, styles, pictures and page texts.
#include "RtfFixture.h"

#include "core/base/ByteReader.h"
#include "core/conversion/rtf/RtfScanner.h"
#include "core/conversion/rtf/TRtfHeader.h"
#include "core/conversion/rtf/TRtfImp.h"
#include "core/model/pictures/PngCodec.h"
#include "core/model/records/ImageRecord.h"

namespace quor::rtftest {
namespace {

class RtfReaderTest : public DocFixture {
protected:
    // Imports `rtf` and returns the texts of the pages made.
    std::vector<std::string> Import(std::string_view rtf, RtfImportSettings settings = {})
    {
        TRtfImp imp(doc, settings, nullptr, false);
        // ImportData reads the text and Finish comes before CreatedPages and PageToShow are read;
        // every test here that builds its own TRtfImp keeps this same order.
        EXPECT_TRUE(imp.ImportData(rtf));
        imp.Finish();
        created = imp.CreatedPages();
        shown = imp.PageToShow();
        std::vector<std::string> texts;
        // Texts follow the order of created, so texts[i] is the text of page created[i].
        for (const int i : created)
            texts.push_back(Text(i));
        return texts;
    }
    // The one page a body makes, without the style tag of its first paragraph.
    std::string One(std::string_view body)
    {
        const auto texts = Import("{\\rtf1 " + std::string(body) + "}");
        // Any other page count yields a text such as "(3 pages)", so an equality check fails with
        // the count in its message instead of reading a missing element.
        return texts.size() == 1 ? texts[0] : "(" + std::to_string(texts.size()) + " pages)";
    }
    // The index of the style "Normal" made for documents without a style sheet.
    std::string P() const { return "<Z S" + std::to_string(doc.StyleIndex("Normal")) + " >"; }

    // Page numbers made by the last Import, in creation order.
    std::vector<int> created;
    // The page the last Import asks to show; -1 until an Import runs.
    int shown = -1;
};

// One case of RtfCharacters: a test name, an RTF body without its outer group, and the expected
// text.
struct CharCase {
    const char* name;
    const char* rtf;
    const char* text;   // after the paragraph tag
};

class RtfCharacters : public RtfReaderTest, public ::testing::WithParamInterface<CharCase> {};

// Each case is wrapped in "{\rtf1 ...}" by One and compared with the Normal paragraph tag followed
// by the expected Windows-1252 bytes.
TEST_P(RtfCharacters, BecomeEscapedWindows1252)
{
    const CharCase& c = GetParam();
    const std::string text = One(c.rtf);
    EXPECT_EQ(text, P() + c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RtfCharacters,
    ::testing::Values(
        CharCase{"Hex", "caf\\'e9", "caf\xE9"},
        CharCase{"UnicodeWithFallbackSkipped", "caf\\u233?s", "caf\xE9s"},
        CharCase{"UnicodeOutsideLatin1", "\\u8364?\\u8220?", "\x80\x93"},
        CharCase{"UnicodeWithoutCharacterKeepsFallback", "a\\u20013?b", "a?b"},
        CharCase{"FallbackOfTwo", "\\uc2\\u233xyz \\u20013xyz", "\xE9z xyz"},
        CharCase{"NoFallbackGivesQuestionMark", "\\uc0\\u20013 a", "?a"},
        CharCase{"NegativeUnicode", "\\u-4064?x\\u-32768?", "?x?"},
        CharCase{"FallbackMayBeAHexEscape", "\\u233\\'e9e", "\xE9" "e"},
        CharCase{"ControlCharactersDropped", "a\\'00b\\'01c\\'1f\\u1?d", "abcd"},
        CharCase{"MarkupCharactersEscaped", "\\'3c&\\'3e<b>\\u60?", "&lt;&amp;&gt;&lt;b&gt;&lt;"},
        CharCase{"SymbolWords", "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
                 "\x97\x96\x95\x91\x92\x93\x94"},
        CharCase{"TabIsSixSpaces", "a\\tab b\tc", "a      b      c"},
        CharCase{"ControlSymbols", "x\\~y\\-z\\_w\\{\\}\\\\", "x yz-w{}\\"},
        CharCase{"LineBreaksInTheFileAreNotText", "ab\r\ncd\nef", "abcdef"},
        CharCase{"HiddenTextIsRead", "a{\\v hidden}b", "ahiddenb"},
        CharCase{"JustifiedIsLeft", "\\qj x", "x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RtfReaderTest, LineAndParEndParagraphs)
{
    // \line ends a paragraph like \par; "\par\par" keeps one empty paragraph; \qc given after "d"
    // still puts A2 on the whole paragraph "de"; the closing \par adds no empty paragraph at the
    // end.
    const std::string text = One("a\\line b\\par c\\par\\par d\\qc e\\par");
    EXPECT_EQ(text, P() + "a" + P() + "b" + P() + "c" + P() + "<Z S" + std::to_string(doc.StyleIndex("Normal")) +
                        " A2 >de");
}

TEST_F(RtfReaderTest, SkippedDestinationsLeaveNoText)
{
    // Of the field only the \fldrslt part gives text ("b"); unknown starred groups with inner
    // groups, bookmarks, info, list text, index and contents entries and the generator give none.
    const std::string text = One("{\\*\\unknown hidden{\\inner x}}a{\\bkmkstart mark}{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt b}}"
                  "{\\info{\\title T}{\\author A}}{\\pntext 1.\\tab}c{\\xe index}{\\tc toc}{\\*\\generator g;}d");
    EXPECT_EQ(text, P() + "abcd");
}

TEST_F(RtfReaderTest, BinaryDataIsPassedOverUnread)
{
    // Braces and backslashes inside the data do not count.
    const std::string text = One("{\\*\\blob\\bin6 }}\\{{}}a\\bin3 }{\\b");
    // Trace: after "\bin6" and its space, the six bytes "}}\{{}" are passed over, the next "}"
    // closes the blob group and "a" is text; after "\bin3 " the bytes "}{\" are passed over and
    // "b" is text.
    EXPECT_EQ(text, P() + "ab");
    // A length beyond the data ends at the data; negative and missing lengths
    // read nothing.
    const std::string cut = One("x\\bin-5 y\\bin z\\bin999999999 }}}");
    // "\bin-5" and a bare "\bin" take no bytes, so "y" and "z" stay text; "\bin999999999" takes
    // only the " }}}" that is left.
    EXPECT_EQ(cut, P() + "xyz");
}

TEST_F(RtfReaderTest, FootnotesGoToTheEndOfTheirPage)
{
    const std::string text =
        One("Text{\\super\\chftn}{\\*\\footnote\\chftn\\~First note.}and{\\super\\chftn}{\\footnote \\pard\\plain "
            "{\\super\\chftn} Second.}\\par After.");
    const std::string p = P();
    // Each \chftn in the text becomes a superscript number, "<Y p2 >1<Y >"; the notes follow the
    // last text paragraph as paragraphs of their own, the first with \~ read as a space, the
    // second carrying p2 in its paragraph tag as its \chftn starts the paragraph.
    EXPECT_EQ(text, p + "Text<Y p2 >1<Y >and<Y p2 >2" + p + "After." + p + "1 First note." + "<Z S" +
                        std::to_string(doc.StyleIndex("Normal")) + " p2 >2<Y > Second.");
}

TEST_F(RtfReaderTest, AnnotationsBecomeComments)
{
    const std::string text = One("a{\\*\\atnid X}{\\*\\atnauthor Bob}\\chatn {\\*\\annotation \\pard note <1>\\tab "
                                 "x\\par more}b");
    // The annotation becomes one text comment object rather than page text.
    ASSERT_EQ(doc.ObjectCount(shortObj), 1);
    TUVAoggetto* comment = doc.GetObject(shortObj, 0);
    EXPECT_EQ(comment->SubKind(), records::ShortObjectRecord::kText);
    // The author comes first, then the note with markup characters escaped, \tab as six spaces and
    // \par as "\r\n"; the \atnid group adds nothing.
    EXPECT_EQ(comment->ContentText(), "Bob\r\nnote &lt;1&gt;        x\r\nmore");
    // The comment's reference stands where \chatn stood.
    EXPECT_EQ(text, P() + "a" + Ref(shortObj, 0) + "b");
}

TEST_F(RtfReaderTest, HeadersAndFootersBecomePagesOfTheirOwn)
{
    // The spaces and line break before "{\rtf1" are accepted; header and footer each make a page,
    // in the order they appear, before the body's page.
    const auto texts = Import("  \r\n{\\rtf1 {\\header \\pard head}{\\footerl foot}body}");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(shown, created[2]) << "the text is shown, not its header";
    EXPECT_EQ(texts[0], P() + "head");
    EXPECT_EQ(texts[1], P() + "foot");
    EXPECT_EQ(texts[2], P() + "body");
}

TEST_F(RtfReaderTest, StyleSheetStylesBecomeHypertextStyles)
{
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss{\\*\\panose 0}Arial;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\stylesheet{\\ql \\li0\\ri0\\f0\\fs24 Normal;}{\\s1\\qc\\b\\f1\\fs32\\cf1\\sbasedon0 heading 1;}"
        "{\\*\\cs10 \\additive Default Paragraph Font;}{\\s2 \\li720\\fi-360{\\*\\pn\\pnlvlbody\\pndec} List}"
        "{\\s3\\i My Style;}}"
        "\\pard\\plain\\s1\\qc\\b\\f1\\fs32\\cf1 Title\\par\\pard\\plain\\f0\\fs24 Body\\par}";
    // Style indexes at or past this count were made by the import.
    const int before = doc.ObjectCount(stileParagrafo);
    const auto texts = Import(rtf);
    const int normal = doc.StyleIndex("Normal");
    const int heading = doc.StyleIndex("heading 1");
    ASSERT_GE(normal, before);
    ASSERT_GE(heading, before);
    // Decode reads the fixed-size record of the heading 1 style.
    const ParagraphStyle h = ParagraphStyle::Decode(
        std::span<const std::uint8_t>(doc.GetObject(stileParagrafo, heading)->Record().data(), kStyleRecordSize));
    // The face comes from \f1 through the font table, the starred \panose group left out of the
    // name.
    EXPECT_EQ(h.fontName, "Arial");
    // \fs32 counts half points: 32 / 2 = 16.
    EXPECT_EQ(h.fontSize, 16);
    // Colour 1 of the table, \red255\green0\blue0, is stored with red in the lowest byte.
    EXPECT_EQ(h.colour, 0x0000FF);
    EXPECT_EQ(h.styleBits, 1);
    // \qc gives alignment 2, the same value as the A2 that \qc puts in a paragraph tag.
    EXPECT_EQ(h.alignment, 2);
    EXPECT_EQ(h.leftIndent, 12);   // a zero indent becomes the default margin
    const ParagraphStyle list = ParagraphStyle::Decode(std::span<const std::uint8_t>(
        doc.GetObject(stileParagrafo, doc.StyleIndex("List"))->Record().data(), kStyleRecordSize));
    // The \pn group with \pndec gives numbering 6, the value page text writes as N6.
    EXPECT_EQ(list.numbering, 6);
    // Twips become pixels at 15 twips each (1440 per inch at 96 pixels): \li720 gives 48 and
    // \fi-360 gives -24.
    EXPECT_EQ(list.leftIndent, 48);
    EXPECT_EQ(list.firstIndent, -24);
    // The character style \cs10 makes no paragraph style.
    EXPECT_EQ(doc.StyleIndex("Default Paragraph Font"), -1);
    ASSERT_EQ(texts.size(), 1u);
    // Each paragraph tag names the style of its \s number, or Normal after \plain without one.
    EXPECT_EQ(texts[0], "<Z S" + std::to_string(heading) + " >Title<Z S" + std::to_string(normal) + " >Body");

    // The same document again reuses every style.
    const int count = doc.ObjectCount(stileParagrafo);
    // A second import finds each style by name and adds none.
    Import(rtf);
    EXPECT_EQ(doc.ObjectCount(stileParagrafo), count);
}

TEST_F(RtfReaderTest, DocumentWithoutStyleSheetGetsNormal)
{
    // The fixture's document starts with no style named Normal.
    EXPECT_EQ(doc.StyleIndex("Normal"), -1);
    One("text");
    // The import adds Normal, as this RTF has no style sheet.
    EXPECT_GE(doc.StyleIndex("Normal"), 2);
}

TEST_F(RtfReaderTest, CharacterFormattingBecomesRunTags)
{
    const std::string text =
        One("{\\fonttbl{\\f1 Arial;}}a{\\b b}{\\i\\ul c}{\\f1\\fs20 d}{\\strike e}{\\sub f}{\\up4 g}\\plain h");
    EXPECT_EQ(text, P() + "a<Y y1 >b<Y y6 >c<Y F\"Arial\" s10 >d<Y y8 >e<Y p1 >f<Y p2 >g<Y >h");
}

TEST_F(RtfReaderTest, NamesFromTablesCannotBreakTheMarkup)
{
    // The font name A"r<i>al\'01 loses its quote, angle brackets and control character, leaving
    // Arial; here the face lands in the paragraph tag, not in a run tag.
    const std::string text = One("{\\fonttbl{\\f1 A\"r<i>al\\'01;}}{\\f1 x}");
    EXPECT_EQ(text, "<Z S" + std::to_string(doc.StyleIndex("Normal")) + " F\"Arial\" >x");
}

TEST_F(RtfReaderTest, SecondHeaderOfOneReaderIsRefused)
{
    // One header object reads one start only: the second ReadStart fails even on a fresh scanner
    // and logs exactly one message.
    TRtfHeader header(doc, 96);
    RtfScanner a("{\\rtf1 x}");
    EXPECT_TRUE(header.ReadStart(a));
    RtfScanner b("{\\rtf1 x}");
    EXPECT_FALSE(header.ReadStart(b));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(kHeaderReadTwice)});
}

// --- pictures ---

std::string Hex(const std::vector<std::uint8_t>& b)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < b.size(); ++i) {
        s += kDigits[b[i] >> 4];
        s += kDigits[b[i] & 0xF];
        // A line break after every 32 bytes (i = 31, 63, ...) makes the reader take picture hex
        // across line breaks in the file.
        if (i % 32 == 31)
            s += "\r\n";
    }
    return s;
}

TEST_F(RtfReaderTest, PicturesKeepTheirFormat)
{
    // A 2 by 1 picture, encoded as PNG, gives the bytes expected back.
    TUVApicture two(PictureFormat::Png, 2, 1, 0x00FF00FF);
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(EncodePng(two, png, error));
    // Metafile records with no placeable header, written as hex below.
    const std::vector<std::uint8_t> wmf = {0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x0C, 0x00, 0x00,
                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // The same PNG as raw bytes, for the \bin group.
    std::string binary(reinterpret_cast<const char*>(png.data()), png.size());
    // Five groups: PNG as hex, the metafile as hex, the same PNG through \shppict and \bin, a
    // \nonshppict copy of the metafile, and two bytes that are no PNG; the \nonshppict copy makes
    // no placement, which leaves four.
    const std::string text = One("{\\pict\\pngblip\\picw2\\pich1\\picwgoal300\\pichgoal150 " + Hex(png) + "}"
                                 "{\\pict\\wmetafile8\\picw600\\pich450\\picwgoal600\\pichgoal450 " + Hex(wmf) + "}"
                                 "{\\*\\shppict{\\pict\\pngblip\\bin" + std::to_string(png.size()) + " " + binary +
                                 "}}{\\nonshppict{\\pict\\wmetafile8 " + Hex(wmf) + "}}"
                                 "{\\pict\\pngblip\\picwgoal600\\pichgoal600 0102}");
    // Two images (the PNG twice is one image), four placements.
    ASSERT_EQ(doc.ObjectCount(immagine), 2);
    ASSERT_EQ(doc.ObjectCount(immagineNew), 4);
    EXPECT_EQ(text, P() + Ref(immagineNew, 0) + Ref(immagineNew, 1) + Ref(immagineNew, 2) + Ref(immagineNew, 3));
    TUVAoggetto* p = doc.GetObject(immagine, 0);
    EXPECT_EQ(*p->Content()->Bytes(), png);
    // The stored file name keeps the format's extension.
    EXPECT_EQ(p->GetFileName().substr(p->GetFileName().size() - 4), ".png");
    EXPECT_EQ(p->GetName(), "Img1");
    // The image width is the \picw pixel width, 2.
    EXPECT_EQ(p->I16(records::ImageRecord::kWidth), 2);
    const records::ConstPlacementRecord first(doc.GetObject(immagineNew, 0)->Record().data());
    // \picwgoal300 and \pichgoal150 twips divided by 15 give 20 by 10.
    EXPECT_EQ(first.Width(), 20);
    EXPECT_EQ(first.Height(), 10);
    // The \shppict placement points at image 0, whose bytes it repeats.
    EXPECT_EQ(records::ConstPlacementRecord(doc.GetObject(immagineNew, 2)->Record().data()).Image(), 0);

    // A metafile without placeable header gets one in front: 40 x 30 at 96 per inch.
    TUVAoggetto* m = doc.GetObject(immagine, 1);
    // Its header holds 40 by 30, that is \picw600 and \pich450 divided by 15.
    const auto& stored = *m->Content()->Bytes();
    // 22 header bytes go in front; the metafile bytes follow unchanged.
    ASSERT_EQ(stored.size(), 22 + wmf.size());
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.begin() + 16),
              (std::vector<std::uint8_t>{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 40, 0, 30, 0, 96, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin() + 22, stored.end()), wmf);
    EXPECT_EQ(m->GetFileName().substr(m->GetFileName().size() - 4), ".wmf");

    // A broken picture keeps its place and size, without image.
    const records::ConstPlacementRecord broken(doc.GetObject(immagineNew, 3)->Record().data());
    // -1 marks a placement without an image.
    EXPECT_EQ(broken.Image(), -1);
    // \picwgoal600 / 15 = 40.
    EXPECT_EQ(broken.Width(), 40);
}

TEST_F(RtfReaderTest, PictureSizesAreBounded)
{
    // A huge goal width, a negative goal height, a large scale and zero or negative sizes are each
    // clamped: every placement is at least 1 by 1 and at most 32767 wide.
    One("{\\pict\\wmetafile8\\picwgoal2147483647\\pichgoal-5\\picscalex99999 0100090000030c0000000000000000000000}"
        "{\\pict\\emfblip\\picw0\\pich-1 01}");
    ASSERT_EQ(doc.ObjectCount(immagineNew), 2);
    for (int i = 0; i < 2; ++i) {
        const records::ConstPlacementRecord p(doc.GetObject(immagineNew, i)->Record().data());
        EXPECT_GE(p.Width(), 1);
        EXPECT_GE(p.Height(), 1);
        EXPECT_LE(p.Width(), 32767);
    }
    // The metafile is kept; the broken EMF makes no picture.
    EXPECT_EQ(doc.ObjectCount(immagine), 1);
}

TEST_F(RtfReaderTest, PlaceableHeaderChecksum)
{
    // The last two bytes of the 22-byte header must be the XOR of the first ten little-endian
    // 16-bit words.
    const auto h = TRtfImp::PlaceableHeader(40, 30);
    ASSERT_EQ(h.size(), 22u);
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        sum ^= static_cast<std::uint16_t>(h[i] | (h[i + 1] << 8));
    EXPECT_EQ(h[20] | (h[21] << 8), sum);
}

// --- pages ---

RtfImportSettings Split(int maxParagraphs, bool headings = false, int maxLevel = 4)
{
    // Page splitting on, with a paragraph limit per page and, when headings is set, splitting at
    // headings up to maxLevel.
    RtfImportSettings s;
    s.read.split = true;
    s.read.maxParagraphs = maxParagraphs;
    s.read.splitByHeadings = headings;
    s.read.maxHeadingLevel = maxLevel;
    return s;
}

std::string Paragraphs(int from, int to)
{
    // "p<from>\par " through "p<to>\par ", both ends included.
    std::string s;
    for (int i = from; i <= to; ++i)
        s += "p" + std::to_string(i) + "\\par ";
    return s;
}

std::string Link(int page, std::string_view text)
{
    char buf[16];
    // "<$00", the page as six hex digits and ">" make 11 characters, which with the NUL fit the
    // 16-byte buffer for any page below 0x1000000.
    std::snprintf(buf, sizeof buf, "<$00%06x>", page);
    return std::string(buf) + std::string(text) + "<%>";
}

TEST_F(RtfReaderTest, ParagraphLimitMakesLinkedPages)
{
    // 25 paragraphs at 10 per page give pages of 10, 10 and 5.
    const auto texts = Import("{\\rtf1 " + Paragraphs(1, 25) + "}", Split(10));
    ASSERT_EQ(texts.size(), 3u);
    const int a = created[0], b = created[1], c = created[2];
    const std::string p = P();
    auto body = [&](int from, int to) {
        std::string s;
        for (int i = from; i <= to; ++i)
            s += p + "p" + std::to_string(i);
        return s;
    };
    // The style 0 tag frames the links, apart from the Normal tags of the body text.
    const std::string z = "<Z S0 >";
    // Each page but the last ends with a link forward, "continue..."; each but the first starts
    // with one back, "...continue".
    EXPECT_EQ(texts[0], body(1, 10) + z + z + Link(b, "continue...") + z);
    EXPECT_EQ(texts[1], z + Link(a, "...continue") + z + body(11, 20) + z + z + Link(c, "continue...") + z);
    EXPECT_EQ(texts[2], z + Link(b, "...continue") + z + body(21, 25));
    // The first page is the one shown.
    EXPECT_EQ(shown, a);
    for (const int i : created)
        EXPECT_EQ(records::ConstPageRecord(doc.GetPage(i)->Record().data()).PageId(), "BadPageId" + std::to_string(i));
}

TEST_F(RtfReaderTest, PageBreaksEndPagesWithoutEmptyOnes)
{
    // The leading \page and "\page\page" make no empty page, and \sect also ends a page: "one",
    // "two", "three".
    const auto texts = Import("{\\rtf1 \\page one\\page\\page two\\sect three\\page}", Split(100));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("one"), std::string::npos);
    EXPECT_NE(texts[1].find("two"), std::string::npos);
    EXPECT_NE(texts[2].find("three"), std::string::npos);
    // Without splitting, the file is one page.
    EXPECT_EQ(Import("{\\rtf1 one\\page two}").size(), 1u);
}

// "Heading 2", with a capital H, counts as a level-2 heading below; "<A>" checks that link texts
// are escaped.
const char* kHeadings =
    "{\\rtf1{\\stylesheet{Normal;}{\\s1\\b heading 1;}{\\s2\\b\\i Heading 2;}{\\s3\\i heading 3;}}"
    "Preface\\par"
    "\\pard\\s1\\b Chapter <A>\\par\\pard text a\\par"
    "\\pard\\s2\\b\\i Part\\par\\pard text b\\par"
    "\\pard\\s3\\i Small\\par\\pard text c\\par"
    "\\pard\\s1\\b Chapter B\\par\\pard text d\\par}";

TEST_F(RtfReaderTest, HeadingsSplitPagesAndBuildTheIndex)
{
    // Level 3 is past the maximum of 2, so "Small" starts no page.
    const auto texts = Import(kHeadings, Split(10, true, 2));
    // Index, preface, chapter A, part (with the level-3 heading), chapter B.
    ASSERT_EQ(texts.size(), 5u) << ::testing::PrintToString(texts);
    // The index is created first and is the page shown.
    const int index = created[0];
    EXPECT_EQ(shown, index);
    const std::string z = "<Z S0 >";
    // The index is titled INDICE; level-1 headings link directly, level-2 ones after ". ".
    EXPECT_EQ(texts[0], z + "INDICE" + z + z + Link(created[2], "Chapter &lt;A&gt;") + z + z + ". " +
                            Link(created[3], "Part") + z + z + Link(created[4], "Chapter B") + z);
    // Each page but the last ends with a link back to the index.
    const std::string contents = z + Link(index, "Contents") + z;
    EXPECT_TRUE(texts[1].starts_with("<Z S") && texts[1].find("Preface") != std::string::npos);
    EXPECT_TRUE(texts[1].ends_with(contents)) << texts[1];
    EXPECT_TRUE(texts[2].ends_with(contents)) << texts[2];
    EXPECT_NE(texts[3].find("Small"), std::string::npos) << "a level-3 heading stays in its page";
    EXPECT_TRUE(texts[3].ends_with(contents));
    EXPECT_EQ(texts[4].find("Contents"), std::string::npos) << "the last page ends with the document";
}

TEST_F(RtfReaderTest, OutlineLevelsCountAsHeadings)
{
    // \outlinelevel0 counts as a level-1 heading and \outlinelevel1 as level 2 with no heading
    // styles at all; "body" stays on One's page.
    const auto texts = Import("{\\rtf1 {\\pard\\outlinelevel0\\b One\\par}{\\pard body\\par}{\\pard\\outlinelevel1 Two\\par}}",
                              Split(10, true, 4));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find(Link(created[1], "One")), std::string::npos);
    EXPECT_NE(texts[0].find(". " + Link(created[2], "Two")), std::string::npos);
}

TEST_F(RtfReaderTest, FilesThatCannotBeImportedAreNamedAndTheImportGoesOn)
{
    TempFolder dir;
    WriteFile(dir.Path() / "Good.RTF", "{\\rtf1 good}");
    // Good.RTF imports despite its upper-case extension; Plain.TXT is not RTF.
    WriteFile(dir.Path() / "Plain.TXT", "not rtf");
    WriteFile(dir.Path() / "Later.rtf", "{\\rtf1 later}");
    TUVAtortf conv;
    conv.LinkedUVAset = &doc;
    // Missing.rtf does not exist; ImportFiles returns the first page created.
    const int first =
        conv.ImportFiles({dir / "Good.RTF", dir / "Plain.TXT", dir / "Missing.rtf", dir / "Later.rtf"}, false);
    ASSERT_EQ(conv.CreatedPages().size(), 2u);
    EXPECT_EQ(first, conv.CreatedPages()[0]);
    EXPECT_NE(Text(conv.CreatedPages()[1]).find("later"), std::string::npos);
    // Both failures are named in one message after kImportProblems, each path ended by "\r\n";
    // Later.rtf still imports.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], std::string(kImportProblems) + (dir / "Plain.TXT") + "\r\n" +
                                       (dir / "Missing.rtf") + "\r\n");
}

TEST_F(RtfReaderTest, ClipboardRtfBecomesTheObjectStream)
{
    TUVAtortf conv;
    conv.LinkedUVAset = &doc;
    std::string out;
    // The output is binary: 32-bit counts and the table object, then the markup.
    ASSERT_TRUE(conv.ConvertToMarkup("{\\rtf1 a\\par\\trowd\\cellx1440\\intbl x\\cell\\row\\pard b}", out, false, 0));
    ByteReader in(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
    EXPECT_EQ(in.I32(), 1);
    EXPECT_EQ(in.I32(), 0);
    EXPECT_EQ(in.I32(), 0);   // no pictures
    EXPECT_EQ(in.I32(), 1);   // the table
    EXPECT_EQ(in.I32(), tabellaHtml);
    EXPECT_EQ(in.I32(), 0);
    TUVAoggetto table;
    // The table object is loaded straight from the stream after its kind and a zero.
    ASSERT_TRUE(table.LoadFromStream(in));
    EXPECT_EQ(table.U8(records::TableRecord::kRows), 1);
    EXPECT_EQ(table.U8(records::TableRecord::kColumns), 1);
    // The paragraph count: "a", the table's paragraph and "b".
    EXPECT_EQ(in.I32(), 3);   // a, the table paragraph, b
    const std::string rest(out.begin() + static_cast<std::ptrdiff_t>(in.Offset()), out.end());
    const std::string p = P();
    // The table's paragraph holds "<$FF000000>" in place of a registered reference, the cell "x"
    // ends with "<T>", and the text ends with a NUL.
    EXPECT_EQ(rest, p + "a" + p + "<$FF000000>" + p + "x<T>" + p + "b" + std::string(1, '\0'));
    EXPECT_EQ(doc.ObjectCount(tabellaHtml), 0) << "clipboard objects are not registered";

    // Not RTF: an empty text.
    ASSERT_TRUE(conv.ConvertToMarkup("plain", out, false, 0));
    // 28 bytes: the 32-bit values 1, 0, 0, 0 (no tables) and 1 (one paragraph), then one empty
    // style-0 paragraph and a NUL.
    const std::string empty{"\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0<Z S0 >\0", 28};
    EXPECT_EQ(out, empty);
}

} // namespace
} // namespace quor::rtftest
