// HypertextSearchTest.cpp: the query's grammar and a query over a small
// hypertext with a deleted page and a table.
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/shell/HypertextSearch.h"
#include "core/shell/SearchQuery.h"
#include "core/textengine/MarkupText.h"
#include "core/textengine/TextFind.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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

// The four boxes of the search dialog: words move forward, and what each
// query finds in the fixture (page order; the deleted page never matches).
TEST_F(HypertextSearchTest, BoxQueriesMoveWordsForwardAndNameTheWordToHighlight)
{
    struct Case {
        const char* w[4];
        Clauses clauses;
        std::vector<std::pair<int, std::string>> matches; // page offset from `first`, word
    };
    const Case cases[] = {
        {{"cat", "", "", ""}, {{"cat"}}, {{0, "cat"}}},
        {{"", "dog", "", ""}, {{"dog"}}, {{0, "dog"}, {2, "dog"}}},
        // Only the "Or:" word: it becomes the first word.
        {{"", "", "caf\xE9", ""}, {{"caf\xE9"}}, {{2, "caf\xE9"}}},
        {{"", "", "le", "dog"}, {{"le", "dog"}}, {{2, "le"}}},
        // Only the second "and:" word: it matches nothing.
        {{"", "", "", "dog"}, {{"", "dog"}}, {}},
        {{"", "", "", ""}, {}, {}},
        {{"sat", "", "", "caf\xE9"}, {{"sat"}, {"caf\xE9"}}, {{0, "sat"}, {2, "caf\xE9"}}},
        {{"cat", "dog", "le", ""}, {{"cat", "dog"}, {"le"}}, {{0, "cat"}, {2, "le"}}},
        // Containment, not whole words: "cat" inside "concat" alone would do.
        {{"conca", "", "", ""}, {{"conca"}}, {{0, "conca"}}},
    };
    for (const auto& c : cases) {
        const SearchQuery q = SearchQuery::FromBoxes(c.w[0], c.w[1], c.w[2], c.w[3]);
        EXPECT_EQ(q.clauses, c.clauses) << c.w[0] << "|" << c.w[1] << "|" << c.w[2] << "|" << c.w[3];
        std::vector<std::pair<int, std::string>> found;
        int after = first - 1;
        while (const auto m = HypertextSearch::NextMatch(doc, after, q, 0)) {
            found.emplace_back(m->index - first, m->word);
            after = m->index;
        }
        EXPECT_EQ(found, c.matches) << c.w[0] << "|" << c.w[1] << "|" << c.w[2] << "|" << c.w[3];
    }
    // Case: the page's "CAF\xC9" only with the case ignored.
    const SearchQuery cafe = SearchQuery::FromBoxes("CAF\xC9", "", "", "");
    EXPECT_TRUE(HypertextSearch::MatchPage(*doc.GetPage(first + 2), cafe, stMatchCase));
    EXPECT_FALSE(HypertextSearch::MatchPage(*doc.GetPage(first), cafe, stMatchCase));
    EXPECT_FALSE(HypertextSearch::NextMatch(doc, first + 2, SearchQuery::FromBoxes("cat", "", "", ""), 0))
        << "no wrap-around from the last page";
}

// The fast scan of stored markup gives what the markup reader gives, or
// leaves the page to the reader: random markup from the pieces pages hold,
// odd ones included.
TEST(HypertextSearchParagraphs, TheFastScanAgreesWithTheMarkupReader)
{
    const char* const pieces[] = {
        "<Z S0 >", "<Z S1 A2 L20 >", "<Z S12 >", "<Z S0 F\"Arial\" >", "<Z S0 c00FF00 s12 y1 >", "<Y >", "<Y>",
        "<Y g1 >", "<Y F\"x>y\" s9 >", "<Y s12>", "<Y c>12 >", "<$FF000001>", "<$08000001>", "<$00000003>",
        "<$6F000000>", "<$FF0>", "<%>", "<T>", "<D x<d>", "<F ab<f>", "<R no end", "&amp;", "&lt;", "&#65;", "&#;",
        "&&", "&bogus;", "&", "&nbsp", "cat ", "concat", "The", "\x01", ">", "<", "caf\xE9", "<Q>", "<Z>", "<Z S>",
        "<Z Sabcdefghijkl >", "<Z S0", "<@>", " ", "\r\n", "<Z S-1 >", "<ZS0 >"};
    std::mt19937 rng(17);
    int scanned = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string markup = rng() % 4 ? "<Z S0 >" : "";
        const int count = 1 + static_cast<int>(rng() % 12);
        for (int k = 0; k < count; ++k)
            markup += pieces[rng() % std::size(pieces)];
        if (rng() % 5 == 0)
            markup += std::string(1, '\0') + "<Z S0 >after the end";
        std::string fast;
        const std::string reader = MarkupText::PlainText(markup, std::string_view("\0", 1));
        if (HypertextSearch::ScanParagraphs(markup, fast)) {
            ++scanned;
            EXPECT_EQ(fast, reader) << markup;
        }
        std::string buffer;
        const bool has = HypertextSearch::PageBuffer(markup, buffer);
        EXPECT_EQ(has, MarkupText::HasParagraph(markup)) << markup;
        if (has)
            EXPECT_EQ(buffer, reader) << markup;
    }
    EXPECT_GT(scanned, 1000) << "the common shapes take the fast scan";
    // Counting in a buffer: a NUL parts words and no match crosses it.
    const std::string buffer = std::string("cat") + '\0' + "cat" + '\0' + "concat" + '\0';
    EXPECT_EQ(HypertextSearch::CountInBuffer(buffer, "cat", stWholeWord), 2u);
    EXPECT_EQ(HypertextSearch::CountInBuffer(buffer, "cat", 0), 3u);
    EXPECT_EQ(HypertextSearch::CountInBuffer(buffer, "tc", 0), 0u);
    EXPECT_EQ(HypertextSearch::CountInBuffer(buffer, "", 0), 0u);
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
