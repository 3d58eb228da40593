// RtfWriter.cpp: markup to RTF.
#include "core/conversion/rtf/RtfWriter.h"

#include "core/conversion/HtmlText.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/conversion/rtf/RtfPictureWriter.h"
#include "core/model/AnsiCase.h"
#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAset.h"
#include "core/model/records/ImageRecord.h"
#include "core/model/records/PlacementRecord.h"
#include "core/model/records/ShortObjectRecord.h"
#include "core/model/records/TableRecord.h"
#include "core/markup/MarkupEntities.h"
#include "core/markup/MarkupLexer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quor {

namespace {

// Style bits shared by ReadFont and AppendStyleBits: bold 1, italic 2, underline 4, strike 8. An
// annotation's first CR separates the author only when it falls within this many characters.
constexpr std::uint8_t kBold = 1, kItalic = 2, kUnderline = 4, kStrike = 8;
constexpr std::size_t kAnnotationAuthorWithin = 50;

// A 24-byte buffer holds any long long (at most 19 digits and a sign), so to_chars cannot run out
// of room here.
void AppendInt(std::string& out, long long v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Writes the number straight after the word with no delimiter, e.g. "\fs" and 24 give "\fs24"; the
// caller ends the group with a space or another control word.
void AppendWord(std::string& out, std::string_view word, long long v)
{
    out += word;
    AppendInt(out, v);
}

std::string_view PositionCode(std::uint8_t position)
{
    if (position == kPositionSubscript)
        return "\\dn6";
    if (position == kPositionSuperscript)
        return "\\up6";
    return "\\up0";
}

// All four toggles are always written, on or off, so the result does not depend on the formatting
// already in force.
void AppendStyleBits(std::string& out, std::uint8_t bits)
{
    out += (bits & kItalic) ? "\\i" : "\\i0";
    out += (bits & kBold) ? "\\b" : "\\b0";
    out += (bits & kUnderline) ? "\\ul" : "\\ul0";
    out += (bits & kStrike) ? "\\strike" : "\\strike0";
}

// 0xRRGGBB of a colour value (0x00BBGGRR or a system colour 0x800000nn).
std::uint32_t Rgb(std::int32_t colour)
{
    // A value with a zero top byte is stored as 0x00BBGGRR and its bytes are swapped, e.g.
    // 0x000000FF becomes 0xFF0000. Other values go through ColourHex and are parsed as base-16
    // digits; strtoul gives 0 if there are none.
    const auto v = static_cast<std::uint32_t>(colour);
    if ((v & 0xFF000000u) == 0)
        return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    const std::string hex = html::ColourHex(colour);
    return static_cast<std::uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
}

// Substring match, not whole words: the caller passes the face in upper case, and "CENTURY GOTHIC"
// matches "CENTURY" as well.
bool ContainsWord(const std::string& upper, std::initializer_list<std::string_view> words)
{
    for (const auto w : words)
        if (upper.find(w) != std::string::npos)
            return true;
    return false;
}

// Reads the font attributes c, F", s, i, g, y, p at `pos`, as the markup
// reader reads them.
void ReadFont(const MarkupLexer& lex, std::size_t& pos, TMyFont& font)
{
    // The attributes are tried in a fixed order. i and g set their bit for 1 and clear it for any
    // other value; y replaces all four bits, e.g. y=13 gives bold, underline and strike; p keeps
    // the low 7 bits.
    if (const auto c = lex.Colour(pos, 'c'))
        font.colour = *c;
    if (auto f = lex.FontName(pos))
        font.name = std::move(*f);
    if (const auto s = lex.Decimal(pos, 's'))
        font.size = *s;
    if (const auto i = lex.Decimal(pos, 'i'))
        font.style = static_cast<std::uint8_t>(*i == 1 ? (font.style | kItalic) : (font.style & ~kItalic));
    if (const auto g = lex.Decimal(pos, 'g'))
        font.style = static_cast<std::uint8_t>(*g == 1 ? (font.style | kBold) : (font.style & ~kBold));
    if (const auto y = lex.Decimal(pos, 'y'))
        font.style = static_cast<std::uint8_t>(*y & 15);
    if (const auto p = lex.Decimal(pos, 'p'))
        font.position = static_cast<std::uint8_t>(*p & 127);
}

} // namespace

// A pixel density of zero or less becomes 96, so Twips never divides by zero. Black is registered
// before any body so that it is always colour 1, and Lookup resolves "<$" values through the
// document unless a caller replaces it.
RtfWriter::RtfWriter(TUVAset& doc, int pixelsPerInch, bool clipboard)
    : m_doc(doc), m_ppi(pixelsPerInch > 0 ? pixelsPerInch : 96), m_clipboard(clipboard)
{
    m_colours.push_back(0x000000);   // black is always colour 1
    m_colourNumbers.emplace(0x000000, 1);
    Lookup = [this](std::uint32_t value) { return m_doc.GetObjectByRef(static_cast<ObjectRef>(value)); };
}

int RtfWriter::Twips(int pixels) const
{
    // 1440 twips make an inch: at 96 ppi, 10 pixels give 150 twips; lround rounds halves away from
    // zero.
    return static_cast<int>(std::lround(static_cast<double>(pixels) * 1440.0 / m_ppi));
}

void RtfWriter::AppendEscaped(std::string& out, unsigned char c)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    // Backslash and braces get a backslash. Bytes above '}' become lowercase \'hh, e.g. 0xE9 gives
    // \'e9, which also covers '~' and DEL. Bytes below 0x20, including CR, LF and tab, are
    // dropped.
    if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c > '}') {
        out += "\\'";
        out += kDigits[c >> 4];
        out += kDigits[c & 0xF];
    } else if (c >= 0x20) {
        out += static_cast<char>(c);
    }
}

std::string RtfWriter::Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        AppendEscaped(out, static_cast<unsigned char>(c));
    return out;
}

std::string RtfWriter::FontFamily(std::string_view face)
{
    // The face is upper-cased, and the first list that matches wins, so the order decides. "COMIC
    // SANS MS" is script, not swiss, and "CENTURY GOTHIC" is swiss before the roman list sees
    // "CENTURY". A face that matches nothing gets only a pitch.
    std::string upper(face);
    for (char& c : upper)
        c = static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(c)));
    if (ContainsWord(upper, {"COURIER", "MONO", "CONSOLAS", "LUCIDA CONSOLE", "FIXEDSYS", "TERMINAL"}))
        return "\\fmodern\\fprq1";
    if (ContainsWord(upper, {"SYMBOL", "WINGDINGS", "WEBDINGS", "MARLETT", "DINGBAT"}))
        return "\\fdecor\\fprq2";
    if (ContainsWord(upper, {"SCRIPT", "COMIC", "BRUSH", "HANDWRITING", "CURSIVE"}))
        return "\\fscript\\fprq2";
    if (ContainsWord(upper, {"SANS", "ARIAL", "HELVETICA", "VERDANA", "TAHOMA", "CALIBRI", "SEGOE", "TREBUCHET",
                             "CENTURY GOTHIC", "FRANKLIN", "MS SHELL", "SMALL FONTS", "IMPACT"}))
        return "\\fswiss\\fprq2";
    if (ContainsWord(upper, {"TIMES", "ROMAN", "SERIF", "GEORGIA", "GARAMOND", "BOOK", "PALATINO", "CAMBRIA",
                             "BASKERVILLE", "CENTURY"}))
        return "\\froman\\fprq2";
    return "\\fprq2";
}

int RtfWriter::FontNumber(std::string_view face)
{
    // Numbers are given from 0 in order of first use and keyed on the exact face string, so faces
    // that differ only in case get two entries; a repeated face gets its first number back.
    const auto [it, added] = m_fontNumbers.try_emplace(std::string(face), static_cast<int>(m_fonts.size()));
    if (added)
        m_fonts.emplace_back(face);
    return it->second;
}

int RtfWriter::ColourNumber(std::int32_t colour)
{
    // Keyed on the converted RGB, so different colour values with the same RGB share one entry.
    // Numbers start at 1 because entry 0 of the written table is the empty default; with black at
    // 1, the first new colour gets 2.
    const std::uint32_t rgb = Rgb(colour);
    const auto [it, added] = m_colourNumbers.try_emplace(rgb, static_cast<int>(m_colours.size() + 1));
    if (added)
        m_colours.push_back(rgb);
    return it->second;
}

int RtfWriter::StyleNumber(int styleIndex)
{
    // Styles are numbered from 1 in order of first use; Header writes the style sheet in the same
    // order, so each \sN in a body matches its entry.
    const auto [it, added] = m_styleNumbers.try_emplace(styleIndex, static_cast<int>(m_styles.size() + 1));
    if (added)
        m_styles.push_back(styleIndex);
    return it->second;
}

int RtfWriter::ResolveStyle(int styleIndex) const
{
    // A missing or deleted style resolves to index 0.
    const TUVAoggetto* obj = m_doc.GetObject(stileParagrafo, styleIndex);
    return obj && !obj->IsDeleted() ? styleIndex : 0;
}

const ParagraphStyle& RtfWriter::Style(int styleIndex)
{
    // An unknown style id falls back to style 0, as the markup reader does.
    styleIndex = ResolveStyle(styleIndex);
    TUVAoggetto* obj = m_doc.GetObject(stileParagrafo, styleIndex);
    const auto slot = static_cast<std::size_t>(std::max(styleIndex, 0));
    if (slot >= m_styleCache.size())
        m_styleCache.resize(slot + 1);
    if (!m_styleCache[slot]) {
        m_styleCache[slot] = obj ? ParagraphStyle::Decode(std::span<const std::uint8_t>(obj->Record().data(), kStyleRecordSize))
                                 : ParagraphStyle{};
    }
    return *m_styleCache[slot];
}

RtfWriter::Paragraph RtfWriter::FromStyle(const ParagraphStyle& s)
{
    // Copies the style's font, alignment, numbering, indents, spacing and line height; indents and
    // spacing are still pixels at this point.
    Paragraph p;
    p.font.name = s.fontName;
    p.font.size = s.fontSize;
    p.font.colour = s.colour;
    p.font.style = s.styleBits;
    p.font.position = s.position;
    p.alignment = s.alignment;
    p.numbering = s.numbering;
    p.firstIndent = s.firstIndent;
    p.left = s.leftIndent;
    p.right = s.rightIndent;
    p.top = s.spaceAbove;
    p.bottom = s.spaceBelow;
    p.lineHeight = s.lineHeight;
    return p;
}

void RtfWriter::AppendParagraphFormatting(std::string& out, const Paragraph& p, bool numberingText)
{
    // The full font is written each time, not a difference, so the paragraph starts from a known
    // state. Font size is in points and RTF wants half-points: 12 gives \fs24. An alignment
    // outside 0..3 falls back to left.
    AppendWord(out, "\\f", FontNumber(p.font.name));
    AppendWord(out, "\\fs", 2LL * p.font.size);
    AppendWord(out, "\\cf", ColourNumber(p.font.colour));
    AppendStyleBits(out, p.font.style);
    out += PositionCode(p.font.position);
    static constexpr std::array<std::string_view, 4> kAlign = {"\\ql", "\\qr", "\\qc", "\\qj"};
    out += p.alignment >= 0 && p.alignment < 4 ? kAlign[static_cast<std::size_t>(p.alignment)] : kAlign[0];
    // The hang used for the list indent is the first-line indent's size whatever its sign, e.g.
    // -20 px at 96 ppi gives \pnindent300.
    const long long hang = std::llabs(Twips(p.firstIndent));
    // Numbering 6 is a decimal list. The counter rises only when the visible number text is
    // written, so the third paragraph in a row writes "3.\tab". Style sheet entries pass false and
    // leave the counter alone.
    if (p.numbering == 6) {
        out += "{\\*\\pn \\pnlvlbody\\pndec\\pnstart1\\pnhang\\pnindent";
        AppendInt(out, hang);
        out += "{\\pntxta .}}";
        if (numberingText) {
            out += "{\\pntext ";
            AppendInt(out, m_listCounter++);
            out += ".\\tab}";
        }
    } else if (p.numbering == 10) {
        m_listCounter = 1;
        const int symbol = FontNumber("Symbol");
        AppendWord(out, "{\\*\\pn\\pnlvlblt\\pnf", symbol);
        out += "\\pnstart1\\pnhang\\pnindent";
        AppendInt(out, hang);
        out += "{\\pntxtb\\'b7}}";
        if (numberingText) {
            AppendWord(out, "{\\pntext\\f", symbol);
            out += "\\'b7\\tab}";
        }
    } else {
        m_listCounter = 1;
    }
    // Paragraph's default line height is -32000; values below -19999 mean no line height was
    // given, and no \sl is written.
    if (p.lineHeight >= -19999)
        AppendWord(out, "\\sl", Twips(p.lineHeight));
    AppendWord(out, "\\fi", Twips(p.firstIndent));
    AppendWord(out, "\\li", Twips(p.left));
    AppendWord(out, "\\ri", Twips(p.right));
    AppendWord(out, "\\sb", Twips(p.top));
    AppendWord(out, "\\sa", Twips(p.bottom));
    // The space ends the last control word, so following text is not read as part of it.
    out += ' ';
}

void RtfWriter::AppendCharFormatting(std::string& out)
{
    const TMyFont& f = m_font;
    const TMyFont& w = m_written;
    // Only attributes that differ from what was last written are emitted, or all of them while
    // nothing is recorded. The space is added only if something was written, so an unchanged run
    // adds no output.
    const bool all = !m_writtenValid;
    const std::size_t start = out.size();
    if (all || f.name != w.name)
        AppendWord(out, "\\f", FontNumber(f.name));
    if (all || f.size != w.size)
        AppendWord(out, "\\fs", 2LL * f.size);
    if (all || f.colour != w.colour)
        AppendWord(out, "\\cf", ColourNumber(f.colour));
    if (all || f.style != w.style)
        AppendStyleBits(out, f.style);
    if (all || f.position != w.position)
        out += PositionCode(f.position);
    if (out.size() != start)
        out += ' ';
    m_written = f;
    m_writtenValid = true;
}

// ---------------------------------------------------------------------------
// Body

void RtfWriter::WriteBody(std::string& out, std::string_view markup)
{
    // Markup ends at its first NUL. The per-body state is reset here, while the font, colour and
    // style tables carry over across bodies so that one header covers them all.
    if (const std::size_t nul = markup.find('\0'); nul != std::string_view::npos)
        markup = markup.substr(0, nul);
    m_firstParagraph = true;
    m_afterCell = false;
    m_writtenValid = false;
    m_tables.clear();
    const Paragraph plain = FromStyle(Style(0));
    m_styleFont = m_paragraphFont = m_font = plain.font;
    m_paragraphLeft = Twips(plain.left);
    m_paragraphRight = Twips(plain.right);

    const MarkupLexer lex(markup, markup.size());
    // Output starts at the first '<': anything before it is not written, and markup without '<'
    // yields only the final paragraph mark.
    std::size_t i = markup.find('<');
    if (i == std::string_view::npos)
        i = markup.size();
    while (i < markup.size()) {
        const char c = markup[i];
        if (c == '&') {
            const auto d = MarkupEntities::Decode(markup.substr(i));
            AppendEscaped(out, d.ch);
            i += d.consumed;
            continue;
        }
        if (c != '<') {
            AppendEscaped(out, static_cast<unsigned char>(c));
            ++i;
            continue;
        }
        // The character after '<' picks the tag. Z starts a paragraph, Y a run, % returns to the
        // paragraph font, T ends a table cell and $ refers to an object. D, F and R blocks are
        // skipped whole; any other tag is dropped.
        switch (lex.At(i + 1)) {
        case 'Z':
            i = ParagraphTag(out, lex, i);
            break;
        case 'Y':
            i = RunTag(out, lex, i);
            break;
        case '%':
            m_font = m_paragraphFont;
            AppendCharFormatting(out);
            i = lex.AfterClose(i + 1);
            break;
        case 'T':
            CellEnd(out);
            i = lex.AfterClose(i + 1);
            break;
        case '$': {
            // The reference is read before moving past the tag, and the object is written at the
            // tag's place in the text.
            const std::uint32_t value = lex.RefValue(i);
            i = lex.AfterClose(i + 1);
            Object(out, value);
            break;
        }
        case 'D':
        case 'F':
        case 'R':
            i = lex.SkipBlock(i);
            break;
        default:
            i = lex.AfterClose(i + 1);
            break;
        }
    }
    // A table that the markup leaves open still ends its rows.
    while (!m_tables.empty())
        CellEnd(out);
    out += "\\par \r\n";
}

std::size_t RtfWriter::ParagraphTag(std::string& out, const MarkupLexer& lex, std::size_t lt)
{
    // Attributes are read in a fixed order: S, the font, P, A, N, M, L, I, l, r, t, b. P and M are
    // read only to move past them.
    std::size_t pos = lex.HeaderAttributes(lt);
    const int styleIndex = ResolveStyle(lex.Decimal(pos, 'S').value_or(0));
    const ParagraphStyle& style = Style(styleIndex);
    Paragraph p = FromStyle(style);
    // Runs start from the style's font, saved before this paragraph's own overrides are applied.
    m_styleFont = p.font;
    ReadFont(lex, pos, p.font);
    lex.Decimal(pos, 'P');
    if (const auto v = lex.Decimal(pos, 'A'))
        p.alignment = *v & 127;
    if (const auto v = lex.Decimal(pos, 'N'))
        p.numbering = *v & 127;
    lex.Decimal(pos, 'M');
    if (const auto v = lex.Decimal(pos, 'L'))
        p.lineHeight = *v;
    if (const auto v = lex.Decimal(pos, 'I'))
        p.firstIndent = *v;
    if (const auto v = lex.Decimal(pos, 'l'))
        p.left = *v;
    if (const auto v = lex.Decimal(pos, 'r'))
        p.right = *v;
    if (const auto v = lex.Decimal(pos, 't'))
        p.top = *v;
    if (const auto v = lex.Decimal(pos, 'b'))
        p.bottom = *v;

    // Paragraphs are separated, not ended. Right after a cell end no \par is written, because
    // \cell has already closed that paragraph.
    if (!m_firstParagraph && !m_afterCell)
        out += "\\par \r\n";
    m_firstParagraph = false;
    m_afterCell = false;
    // Inside a table, \intbl keeps the paragraph in the current cell and \plain is left out.
    out += m_tables.empty() ? "\\pard\\plain " : "\\pard\\intbl";
    AppendWord(out, "\\s", StyleNumber(styleIndex));
    AppendParagraphFormatting(out, p, true);
    // AppendParagraphFormatting has just written the whole font, so it is recorded as written and
    // later runs emit only differences.
    m_paragraphFont = m_font = m_written = p.font;
    m_writtenValid = true;
    // The indents are kept in twips; a table opened in this paragraph takes its column edges from
    // them.
    m_paragraphLeft = Twips(p.left);
    m_paragraphRight = Twips(p.right);
    return lex.AfterClose(pos);
}

std::size_t RtfWriter::RunTag(std::string& out, const MarkupLexer& lex, std::size_t lt)
{
    // Each run starts again from the style font, not from the previous run, so an attribute the
    // run leaves out falls back to the style.
    std::size_t pos = lex.RunAttributes(lt);
    m_font = m_styleFont;
    ReadFont(lex, pos, m_font);
    AppendCharFormatting(out);
    return lex.AfterClose(pos);
}

void RtfWriter::Object(std::string& out, std::uint32_t value)
{
    // A value that resolves to nothing, or to a deleted object, writes nothing. Short text objects
    // become annotations except on the clipboard; other kinds are ignored.
    TUVAoggetto* obj = Lookup ? Lookup(value) : nullptr;
    if (!obj || obj->IsDeleted())
        return;
    switch (obj->Kind()) {
    case tabellaHtml:
        OpenTable(out, *obj);
        break;
    case immagine:
    case immagineNew:
        Picture(out, *obj);
        break;
    case shortObj:
        if (!m_clipboard && obj->SubKind() == records::ShortObjectRecord::kText)
            Annotation(out, *obj);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Tables

std::vector<int> RtfWriter::ColumnEdges(TUVAoggetto& table, int left, int right) const
{
    const records::ConstTableRecord rec(table.Record().data());
    const int columns = rec.Columns();
    // Usable width is the paper width less both margins and both indents; with zero indents that
    // is 11905 - 2834 = 9071 twips. A negative width becomes 1000.
    long long usable = static_cast<long long>(kPaperWidth) - 2LL * kMargin - left - right;
    if (usable < 0)
        usable = 1000;
    std::vector<long long> widths(static_cast<std::size_t>(columns), 0);
    long long used = 0;
    long long carried = 0;   // percent shares, summed before the division
    int automatic = 0;
    for (int c = 0; c < columns; ++c) {
        const auto col = static_cast<std::size_t>(c);
        const int kind = rec.ColumnKind(col);
        const int value = rec.ColumnWidth(col);
        // Kind 0 is a percentage, kind 1 is pixels, and any other kind is automatic. Percentages
        // are added up before dividing so that rounding is not lost: three 33% columns of 9071
        // give 2993, 2993 and 2994.
        if (kind == 0) {
            const long long before = carried / 100;
            carried += usable * std::max(value, 0);
            widths[col] = carried / 100 - before;
        } else if (kind == 1) {
            widths[col] = Twips(std::max(value, 0));
        } else {
            ++automatic;
            continue;
        }
        used += widths[col];
    }
    if (automatic > 0) {
        // Automatic columns share what the others leave; with nothing left they
        // share the usable width, so that none collapses.
        const long long left = usable - used > 0 ? usable - used : usable;
        // Leftover width is split evenly and the last automatic column takes the remainder: 1000
        // twips over 3 columns gives 333, 333 and 334.
        const long long each = left / automatic;
        int seen = 0;
        for (int c = 0; c < columns; ++c) {
            const auto col = static_cast<std::size_t>(c);
            const int kind = rec.ColumnKind(col);
            if (kind == 0 || kind == 1)
                continue;
            ++seen;
            widths[col] = seen == automatic ? left - each * (automatic - 1) : each;
        }
    }
    std::vector<int> edges;
    edges.reserve(widths.size());
    long long x = 0;
    for (const long long w : widths) {
        // Edges are running sums, each column at least 15 twips wide, which is one pixel at 96
        // ppi; sums are capped at the int range.
        x += std::max<long long>(w, 15);   // no column narrower than a pixel
        edges.push_back(static_cast<int>(std::min<long long>(x, 0x7FFFFFFF)));
    }
    return edges;
}

void RtfWriter::OpenTable(std::string& out, TUVAoggetto& table)
{
    const records::ConstTableRecord rec(table.Record().data());
    Table t;
    t.object = &table;
    t.columns = rec.Columns();
    // The cell count is rows times columns; CellEnd counts it down.
    t.cells = rec.Rows() * t.columns;
    t.remaining = t.cells;
    // A table of no cells has no separators to end it: it is not opened.
    if (t.cells <= 0)
        return;
    // Only the outermost table gets column edges and row definitions. Nested tables are pushed
    // only so that their cell ends are counted against them and not against the outer table.
    if (m_tables.empty()) {
        t.edges = ColumnEdges(table, m_paragraphLeft, m_paragraphRight);
        RowDefinition(out, t, 0);
    }
    m_tables.push_back(std::move(t));
}

void RtfWriter::RowDefinition(std::string& out, const Table& t, int row)
{
    TUVAoggetto& table = *t.object;
    out += "\\trowd\\trleft0\\trgaph";
    // The cell gap comes from the padding byte. A border over 75 twips becomes a thick border of
    // half its width, capped at 75: 6 px at 96 ppi gives 90 and \brdrth\brdrw45; 2 px gives
    // \brdrs\brdrw30.
    AppendInt(out, Twips(table.U8(records::TableRecord::kCellPadding)));
    const int w = Twips(table.U8(records::TableRecord::kBorder));
    std::string border;
    if (w > 0) {
        border = w > 75 ? "\\brdrth\\brdrw" + std::to_string(std::min(w / 2, 75)) : "\\brdrs\\brdrw" + std::to_string(w);
        for (const char* side : {"\\trbrdrt", "\\trbrdrl", "\\trbrdrb", "\\trbrdrr", "\\trbrdrh", "\\trbrdrv"})
            out += side + border;
        out += ' ';
    }
    const std::vector<std::uint8_t>* backgrounds = table.Content() ? table.Content()->Bytes() : nullptr;
    // Cell backgrounds are 4-byte little-endian values, one per cell by row * columns + column,
    // and are used only if the content holds all of them.
    const bool haveBackgrounds = backgrounds && backgrounds->size() >= static_cast<std::size_t>(t.cells) * 4;
    for (int c = 0; c < t.columns; ++c) {
        if (haveBackgrounds) {
            const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(t.columns) + static_cast<std::size_t>(c)) * 4;
            const auto& b = *backgrounds;
            const std::uint32_t v = b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
            // Values below 0x2000000 give full shading with the low 24 bits taken as a 0x00BBGGRR
            // colour; larger values leave the cell unshaded.
            if (v < 0x2000000u) {
                AppendWord(out, "\\clcfpat", ColourNumber(static_cast<std::int32_t>(v & 0xFFFFFF)));
                out += "\\clshdng10000";
            }
        }
        if (w > 0) {
            for (const char* side : {"\\clbrdrb", "\\clbrdrt", "\\clbrdrl", "\\clbrdrr"})
                out += side + border;
        }
        AppendWord(out, "\\cellx", t.edges[static_cast<std::size_t>(c)]);
    }
    out += ' ';
}

void RtfWriter::CellEnd(std::string& out)
{
    if (m_tables.empty())
        return;
    Table& t = m_tables.back();
    // Only the outermost table writes separators. k is the 0-based index of the cell being ended.
    // In a 2x3 table, k=2 ends row 0 and defines row 1; k=5 ends the last row with no new
    // definition.
    if (m_tables.size() == 1) {
        out += "\\cell ";
        const int k = t.cells - t.remaining;
        if (k % t.columns == t.columns - 1) {
            out += "\\row ";
            if (k + 1 < t.cells)
                RowDefinition(out, t, (k + 1) / t.columns);
        }
        m_afterCell = true;
    }
    // Once a table's cells are used up it is removed, so the next T counts against the table
    // around it.
    if (--t.remaining == 0)
        m_tables.pop_back();
}

// ---------------------------------------------------------------------------
// Pictures and annotations

void RtfWriter::Picture(std::string& out, TUVAoggetto& object)
{
    // The callback runs before any check, even for a picture that is not written in the end.
    if (OnBeforePicture)
        OnBeforePicture();
    TUVAoggetto* image = &object;
    RtfPictureWriter::Size size;
    // A placement refers to the image record, and its displayed size is a percentage of the
    // natural size or an absolute size: natural width 400 at 50 gives 200. A plain image is shown
    // at its pixel size.
    if (object.Kind() == immagineNew) {
        const records::ConstPlacementRecord rec(object.Record().data());
        image = m_doc.GetObject(immagine, rec.Image());
        size.displayedWidth = rec.Percent() ? rec.NaturalWidth() * rec.Width() / 100 : rec.Width();
        size.displayedHeight = rec.Percent() ? rec.NaturalHeight() * rec.Height() / 100 : rec.Height();
    }
    if (!image || image->IsDeleted() || image->Kind() != immagine)
        return;
    const records::ConstImageRecord img(image->Record().data());
    size.pixelWidth = img.Width();
    size.pixelHeight = img.Height();
    if (object.Kind() == immagine) {
        size.displayedWidth = img.Width();
        size.displayedHeight = img.Height();
    }
    std::vector<std::uint8_t> bytes;
    // Without resource bytes no picture is written.
    if (!TUVAtoHtml::ResourceBytes(image, bytes))
        return;
    RtfPictureWriter::Append(out, bytes, size, m_ppi);
}

void RtfWriter::Annotation(std::string& out, TUVAoggetto& comment)
{
    const std::string stored = comment.ContentText();
    std::string text;
    // Entities in the stored text are decoded to single bytes before the author and body are
    // split.
    for (std::size_t i = 0; i < stored.size();) {
        if (stored[i] == '&') {
            const auto d = MarkupEntities::Decode(std::string_view(stored).substr(i));
            text += static_cast<char>(d.ch);
            i += d.consumed;
        } else {
            text += stored[i++];
        }
    }
    std::string author = "Quor";
    std::string body = text;
    // Text before a CR found within the first 50 characters is taken as the author; otherwise the
    // fixed default author is used and the whole text is the body.
    if (const std::size_t cr = text.find('\r'); cr != std::string::npos && cr < kAnnotationAuthorWithin) {
        author = text.substr(0, cr);
        body = text.substr(cr + 1);
    }
    // The annotation is hidden text between \v and \v0. Its id is the author's first character in
    // upper case, and it is empty when the author is empty.
    out += "\\v{\\*\\atnid ";
    if (!author.empty())
        AppendEscaped(out, AnsiUpperChar(static_cast<unsigned char>(author[0])));
    out += "}{\\*\\atnauthor ";
    out += Escape(author);
    out += "}\\chatn {\\*\\annotation \\pard\\plain\\fs20 \\widctlpar{\\chatn }";
    // A CR in the body becomes a paragraph break; other bytes are escaped.
    for (const char c : body) {
        if (c == '\r')
            out += "\\par \r\n";
        else
            AppendEscaped(out, static_cast<unsigned char>(c));
    }
    out += "}\\v0 ";
}

// ---------------------------------------------------------------------------
// Header

std::string RtfWriter::Header(const Info& info)
{
    // The style sheet first: its formatting may bring fonts and colours.
    std::string styles;
    // Entries are numbered n + 1, the numbers StyleNumber gave out, so this must run after the
    // bodies. A deleted style keeps its place under an empty name.
    for (std::size_t n = 0; n < m_styles.size(); ++n) {
        const int index = m_styles[n];
        const ParagraphStyle& s = Style(index);
        styles += "{\\s";
        AppendInt(styles, static_cast<long long>(n + 1));
        styles += " \\widctlpar ";
        AppendParagraphFormatting(styles, FromStyle(s), false);
        TUVAoggetto* obj = m_doc.GetObject(stileParagrafo, index);
        styles += Escape(obj && !obj->IsDeleted() ? s.name : std::string());
        styles += ";}";
    }
    // Fonts are empty only if nothing was written; Times New Roman then fills font 0, which \deff0
    // refers to.
    if (m_fonts.empty())
        m_fonts.emplace_back("Times New Roman");

    std::string h = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (std::size_t n = 0; n < m_fonts.size(); ++n) {
        h += "{\\f";
        AppendInt(h, static_cast<long long>(n));
        h += FontFamily(m_fonts[n]);
        h += ' ';
        h += Escape(m_fonts[n]);
        h += ";}";
    }
    // The ';' straight after \colortbl is the empty default entry 0, so m_colours takes numbers
    // from 1, matching ColourNumber.
    h += "}{\\colortbl;";
    for (const std::uint32_t rgb : m_colours) {
        AppendWord(h, "\\red", (rgb >> 16) & 0xFF);
        AppendWord(h, "\\green", (rgb >> 8) & 0xFF);
        AppendWord(h, "\\blue", rgb & 0xFF);
        h += ';';
    }
    h += "}{\\stylesheet";
    h += styles;
    h += "}";
    if (!m_clipboard) {
        h += "{\\info{\\title " + Escape(info.title) + "}{\\author " + Escape(info.author) + "}{\\operator " +
             Escape(info.operatorName) + "}{\\*\\copyright " + Escape(info.copyright) + "}{\\company " +
             Escape(info.company) + "}{\\version";
        AppendInt(h, info.version);
        // std::tm counts years from 1900 and months from 0, so both are shifted here.
        AppendWord(h, "}{\\revtim\\yr", info.time.tm_year + 1900);
        AppendWord(h, "\\mo", info.time.tm_mon + 1);
        AppendWord(h, "\\dy", info.time.tm_mday);
        AppendWord(h, "\\hr", info.time.tm_hour);
        AppendWord(h, "\\min", info.time.tm_min);
        h += "}}\\widowctrl";
    }
    // The fixed A4 page and its margins, in twips.
    h += "\\paperw";
    AppendInt(h, kPaperWidth);
    AppendWord(h, "\\paperh", kPaperHeight);
    AppendWord(h, "\\margt", kMargin);
    AppendWord(h, "\\margb", kMargin);
    AppendWord(h, "\\margl", kMargin);
    AppendWord(h, "\\margr", kMargin);
    h += ' ';
    return h;
}

} // namespace quor
