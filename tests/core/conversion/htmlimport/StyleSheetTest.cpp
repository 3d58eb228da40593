// StyleSheetTest.cpp: style sheets written by the exporter become paragraph
// styles again; CSS declarations of STYLE attributes and rule blocks.
#include "HtmlImportFixture.h"

#include "core/conversion/TUVAtoHtml.h"
#include "core/conversion/htmlimport/CssDeclarations.h"
#include "core/model/styles/ParagraphStyle.h"
#include "core/model/styles/Units.h"

#include <span>

namespace quor::testing {
namespace {

using htmlimport::CssDeclarations;
using htmlimport::THt2State;

// Registers a paragraph style; its index.
int AddStyle(TUVAset& doc, const ParagraphStyle& style)
{
    // Creates a cleared paragraph-style object and writes the encoded style over its whole record
    // before registering it.
    auto obj = TUVAoggetto::CreateCleared(&doc, stileParagrafo);
    style.Encode(std::span<std::uint8_t>(obj->Record().data(), obj->Record().size()));
    obj->MarkInUse();
    return doc.Register(std::move(obj))->Index();
}

// A style whose fields are all set away from the defaults, so that each one can be checked after
// export and import.
ParagraphStyle Heading()
{
    ParagraphStyle s;
    s.state = 1;
    s.name = "Heading";
    s.fontName = "Arial";
    s.fontSize = 20;
    // Colours keep red in the low byte, as the CSS case in which #F00 gives 0x0000FF shows.
    s.colour = 0x000080;
    s.styleBits = 1;
    // 40 pixels with centimetres as the unit is written to the sheet as "1cm".
    s.leftIndent = 40;
    s.spaceAbove = 7;
    s.unit = kUnitCentimetres;
    s.alignment = 2;
    s.linkColour = 0x00FF00;
    s.linkStyle = 1;
    return s;
}

// The sheet is exported from the same document the page is imported into, so its classes s<index>
// name styles that already exist, and no style is added.
TEST_F(HtmlImportTest, ExportersStyleSheetMapsToTheExistingStyles)
{
    const int heading = AddStyle(doc, Heading());
    TUVAtoHtml exporter;
    exporter.LinkedUVAset = &doc;
    Write("site_style.css", exporter.StyleSheetText());
    const std::size_t before = Live(stileParagrafo).size();
    const std::string m = MarkupOf("<LINK REL=STYLESHEET HREF=\"site_style.css\" TYPE=\"text/css\">"
                                   "<DIV class=s" + std::to_string(heading) + " >x</DIV><DIV class=s0 >y</DIV>");
    EXPECT_EQ(Live(stileParagrafo).size(), before);
    // Each DIV becomes a paragraph start that carries the style index taken from its class.
    EXPECT_EQ(m, "<Z S" + std::to_string(heading) + " >x<Z S0 >y");
}

// The styles come from another document, so the sheet's Heading is new to the target; importing
// two pages that use the same sheet must still make it only once.
TEST_F(HtmlImportTest, StyleSheetMakesStylesOnceForTheWholeImport)
{
    TUVAset source;
    source.NewDocument();
    const int heading = AddStyle(source, Heading());
    TUVAtoHtml exporter;
    exporter.LinkedUVAset = &source;
    Write("s.css", exporter.StyleSheetText());
    // The uppercase class S<index> is matched as well as the exporter's lowercase s<index>.
    const std::string page = "<link rel=stylesheet href=s.css><div class=S" + std::to_string(heading) + ">x</div>";
    result = importer.ImportFiles({Write("a.html", page), Write("b.html", page)});
    ASSERT_EQ(result.pages.size(), 2u);
    const auto styles = Live(stileParagrafo);
    // The two styles the target had before, plus the one Heading made for both pages.
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_EQ(styles[2]->GetName(), "Heading");
    const ParagraphStyle made =
        ParagraphStyle::Decode(std::span<const std::uint8_t>(styles[2]->Record().data(), styles[2]->Record().size()));
    EXPECT_EQ(made.fontName, "Arial");
    EXPECT_EQ(made.fontSize, 20);
    EXPECT_EQ(made.colour, 0x000080);
    EXPECT_EQ(made.styleBits, 1);
    EXPECT_EQ(made.alignment, 2);
    EXPECT_EQ(made.linkColour, 0x00FF00);
    EXPECT_EQ(made.linkStyle, 1);       // bold, "text-decoration:none"
    // The indent comes back as 1 cm turned into pixels, not as the 40 pixels the style first held.
    EXPECT_EQ(made.leftIndent, UnitToPixels(1, kUnitCentimetres));   // 40 px written as "1cm"
    // The second page uses the same new style, index 2, so no second copy was made.
    EXPECT_EQ(Text(result.pages[1].index), "<Z S2 >x");
}

// Each case applies one declaration string to a fresh state and checks one field. Cases include
// 12.5pt cut to 12, a bare number for margin-right read as millimetres, a comma as the decimal
// point, 3pt of margin-top giving 4, property names matched with case, colours stored with red in
// the low byte, the first font family taken without its quotes, spacing and !important ignored,
// and background-color leaving colour at 0.
TEST(CssDeclarationsTest, ParagraphDeclarations)
{
    struct Case {
        std::string_view css;
        std::function<bool(const THt2State&)> holds;
        std::string_view what;
    };
    const Case cases[] = {
        {"font-size: 14pt", [](const THt2State& s) { return s.size == 14; }, "points"},
        {"font-size:16px", [](const THt2State& s) { return s.size == 10; }, "pixels give 10"},
        {"font-size: 12.5pt", [](const THt2State& s) { return s.size == 12; }, "whole points"},
        {"margin-left: 1cm", [](const THt2State& s) { return s.leftIndent == UnitToPixels(1, kUnitCentimetres); }, "cm"},
        {"margin-right:5", [](const THt2State& s) { return s.rightIndent == UnitToPixels(5, kUnitMillimetres); }, "mm"},
        {"text-indent: -0,5in", [](const THt2State& s) { return s.firstIndent == UnitToPixels(-0.5f, kUnitInches); }, "in"},
        {"line-height:20px;margin-top:3pt", [](const THt2State& s) { return s.lineHeight == 20 && s.spaceAbove == 4; }, "two"},
        {"text-align:center", [](const THt2State& s) { return s.alignment == 2; }, "align"},
        {"TEXT-ALIGN:center", [](const THt2State& s) { return s.alignment == 0; }, "names are exact"},
        {"list-style-type: decimal", [](const THt2State& s) { return s.numbering == 6; }, "numbers"},
        {"color:#F00", [](const THt2State& s) { return s.colour == 0x0000FF; }, "short colour"},
        {"font-weight: 700; font-style: italic", [](const THt2State& s) { return s.style == 3; }, "bold italic"},
        {"text-decoration:line-through", [](const THt2State& s) { return s.style == 8; }, "strike"},
        {"font-family: 'Open Sans', Arial, sans-serif", [](const THt2State& s) { return s.face == "Open Sans"; }, "face"},
        {"  color : #00FF00 !important ;", [](const THt2State& s) { return s.colour == 0x00FF00; }, "spaced"},
        {"background-color: #FF0000", [](const THt2State& s) { return s.colour == 0; }, "other property"},
    };
    for (const auto& c : cases) {
        THt2State s;
        CssDeclarations::ApplyParagraph(c.css, s);
        EXPECT_TRUE(c.holds(s)) << c.what << ": " << c.css;
    }
    // For links, color goes to linkColour (#0000FF gives 0xFF0000), font-size goes to linkSize,
    // and text-decoration:none gives linkStyle 0; margin-left is not applied, since leftIndent
    // ends at 10 rather than 3 cm in pixels.
    THt2State link;
    CssDeclarations::ApplyLink("color:#0000FF; font-size:9pt; text-decoration:none; margin-left:3cm", link);
    EXPECT_EQ(link.linkColour, 0xFF0000);
    EXPECT_EQ(link.linkSize, 9);
    EXPECT_EQ(link.linkStyle, 0);
    EXPECT_EQ(link.leftIndent, 10);
}

// The DIV's style attribute adds alignment A2, indent l20 and numbering N10 to the paragraph of
// class s0; the font's own style gives s14, while the face Times New Roman comes from the class in
// the exporter's sheet.
TEST_F(HtmlImportTest, DivStyleWritesOverridesAndFontFollowsTheClass)
{
    TUVAtoHtml exporter;
    exporter.LinkedUVAset = &doc;
    Write("own.css", exporter.StyleSheetText());
    const std::string m = MarkupOf("<link rel=stylesheet href=own.css>"
                                   "<div class=s0 style='text-align: center; margin-left: 20px; list-style-type:disc'>"
                                   "<font color=#FF0000 style='font-size:14pt'>x</font></div>");
    EXPECT_EQ(m, "<Z S0 A2 N10 l20 ><Y c000000 F\"Times New Roman\" s14 y0 p0 >x");
}

} // namespace
} // namespace quor::testing
