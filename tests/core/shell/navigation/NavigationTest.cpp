// Page history, "Go to page" lists, recent files and the command line.
#include "core/shell/MemorySettingsStore.h"
#include "core/shell/navigation/CommandLine.h"
#include "core/shell/navigation/GoToPageList.h"
#include "core/shell/navigation/PageHistory.h"
#include "core/shell/navigation/RecentFiles.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(PageHistory, InsertsAfterSelectionAndKeepsLaterEntries)
{
    PageHistory h;
    EXPECT_FALSE(h.CanGoPrevious());
    EXPECT_FALSE(h.CanGoNext());
    EXPECT_TRUE(h.Record(PageHistory::Address("/d/a.uva", 0)));
    EXPECT_FALSE(h.Record("quor:///d/a.uva|0"));   // same as the selection: nothing
    h.Record(PageHistory::Address("/d/a.uva", 1));
    h.Record(PageHistory::Address("/d/a.uva", 2));
    EXPECT_EQ(h.Selected(), 2);
    EXPECT_TRUE(h.CanGoPrevious());
    EXPECT_FALSE(h.CanGoNext());

    EXPECT_EQ(h.Previous(), "quor:///d/a.uva|1");
    EXPECT_EQ(h.Previous(), "quor:///d/a.uva|0");
    EXPECT_FALSE(h.CanGoPrevious());
    // Going back past the first entry gives nothing and leaves the selection on entry 0.
    EXPECT_EQ(h.Previous(), std::nullopt);
    EXPECT_TRUE(h.CanGoNext());

    // Visiting a page from the first entry inserts it just after it.
    h.Record(PageHistory::Address("/d/b.uva", 4));
    // The new page goes in at index 1 and the later entries a|1 and a|2 are kept, not cut off.
    EXPECT_EQ(h.Entries(), (std::vector<std::string>{"quor:///d/a.uva|0", "quor:///d/b.uva|4",
                                                     "quor:///d/a.uva|1", "quor:///d/a.uva|2"}));
    EXPECT_EQ(h.Selected(), 1);
    EXPECT_EQ(h.Next(), "quor:///d/a.uva|1");
    // Four entries give indexes 0 to 3, so 4 is refused.
    EXPECT_FALSE(h.Select(4));
    EXPECT_TRUE(h.Select(3));
    EXPECT_FALSE(h.CanGoNext());
}

TEST(GoToPageList, RefreshesListedPagesAndDropsPosition16)
{
    // MenuCount is these three fixed items plus one per listed page; a second visit to a listed
    // page returns false and only renews its title.
    GoToPageList list(3);   // two fixed entries and the separator
    EXPECT_TRUE(list.Visit(0, "Cover"));
    EXPECT_FALSE(list.Visit(0, "Cover page"));
    EXPECT_EQ(list.Items(), (std::vector<GoToPageList::Item>{{"Cover page", 0}}));
    for (int p = 1; p <= 13; ++p)
        list.Visit(p, "P" + std::to_string(p));
    // Pages 0 to 13 make 14 items plus 3: 17.
    EXPECT_EQ(list.MenuCount(), 17);
    // A menu of 17 items loses its item at position 16, the oldest page (0).
    list.Visit(14, "P14");
    // Page 14 makes 18 items, so the item at position 16, the last and oldest (page 0), is
    // dropped; the newest page comes first.
    EXPECT_EQ(list.MenuCount(), 17);
    EXPECT_EQ(list.Items().front(), (GoToPageList::Item{"P14", 14}));
    EXPECT_EQ(list.Items().back(), (GoToPageList::Item{"P1", 1}));
    list.Remove(5);
    // Removing page 5 leaves 16 items, so page 15 fits without dropping anything.
    EXPECT_EQ(list.MenuCount(), 16);
    list.Visit(15, "P15");   // 16 items: nothing dropped
    EXPECT_EQ(list.MenuCount(), 17);
    list.Clear();
    EXPECT_TRUE(list.Items().empty());
}

TEST(RecentFiles, KeepsFiveMovesReopenedAndSkipsExamples)
{
    RecentFiles r;
    r.SetExamplesFolder("/opt/quor/es_uva/");
    // Oldest first: a sixth file drops f1, and touching f3 again moves it to the end. Files in the
    // examples folder and empty paths are refused.
    for (int i = 1; i <= 5; ++i)
        r.Touch("/h/f" + std::to_string(i) + ".uva");
    r.Touch("/h/f6.uva");
    EXPECT_EQ(r.Files().front(), "/h/f2.uva");
    r.Touch("/h/f3.uva");
    EXPECT_EQ(r.Files(), (std::vector<std::string>{"/h/f2.uva", "/h/f4.uva", "/h/f5.uva", "/h/f6.uva", "/h/f3.uva"}));
    EXPECT_FALSE(r.Touch("/opt/quor/es_uva/index.uva"));
    EXPECT_FALSE(r.Touch(""));
    EXPECT_EQ(r.Files().size(), 5u);

    MemorySettingsStore store;
    r.Save(store);
    // Save writes keys "0" to "4" in section "RecentFile", in list order.
    EXPECT_EQ(store.ReadValue("RecentFile", "0"), "/h/f2.uva");
    EXPECT_EQ(store.ReadValue("RecentFile", "4"), "/h/f3.uva");
    RecentFiles back;
    back.Load(store);
    EXPECT_EQ(back.Files(), r.Files());

    back.Remove("/h/f4.uva");
    back.Save(store);
    EXPECT_EQ(store.ReadValue("RecentFile", "3"), "/h/f3.uva");
    // After the removal Save rewrites keys 0 to 3 and deletes the stale key 4.
    EXPECT_FALSE(store.Value("RecentFile", "4").has_value());
}

struct CommandCase {
    std::vector<std::string> args;
    StartAction action;
    bool init;
    std::string file;
};

class CommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, ParsesSwitchesAndJoinsPaths)
{
    const auto& c = GetParam();
    const auto r = ParseCommandLine(c.args);
    EXPECT_EQ(r.action, c.action);
    EXPECT_EQ(r.init, c.init);
    EXPECT_EQ(r.file, c.file);
}

// Switches compare in any case; words after the file are dropped for a switch; with no known
// switch all words, an unknown switch or a lone "/" included, are joined by spaces into one path.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, ::testing::Values(
    CommandCase{{}, StartAction::None, false, ""},
    CommandCase{{"/home/me/My", "Documents/a.uva"}, StartAction::None, false, "/home/me/My Documents/a.uva"},
    CommandCase{{"/print", "a.uva"}, StartAction::Print, false, "a.uva"},
    CommandCase{{"/PQuor", "a.uva"}, StartAction::PublishQuor, false, "a.uva"},
    CommandCase{{"/pftp", "a.uva", "extra"}, StartAction::PublishFtp, false, "a.uva"},
    CommandCase{{"/Init"}, StartAction::None, true, ""},
    CommandCase{{"/other", "a.uva"}, StartAction::None, false, "/other a.uva"},
    CommandCase{{"/"}, StartAction::None, false, "/"}));

} // namespace
} // namespace quor
