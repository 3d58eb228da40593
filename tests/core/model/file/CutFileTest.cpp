// A file cut short (or whose blocks overlap) opens with what it still holds,
// and says which objects lost their data.
#include "UvaBuilder.h"

#include "core/base/RecordingMessages.h"
#include "core/model/file/LoadResult.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/TableRecord.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quor {
namespace {

using test::TempDir;
using test::UvaBuilder;

// Two pages, an attached file, a picture and a table, saved; the data area
// holds their blocks in that order (kind by kind).
std::string SaveFiveObjects(const TempDir& dir)
{
    TUVAset doc;
    for (const char* title : {"One", "Two"}) {
        auto page = std::unique_ptr<TUVAtesto>(static_cast<TUVAtesto*>(TUVAoggetto::CreateCleared(&doc, 0).release()));
        page->MarkInUse();
        page->SetTitle(title);
        page->SetText(std::string("<Z S0 >Text of ") + title);
        doc.Register(std::move(page));
    }
    auto file = TUVAoggetto::CreateCleared(&doc, genLink);
    file->MarkInUse();
    file->SetFileName("a.zip");
    file->SetContentBytes(std::vector<std::uint8_t>(300, 'Z'));
    doc.Register(std::move(file));
    auto picture = TUVAoggetto::CreateCleared(&doc, immagine);
    picture->MarkInUse();
    picture->SetFileName("p.gif");
    picture->SetContentBytes(std::vector<std::uint8_t>(400, 'G'));
    doc.Register(std::move(picture));
    auto table = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
    table->MarkInUse();
    table->SetI32(records::TableRecord::kContentPresent, 1);
    table->SetContentBytes(std::vector<std::uint8_t>(100, 'T'));
    doc.Register(std::move(table));
    const std::string path = dir / "five.uva";
    EXPECT_TRUE(doc.SaveToFile(path, 2));
    return path;
}

struct Cut {
    const char* where;
    int kind;        // the cut lies inside this object's content ...
    int index;
    bool atStart;    // ... at its start (else in its middle)
    std::vector<std::pair<int, int>> damaged;   // (kind, index) expected
    const char* message;
};

// Failures name the case, not its bytes.
void PrintTo(const Cut& c, std::ostream* os)
{
    *os << "cut " << c.where;
}

class CutFile : public ::testing::TestWithParam<Cut> {};

TEST_P(CutFile, ListsTheObjectsWhoseBlocksAreGone)
{
    const Cut& c = GetParam();
    TempDir dir;
    const std::string path = SaveFiveObjects(dir);
    std::int64_t cutAt = 0;
    {
        TUVAset intact;
        ASSERT_EQ(intact.LoadFromFile(path).status, LoadStatus::Ok);
        const auto [length, position] = intact.GetObject(c.kind, c.index)->ContentLocation();
        cutAt = c.atStart ? position : position + length / 2;
    }
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(cutAt));

    RecordingMessages messages;
    TUVAset doc;
    doc.SetMessages(&messages);
    const LoadResult result = doc.LoadFromFile(path);
    ASSERT_EQ(result.status, LoadStatus::Damaged);
    std::vector<std::pair<int, int>> listed;
    for (const auto& d : result.damaged)
        listed.emplace_back(d.kind, d.index);
    EXPECT_EQ(listed, c.damaged);
    EXPECT_EQ(result.message, c.message);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages.Messages()[0].text, result.message);

    // Every object is there; those listed have lost their content, the others keep it.
    for (const auto& [kind, index] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {3, 0}, {5, 0}, {8, 0}}) {
        TUVAoggetto* obj = doc.GetObject(kind, index);
        ASSERT_NE(obj, nullptr) << kind << "/" << index;
        const bool lost = std::find(listed.begin(), listed.end(), std::pair{kind, index}) != listed.end();
        EXPECT_EQ(obj->HasContent(), !lost) << kind << "/" << index;
        if (!lost) {
            EXPECT_NE(obj->Content()->Bytes(), nullptr) << kind << "/" << index;
        }
    }
}

constexpr const char* kAllGone =
    "The file is damaged: 5 objects open without their data, which lies beyond the end of the file or cannot be "
    "read: page 0 \"One\", page 1 \"Two\", attached file 0 \"a.zip\", picture 0 \"p.gif\", table 0.";

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutFile,
    ::testing::Values(
        Cut{"at the start of the data area", 0, 0, true, {{0, 0}, {0, 1}, {3, 0}, {5, 0}, {8, 0}}, kAllGone},
        Cut{"inside the picture", 5, 0, false, {{5, 0}, {8, 0}},
            "The file is damaged: 2 objects open without their data, which lies beyond the end of the file or "
            "cannot be read: picture 0 \"p.gif\", table 0."},
        Cut{"inside the last block", 8, 0, false, {{8, 0}},
            "The file is damaged: 1 object opens without its data, which lies beyond the end of the file or "
            "cannot be read: table 0."}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Blocks never overlap in a sound file; records that all claim the same block
// get it once, and the others are damaged rather than copies of it (which
// would let a small file claim gigabytes).
TEST(OverlappingBlocks, AreReadOnceAndTheOtherClaimsAreDamaged)
{
    UvaBuilder b;
    const std::string text = "<Z S0 >shared" + std::string(1000, 'x') + std::string(1, '\0');
    const std::int32_t at = b.Data(text);
    for (int i = 0; i < 3; ++i) {
        auto page = UvaBuilder::Record(292, 0, 0);
        page[195] = 2;
        UvaBuilder::PutI32(page, 0, at);
        UvaBuilder::PutI32(page, 185, static_cast<std::int32_t>(text.size()));
        UvaBuilder::PutI32(page, 239, -1);
        b.Add(0, 292, page);
    }
    TempDir dir;
    b.WriteTo(dir / "shared.uva");
    TUVAset doc;
    const LoadResult result = doc.LoadFromFile(dir / "shared.uva");
    ASSERT_EQ(result.status, LoadStatus::Damaged);
    ASSERT_EQ(result.damaged.size(), 2u);
    EXPECT_EQ(result.damaged[0].index, 1);
    EXPECT_EQ(result.damaged[1].index, 2);
    EXPECT_EQ(doc.GetPage(0)->Text(), text);
    EXPECT_FALSE(doc.GetPage(1)->HasContent());
}

TEST(DamageMessage, NamesTenObjectsAndCountsTheRest)
{
    std::vector<DamagedObject> damaged;
    for (int i = 0; i < 12; ++i)
        damaged.push_back({0, i, i == 0 ? "Cover" : ""});
    damaged.push_back({24, 3, ""});
    EXPECT_EQ(DamageMessage(damaged),
              "The file is damaged: 13 objects open without their data, which lies beyond the end of the file or "
              "cannot be read: page 0 \"Cover\", page 1, page 2, page 3, page 4, page 5, page 6, page 7, page 8, "
              "page 9 and 3 more.");
}

} // namespace
} // namespace quor
