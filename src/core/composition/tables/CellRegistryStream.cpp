// CellRegistryStream.cpp: writing and reading the cells' registry numbers.
#include "core/composition/tables/CellRegistryStream.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"

#include <cstddef>

namespace quor {

void CellRegistryStream::Write(std::vector<std::uint8_t>& out, int rows, int columns, std::span<const int> numbers)
{
    // A non-positive row or column count writes a block of size 0 with no entries.
    const std::size_t cells = rows > 0 && columns > 0 ? static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) : 0;
    ByteWriter w;
    w.I32(static_cast<std::int32_t>(cells * 4));
    for (std::size_t i = 0; i < cells; ++i)
        w.I32(i < numbers.size() ? numbers[i] : -1);
    out.insert(out.end(), w.Data().begin(), w.Data().end());
}

std::optional<std::vector<int>> CellRegistryStream::Read(ByteReader& in, int rows, int columns)
{
    const auto size = in.I32();
    if (!size)
        return std::nullopt;
    if (*size < 0 || static_cast<std::size_t>(*size) > in.Remaining()) {
        in.Seek(in.Size());
        return std::nullopt;
    }
    const std::size_t cells = rows > 0 && columns > 0 ? static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) : 0;
    // A 3 x 4 table expects a size of 48; any other size is skipped whole so the reader stays
    // aligned for the data after the block.
    if (static_cast<std::size_t>(*size) != cells * 4) {
        in.Skip(static_cast<std::size_t>(*size));
        return std::nullopt;
    }
    std::vector<int> numbers(cells);
    bool valid = true;
    // Every number is read even after a bad one, so the reader always ends just past the block.
    for (int& n : numbers) {
        n = *in.I32(); // the size was checked against what remains
        if (n < 0 || n > kMaxRegistryNumber)
            valid = false;
    }
    if (!valid)
        return std::nullopt;
    return numbers;
}

} // namespace quor
