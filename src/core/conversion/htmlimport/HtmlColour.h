// HtmlColour.h: colours written in HTML attributes and style declarations,
// read into the documents' colour values (0x00BBGGRR).
//
// Accepted forms:
//   "#RRGGBB" and longer: a first character (whatever it is) followed only by
//       hexadecimal digits; the six digits after it are red, green, blue;
//   "RRGGBB": exactly six hexadecimal digits without the number sign;
//   "#RGB": the short form, each digit doubled;
//   the sixteen basic colour names (black, white, red, ...), any case; a
//       name is tried before the rule above ("Red" is red).
// A value of a first character and at most five hexadecimal digits (other
// than "#RGB") is black. Anything else cannot be read: the caller applies the
// attribute's default.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quor::htmlimport {

class HtmlColour {
public:
    static std::optional<std::int32_t> Parse(std::string_view value);
    // 0x00BBGGRR from red, green, blue.
    static constexpr std::int32_t FromRgb(int r, int g, int b) { return (b << 16) | (g << 8) | r; }
};

} // namespace quor::htmlimport
