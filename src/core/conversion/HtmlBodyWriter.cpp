// HtmlBodyWriter.cpp: page markup to HTML body text: paragraphs, runs, fonts,
// links, anchors and short objects.
#include "core/conversion/HtmlBodyWriter.h"

#include "core/conversion/HtmlText.h"
#include "core/conversion/SpecialLinkHtml.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/ObjectKind.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/styles/ParagraphStyle.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/styles/Units.h"
#include "core/model/records/PageRecord.h"
#include "core/model/records/ShortObjectRecord.h"
#include "core/markup/MarkupEntities.h"
#include "core/markup/MarkupLexer.h"

#include <array>
#include <cctype>
#include <cmath>
#include <optional>

namespace quor {

namespace {

// Alignment codes 0 to 3 and unit codes 0 to 5 index these names; Length writes "px" for any unit
// outside the table.
constexpr std::array<std::string_view, 4> kAlignmentNames = {"left", "right", "center", "justify"};
constexpr std::array<std::string_view, 6> kUnitNames = {"cm", "mm", "in", "pt", "pc", "px"};
// Point sizes where each HTML size code begins; FontSizeCode picks the first entry at or above the
// requested size.
constexpr std::array<int, 7> kHtmlFontSizes = {8, 10, 12, 14, 19, 27, 34};
// Reported through the document's messages when an older picture kind is met inside text; nothing
// is written for it.
constexpr std::string_view kPictureInText = "bug: ogg immagine non deve + esser presente qui";

// Pages included into pages through "!RefP:" references, at most.
constexpr std::size_t kMaxNestedBodies = 16;

// Style bits as stored. The 'y' attribute keeps only these four bits (value & 15).
constexpr std::uint8_t kBold = 1, kItalic = 2, kUnderline = 4, kStrike = 8;

// Returns '\0' past the end, so lookahead never reads outside the view.
char At(std::string_view t, std::size_t i) { return i < t.size() ? t[i] : '\0'; }

// ASCII-only upper-casing, enough for the face comparison in FontStartTag.
std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// A font face placed in a single-quoted style attribute.
std::string StyleFace(std::string_view face)
{
    // The style attribute is single-quoted, so every quote left after attribute escaping becomes
    // &#39;.
    std::string out;
    for (char ch : html::EscapeAttribute(face)) {
        if (ch == '\'')
            out += "&#39;";
        else
            out += ch;
    }
    return out;
}

// Reads the attributes of a markup tag as the markup reader does (MarkupLexer):
// each a letter, a value and a space, looked for only at the current position.
class AttributeReader {
public:
    AttributeReader(const MarkupLexer& lex, std::size_t pos) : m_lex(lex), m_p(pos) {}

    std::optional<std::int32_t> Int(char letter) { return m_lex.Decimal(m_p, letter); }
    std::optional<std::int32_t> Colour(char letter) { return m_lex.Colour(m_p, letter); }
    std::optional<std::string> Face() { return m_lex.FontName(m_p); }
    // Index just after the tag's ">" (or the end of the text).
    std::size_t End() const { return m_lex.AfterClose(m_p); }

private:
    const MarkupLexer& m_lex;
    std::size_t m_p;
};

// The font attributes of a run tag or paragraph header: c, F", s, i, g, y, p.
void ReadFontAttributes(AttributeReader& in, TMyFont& font)
{
    // 'i' and 'g' each set or clear one bit, while 'y' replaces the whole style. When 'y' is
    // present it overrides both; for example y=5 gives bold and underline.
    if (const auto c = in.Colour('c'))
        font.colour = *c;
    if (auto f = in.Face())
        font.name = std::move(*f);
    if (const auto s = in.Int('s'))
        font.size = *s;
    if (const auto i = in.Int('i'))
        font.style = static_cast<std::uint8_t>(*i == 1 ? (font.style | kItalic) : (font.style & ~kItalic));
    if (const auto g = in.Int('g'))
        font.style = static_cast<std::uint8_t>(*g == 1 ? (font.style | kBold) : (font.style & ~kBold));
    if (const auto y = in.Int('y'))
        font.style = static_cast<std::uint8_t>(*y & 15);
    if (const auto p = in.Int('p'))
        font.position = static_cast<std::uint8_t>(*p);
}

// Opens bold, then italic, then SUB (position 1) or SUP (position 2). The closers work in reverse
// order, so the tags nest.
void OpenFormatting(std::string& out, std::uint8_t style, std::uint8_t position)
{
    if (style & kBold)
        out += "<B>";
    if (style & kItalic)
        out += "<I>";
    if (position == 1)
        out += "<SUB>";
    else if (position == 2)
        out += "<SUP>";
}

void ClosePosition(std::string& out, std::uint8_t position)
{
    if (position == 1)
        out += "</SUB>";
    else if (position == 2)
        out += "</SUP>";
}

std::string Num(long long v) { return std::to_string(v); }

// Objects of these kinds become an <A> start tag through Link instead of content.
bool IsLinkKind(int kind)
{
    return kind == testoHtml || kind == internetLink || kind == zipLink || kind == genLink || kind == programma ||
           kind == speclink;
}

// A comment's text can never close the comment early.
std::string CommentSafe(std::string s)
{
    // The search position is not advanced, so runs of dashes are split as well: "---" becomes "- -
    // -".
    std::size_t pos = 0;
    while ((pos = s.find("--", pos)) != std::string::npos)
        s.replace(pos, 2, "- -");
    return s;
}

} // namespace

// m_forms is built from m_objects, and m_tables from both. C++ initialises members in declaration
// order, not in the order of this list.
HtmlBodyWriter::HtmlBodyWriter(TUVAtoHtml& converter, HtmlFileContext& context)
    : m_conv(converter),
      m_ctx(context),
      m_doc(converter.LinkedUVAset),
      m_objects(converter, context),
      m_forms(m_objects),
      m_tables(*this, m_objects, m_forms)
{
}

// Example: 11 or 12 points give "+0", 13 gives "+1", anything up to 8 gives "-2", and above 34
// gives "+4".
std::string HtmlBodyWriter::FontSizeCode(int points)
{
    static constexpr std::array<std::string_view, 7> kCodes = {"-2", "-1", "+0", "+1", "+2", "+3", "+4"};
    for (std::size_t i = 0; i < kHtmlFontSizes.size(); ++i) {
        if (kHtmlFontSizes[i] >= points)
            return std::string(kCodes[i]);
    }
    return "+4";
}

// Converts through PixelsToUnit at the converter's PixelsPerInch and rounds to a whole number. An
// unknown unit writes the raw pixel count as "px".
std::string HtmlBodyWriter::Length(std::int32_t pixels) const
{
    const int unit = m_states.Current().unit;
    const bool known = unit >= 0 && unit < static_cast<int>(kUnitNames.size());
    const float value = known ? PixelsToUnit(pixels, unit, m_conv.PixelsPerInch) : static_cast<float>(pixels);
    return Num(std::lround(value)) + std::string(known ? kUnitNames[static_cast<std::size_t>(unit)] : "px");
}

// ---------------------------------------------------------------------------
// Passes and the text walk

void HtmlBodyWriter::WriteBody(std::string& out, BodyMode mode, TUVAtesto* page)
{
    // The returns before push_back leave bodyChain unchanged. A page that is already in the chain,
    // or a chain 16 deep, writes nothing.
    if (!page || !m_doc)
        return;
    // A page never includes itself, and inclusions stop at a fixed depth.
    if (m_ctx.bodyChain.size() >= kMaxNestedBodies)
        return;
    for (const TUVAtesto* p : m_ctx.bodyChain) {
        if (p == page)
            return;
    }
    m_ctx.bodyChain.push_back(page);
    m_page = page;
    // The stored text is upgraded before the record and text are read below.
    UpgradeLegacyPageText(*page);

    if (mode == kBodyTagAndContent || mode == kBodyTagOnly) {
        const records::ConstPageRecord rec(page->Record().data());
        out += "<BODY";
        // A background image is written only for a non-negative index that resolves to a picture;
        // AddResource records the picture so it is exported too.
        if (TUVAoggetto* bg = m_objects.Picture(rec.BackgroundImage()); bg && rec.BackgroundImage() >= 0) {
            out += " BACKGROUND=\"" + m_objects.FileAttribute(*bg) + "\"";
            m_objects.AddResource(bg);
        }
        out += " TEXT=#" + html::ColourHex(static_cast<std::int32_t>(rec.TextColour())) + " LINK=#" +
               html::ColourHex(static_cast<std::int32_t>(rec.LinkColour())) + " VLINK=#" +
               html::ColourHex(static_cast<std::int32_t>(rec.VisitedColour())) + " BGCOLOR=#" +
               html::ColourHex(static_cast<std::int32_t>(rec.BackgroundColour())) + " >\r\n" +
               "<BASE TARGET=\"_top\">\r\n";
    }
    // Gives the table writer the output offset where this body's text begins.
    m_tables.StartPass(out.size());
    if (mode != kBodyTagOnly) {
        const std::string text = page->Text();
        std::string_view t(text);
        // The text ends at its first NUL.
        if (const std::size_t nul = t.find('\0'); nul != std::string_view::npos)
            t = t.substr(0, nul);
        Walk(out, t);
    }
    // The pending font is written first. The trailing &nbsp; sits inside the last paragraph before
    // its formatting and DIV are closed.
    WritePending(out);
    out += "&nbsp;";
    CloseInline(out);
    ParagraphEnd(out, m_paragraphOpen);
    m_paragraphOpen = false;
    // Whatever the text left open is closed: tables short of cells, then forms.
    m_tables.EndAll(out);
    m_forms.CloseForms(out, 0);
    m_ctx.bodyChain.pop_back();
}

// Characters below 32 are dropped. A space written right after another space becomes &nbsp;, so "a
// b" gives "a &nbsp;&nbsp;b". Any pending font change is written before the next visible
// character.
void HtmlBodyWriter::Walk(std::string& out, std::string_view t)
{
    const MarkupLexer lex(t, t.size());
    std::size_t i = 0;
    while (i < t.size()) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c == '&') {
            i = CopyEntity(out, t, i);
            continue;
        }
        if (c != '<') {
            ++i;
            if (c < 32)
                continue;
            if (c == ' ') {
                WritePending(out);
                out += m_previousSpace ? "&nbsp;" : " ";
                m_previousSpace = true;
            } else {
                m_previousSpace = false;
                WritePending(out);
                html::AppendTextChar(out, c);
            }
            continue;
        }
        // The character after "<" chooses the tag: "$" object reference, "%" end of link, "T"
        // table cell step, "Y" font change, "Z" paragraph header. "D", "F" and "R" blocks are
        // skipped whole; anything else is skipped to its ">".
        const char tag = At(t, i + 1);
        auto skipTag = [&](std::size_t from) { return lex.AfterClose(from); };
        switch (tag) {
        case '$': {
            const auto ref = static_cast<std::int32_t>(lex.RefValue(i));
            i = skipTag(i + 2);
            Object(out, ref);
            break;
        }
        case '%':
            out += "</A>";
            m_openLink = nullptr;
            i = skipTag(i + 1);
            break;
        case 'T':
            i = skipTag(i + 1);
            m_tables.CellStep(out);
            break;
        case 'Y':
            i = FontChange(t, i);
            break;
        case 'Z':
            i = Paragraph(out, t, i);
            break;
        case 'D':
        case 'F':
        case 'R':
            i = lex.SkipBlock(i);
            break;
        default:
            i = skipTag(i + 1);
            break;
        }
    }
}

// An "&" sequence stored in the text. Named references are written with their
// ";" (175 as "&macr;"), numeric ones whole; an "&" that starts nothing known,
// and the markup's own "&&" escape, are written as "&amp;".
std::size_t HtmlBodyWriter::CopyEntity(std::string& out, std::string_view t, std::size_t i)
{
    // Numeric example: "&#65" and "&#65;" both give "&#65;", and "&#x41" gives "&#x41;". "&#" with
    // no digits gives "&amp;" and scanning resumes at "#".
    WritePending(out);
    m_previousSpace = false;
    if (At(t, i + 1) == '#') {
        std::size_t j = i + 2;
        const bool hex = At(t, j) == 'x' || At(t, j) == 'X';
        if (hex)
            ++j;
        const std::size_t digitsStart = j;
        while (j < t.size() && (hex ? std::isxdigit(static_cast<unsigned char>(t[j])) != 0 : (t[j] >= '0' && t[j] <= '9')))
            ++j;
        if (j > digitsStart) {
            out.append(t.substr(i, j - i));
            out += ';';
            return At(t, j) == ';' ? j + 1 : j;
        }
        out += "&amp;";
        return i + 1;
    }
    if (At(t, i + 1) == '&') {
        out += "&amp;";
        std::size_t j = std::min(i + 3, t.size());
        return At(t, j) == ';' ? j + 1 : j;
    }
    const std::string_view rest = t.substr(i + 1);
    // The first table name the rest of the text starts with wins. The first eight names are
    // written lower-cased, and code 175 as "macr". Code 160 counts as a space, so a following
    // space becomes &nbsp;.
    for (std::size_t n = 0; n < MarkupEntities::kNameCount; ++n) {
        const std::string_view name = MarkupEntities::Name(n);
        if (!rest.starts_with(name))
            continue;
        const unsigned char code = MarkupEntities::Code(n);
        if (n < 8)
            out += "&" + html::LowerAscii(name) + ";";
        else
            out += "&" + std::string(code == 175 ? std::string_view("macr") : name) + ";";
        if (code == 160)
            m_previousSpace = true;
        const std::size_t j = i + 1 + name.size();
        return At(t, j) == ';' ? j + 1 : j;
    }
    out += "&amp;";
    return i + 1;
}

// With no change pending, the run starts from the paragraph style's font, not the current one.
// Several "Y" tags before any text accumulate. Nothing is written until WritePending.
std::size_t HtmlBodyWriter::FontChange(std::string_view t, std::size_t i)
{
    const MarkupLexer lex(t, t.size());
    AttributeReader in(lex, lex.RunAttributes(i));
    if (!m_pending)
        m_font = m_styleFont;
    ReadFontAttributes(in, m_font);
    m_pending = true;
    return in.End();
}

std::size_t HtmlBodyWriter::Paragraph(std::string& out, std::string_view t, std::size_t i)
{
    const MarkupLexer lex(t, t.size());
    AttributeReader in(lex, lex.HeaderAttributes(i));
    const std::int32_t styleIndex = in.Int('S').value_or(0);

    // 1, 2: the link is forgotten; the paragraph style gives the fonts.
    m_openLink = nullptr;
    m_previousSpace = false;
    m_styleIndex = styleIndex;
    ParagraphStyle style;
    // With no live style object, the style stays default-constructed and m_styleFont keeps the
    // previous paragraph's values.
    if (TUVAoggetto* obj = m_doc->GetObject(stileParagrafo, styleIndex); obj && !obj->IsDeleted()) {
        style = ParagraphStyle::Decode(std::span<const std::uint8_t>(obj->Record().data(), obj->Record().size()));
        m_styleFont.name = style.fontName;
        m_styleFont.size = style.fontSize;
        m_styleFont.colour = style.colour;
        m_styleFont.style = style.styleBits;
        m_styleFont.position = style.position;
        m_styleLinkSize = style.linkSize;
        m_styleLinkColour = style.linkColour;
        m_styleLinkStyle = style.linkStyle;
    }

    // 3: the previous paragraph ends.
    if (m_paragraphOpen) {
        // The previous paragraph gets a trailing &nbsp; and has its inline formatting closed
        // before its DIV ends.
        out += "&nbsp;";
        CloseInline(out);
        ParagraphEnd(out, true);
    }
    out += "<DIV";

    // 4: the current font: the style's with the header's font attributes.
    m_font = m_styleFont;
    ReadFontAttributes(in, m_font);

    // 5: the state takes the style's paragraph attributes and the font.
    THt2State& s = m_states.Current();
    s.alignment = style.alignment;
    s.leftMargin = style.leftIndent;
    s.rightMargin = style.rightIndent;
    s.topMargin = style.spaceAbove;
    s.bottomMargin = style.spaceBelow;
    s.firstIndent = style.firstIndent;
    s.lineHeight = style.lineHeight;
    s.unit = style.unit;
    s.numbering = style.numbering;
    s.linkSize = style.linkSize;
    s.linkColour = style.linkColour;
    s.linkStyle = style.linkStyle;
    s.face = m_font.name;
    s.colour = m_font.colour;
    s.size = m_font.size;
    s.style = m_font.style;
    s.position = m_font.position;

    // 6: the header's paragraph attributes override the state.
    const bool css = m_conv.ExpCSS == TExpCSS::ecUseCSS;
    // CSS is collected only in ecUseCSS mode; alignment is still written as an ALIGN attribute in
    // either mode.
    std::string collected;
    in.Int('P');
    if (const auto a = in.Int('A')) {
        s.alignment = static_cast<std::uint8_t>(*a);
        if (css && *a >= 0 && *a < 4)
            collected += "text-align: " + std::string(kAlignmentNames[static_cast<std::size_t>(*a)]) + ";";
    }
    if (const auto n = in.Int('N')) {
        s.numbering = static_cast<std::uint8_t>(*n);
        if (css)
            collected += *n == 6 ? "list-style-type:decimal;" : *n == 10 ? "list-style-type:disc;" : "list-style-type:none;";
    }
    if (const auto m = in.Int('M'))
        s.unit = static_cast<std::uint8_t>(*m);
    // A line height of 0 or less means "automatic": no CSS length is written for it.
    if (const auto l = in.Int('L')) {
        s.lineHeight = *l;
        if (css && *l > 0)
            collected += "line-height: " + Length(*l) + ";";
    }
    if (const auto v = in.Int('I')) {
        s.firstIndent = *v;
        if (css)
            collected += "text-indent: " + Length(*v) + ";";
    }
    if (const auto v = in.Int('l')) {
        s.leftMargin = *v;
        if (css)
            collected += "margin-left: " + Length(*v) + ";";
    }
    if (const auto v = in.Int('r')) {
        s.rightMargin = *v;
        if (css)
            collected += "margin-right: " + Length(*v) + ";";
    }
    if (const auto v = in.Int('t')) {
        s.topMargin = *v;
        if (css)
            collected += "margin-top: " + Length(*v) + ";";
    }
    if (const auto v = in.Int('b')) {
        s.bottomMargin = *v;
        if (css)
            collected += "margin-bottom: " + Length(*v) + ";";
    }
    if (const auto c = in.Colour('C'))
        s.linkColour = *c;
    if (const auto v = in.Int('S'))
        s.linkSize = *v;
    // Only ORs in the low three bits, so this can add bold, italic or underline to the link style
    // but never remove them.
    if (const auto v = in.Int('Y'))
        s.linkStyle = static_cast<std::uint8_t>(s.linkStyle | (*v & 7));

    // 7, 8: alignment, class and inline style.
    if (s.alignment != 0 && s.alignment < kAlignmentNames.size())
        out += " ALIGN=" + std::string(kAlignmentNames[s.alignment]);
    // For example, style 3 gives "class=s3"; LinkStartTag uses the same class name.
    out += " class=s" + Num(styleIndex) + " ";
    out += collected.empty() ? std::string(">") : " style='" + collected + "'>";
    out += "\r\n";

    // 9: numbering.
    if (s.numbering == 6) {
        // Consecutive numbered paragraphs count 1., 2., 3.; any paragraph with other numbering
        // resets the counter to 1.
        out += "<!lisnum>" + Num(m_listCounter) + ". <!/lisnum>";
        ++m_listCounter;
    } else if (s.numbering == 10) {
        out += "<LI>";
        m_listCounter = 1;
    } else {
        m_listCounter = 1;
    }

    // 10: the paragraph's own font.
    const std::string fontTag = FontStartTag();
    // fontOpen tells CloseInline and WritePending whether a FONT tag must be closed.
    out += fontTag;
    s.fontOpen = !fontTag.empty();
    OpenFormatting(out, m_font.style, m_font.position);
    m_pending = false;
    m_paragraphOpen = true;
    return in.End();
}

// The HTML attributes are measured against Times New Roman, 12 pt, colour 0, and the CSS against
// the style font. Example: style Arial 12, run Arial 14 gives <FONT style='font-size:14pt;'
// SIZE=+1 FACE="Arial">.
std::string HtmlBodyWriter::FontStartTag() const
{
    const TMyFont& f = m_font;
    const TMyFont& sf = m_styleFont;
    const bool timesFace = Upper(f.name) == "TIMES NEW ROMAN";
    std::string attributes;
    if (!(timesFace && f.size == 12 && f.colour == 0)) {
        if (f.size != 12)
            attributes += " SIZE=" + FontSizeCode(f.size);
        if (f.colour != 0)
            attributes += " COLOR=#" + html::ColourHex(f.colour);
        if (!timesFace)
            attributes += " FACE=\"" + html::EscapeAttribute(f.name) + "\"";
    }
    std::string style;
    if (f.colour != sf.colour)
        style += "color:#" + html::ColourHex(f.colour) + ";";
    if (f.name != sf.name)
        style += "font-family:\"" + StyleFace(f.name) + "\";";
    if (f.size != sf.size)
        style += "font-size:" + Num(f.size) + "pt;";
    if ((sf.style & kBold) && !(f.style & kBold))
        style += "font-weight:normal;";
    if ((sf.style & kItalic) && !(f.style & kItalic))
        style += "font-style:normal;";
    // Written only when the underline or strike bit differs from the style; underline wins when
    // both are set.
    if ((f.style ^ sf.style) & (kUnderline | kStrike)) {
        if (f.style & kUnderline)
            style += "text-decoration:underline;";
        else if (f.style & kStrike)
            style += "text-decoration:line-through;";
        else
            style += "text-decoration:normal;";
    }
    if (attributes.empty() && style.empty())
        return {};
    return "<FONT" + (style.empty() ? std::string() : " style='" + style + "'") + attributes + ">";
}

// When no FONT change is needed, only the B, I, SUB and SUP tags that differ are toggled.
// Otherwise all inline tags are closed, FONT is replaced if the font changed, and formatting is
// reopened inside it so the tags nest. The state then records the written font.
void HtmlBodyWriter::WritePending(std::string& out)
{
    if (!m_pending)
        return;
    THt2State& s = m_states.Current();
    const TMyFont& f = m_font;
    // Position is left out here; it is handled by the tag toggles alone.
    const bool changed = f.colour != s.colour || f.name != s.face || f.size != s.size || f.style != s.style;
    const std::string tag = FontStartTag();
    if (tag.empty() && !(changed && s.fontOpen)) {
        if ((s.style & kItalic) && !(f.style & kItalic))
            out += "</I>";
        if ((s.style & kBold) && !(f.style & kBold))
            out += "</B>";
        if (s.position != f.position)
            ClosePosition(out, s.position);
        if (!(s.style & kBold) && (f.style & kBold))
            out += "<B>";
        if (!(s.style & kItalic) && (f.style & kItalic))
            out += "<I>";
        if (s.position != f.position)
            OpenFormatting(out, 0, f.position);
    } else {
        if (s.style & kItalic)
            out += "</I>";
        if (s.style & kBold)
            out += "</B>";
        ClosePosition(out, s.position);
        if (changed) {
            if (s.fontOpen)
                out += "</FONT>";
            out += tag;
            s.fontOpen = !tag.empty();
        }
        OpenFormatting(out, f.style, f.position);
    }
    s.colour = f.colour;
    s.size = f.size;
    s.face = f.name;
    s.style = f.style;
    s.position = f.position;
    m_pending = false;
}

void HtmlBodyWriter::CloseInline(std::string& out)
{
    // Closes in reverse of opening: I, B, position, then FONT. It leaves the state as it is;
    // callers reset or pop it.
    const THt2State& s = m_states.Current();
    if (s.style & kItalic)
        out += "</I>";
    if (s.style & kBold)
        out += "</B>";
    ClosePosition(out, s.position);
    if (s.fontOpen)
        out += "</FONT>";
}

// Always ends with CRLF, even when no paragraph was open.
void HtmlBodyWriter::ParagraphEnd(std::string& out, bool open)
{
    // Only a bullet paragraph opened an LI element.
    if (open && m_states.Current().numbering == 10)
        out += "</LI>";
    if (open)
        out += "</DIV>";
    out += "\r\n";
}

// ---------------------------------------------------------------------------
// The text around table cells

bool HtmlBodyWriter::BeginTableText(std::string& out)
{
    // Call order: BeginTableText, then BeginCellText and EndCellText around each cell, then
    // EndTableText with the value returned here. The push keeps the surrounding paragraph's state
    // for the pop.
    m_previousSpace = false;
    m_listCounter = 1;
    CloseInline(out);
    m_states.Push();
    m_states.ResetCurrent();
    return m_paragraphOpen;
}

void HtmlBodyWriter::BeginCellText()
{
    // Each cell starts from a reset state with no paragraph open.
    m_states.ResetCurrent();
    m_paragraphOpen = false;
}

void HtmlBodyWriter::EndCellText(std::string& out)
{
    out += "&nbsp;";
    CloseInline(out);
    ParagraphEnd(out, m_paragraphOpen);
    m_paragraphOpen = false;
}

void HtmlBodyWriter::EndTableText(std::string& out, bool paragraphWasOpen)
{
    // Restores the state of the paragraph that held the table.
    m_states.Pop();
    // The cells closed their own formatting, and the table's paragraph closed
    // its formatting before the table began: nothing inline is open now.
    m_states.Current().style = 0;
    m_states.Current().position = 0;
    ParagraphEnd(out, paragraphWasOpen);
    m_paragraphOpen = false;
}

// ---------------------------------------------------------------------------
// Objects

void HtmlBodyWriter::Object(std::string& out, std::int32_t ref)
{
    // Local-kind references resolve through RegistryLookup when one is set, others through the
    // document. A missing or deleted object writes nothing.
    TUVAoggetto* obj = nullptr;
    if (RefKind(ref) == kLocalObjectKind)
        obj = m_conv.RegistryLookup ? m_conv.RegistryLookup(RefIndex(ref)) : nullptr;
    else
        obj = m_doc->GetObjectByRef(ref);
    if (!obj || obj->IsDeleted())
        return;
    const int kind = obj->Kind();
    if (IsLinkKind(kind)) {
        Link(out, obj);
        return;
    }
    WritePending(out);
    switch (kind) {
    case immagine:
    case mappaClic:
        m_doc->Messages().Error(kPictureInText);
        break;
    case tabellaHtml: m_tables.Table(out, *obj); break;
    case shortObj: ShortObject(out, *obj); break;
    case immagineNew: {
        // Images resolve against the file's own page when one is set, otherwise against the page
        // being written.
        TUVAtesto* ownPage = m_ctx.filePage ? m_ctx.filePage : m_page;
        HtmlObjectWriter::OpenLinkTag openLink;
        // The image writer gets a way to rebuild the open link tag only while a link is open.
        if (m_openLink)
            openLink = [this] { return LinkStartTag(m_openLink); };
        m_objects.Image(out, *obj, ownPage, openLink);
        break;
    }
    case inputStat: m_objects.FormInput(out, *obj); break;
    case bottoneCGI: m_objects.Button(out, *obj, m_forms.Count()); break;
    case inizioForm: m_forms.FormStart(out, *obj, m_tables.LevelStart(), m_tables.Depth()); break;
    case multiMedia: m_objects.Multimedia(out, *obj); break;
    default: break;
    }
}

std::string HtmlBodyWriter::LinkStartTag(TUVAoggetto* target)
{
    const THt2State& s = m_states.Current();
    std::string style;
    if (s.linkColour != m_styleLinkColour)
        style += "color:#" + html::ColourHex(s.linkColour) + ";";
    if (s.linkSize != m_styleLinkSize)
        style += "font-size:" + Num(s.linkSize) + "pt;";
    // The XOR keeps only the bits that differ from the style. Example: style link bold with the
    // state not bold gives "font-weight:normal;".
    const std::uint8_t diff = static_cast<std::uint8_t>(s.linkStyle ^ m_styleLinkStyle);
    if (diff & kBold)
        style += (s.linkStyle & kBold) ? "font-weight:bold;" : "font-weight:normal;";
    if (diff & kItalic)
        style += (s.linkStyle & kItalic) ? "font-style:italic;" : "font-style:normal;";
    if (diff & kUnderline)
        style += (s.linkStyle & kUnderline) ? "text-decoration:underline;" : "text-decoration:normal;";
    std::string tag = "<A class=s" + Num(m_styleIndex) + " ";
    if (!style.empty())
        tag += " style='" + style + "' ";
    tag += m_objects.LinkTargetPart(*target);
    tag += " >";
    return tag;
}

void HtmlBodyWriter::Link(std::string& out, TUVAoggetto* target)
{
    // Links never nest: a new link closes the open one. It stays open until a "%" tag or the next
    // paragraph header.
    WritePending(out);
    if (m_openLink)
        out += "</A>";
    m_openLink = target;
    out += LinkStartTag(target);
}

void HtmlBodyWriter::ShortObject(std::string& out, TUVAoggetto& obj)
{
    const records::ConstShortObjectRecord rec(obj.Record().data());
    switch (obj.SubKind()) {
    case records::ConstShortObjectRecord::kText:
        out += "<!--";
        // The comment is always written; its text only when the record asks for annotations to be
        // exported.
        if (rec.ExportAnnotation())
            out += CommentSafe(obj.ContentText());
        out += "-->";
        break;
    case records::ConstShortObjectRecord::kHtml:
        m_objects.AppendExtraHtml(out, obj.AttributeText(), nullptr);
        break;
    case records::ConstShortObjectRecord::kOpenWindow: {
        TUVAoggetto* link = m_doc->GetObjectByRef(rec.Value());
        // Written only when the reference resolves to a live special link.
        if (link && !link->IsDeleted() && link->Kind() == speclink) {
            SpecialLinkHtml special(m_conv, m_ctx);
            out += special.LoadTimeScript(*link);
        }
        break;
    }
    case records::ConstShortObjectRecord::kAnchor:
        // The open link is closed around the anchor and reopened afterwards. Value 7 gives <A
        // NAME="an7"></A>.
        if (m_openLink)
            out += "</A>";
        out += "<A NAME=\"an" + Num(rec.Value()) + "\"></A>";
        if (m_openLink)
            out += LinkStartTag(m_openLink);
        break;
    default:
        break;
    }
}

} // namespace quor
