// TableRecord.h: fields of the table record (kind 8, 220 bytes).
//   4 u8 sub-kind (0 deleted, 2 in use)   5 50 x u8 column width kinds (0 percent,
//   55 u8 width mode (1 percent)               1 pixels, 2 the rest)
//   56 i16 fixed table width              58/62 i32 properties position/length
//   66 u8 style chosen at creation        81 i32 content present (0 = none)
//   85 u16 content length                 88 u8 100 when created (carried)
//   89 u8 table width in percent          90 u8 cell padding   91 u8 cell spacing
//   92 u8 border width (0 none)           93/94 u8 rows/columns
//   95 u8 alignment (0 left, 1 right, 2 centred)
//   96 u8 vertical alignment of cells (0 top, 1 middle, 2 bottom)
//   97 50 x i16 column widths             197/201 i32, 205 i16 zero when created (carried)
//   207 i32 table background              211/215 i32 colours (button highlight and
//   219 u8 cell-background format (1 old, 2)    shadow when created; carried)
//
// A background (the table's at 207, each cell's in the content block, one i32
// per cell row by row) holds a colour (0x00BBGGRR) or, with 3 in its top byte,
// a picture (kind 5) by its low 24 bits; -1 is transparent.
//
// Compatibility: the content length at 85 is a 16-bit field. Older writers
// stored it signed, so a table of 8192 or more cells (32768+ bytes of cell
// backgrounds) came out negative. The reader takes the field as unsigned, which
// recovers those tables; 0xFFFF (a cleared field, never a multiple of 4) means
// no block.
#pragma once

#include "core/model/records/RecordView.h"

namespace quor::records {

template <class B>
class TableRecordT : public RecordViewT<B> {
    using V = RecordViewT<B>;

public:
    static constexpr std::size_t kSize = 220;
    static constexpr std::size_t kColumnKinds = 5, kMaxColumns = 50;
    static constexpr std::size_t kWidthMode = 55;
    static constexpr std::size_t kFixedWidth = 56;
    static constexpr std::size_t kPropertiesPosition = 58;
    static constexpr std::size_t kPropertiesLength = 62;
    static constexpr std::size_t kStyle = 66;
    static constexpr std::size_t kContentPresent = 81;
    static constexpr std::size_t kContentLength = 85;
    static constexpr std::size_t kByte88 = 88;
    static constexpr std::size_t kWidthPercent = 89;
    static constexpr std::size_t kCellPadding = 90, kCellSpacing = 91;
    static constexpr std::size_t kBorder = 92;
    static constexpr std::size_t kRows = 93, kColumns = 94;
    static constexpr std::size_t kAlignment = 95, kVerticalAlignment = 96;
    static constexpr std::size_t kColumnWidths = 97;
    static constexpr std::size_t kCarried197 = 197, kCarried201 = 201, kCarried205 = 205;
    static constexpr std::size_t kBackground = 207;
    static constexpr std::size_t kHighlightColour = 211, kShadowColour = 215;
    static constexpr std::size_t kCellFormat = 219;
    static constexpr std::uint8_t kDeleted = 0, kInUse = 2;
    // Largest content the 16-bit length field can describe.
    static constexpr std::size_t kMaxContentLength = 0xFFFE;

    using V::V;

    std::uint8_t ColumnKind(std::size_t col) const { return col < kMaxColumns ? V::U8(kColumnKinds + col) : 0; }
    std::uint8_t WidthMode() const { return V::U8(kWidthMode); }
    std::int16_t FixedWidth() const { return V::I16(kFixedWidth); }
    std::uint8_t WidthPercent() const { return V::U8(kWidthPercent); }
    std::uint8_t CellPadding() const { return V::U8(kCellPadding); }
    std::uint8_t CellSpacing() const { return V::U8(kCellSpacing); }
    std::uint8_t Border() const { return V::U8(kBorder); }
    std::uint8_t Rows() const { return V::U8(kRows); }
    std::uint8_t Columns() const { return V::U8(kColumns); }
    std::uint8_t VerticalAlignment() const { return V::U8(kVerticalAlignment); }
    std::uint32_t Background() const { return V::U32(kBackground); }
    std::int16_t ColumnWidth(std::size_t col) const { return col < kMaxColumns ? V::I16(kColumnWidths + 2 * col) : 0; }
    std::uint8_t CellFormat() const { return V::U8(kCellFormat); }
    // Length of the content block: none (-1) when the presence field is 0 or the
    // length field holds 0xFFFF.
    std::int32_t ContentLength() const
    {
        if (V::I32(kContentPresent) == 0)
            return 0;
        const auto raw = static_cast<std::uint16_t>(V::I16(kContentLength));
        return raw == 0xFFFF ? -1 : static_cast<std::int32_t>(raw);
    }

    void SetColumnKind(std::size_t col, std::uint8_t v) const requires V::kMutable
    {
        if (col < kMaxColumns)
            V::SetU8(kColumnKinds + col, v);
    }
    void SetWidthMode(std::uint8_t v) const requires V::kMutable { V::SetU8(kWidthMode, v); }
    void SetFixedWidth(std::int16_t v) const requires V::kMutable { V::SetI16(kFixedWidth, v); }
    void SetColumnWidth(std::size_t col, std::int16_t v) const requires V::kMutable
    {
        if (col < kMaxColumns)
            V::SetI16(kColumnWidths + 2 * col, v);
    }
    void SetCellFormat(std::uint8_t v) const requires V::kMutable { V::SetU8(kCellFormat, v); }
    // Stores a content length of at most kMaxContentLength.
    void SetContentLength(std::size_t n) const requires V::kMutable
    {
        V::SetI16(kContentLength, static_cast<std::int16_t>(static_cast<std::uint16_t>(n)));
    }
};

using TableRecord = TableRecordT<std::uint8_t>;
using ConstTableRecord = TableRecordT<const std::uint8_t>;

} // namespace quor::records
