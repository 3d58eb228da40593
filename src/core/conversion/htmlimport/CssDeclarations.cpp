// CssDeclarations.cpp: applying CSS declarations to a formatting state.
#include "core/conversion/htmlimport/CssDeclarations.h"

#include "core/conversion/htmlimport/HtmlColour.h"
#include "core/model/styles/Units.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace quor::htmlimport {

namespace {

constexpr std::uint8_t kBold = 1, kItalic = 2, kUnderline = 4, kStrike = 8;
constexpr std::size_t kFaceCap = 32;

// Every byte up to 32 counts as blank, so control characters are trimmed like spaces.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view v)
{
    while (!v.empty() && IsBlank(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && IsBlank(v.back()))
        v.remove_suffix(1);
    return v;
}

// Example: `  "Arial" !important` loses its leading quote, then "!important" and the blanks before
// it, then its closing quote, leaving Arial. The "!important" match is exact and case-sensitive.
std::string_view CleanValue(std::string_view v)
{
    while (!v.empty() && IsBlank(v.front()))
        v.remove_prefix(1);
    if (!v.empty() && (v.front() == '"' || v.front() == '\''))
        v.remove_prefix(1);
    v = Trim(v);
    if (v.size() >= 10 && v.substr(v.size() - 10) == "!important")
        v = Trim(v.substr(0, v.size() - 10));
    if (!v.empty() && (v.back() == '"' || v.back() == '\''))
        v.remove_suffix(1);
    return Trim(v);
}

// A font face from a family list: its first name, quotes removed, without
// the characters that would break a markup tag.
std::string Face(std::string_view v)
{
    // Only the first family is kept. For example, `"Times New Roman", serif` gives Times New
    // Roman, cut to kFaceCap bytes after trimming.
    v = v.substr(0, v.find(','));
    v = Trim(v);
    std::string out;
    for (char c : v) {
        if (c == '"' || c == '\'' || c == '<' || c == '>' || c == '&' || static_cast<unsigned char>(c) < 32)
            continue;
        out += c;
    }
    return std::string(Trim(out)).substr(0, kFaceCap);
}

void Styles(std::string_view property, std::string_view value, std::uint8_t& bits)
{
    // Values not listed here leave the bits unchanged.
    if (property == "font-style") {
        if (value == "italic")
            bits |= kItalic;
        else if (value == "normal")
            bits &= static_cast<std::uint8_t>(~kItalic);
    } else if (property == "font-weight") {
        int weight = 0;
        // A number counts only when it covers the whole value. So "700" sets bold, "400" clears
        // it, and "600px" changes nothing.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), weight);
        const bool number = ec == std::errc() && end == value.data() + value.size();
        if (value == "bold" || value == "bolder" || (number && weight >= 600))
            bits |= kBold;
        else if (value == "normal" || value == "lighter" || (number && weight < 600))
            bits &= static_cast<std::uint8_t>(~kBold);
    } else if (property == "text-decoration") {
        // Underline and strike exclude each other: setting one clears the other.
        if (value == "underline")
            bits = static_cast<std::uint8_t>((bits | kUnderline) & ~kStrike);
        else if (value == "line-through")
            bits = static_cast<std::uint8_t>((bits | kStrike) & ~kUnderline);
        else if (value == "none")
            bits = static_cast<std::uint8_t>(bits & ~(kUnderline | kStrike));
    }
}

template <class F>
void ForEachDeclaration(std::string_view text, F&& f)
{
    // Names are matched by case-sensitive prefix. The two empty entries are skipped.
    static constexpr std::array<std::string_view, 16> kProperties = {
        "font-family",   "font-size",   "color",         "font-style",   "font-weight",     "text-decoration",
        "line-height",   "margin-left", "margin-right",  "margin-top",   "margin-bottom",   "text-indent",
        "text-align",    "list-style-type", "",          ""};
    while (!text.empty()) {
        // Declarations are split at every ';', with no regard for quotes in the value.
        const std::size_t semi = text.find(';');
        std::string_view piece = text.substr(0, semi);
        text = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);
        while (!piece.empty() && IsBlank(piece.front()))
            piece.remove_prefix(1);
        for (std::string_view name : kProperties) {
            // The name must be followed by ':' or a blank. For example, "font-size-adjust: none"
            // is not taken as font-size.
            if (name.empty() || !piece.starts_with(name) || piece.size() == name.size())
                continue;
            const char after = piece[name.size()];
            if (after != ':' && !IsBlank(after))
                continue;
            const std::size_t colon = piece.find(':', name.size());
            // A matching name with no colon after it drops this declaration.
            if (colon == std::string_view::npos)
                break;
            f(name, CleanValue(piece.substr(colon + 1)));
            break;
        }
    }
}

// Lengths are clamped to ±32000, the range the style fields hold.
std::int32_t Clamp16(long long v) { return static_cast<std::int32_t>(std::clamp<long long>(v, -32000, 32000)); }

} // namespace

std::int32_t CssDeclarations::Size(std::string_view value)
{
    // Only values containing "pt" give a size, and anything else gives 10. Only the whole-number
    // part is read, so "10.5pt" gives 10, "0pt" gives 1 and "5000pt" gives 999.
    if (value.find("pt") == std::string_view::npos)
        return 10;
    const std::size_t first = value.find_first_of("0123456789");
    if (first == std::string_view::npos)
        return 10;
    long long n = 0;
    // Capping while accumulating keeps a long run of digits from overflowing before the final
    // clamp.
    for (std::size_t i = first; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = std::min<long long>(n * 10 + (value[i] - '0'), 100000);
    return static_cast<std::int32_t>(std::clamp<long long>(n, 1, 999));
}

std::int32_t CssDeclarations::Length(std::string_view value)
{
    // Digits, '-' and '.' are collected, and a ',' counts as a decimal point. So "1,5cm" reads
    // 1.5. Collection stops once 33 characters are gathered.
    std::string number;
    for (char c : value) {
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            number += c;
        else if (c == ',')
            number += '.';
        if (number.size() > 32)
            break;
    }
    // A value with no number, or one that does not parse as a whole, such as "auto" or "1.2.3",
    // counts as 1.
    double x = 1;
    if (!number.empty()) {
        double parsed = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed);
        if (ec == std::errc() && end == number.data() + number.size() && std::isfinite(parsed))
            x = parsed;
    }
    static constexpr std::array<std::string_view, 6> kUnits = {"cm", "mm", "in", "pt", "pc", "px"};
    int unit = kUnitMillimetres;
    // The first unit name in the list found anywhere in the value wins. With none, millimetres are
    // used, so "2em" gives 2 mm.
    for (std::size_t u = 0; u < kUnits.size(); ++u) {
        if (value.find(kUnits[u]) != std::string_view::npos) {
            unit = static_cast<int>(u);
            break;
        }
    }
    // The number is clamped before conversion, and the pixel result is clamped again by Clamp16.
    x = std::clamp(x, -100000.0, 100000.0);
    return Clamp16(UnitToPixels(static_cast<float>(x), unit));
}

void CssDeclarations::ApplyParagraph(std::string_view text, THt2State& s)
{
    // Declarations are applied in text order, so a later one overrides an earlier one. An empty
    // face, an unreadable colour or an unknown keyword keeps the previous value.
    ForEachDeclaration(text, [&s](std::string_view property, std::string_view value) {
        if (property == "font-family") {
            std::string face = Face(value);
            if (!face.empty())
                s.face = std::move(face);
        } else if (property == "font-size") {
            s.size = Size(value);
        } else if (property == "color") {
            if (const auto c = HtmlColour::Parse(value))
                s.colour = *c;
        } else if (property == "font-style" || property == "font-weight" || property == "text-decoration") {
            Styles(property, value, s.style);
        } else if (property == "line-height") {
            s.lineHeight = Length(value);
        } else if (property == "margin-left") {
            s.leftIndent = Length(value);
        } else if (property == "margin-right") {
            s.rightIndent = Length(value);
        } else if (property == "margin-top") {
            s.spaceAbove = Length(value);
        } else if (property == "margin-bottom") {
            s.spaceBelow = Length(value);
        } else if (property == "text-indent") {
            s.firstIndent = Length(value);
        } else if (property == "text-align") {
            // Alignment numbers 0 to 3 match the exporter's kAlignmentNames order.
            if (value == "left")
                s.alignment = 0;
            else if (value == "right")
                s.alignment = 1;
            else if (value == "center")
                s.alignment = 2;
            else if (value == "justify")
                s.alignment = 3;
        } else if (property == "list-style-type") {
            if (value == "disc")
                s.numbering = 10;
            else if (value == "decimal")
                s.numbering = 6;
            else if (value == "none")
                s.numbering = 0;
        }
    });
}

void CssDeclarations::ApplyLink(std::string_view text, THt2State& s)
{
    // Links take only size, colour and the style bits. All other properties are ignored here.
    ForEachDeclaration(text, [&s](std::string_view property, std::string_view value) {
        if (property == "font-size") {
            s.linkSize = Size(value);
        } else if (property == "color") {
            if (const auto c = HtmlColour::Parse(value))
                s.linkColour = *c;
        } else if (property == "font-style" || property == "font-weight" || property == "text-decoration") {
            Styles(property, value, s.linkStyle);
        }
    });
}

} // namespace quor::htmlimport
