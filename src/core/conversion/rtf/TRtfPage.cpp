// TRtfPage.cpp: the RTF body reader.
#include "core/conversion/rtf/TRtfPage.h"

#include "core/base/Cp1252.h"
#include "core/conversion/rtf/RtfScanner.h"
#include "core/conversion/rtf/TRtfHeader.h"
#include "core/model/AnsiCase.h"
#include "core/markup/MarkupEntities.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>

namespace quor {

namespace {

using Token = RtfScanner::Token;

// Caps on what is kept from one heading (the text captured for a page's title) and from one
// annotation author's name. kProgressStep is 1 << 20 = 1,048,576 bytes of input between two
// progress reports.
constexpr std::size_t kMaxHeadingText = 255;
constexpr std::size_t kMaxAuthor = 79;
constexpr std::size_t kProgressStep = std::size_t{1} << 20;

// How Destination treats the first word of a group. Skip drops the whole group. FontTable,
// ColourTable and StyleSheet hand the group to the header. Separate, Footnote, Annotation and
// Author push a new Text that the group's contents go into. Picture is read by ReadPicture.
// Numbering is read by TRtfHeader. Read lets the group's contents be read as ordinary text where
// they stand.
enum class Dest { Skip, FontTable, ColourTable, StyleSheet, Separate, Footnote, Annotation, Author, Picture, Numbering, Read };

// Built once on first use as a function-local static. Its keys view string literals, so they stay
// valid for the whole program.
const std::unordered_map<std::string_view, Dest>& Destinations()
{
    static const std::unordered_map<std::string_view, Dest> kMap = {
        // Text that is not part of the document's reading.
        {"aftnsep", Dest::Skip}, {"aftnsepc", Dest::Skip}, {"aftncn", Dest::Skip}, {"ftnsep", Dest::Skip},
        {"ftnsepc", Dest::Skip}, {"ftncn", Dest::Skip}, {"bkmkstart", Dest::Skip}, {"bkmkend", Dest::Skip},
        {"do", Dest::Skip}, {"pnseclvl", Dest::Skip}, {"pntext", Dest::Skip}, {"tc", Dest::Skip},
        {"xe", Dest::Skip}, {"object", Dest::Skip}, {"info", Dest::Skip}, {"revtbl", Dest::Skip},
        {"listtable", Dest::Skip}, {"listoverridetable", Dest::Skip},
        // Fallbacks for readers that know no shapes or nested tables: the
        // picture and the cells are read from the real groups.
        {"nonshppict", Dest::Skip}, {"nonesttables", Dest::Skip},
        {"fonttbl", Dest::FontTable}, {"colortbl", Dest::ColourTable}, {"stylesheet", Dest::StyleSheet},
        {"header", Dest::Separate}, {"headerl", Dest::Separate}, {"headerr", Dest::Separate},
        {"headerf", Dest::Separate}, {"footer", Dest::Separate}, {"footerl", Dest::Separate},
        {"footerr", Dest::Separate}, {"footerf", Dest::Separate},
        {"footnote", Dest::Footnote}, {"annotation", Dest::Annotation}, {"atnauthor", Dest::Author},
        {"pict", Dest::Picture}, {"pn", Dest::Numbering},
        {"field", Dest::Read}, {"fldrslt", Dest::Read}, {"shppict", Dest::Read},
    };
    return kMap;
}

// Kinds of control word that ControlWord handles itself; any word not found in Keywords goes to
// the header as formatting.
enum class Kw {
    Par, Page, Pard, Sectd, Style, InTable, RowDefinition, RowLeft, CellEdge, CellPattern, Cell, Row, Unicode,
    UnicodeSkip, Tab, Char, FootnoteNumber, DefaultFont, Ignore
};

struct KwEntry {
    Kw kw;
    unsigned char ch = 0;   // Kw::Char
};

// "line" acts as "par" and "sect" as "page". "nestcell" and "nestrow" are listed so that they do
// nothing and are not passed on as formatting. A Char entry appends its single byte as text.
const std::unordered_map<std::string_view, KwEntry>& Keywords()
{
    static const std::unordered_map<std::string_view, KwEntry> kMap = {
        {"par", {Kw::Par}}, {"line", {Kw::Par}}, {"page", {Kw::Page}}, {"sect", {Kw::Page}},
        {"pard", {Kw::Pard}}, {"sectd", {Kw::Sectd}}, {"s", {Kw::Style}}, {"intbl", {Kw::InTable}},
        {"trowd", {Kw::RowDefinition}}, {"trleft", {Kw::RowLeft}}, {"cellx", {Kw::CellEdge}},
        {"clcfpat", {Kw::CellPattern}}, {"cell", {Kw::Cell}}, {"row", {Kw::Row}},
        {"nestcell", {Kw::Ignore}}, {"nestrow", {Kw::Ignore}},
        {"u", {Kw::Unicode}}, {"uc", {Kw::UnicodeSkip}}, {"tab", {Kw::Tab}},
        {"bullet", {Kw::Char, 149}}, {"emdash", {Kw::Char, 151}}, {"endash", {Kw::Char, 150}},
        {"emspace", {Kw::Char, ' '}}, {"enspace", {Kw::Char, ' '}}, {"ldblquote", {Kw::Char, 147}},
        {"lquote", {Kw::Char, 145}}, {"rdblquote", {Kw::Char, 148}}, {"rquote", {Kw::Char, 146}},
        {"chftn", {Kw::FootnoteNumber}}, {"deff", {Kw::DefaultFont}},
    };
    return kMap;
}

// 24 bytes hold any long long in decimal with its sign, so to_chars cannot run out of room here.
void AppendInt(std::string& out, long long v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Writes the low byte first, two upper-case hex digits per byte: 0x123456 becomes "563412".
void AppendColour(std::string& out, std::int32_t c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto v = static_cast<std::uint32_t>(c);
    for (const std::uint32_t part : {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF}) {
        out += kHex[part >> 4];
        out += kHex[part & 0xF];
    }
}

// Returns -1 for anything that is not a hex digit, which lets ReadPicture pass over spaces and
// line breaks inside picture data.
int HexNibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Markup text: "&", "<", ">" as entities, a tab as six spaces (as "\tab"),
// other control characters dropped.
void AppendMarkupText(std::string& out, std::string_view text)
{
    // Ordinary characters are copied in runs; only a special character breaks a run. For "a<b" it
    // appends "a", then the escaped "<", then "b". Bytes from 0x80 up count as ordinary because c
    // is unsigned.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '&' && c != '<' && c != '>')
            continue;
        out.append(text.substr(from, i - from));
        if (c == '\t')
            out.append(6, ' ');
        else if (c >= 0x20)
            MarkupEntities::AppendEscaped(out, static_cast<char>(c));
        from = i + 1;
    }
    out.append(text.substr(from));
}

} // namespace

// m_opt is a copy of the options. maxParagraphs is raised to at least 1; with 0,
// SplitBeforeParagraph would close the page before every paragraph.
TRtfPage::TRtfPage(TRtfHeader& header, IRtfImportTarget& target, const RtfReadOptions& options)
    : m_header(header), m_target(target), m_opt(options)
{
    m_opt.maxParagraphs = std::max(1, m_opt.maxParagraphs);
}

// m_texts[0] is the page text and stays for the whole read; destinations push further Texts above
// it. Reading stops at the end of the data, or when the document's outermost group closes and sets
// m_ended. Finish then closes whatever is still open. Progress is reported each time the offset
// passes nextReport, and the next report is set one step past the current offset.
void TRtfPage::Read(RtfScanner& in)
{
    m_texts.clear();
    m_texts.push_back(Text{});
    m_states.Reset();
    m_ended = false;
    std::size_t nextReport = kProgressStep;
    while (!m_ended) {
        const Token t = in.Next();
        if (in.Offset() >= nextReport) {
            m_target.Progress(in.Offset(), in.Size());
            nextReport = in.Offset() + kProgressStep;
        }
        if (t == Token::End)
            break;
        if (t == Token::Open) {
            OpenGroup();
            continue;
        }
        if (t == Token::Close) {
            CloseGroup();
            continue;
        }
        // m_groupStart holds only for the first token after "{". A "\*" keeps it set, so the word
        // that follows is still checked as a destination, now marked as one to ignore if it is
        // unknown.
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        if (groupStart && t == Token::Symbol && in.Symbol() == '*') {
            m_starred = true;
            m_groupStart = true;
            continue;
        }
        if (groupStart && t == Token::Word && Destination(in))
            continue;
        // Any token that is not a destination ends the starred state.
        m_starred = false;
        // While a Unicode fallback is pending, tokens are consumed by SkipFallback instead of
        // being read. This comes after the destination check, so a group can still start normally.
        if (m_unicodeSkip > 0 && SkipFallback(static_cast<int>(t), in))
            continue;
        switch (t) {
        case Token::Text:
            AppendText(in.Text());
            break;
        case Token::Hex:
            AppendChar(in.HexByte());
            break;
        case Token::Symbol:
            ControlSymbol(in.Symbol());
            break;
        case Token::Word:
            ControlWord(in);
            break;
        default:
            break;
        }
    }
    Finish();
}

// ---------------------------------------------------------------------------
// Groups

void TRtfPage::OpenGroup()
{
    // A new group gets a new state level. Resetting the Unicode skip means a fallback never
    // reaches across a brace.
    m_states.Push();
    m_groupStart = true;
    m_starred = false;
    m_unicodeSkip = 0;
}

void TRtfPage::CloseGroup()
{
    m_groupStart = false;
    m_starred = false;
    m_unicodeSkip = 0;
    // Pop fails only when no level is left to pop.
    if (!m_states.Pop()) {
        m_ended = true;   // the "}" of the document
        return;
    }
    // Each pushed Text recorded the depth at which it began. It is finished once the closing brace
    // takes the depth below that. For example, a footnote pushed at depth 3 is finished when a "}"
    // brings the depth to 2. The page Text at index 0 is never finished here.
    while (m_texts.size() > 1 && m_states.Depth() < m_texts.back().depth)
        FinishText();
}

// Used for groups that another reader (SkipGroup, a header table reader, ReadPicture) has read up
// to their end, so CloseGroup is not reached for them. It removes the level that OpenGroup pushed.
void TRtfPage::PopAfterGroup()
{
    m_states.Pop();
    m_starred = false;
}

// An unknown word in a starred group skips the whole group. An unknown unstarred word returns
// false, so Read handles it as an ordinary control word. For the text kinds, only a Text is pushed
// here: the rest of the group is then read normally and lands in that Text.
bool TRtfPage::Destination(RtfScanner& in)
{
    const auto& map = Destinations();
    const auto it = map.find(in.Word());
    if (it == map.end()) {
        if (!m_starred)
            return false;
        in.SkipGroup();
        PopAfterGroup();
        return true;
    }
    switch (it->second) {
    case Dest::Skip:
        in.SkipGroup();
        PopAfterGroup();
        return true;
    case Dest::FontTable:
        m_header.ReadFontTable(in);
        PopAfterGroup();
        return true;
    case Dest::ColourTable:
        m_header.ReadColourTable(in);
        PopAfterGroup();
        return true;
    case Dest::StyleSheet:
        m_header.ReadStyleSheet(in);
        PopAfterGroup();
        return true;
    case Dest::Separate:
        PushText(Kind::Separate, in);
        return true;
    case Dest::Footnote:
        ++m_footnotes;
        PushText(Kind::Footnote, in);
        return true;
    case Dest::Annotation:
        PushText(Kind::Annotation, in);
        return true;
    case Dest::Author:
        PushText(Kind::Author, in);
        return true;
    case Dest::Picture:
        ReadPicture(in);
        return true;
    // Only a positive result replaces the numbering of the current state.
    case Dest::Numbering: {
        const int numbering = TRtfHeader::ReadNumbering(in);
        PopAfterGroup();
        if (numbering > 0)
            m_states.Current().numbering = static_cast<std::uint8_t>(numbering);
        return true;
    }
    // The group is read as ordinary content; clearing m_starred keeps later unknown words in it
    // from skipping it.
    case Dest::Read:
        m_starred = false;
        return true;
    }
    return false;
}

// Past kMaxTexts nested texts, further text destinations are dropped with their whole group
// instead of being pushed. The depth recorded here is what CloseGroup compares against.
void TRtfPage::PushText(Kind kind, RtfScanner& in)
{
    m_starred = false;
    if (m_texts.size() >= kMaxTexts) {
        in.SkipGroup();
        PopAfterGroup();
        return;
    }
    Text t;
    t.kind = kind;
    t.depth = m_states.Depth();
    m_texts.push_back(std::move(t));
}

// Header and footer texts become separate pages when they hold anything. Footnotes are gathered
// and added at the end of the next page that ClosePageText sends. An annotation sends its author
// and text, joined by CRLF, and its tag lands in the enclosing text. An author is kept for the
// next annotation.
void TRtfPage::FinishText()
{
    Text t = std::move(m_texts.back());
    m_texts.pop_back();
    switch (t.kind) {
    case Kind::Separate:
        EndParagraph(t);
        if (t.table.open)
            CloseTable(t);
        if (!t.markup.empty())
            m_target.AddSeparatePage(std::move(t.markup));
        break;
    case Kind::Footnote:
        EndParagraph(t);
        if (t.table.open)
            CloseTable(t);
        if (!t.markup.empty()) {
            m_footnoteMarkup += t.markup;
            m_footnoteParagraphs += t.paragraphs;
        }
        break;
    case Kind::Annotation:
        AppendTag(m_target.AddComment(m_author + "\r\n" + t.markup));
        // The name serves one annotation only, so a later annotation with no author group gets an
        // empty name.
        m_author.clear();
        break;
    case Kind::Author:
        m_author = std::move(t.markup);
        break;
    case Kind::Page:
        break;
    }
}

// Texts whose groups never closed are finished first. The page text is then sent with
// RtfPageEnd::End even when its markup is empty, whereas PageBreak sends only non-empty pages.
void TRtfPage::Finish()
{
    while (m_texts.size() > 1)
        FinishText();
    Text& page = m_texts.front();
    EndParagraph(page);
    if (page.table.open)
        CloseTable(page);
    ClosePageText(page, RtfPageEnd::End);
}

// ---------------------------------------------------------------------------
// Tokens

bool TRtfPage::SkipFallback(int token, RtfScanner& in)
{
    // For a text run the first n characters are dropped, where n = min(run length, pending skip),
    // and the rest is read. With a skip of 1, the run "?abc" appends "abc" and leaves the skip at
    // 0. Any other token counts as one skipped character.
    if (static_cast<Token>(token) == Token::Text) {
        const std::string_view run = in.Text();
        const std::size_t n = std::min(run.size(), static_cast<std::size_t>(m_unicodeSkip));
        m_unicodeSkip -= static_cast<int>(n);
        if (n < run.size())
            AppendText(run.substr(n));
        return true;
    }
    --m_unicodeSkip;
    return true;
}

void TRtfPage::ControlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        AppendChar(static_cast<unsigned char>(c));
        break;
    case '~':   // non-breaking space
    case '|':   // formula character
        AppendChar(' ');
        break;
    case '_':   // non-breaking hyphen
        AppendChar('-');
        break;
    // A backslash followed by a line break counts as a paragraph mark.
    case '\r':
    case '\n':
        ParagraphMark();
        break;
    default:    // "\-" (an optional hyphen) and the rest stand for nothing
        break;
    }
}

void TRtfPage::ControlWord(RtfScanner& in)
{
    const auto& map = Keywords();
    const auto it = map.find(in.Word());
    TRtfState& s = m_states.Current();
    const std::int32_t v = in.Value();
    if (it == map.end()) {
        // Every word not handled here goes to the header as formatting of the current state,
        // together with whether a number was given.
        m_header.ApplyFormatting(s, in.Word(), in.HasValue(), v);
        return;
    }
    switch (it->second.kw) {
    case Kw::Par:
        ParagraphMark();
        break;
    case Kw::Page:
        PageBreak();
        break;
    case Kw::Pard:
        ResetParagraph(true);
        break;
    case Kw::Sectd:
        ResetParagraph(false);
        break;
    // The RTF style number is kept, and the matching hypertext style's settings are applied to the
    // state.
    case Kw::Style:
        s.rtfStyle = v;
        m_header.ApplyParagraphStyle(s, m_header.StyleIndex(v));
        break;
    case Kw::InTable:
        s.inTable = true;
        break;
    case Kw::RowDefinition:
        DefineRow();
        break;
    case Kw::RowLeft:
        // "\trleft" sets the left edge of the first cell, but only until a "\cellx" has been given
        // in this row definition.
        if (Text& t = m_texts.back(); !t.row.given)
            t.row.previousEdge = v;
        break;
    case Kw::CellEdge:
        CellEdge(v);
        break;
    case Kw::CellPattern:
        // The colour waits for the next "\cellx", which attaches it to that cell. -1 is the value
        // the table code uses for no background.
        m_texts.back().row.pendingBackground = m_header.Colour(v, -1);
        break;
    case Kw::Cell:
        CellEnd();
        break;
    case Kw::Row:
        RowEnd();
        break;
    case Kw::Unicode:
        Unicode(v);
        break;
    case Kw::UnicodeSkip:
        s.skipAfterUnicode = std::clamp(v, 0, 16);
        break;
    case Kw::Tab:
        AppendChar('\t');
        break;
    case Kw::Char:
        AppendChar(it->second.ch);
        break;
    case Kw::FootnoteNumber: {
        std::string n;
        // Inside a footnote, m_footnotes has already counted that footnote. In the body the mark
        // refers to the footnote still to come. After two footnotes, both the body mark and the
        // mark inside the third footnote give 3.
        AppendInt(n, m_texts.back().kind == Kind::Footnote ? m_footnotes : m_footnotes + 1);
        AppendText(n);
        break;
    }
    case Kw::DefaultFont:
        m_header.SetDefaultFont(v);
        break;
    case Kw::Ignore:
        break;
    }
}

void TRtfPage::Unicode(std::int32_t value)
{
    // Values above 32767 are written negative.
    const char32_t cp = value < 0 ? static_cast<char32_t>(static_cast<std::uint16_t>(value)) : static_cast<char32_t>(value);
    const int skip = m_states.Current().skipAfterUnicode;
    // A code point of 0, or one with no Windows-1252 byte, leaves b at 0. When a byte is found it
    // is appended, and the next `skip` fallback characters are dropped.
    const unsigned char b = cp == 0 ? 0 : UnicodeToCp1252(cp, 0);
    if (b != 0) {
        AppendChar(b);
        m_unicodeSkip = skip;
        return;
    }
    // No Windows-1252 character: the fallback that follows stands for it.
    m_unicodeSkip = 0;
    if (skip == 0)
        AppendChar('?');
}

void TRtfPage::AppendText(std::string_view text)
{
    // Annotation text is escaped character by character, with a tab as eight spaces and other
    // control characters dropped. An author name keeps raw characters, unescaped, up to
    // kMaxAuthor.
    Text& t = m_texts.back();
    switch (t.kind) {
    case Kind::Annotation:
        for (const char c : text) {
            if (c == '\t')
                t.markup.append(8, ' ');
            else if (static_cast<unsigned char>(c) >= 0x20)
                MarkupEntities::AppendEscaped(t.markup, c);
        }
        return;
    case Kind::Author:
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x20 && t.markup.size() < kMaxAuthor)
                t.markup += c;
        return;
    default:
        break;
    }
    // Page, header, footer and footnote text goes into a paragraph. While a heading is being
    // captured, its raw characters are also kept, up to kMaxHeadingText, as the page's heading
    // text.
    EnsureParagraph(t);
    AppendMarkupText(Out(t), text);
    if (t.capturing) {
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x20 && t.headingText.size() < kMaxHeadingText)
                t.headingText += c;
    }
}

void TRtfPage::AppendTag(const std::string& tag)
{
    // Tags go only into texts that hold markup. A paragraph is opened first if needed, so a tag
    // never stands outside one.
    Text& t = m_texts.back();
    if (tag.empty() || !IsMarkup(t))
        return;
    EnsureParagraph(t);
    Out(t) += tag;
}

// ---------------------------------------------------------------------------
// Paragraphs and pages

TRtfPage::FontKey TRtfPage::CurrentFont() const
{
    // The key is compared with the key last written, so a font tag is written only when one of
    // these five values changed.
    const TRtfState& s = m_states.Current();
    return FontKey{m_header.FontIndex(s.font), s.colour, s.size, s.style, s.position};
}

void TRtfPage::EnsureParagraph(Text& t)
{
    // A closed paragraph is opened with a full header. In an open one, a change of font key writes
    // a "<Y ...>" tag giving the attributes that differ from the paragraph's style.
    if (!t.open) {
        StartParagraph(t, false);
        return;
    }
    const FontKey k = CurrentFont();
    if (k == t.written)
        return;
    std::string& out = Out(t);
    out += "<Y ";
    AppendFontAttributes(out, k, t.styleIndex);
    out += '>';
    t.written = k;
}

void TRtfPage::AppendFontAttributes(std::string& out, const FontKey& k, int styleIndex)
{
    // Only attributes that differ from the hypertext style are written. For a colour of 0x0000FF
    // against a style colour of 0, the output is "cFF0000 ".
    const ParagraphStyle& ps = m_header.HypertextStyle(styleIndex);
    if (k.colour != ps.colour) {
        out += 'c';
        AppendColour(out, k.colour);
        out += ' ';
    }
    const std::string& face = m_header.FontName(k.font);
    if (face != ps.fontName) {
        out += "F\"";
        out += face;
        out += "\" ";
    }
    if (k.size != ps.fontSize) {
        out += 's';
        AppendInt(out, k.size);
        out += ' ';
    }
    if (k.style != ps.styleBits) {
        out += 'y';
        AppendInt(out, k.style);
        out += ' ';
    }
    if (k.position != ps.position) {
        out += 'p';
        AppendInt(out, k.position);
        out += ' ';
    }
}

void TRtfPage::StartParagraph(Text& t, bool forceCell)
{
    // Leaving the table state closes the table, and reaching a table paragraph with no table open
    // opens one. A table that has reached kMaxRows with nothing pending is closed and a new one is
    // opened, so long tables are split. Only paragraphs outside tables are counted and may split
    // the page; a whole table counts as one paragraph, in OpenTable.
    const TRtfState& s = m_states.Current();
    if (t.table.open && !s.inTable && !forceCell)
        CloseTable(t);
    else if (!t.table.open && (s.inTable || forceCell))
        OpenTable(t);   // cells without a row definition
    if (t.table.open && t.table.rows >= kMaxRows && t.table.rowCells.empty() && t.table.cell.empty()) {
        CloseTable(t);
        OpenTable(t);
    }
    if (!t.table.open) {
        if (t.kind == Kind::Page && m_opt.split)
            SplitBeforeParagraph(t, true);
        ++t.paragraphs;
    }
    WriteParagraphHeader(t);
    t.open = true;
    t.rowDefinedAlone = false;
}

void TRtfPage::WriteParagraphHeader(Text& t)
{
    // The position and length of the header, and the font and style it was built from, are kept so
    // that UpdateParagraphHeader can rebuild it in place.
    const int index = m_header.StyleIndex(m_states.Current().rtfStyle);
    const FontKey k = CurrentFont();
    std::string& out = Out(t);
    t.headerAt = out.size();
    AppendParagraphHeader(out, index, k);
    t.headerLength = out.size() - t.headerAt;
    t.headerFont = k;
    t.styleIndex = index;
    t.written = k;
}

void TRtfPage::AppendParagraphHeader(std::string& out, int index, const FontKey& k)
{
    const TRtfState& s = m_states.Current();
    const ParagraphStyle& ps = m_header.HypertextStyle(index);
    out += "<Z S";
    AppendInt(out, index);
    out += ' ';
    AppendFontAttributes(out, k, index);
    auto number = [&out](char letter, long long v) {
        out += letter;
        AppendInt(out, v);
        out += ' ';
    };
    if (s.alignment != ps.alignment)
        number('A', s.alignment);
    if (s.numbering != ps.numbering)
        number('N', s.numbering);
    if (s.unit != ps.unit)
        number('M', s.unit);
    if (s.lineHeight != ps.lineHeight)
        number('L', s.lineHeight > 0 ? s.lineHeight : 0);
    if (s.firstIndent != ps.firstIndent)
        number('I', s.firstIndent);
    if (const int left = m_header.LeftIndent(s); left != ps.leftIndent)
        number('l', left);
    if (const int right = m_header.RightIndent(s); right != ps.rightIndent)
        number('r', right);
    if (s.topMargin != ps.spaceAbove)
        number('t', s.topMargin);
    if (s.bottomMargin != ps.spaceBelow)
        number('b', s.bottomMargin);
    if (s.linkColour != ps.linkColour) {
        out += 'C';
        AppendColour(out, s.linkColour);
        out += ' ';
    }
    if (s.linkSize != ps.linkSize)
        number('S', s.linkSize);
    if (s.linkStyle != ps.linkStyle)
        number('Y', s.linkStyle);
    out += '>';
}

// Paragraph properties given after the paragraph's first text still apply to
// the whole paragraph: its header is written again when it ends.
void TRtfPage::UpdateParagraphHeader(Text& t)
{
    // The header is rebuilt from the current state but with the font key it started with. If the
    // recorded range no longer lies inside the output, it is left alone. It is replaced only when
    // the rebuilt text differs.
    if (!t.open)
        return;
    std::string& out = Out(t);
    if (t.headerAt + t.headerLength > out.size())
        return;
    std::string header;
    AppendParagraphHeader(header, t.styleIndex, t.headerFont);
    if (header.size() == t.headerLength && out.compare(t.headerAt, t.headerLength, header) == 0)
        return;
    out.replace(t.headerAt, t.headerLength, header);
    t.headerLength = header.size();
}

void TRtfPage::EndParagraph(Text& t)
{
    // No closing tag is written; the next text simply opens a new "<Z". Heading capture stops, so
    // a page's heading text comes from one paragraph only.
    t.open = false;
    t.capturing = false;
}

void TRtfPage::ParagraphMark()
{
    Text& t = m_texts.back();
    // Annotations keep paragraph marks as CRLF in their text. Author texts ignore them.
    if (t.kind == Kind::Annotation) {
        t.markup += "\r\n";
        return;
    }
    if (!IsMarkup(t))
        return;
    // A row defined while no paragraph or table is open makes this "\par" the paragraph that holds
    // the table: only the table is opened.
    if (!t.open && !t.table.open && t.rowDefinedAlone) {
        OpenTable(t);               // the paragraph that holds the table
        return;
    }
    if (!t.open)
        StartParagraph(t, false);   // an empty paragraph
    UpdateParagraphHeader(t);
    EndParagraph(t);
}

void TRtfPage::PageBreak()
{
    Text& t = m_texts.back();
    // "\page" and "\sect" act only in the page text, and only when splitting is on. An empty page
    // is not sent.
    if (t.kind != Kind::Page || !m_opt.split)
        return;
    UpdateParagraphHeader(t);
    EndParagraph(t);
    if (t.table.open)
        CloseTable(t);
    if (!t.markup.empty())
        ClosePageText(t, RtfPageEnd::Break);
}

int TRtfPage::HeadingLevel() const
{
    const TRtfState& s = m_states.Current();
    const std::string_view name = m_header.StyleName(s.rtfStyle);
    // The match is case-insensitive: "Heading 2" gives 2 after the spaces are skipped. A heading
    // name with no number, or with a number below 1, gives maxHeadingLevel + 1, which
    // SplitBeforeParagraph treats as too deep. from_chars stops at the first non-digit, so
    // "heading 3a" gives 3.
    if (name.size() >= 7 && AnsiLower(name.substr(0, 7)) == "heading") {
        std::string_view rest = name.substr(7);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        int level = 0;
        const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), level);
        if (r.ec != std::errc() || level < 1)
            return m_opt.maxHeadingLevel + 1;
        return level;
    }
    // A paragraph given an outline level by direct formatting is a heading too.
    if (s.outlineLevel >= 0)
        return s.outlineLevel + 1;
    return 0;
}

void TRtfPage::SplitBeforeParagraph(Text& t, bool headingAllowed)
{
    // When splitting by headings, a table never starts a page. A heading within the level limit
    // sends the page read so far and starts capturing the new page's heading. After consecutive
    // headings with nothing between them, the first heading keeps the level.
    if (m_opt.splitByHeadings) {
        if (!headingAllowed)
            return;
        const int level = HeadingLevel();
        if (level <= 0 || level > m_opt.maxHeadingLevel)
            return;
        if (!t.markup.empty())
            ClosePageText(t, RtfPageEnd::Heading);
        if (t.headingLevel == 0) {
            t.headingLevel = level;
            t.headingText.clear();
            t.capturing = true;
        }
        return;
    }
    // Paragraphs are counted after this check. With a limit of 50, the 51st paragraph closes the
    // page and then counts as the first of the next.
    if (t.paragraphs >= m_opt.maxParagraphs)
        ClosePageText(t, RtfPageEnd::ParagraphLimit);
}

void TRtfPage::ClosePageText(Text& t, RtfPageEnd end)
{
    // Footnotes gathered since the last page was sent go to the end of this page and add to its
    // paragraph count.
    t.markup += m_footnoteMarkup;
    t.paragraphs += m_footnoteParagraphs;
    m_footnoteMarkup.clear();
    m_footnoteParagraphs = 0;
    RtfPageText page;
    page.markup = std::move(t.markup);
    page.paragraphs = t.paragraphs;
    page.headingLevel = t.headingLevel;
    page.headingText = std::move(t.headingText);
    page.end = end;
    // The moved-from strings are cleared so the next page starts from a known empty state.
    t.markup.clear();
    t.headingText.clear();
    t.paragraphs = 0;
    t.headingLevel = 0;
    t.capturing = false;
    t.open = false;
    m_target.ClosePage(std::move(page));
}

void TRtfPage::ResetParagraph(bool leaveTable)
{
    // Both "\pard" and "\sectd" return to style 0 with no outline level. Only "\pard" leaves the
    // table, so each table paragraph must give "\intbl" again.
    TRtfState& s = m_states.Current();
    s.rtfStyle = 0;
    s.outlineLevel = -1;
    m_header.ApplyParagraphStyle(s, m_header.StyleIndex(0));
    if (leaveTable)
        s.inTable = false;
}

// ---------------------------------------------------------------------------
// Tables

void TRtfPage::OpenTable(Text& t)
{
    // The table stands in a paragraph of its own, which may split the page by the paragraph limit
    // but never by heading. That paragraph is counted once for the whole table. An empty tag from
    // NewTable makes the table flat: its cells are written as plain paragraphs.
    EndParagraph(t);
    if (t.kind == Kind::Page && m_opt.split)
        SplitBeforeParagraph(t, false);
    // The table stands in a paragraph of its own.
    WriteParagraphHeader(t);
    ++t.paragraphs;
    int handle = -1;
    const std::string tag = m_target.NewTable(handle);
    t.markup += tag;
    t.table = Table{};
    t.table.open = true;
    t.table.flat = tag.empty();
    t.table.handle = handle;
    t.rowDefinedAlone = false;
}

void TRtfPage::DefineRow()
{
    Text& t = m_texts.back();
    if (!IsMarkup(t))
        return;
    // Each definition starts empty and fresh. If no paragraph or table is open, the next "\par"
    // opens the table (see ParagraphMark).
    t.row = RowDefinition{};
    t.row.fresh = true;
    if (!t.open && !t.table.open)
        t.rowDefinedAlone = true;
    // A full table ends here; the next row's cells start a new one.
    if (t.table.open && t.table.rows >= kMaxRows && t.table.rowCells.empty() && t.table.cell.empty())
        CloseTable(t);
}

void TRtfPage::CellEdge(std::int32_t edge)
{
    Text& t = m_texts.back();
    if (!IsMarkup(t))
        return;
    RowDefinition& row = t.row;
    // The width is the distance from the previous edge in twips, converted to pixels and kept at 1
    // or more. Past kMaxColumns, widths and backgrounds are dropped, but previousEdge still
    // advances.
    const int width = std::max(1, m_header.Pixels(static_cast<std::int64_t>(edge) - row.previousEdge));
    row.previousEdge = edge;
    row.given = true;
    if (row.widths.size() < static_cast<std::size_t>(kMaxColumns)) {
        row.widths.push_back(width);
        row.backgrounds.push_back(row.pendingBackground);
    }
    row.pendingBackground = -1;
}

void TRtfPage::EndCell(Table& tb)
{
    // Past the column limit, further cells join the last one at once.
    if (tb.rowCells.size() < static_cast<std::size_t>(kMaxColumns))
        tb.rowCells.push_back(std::move(tb.cell));
    else
        tb.rowCells.back() += tb.cell;
    // The moved-from cell text is cleared so the next cell starts empty.
    tb.cell.clear();
}

void TRtfPage::CellEnd()
{
    Text& t = m_texts.back();
    if (!IsMarkup(t))
        return;
    // A "\cell" with no table open opens one when the state is in a table, and is ignored
    // otherwise.
    if (!t.table.open) {
        if (!m_states.Current().inTable)
            return;   // a cell end in no table paragraph
        OpenTable(t);
    }
    UpdateParagraphHeader(t);
    EndParagraph(t);
    EndCell(t.table);
}

void TRtfPage::RowEnd()
{
    Text& t = m_texts.back();
    if (!IsMarkup(t) || !t.table.open)
        return;
    UpdateParagraphHeader(t);
    EndParagraph(t);
    // Text after the last "\cell" still becomes a cell of the row.
    if (!t.table.cell.empty())
        EndCell(t.table);
    EmitRow(t);
}

void TRtfPage::EmitRow(Text& t)
{
    Table& tb = t.table;
    const RowDefinition& row = t.row;
    // A definition left from an earlier table does not shape this one.
    const bool defined = row.given && row.fresh;
    // The first row fixes the column count, taken from a fresh definition or else from the number
    // of cells, clamped to 1..kMaxColumns. It also fixes the widths, padded with
    // kImplicitColumnWidth. Later rows never change them.
    if (tb.rows == 0) {
        const std::size_t count = defined ? row.widths.size() : tb.rowCells.size();
        tb.columns = static_cast<int>(std::clamp<std::size_t>(count, 1, kMaxColumns));
        tb.widths = defined ? row.widths : std::vector<int>();
        tb.widths.resize(static_cast<std::size_t>(tb.columns), kImplicitColumnWidth);
    }
    const auto columns = static_cast<std::size_t>(tb.columns);
    std::vector<std::string>& cells = tb.rowCells;
    // With 3 columns and 5 cells, cells 4 and 5 are added to cell 3. A row with fewer cells is
    // padded with empty ones by resize.
    for (std::size_t k = columns; k < cells.size(); ++k)
        cells[columns - 1] += cells[k];
    cells.resize(columns);
    for (std::string& cell : cells) {
        if (tb.flat) {
            // The cells of a table that could not be made stand as paragraphs.
            t.markup += cell;
            continue;
        }
        if (!cell.starts_with("<Z")) {
            // Every cell text begins with a paragraph tag.
            t.markup += "<Z S";
            AppendInt(t.markup, m_header.StyleIndex(m_states.Current().rtfStyle));
            t.markup += " >";
        }
        t.markup += cell;
        t.markup += "<T>";
    }
    // Backgrounds from the row's definition; cells it does not cover repeat
    // the previous row's.
    const std::size_t given = defined ? std::min(row.backgrounds.size(), columns) : 0;
    for (std::size_t c = 0; c < columns; ++c) {
        if (c < given)
            tb.backgrounds.push_back(row.backgrounds[c]);
        else
            tb.backgrounds.push_back(tb.rows > 0 ? tb.backgrounds[tb.backgrounds.size() - columns] : -1);
    }
    ++tb.rows;
    cells.clear();
}

void TRtfPage::CloseTable(Text& t)
{
    // A pending cell and row are emitted. A table with no rows gets one row of empty cells, so
    // FinishTable never receives 0 rows. Clearing fresh keeps this row definition from shaping the
    // next table. Flat tables are not reported.
    EndParagraph(t);
    Table& tb = t.table;
    if (!tb.cell.empty())
        EndCell(tb);
    if (!tb.rowCells.empty() || tb.rows == 0)
        EmitRow(t);
    RtfTableData data;
    data.rows = tb.rows;
    data.widths = tb.widths;
    data.backgrounds = tb.backgrounds;
    const int handle = tb.handle;
    const bool flat = tb.flat;
    tb = Table{};
    t.row.fresh = false;
    if (!flat)
        m_target.FinishTable(handle, data);
}

// ---------------------------------------------------------------------------
// Pictures

void TRtfPage::ReadPicture(RtfScanner& in)
{
    // Reads its own tokens up to the "}" of the picture group, skipping nested groups. Numbers are
    // clamped to 0..1000000, and the scale values to 1..10000.
    RtfPictureData d;
    int nibble = -1;
    bool full = false;
    auto add = [&](std::uint8_t b) {
        if (d.bytes.size() < kMaxPictureBytes)
            d.bytes.push_back(b);
        else
            full = true;
    };
    bool done = false;
    while (!done) {
        switch (in.Next()) {
        case Token::End:
        case Token::Close:
            done = true;
            break;
        case Token::Open:
            in.SkipGroup();
            break;
        case Token::Word: {
            const std::string_view w = in.Word();
            const int v = std::clamp(in.Value(), 0, 1000000);
            if (w == "picw")
                d.width = v;
            else if (w == "pich")
                d.height = v;
            else if (w == "picwgoal")
                d.goalWidth = v;
            else if (w == "pichgoal")
                d.goalHeight = v;
            else if (w == "picscalex")
                d.scaleX = std::clamp(v, 1, 10000);
            else if (w == "picscaley")
                d.scaleY = std::clamp(v, 1, 10000);
            else if (w == "wmetafile")
                d.format = RtfPictureFormat::Wmf;
            else if (w == "emfblip")
                d.format = RtfPictureFormat::Emf;
            else if (w == "pngblip")
                d.format = RtfPictureFormat::Png;
            else if (w == "jpegblip")
                d.format = RtfPictureFormat::Jpeg;
            else if (w == "picbmp")
                d.bitmap = true;
            break;
        }
        case Token::Text:
            for (const char c : in.Text()) {
                // Hex digits pair as high then low nibble across runs: "4a 5B" gives 0x4A and
                // 0x5B. A lone last digit is dropped.
                const int h = HexNibble(c);
                if (h < 0)
                    continue;
                if (nibble < 0) {
                    nibble = h;
                } else {
                    add(static_cast<std::uint8_t>(nibble * 16 + h));
                    nibble = -1;
                }
            }
            break;
        case Token::Binary:
            for (const char c : in.Text())
                add(static_cast<std::uint8_t>(c));
            break;
        default:
            break;
        }
    }
    // The closing brace was read by the loop above, so the group's level is popped here.
    PopAfterGroup();
    if (full)
        d.bytes.clear();   // cut short: no picture can be made of it
    // An author text takes no picture tag. Elsewhere the data is passed on even when its bytes are
    // empty.
    if (!IsMarkup(m_texts.back()))
        return;
    AppendTag(m_target.AddPicture(std::move(d)));
}

} // namespace quor
