// CharsetTest.cpp: pages in UTF-8, UTF-16 and Windows-1252 become Windows-1252
// text; characters the document cannot hold are counted.
#include "HtmlImportFixture.h"

#include "core/conversion/htmlimport/HtmlCharset.h"

namespace quor::testing {
namespace {

using htmlimport::HtmlCharset;
using htmlimport::HtmlEncoding;

// Raw page bytes, the expected plain text, and how many characters the import could not keep.
struct CharsetCase {
    std::string_view name;
    std::string_view html;
    std::string_view plain;   // Windows-1252
    int lost;
};

class ImportedCharset : public HtmlImportTest, public ::testing::WithParamInterface<CharsetCase> {};

TEST_P(ImportedCharset, TextIsWindows1252)
{
    // PlainOf runs the import that fills result, so lostCharacters belongs to the same page.
    EXPECT_EQ(PlainOf(GetParam().html), GetParam().plain);
    EXPECT_EQ(result.lostCharacters, GetParam().lost);
}

// Each case's name says which detection path it takes. Characters the code page cannot hold each
// become "?" and are counted.
INSTANTIATE_TEST_SUITE_P(
    Pages, ImportedCharset,
    ::testing::Values(
        CharsetCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF" "caf\xC3\xA9", "caf\xE9", 0},
        CharsetCase{"MetaCharset", "<meta charset=\"utf-8\">caf\xC3\xA9", "caf\xE9", 0},
        CharsetCase{"HttpEquiv",
                    "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></head>caf\xC3\xA9",
                    "caf\xE9", 0},
        CharsetCase{"UndeclaredValidUtf8", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D", "caf\xE9 \x80 \x93q\x94", 0},
        // A declaration wins over bytes that happen to be valid UTF-8.
        CharsetCase{"DeclaredWindows1252", "<meta charset=windows-1252>caf\xC3\xA9", "caf\xC3\xA9", 0},
        CharsetCase{"UndeclaredLatin1", "caf\xE9 na\xEFve", "caf\xE9 na\xEFve", 0},
        CharsetCase{"InvalidBytesInDeclaredUtf8", "<meta charset=utf-8>caf\xE9", "caf\xE9", 0},
        CharsetCase{"OutsideWindows1252", "\xE6\x97\xA5\xE6\x9C\xAC x \xF0\x9F\x98\x80", "?? x ?", 3},
        CharsetCase{"ReferenceOutsideWindows1252", "&#26085;&#x1F600; &#x20AC;", "?? \x80", 2},
        CharsetCase{"Utf16LittleEndian", std::string_view("\xFF\xFE" "c\0a\0f\0\xE9\0", 10), "caf\xE9", 0},
        CharsetCase{"Utf16BigEndian", std::string_view("\xFE\xFF" "\0c\0a\0f\0\xE9\x20\x19", 12), "caf\xE9\x92", 0},
        CharsetCase{"OtherSpacesAndZeroWidth", "a\xE2\x80\x89" "b\xE2\x80\x8B" "c", "a bc", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HtmlImportTest, TitleAndHeadTextOfUtf8Page)
{
    // The same character appears in both the title and a head comment. The title gets "?", the
    // comment keeps a numeric reference, and only one character is counted as lost.
    const int page = ImportHtml("<head><meta charset=\"utf-8\"><title>Caf\xC3\xA9 \xE6\x97\xA5</title>"
                                "<meta name=description content=\"caf\xC3\xA9\"><!-- \xE6\x97\xA5 --></head><p>x");
    ASSERT_GE(page, 0);
    EXPECT_EQ(doc.GetPage(page)->Title(), "Caf\xE9 ?");
    const std::string head = doc.GetPage(page)->AttributeText();
    // HTML kept as it is holds the character as a numeric reference; the
    // charset declaration is dropped (the document's text is Windows-1252).
    EXPECT_NE(head.find("<!-- &#26085; -->"), std::string::npos) << head;
    EXPECT_NE(head.find("content=\"caf\xE9\""), std::string::npos) << head;
    EXPECT_EQ(head.find("charset"), std::string::npos) << head;
    EXPECT_EQ(result.lostCharacters, 1);
}

struct Utf8Case {
    std::string_view bytes;
    bool valid;
};

TEST(HtmlCharsetTest, Utf8ValidityRejectsOverlongSurrogatesAndTruncation)
{
    const Utf8Case cases[] = {
        {"plain", true},          {"\xC3\xA9", true},       {"\xF0\x9F\x98\x80", true}, {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},  {"\xF4\x90\x80\x80", false}, {"\xE2\x82", false},     {"\x80", false},
    };
    // Each sequence is judged on its own, and a failure prints the bytes.
    for (const auto& c : cases)
        EXPECT_EQ(HtmlCharset::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(HtmlCharsetTest, DetectionOrder)
{
    // A declared iso-8859-1 is read as Windows1252.
    EXPECT_EQ(HtmlCharset::Detect("<meta charset=iso-8859-1>\xC3\xA9"), HtmlEncoding::Windows1252);
    // A byte order mark wins over a declaration.
    EXPECT_EQ(HtmlCharset::Detect("\xEF\xBB\xBF<meta charset=iso-8859-1>"), HtmlEncoding::Utf8);
    EXPECT_EQ(HtmlCharset::Detect("ascii only"), HtmlEncoding::Windows1252);
    // A declaration after the start of the body does not count.
    EXPECT_EQ(HtmlCharset::Detect("<body>\xE9<meta charset=utf-8>"), HtmlEncoding::Windows1252);
    // The label is found inside a single-quoted http-equiv CONTENT and returned in lower case.
    EXPECT_EQ(HtmlCharset::DeclaredLabel("<META HTTP-EQUIV=Content-Type CONTENT='text/html;charset=Shift_JIS'>"),
              std::optional<std::string>("shift_jis"));
}

} // namespace
} // namespace quor::testing
