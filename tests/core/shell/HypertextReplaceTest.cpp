// HypertextReplaceTest.cpp: replacing in the pages of a document in memory:
// cells of a table, a deleted page left alone, a page in the first text form
// brought to markup as the editor does, and cell texts cut short by damaged
// markup.
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/TableRecord.h"
#include "core/shell/HypertextReplace.h"
#include "core/shell/HypertextSearch.h"
#include "core/textengine/TextFind.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quor {
namespace {

class HypertextReplaceTest : public ::testing::Test {
protected:
    void SetUp() override { doc.NewDocument(); }
    std::string TableTag(int rows, int columns)
    {
        auto table = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
        table->MarkInUse();
        table->SetU8(records::TableRecord::kRows, static_cast<std::uint8_t>(rows));
        table->SetU8(records::TableRecord::kColumns, static_cast<std::uint8_t>(columns));
        char tag[16];
        std::snprintf(tag, sizeof tag, "<$%08x>", static_cast<unsigned>(doc.Register(std::move(table))->GetRef()));
        return tag;
    }
    TUVAtesto* AddPage(const std::string& text)
    {
        auto obj = TUVAoggetto::CreateCleared(&doc, testoHtml);
        obj->MarkInUse();
        auto* page = static_cast<TUVAtesto*>(doc.Register(std::move(obj)));
        page->SetText(text);
        return page;
    }
    std::size_t Count(const std::string& word)
    {
        SearchQuery q;
        EXPECT_TRUE(q.Parse(word).ok);
        std::size_t n = 0;
        for (const auto& hit : HypertextSearch::Run(doc, q, 0, {}))
            n += hit.count;
        return n;
    }
    TUVAset doc;
};

TEST_F(HypertextReplaceTest, CellsAndOldPagesAreReplacedDeletedPagesAreNot)
{
    const std::string table = TableTag(1, 2);
    const int live = AddPage("<Z S0 >cat " + table + "<Z S1 >cat cat<T><Z S1 >dog<T><Z S0 >cat")->Index();
    TUVAtesto* deleted = AddPage("<Z S0 >cat");
    TUVAtesto* old = AddPage("cat in the first text form");
    deleted->SetSubKind(KindInfoOf(testoHtml).deletedSubKind);
    old->SetU8(page::kTextFormat, 1);
    const int oldIndex = old->Index();
    const int deletedIndex = deleted->Index();
    const std::string deletedText = deleted->Text();
    const std::size_t cats = Count("cat");
    const std::size_t dogs = Count("dog");

    const auto changed = HypertextReplace::Run(doc, "cat", "dog", 0);
    ASSERT_EQ(changed.size(), 2u);
    // A stored page is a new object in the page's slot: pages are looked up again.
    EXPECT_EQ(changed[0].index, live);
    EXPECT_EQ(changed[0].count, 4);
    EXPECT_EQ(changed[1].index, oldIndex);
    EXPECT_EQ(changed[1].count, 1);
    EXPECT_EQ(doc.GetPage(oldIndex)->TextFormat(), 2);
    EXPECT_EQ(Count("dog"), dogs + 5);
    EXPECT_EQ(Count("cat"), cats - 5);
    EXPECT_EQ(doc.GetPage(deletedIndex)->Text(), deletedText);
    // Nothing left to replace: the page is not stored again.
    EXPECT_TRUE(HypertextReplace::Run(doc, "cat", "dog", 0).empty());
    EXPECT_TRUE(HypertextReplace::Run(doc, "", "dog", 0).empty());
}

TEST_F(HypertextReplaceTest, DamagedCellTextsAndCountsAreSafe)
{
    // A table claiming more cells than the text holds, one claiming the most
    // a record can, and markup that ends inside a cell.
    const char* const tails[] = {"<Z S1 >cat<T>", "", "<Z S1 >ca", "<Z S1 >cat<T><Z S1 >cat"};
    for (const auto& [rows, columns] : {std::pair{3, 3}, std::pair{255, 255}, std::pair{0, 0}}) {
        for (const char* tail : tails) {
            const int page = AddPage("<Z S0 >cat " + TableTag(rows, columns) + tail)->Index();
            EXPECT_GE(HypertextReplace::RunOnPage(doc, page, "cat", "concat", stWholeWord), 1);
            EXPECT_EQ(HypertextReplace::RunOnPage(doc, page, "cat", "concat", stWholeWord), 0)
                << rows << "x" << columns << " " << tail << ": " << doc.GetPage(page)->Text();
        }
    }
}

} // namespace
} // namespace quor
