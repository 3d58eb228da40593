// Table data: the layout fields read from a record that is not trusted, the
// row and column limits and range checks, the column slots and cell
// backgrounds after adding and deleting, and the cell registry stream.
#include "core/base/ByteReader.h"
#include "core/composition/tables/CellBackgrounds.h"
#include "core/composition/tables/CellRegistryStream.h"
#include "core/composition/tables/TableSpec.h"
#include "core/model/TUVAset.h"
#include "core/model/records/TableRecord.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

using Rec = records::TableRecord;

// Creates a cleared table object in doc and marks it in use; the caller owns the returned object.
std::unique_ptr<TUVAoggetto> NewTable(TUVAset& doc)
{
    auto t = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
    t->MarkInUse();
    return t;
}

TEST(TableSpecRecord, ANewTableReadsItsDefaults)
{
    TUVAset doc;
    const TableSpec s = TableSpec::FromRecord(*NewTable(doc));
    EXPECT_EQ(s.rows, 1);
    EXPECT_EQ(s.columns, 1);
    EXPECT_EQ(s.Column(0), (ColumnSpec{ColumnKind::Pixels, 0}));
    EXPECT_TRUE(s.percentMode);
    EXPECT_EQ(s.percent, 100);
    EXPECT_EQ(s.padding, 2);
    EXPECT_EQ(s.spacing, 2);
    EXPECT_EQ(s.border, 0);
}

TEST(TableSpecRecord, NumbersThatDoNotFitAreNotTrusted)
{
    TUVAset doc;
    auto t = NewTable(doc);
    t->SetI16(Rec::kColumnWidths, -40);     // negative width
    t->SetU8(Rec::kColumnKinds + 1, 7);     // no such kind
    t->SetI16(Rec::kFixedWidth, -300);
    t->SetU8(Rec::kColumns, 60);            // more columns than the record has slots
    const TableSpec s = TableSpec::FromRecord(*t);
    // Values out of range are replaced when read: the negative width becomes 0, the unknown kind 7
    // becomes Pixels and the negative fixed width becomes 0.
    EXPECT_EQ(s.Column(0).value, 0);
    EXPECT_EQ(s.Column(1).kind, ColumnKind::Pixels);
    EXPECT_EQ(s.fixedWidth, 0);
    EXPECT_EQ(s.columns, 60);               // the page text holds that many cells per row
    // Column 55 has no slot in the record, so it reads as Percent with value 0.
    EXPECT_EQ(s.Column(55), (ColumnSpec{ColumnKind::Percent, 0}));
    EXPECT_EQ(CheckAddColumns(s, 0, 1), TableEditCheck::TooManyColumns);
}

TEST(TableSpecRecord, WritesBackWhatItChanges)
{
    TUVAset doc;
    auto t = NewTable(doc);
    t->SetU8(Rec::kBorder, 3);
    TableSpec s = TableSpec::FromRecord(*t);
    s.InsertColumns(1, 2);
    // Four rows are added to the one a new table has, giving the 5 checked below.
    s.InsertRows(4);
    s.percentMode = false;
    s.fixedWidth = 640;
    s.ToRecord(*t);
    EXPECT_EQ(t->U8(Rec::kColumns), 3);
    EXPECT_EQ(t->U8(Rec::kRows), 5);
    // The inserted column 1 is written as kind byte 0 with width 10, the Percent 10 that new
    // columns get; widths take two bytes each, so slot 1 sits at offset 2.
    EXPECT_EQ(t->U8(Rec::kColumnKinds + 1), 0);
    EXPECT_EQ(t->I16(Rec::kColumnWidths + 2), 10);
    EXPECT_EQ(t->U8(Rec::kWidthMode), 0);
    EXPECT_EQ(t->I16(Rec::kFixedWidth), 640);
    // The border set directly in the record is carried through FromRecord and ToRecord unchanged.
    EXPECT_EQ(t->U8(Rec::kBorder), 3);
    EXPECT_EQ(TableSpec::FromRecord(*t), s);
}

TEST(TableSpecColumns, SlotsMoveWithInsertedAndDeletedColumns)
{
    TableSpec s;
    s.columns = 3;
    s.SetColumn(0, {ColumnKind::Pixels, 100});
    s.SetColumn(1, {ColumnKind::Rest, 0});
    s.SetColumn(2, {ColumnKind::Percent, 40});
    // Two Percent 10 slots go in at position 1, pushing the Rest and Percent 40 slots to 3 and 4.
    s.InsertColumns(1, 2);
    EXPECT_EQ(s.columns, 5);
    EXPECT_EQ(s.Column(0), (ColumnSpec{ColumnKind::Pixels, 100}));
    EXPECT_EQ(s.Column(1), (ColumnSpec{ColumnKind::Percent, 10}));
    EXPECT_EQ(s.Column(2), (ColumnSpec{ColumnKind::Percent, 10}));
    EXPECT_EQ(s.Column(3), (ColumnSpec{ColumnKind::Rest, 0}));
    EXPECT_EQ(s.Column(4), (ColumnSpec{ColumnKind::Percent, 40}));
    // Deletes columns 0 through 2 inclusive, leaving 5 - 3 = 2, so the Rest and Percent 40 slots
    // move down to 0 and 1.
    s.DeleteColumns(0, 2);
    EXPECT_EQ(s.columns, 2);
    EXPECT_EQ(s.Column(0), (ColumnSpec{ColumnKind::Rest, 0}));
    EXPECT_EQ(s.Column(1), (ColumnSpec{ColumnKind::Percent, 40}));
    // Slots past the column count are reset to the default spec after a delete.
    EXPECT_EQ(s.Column(47), (ColumnSpec{}));  // the freed tail
}

struct EditCase {
    const char* what;
    int rows, columns;
    char edit;   // 'c' add columns, 'r' add rows, 'C' delete columns, 'R' delete rows
    int a, b;    // position and count, or first and last
    TableEditCheck expected;
};

class TableEditChecks : public ::testing::TestWithParam<EditCase> {};

TEST_P(TableEditChecks, KeepTheLimitsAndTheRanges)
{
    const EditCase& c = GetParam();
    TableSpec s;
    s.rows = c.rows;
    s.columns = c.columns;
    TableEditCheck got{};
    switch (c.edit) {
    case 'c': got = CheckAddColumns(s, c.a, c.b); break;
    case 'r': got = CheckAddRows(s, c.a, c.b); break;
    case 'C': got = CheckDeleteColumns(s, c.a, c.b); break;
    case 'R': got = CheckDeleteRows(s, c.a, c.b); break;
    }
    EXPECT_EQ(got, c.expected) << c.what;
}

// Rows are capped at 255: 254 + 1 is accepted and 255 + 1 is refused as too many; adding 2 columns
// to 48 passes but adding 5 does not. Deleting must leave a row and a column, and delete ranges
// are inclusive and inside the table.
INSTANTIATE_TEST_SUITE_P(Cases, TableEditChecks, ::testing::Values(
    EditCase{"5 columns to 48", 3, 48, 'c', 48, 5, TableEditCheck::TooManyColumns},
    EditCase{"2 columns to 48", 3, 48, 'c', 0, 2, TableEditCheck::Ok},
    EditCase{"a 256th row", 255, 2, 'r', 255, 1, TableEditCheck::TooManyRows},
    EditCase{"the 255th row", 254, 2, 'r', 0, 1, TableEditCheck::Ok},
    EditCase{"no columns added", 3, 3, 'c', 0, 0, TableEditCheck::Refused},
    EditCase{"a position past the end", 3, 3, 'r', 4, 1, TableEditCheck::Refused},
    EditCase{"a negative position", 3, 3, 'c', -1, 1, TableEditCheck::Refused},
    EditCase{"every column deleted", 3, 3, 'C', 0, 2, TableEditCheck::Refused},
    EditCase{"every row deleted", 1, 3, 'R', 0, 0, TableEditCheck::Refused},
    EditCase{"a range past the end", 3, 3, 'R', 1, 3, TableEditCheck::Refused},
    EditCase{"a reversed range", 3, 3, 'C', 2, 1, TableEditCheck::Refused},
    EditCase{"the middle column", 3, 3, 'C', 1, 1, TableEditCheck::Ok}));

TEST(TableEditChecks, LimitsSayWhy)
{
    EXPECT_EQ(TableEditMessage(TableEditCheck::TooManyColumns), "Il numero massimo di colonne \xe8 limitato.");
    EXPECT_EQ(TableEditMessage(TableEditCheck::TooManyRows), "Il numero massimo di righe \xe8 limitato.");
    // Only the two limit results have a message; a plain refusal gives an empty string.
    EXPECT_TRUE(TableEditMessage(TableEditCheck::Refused).empty());
}

struct DecodeCase {
    std::uint32_t value;
    CellBackground::Kind kind;
    std::int32_t colour;
    int picture;
};

class CellBackgroundDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CellBackgroundDecode, TellsColourPictureAndTransparent)
{
    const DecodeCase& c = GetParam();
    const CellBackground b = CellBackground::Decode(static_cast<std::int32_t>(c.value));
    EXPECT_EQ(b.kind, c.kind) << std::hex << c.value;
    EXPECT_EQ(b.colour, c.colour);
    EXPECT_EQ(b.picture, c.picture);
}

using K = CellBackground::Kind;
// 0x03000007 decodes as picture 7 and 0x03FFFFFF as picture 0xFFFFFF, the low 24 bits under a top
// byte of 3; 0xFFFFFFFF, which is -1 as a signed value, is transparent like 0x02000000 and
// 0x04000000.
INSTANTIATE_TEST_SUITE_P(Values, CellBackgroundDecode, ::testing::Values(
    DecodeCase{0x00FFC0A0u, K::Colour, 0xFFC0A0, -1},
    DecodeCase{0x01123456u, K::Colour, 0x123456, -1},   // below 0x2000000: the low 24 bits
    DecodeCase{0x02000000u, K::Transparent, 0, -1},
    DecodeCase{0x03000007u, K::Picture, 0, 7},
    DecodeCase{0x03FFFFFFu, K::Picture, 0, 0xFFFFFF},
    DecodeCase{0x04000000u, K::Transparent, 0, -1},
    DecodeCase{0xFFFFFFFFu, K::Transparent, 0, -1}));

// Packs each value as four little-endian bytes, the layout the background data and the registry
// stream read.
std::vector<std::uint8_t> I32s(std::initializer_list<std::int32_t> values)
{
    std::vector<std::uint8_t> out;
    for (std::int32_t v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return out;
}

TEST(CellBackgroundData, ShortAndLongDataFitTheTable)
{
    // Three entries and half of a fourth for a 2 x 2 table: the rest is transparent.
    auto bytes = I32s({1, 2, 3});
    bytes.push_back(0x44);
    bytes.push_back(0x44);
    const CellBackgrounds shortData = CellBackgrounds::FromBytes(bytes, 2, 2);
    // Entries are row-major: cell (1,0) is entry 2, value 3, while cell (1,1) would be entry 3, of
    // which only two bytes exist.
    EXPECT_EQ(shortData.At(1, 0), 3);
    EXPECT_EQ(shortData.At(1, 1), kTransparentBackground);
    // Six entries for a 1 x 2 table: the extra ones are ignored and not written back.
    const CellBackgrounds longData = CellBackgrounds::FromBytes(I32s({5, 6, 7, 8, 9, 10}), 1, 2);
    // Bytes() writes exactly rows × columns entries, here 5 and 6; At with column 5 is outside the
    // table and gives transparent.
    EXPECT_EQ(longData.Bytes(), I32s({5, 6}));
    EXPECT_EQ(longData.At(0, 5), kTransparentBackground);
}

TEST(CellBackgroundData, FollowInsertedAndDeletedRowsAndColumns)
{
    // 2 x 2: 1 2 / 3 4
    CellBackgrounds b = CellBackgrounds::FromBytes(I32s({1, 2, 3, 4}), 2, 2);
    // One column of -1 goes in at position 1 of each row, giving 1 -1 2 / 3 -1 4.
    b.InsertColumns(1, 1);
    EXPECT_EQ(b.Bytes(), I32s({1, -1, 2, 3, -1, 4}));
    b.InsertRows(0, 1);
    EXPECT_EQ(b.Bytes(), I32s({-1, -1, -1, 1, -1, 2, 3, -1, 4}));
    // Deletes columns 0 and 1 inclusive, leaving the old column 2: -1, 2 and 4 from top to bottom.
    b.DeleteColumns(0, 1);
    EXPECT_EQ(b.Bytes(), I32s({-1, 2, 4}));
    b.DeleteRows(1, 1);
    EXPECT_EQ(b.Bytes(), I32s({-1, 4}));
    EXPECT_EQ(b.Rows(), 2);
    EXPECT_EQ(b.Columns(), 1);
}

TEST(CellBackgroundData, WrittenIntoTheTableObject)
{
    TUVAset doc;
    auto t = NewTable(doc);
    t->SetU8(Rec::kCellFormat, 1);
    CellBackgrounds b(1, 2);
    b.Set(0, 1, CellBackground::PictureValue(3));
    b.ToObject(*t);
    // Writing the backgrounds sets the cell-format byte from 1 to 2.
    EXPECT_EQ(t->U8(Rec::kCellFormat), 2);
    EXPECT_EQ(CellBackgrounds::FromObject(*t, 1, 2), b);
    // A fresh table with no background data reads back equal to a newly constructed 1 x 2 set.
    EXPECT_EQ(CellBackgrounds::FromObject(*NewTable(doc), 1, 2), CellBackgrounds(1, 2));
}

TEST(CellRegistry, NumbersGoAndComeBack)
{
    std::vector<std::uint8_t> out;
    const std::vector<int> numbers{4, 5, 9, 12, 13, 14};
    CellRegistryStream::Write(out, 2, 3, numbers);
    out.push_back(0xAB);
    // The block is a 4-byte size followed by one 4-byte number per cell, 4 + 6 × 4 = 28 bytes, and
    // the 0xAB after it must stay unread.
    EXPECT_EQ(out.size(), 4u + 24u + 1u);
    ByteReader in(out);
    EXPECT_EQ(CellRegistryStream::Read(in, 2, 3), numbers);
    EXPECT_EQ(in.Remaining(), 1u);
}

struct RegistryCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::size_t left; // bytes left in the reader afterwards
};

class CellRegistryRefused : public ::testing::TestWithParam<RegistryCase> {};

// Each block is read for a 1 x 2 table, then one byte 0xAB follows.
TEST_P(CellRegistryRefused, GivesNothing)
{
    const RegistryCase& c = GetParam();
    std::vector<std::uint8_t> bytes = c.bytes;
    bytes.push_back(0xAB);
    ByteReader in(bytes);
    EXPECT_FALSE(CellRegistryStream::Read(in, 1, 2)) << c.what;
    EXPECT_EQ(in.Remaining(), c.left) << c.what;
}

// A block matching a 1 x 2 table has size 8. When a whole size field is present and the data
// covers it, the block is consumed even when refused, leaving the 0xAB; a size past the data or
// below zero leaves the reader at the end; two bytes, too few for a size, leave all three bytes
// unread.
INSTANTIATE_TEST_SUITE_P(Blocks, CellRegistryRefused, ::testing::Values(
    RegistryCase{"a block for 3 cells is skipped", I32s({12, 1, 2, 3}), 1},
    RegistryCase{"a number past six hex digits", I32s({8, 1, 0x1000000}), 1},
    RegistryCase{"a negative number", I32s({8, -5, 2}), 1},
    RegistryCase{"a size longer than the data", I32s({400, 1, 2}), 0},
    RegistryCase{"a negative size", I32s({-8, 1, 2}), 0},
    RegistryCase{"no size at all", {0x08, 0x00}, 3}));

} // namespace
} // namespace quor
