// HtmlColour.cpp: the colour rule of the HTML reader.
#include "core/conversion/htmlimport/HtmlColour.h"

#include <array>
#include <utility>

namespace quor::htmlimport {

namespace {

int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool AllHex(std::string_view s)
{
    for (char c : s) {
        if (Hex(c) < 0)
            return false;
    }
    return true;
}

// `d` must hold six hexadecimal digits, read as red, green and blue pairs: "FF8000" gives
// FromRgb(255, 128, 0) = 0x0080FF.
std::int32_t FromSixDigits(std::string_view d)
{
    auto pair = [&](std::size_t i) { return Hex(d[i]) * 16 + Hex(d[i + 1]); };
    return HtmlColour::FromRgb(pair(0), pair(2), pair(4));
}

// The names are tried before the first-character rule, which would read "Red" ("R" then the hex
// digits "ed") as black.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 16> kNames = {{
    {"black", HtmlColour::FromRgb(0, 0, 0)},         {"silver", HtmlColour::FromRgb(192, 192, 192)},
    {"gray", HtmlColour::FromRgb(128, 128, 128)},    {"white", HtmlColour::FromRgb(255, 255, 255)},
    {"maroon", HtmlColour::FromRgb(128, 0, 0)},      {"red", HtmlColour::FromRgb(255, 0, 0)},
    {"purple", HtmlColour::FromRgb(128, 0, 128)},    {"fuchsia", HtmlColour::FromRgb(255, 0, 255)},
    {"green", HtmlColour::FromRgb(0, 128, 0)},       {"lime", HtmlColour::FromRgb(0, 255, 0)},
    {"olive", HtmlColour::FromRgb(128, 128, 0)},     {"yellow", HtmlColour::FromRgb(255, 255, 0)},
    {"navy", HtmlColour::FromRgb(0, 0, 128)},        {"blue", HtmlColour::FromRgb(0, 0, 255)},
    {"teal", HtmlColour::FromRgb(0, 128, 128)},      {"aqua", HtmlColour::FromRgb(0, 255, 255)},
}};

// `lower` must already be lower case; only `a` is folded.
bool SameNoCase(std::string_view a, std::string_view lower)
{
    if (a.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<std::int32_t> HtmlColour::Parse(std::string_view v)
{
    // Bytes up to 32, the blanks and control characters, are trimmed at both ends.
    while (!v.empty() && static_cast<unsigned char>(v.front()) <= 32)
        v.remove_prefix(1);
    while (!v.empty() && static_cast<unsigned char>(v.back()) <= 32)
        v.remove_suffix(1);
    // Six bare digits: "ff0000" gives 0x0000FF.
    if (v.size() == 6 && AllHex(v))
        return FromSixDigits(v);
    if (v.size() == 4 && v[0] == '#' && AllHex(v.substr(1))) {
        const int r = Hex(v[1]), g = Hex(v[2]), b = Hex(v[3]);
        // Each digit is doubled by multiplying by 17: "#f80" gives red 255, green 136 and blue 0.
        return FromRgb(r * 17, g * 17, b * 17);
    }
    for (const auto& [name, colour] : kNames) {
        if (SameNoCase(v, name))
            return colour;
    }
    // The first character may be anything. Values of 2 to 6 characters are black; longer ones use
    // the six digits after the first character and ignore the rest ("#12345678" reads 12, 34, 56).
    if (v.size() >= 2 && AllHex(v.substr(1))) {
        if (v.size() <= 6)
            return 0;
        return FromSixDigits(v.substr(1, 6));
    }
    return std::nullopt;
}

} // namespace quor::htmlimport
