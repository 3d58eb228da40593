// TUVAtoHtmlStyleSheet.cpp: the automatic style sheet: one DIV class and one
// A class per paragraph style.
#include "core/conversion/HtmlText.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/ObjectKind.h"
#include "core/model/styles/ParagraphStyle.h"
#include "core/model/TUVAset.h"
#include "core/model/styles/Units.h"

#include <array>
#include <cmath>

namespace quor {

namespace {

// Indexed by the stored alignment, 0 left to 3 justify. The importer's text-align maps back to the
// same numbers.
constexpr std::array<std::string_view, 4> kAlignmentNames = {"left", "right", "center", "justify"};
// Indexed by the style's unit number. The importer's length parser uses the same order.
constexpr std::array<std::string_view, 6> kUnitNames = {"cm", "mm", "in", "pt", "pc", "px"};
// Style bit values, the same as in the importer's CssDeclarations.
constexpr std::uint8_t kBold = 1, kItalic = 2, kUnderline = 4, kStrike = 8;

// A font face inside a CSS string.
std::string CssString(std::string_view s)
{
    // Quotes and backslashes get a backslash and control bytes are dropped. For example, A"B
    // becomes A\"B.
    std::string out;
    for (char ch : s) {
        if (ch == '"' || ch == '\\')
            out += '\\';
        if (static_cast<unsigned char>(ch) >= 32)
            out += ch;
    }
    return out;
}

std::string StyleLength(std::int32_t pixels, int unit, int ppi)
{
    // A unit outside 0..5 writes the raw pixel count in px. The value is rounded to the nearest
    // whole number, so 2.5 becomes "3" followed by the unit name.
    const bool known = unit >= 0 && unit < static_cast<int>(kUnitNames.size());
    const float value = known ? PixelsToUnit(pixels, unit, ppi) : static_cast<float>(pixels);
    return std::to_string(std::lround(value)) + std::string(known ? kUnitNames[static_cast<std::size_t>(unit)] : "px");
}

} // namespace

std::string TUVAtoHtml::StyleSheetText()
{
    // The character set rule must be the very first bytes of the file.
    std::string out = "@charset \"windows-1252\";\r\n/* Larkspur Quor automatic CSS */\r\n\r\n";
    // With no hypertext the sheet holds only the charset rule and the comment line.
    if (!LinkedUVAset)
        return out;
    const auto& styles = LinkedUVAset->List(stileParagrafo);
    // The class number is the position in the style list, counting deleted entries too. So s3
    // always means list entry 3, even when earlier styles are deleted.
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const TUVAoggetto* obj = styles[i].get();
        if (!obj || obj->IsDeleted())
            continue;
        const ParagraphStyle st =
            ParagraphStyle::Decode(std::span<const std::uint8_t>(obj->Record().data(), obj->Record().size()));
        const std::string index = std::to_string(i);
        auto length = [&](std::int32_t px) { return StyleLength(px, st.unit, PixelsPerInch); };
        out += "/* " + html::CssCommentSafe(st.name.substr(0, 32)) + " */\r\n";
        out += "DIV.s" + index + " {\r\n";
        out += "\tfont-family:\"" + CssString(st.fontName) + "\";\r\n";
        out += "\tfont-size:" + std::to_string(st.fontSize) + "pt;\r\n";
        out += "\tcolor:#" + html::ColourHex(st.colour) + ";\r\n";
        if (st.styleBits & kItalic)
            out += "\tfont-style:italic;\r\n";
        if (st.styleBits & kBold)
            out += "\tfont-weight:bold;\r\n";
        // When both bits are set, underline is written and strike is not.
        if (st.styleBits & kUnderline)
            out += "\ttext-decoration:underline;\r\n";
        else if (st.styleBits & kStrike)
            out += "\ttext-decoration:line-through;\r\n";
        // A line height of 0 or less is "automatic": no length is written for it.
        if (st.lineHeight != -32000 && st.lineHeight > 0)
            out += "\tline-height:" + length(st.lineHeight) + ";\r\n";
        out += "\tmargin-left:" + length(st.leftIndent) + ";\r\n";
        out += "\tmargin-right:" + length(st.rightIndent) + ";\r\n";
        out += "\tmargin-top:" + length(st.spaceAbove) + ";\r\n";
        out += "\tmargin-bottom:" + length(st.spaceBelow) + ";\r\n";
        out += "\ttext-indent:" + length(st.firstIndent) + ";\r\n";
        // An alignment beyond 3 falls back to left.
        out += "\ttext-align:" +
               std::string(st.alignment < kAlignmentNames.size() ? kAlignmentNames[st.alignment] : kAlignmentNames[0]) +
               ";\r\n";
        // Numbering 6 gives decimal, 10 gives disc, and any other value gives none, matching the
        // numbers the importer sets.
        out += st.numbering == 6    ? "\tlist-style-type:decimal;"
               : st.numbering == 10 ? "\tlist-style-type:disc;"
                                    : "\tlist-style-type:none;";
        out += "\t}\r\n";
        out += "A.s" + index + " {\r\n";
        out += "\tcolor:#" + html::ColourHex(st.linkColour) + ";\r\n";
        // A link size of 0 or less writes no font-size, so the link keeps the surrounding size.
        if (st.linkSize > 0)
            out += "\tfont-size:" + std::to_string(st.linkSize) + "pt;\r\n";
        if (st.linkStyle & kItalic)
            out += "\tfont-style:italic;\r\n";
        if (st.linkStyle & kBold)
            out += "\tfont-weight:bold;\r\n";
        // A link without the underline bit gets text-decoration:none. Line-through is written only
        // when the underline bit is also set.
        if (!(st.linkStyle & kUnderline))
            out += "\ttext-decoration:none;\r\n";
        else if (st.linkStyle & kStrike)
            out += "\ttext-decoration:line-through;\r\n";
        out += "\t}\r\n";
    }
    return out;
}

} // namespace quor
