// HypertextSearchTest.cpp: the query's grammar and a query over a small
// hypertext with a deleted page and a table.
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/shell/HypertextSearch.h"
#include "core/shell/SearchQuery.h"
#include "core/textengine/TextFind.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

using Clauses = std::vector<std::vector<std::string>>;

TEST(SearchQueryGrammar, ClausesFromWordsOperatorsAndQuotes)
{
    const std::pair<const char*, Clauses> good[] = {
        {"cat", {{"cat"}}},
        {"  cat   AND dog ", {{"cat", "dog"}}},
        {"cat Or dog and \"the end\"", {{"cat"}, {"dog", "the end"}}},
        {"\"and\" and \"or\"", {{"and", "or"}}},
        {"a and b or c and d", {{"a", "b"}, {"c", "d"}}},
    };
    for (const auto& [expr, clauses] : good) {
        SearchQuery q;
        EXPECT_TRUE(q.Parse(expr).ok) << expr;
        EXPECT_EQ(q.clauses, clauses) << expr;
    }
}

TEST(SearchQueryGrammar, BadQueriesNameTheWordWhereTheyFailed)
{
    const std::pair<const char*, const char*> bad[] = {
        {"", "end"},
        {"   ", "end"},
        {"and cat", "and"},
        {"cat or", "or"},
        {"cat and or dog", "or"},
        {"a or b or c", "or"},
        {"a and b and c", "and"},
        {"cat \"open", "\"open"},
        {"cat dog", "dog"},
    };
    for (const auto& [expr, word] : bad) {
        SearchQuery q;
        const auto r = q.Parse(expr);
        EXPECT_FALSE(r.ok) << expr;
        EXPECT_EQ(r.failedAt, word) << expr;
        EXPECT_FALSE(r.reason.empty()) << expr;
        EXPECT_TRUE(q.clauses.empty()) << expr;
    }
}

class HypertextSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.NewDocument();
        first = doc.ObjectCount(testoHtml);
        Add("Cats", "<Z S0 >The cat sat.<Z S0 >Cat&amp;dog, concat", true);
        Add("Gone", "<Z S0 >cat cat cat dog", false);
        // A table (no control: its cell texts are paragraphs of their own).
        Add("Caf\xE9", "<Z S0 >Le CAF\xC9<$FF000001><Z S1 >dog<T><Z S1 >caf\xE9s<T>", true);
        deleted->SetSubKind(KindInfoOf(testoHtml).deletedSubKind);
    }
    void Add(const char* title, const char* text, bool live)
    {
        auto page = std::make_unique<TUVAtesto>(&doc);
        page->Clear();
        page->MarkInUse();
        page->SetTitle(title);
        page->SetText(text);
        auto* stored = doc.Register(std::move(page));
        // Deleted once every page has its slot (a new page would reuse the slot).
        if (!live)
            deleted = stored;
    }
    std::vector<HypertextSearch::PageHits> Run(const char* expr, int options)
    {
        SearchQuery q;
        EXPECT_TRUE(q.Parse(expr).ok) << expr;
        return HypertextSearch::Run(doc, q, options);
    }
    static std::vector<std::pair<std::string, std::size_t>> Summary(const std::vector<HypertextSearch::PageHits>& hits)
    {
        std::vector<std::pair<std::string, std::size_t>> out;
        for (const auto& h : hits)
            out.emplace_back(h.title, h.count);
        return out;
    }
    using Summ = std::vector<std::pair<std::string, std::size_t>>;
    TUVAset doc;
    int first = 0;
    TUVAoggetto* deleted = nullptr;
};

TEST_F(HypertextSearchTest, LivePagesInOrderWithTheirCounts)
{
    ASSERT_TRUE(doc.GetPage(first + 1)->IsDeleted());
    EXPECT_EQ(doc.GetPage(first + 2)->Title(), "Caf\xE9");
    const auto cat = Run("cat", 0);
    ASSERT_EQ(cat.size(), 1u);
    EXPECT_EQ(cat[0].index, first);
    EXPECT_EQ(Run("dog", 0).back().index, first + 2);
    EXPECT_EQ(cat[0].count, 3u); // cat, Cat, concat
    EXPECT_EQ(Summary(Run("cat", stWholeWord)), (Summ{{"Cats", 2}}));
    EXPECT_EQ(Summary(Run("Cat", stMatchCase)), (Summ{{"Cats", 1}}));
    // Entities are decoded; the table's cells are searched; folding is Windows-1252's.
    EXPECT_EQ(Summary(Run("dog", 0)), (Summ{{"Cats", 1}, {"Caf\xE9", 1}}));
    EXPECT_EQ(Summary(Run("caf\xC9", 0)), (Summ{{"Caf\xE9", 2}}));
    EXPECT_EQ(Summary(Run("caf\xC9", stWholeWord)), (Summ{{"Caf\xE9", 1}}));
    EXPECT_TRUE(Run("caf\xC9", stMatchCase).empty());
}

TEST_F(HypertextSearchTest, ClausesDecideWhichPagesMatch)
{
    EXPECT_EQ(Summary(Run("cat and dog", 0)), (Summ{{"Cats", 4}}));
    EXPECT_EQ(Summary(Run("sat and caf\xE9", 0)), Summ{});
    EXPECT_EQ(Summary(Run("sat or caf\xE9", 0)), (Summ{{"Cats", 1}, {"Caf\xE9", 2}}));
    EXPECT_EQ(Summary(Run("nothing or le and dog", 0)), (Summ{{"Caf\xE9", 2}}));
    // The same word twice counts once.
    EXPECT_EQ(Summary(Run("cat or CAT", 0)), (Summ{{"Cats", 3}}));
}

TEST(HypertextSearchParagraphs, ParagraphEndsPartWordsAndObjectsAreBlanks)
{
    EXPECT_EQ(HypertextSearch::PageParagraphs("<Z S0 >ab<Z S0 >c&lt;d<$FF000007>e"),
              (std::vector<std::string>{"ab", "c<d e"}));
    EXPECT_TRUE(HypertextSearch::PageParagraphs("").empty());
    const std::vector<std::string> pars{"cat", "cat"};
    EXPECT_EQ(HypertextSearch::Count(pars, "cat", stWholeWord), 2u);
    EXPECT_EQ(HypertextSearch::Count(pars, "tc", 0), 0u);
}

} // namespace
} // namespace quor
