// Global keywords and the keyword slots of pages: the limits of a page, names
// refused and cut, deletion reaching open working copies, freed slots reused.
#include "core/model/ObjectKind.h"
#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/services/keywords/KeywordList.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace quor {
namespace {

class KeywordListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.NewDocument();
        for (int i = 0; i < 3; ++i) {
            auto page = std::make_unique<TUVAtesto>(&doc);
            page->Clear();
            page->MarkInUse();
            page->SetTitle("Page " + std::to_string(i));
            page->SetText("<Z S0 >text " + std::to_string(i));
            pages.push_back(doc.Register(std::move(page))->Index());
        }
    }
    TUVAtesto& Page(int i) { return *doc.GetPage(pages[static_cast<std::size_t>(i)]); }
    std::vector<int> Slots(const TUVAtesto& page) const
    {
        std::vector<int> out;
        for (int s = 0; s < KeywordList::kSlots; ++s)
            out.push_back(page.I32(page::kKeywords + 4 * static_cast<std::size_t>(s)));
        return out;
    }
    TUVAset doc;
    KeywordList keywords{doc};
    std::vector<int> pages;
};

TEST_F(KeywordListTest, NamesAreCutBeforeTheDuplicateTestAndDashOrEmptyAreRefused)
{
    const std::string long80(80, 'k');
    const auto first = keywords.Add(long80);
    ASSERT_TRUE(first.created);
    EXPECT_EQ(keywords.Name(first.index), std::string(79, 'k'));
    // The same 79 characters followed by something else is the same keyword.
    const auto again = keywords.Add(std::string(79, 'k') + "xyz");
    EXPECT_FALSE(again.created);
    EXPECT_EQ(again.index, first.index);
    const auto cat = keywords.Add("cat");
    EXPECT_TRUE(cat.created);
    EXPECT_EQ(keywords.Add("cat").index, cat.index);
    EXPECT_TRUE(keywords.Add("Cat").created) << "the duplicate test keeps the case";
    for (const char* bad : {"", "-"}) {
        EXPECT_EQ(keywords.Add(bad).index, -1) << bad;
        EXPECT_FALSE(keywords.Rename(cat.index, bad)) << bad;
    }
    EXPECT_EQ(keywords.Name(cat.index), "cat");
    EXPECT_TRUE(keywords.Rename(cat.index, "feline"));
    EXPECT_EQ(keywords.Name(cat.index), "feline");
    EXPECT_EQ(keywords.FindIgnoringCase("FELINE"), cat.index);
    EXPECT_EQ(keywords.Live().size(), 3u);
}

TEST_F(KeywordListTest, APageHoldsTwentyKeywordsEachOnce)
{
    std::vector<int> made;
    for (int i = 0; i < 21; ++i)
        made.push_back(keywords.Add("k" + std::to_string(i)).index);
    TUVAtesto& page = Page(0);
    EXPECT_TRUE(KeywordList::AddToPage(page, made[0]));
    EXPECT_FALSE(KeywordList::AddToPage(page, made[0])) << "a duplicate add";
    for (int i = 1; i < 20; ++i)
        EXPECT_TRUE(KeywordList::AddToPage(page, made[static_cast<std::size_t>(i)]));
    const std::vector<int> full = Slots(page);
    EXPECT_FALSE(KeywordList::AddToPage(page, made[20])) << "a 21st";
    EXPECT_EQ(Slots(page), full);
    EXPECT_EQ(std::count(full.begin(), full.end(), made[0]), 1);

    // Taking one out frees the slot for the 21st.
    KeywordList::ClearSlot(page, 3);
    EXPECT_TRUE(KeywordList::AddToPage(page, made[20]));
    EXPECT_EQ(Slots(page)[3], made[20]);
}

TEST_F(KeywordListTest, DeletingClearsEverySlotAlsoInOpenCopiesAndTheFreedIndexIsReused)
{
    const int cat = keywords.Add("cat").index;
    const int dog = keywords.Add("dog").index;
    KeywordList::AddToPage(Page(0), cat);
    KeywordList::AddToPage(Page(0), dog);
    KeywordList::AddToPage(Page(1), cat);
    // A stored file may hold a keyword twice in a page.
    Page(2).SetI32(page::kKeywords + 4 * 5, cat);
    Page(2).SetI32(page::kKeywords + 4 * 9, cat);
    // Page 1 is open in an editor: its working copy is what gets stored back.
    PageWorkingCopy open(doc);
    ASSERT_TRUE(open.Open(pages[1]));
    ASSERT_TRUE(KeywordList::PageHas(*open.Copy(), cat));
    EXPECT_EQ(keywords.PagesWith(cat), (std::vector<int>{pages[0], pages[1], pages[2]}));

    TUVAtesto* copies[] = {open.Copy()};
    ASSERT_TRUE(keywords.Delete(cat, copies));
    EXPECT_FALSE(keywords.Name(cat));
    EXPECT_EQ(keywords.Name(dog), "dog") << "the other indexes stay";
    EXPECT_EQ(keywords.Live(), std::vector<int>{dog});
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(KeywordList::PageHas(Page(i), cat)) << i;
    EXPECT_TRUE(KeywordList::PageHas(Page(0), dog));
    EXPECT_FALSE(KeywordList::PageHas(*open.Copy(), cat));
    EXPECT_FALSE(keywords.Delete(cat)) << "already deleted";

    // A new keyword takes the freed index and lands on no page, even after
    // the open copy is stored back.
    const auto bird = keywords.Add("bird");
    ASSERT_TRUE(bird.created);
    EXPECT_EQ(bird.index, cat);
    ASSERT_EQ(open.Store(true), PageWorkingCopy::StoreResult::Stored);
    EXPECT_TRUE(keywords.PagesWith(bird.index).empty());
    const auto listed = keywords.PageKeywords(Page(0));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "dog");
}

TEST_F(KeywordListTest, PagesWithAKeywordLeaveOutDeletedPagesAndDeadSlots)
{
    const int cat = keywords.Add("cat").index;
    KeywordList::AddToPage(Page(0), cat);
    KeywordList::AddToPage(Page(2), cat);
    Page(2).SetSubKind(KindInfoOf(testoHtml).deletedSubKind);
    EXPECT_EQ(keywords.PagesWith(cat), std::vector<int>{pages[0]});
    // A slot naming no keyword (or a deleted one) is not listed.
    Page(1).SetI32(page::kKeywords, 4711);
    EXPECT_TRUE(keywords.PageKeywords(Page(1)).empty());
}

} // namespace
} // namespace quor
