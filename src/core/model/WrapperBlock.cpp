/*
 * Reads and writes an object's wrapper text in its properties block. Text skips the leading part
 * of L bytes and stops at the first NUL, Block writes L = 0 in front of the text, and TextOf and
 * Store apply the two to an object's block.
 */
#include "core/model/WrapperBlock.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/model/TUVAoggetto.h"

#include <algorithm>

namespace quor {

std::string WrapperBlock::Text(std::span<const std::uint8_t> block)
{
    ByteReader in(block);
    const auto len = in.I32();
    // A missing length, a negative L, or an L longer than the bytes left after it yields no text.
    if (!len || *len < 0 || static_cast<std::size_t>(*len) > in.Remaining())
        return {};
    // The text starts after the four length bytes and the L skipped bytes: with L = 2 it starts at
    // offset 6.
    const auto text = block.subspan(4 + static_cast<std::size_t>(*len));
    const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
    return std::string(text.begin(), end);
}

std::vector<std::uint8_t> WrapperBlock::Block(std::string_view text)
{
    ByteWriter w;
    w.I32(0);
    w.Text(text);
    return std::move(w.Data());
}

std::string WrapperBlock::TextOf(TUVAoggetto& object)
{
    ObjectContent* props = object.Properties();
    const auto* bytes = props ? props->Bytes() : nullptr;
    return bytes ? Text(*bytes) : std::string();
}

std::size_t WrapperBlock::Store(TUVAoggetto& object, std::string_view text, bool changed)
{
    if (changed)
        object.SetPropertiesBytes(Block(text));
    ObjectContent* props = object.Properties();
    const auto* bytes = props ? props->Bytes() : nullptr;
    return bytes ? bytes->size() : 0;
}

} // namespace quor
