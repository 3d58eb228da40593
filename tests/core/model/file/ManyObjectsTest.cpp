// Files of very many small records: objects keep only the bytes their records
// have, every accessor still reads the whole 668-byte image, and no file can
// make the objects take much more memory than its record area.
#include "UvaBuilder.h"

#include "core/model/TUVAset.h"

#include <gtest/gtest.h>
#include <malloc.h>

namespace quor {
namespace {

using test::TempDir;
using test::UvaBuilder;

// `count` records of `kind`, `size` bytes each, byte i of each record being i + 1
// (sub-kind 5, in use for every kind used here).
std::vector<std::uint8_t> SmallRecords(int kind, int size, int count)
{
    UvaBuilder b;
    std::vector<std::uint8_t> record(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        record[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    for (int i = 0; i < count; ++i)
        b.Add(kind, size, record);
    return b.Bytes();
}

TEST(CompactRecord, ReadsAsTheWholeImageAndBecomesItOnDemand)
{
    TempDir dir;
    UvaBuilder::WriteFile(dir / "f.uva", SmallRecords(formato, 16, 1));
    TUVAset doc;
    ASSERT_TRUE(doc.LoadFromFile(dir / "f.uva"));
    TUVAoggetto& obj = *doc.GetObject(formato, 0);
    EXPECT_EQ(obj.RecordFootprint(), 16u);

    RecordImage expected;
    expected.fill(0xFF);
    for (std::size_t i = 0; i < 16; ++i)
        expected[i] = static_cast<std::uint8_t>(i + 1);
    EXPECT_EQ(obj.U8(15), 16);
    EXPECT_EQ(obj.U8(16), 0xFF);
    EXPECT_EQ(obj.I16(15), static_cast<std::int16_t>(0xFF10));   // straddles the stored end
    EXPECT_EQ(obj.I32(12), 0x100F0E0D);
    EXPECT_EQ(obj.Counted(4, 10), std::string("\x06\x07\x08\x09\x0A", 5));
    RecordImage copy;
    obj.CopyRecord(copy);
    EXPECT_EQ(copy, expected);
    EXPECT_EQ(obj.RecordFootprint(), 16u);

    obj.SetU8(3, 0x33);   // inside the stored bytes: stays compact
    EXPECT_EQ(obj.RecordFootprint(), 16u);
    obj.SetI32(60, 7);   // beyond them: the whole image is made
    EXPECT_EQ(obj.RecordFootprint(), kRecordImageSize);
    expected[3] = 0x33;
    expected[60] = 7;
    expected[61] = expected[62] = expected[63] = 0;
    EXPECT_EQ(obj.Record(), expected);

    // The file keeps what the record held: the kind's 75 bytes are written.
    doc.SetModified(true);
    ASSERT_TRUE(doc.SaveToFile(dir / "g.uva", 2));
    EXPECT_EQ(doc.GetObject(formato, 0)->Record(), expected);
}

// Every object costs some memory of its own, and corrections widen very short
// records of some kinds to hundreds of bytes: a file of many such records is
// refused instead of taking far more memory than its size.
struct BudgetCase {
    const char* what;
    int kind;
    int count;
    bool loads;
};

// Failures name the case, not its bytes.
void PrintTo(const BudgetCase& c, std::ostream* os)
{
    *os << c.what;
}

class MemoryBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(MemoryBudget, RefusesRecordsTooShortForWhatTheirKindHolds)
{
    const BudgetCase& c = GetParam();
    TempDir dir;
    UvaBuilder::WriteFile(dir / "f.uva", SmallRecords(c.kind, 16, c.count));
    TUVAset doc;
    EXPECT_EQ(doc.LoadFromFile(dir / "f.uva").Loaded(), c.loads);
    EXPECT_EQ(doc.ObjectCount(c.kind), c.loads ? c.count : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryBudget,
    ::testing::Values(BudgetCase{"16-byte formats cost about 8 bytes per byte", formato, 40000, true},
                      BudgetCase{"16-byte pictures widen to 667 bytes each", immagine, 40000, false},
                      BudgetCase{"a few such pictures fit in the slack", immagine, 100, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

#if defined(__SANITIZE_ADDRESS__)
#define QUOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOR_ASAN 1
#endif
#endif

TEST(CompactRecord, TakesASmallMultipleOfTheRecordArea)
{
#ifdef QUOR_ASAN
    GTEST_SKIP() << "the sanitizer's allocator is not measured by mallinfo2";
#else
    constexpr int kCount = 200000;
    constexpr int kSize = 16;
    TempDir dir;
    UvaBuilder::WriteFile(dir / "f.uva", SmallRecords(formato, kSize, kCount));
    auto heap = [] {
        const struct mallinfo2 m = ::mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    TUVAset doc;
    const std::size_t before = heap();
    ASSERT_TRUE(doc.LoadFromFile(dir / "f.uva"));
    const std::size_t taken = heap() - before;
    // About 120 bytes per 16-byte record; a full record image alone is 668.
    EXPECT_LT(taken, std::size_t{kCount} * kSize * 12) << taken / kCount << " bytes per object";
#endif
}

} // namespace
} // namespace quor
