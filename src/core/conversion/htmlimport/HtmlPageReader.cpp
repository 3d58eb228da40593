// HtmlPageReader.cpp: the reading loop, body text, formatting tags and the head.
#include "core/conversion/htmlimport/HtmlPageReader.h"

#include "core/base/IMessages.h"
#include "core/conversion/htmlimport/CssDeclarations.h"
#include "core/conversion/htmlimport/HtmlCharset.h"
#include "core/conversion/htmlimport/HtmlColour.h"
#include "core/conversion/htmlimport/HtmlEntities.h"
#include "core/conversion/htmlimport/HtmlTag.h"
#include "core/model/AnsiCase.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/markup/MarkupEntities.h"
#include "core/textengine/MarkupWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace quor::htmlimport {

namespace fs = std::filesystem;

namespace {

// Codes pushed with a block level so that Paragraph can tell whether the innermost open block is a
// P (BlockTag() == kTagP) and close it before the next P opens.
constexpr int kTagP = 1;
constexpr int kTagDiv = 2;
// Point sizes for FONT SIZE 1 to 7; NextSmaller also uses them as the ladder it steps down, so
// they must stay in ascending order.
constexpr std::array<int, 7> kSizes = {8, 10, 12, 14, 19, 27, 34};

// Only the ASCII letters a to z change, and bytes above 127 stay as they are, so comparisons with
// the upper-case names below do not depend on the locale.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = UpperAscii(c);
    return out;
}

// Drops every byte up to 32 at both ends, which means control characters as well as spaces.
std::string_view Trim(std::string_view v)
{
    while (!v.empty() && static_cast<unsigned char>(v.front()) <= 32)
        v.remove_prefix(1);
    while (!v.empty() && static_cast<unsigned char>(v.back()) <= 32)
        v.remove_suffix(1);
    return v;
}

// Returns the largest table size strictly below `size`; anything at or below the smallest entry
// stays as it is. For example, 12 gives 10, 13 gives 12, 9 gives 8, 40 gives 34 and 8 stays 8.
std::int32_t NextSmaller(std::int32_t size)
{
    if (size <= kSizes.front())
        return size;
    std::int32_t best = kSizes.front();
    for (int s : kSizes) {
        if (s < size)
            best = s;
    }
    return best;
}

// Indexed by heading level after clamping it to 0..7: H1 27, H2 19, H3 14, H4 12, H5 10, H6 8, and
// H0 and H7 both 12.
std::int32_t HeadingSize(int level)
{
    static constexpr std::array<int, 8> kHeading = {12, 27, 19, 14, 12, 10, 8, 12};
    return kHeading[static_cast<std::size_t>(std::clamp(level, 0, 7))];
}

// A whole number with an optional sign, or nullopt; saturates.
std::optional<long long> WholeNumber(std::string_view v)
{
    v = Trim(v);
    bool negative = false;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    // An empty value or a lone sign gives nullopt rather than zero.
    if (v.empty())
        return std::nullopt;
    long long n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Clamping after each digit keeps n at or below 10^9, so n * 10 never overflows;
        // "99999999999" gives 1000000000.
        n = std::min<long long>(n * 10 + (c - '0'), 1000000000LL);
    }
    return negative ? -n : n;
}

// The FONT SIZE rule: "1".."7" are the size table; "+n"/"-n" count from 3;
// no number counts as 3; results outside 1..7 give 12 points.
std::int32_t FontSize(std::string_view raw)
{
    raw = Trim(raw);
    long long n = 3;
    // WholeNumber keeps the sign, so "+2" gives 3 + 2 = 5, which is 19 points, and "-1" gives 2,
    // which is 10 points. An unreadable relative value such as "+x" adds 0 and stays at 3.
    if (!raw.empty() && (raw.front() == '+' || raw.front() == '-'))
        n = 3 + WholeNumber(raw).value_or(0);
    else if (const auto v = WholeNumber(raw))
        n = *v;
    // Size 3 is kSizes[2], which is 12: the same value as the fallback for out-of-range numbers
    // such as "9" or "-5".
    if (n < 1 || n > 7)
        return 12;
    return kSizes[static_cast<std::size_t>(n - 1)];
}

// Keeps only the first family of a list. It drops quotes, '<', '>', '&' and control bytes so that
// the name can sit inside F"..." in a font tag, cuts trailing blanks and caps the result at 32
// bytes. For example, "\"Times New Roman\", serif" gives Times New Roman.
std::string FaceFrom(std::string_view v)
{
    v = v.substr(0, v.find_first_of(",;"));
    std::string out;
    for (char c : v) {
        if (c == '"' || c == '<' || c == '>' || c == '&' || static_cast<unsigned char>(c) < 32)
            continue;
        out += c;
    }
    while (!out.empty() && static_cast<unsigned char>(out.back()) <= 32)
        out.pop_back();
    return out.substr(0, 32);
}

// `upper` must already be upper case, because only the text side is folded. The bounds check comes
// first, so a position at or past the end gives false.
bool StartsNoCase(std::string_view text, std::size_t at, std::string_view upper)
{
    if (at > text.size() || text.size() - at < upper.size())
        return false;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        if (UpperAscii(text[at + i]) != upper[i])
            return false;
    }
    return true;
}

// ASCII letters only; Tag uses this to tell a tag from a literal '<'.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

// Remembers how many objects the context had registered when this page began. In preview the
// markup budget is the smaller kPreviewMarkup.
HtmlPageReader::HtmlPageReader(ImportContext& context, fs::path file)
    : m_context(context), m_file(std::move(file)), m_folder(m_file.parent_path())
{
    m_objectsAtStart = m_context.objects.Registered();
    if (m_context.preview)
        m_markupLimit = kPreviewMarkup;
}

HtmlPageReader::~HtmlPageReader() = default;

// Maps each table's index to its reader-side record. Records with no table are skipped, and when
// two records share an index the later one wins.
std::unordered_map<int, THt2TabUVAoggetto*> HtmlPageReader::TablesByIndex() const
{
    std::unordered_map<int, THt2TabUVAoggetto*> byIndex;
    for (const auto& t : m_tables) {
        if (t->table)
            byIndex[t->table->Index()] = t.get();
    }
    return byIndex;
}

// ---------------------------------------------------------------------------
// The loop

void HtmlPageReader::Read(std::string_view text)
{
    // Everything from the first NUL byte on is ignored.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    m_text = text;
    m_pos = 0;
    while (m_pos < m_text.size()) {
        // The budget is checked only between steps, so the markup can end up longer than the limit
        // by what one step writes. A cut is reported as a problem only outside preview.
        if (m_markup.size() > m_markupLimit) {
            m_cut = true;
            if (!m_context.preview)
                m_context.Problem("Page cut, its text is too long: " + LocalFiles::DocumentName(m_file));
            break;
        }
        // The stop flag is polled once every 1024 steps, when the low ten bits of the counter are
        // zero, so the atomic load stays off the hot path. Stopping marks the page as cut.
        if ((++m_steps & 0x3FF) == 0 && m_context.StopRequested()) {
            m_cut = true;
            break;
        }
        // If a step neither moved the position nor switched mode, one byte is skipped so the loop
        // always ends. A switch of mode counts as progress so that the other mode can read the
        // same byte again.
        const std::size_t before = m_pos;
        const Mode mode = m_mode;
        if (mode == Mode::Head)
            HeadStep();
        else
            BodyStep();
        // Every step reads something or hands the text over to the other mode.
        if (m_pos == before && m_mode == mode)
            ++m_pos;
    }
    // The order matters: a trailing soft space and an unfollowed font tag go first, then open
    // tables are closed, and the markup is made to start with a paragraph header.
    DropTrailing();
    CloseOpenTables();
    if (m_markup.compare(0, 4, "<Z S") != 0)
        m_markup.insert(0, "<Z S0 >");
}

// Whitespace is the only handler that does not move m_pos itself, hence the increment here; the
// other handlers consume what they read.
void HtmlPageReader::BodyStep()
{
    const auto c = static_cast<unsigned char>(m_text[m_pos]);
    if (c == '<') {
        Tag();
    } else if (c == '&') {
        Entity();
    } else if (c <= 32) {
        Whitespace(c);
        ++m_pos;
    } else {
        Text();
    }
}

// In the worked case the room is kMaxParagraph + 1 - m_count, with m_count clamped at 0 because it
// is -1 after a closing DIV. If m_count is kMaxParagraph - 2 and the run is 10 bytes, 3 bytes go
// in, the count passes the limit, a new paragraph starts, and the other 7 bytes follow in it.
void HtmlPageReader::Text()
{
    // A run of ordinary characters, written as a whole (split where a
    // paragraph reaches its length limit).
    std::size_t end = m_pos;
    while (end < m_text.size()) {
        const auto c = static_cast<unsigned char>(m_text[end]);
        if (c == '<' || c == '&' || c <= 32)
            break;
        ++end;
    }
    // The loop also stops once the markup budget is used up; the main loop then sees the overflow
    // and cuts the page, leaving the rest of the run unread.
    while (m_pos < end && m_markup.size() <= m_markupLimit) {
        BeforeVisible();
        Settle();
        const std::size_t room = kMaxParagraph + 1 - static_cast<std::size_t>(std::max(m_count, 0));
        const std::size_t n = std::min({room, end - m_pos, m_markupLimit + 1 - m_markup.size()});
        const std::string_view chunk = m_text.substr(m_pos, n);
        std::size_t from = 0;
        // Ordinary text is copied as it is except for '>', which becomes "&gt;" so that it cannot
        // close a markup tag.
        for (std::size_t gt = chunk.find('>'); gt != std::string_view::npos; gt = chunk.find('>', from)) {
            m_markup.append(chunk.substr(from, gt - from));
            m_markup += "&gt;";
            from = gt + 1;
        }
        m_markup.append(chunk.substr(from));
        AfterVisible(static_cast<unsigned char>(chunk.back()));
        m_count += static_cast<int>(n);
        m_pos += n;
        if (m_count > static_cast<int>(kMaxParagraph))
            NewParagraph();
    }
}

void HtmlPageReader::Whitespace(unsigned char c)
{
    // In PRE and LISTING, a newline starts a paragraph, a space is written, and a tab fills with
    // spaces up to the next multiple of eight (at least one). CR and other control bytes are
    // dropped.
    if (m_pre) {
        if (c == '\n') {
            NewParagraph();
        } else if (c == '\t') {
            // Tab stops every eight characters.
            for (int i = 0; i < 8; ++i) {
                // For example, a count of 3 gets five spaces and a count of 8 gets eight. The fill
                // also stops early when WriteSpace fails because the paragraph filled or a break
                // is pending.
                if (!WriteSpace() || m_count % 8 == 0)
                    break;
            }
        } else if (c == ' ') {
            WriteSpace();
        }
        return;
    }
    // Outside preformatted text, CR, LF and tab all act as line breaks, and other control bytes
    // are ignored.
    const bool lineBreak = c == '\n' || c == '\r' || c == '\t';
    if (c != ' ' && !lineBreak)
        return;
    if (lineBreak)
        m_afterBreak = true;
    if (m_afterBreak) {
        // A line break and the indentation after it only separate words: a
        // space it leaves at the end of a paragraph goes again.
        if (ParagraphHasText() && !m_lastSpace && !m_breakPending && WriteSpace())
            m_softSpace = m_markup.size() - 1;
        return;
    }
    // Inside a table cell, a space before the first character of a paragraph is dropped; outside
    // tables a leading space is kept. In both cases consecutive spaces collapse through
    // m_lastSpace.
    const bool considered = m_states.Current().table == nullptr || m_count > 0;
    if (considered && !m_lastSpace)
        WriteSpace();
}

void HtmlPageReader::Entity()
{
    // Decode reports how many bytes it took; a '&' that starts no entity comes back as literal and
    // is written as an escaped '&'.
    const HtmlEntities::Decoded d = HtmlEntities::Decode(m_text.substr(m_pos));
    m_pos += d.consumed;
    if (d.literal) {
        Char('&');
        return;
    }
    // A non-breaking space goes to Nbsp, which may turn it into an ordinary space.
    if (d.code == 0xA0) {
        Nbsp();
        return;
    }
    // A code with no byte in the target character set becomes '?' and is counted as lost. Bytes
    // below 32 that do map are written nowhere.
    const auto byte = HtmlCharset::TextByte(d.code);
    if (!byte) {
        ++m_context.lostCharacters;
        EntityChar('?');
    } else if (*byte >= 32) {
        EntityChar(*byte);
    }
}

void HtmlPageReader::Tag()
{
    // A '<' at the very end of the text sees '\0' here and is treated as literal text.
    const char next = m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : '\0';
    if (next == '!') {
        // The max guarantees progress even if Comment returns the position it was given.
        m_pos = std::max(Comment(m_pos), m_pos + 1);
        return;
    }
    if (!IsLetter(next) && next != '/' && next != '?') {
        Char('<'); // not a tag: "a < b"
        ++m_pos;
        return;
    }
    // `resume` starts at the end of the tag. Handlers that swallow an element's content (EMBED,
    // MAP, SELECT, SCRIPT, STYLE, TEXTAREA) move it past that content.
    HtmlTag tag(m_text, m_pos);
    std::size_t resume = tag.End();
    if (next == '?')
        ProcessingInstruction(tag);
    else if (tag.IsEndTag())
        EndTag(tag);
    else
        StartTag(tag, resume);
    m_pos = std::max(resume, m_pos + 1);
}

void HtmlPageReader::StartTag(HtmlTag& tag, std::size_t& resume)
{
    auto is = [&tag](std::string_view name, bool exact) { return tag.Is(name, exact); };
    switch (UpperAscii(m_text[tag.NameStart()])) {
    case 'A':
        if (is("A", true))
            LinkStart(tag);
        else if (is("ADDRESS", true) || is("ARTICLE", true) || is("ASIDE", true))
            BreakPending();
        break;
    case 'B':
        if (is("B", true))
            Inline(1);
        else if (is("BR", true))
            NewParagraph();
        else if (is("BODY", false))
            Body(tag);
        else if (is("BLOCKQUOTE", true))
            BreakPending();
        break;
    case 'C':
        if (is("CENTER", true) || is("CAPTION", true))
            BreakPending();
        break;
    case 'D':
        if (is("DIV", false))
            Div(tag);
        else if (is("DT", false) || is("DD", false) || is("DL", true))
            NewParagraph();
        else if (is("DETAILS", true))
            BreakPending();
        break;
    case 'E':
        if (is("EM", true))
            Inline(2);
        else if (is("EMBED", true))
            resume = Embed(tag);
        break;
    case 'F':
        if (is("FONT", true))
            Font(tag);
        else if (is("FORM", true))
            Form(tag);
        else if (is("FIGURE", true) || is("FIGCAPTION", true) || is("FOOTER", true) || is("FIELDSET", true))
            BreakPending();
        break;
    case 'H':
        // H0 to H7 are tried in turn, and a match returns at once. Any other name starting with H
        // falls through to HR, HEAD and HEADER.
        for (int level = 0; level <= 7; ++level) {
            const char name[3] = {'H', static_cast<char>('0' + level), '\0'};
            if (is(name, true)) {
                Heading(tag, level);
                return;
            }
        }
        if (is("HR", true))
            NewParagraph();
        else if (is("HEAD", true))
            m_mode = Mode::Head;
        else if (is("HEADER", true))
            BreakPending();
        break;
    case 'I':
        if (is("I", true))
            Inline(2);
        else if (is("IMG", true))
            Image(tag);
        else if (is("INPUT", true)) {
            Input(tag);
            // The exporter ends the line after each field and button: that
            // line end is not a blank of the page.
            if (m_exported && resume + 2 <= m_text.size() && m_text.substr(resume, 2) == "\r\n")
                resume += 2;
        }
        break;
    case 'L':
        if (is("LI", true))
            ListItem();
        else if (is("LINK", false))
            StyleSheetLink(tag);
        else if (is("LISTING", true))
            Preformatted(2);
        break;
    case 'M':
        if (is("MAP", true))
            resume = MapDefinition(tag);
        else if (is("MAIN", true))
            BreakPending();
        break;
    case 'N':
        if (is("NAV", true))
            BreakPending();
        break;
    case 'O':
        // In legacy mode, list containers start no paragraph; ListItem also ignores LI there.
        if (is("OL", true) && !m_legacy)
            NewParagraph();
        break;
    case 'P':
        if (is("P", true))
            Paragraph(tag);
        else if (is("PRE", true))
            Preformatted(1);
        break;
    case 'S':
        if (is("STRONG", false))
            Inline(1);
        else if (is("SMALL", true))
            Smaller();
        else if (is("SUB", true))
            Position(1);
        else if (is("SUP", true))
            Position(2);
        else if (is("SELECT", true))
            resume = Select(tag);
        else if (is("SCRIPT", false))
            resume = BodyScript(tag);
        else if (is("SPAN", true))
            Span(tag);
        else if (is("STYLE", false))
            resume = SkipElement(tag.End(), "STYLE");
        else if (is("SECTION", true) || is("SUMMARY", true))
            BreakPending();
        break;
    case 'T':
        if (is("TABLE", false))
            TableStart(tag);
        else if (is("TR", true))
            RowStart(tag);
        else if (is("TD", true) || is("TH", true))
            CellStart(tag);
        else if (is("TEXTAREA", false))
            resume = TextArea(tag);
        break;
    case 'U':
        if (is("U", true))
            Inline(4);
        else if (is("UL", true) && !m_legacy)
            NewParagraph();
        break;
    default:
        break;
    }
}

void HtmlPageReader::EndTag(HtmlTag& tag)
{
    auto is = [&tag](std::string_view name, bool exact) { return tag.Is(name, exact); };
    // A tag with no name, such as "</>", does nothing.
    if (tag.NameStart() >= tag.End())
        return;
    // Closing inline tags pop the innermost inline level, whatever tag opened it, and write the
    // font of the level beneath.
    switch (UpperAscii(m_text[tag.NameStart()])) {
    case 'A':
        if (is("A", true))
            LinkEnd();
        else if (is("ADDRESS", true) || is("ARTICLE", true) || is("ASIDE", true))
            BreakPending();
        return;
    case 'B':
        if (is("B", true)) {
            m_states.PopInline();
            FontTag();
        } else if (is("BLOCKQUOTE", true)) {
            BreakPending();
        }
        return;
    case 'C':
        if (is("CENTER", true) || is("CAPTION", true))
            BreakPending();
        return;
    case 'D':
        if (is("DIV", false)) {
            m_states.PopBlock();
            // A count of -1 makes BeforeVisible and WriteSpace open a new paragraph on the next
            // output, so text after a DIV never continues the DIV's paragraph.
            m_count = -1;
        } else if (is("DL", true) || is("DD", true) || is("DT", true) || is("DETAILS", true)) {
            BreakPending();
        }
        return;
    case 'E':
        if (is("EM", true)) {
            m_states.PopInline();
            FontTag();
        }
        return;
    case 'F':
        if (is("FONT", false)) {
            m_states.PopInline();
            FontTag();
        } else if (is("FIGURE", true) || is("FIGCAPTION", true) || is("FOOTER", true) || is("FIELDSET", true)) {
            BreakPending();
        }
        return;
    case 'H':
        // Any end tag of H followed by a digit from 0 to 7 closes a heading: the heading's inline
        // level is popped and the heading's paragraph ends.
        if (tag.NameStart() + 1 < tag.End() && m_text[tag.NameStart() + 1] >= '0' && m_text[tag.NameStart() + 1] <= '7') {
            m_states.PopInline();
            FontTag();
            NewParagraph();
        } else if (is("HEADER", true)) {
            BreakPending();
        }
        return;
    case 'I':
        if (is("I", true)) {
            m_states.PopInline();
            FontTag();
        }
        return;
    case 'L':
        if (is("LISTING", false)) {
            // Closing LISTING or PRE turns the whitespace rules of preformatted text off before
            // the paragraph ends.
            m_pre = false;
            m_states.PopInline();
            FontTag();
            NewParagraph();
        } else if (is("LI", true)) {
            BreakPending();
        }
        return;
    case 'M':
        if (is("MAIN", true))
            BreakPending();
        return;
    case 'N':
        if (is("NAV", true))
            BreakPending();
        return;
    case 'O':
        if (is("OL", true))
            BreakPending();
        return;
    case 'P':
        if (is("P", true)) {
            m_states.PopBlock();
            NewParagraph();
        } else if (is("PRE", true)) {
            m_pre = false;
            m_states.PopInline();
            FontTag();
            NewParagraph();
        }
        return;
    case 'S':
        if (is("STRONG", false) || is("SMALL", false) || is("SPAN", true)) {
            m_states.PopInline();
            FontTag();
        } else if (is("SUB", true) || is("SUP", true)) {
            // SUB and SUP have their own position level, popped separately from the other inline
            // levels.
            m_states.PopPosition();
            FontTag();
        } else if (is("SECTION", true) || is("SUMMARY", true)) {
            BreakPending();
        }
        return;
    case 'T':
        if (is("TD", true) || is("TH", true))
            CellEnd();
        else if (is("TR", true))
            RowEnd();
        else if (is("TABLE", true))
            TableEnd();
        return;
    case 'U':
        if (is("U", true)) {
            m_states.PopInline();
            FontTag();
        } else if (is("UL", true)) {
            BreakPending();
        }
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------------------
// Writing markup

void HtmlPageReader::BeforeVisible()
{
    // A pending break opens a paragraph only if the current one already has text, and it is
    // cleared either way, so a break asked for at the start of an empty paragraph is absorbed.
    if (m_count == -1 || (m_breakPending && ParagraphHasText()))
        NewParagraph();
    m_breakPending = false;
}

void HtmlPageReader::AfterVisible(unsigned char c)
{
    // Visible output now follows any soft space, so the space can no longer be trailing and the
    // markers are cleared. The alternation of non-breaking spaces also restarts.
    m_softSpace = std::string::npos;
    m_breakSpace = std::string::npos;
    m_lastSpace = c == ' ';
    m_afterBreak = false;
    m_nbspAsSpace = true;
    m_hasContent = true;
}

void HtmlPageReader::Char(unsigned char c)
{
    BeforeVisible();
    Settle();
    MarkupEntities::AppendEscaped(m_markup, static_cast<char>(c));
    AfterVisible(c);
    // Characters written through Char count toward the paragraph length and can start a new
    // paragraph.
    if (++m_count > static_cast<int>(kMaxParagraph))
        NewParagraph();
}

// Unlike Char, this does not add to m_count, so decoded entities never split a paragraph by
// length.
void HtmlPageReader::EntityChar(unsigned char c)
{
    BeforeVisible();
    Settle();
    MarkupEntities::AppendEscaped(m_markup, static_cast<char>(c));
    AfterVisible(c);
}

void HtmlPageReader::Nbsp()
{
    // On a normal page the first non-breaking space of a paragraph stays 0xA0. Elsewhere, and on
    // exported or legacy pages, they alternate space, 0xA0, space, and so on, so that
    // "&nbsp;&nbsp;&nbsp;" gives " \xA0 ".
    const bool alternate = m_exported || m_legacy || m_count > 0;
    if (!alternate) {
        EntityChar(0xA0);
        return;
    }
    // This is read before EntityChar, whose AfterVisible clears m_softSpace. It notes a line-break
    // space that sits right before this character.
    const std::size_t breakSpace =
        m_softSpace != std::string::npos && m_softSpace + 1 == m_markup.size() ? m_softSpace : std::string::npos;
    const bool asSpace = m_nbspAsSpace;
    EntityChar(asSpace ? ' ' : 0xA0);
    // AfterVisible has just set the flag back to true, so it is flipped here to give the
    // alternation.
    m_nbspAsSpace = !asSpace;
    // The exporter ends every paragraph with a non-breaking space of its own:
    // one that ends a paragraph goes again, with the space of a line break
    // just before it (a paragraph of the exporter may end "text\r\n&nbsp;").
    if (m_exported) {
        m_softSpace = m_markup.size() - 1;
        m_breakSpace = breakSpace;
    }
}

// Returns false when no space was written because a break is pending, and also when the space
// filled the paragraph and a new one began. Callers record a soft space only on true.
bool HtmlPageReader::WriteSpace()
{
    if (m_breakPending && ParagraphHasText())
        return false; // the paragraph break to come separates the words
    if (m_count == -1)
        NewParagraph();
    Emit(" ");
    AfterVisible(' ');
    if (++m_count > static_cast<int>(kMaxParagraph)) {
        NewParagraph();
        return false;
    }
    return true;
}

// Spaces go through WriteSpace so that they count toward the length and respect a pending break.
void HtmlPageReader::TextString(std::string_view s)
{
    for (char c : s) {
        if (c == ' ')
            WriteSpace();
        else
            Char(static_cast<unsigned char>(c));
    }
}

void HtmlPageReader::DropTrailing()
{
    // The unfollowed font tag is cut first, so that a soft space before it becomes the last
    // character and can be removed as well. For example, "word <Y ...>" becomes "word".
    if (m_fontTagStart != std::string::npos) {
        m_markup.resize(m_fontTagStart);
        m_fontTagStart = std::string::npos;
        m_pendingFont.clear();
    }
    if (m_softSpace != std::string::npos && m_softSpace + 1 == m_markup.size()) {
        m_markup.pop_back();
        if (m_breakSpace != std::string::npos && m_breakSpace + 1 == m_markup.size())
            m_markup.pop_back();
    }
    m_softSpace = std::string::npos;
    m_breakSpace = std::string::npos;
}

void HtmlPageReader::ParagraphHeader(const std::string& header, bool fontTag)
{
    // The held form is taken before DropTrailing and written right after the new header.
    const std::string heldForm = TakeHeldForm();
    DropTrailing(); // nothing in the paragraph that ends needs them
    Emit(header);
    Emit(heldForm);
    m_count = 0;
    m_lastSpace = false;
    m_nbspAsSpace = true;
    m_hasContent = false; // a form start shows nothing: blanks after it are not between words
    m_breakPending = false;
    m_afterBreak = false;
    // With the font in force cleared, the next FontTag is never taken as a repeat and is always
    // written.
    m_fontInForce.clear(); // the paragraph style's font
    if (fontTag)
        FontTag();
}

void HtmlPageReader::NewParagraph()
{
    const THt2State& s = m_states.Current();
    // The header holds only the style number and alignment, for example "<Z S0 A2 >".
    ParagraphHeader("<Z S" + std::to_string(s.styleNumber) + " A" + std::to_string(s.alignment) + " >", true);
}

void HtmlPageReader::FontTag()
{
    const THt2State& s = m_states.Current();
    std::string tag;
    tag.reserve(48 + s.face.size());
    // The tag is built as "<Y c<hex> F\"face\" s<size> y<style> p<position> >", and the face part
    // appears only when there is a face.
    tag.append("<Y c").append(MarkupWriter::ColourHex(s.colour)).append(" ");
    if (!s.face.empty())
        tag.append("F\"").append(s.face).append("\" ");
    tag.append("s").append(std::to_string(s.size));
    tag.append(" y").append(std::to_string(s.style & 15));
    tag.append(" p").append(std::to_string(s.position)).append(" >");
    // A font tag that nothing follows yet is replaced; a tag equal to the
    // font in force is not written.
    if (m_fontTagStart != std::string::npos) {
        m_markup.resize(m_fontTagStart);
        m_fontTagStart = std::string::npos;
    }
    if (tag == m_fontInForce)
        return;
    m_fontTagStart = m_markup.size();
    m_markup += tag;
    m_pendingFont = std::move(tag);
}

void HtmlPageReader::Emit(std::string_view markup)
{
    // A pending font tag becomes the font in force as soon as any markup follows it. Soft spaces
    // are then no longer trailing.
    Settle();
    m_softSpace = std::string::npos;
    m_breakSpace = std::string::npos;
    m_markup += markup;
}

// Commits the pending font tag; after this, FontTag and DropTrailing no longer cut it.
void HtmlPageReader::Settle()
{
    if (m_fontTagStart == std::string::npos)
        return;
    m_fontInForce = std::move(m_pendingFont);
    m_pendingFont.clear();
    m_fontTagStart = std::string::npos;
}

void HtmlPageReader::WriteObjectRef(ObjectRef ref)
{
    BeforeVisible();
    Emit(RefTag(ref));
    // '$' is passed only so that the reference does not count as a trailing space.
    AfterVisible('$');
}

// Looks backwards past control bytes and font tags. It is true when a paragraph header comes next,
// so "...<Z S0 A0 ><Y ...>\r\n" gives true and "text<Y ...>" gives false.
bool HtmlPageReader::EndsWithParagraphTag() const
{
    std::size_t end = m_markup.size();
    while (true) {
        while (end > 0 && static_cast<unsigned char>(m_markup[end - 1]) < 32)
            --end;
        if (end == 0 || m_markup[end - 1] != '>')
            return false;
        const std::size_t lt = m_markup.rfind('<', end - 1);
        if (lt == std::string::npos)
            return false;
        if (m_markup.compare(lt, 2, "<Z") == 0)
            return true;
        if (m_markup.compare(lt, 2, "<Y") != 0)
            return false;
        end = lt;
    }
}

// ---------------------------------------------------------------------------
// Formatting

void HtmlPageReader::Inline(std::uint8_t styleBit)
{
    m_states.Push(StateLevel::Inline);
    m_states.Current().style |= styleBit;
    FontTag();
}

void HtmlPageReader::Smaller()
{
    m_states.Push(StateLevel::Inline);
    m_states.Current().size = NextSmaller(m_states.Current().size);
    FontTag();
}

void HtmlPageReader::Position(std::uint8_t position)
{
    // SUB and SUP are written one size step smaller than the current size.
    m_states.PushPosition(position, NextSmaller(m_states.Current().size));
    FontTag();
}

void HtmlPageReader::Font(HtmlTag& tag)
{
    tag.ReadAttributes();
    m_states.Push(StateLevel::Inline);
    THt2State& s = m_states.Current();
    // When the state's byClass is set, the COLOR, FACE and SIZE attributes are ignored, but a
    // STYLE attribute still applies. An unreadable COLOR gives 0, and a FACE that cleans to
    // nothing keeps the face already set.
    if (!s.byClass) {
        if (const auto colour = tag.Raw("COLOR"))
            s.colour = HtmlColour::Parse(*colour).value_or(0);
        if (const auto face = Attribute(tag, "FACE")) {
            std::string f = FaceFrom(*face);
            if (!f.empty())
                s.face = std::move(f);
        }
        if (const auto size = tag.Raw("SIZE"))
            s.size = FontSize(*size);
    }
    if (const auto style = Attribute(tag, "STYLE"))
        CssDeclarations::ApplyParagraph(*style, s);
    FontTag();
}

void HtmlPageReader::Span(HtmlTag& tag)
{
    tag.ReadAttributes();
    // The level is pushed even without a STYLE attribute, so that the closing SPAN has a level to
    // pop; no font tag is written in that case.
    m_states.Push(StateLevel::Inline);
    if (const auto style = Attribute(tag, "STYLE")) {
        THt2State& s = m_states.Current();
        // Only the inline formatting of a span's style counts.
        THt2State changed = s;
        CssDeclarations::ApplyParagraph(*style, changed);
        s.TakeInline(changed);
        FontTag();
    }
}

void HtmlPageReader::Heading(HtmlTag& tag, int level)
{
    tag.ReadAttributes();
    // The alignment goes into the enclosing state before the heading paragraph opens, so the
    // header of that paragraph carries it; the heading size goes on an inline level above it.
    Align(tag);
    NewParagraph();
    m_states.Push(StateLevel::Inline);
    m_states.Current().size = HeadingSize(level);
    FontTag();
}

void HtmlPageReader::Paragraph(HtmlTag& tag)
{
    tag.ReadAttributes();
    if (m_states.BlockTag() == kTagP)
        m_states.PopBlock(); // an open P ends where the next one begins
    m_states.Push(StateLevel::Block, kTagP);
    Align(tag);
    // After text, two headers are written, which leaves an empty paragraph as a blank line; at the
    // start of a paragraph only one is written.
    if (ParagraphHasText())
        NewParagraph();
    NewParagraph();
}

void HtmlPageReader::Div(HtmlTag& tag)
{
    tag.ReadAttributes();
    m_states.Push(StateLevel::Block, kTagDiv);
    // In legacy mode a DIV only pushes a block level, so its closing tag has something to pop.
    if (m_legacy)
        return;
    if (m_classes.empty()) {
        if (tag.Has("ALIGN"))
            Align(tag);
        NewParagraph();
        return;
    }
    const std::optional<std::string> cls = Attribute(tag, "CLASS");
    // Class names are looked up in lower case. An unknown class or a missing CLASS attribute falls
    // back to style 0 with byClass cleared.
    const auto found = cls ? m_classes.find(AnsiLower(*cls)) : m_classes.end();
    if (found != m_classes.end()) {
        TakeStyle(found->second);
        m_states.Current().byClass = true;
    } else {
        TakeStyle(0);
        m_states.Current().byClass = false;
    }
    THt2State& s = m_states.Current();
    if (const auto style = Attribute(tag, "STYLE"))
        CssDeclarations::ApplyParagraph(*style, s);
    // Block attributes that differ from the style's own values are overrides.
    THt2State own;
    // `own` keeps default values when the style object is missing or deleted. Each attribute is
    // then written only where the state differs from it; for example, a STYLE of text-align:right
    // on a centred class style adds "A1 ".
    if (TUVAoggetto* obj = m_context.doc.GetObject(stileParagrafo, s.styleNumber); obj && !obj->IsDeleted())
        own.TakeStyle(ParagraphStyle::Decode(std::span<const std::uint8_t>(obj->Record().data(), obj->Record().size())),
                      s.styleNumber);
    std::string header = "<Z S" + std::to_string(s.styleNumber) + " ";
    auto add = [&header](char letter, std::int32_t own, std::int32_t value) {
        if (own != value)
            header += letter + std::to_string(value) + " ";
    };
    add('A', own.alignment, s.alignment);
    add('N', own.numbering, s.numbering);
    add('L', own.lineHeight, s.lineHeight);
    add('I', own.firstIndent, s.firstIndent);
    add('l', own.leftIndent, s.leftIndent);
    add('r', own.rightIndent, s.rightIndent);
    add('t', own.spaceAbove, s.spaceAbove);
    add('b', own.spaceBelow, s.spaceBelow);
    // No font tag follows this header; the next FontTag writes one in full because the font in
    // force was cleared.
    ParagraphHeader(header + ">", false);
}

void HtmlPageReader::ListItem()
{
    if (!m_classes.empty() || m_legacy)
        return;
    THt2State& s = m_states.Current();
    // Numbering 10 is set on the current state and written on this header.
    s.numbering = 10;
    ParagraphHeader("<Z S" + std::to_string(s.styleNumber) + " A" + std::to_string(s.alignment) + " N10 >", true);
}

void HtmlPageReader::Preformatted(int smaller)
{
    // m_pre switches Whitespace to its preformatted rules until the closing tag. PRE drops one
    // size step and LISTING two, so 12 points becomes 10 for PRE and 8 for LISTING.
    m_pre = true;
    NewParagraph();
    m_states.Push(StateLevel::Inline);
    THt2State& s = m_states.Current();
    s.face = "Courier New";
    for (int i = 0; i < smaller; ++i)
        s.size = NextSmaller(s.size);
    FontTag();
}

void HtmlPageReader::Align(const HtmlTag& tag)
{
    THt2State& s = m_states.Current();
    // ALIGN counts only for states using style 0 or 1.
    if (s.styleNumber != 0 && s.styleNumber != 1)
        return;
    const auto raw = tag.Raw("ALIGN");
    // A missing ALIGN means left. Values other than left, right and center, such as "justify",
    // leave the alignment unchanged.
    const std::string v = raw ? AnsiLower(Trim(*raw)) : std::string("left");
    if (v == "left")
        s.alignment = 0;
    else if (v == "right")
        s.alignment = 1;
    else if (v == "center")
        s.alignment = 2;
}

void HtmlPageReader::TakeStyle(int number)
{
    THt2State& s = m_states.Current();
    TUVAoggetto* obj = m_context.doc.GetObject(stileParagrafo, number);
    if (obj && !obj->IsDeleted()) {
        s.TakeStyle(ParagraphStyle::Decode(std::span<const std::uint8_t>(obj->Record().data(), obj->Record().size())),
                    number);
    } else {
        // Without a usable style object, default values are used, with zero indents for style 1;
        // any number other than 1 falls back to style 0.
        ParagraphStyle plain;
        if (number == 1) {
            plain.leftIndent = 0;
            plain.rightIndent = 0;
        }
        s.TakeStyle(plain, number == 1 ? 1 : 0);
    }
}

void HtmlPageReader::Body(HtmlTag& tag)
{
    tag.ReadAttributes();
    // Only attributes that are present change the page. An unreadable colour gives the fallback:
    // white for the background, black for text and blue for links.
    auto colour = [&tag](std::string_view name, std::int32_t otherwise) -> std::optional<std::int32_t> {
        const auto raw = tag.Raw(name);
        if (!raw)
            return std::nullopt;
        return HtmlColour::Parse(*raw).value_or(otherwise);
    };
    if (const auto c = colour("BGCOLOR", 0xFFFFFF))
        backgroundColour = c;
    if (const auto c = colour("TEXT", 0))
        textColour = c;
    if (const auto c = colour("LINK", 0x0000FF))
        linkColour = c;
    if (const auto c = colour("VLINK", 0x0000FF))
        visitedColour = c;
    // A background picture that fails to load leaves the page without one.
    if (const auto raw = tag.Raw("BACKGROUND")) {
        if (const auto picture = LoadPicture(*raw))
            backgroundPicture = *picture;
    }
}

void HtmlPageReader::StyleSheetLink(HtmlTag& tag)
{
    tag.ReadAttributes();
    const auto rel = tag.Raw("REL");
    const auto href = tag.Raw("HREF");
    if (!rel || !href || UpperAscii(Trim(*rel)) != "STYLESHEET")
        return;
    // At most 16 stylesheet links per page are followed, and a link counts even if its file later
    // turns out to be missing or out of scope.
    if (m_styleSheets >= 16)
        return;
    ++m_styleSheets;
    const auto path = LocalFiles::LocalPath(m_folder, *href, true);
    if (!path)
        return;
    const auto found = m_context.files.Find(*path);
    if (!found) {
        m_context.Problem(LocalFiles::Describe(LocalFiles::Status::Missing, *path));
        return;
    }
    if (!m_context.scope.Allows(*found, m_file)) {
        m_context.Problem("Outside the folder of the start page, not read: " + LocalFiles::DocumentName(*found));
        return;
    }
    // Sheets are cached per context by their generic path, so each file is read and reported once.
    // A failed read is cached as an empty class list and not tried again.
    const std::string key = found->generic_string();
    auto cached = m_context.styleSheets.find(key);
    if (cached == m_context.styleSheets.end()) {
        std::vector<std::pair<std::string, int>> classes;
        std::string bytes;
        const LocalFiles::Status status = LocalFiles::Read(*found, LocalFiles::kMaxStyleSheetBytes, bytes);
        if (status != LocalFiles::Status::Ok)
            m_context.Problem(LocalFiles::Describe(status, *found));
        else
            classes = StyleSheetReader(m_context.objects).Read(HtmlCharset::Decode(bytes));
        cached = m_context.styleSheets.emplace(key, std::move(classes)).first;
    }
    // Classes merge into the page's map, and a later sheet overrides a class name an earlier one
    // defined.
    for (const auto& [cls, index] : cached->second)
        m_classes[cls] = index;
}

// ---------------------------------------------------------------------------
// The head

void HtmlPageReader::HeadStep()
{
    const auto c = static_cast<unsigned char>(m_text[m_pos]);
    if (c == '<') {
        if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '!') {
            const bool isComment = m_text.compare(m_pos, 4, "<!--") == 0;
            // The marker comment flags the page as written by the exporter; from then on, the rest
            // of its head is not kept.
            if (m_text.compare(m_pos, 12, "<!--pageQuor") == 0) {
                m_exported = true;
                m_generatedHead = true;
            }
            std::size_t end = std::string_view::npos;
            if (isComment) {
                // An unterminated comment, or a declaration such as DOCTYPE, ends at the next '>'
                // or at the end of the text.
                end = FindOnce("-->", m_pos + 4);
                end = end == std::string_view::npos ? std::string_view::npos : end + 3;
            }
            if (end == std::string_view::npos) {
                const std::size_t gt = m_text.find('>', m_pos);
                end = gt == std::string_view::npos ? m_text.size() : gt + 1;
            }
            // The cap is checked before appending, so the kept head text can exceed kMaxHeadText
            // by one piece.
            if (!m_generatedHead && m_headText.size() < kMaxHeadText) {
                m_headText.append(m_text.substr(m_pos, end - m_pos));
                m_headText += "\r\n";
            }
            m_pos = end;
            return;
        }
        HtmlTag tag(m_text, m_pos);
        HeadTag(tag);
        return;
    }
    // While the title is open, its text is skipped up to the next '<'; the title is taken later
    // from the source range between the tags.
    if (m_titleMode) {
        const void* lt = std::memchr(m_text.data() + m_pos, '<', m_text.size() - m_pos);
        m_pos = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - m_text.data()) : m_text.size();
        return;
    }
    if (c <= 32) {
        ++m_pos;
        return;
    }
    // The position is not moved, so the body reads this text again.
    m_mode = Mode::Body; // text: the head has ended
}

bool HtmlPageReader::HeadMayHold(const HtmlTag& tag) const
{
    // HEAD and HTML are listed so that their start tags do not end the head.
    static constexpr std::array<std::string_view, 10> kHeadTags = {"TITLE", "META", "LINK", "SCRIPT", "STYLE",
                                                                   "BASE", "NOSCRIPT", "HEAD", "HTML", "TEMPLATE"};
    for (std::string_view name : kHeadTags) {
        if (tag.Is(name, true))
            return true;
    }
    return false;
}

void HtmlPageReader::HeadTag(HtmlTag& tag)
{
    if (tag.IsEndTag()) {
        if (tag.Is("TITLE", false) && m_titleMode) {
            // For example, "  My\n  Page  " becomes "My Page", while "A   B" keeps its three
            // spaces. Entities are decoded afterwards and the result is trimmed again.
            const std::string_view raw = m_text.substr(m_titleStart, tag.Start() - m_titleStart);
            // A run of blanks that holds a line break or tab becomes one blank;
            // blanks at either end go.
            std::string cleaned;
            std::size_t k = 0;
            while (k < raw.size()) {
                if (static_cast<unsigned char>(raw[k]) > 32) {
                    cleaned += raw[k++];
                    continue;
                }
                const std::size_t runStart = k;
                bool control = false;
                for (; k < raw.size() && static_cast<unsigned char>(raw[k]) <= 32; ++k) {
                    if (raw[k] != ' ')
                        control = true;
                }
                // A run before the first kept byte or at the end of the title is dropped.
                if (!cleaned.empty() && k < raw.size())
                    cleaned += control ? std::string_view(" ") : raw.substr(runStart, k - runStart);
            }
            std::string title = HtmlEntities::DecodeText(cleaned, &m_context.lostCharacters);
            m_title = std::string(Trim(title));
            m_titleMode = false;
        } else if (tag.Is("HEAD", true)) {
            m_mode = Mode::Body;
            m_titleMode = false;
        }
        m_pos = tag.End();
        return;
    }
    if (tag.Is("BODY", true)) {
        // The position is not moved, so that Body reads the tag's colours and background.
        m_mode = Mode::Body; // the BODY tag is read again in the body
        m_titleMode = false;
        return;
    }
    if (tag.Is("TITLE", false)) {
        m_titleMode = true;
        m_titleStart = tag.End();
    } else if (tag.Is("META", false)) {
        tag.ReadAttributes();
        const std::string name = UpperAscii(Trim(Attribute(tag, "NAME").value_or(std::string())));
        const std::string equiv = UpperAscii(Trim(tag.Raw("HTTP-EQUIV").value_or(std::string_view())));
        if (name == "KEYWORDS") {
            const std::string content = Attribute(tag, "CONTENT").value_or(std::string());
            std::size_t start = 0;
            // Pieces are split on ',' and ';', trimmed, and registered as keywords. Empty pieces,
            // negative results and duplicates are skipped, so "a, b;;a" gives a and b; reading
            // stops at kMaxKeywords.
            while (start <= content.size() && m_keywords.size() < kMaxKeywords) {
                std::size_t stop = content.find_first_of(",;", start);
                if (stop == std::string::npos)
                    stop = content.size();
                const std::string_view word = Trim(std::string_view(content).substr(start, stop - start));
                if (!word.empty()) {
                    const int k = m_context.objects.Keyword(word);
                    if (k >= 0 && std::find(m_keywords.begin(), m_keywords.end(), k) == m_keywords.end())
                        m_keywords.push_back(k);
                }
                // After the last piece, stop is the string size and start moves past it, which
                // ends the loop.
                start = stop + 1;
            }
        } else if (name == "GENERATOR" || tag.Has("CHARSET") || equiv == "CONTENT-TYPE" || m_generatedHead) {
            // The generator is written anew, and the character set is the
            // document's: a declaration kept here would be wrong.
        } else if (m_headText.size() < kMaxHeadText) {
            m_headText.append(tag.Text());
            m_headText += "\r\n";
        }
    } else if (tag.Is("LINK", false)) {
        StyleSheetLink(tag);
    } else if (tag.Is("SCRIPT", false)) {
        const std::size_t end = SkipElement(tag.End(), "SCRIPT");
        if (!m_generatedHead && m_headText.size() < kMaxHeadText) {
            // A head script is kept verbatim up to its end tag, content included, unless the head
            // is generated.
            m_headText.append(m_text.substr(tag.Start(), end - tag.Start()));
            m_headText += "\r\n";
        }
        m_pos = end;
        return;
    } else if (tag.Is("STYLE", false)) {
        m_pos = SkipElement(tag.End(), "STYLE");
        return;
    } else if (!m_titleMode && !HeadMayHold(tag)) {
        m_mode = Mode::Body; // a tag of the body: the head has ended
        return;
    }
    m_pos = tag.End();
}

// Returns the position after the first "</NAME", matched case-insensitively as a prefix; without
// an end tag it returns the end of the text, so the rest of the page is skipped.
std::size_t HtmlPageReader::SkipElement(std::size_t from, std::string_view upperName) const
{
    std::size_t i = from;
    while (i < m_text.size()) {
        const void* lt = std::memchr(m_text.data() + i, '<', m_text.size() - i);
        if (!lt)
            return m_text.size();
        i = static_cast<std::size_t>(static_cast<const char*>(lt) - m_text.data());
        if (i + 1 < m_text.size() && m_text[i + 1] == '/' && StartsNoCase(m_text, i + 2, upperName)) {
            const std::size_t gt = m_text.find('>', i);
            return gt == std::string_view::npos ? m_text.size() : gt + 1;
        }
        ++i;
    }
    return m_text.size();
}

std::size_t HtmlPageReader::FindOnce(std::string_view needle, std::size_t from)
{
    // A failed search from `from` stores from + 1, with 0 meaning none yet. Later searches that
    // start at or after that position return npos without scanning: if "-->" is missing from 500
    // on, a search from 700 returns at once, while one from 300 scans again.
    auto& missingFrom = m_missing[needle];
    if (missingFrom != 0 && from >= missingFrom - 1)
        return std::string_view::npos;
    const std::size_t found = m_text.find(needle, from);
    if (found == std::string_view::npos)
        missingFrom = from + 1;
    return found;
}

std::optional<std::string> HtmlPageReader::Attribute(const HtmlTag& tag, std::string_view name)
{
    // The decoded value of the attribute; characters that cannot be shown are counted in the
    // context.
    return tag.Value(name, &m_context.lostCharacters);
}

} // namespace quor::htmlimport
