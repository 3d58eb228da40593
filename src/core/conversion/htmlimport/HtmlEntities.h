// HtmlEntities.h: character references of HTML text ("&" sequences), as the
// HTML reader decodes them.
//
//   "&#" decimal digits or "&#x" hexadecimal digits, ";" optional: that code
//        point (0x80..0x9F as the Windows-1252 characters of those bytes;
//        0, surrogates and values beyond Unicode give U+FFFD);
//   "&" + a name of the markup's own table (MarkupEntities: quot amp lt gt,
//        their upper-case forms, the Latin-1 names with "hibar" for 175),
//        compared case-sensitively by prefix, first match; a ";" after the
//        name is consumed;
//   "&" + one of a few more names (the typographic characters of
//        Windows-1252, apos, macr, spaces of other widths, joiners and
//        direction marks, some symbols) followed by ";";
//   anything else: the "&" is an ordinary character.
// Text stays Windows-1252: decoded code points go through
// HtmlCharset::TextByte, and one that has no byte there is not kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quor::htmlimport {

class HtmlEntities {
public:
    struct Decoded {
        char32_t code;          // '&' when `literal`
        std::size_t consumed;   // bytes used from the "&" on (at least 1)
        bool literal;           // the "&" starts no reference
    };

    // `text[0]` must be "&"; nothing beyond `text` is looked at.
    static Decoded Decode(std::string_view text);

    // `text` with every reference decoded and characters below 32 dropped
    // (tab, CR and LF kept with `keepLineBreaks`); a character Windows-1252
    // cannot hold becomes "?" and is counted in `lost` (when given).
    static std::string DecodeText(std::string_view text, int* lost = nullptr, bool keepLineBreaks = false);
};

} // namespace quor::htmlimport
