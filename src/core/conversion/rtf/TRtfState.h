// TRtfState.h: the formatting in force while RTF is read: the character and
// paragraph attributes of the body writer's state (colour, face, size, style
// bits, position, alignment, numbering, unit, line height, margins, indent and
// link attributes) plus the RTF style in force and reading switches. Pushed at
// "{" and popped at "}" by TRtfStateList.
//
// Lengths are pixels. A left or right indent that came from an RTF control word
// keeps its raw value until the paragraph is written, where the default margin
// rules apply (see TRtfHeader::LeftIndent / RightIndent).
#pragma once

#include <cstdint>

namespace quor {

struct TRtfState {
    // --- characters ---
    int font = -1;                   // RTF font number; -1 the default font
    std::int32_t colour = 0;         // 0x00BBGGRR
    std::int32_t size = 12;          // points
    std::uint8_t style = 0;          // 1 bold, 2 italic, 4 underline, 8 strike-out
    std::uint8_t position = 0;       // 0 normal, 1 subscript, 2 superscript

    // --- paragraph ---
    std::uint8_t alignment = 0;      // 0 left, 1 right, 2 centre
    std::uint8_t numbering = 0;      // 0 none, 6 decimal, 10 bullet
    std::uint8_t unit = 1;
    std::int32_t lineHeight = -32000;   // -32000 automatic
    std::int32_t leftMargin = 10;
    std::int32_t rightMargin = 10;
    std::int32_t topMargin = 0;
    std::int32_t bottomMargin = 0;
    std::int32_t firstIndent = 0;
    std::int32_t linkSize = -1;
    std::int32_t linkColour = 0xFF0000;
    std::uint8_t linkStyle = 4;
    bool leftRaw = false;            // leftMargin came from "\li"; margin rule pending
    bool rightRaw = false;           // rightMargin came from "\ri"

    // --- reading ---
    int rtfStyle = 0;                // RTF style number in force
    int outlineLevel = -1;           // "\outlinelevel" (0 = top), -1 none
    bool inTable = false;            // "\intbl"
    bool underlineSeen = false;
    bool hidden = false;             // "\v": read like any text
    int skipAfterUnicode = 1;        // "\uc"
};

} // namespace quor
