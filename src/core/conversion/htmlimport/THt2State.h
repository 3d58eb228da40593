// THt2State.h: one formatting state of the HTML reader: the attributes of a
// paragraph style (face, size, colour, style bits, position, link size,
// colour and style, the measures, unit, alignment and numbering), the number
// of the paragraph style it stands for, whether a class chose that style,
// and the innermost open table.
//
// Distinct from the export's state of the same name (conversion/THt2State.h):
// the reader's states form a stack with levels (THt2StateList).
#pragma once

#include "core/model/styles/ParagraphStyle.h"

#include <cstdint>
#include <string>

namespace quor::htmlimport {

struct THt2TabUVAoggetto;

struct THt2State {
    std::string face = "Times New Roman";
    std::int32_t size = 12;                  // points
    std::int32_t colour = 0;                 // 0x00BBGGRR
    std::uint8_t style = 0;                  // 1 bold, 2 italic, 4 underline, 8 strike-out
    std::uint8_t position = 0;               // 0 normal, 1 subscript, 2 superscript
    std::int32_t linkSize = -1;              // -1: the text's size
    std::int32_t linkColour = 0xFF0000;
    std::uint8_t linkStyle = 4;
    std::int32_t leftIndent = 10;
    std::int32_t rightIndent = 10;
    std::int32_t spaceAbove = 0;
    std::int32_t spaceBelow = 0;
    std::int32_t lineHeight = -32000;        // not set
    std::int32_t firstIndent = 0;
    std::uint8_t unit = 1;
    std::uint8_t alignment = 0;
    std::uint8_t numbering = 0;
    int styleNumber = 0;
    bool byClass = false;
    THt2TabUVAoggetto* table = nullptr;

    // The attributes of a paragraph-style record; number, class flag and
    // table are left as they are.
    void TakeStyle(const ParagraphStyle& s, int number)
    {
        face = s.fontName;
        size = s.fontSize;
        colour = s.colour;
        style = s.styleBits;
        position = s.position;
        linkSize = s.linkSize;
        linkColour = s.linkColour;
        linkStyle = s.linkStyle;
        leftIndent = s.leftIndent;
        rightIndent = s.rightIndent;
        spaceAbove = s.spaceAbove;
        spaceBelow = s.spaceBelow;
        lineHeight = s.lineHeight;
        firstIndent = s.firstIndent;
        unit = s.unit;
        alignment = s.alignment;
        numbering = s.numbering;
        styleNumber = number;
    }

    // The style record these attributes make (name empty).
    ParagraphStyle ToStyle() const
    {
        ParagraphStyle s;
        s.state = 1;
        s.fontName = face;
        s.fontSize = static_cast<std::int16_t>(size);
        s.colour = colour;
        s.styleBits = style;
        s.position = position;
        s.linkSize = static_cast<std::int16_t>(linkSize);
        s.linkColour = linkColour;
        s.linkStyle = linkStyle;
        s.leftIndent = static_cast<std::int16_t>(leftIndent);
        s.rightIndent = static_cast<std::int16_t>(rightIndent);
        s.spaceAbove = static_cast<std::int16_t>(spaceAbove);
        s.spaceBelow = static_cast<std::int16_t>(spaceBelow);
        s.lineHeight = static_cast<std::int16_t>(lineHeight);
        s.firstIndent = static_cast<std::int16_t>(firstIndent);
        s.unit = unit;
        s.alignment = alignment;
        s.numbering = numbering;
        return s;
    }

    // Face, size, colour, style bits, position and the three link attributes
    // of `from` (the inline formatting).
    void TakeInline(const THt2State& from)
    {
        face = from.face;
        size = from.size;
        colour = from.colour;
        style = from.style;
        position = from.position;
        linkSize = from.linkSize;
        linkColour = from.linkColour;
        linkStyle = from.linkStyle;
    }
};

} // namespace quor::htmlimport
