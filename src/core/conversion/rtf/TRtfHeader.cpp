// TRtfHeader.cpp: font, colour and style tables of an RTF document.
#include "core/conversion/rtf/TRtfHeader.h"

#include "core/conversion/rtf/RtfScanner.h"
#include "core/model/AnsiCase.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace quor {

namespace {

// Face for font numbers missing from the table and for entries whose cleaned name is empty; the
// constructor also makes it entry 0 of m_names.
constexpr std::string_view kDefaultFace = "Times New Roman";
// Bound for every result of Pixels, so any converted length stays within ±32000, inside the 16-bit
// range StyleOf clamps to again.
constexpr std::int32_t kMaxPixels = 32000;

// A flag word with no number or a positive one turns its bit on: "\b" and "\b1" set bold, "\b0"
// clears it.
bool SetsBit(bool hasValue, std::int32_t value) { return !hasValue || value > 0; }

// Style bits: no value or a positive one sets, 0 clears, a negative one
// changes nothing.
void StyleBit(TRtfState& s, std::uint8_t bit, bool hasValue, std::int32_t value)
{
    // Tested before SetsBit because SetsBit alone would treat a negative value as clearing the
    // bit.
    if (hasValue && value < 0)
        return;
    if (SetsBit(hasValue, value))
        s.style = static_cast<std::uint8_t>(s.style | bit);
    else
        s.style = static_cast<std::uint8_t>(s.style & ~bit);
}

// A name read from a table: control characters and the characters that would
// end a markup tag or value dropped, blanks trimmed, cut to the record's field.
std::string CleanName(std::string_view raw)
{
    std::string name;
    for (const char c : raw) {
        const auto u = static_cast<unsigned char>(c);
        // Tabs and line breaks fall under the 0x20 test, so a name split over lines is joined with
        // no separator.
        if (u < 0x20 || c == '"' || c == '<' || c == '>')
            continue;
        name += c;
    }
    // Only spaces are trimmed; a name that is all spaces or dropped characters returns empty,
    // which ReadFontTable replaces with the default face and RegisterStyle turns into "Normal".
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const std::size_t last = name.find_last_not_of(' ');
    // For "  Arial  ": first is 2 and last is 6, so substr(2, 5) gives "Arial".
    name = name.substr(first, last - first + 1);
    // The cut comes after trimming, so a 40-character name keeps its first 32 characters.
    if (name.size() > TRtfHeader::kMaxNameLength)
        name.resize(TRtfHeader::kMaxNameLength);
    return name;
}

// Within a group whose "{" was read and one more token `t` was taken: passes
// over the rest of that group.
void SkipRest(RtfScanner& in, RtfScanner::Token t)
{
    // The group was already closed by `t`, or the data ended, so nothing is left to skip.
    if (t == RtfScanner::Token::Close || t == RtfScanner::Token::End)
        return;
    // `t` opened a nested group, so two group ends remain: the nested one's and the enclosing
    // one's.
    if (t == RtfScanner::Token::Open)
        in.SkipGroup();
    in.SkipGroup();
}

} // namespace

TRtfHeader::TRtfHeader(TUVAset& doc, int pixelsPerInch)
    : m_doc(doc), m_ppi(pixelsPerInch > 0 ? pixelsPerInch : 96)
{
    // Non-positive resolutions fell back to 96 above. 3 mm is 3/25.4 inch; at 96 ppi that is
    // 11.34, plus 0.5 gives 11.84, which rounds to 12.
    m_defaultMargin = static_cast<int>(std::lround(3.0 / 25.4 * m_ppi + 0.5));
    // With the default face at index 0, FontIndex can return 0 for any unknown number, and
    // FontName(0) is valid before any table is read.
    m_names.emplace_back(kDefaultFace);
}

bool TRtfHeader::IsRtf(std::string_view data)
{
    // Only space, tab, CR and LF are skipped. Empty or all-blank data gives npos and false. The
    // match is case-sensitive and needs the "1".
    const std::size_t first = data.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && data.substr(first).starts_with("{\\rtf1");
}

bool TRtfHeader::ReadStart(RtfScanner& in)
{
    // m_started is set by the first call, even one that fails, so every later call reports the
    // message and consumes no tokens.
    if (m_started) {
        m_doc.Messages().Information(kHeaderReadTwice);
        return false;
    }
    m_started = true;
    RtfScanner::Token t = in.Next();
    // Text tokens holding only spaces or tabs are passed over; any other token before "{" makes
    // the data not RTF.
    while (t == RtfScanner::Token::Text && in.Text().find_first_not_of(" \t") == std::string_view::npos)
        t = in.Next();
    if (t != RtfScanner::Token::Open)
        return false;
    // Consumes the "{" and exactly one token, which must be the word "rtf" with value 1.
    return in.Next() == RtfScanner::Token::Word && in.Word() == "rtf" && in.Value() == 1;
}

int TRtfHeader::Pixels(std::int64_t twips) const
{
    // There are 1440 twips per inch: 720 twips at 96 ppi give 48.0 px.
    const double px = static_cast<double>(twips) * m_ppi / 1440.0;
    // Rounded first, then clamped. For example, 1,000,000 twips at 96 ppi give 66667, which is
    // clamped to 32000.
    return static_cast<int>(std::clamp<double>(std::lround(px), -kMaxPixels, kMaxPixels));
}

int TRtfHeader::FontIndex(int number) const
{
    // A negative number, as set by a bare "\f" or by "\plain", selects the default font given by
    // SetDefaultFont.
    if (number < 0)
        number = m_defaultFont;
    const auto it = m_fonts.find(number);
    // A number not in the table, including a default font the table never defined, maps to index
    // 0, the default face.
    return it == m_fonts.end() ? 0 : it->second;
}

std::int32_t TRtfHeader::Colour(int index, std::int32_t automatic) const
{
    // Negative indices and those past the table's end give `automatic`.
    if (index < 0 || static_cast<std::size_t>(index) >= m_colours.size())
        return automatic;
    const std::int32_t c = m_colours[static_cast<std::size_t>(index)];
    // Entries stored as -1 by ReadColourTable give `automatic`. Real colours are never negative,
    // because each channel is clamped to 0..255 before packing.
    return c < 0 ? automatic : c;
}

// ---------------------------------------------------------------------------
// Tables

void TRtfHeader::ReadFontTable(RtfScanner& in)
{
    using T = RtfScanner::Token;
    // Depth 1 is the table group itself, whose "{" the caller read; depth 2 is one entry such as
    // "{\f1 Arial;}". Deeper groups are skipped whole, so depth never exceeds 2.
    int depth = 1;
    // -1 means no "\f" has been seen in this entry yet; store() records nothing for it.
    int number = -1;
    std::string name;
    // Becomes true once the entry's name has been stored or ended with ";". Later text and the
    // closing "}" then store nothing more.
    bool named = false;
    // Records the pending name under `number`: it cleans the name, falls back to the default face,
    // and shares one m_names slot among equal faces.
    auto store = [&] {
        if (number >= 0 && !named) {
            std::string clean = CleanName(name);
            if (clean.empty())
                clean = std::string(kDefaultFace);
            // The first definition of a number wins, and later duplicates are ignored. Once
            // kMaxFonts numbers are known, new ones are dropped.
            if (!m_fonts.contains(number) && m_fonts.size() < kMaxFonts) {
                // Two numbers naming "Arial" point at the same m_names index. A name equal to the
                // default face reuses index 0.
                auto same = std::find(m_names.begin(), m_names.end(), clean);
                if (same == m_names.end()) {
                    m_names.push_back(clean);
                    same = m_names.end() - 1;
                }
                m_fonts.emplace(number, static_cast<int>(same - m_names.begin()));
            }
        }
        // Set even when nothing was stored, so each entry triggers at most one store.
        named = true;
    };
    for (;;) {
        switch (in.Next()) {
        case T::End:
            // Data ending inside the table stores no pending entry.
            return;
        case T::Open:
            // Each entry group starts from a blank number and name.
            if (depth == 1) {
                depth = 2;
                number = -1;
                name.clear();
                named = false;
            } else {
                in.SkipGroup();   // "\panose", "\falt" and the like
            }
            break;
        case T::Close:
            if (depth == 1)
                return;
            // An entry whose name lacks ";", as in "{\f1 Arial}", is stored at its "}".
            store();
            depth = 1;
            break;
        case T::Word:
            // "\f" also resets the pending name. This lets a table list entries without their own
            // groups, as in "\f0 Arial;\f1 Courier;", where each ";" in the Text case stores one
            // entry.
            if (in.Word() == "f" && in.HasValue()) {
                number = in.Value();
                name.clear();
                named = false;
            }
            break;
        case T::Text:
            // Raw names are capped at 128 bytes before cleaning; CleanName later cuts them to 32.
            for (const char c : in.Text()) {
                if (c == ';')
                    store();
                else if (!named && name.size() < 4 * kMaxNameLength)
                    name += c;
            }
            break;
        case T::Hex:
            // A "\'hh" escape adds its byte as it stands, with no code-page conversion.
            if (!named && name.size() < 4 * kMaxNameLength)
                name += static_cast<char>(in.HexByte());
            break;
        default:
            break;
        }
    }
}

void TRtfHeader::ReadColourTable(RtfScanner& in)
{
    using T = RtfScanner::Token;
    // `red` records whether the current entry had "\red"; only such entries get a colour. Green
    // and blue alone do not.
    int r = 0, g = 0, b = 0;
    bool red = false;
    for (;;) {
        switch (in.Next()) {
        case T::End:
        case T::Close:
            return;
        case T::Open:
            // Nested groups inside the colour table are skipped whole.
            in.SkipGroup();
            break;
        case T::Word: {
            // Clamping keeps each channel in one byte, so the shifts below never overlap. Other
            // words compute `v` but change nothing.
            const int v = std::clamp(in.Value(), 0, 255);
            if (in.Word() == "red")
                r = v, red = true;
            else if (in.Word() == "green")
                g = v;
            else if (in.Word() == "blue")
                b = v;
            break;
        }
        case T::Text:
            for (const char c : in.Text()) {
                if (c != ';')
                    continue;
                // "\red255\green128\blue0;" packs as (0<<16)|(128<<8)|255 = 33023, with red in the
                // low byte. A bare ";" stores -1. Past kMaxColours, entries are dropped, but the
                // channels are still reset.
                if (m_colours.size() < kMaxColours)
                    m_colours.push_back(red ? (b << 16) | (g << 8) | r : -1);
                // Channels reset after every ";", so an entry without "\green" gets green 0 and
                // does not inherit the previous entry's value.
                r = g = b = 0;
                red = false;
            }
            break;
        default:
            break;
        }
    }
}

int TRtfHeader::ReadNumbering(RtfScanner& in)
{
    using T = RtfScanner::Token;
    bool body = false, cont = false;
    for (;;) {
        switch (in.Next()) {
        case T::End:
        case T::Close:
            // "\pnlvlcont" takes precedence over "\pnlvlbody" when both appear.
            return cont ? -1 : body ? 6 : 10;
        case T::Open:
            in.SkipGroup();
            break;
        case T::Word:
            if (in.Word() == "pnlvlbody")
                body = true;
            else if (in.Word() == "pnlvlcont")
                cont = true;
            break;
        default:
            break;
        }
    }
}

void TRtfHeader::ReadStyleSheet(RtfScanner& in)
{
    using T = RtfScanner::Token;
    for (;;) {
        switch (in.Next()) {
        case T::End:
        case T::Close:
            return;
        case T::Open:
            // Each "{" directly in the sheet is one style entry. Words and text between entries
            // are ignored.
            ReadStyleEntry(in);
            break;
        default:
            break;
        }
    }
}

void TRtfHeader::ReadStyleEntry(RtfScanner& in)
{
    using T = RtfScanner::Token;
    std::vector<Word> words;
    // An entry without "\s" is style 0.
    int number = 0;
    int basedOn = -1;
    int numbering = 0;
    std::string name;
    bool named = false;
    // The "\*" test applies only to the entry's first token.
    bool first = true;
    for (;;) {
        const T t = in.Next();
        if (t == T::End)
            return;
        if (t == T::Close)
            break;
        // The entry is dropped, and SkipGroup consumes it up to its "}".
        if (first && t == T::Symbol && in.Symbol() == '*') {
            in.SkipGroup();   // character and table styles
            return;
        }
        first = false;
        if (t == T::Open) {
            // Looks at the nested group's first word, passing over an optional "\*". A "\pn" group
            // is read for its numbering kind, and ReadNumbering consumes that group's "}"; every
            // other group goes to SkipRest.
            T inner = in.Next();
            if (inner == T::Symbol && in.Symbol() == '*')
                inner = in.Next();
            if (inner == T::Word && in.Word() == "pn")
                numbering = ReadNumbering(in);
            else
                SkipRest(in, inner);
            continue;
        }
        if (t == T::Word) {
            const std::string_view w = in.Word();
            if (w == "s") {
                number = in.Value();
            } else if (w == "cs" || w == "ds" || w == "ts" || w == "tsrowd") {
                // A character or table style word anywhere in the entry drops the rest of it.
                in.SkipGroup();
                return;
            } else if (w == "sbasedon") {
                basedOn = in.Value();
            } else if (words.size() < 256) {
                // Formatting words are buffered, not applied at once, because "\sbasedon" may come
                // after them and the base state has to be copied first. At most 256 are kept.
                words.push_back(Word{std::string(w), in.HasValue(), in.Value()});
            }
            continue;
        }
        if (t == T::Text) {
            for (const char c : in.Text()) {
                if (c == ';')
                    named = true;
                else if (!named && name.size() < 4 * kMaxNameLength)
                    name += c;
            }
        } else if (t == T::Hex && !named && name.size() < 4 * kMaxNameLength) {
            name += static_cast<char>(in.HexByte());
        }
    }
    // The first definition of a number wins. Past kMaxStyles, entries are dropped; either way the
    // entry has already been fully consumed.
    if (m_styles.size() >= kMaxStyles || m_styles.contains(number))
        return;
    TRtfState state;
    // The base must be defined earlier in the sheet and not be the style itself; otherwise the
    // entry starts from a default TRtfState.
    if (const auto base = m_styles.find(basedOn); base != m_styles.end() && basedOn != number)
        state = base->second.state;
    state.rtfStyle = number;
    // Words are replayed in order, so later ones override earlier ones and override what was
    // inherited from the base.
    for (const Word& w : words)
        ApplyFormatting(state, w.name, w.hasValue, w.value);
    // -1 ("\pnlvlcont") and 0 (no "\pn") both keep the inherited numbering.
    if (numbering > 0)
        state.numbering = static_cast<std::uint8_t>(numbering);
    const std::string rtfName = CleanName(name);
    // The state is stored with the index so a later "\sbasedon" can inherit it.
    const int index = RegisterStyle(StyleOf(state, rtfName), rtfName);
    m_styles.emplace(number, StyleEntry{index, rtfName, state});
}

// ---------------------------------------------------------------------------
// Styles

bool TRtfHeader::SameAttributes(const ParagraphStyle& a, const ParagraphStyle& b)
{
    // Name, state and reserved are made equal in the copies, so only the formatting fields decide
    // equality.
    ParagraphStyle x = a, y = b;
    x.name = y.name;
    x.state = y.state;
    x.reserved = y.reserved;
    return x == y;
}

int TRtfHeader::RegisterStyle(const ParagraphStyle& style, std::string_view rtfName)
{
    // A style without an RTF name is registered as "Normal".
    const std::string name = rtfName.empty() ? std::string("Normal") : std::string(rtfName);
    const std::string lower = AnsiLower(name);
    // The heading test uses rtfName, so an unnamed style is never a heading.
    const bool heading = AnsiLower(rtfName).starts_with("heading");
    const auto& list = m_doc.List(stileParagrafo);
    for (const auto& obj : list) {
        if (!obj || obj->IsDeleted())
            continue;
        const ParagraphStyle existing =
            ParagraphStyle::Decode(std::span<const std::uint8_t>(obj->Record().data(), kStyleRecordSize));
        // An existing live style with equal attributes is reused when the new style is a heading,
        // is unnamed, or has the same name ignoring case. A "heading 2" therefore reuses any style
        // with the same formatting, whatever its name.
        if (SameAttributes(existing, style) && (heading || rtfName.empty() || AnsiLower(existing.name) == lower))
            return obj->Index();
    }
    // Failing that, a style already bearing the name is reused even though its attributes differ.
    if (const int named = m_doc.StyleIndex(name); named >= 0)
        return named;
    // UniqueStyleName can lengthen the base. While the result exceeds the capacity, the base is
    // shortened one character at a time, stopping at an empty base.
    std::string base = name.substr(0, kStyleNameCapacity);
    std::string unique = m_doc.UniqueStyleName(base);
    while (unique.size() > kStyleNameCapacity && !base.empty()) {
        base.pop_back();
        unique = m_doc.UniqueStyleName(base);
    }
    std::unique_ptr<TUVAoggetto> obj = TUVAoggetto::CreateCleared(&m_doc, stileParagrafo);
    ParagraphStyle s = style;
    s.name = unique;
    // Matches the state StyleOf gives, and is independent of what `style` carried.
    s.state = 1;
    s.Encode(std::span<std::uint8_t>(obj->Record().data(), kStyleRecordSize));
    obj->MarkInUse();
    TUVAoggetto* registered = m_doc.Register(std::move(obj));
    // If registration fails, the caller gets style 0.
    if (!registered)
        return 0;
    const auto slot = static_cast<std::size_t>(registered->Index());
    // A decoded copy cached for this slot is marked stale, so HypertextStyle decodes the new
    // record.
    if (slot < m_styleCached.size())
        m_styleCached[slot] = false;
    return registered->Index();
}

int TRtfHeader::StyleIndex(int rtfStyle)
{
    // Known RTF numbers map to the index stored by ReadStyleEntry or by the fallback below.
    if (const auto it = m_styles.find(rtfStyle); it != m_styles.end())
        return it->second.index;
    // An unknown number takes style 0's mapping.
    if (const auto zero = m_styles.find(0); zero != m_styles.end())
        return zero->second.index;
    // Styles exist but none is numbered 0: hypertext style 0 is used directly, and nothing is
    // registered.
    if (!m_styles.empty())
        return 0;
    // Only with an empty style sheet is "Normal" registered. It is stored as RTF style 0, so every
    // later call is answered by one of the lookups above.
    TRtfState plain;
    const int index = RegisterStyle(StyleOf(plain, "Normal"), "Normal");
    m_styles.emplace(0, StyleEntry{index, "Normal", plain});
    return index;
}

std::string_view TRtfHeader::StyleName(int rtfStyle) const
{
    const auto it = m_styles.find(rtfStyle);
    return it == m_styles.end() ? std::string_view() : std::string_view(it->second.name);
}

const ParagraphStyle& TRtfHeader::HypertextStyle(int styleIndex)
{
    TUVAoggetto* obj = m_doc.GetObject(stileParagrafo, styleIndex);
    // A missing or deleted style falls back to style 0. If that is missing too, a default
    // ParagraphStyle is cached.
    if (!obj || obj->IsDeleted()) {
        styleIndex = 0;
        obj = m_doc.GetObject(stileParagrafo, 0);
    }
    // The max() maps a negative index to slot 0.
    const auto slot = static_cast<std::size_t>(std::max(styleIndex, 0));
    // The cache and its flags grow together, so they always have the same length.
    if (slot >= m_styleCache.size()) {
        m_styleCache.resize(slot + 1);
        m_styleCached.resize(slot + 1, false);
    }
    // Each slot is decoded once until RegisterStyle clears its flag. The returned reference points
    // into a vector that a later call can grow, so ApplyParagraphStyle copies fields out
    // immediately.
    if (!m_styleCached[slot]) {
        m_styleCache[slot] = obj ? ParagraphStyle::Decode(std::span<const std::uint8_t>(obj->Record().data(), kStyleRecordSize))
                                 : ParagraphStyle{};
        m_styleCached[slot] = true;
    }
    return m_styleCache[slot];
}

void TRtfHeader::ApplyParagraphStyle(TRtfState& s, int styleIndex)
{
    const ParagraphStyle& p = HypertextStyle(styleIndex);
    s.alignment = p.alignment;
    s.numbering = p.numbering;
    s.unit = p.unit;
    s.lineHeight = p.lineHeight;
    s.leftMargin = p.leftIndent;
    s.rightMargin = p.rightIndent;
    s.topMargin = p.spaceAbove;
    s.bottomMargin = p.spaceBelow;
    s.firstIndent = p.firstIndent;
    s.linkSize = p.linkSize;
    s.linkColour = p.linkColour;
    s.linkStyle = p.linkStyle;
    // Margins taken from a style record already include the default margin, so clearing the raw
    // flags keeps LeftIndent and RightIndent from adding it a second time.
    s.leftRaw = false;
    s.rightRaw = false;
}

int TRtfHeader::LeftIndent(const TRtfState& s) const
{
    // At 96 ppi with margin 12: "\li0" gives 12. "\fi-360\li360" gives fi -24 and li 24 = -fi, so
    // 12 + 24 = 36. "\li720" stays 48.
    if (s.leftRaw && (s.leftMargin == 0 || s.leftMargin == -s.firstIndent))
        return m_defaultMargin + s.leftMargin;
    return s.leftMargin;
}

int TRtfHeader::RightIndent(const TRtfState& s) const
{
    // "\ri0" gives 12. "\ri30" at 96 ppi is 2 px, giving 14. Negative values are also below 3.
    if (s.rightRaw && s.rightMargin < 3)
        return m_defaultMargin + s.rightMargin;
    return s.rightMargin;
}

ParagraphStyle TRtfHeader::StyleOf(const TRtfState& s, std::string_view name) const
{
    // Record fields are 16-bit, so wider values are clamped rather than wrapped.
    auto i16 = [](std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
    ParagraphStyle p;
    p.state = 1;
    p.name = std::string(name);
    // The font number is resolved through the table to a face name; unknown numbers give the
    // default face.
    p.fontName = FontName(FontIndex(s.font));
    p.fontSize = i16(s.size);
    p.colour = s.colour;
    p.styleBits = s.style;
    p.linkSize = i16(s.linkSize);
    p.linkColour = s.linkColour;
    p.linkStyle = s.linkStyle;
    p.leftIndent = i16(LeftIndent(s));
    p.rightIndent = i16(RightIndent(s));
    p.spaceAbove = i16(s.topMargin);
    p.spaceBelow = i16(s.bottomMargin);
    p.lineHeight = i16(s.lineHeight);
    p.firstIndent = i16(s.firstIndent);
    p.unit = s.unit;
    p.alignment = s.alignment;
    p.numbering = s.numbering;
    p.position = s.position;
    return p;
}

// ---------------------------------------------------------------------------
// Formatting control words

bool TRtfHeader::ApplyFormatting(TRtfState& s, std::string_view w, bool hasValue, std::int32_t v) const
{
    if (w.empty())
        return false;
    // The first character narrows the candidates, and each branch then compares the whole word.
    switch (w[0]) {
    case 'b':
        if (w == "b") {
            StyleBit(s, 1, hasValue, v);
            return true;
        }
        break;
    case 'c':
        if (w == "cf") {
            // An index outside the table, or the automatic entry, gives colour 0.
            s.colour = Colour(v, 0);
            return true;
        }
        break;
    case 'd':
        if (w == "dn") {
            s.position = static_cast<std::uint8_t>(!hasValue || v > 0 ? 1 : v < 0 ? 2 : 0);
            return true;
        }
        break;
    case 'f':
        if (w == "f") {
            // A bare "\f" stores -1, so FontIndex uses the default font.
            s.font = hasValue ? v : -1;
            return true;
        }
        if (w == "fs") {
            // The value is in half-points: "\fs24" gives 12. A missing value, or one of 1 or less,
            // gives 12.
            s.size = hasValue && v > 1 ? v / 2 : 12;
            return true;
        }
        if (w == "fi") {
            s.firstIndent = Pixels(v);
            return true;
        }
        break;
    case 'i':
        if (w == "i") {
            StyleBit(s, 2, hasValue, v);
            return true;
        }
        break;
    case 'l':
        if (w == "li") {
            s.leftMargin = Pixels(v);
            s.leftRaw = true;
            return true;
        }
        break;
    case 'n':
        if (w == "nosupersub") {
            s.position = 0;
            return true;
        }
        break;
    case 'o':
        if (w == "outlinelevel") {
            // A missing or out-of-range level is clamped into 0..9.
            s.outlineLevel = std::clamp(v, 0, 9);
            return true;
        }
        break;
    case 'p':
        if (w == "plain") {
            // Only character attributes are reset; alignment, margins and other paragraph fields
            // are untouched.
            s.style = 0;
            s.size = 12;
            s.position = 0;
            s.colour = 0;
            s.font = -1;
            return true;
        }
        break;
    case 'q':
        // Only two-letter words match. "\qj" is treated as left. Others, such as "\qd", fall
        // through and return false.
        if (w.size() == 2) {
            switch (w[1]) {
            case 'l':
            case 'j':
                s.alignment = 0;
                return true;
            case 'r':
                s.alignment = 1;
                return true;
            case 'c':
                s.alignment = 2;
                return true;
            default:
                break;
            }
        }
        break;
    case 'r':
        if (w == "ri") {
            s.rightMargin = Pixels(v);
            s.rightRaw = true;
            return true;
        }
        break;
    case 's':
        if (w == "sb") {
            s.topMargin = Pixels(v);
            return true;
        }
        if (w == "sa") {
            s.bottomMargin = Pixels(v);
            return true;
        }
        if (w == "sl") {
            // A negative "\sl" is an exact height: "\sl-360" at 96 ppi gives 24. Zero or positive
            // values store -32000.
            s.lineHeight = v < 0 ? Pixels(-static_cast<std::int64_t>(v)) : -32000;
            return true;
        }
        if (w == "strike") {
            StyleBit(s, 8, hasValue, v);
            return true;
        }
        if (w == "sub") {
            s.position = 1;
            return true;
        }
        if (w == "super") {
            s.position = 2;
            return true;
        }
        break;
    case 'u':
        if (w == "up") {
            s.position = static_cast<std::uint8_t>(!hasValue || v > 0 ? 2 : v < 0 ? 1 : 0);
            return true;
        }
        if (w == "ulnone") {
            // Handled before the general "ul" prefix below, which would otherwise set the bit.
            s.style = static_cast<std::uint8_t>(s.style & ~4);
            return true;
        }
        if (w.starts_with("ul") && w != "ulc") {
            if (hasValue && v == 0)
                s.style = static_cast<std::uint8_t>(s.style & ~4);
            else
                s.style = static_cast<std::uint8_t>(s.style | 4);
            s.underlineSeen = true;
            return true;
        }
        break;
    case 'v':
        if (w == "v") {
            // "\v" and "\v1" hide text; only "\v0" shows it.
            s.hidden = !hasValue || v != 0;
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace quor
