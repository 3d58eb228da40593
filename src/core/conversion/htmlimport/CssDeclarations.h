// CssDeclarations.h: the CSS declarations the HTML reader understands, from
// STYLE attributes and from the rule blocks of style sheets.
//
// The text is split at ";"; in each piece, after leading blanks and control
// characters, a declaration is recognised by its property name followed by a
// blank or ":". The value is the text after the ":", without leading blanks
// and control characters, without one leading and one trailing quotation mark
// and without trailing blanks and "!important". Values are compared exactly.
//
//   property          paragraph declaration              link declaration
//   font-family       face (first name of a list, 32)    -
//   font-size         size in points (below)             link size
//   color             colour (HtmlColour)                link colour
//   font-style        "italic" sets, "normal" clears the italic bit (link style)
//   font-weight       "bold" or 600..900 sets, "normal" or 100..500 clears bold
//   text-decoration   "underline" / "line-through" set one and clear the other,
//                     "none" clears both
//   line-height, margin-left, margin-right, margin-top, margin-bottom,
//   text-indent       lengths (below)                    -
//   text-align        left 0, right 1, center 2, justify 3
//   list-style-type   disc 10, decimal 6, none 0
//
// A size: the integer part of the value; 10 when the value has no "pt" or no
// digit; kept within 1..999. A length: the digits, "-", "." and "," of the
// value ("," read as ".") as a decimal number (1 when that is no number), in
// the first of cm, mm, in, pt, pc, px found in the value (millimetres when
// none), converted to pixels at the screen resolution and kept within the
// record's 16-bit range.
#pragma once

#include "core/conversion/htmlimport/THt2State.h"

#include <cstdint>
#include <string_view>

namespace quor::htmlimport {

class CssDeclarations {
public:
    static void ApplyParagraph(std::string_view text, THt2State& state);
    static void ApplyLink(std::string_view text, THt2State& state);

    static std::int32_t Size(std::string_view value);
    static std::int32_t Length(std::string_view value);
};

} // namespace quor::htmlimport
