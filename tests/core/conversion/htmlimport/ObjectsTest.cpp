// ObjectsTest.cpp: links, pictures, image maps, form elements and embedded
// elements of imported pages.
#include "HtmlImportFixture.h"

#include "core/model/records/ButtonRecord.h"
#include "core/model/records/FormInputRecord.h"
#include "core/model/records/FormStartRecord.h"
#include "core/model/records/PlacementRecord.h"
#include "core/model/records/ShortObjectRecord.h"

namespace quor::testing {
namespace {

// The reference tags of a stored text, in order.
std::vector<ObjectRef> Refs(std::string_view m)
{
    // Imports small pages holding links, pictures, image maps, form elements and embedded media,
    // then checks the objects they produced. The objects are found either through the reference
    // tags in the stored text (Refs) or as the document's live objects of a kind. Kind, subkind
    // and record fields are then compared. Two parameterised suites cover which href forms become
    // address links rather than automatic imports, and which input types map to which field or
    // button subkind.
    std::vector<ObjectRef> refs;
    // Each tag is "<$" plus 8 hex digits; when ParseRefHex gives nothing, that occurrence is
    // skipped, and the search resumes one byte on.
    for (std::size_t i = m.find("<$"); i != std::string_view::npos; i = m.find("<$", i + 1)) {
        if (const auto r = ParseRefHex(m.substr(i + 2, 8)))
            refs.push_back(*r);
    }
    return refs;
}

// One href, the kind of object it should make, and what that object should hold.
struct LinkCase {
    std::string_view href;
    int kind;                      // 1 address link, 10 automatic import
    std::string_view target;       // the address, or the path below the scratch folder
};

class ImportedLink : public HtmlImportTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ImportedLink, BecomesAnAddressOrAnAutomaticImport)
{
    // The file exists so "Other.HTM" can be resolved to the file's own capitals.
    Write("other.htm", "x");
    const std::string m = MarkupOf("<a href=\"" + std::string(GetParam().href) + "\">go</a>");
    const auto refs = Refs(m);
    ASSERT_EQ(refs.size(), 1u) << m;
    // The link text is expected to be followed directly by "<%>".
    EXPECT_NE(m.find(">go<%>"), std::string::npos) << m;
    TUVAoggetto* link = Object(refs[0]);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Kind(), GetParam().kind);
    if (GetParam().kind == internetLink) {
        EXPECT_EQ(link->GetName(), GetParam().target);
    } else {
        // Automatic imports are expected with subkind 6, the 32-bit field 9 at -1, and the file's
        // absolute canonical path with slashes.
        EXPECT_EQ(link->SubKind(), 6);
        EXPECT_EQ(link->I32(9), -1);
        EXPECT_EQ(link->ContentText(), (fs::canonical(root) / GetParam().target).string());
    }
}

// Scheme, protocol-relative, mailto, fragment and query hrefs stay addresses, as does a pdf, with
// entities decoded. Local .htm, .html and .txt files become automatic imports, even when the file
// was not written.
INSTANTIATE_TEST_SUITE_P(
    Hrefs, ImportedLink,
    ::testing::Values(LinkCase{"http://example.org/a.html", 1, "http://example.org/a.html"},
                      LinkCase{"https://example.org/a.html", 1, "https://example.org/a.html"},
                      LinkCase{"mailto:me@example.org", 1, "mailto:me@example.org"},
                      LinkCase{"//cdn.example.org/x.htm", 1, "//cdn.example.org/x.htm"},
                      LinkCase{"doc.pdf", 1, "doc.pdf"},
                      LinkCase{"page.html#part", 1, "page.html#part"},
                      LinkCase{"#top", 1, "#top"},
                      LinkCase{"a.php?x=1&amp;y=2", 1, "a.php?x=1&y=2"},
                      LinkCase{"other.htm", 10, "other.htm"},
                      LinkCase{"Other.HTM", 10, "other.htm"},   // the file's own capitals
                      LinkCase{"sub\\page.html", 10, "sub/page.html"},
                      LinkCase{"notes.txt", 10, "notes.txt"},
                      LinkCase{"a&amp;b.html", 10, "a&b.html"}));

TEST_F(HtmlImportTest, LinksAreSharedAndAnchorNamesSkipped)
{
    // The name-only anchor makes no reference, so the four refs come from the four href anchors.
    const std::string m = MarkupOf("<a name=top>t</a><a href=http://x.org/>1</a> <a href=http://x.org/>2</a>"
                                   "<a href=b.html>3</a><a href=b.html>4</a>");
    const auto refs = Refs(m);
    ASSERT_EQ(refs.size(), 4u) << m;
    // Equal hrefs share one object, both for the absolute pair and for the relative pair.
    EXPECT_EQ(refs[0], refs[1]);
    EXPECT_EQ(refs[2], refs[3]);
    // The anchor's "t" follows the first tag directly, with no reference tag before it.
    EXPECT_EQ(WithoutFonts(m).substr(0, 8), "<Z S0 >t");
    // Only one address link exists; the b.html pair is of another kind.
    EXPECT_EQ(Live(internetLink).size(), 1u);
}

TEST_F(HtmlImportTest, PictureBecomesAPlacement)
{
    // Different colours and sizes make the two files distinct pictures.
    WriteGif("pics/one.gif", 0xFF0000FF, 4, 3);
    WriteGif("pics/low.gif", 0x00FF00FF, 2, 2);
    // Worked: the alt text has more than 32 characters, and Name keeps "A picture with a long
    // alternativ", exactly 32.
    const std::string m = MarkupOf("<img src=\"pics/one.gif\" width=40 height=x alt=\"A picture with a long alternative text\""
                                   " align=right lowsrc=pics/low.gif> <IMG SRC=pics/ONE.GIF><img src=missing.gif>end");
    const auto placements = Live(immagineNew);
    ASSERT_EQ(placements.size(), 2u);
    const records::ConstPlacementRecord rec(placements[0]->Record().data());
    EXPECT_EQ(rec.Width(), 40);
    EXPECT_EQ(rec.Height(), 100);   // not a number
    EXPECT_EQ(rec.NaturalWidth(), 4);
    EXPECT_EQ(rec.Name(), std::string("A picture with a long alternativ"));
    // align=right is stored as 1.
    EXPECT_EQ(rec.Alignment(), 1);
    EXPECT_FALSE(rec.Border());
    // lowsrc is loaded as a picture of its own for the low-resolution field.
    EXPECT_GE(rec.LowResImage(), 0);
    // The same file (found with other capitals) is one picture.
    EXPECT_EQ(records::ConstPlacementRecord(placements[1]->Record().data()).Image(), rec.Image());
    // Two pictures: one.gif, shared by both placements, and low.gif; missing.gif made none.
    EXPECT_EQ(Live(immagine).size(), 2u);
    // A picture that cannot be loaded leaves a mark and a report; reading goes on.
    EXPECT_NE(MarkupText::PlainText(m, "|").find("[i] end"), std::string::npos) << m;
    // Problems are collected in the result even with reporting turned off in the fixture.
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_NE(result.problems[0].find("missing.gif"), std::string::npos);
}

TEST_F(HtmlImportTest, ImageMapGivesZones)
{
    WriteGif("map.gif");
    // The map is named "Nav" and used as "#nav", so names match ignoring case. The areas are a
    // rectangle, a circle, one with two coords and no href, and a nohref.
    std::string html = "<map name=\"Nav\"><area href=a.html coords=\"1,2,30,40\"><area shape=circle coords=5,5,5 href=http://x.org/>"
                       "<area coords=\"7,8\"><area nohref coords=1,1,2,2>";
    // 27 more areas bring the total to 31.
    for (int i = 4; i < 31; ++i)
        html += "<area href=z.html>";
    html += "</map><img src=map.gif usemap=\"#nav\">";
    MarkupOf(html);
    const auto placements = Live(immagineNew);
    ASSERT_EQ(placements.size(), 1u);
    const TUVAoggetto& p = *placements[0];
    // Each zone takes 16 bytes from kZones; its four numbers are 16-bit fields at offsets 8, 10,
    // 12 and 14.
    auto zone = [&](std::size_t z, std::size_t field) { return p.I16(records::PlacementRecord::kZones + 16 * z + field); };
    const records::ConstPlacementRecord rec(p.Record().data());
    // The relative a.html target is a speclink, while the absolute one is a named address link.
    EXPECT_EQ(Object(rec.ZoneTarget(0))->Kind(), speclink);
    EXPECT_EQ(Object(rec.ZoneTarget(1))->GetName(), "http://x.org/");
    // An area without href has no target.
    EXPECT_EQ(rec.ZoneTarget(2), -1);
    EXPECT_EQ(p.I32(records::PlacementRecord::kZones + 4), -1);
    // Rectangle x1, y1, x2, y2; the first zone's own place otherwise; sizes at least 5.
    EXPECT_EQ((std::vector<int>{zone(0, 8), zone(0, 10), zone(0, 12), zone(0, 14)}), (std::vector<int>{1, 2, 29, 38}));
    EXPECT_EQ((std::vector<int>{zone(1, 8), zone(1, 10), zone(1, 12), zone(1, 14)}), (std::vector<int>{10, 0, 20, 20}));
    EXPECT_EQ((std::vector<int>{zone(2, 8), zone(2, 10), zone(2, 12), zone(2, 14)}), (std::vector<int>{7, 8, 20, 20}));
    // The nohref area's 1,1,2,2 would give 1 by 1, raised to 5 by 5.
    EXPECT_EQ((std::vector<int>{zone(3, 12), zone(3, 14)}), (std::vector<int>{5, 5}));
    // 31 areas keep 30 zones.
    EXPECT_NE(rec.ZoneTarget(29), -1);
}

// Markup of one element and the expected kind and subkind; a negative kind means no object.
struct InputCase {
    std::string_view tag;
    int kind;
    int subKind;
};

class ImportedInput : public HtmlImportTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(ImportedInput, MakesTheFieldOrButton)
{
    const std::string m = MarkupOf(GetParam().tag);
    const auto refs = Refs(m);
    if (GetParam().kind < 0) {
        EXPECT_TRUE(refs.empty()) << m;
        return;
    }
    ASSERT_EQ(refs.size(), 1u) << m;
    EXPECT_EQ(Object(refs[0])->Kind(), GetParam().kind);
    EXPECT_EQ(Object(refs[0])->SubKind(), GetParam().subKind);
}

// The type is matched ignoring case, and a missing type counts as text. Color makes nothing. A
// select with size 4 is subkind 8; without a size it is 9.
INSTANTIATE_TEST_SUITE_P(Types, ImportedInput,
                         ::testing::Values(InputCase{"<input name=a>", 20, 1}, InputCase{"<input type=TEXT>", 20, 1},
                                           InputCase{"<input type=password>", 20, 2}, InputCase{"<input type=file>", 20, 3},
                                           InputCase{"<input type=hidden>", 20, 5}, InputCase{"<input type=radio>", 20, 6},
                                           InputCase{"<input type=checkbox>", 20, 7}, InputCase{"<input type=submit>", 22, 1},
                                           InputCase{"<input type=reset>", 22, 3}, InputCase{"<input type=image>", 22, 2},
                                           InputCase{"<input type=color>", -1, 0}, InputCase{"<select></select>", 20, 9},
                                           InputCase{"<select size=4></select>", 20, 8},
                                           InputCase{"<textarea></textarea>", 20, 4}));

TEST_F(HtmlImportTest, FormElementsKeepTheirValues)
{
    // Two forms, the second opened without closing the first. The select has size 3 and multiple;
    // the textarea holds a CRLF, entities and an i tag.
    const std::string m = MarkupOf(
        "<form method=GET action=\"/cgi/go\"><input name=who value=\"A &amp; B\" size=30 checked>"
        "<input type=submit name=ok><form action=\"MAILTO:me@example.org\" enctype=text/plain>"
        "<select name=pick size=3 multiple><option value=1>One &amp; only<option value='2' selected>Two \"quoted\"</option>"
        "</select><textarea name=t rows=3 cols=20>line 1\r\n&lt;b&gt; <i>x</i></textarea>after");
    const auto forms = Live(inizioForm);
    ASSERT_EQ(forms.size(), 2u);
    // GET gives subkind 1; the MAILTO action gives 4, with its prefix removed.
    EXPECT_EQ(forms[0]->SubKind(), 1);
    EXPECT_EQ(records::ConstFormStartRecord(forms[0]->Record().data()).Action(), "/cgi/go");
    EXPECT_FALSE(records::ConstFormStartRecord(forms[0]->Record().data()).WriteEncoding());
    EXPECT_EQ(forms[1]->SubKind(), 4);
    EXPECT_EQ(records::ConstFormStartRecord(forms[1]->Record().data()).Action(), "me@example.org");
    EXPECT_EQ(records::ConstFormStartRecord(forms[1]->Record().data()).Encoding(), "text/plain");

    const auto fields = Live(inputStat);
    // Three fields: the text input, the select and the textarea; the submit is a button.
    ASSERT_EQ(fields.size(), 3u);
    const records::ConstFormInputRecord edit(fields[0]->Record().data());
    EXPECT_EQ(edit.Name(), "who");
    EXPECT_EQ(edit.Value(), "A & B");
    EXPECT_EQ(edit.Width(), 30);
    EXPECT_TRUE(edit.Checked());
    const records::ConstFormInputRecord list(fields[1]->Record().data());
    EXPECT_EQ(fields[1]->SubKind(), 8);
    EXPECT_TRUE(list.Multiple());
    // Worked: size 3 is stored as 2 rows.
    EXPECT_EQ(list.Rows(), 2);
    // Each option gives three lines: text, value, and "X" when selected or empty otherwise. The
    // decoded ampersand shows as blanks and straight quotes are replaced.
    EXPECT_EQ(fields[1]->ContentText(), "One   only\n1\n\nTwo \x94quoted\x94\n2\nX\n");
    EXPECT_EQ(fields[2]->SubKind(), 4);
    // The CRLF is kept, entities are decoded and the i tags are dropped.
    EXPECT_EQ(fields[2]->ContentText(), "line 1\r\n<b> x");
    EXPECT_EQ(records::ConstFormInputRecord(fields[2]->Record().data()).Rows(), 3);
    EXPECT_EQ(records::ConstFormInputRecord(fields[2]->Record().data()).Columns(), 20);
    const auto buttons = Live(bottoneCGI);
    ASSERT_EQ(buttons.size(), 1u);
    // A submit without a value gets the caption "Submit".
    EXPECT_EQ(records::ConstButtonRecord(buttons[0]->Record().data()).Caption(), "Submit");
    EXPECT_NE(MarkupText::PlainText(m, "|").find("after"), std::string::npos);
}

TEST_F(HtmlImportTest, EmbedAndProcessingInstruction)
{
    // The embed with an end tag takes its inner text without tags; the quorlink instruction with
    // ORDER=7 becomes a short object.
    const std::string m = MarkupOf("<embed src=a.mid>inside<b>x</b></embed><?quorlink ORDER=7 ?><embed src=b.swf>after");
    const auto media = Live(multiMedia);
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(media[0]->SubKind(), 5);
    EXPECT_EQ(media[0]->AttributeText(), "insidex");
    // An EMBED without its end tag holds nothing and hides nothing.
    EXPECT_EQ(media[1]->AttributeText(), "");
    // Text after the unclosed embed is still read.
    EXPECT_NE(MarkupText::PlainText(m, "|").find("after"), std::string::npos);
    const auto shorts = Live(shortObj);
    ASSERT_EQ(shorts.size(), 1u);
    EXPECT_EQ(shorts[0]->SubKind(), 15);
    EXPECT_EQ(records::ConstShortObjectRecord(shorts[0]->Record().data()).Value(), 7);
}

} // namespace
} // namespace quor::testing
