// StyleSheetReader.cpp: paragraph styles from an exported style sheet.
#include "core/conversion/htmlimport/StyleSheetReader.h"

#include "core/conversion/htmlimport/CssDeclarations.h"
#include "core/conversion/htmlimport/ImportObjects.h"
#include "core/conversion/htmlimport/THt2State.h"
#include "core/model/AnsiCase.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/styles/Units.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace quor::htmlimport {

namespace {

// Example: "DIV.Body {" with prefix 4 gives "Body". With no blank, tab or "{" the class runs to
// the end of the line.
std::string_view ClassAfter(std::string_view line, std::size_t prefix)
{
    std::string_view rest = line.substr(prefix);
    const std::size_t end = rest.find_first_of(" \t{");
    return rest.substr(0, end);
}

// The paragraph style stored in an object's record bytes.
ParagraphStyle Decode(const TUVAoggetto& obj)
{
    return ParagraphStyle::Decode(std::span<const std::uint8_t>(obj.Record().data(), obj.Record().size()));
}

// Converts a length in pixels to `unit` when the unit is within 0..kUnitPixels and rounds it to
// the nearest whole number. Any other unit leaves the pixels as they are.
long Rounded(int pixels, int unit)
{
    const bool known = unit >= 0 && unit <= kUnitPixels;
    return std::lround(known ? PixelsToUnit(pixels, unit) : static_cast<float>(pixels));
}

// The style bits as the sheet carries them: bold and italic are kept, and of underline and
// strike-out only one, with underline first. Example: 1|4|8 gives 5.
std::uint8_t WrittenStyleBits(std::uint8_t bits)
{
    std::uint8_t out = bits & 3;
    if (bits & 4)
        out |= 4;
    else if (bits & 8)
        out |= 8;
    return out;
}

// Example: bits 2|4|8 give 2|8, so strike-out replaces underline. Bits 1|8 give 1, because
// strike-out without underline is lost along with it.
std::uint8_t WrittenLinkStyle(std::uint8_t bits)
{
    // A link rule starts from the new style's underline; "none" clears it.
    std::uint8_t out = static_cast<std::uint8_t>(4 | (bits & 3));
    if (!(bits & 4))
        out = static_cast<std::uint8_t>(out & ~(4 | 8));
    else if (bits & 8)
        out = static_cast<std::uint8_t>((out | 8) & ~4);
    return out;
}

} // namespace

StyleSheetReader::StyleSheetReader(ImportObjects& objects) : m_objects(objects) {}

bool StyleSheetReader::WritesAs(const ParagraphStyle& e, const ParagraphStyle& r, bool defaultStyle)
{
    // Default styles (the first two in the list) match whatever font the sheet names.
    if (!defaultStyle && e.fontName != r.fontName)
        return false;
    // The read bits are compared with what writing would keep of the existing ones.
    if (e.fontSize != r.fontSize || e.colour != r.colour || WrittenStyleBits(e.styleBits) != r.styleBits)
        return false;
    // A link size of zero or less is written as the text's size, which reads back as -1.
    if (e.linkColour != r.linkColour || (e.linkSize > 0 ? e.linkSize : -1) != r.linkSize ||
        WrittenLinkStyle(e.linkStyle) != r.linkStyle)
        return false;
    // Both sides are rounded in the existing style's unit, so values that differ by less than one
    // rounding step still match.
    const int unit = e.unit;
    // A line height of zero or less counts as automatic and must read back as -32000.
    const bool eAuto = e.lineHeight == -32000 || e.lineHeight <= 0;
    if (eAuto ? r.lineHeight != -32000 : Rounded(e.lineHeight, unit) != Rounded(r.lineHeight, unit))
        return false;
    const std::int16_t ePairs[] = {e.leftIndent, e.rightIndent, e.spaceAbove, e.spaceBelow, e.firstIndent};
    const std::int16_t rPairs[] = {r.leftIndent, r.rightIndent, r.spaceAbove, r.spaceBelow, r.firstIndent};
    for (std::size_t i = 0; i < 5; ++i) {
        if (Rounded(ePairs[i], unit) != Rounded(rPairs[i], unit))
            return false;
    }
    // Alignments above 3, and numberings other than 6 and 10, are written as defaults and read
    // back as 0.
    const std::uint8_t alignment = e.alignment <= 3 ? e.alignment : 0;
    const std::uint8_t numbering = (e.numbering == 6 || e.numbering == 10) ? e.numbering : 0;
    return alignment == r.alignment && numbering == r.numbering;
}

int StyleSheetReader::Finish(const std::string& pendingName, const std::string& cls, const ParagraphStyle& style)
{
    TUVAset& doc = m_objects.Document();
    // The pending name, or the class when there is none, cut to kStyleNameCapacity.
    const std::string name = (pendingName.empty() ? cls : pendingName).substr(0, kStyleNameCapacity);

    // The candidate is encoded first so it can be compared byte for byte with live styles through
    // SameAs.
    auto fresh = TUVAoggetto::CreateCleared(&doc, stileParagrafo);
    ParagraphStyle encoded = style;
    encoded.state = 1;
    encoded.name = name;
    encoded.Encode(std::span<std::uint8_t>(fresh->Record().data(), fresh->Record().size()));

    TUVAoggetto* found = nullptr;
    const auto& list = doc.List(stileParagrafo);
    // The first live style that equals the candidate, or would be written as it, is taken.
    // Positions 0 and 1 are compared as default styles.
    for (std::size_t i = 0; i < list.size() && !found; ++i) {
        TUVAoggetto* s = list[i].get();
        if (!s || s->IsDeleted())
            continue;
        if (s->SameAs(*fresh) || WritesAs(Decode(*s), style, i < 2))
            found = s;
    }
    // A match under another name gives way to the style already named `name` when there is one.
    // Otherwise a new style is made.
    if (found && AnsiUpper(found->GetName()) != AnsiUpper(name))
        found = doc.FindStyle(name);
    if (found)
        return found->Index();

    std::string base = name;
    std::string unique = doc.UniqueStyleName(base);
    // When the unique name outgrows the capacity, the base is shortened one character at a time
    // and a unique name is asked for again.
    while (unique.size() > kStyleNameCapacity && !base.empty()) {
        base.pop_back();
        unique = doc.UniqueStyleName(base);
    }
    fresh->SetName(unique);
    fresh->MarkInUse();
    TUVAoggetto* registered = m_objects.Register(std::move(fresh));
    // Index 0 when registration failed.
    return registered ? registered->Index() : 0;
}

std::vector<std::pair<std::string, int>> StyleSheetReader::Read(std::string_view text)
{
    std::vector<std::pair<std::string, int>> classes;
    std::string name;
    bool pending = false;
    std::string pendingClass;
    THt2State pendingState;

    // Turns the pending DIV rule into a style and appends its lower-cased class. Clearing
    // `pending` makes a second call do nothing.
    auto finish = [&] {
        if (!pending)
            return;
        classes.emplace_back(AnsiLower(pendingClass), Finish(name, pendingClass, pendingState.ToStyle()));
        pending = false;
    };
    // The block of a rule starting at `at`: from its "{" to the first "}";
    // `next` becomes the start of the line after the "}".
    auto block = [&](std::size_t at, std::size_t& next) -> std::string_view {
        const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
        // The "{" is looked for only on the rule's own line, starting at the rule.
        const std::size_t open = text.substr(0, lineEnd).find('{', at);
        if (open == std::string_view::npos)
            return {}; // no block on the rule's line: `next` stays the next line

        const std::size_t close = text.find('}', open + 1);
        const std::size_t stop = close == std::string_view::npos ? text.size() : close;
        // `next` skips the rest of the line holding the "}", so a rule after it on that line is
        // not read.
        const std::size_t eol = close == std::string_view::npos ? text.size() : text.find('\n', close);
        next = eol == std::string_view::npos ? text.size() : eol + 1;
        return text.substr(open + 1, stop - open - 1);
    };

    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        // A CR before the LF is dropped, so CRLF sheets match the same prefixes.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::size_t next = eol + 1;
        if (line.starts_with("/*")) {
            name = line.size() >= 6 ? std::string(line.substr(3, line.size() - 6)) : std::string();
        } else if (line.starts_with("DIV.")) {
            // A new DIV rule first finishes the previous one, which then keeps no link
            // declarations.
            finish();
            pendingClass = std::string(ClassAfter(line, 4));
            pendingState = THt2State{};
            CssDeclarations::ApplyParagraph(block(pos, next), pendingState);
            pending = true;
        } else if (line.starts_with("A.")) {
            const std::string cls(ClassAfter(line, 2));
            const std::string_view declarations = block(pos, next);
            // Link declarations for another class are read past and ignored. A matching A rule
            // completes the pending style at once.
            if (pending && AnsiLower(cls) == AnsiLower(pendingClass)) {
                CssDeclarations::ApplyLink(declarations, pendingState);
                finish();
            }
        }
        pos = next;
    }
    // Finishes the last pending style when the sheet ends without its A rule.
    finish();
    return classes;
}

} // namespace quor::htmlimport
