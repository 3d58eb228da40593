// CellBackgrounds.h: the background of every cell of a table, as its object's
// primary data holds them: one i32 per cell, row by row (rows x columns
// entries). A value below 0x2000000 is a colour (its low 24 bits, 0x00BBGGRR);
// 0x3000000 to 0x3FFFFFF names a picture object (kind 5) by its low 24 bits;
// any other value (-1 in particular) is transparent. The table's own
// background (record offset 207) uses the same encoding.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quor {

class TUVAoggetto;

inline constexpr std::int32_t kTransparentBackground = -1;

struct CellBackground {
    enum class Kind { Transparent, Colour, Picture };
    Kind kind = Kind::Transparent;
    std::int32_t colour = 0;  // 0x00BBGGRR when kind is Colour
    int picture = -1;         // index of a picture object (kind 5) when kind is Picture

    static CellBackground Decode(std::int32_t value);
    static std::int32_t ColourValue(std::int32_t colour) { return colour & 0xFFFFFF; }
    static std::int32_t PictureValue(int index) { return 0x3000000 | (index & 0xFFFFFF); }
};

class CellBackgrounds {
public:
    CellBackgrounds() = default;
    CellBackgrounds(int rows, int columns); // every cell transparent

    // The backgrounds of `table`'s content for a rows x columns table: entries
    // the data lacks are transparent, entries beyond rows x columns and a
    // trailing partial entry are ignored; no content means all transparent.
    static CellBackgrounds FromObject(TUVAoggetto& table, int rows, int columns);
    static CellBackgrounds FromBytes(std::span<const std::uint8_t> bytes, int rows, int columns);
    // rows x columns little-endian i32.
    std::vector<std::uint8_t> Bytes() const;
    // Stores the data as the table's content and marks the record's cell
    // background format (byte 219) as 2.
    void ToObject(TUVAoggetto& table) const;

    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    // The value of a cell; transparent outside the table.
    std::int32_t At(int row, int column) const;
    void Set(int row, int column, std::int32_t value);

    // New cells are transparent.
    void InsertColumns(int pos, int count);
    void InsertRows(int pos, int count);
    void DeleteColumns(int first, int last);
    void DeleteRows(int first, int last);

    bool operator==(const CellBackgrounds&) const = default;

private:
    int m_rows = 0;
    int m_columns = 0;
    std::vector<std::int32_t> m_values;
};

} // namespace quor
