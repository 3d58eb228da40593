// CellRegistryStream.h: the registry numbers of a table's cells as undo keeps
// them: i32 rows x columns x 4 (the size of what follows), then one i32
// registry number per cell, row by row.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quor {

class ByteReader;

// Registry numbers are written in object tags as six hexadecimal digits.
inline constexpr int kMaxRegistryNumber = 0xFFFFFF;

class CellRegistryStream {
public:
    // Appends the block for a rows x columns table; `numbers` holds one number
    // per cell (missing ones are written as -1).
    static void Write(std::vector<std::uint8_t>& out, int rows, int columns, std::span<const int> numbers);

    // Reads a block for a rows x columns table. A block whose size does not
    // match the table is skipped whole and gives nothing; so does one holding
    // a number outside 0..0xFFFFFF. A size that is negative or longer than what
    // remains gives nothing and leaves the reader at the end (the rest cannot
    // be trusted).
    static std::optional<std::vector<int>> Read(ByteReader& in, int rows, int columns);
};

} // namespace quor
