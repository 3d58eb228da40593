// The undo list: its depth, the redo stack it never fills, clearing on a new
// document, and the record of a picture whose content was replaced.
#include "core/base/RecordingMessages.h"
#include "core/model/ObjectKind.h"
#include "core/model/TogBackup.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAundoList.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

class Counted : public TUVAbackup {
public:
    Counted(std::string caption, std::vector<std::string>* restored)
        : TUVAbackup(nullptr, std::move(caption)), m_restored(restored) {}
    UndoFocus Restore() override
    {
        m_restored->push_back(Caption());
        return {};
    }

private:
    std::vector<std::string>* m_restored;
};

struct DepthCase {
    int depth;      // applied before adding; 0 keeps the initial depth
    int added;
    std::size_t held;
};

class UndoDepth : public ::testing::TestWithParam<DepthCase> {};

// The oldest record goes only when more than the depth were held before adding.
TEST_P(UndoDepth, HoldsOneMoreThanTheDepth)
{
    const DepthCase c = GetParam();
    std::vector<std::string> restored;
    TUVAundoList list;
    if (c.depth)
        list.SetDepth(c.depth);
    for (int i = 0; i < c.added; ++i)
        list.Add(std::make_unique<Counted>("step " + std::to_string(i), &restored));
    EXPECT_EQ(list.Count(), c.held);
    ASSERT_TRUE(list.CanUndo());
    EXPECT_EQ(list.Captions().front(), "step " + std::to_string(c.added - 1));
    EXPECT_EQ(list.Captions().back(), "step " + std::to_string(c.added - static_cast<int>(c.held)));
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoDepth,
                         ::testing::Values(DepthCase{0, 12, 11}, DepthCase{0, 5, 5}, DepthCase{20, 30, 21},
                                           DepthCase{1, 12, 11}, // depth 1 is ignored: still 10
                                           DepthCase{2, 3, 3}));

TEST(UndoList, SettingTheDepthTrimsTheOldestAndUndoGoesNewestFirst)
{
    std::vector<std::string> restored;
    TUVAundoList list;
    EXPECT_EQ(list.Depth(), TUVAundoList::kInitialDepth);
    for (int i = 0; i < 12; ++i)
        list.Add(std::make_unique<Counted>(std::to_string(i), &restored));
    list.SetDepth(10);
    EXPECT_EQ(list.Count(), 10u);
    list.SetDepth(1);
    EXPECT_EQ(list.Count(), 10u);
    list.Undo();
    list.Undo();
    EXPECT_EQ(restored, (std::vector<std::string>{"11", "10"}));
    EXPECT_EQ(list.Captions().back(), "2");
    EXPECT_EQ(list.RedoCount(), 0u); // nothing fills the redo stack
    list.Clear();
    EXPECT_FALSE(list.CanUndo());
    EXPECT_TRUE(list.Undo().control == nullptr);
}

TEST(UndoList, BusyListRestoresNothingAndTellsEveryChange)
{
    std::vector<std::string> restored;
    TUVAundoList list;
    int changes = 0;
    list.OnChanged = [&] { ++changes; };
    list.Add(std::make_unique<Counted>("a", &restored));
    list.SetBusy(true);
    list.Undo();
    EXPECT_TRUE(restored.empty());
    list.SetBusy(false);
    list.Undo();
    EXPECT_EQ(restored, std::vector<std::string>{"a"});
    EXPECT_EQ(changes, 2);
}

TEST(UndoList, ANewOrLoadedDocumentStartsWithAnEmptyList)
{
    TUVAset set;
    set.SetUndoDeep(20);
    std::vector<std::string> restored;
    set.UndoList().Add(std::make_unique<Counted>("x", &restored));
    set.NewDocument();
    EXPECT_FALSE(set.UndoList().CanUndo());
    EXPECT_EQ(set.UndoList().Depth(), 20);
}

// Replacing a picture's content records its old data; undo puts it back and
// the picture takes the document revision, so that publishing sends it again.
TEST(UndoList, AReplacedPictureComesBackWithTheDocumentRevision)
{
    TUVAset set;
    TUVAoggetto* image = set.Register(TUVAoggetto::CreateOfKind(&set, immagine));
    ASSERT_NE(image, nullptr);
    image->SetName("logo");
    image->SetContentBytes({1, 2, 3});
    image->SetRevision(1);
    header::SetRevision(set.Header(), 5);

    TUVAoggetto other(&set, immagine);
    other.SetContentBytes({9, 9});
    ASSERT_TRUE(image->ReplaceContent(other));
    ASSERT_EQ(set.UndoList().Captions(), std::vector<std::string>{"Modify image logo"});
    header::SetRevision(set.Header(), 6);
    int told = 0;
    set.OnObjectRestored = [&](TUVAoggetto& o) { told += &o == image; };
    set.UndoList().Undo();
    ASSERT_NE(image->Content(), nullptr);
    ASSERT_NE(image->Content()->Bytes(), nullptr);
    EXPECT_EQ(*image->Content()->Bytes(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(image->GetRevision(), 6);
    EXPECT_EQ(told, 1);
}

TEST(UndoList, AnUnregisteredObjectIsNotRecorded)
{
    TUVAset set;
    TUVAoggetto loose(&set, immagine);
    TogBackup record(&set, "Modify image ", loose);
    EXPECT_FALSE(record.Holds());
    EXPECT_TRUE(record.Restore().control == nullptr);
}

} // namespace
} // namespace quor
