// WrapperBlock.h: the extra HTML of an object (a link, a picture, a form
// field, a table ...) as its properties block keeps it:
//
//   offset 0   i32 L   length of a leading part that is skipped (written 0)
//   offset 4   L bytes skipped
//   offset 4+L the text: Windows-1252, CR LF lines, template fields written
//              as their markers ("!RefI:" + 8 hex digits ...), up to a NUL
//              byte or the end of the block
//
// An L that is negative or runs past the block leaves no text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class TUVAoggetto;

class WrapperBlock {
public:
    static std::string Text(std::span<const std::uint8_t> block);
    static std::vector<std::uint8_t> Block(std::string_view text);
    // The object's wrapper text (empty without a properties block).
    static std::string TextOf(TUVAoggetto& object);
    // Writes L = 0 and `text` into the object's properties block when the
    // editor was `changed`; an unchanged editor leaves the block as it was.
    // Returns the block's size afterwards.
    static std::size_t Store(TUVAoggetto& object, std::string_view text, bool changed);
};

} // namespace quor
