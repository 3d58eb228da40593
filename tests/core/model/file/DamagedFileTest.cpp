// Damaged files: the reader trusts no count, offset or length. Each case says
// what is wrong with its file; none may crash, hang or allocate beyond the file.
#include "UvaBuilder.h"

#include "core/base/RecordingMessages.h"
#include "core/model/MemorySource.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/file/UvaFileReader.h"

#include <functional>
#include <gtest/gtest.h>

namespace quor {
namespace {

using test::TempDir;
using test::UvaBuilder;

// Each kind-table entry is 12 bytes: the records' start offset, the record size, then the count.
constexpr std::size_t kTable = kHeaderSize;                 // kind table start
// The record-area length field follows the 26 entries; its offset comes to 2290 once kHeaderSize
// is 1978.
constexpr std::size_t kRecordAreaLength = kHeaderSize + 12 * 26;
// Records begin just after the 4-byte length field, and the data area begins after the record area
// (kRecords + 292 for the single page).
constexpr std::size_t kRecords = kRecordAreaLength + 4;    // 2294

// One page whose text is "<Z S0 >hello" + NUL and whose properties are 8 bytes.
std::vector<std::uint8_t> ValidFile()
{
    // Data blocks are appended in call order, so the text fills data bytes 0–12 and the properties
    // fill bytes 13–20, ending the file.
    UvaBuilder b;
    auto page = UvaBuilder::Record(292, 0, 0);
    page[195] = 2;
    // The explicit length keeps the trailing NUL; without it the string would hold only 12 bytes.
    const std::string text("<Z S0 >hello\0", 13);
    // Record offset 0 holds the text's position and 185 holds its length; the cases below damage
    // these fields.
    UvaBuilder::PutI32(page, 0, b.Data(text));
    UvaBuilder::PutI32(page, 185, static_cast<std::int32_t>(text.size()));
    // Offsets 239 and 243 hold the position and length of the properties block.
    UvaBuilder::PutI32(page, 239, b.Data(std::string(8, '\0')));
    UvaBuilder::PutI32(page, 243, 8);
    b.Add(0, 292, page);
    return b.Bytes();
}

void Put(std::vector<std::uint8_t>& f, std::size_t at, std::int32_t v)
{
    UvaBuilder::PutI32(f, at, v);
}

struct DamageCase {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    // Damaged structure refuses the file; a damaged block is left out and its
    // page listed in the warning.
    LoadStatus status;
    // Whether the page is expected to keep its text content after loading.
    bool pageHasText;
};

// Failures name the case, not its bytes.
void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.what;
}

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, RefusesOrLeavesTheBlockOutAndSaysSo)
{
    const DamageCase& c = GetParam();
    auto bytes = ValidFile();
    c.damage(bytes);
    TempDir dir;
    const std::string file = dir / "damaged.uva";
    UvaBuilder::WriteFile(file, bytes);

    RecordingMessages messages;
    TUVAset doc;
    doc.SetMessages(&messages);
    const LoadResult result = doc.LoadFromFile(file);
    ASSERT_EQ(result.status, c.status);
    // A refused file gives exactly one message, the read error, and holds no pages.
    if (!result.Loaded()) {
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Error reading file:" + file});
        EXPECT_EQ(doc.ObjectCount(0), 0);
        return;
    }
    ASSERT_EQ(doc.ObjectCount(0), 1);
    EXPECT_EQ(doc.GetPage(0)->HasContent(), c.pageHasText);
    // An Ok load must be silent and list nothing as damaged, even where the page has no text (the
    // negative-position case).
    if (c.status == LoadStatus::Ok) {
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_TRUE(result.damaged.empty());
        return;
    }
    // Each damaged case harms only the one page, so exactly that page is listed.
    ASSERT_EQ(result.damaged.size(), 1u);
    EXPECT_EQ(result.damaged[0].kind, 0);
    EXPECT_EQ(result.damaged[0].index, 0);
    EXPECT_EQ(result.message, "The file is damaged: 1 object opens without its data, which lies beyond the end of "
                              "the file or cannot be read: page 0.");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages.Messages()[0].text, result.message);
    // Unlike a refused file, a damaged file that opens keeps its name.
    EXPECT_EQ(doc.UVAFileName(), file);
}

constexpr LoadStatus kOk = LoadStatus::Ok;
constexpr LoadStatus kDamaged = LoadStatus::Damaged;
constexpr LoadStatus kRefused = LoadStatus::Refused;

// Broken structure (kind table, record area, counts, sizes) refuses the file; a bad text block
// only marks the page damaged.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        DamageCase{"intact", [](auto&) {}, kOk, true},
        DamageCase{"record area claims 2 GiB in a 2.6 KiB file",
                   [](auto& f) { Put(f, kRecordAreaLength, 0x7FFFFFFF); }, kRefused, false},
        DamageCase{"negative record-area length", [](auto& f) { Put(f, kRecordAreaLength, -292); }, kRefused, false},
        DamageCase{"page count 16 million: records past the record area",
                   [](auto& f) { Put(f, kTable + 8, 0x00FFFFFF); }, kRefused, false},
        DamageCase{"negative page count", [](auto& f) { Put(f, kTable + 8, -1); }, kRefused, false},
        DamageCase{"page records start beyond the record area", [](auto& f) { Put(f, kTable, 100000); }, kRefused,
                   false},
        DamageCase{"negative record offset", [](auto& f) { Put(f, kTable, -4); }, kRefused, false},
        DamageCase{"five keyword records of size 0", [](auto& f) { Put(f, kTable + 12 * 4 + 8, 5); }, kRefused,
                   false},
        DamageCase{"page records of 2 bytes", [](auto& f) { Put(f, kTable + 4, 2); }, kRefused, false},
        DamageCase{"records claimed for a reserved kind are ignored", [](auto& f) {
                       // Kind 14's count is not checked against the record area: the file still
                       // loads as Ok.
                       Put(f, kTable + 12 * 14 + 8, 0x7FFFFFFF);
                   }, kOk, true},
        DamageCase{"record size larger than the record area", [](auto& f) { Put(f, kTable + 4, 293); }, kRefused,
                   false},
        DamageCase{"file cut inside the kind table", [](auto& f) { f.resize(kHeaderSize + 20); }, kRefused, false},
        DamageCase{"file cut inside the record area", [](auto& f) { f.resize(kRecords + 100); }, kRefused, false},
        DamageCase{"text position beyond the end of the file", [](auto& f) { Put(f, kRecords + 0, 5000); }, kDamaged,
                   false},
        DamageCase{"text length of 2 GiB", [](auto& f) { Put(f, kRecords + 185, 0x7FFFFFF0); }, kDamaged, false},
        DamageCase{"text length runs one byte past the end", [](auto& f) { Put(f, kRecords + 185, 22); }, kDamaged,
                   false},
        DamageCase{"negative text position: no text, nothing lost", [](auto& f) { Put(f, kRecords + 0, -1); }, kOk,
                   false},
        DamageCase{"file cut inside the data area", [](auto& f) { f.resize(f.size() - 12); }, kDamaged, false},
        DamageCase{"file cut at the end of the record area", [](auto& f) { f.resize(kRecords + 292); }, kDamaged,
                   false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A reader over a buffer that counts what it is asked to read.
class CountingSource : public MemorySource {
public:
    using MemorySource::MemorySource;
    // Counts the bytes asked for, whether or not the read succeeds.
    bool ReadInto(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        bytesRead += out.size();
        return MemorySource::ReadInto(offset, out);
    }
    std::uint64_t bytesRead = 0;
};

// Checks that loading reads records only and leaves a picture's content in the source until it is
// asked for.
TEST(LazyContent, LoadingLeavesPicturesAndFilesInTheFile)
{
    UvaBuilder b;
    auto image = UvaBuilder::Record(667, 0, 0);
    // Record offset 0 holds the content's position and 174 its length: 1 MiB of 'P'.
    UvaBuilder::PutI32(image, 0, b.Data(std::string(1 << 20, 'P')));
    UvaBuilder::PutI32(image, 174, 1 << 20);
    UvaBuilder::PutI32(image, 662, -1);
    b.Add(5, 667, image);
    auto source = std::make_shared<CountingSource>(b.Bytes(), "lazy.uva");

    TUVAset doc;
    UvaFileReader reader(source);
    ASSERT_EQ(reader.ReadLayout(), UvaReadStatus::Ok);
    // ReadLayout is done before the document is cleared, and the objects are read only after that.
    doc.ClearDocument();
    ASSERT_EQ(reader.ReadObjects(doc, "lazy.uva"), UvaReadStatus::Ok);
    // Far less than the 1 MiB content, so loading the records did not pull the content in.
    EXPECT_LT(source->bytesRead, 4096u);

    ObjectContent* content = doc.GetObject(5, 0)->Content();
    ASSERT_NE(content, nullptr);
    // The size comes from the record, so reading it does not read the bytes.
    EXPECT_EQ(content->Size(), 1u << 20);
    // Asking for the bytes is what reads them; the count checked below must now cover the whole
    // megabyte.
    ASSERT_NE(content->Bytes(), nullptr);
    EXPECT_EQ(content->Bytes()->at(12345), 'P');
    EXPECT_GE(source->bytesRead, 1u << 20);
}

} // namespace
} // namespace quor
