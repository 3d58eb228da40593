// SearchCommandTest.cpp: quor search on a saved hypertext with a deleted page,
// a table and Windows-1252 letters.
#include "ExportHtmlFixture.h"

namespace quor::apptest {
namespace {

class SearchCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("quor-search-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = dir / "doc.uva";
        TUVAset doc;
        doc.NewDocument();
        first = doc.ObjectCount(testoHtml);
        const std::pair<const char*, const char*> pages[] = {
            {"Cats", "<Z S0 >The cat sat.<Z S0 >Cat and dog, concat"},
            {"Gone", "<Z S0 >cat cat dog"},
            {"Caf\xE9", "<Z S0 >Le CAF\xC9<$FF000001><Z S1 >dog<T><Z S1 >\"and\" caf\xE9s<T>"},
        };
        auto pets = TUVAoggetto::CreateCleared(&doc, keyword);
        pets->SetName("Pets");
        const int petsIndex = doc.Register(std::move(pets))->Index();
        TUVAoggetto* gone = nullptr;
        for (const auto& [title, text] : pages) {
            auto obj = TUVAoggetto::CreateCleared(&doc, testoHtml);
            obj->MarkInUse();
            auto* page = static_cast<TUVAtesto*>(doc.Register(std::move(obj)));
            page->SetTitle(title);
            page->SetText(text);
            if (std::string(title) == "Gone")
                gone = page;
            // The keyword names the deleted page and the last one.
            if (std::string(title) != "Cats")
                page->SetI32(page::kKeywords + 4 * 3, petsIndex);
        }
        gone->SetSubKind(KindInfoOf(testoHtml).deletedSubKind);
        ASSERT_TRUE(doc.SaveToFile(file.string(), 2));
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    RunResult Search(const std::string& args) { return Quor("search " + Quote(file) + " " + args, dir); }
    std::string Line(int offset, const std::string& title, int count) const
    {
        return std::to_string(first + offset) + "\t" + title + "\t" + std::to_string(count) + "\n";
    }
    fs::path dir;
    fs::path file;
    int first = 0;
};

TEST_F(SearchCommandTest, PagesWithTheirCountsAndATotal)
{
    const auto cat = Search("cat");
    ASSERT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(cat.out, Line(0, "Cats", 3) + "total\t1\t3\n");
    EXPECT_EQ(Search("cat --whole-word").out, Line(0, "Cats", 2) + "total\t1\t2\n");
    EXPECT_EQ(Search("Cat --match-case").out, Line(0, "Cats", 1) + "total\t1\t1\n");
    // Cells are searched, UTF-8 words fold as Windows-1252 letters, titles come back in UTF-8.
    EXPECT_EQ(Search("'caf\xC3\x89'").out, Line(2, "Caf\xC3\xA9", 2) + "total\t1\t2\n");
    EXPECT_EQ(Search("'sat OR dog'").out, Line(0, "Cats", 2) + Line(2, "Caf\xC3\xA9", 1) + "total\t2\t3\n");
    EXPECT_EQ(Search("'le and \"and\"' --whole-word --match-case").status, 1);
    EXPECT_EQ(Search("'Le and \"and\"' --whole-word --match-case").out, Line(2, "Caf\xC3\xA9", 2) + "total\t1\t2\n");

    // Nothing found: exit 1 with a zero total; the deleted page is never searched.
    const auto none = Search("'cat and cat\xC3\xA9'");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "total\t0\t0\n");
}

TEST_F(SearchCommandTest, AKeywordChoosesThePagesSearched)
{
    EXPECT_EQ(Search("dog --keyword pets").out, Line(2, "Caf\xC3\xA9", 1) + "total\t1\t1\n");
    const auto cat = Search("cat --keyword PETS");
    EXPECT_EQ(cat.status, 1) << "the deleted page names it, but is not searched";
    EXPECT_EQ(cat.out, "total\t0\t0\n");
    const auto missing = Search("dog --keyword birds");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no keyword birds"), std::string::npos) << missing.err;
    EXPECT_EQ(Search("dog --keyword").status, 2);
}

TEST_F(SearchCommandTest, BadExpressionsAndUsage)
{
    const std::pair<const char*, const char*> bad[] = {
        {"''", "end"}, {"'or cat'", "or"}, {"'cat and'", "and"}, {"'a and or b'", "or"},
        {"'a or b or c'", "or"}, {"'a and b and c'", "and"}, {"'a \"b'", "\"b"},
    };
    for (const auto& [expr, word] : bad) {
        const auto r = Search(expr);
        EXPECT_EQ(r.status, 2) << expr;
        EXPECT_NE(r.err.find(std::string("at ") + word + ":"), std::string::npos) << expr << r.err;
        EXPECT_TRUE(r.out.empty()) << expr;
    }
    EXPECT_EQ(Quor("search", dir).status, 2);
    EXPECT_EQ(Search("").status, 2);
    EXPECT_EQ(Search("cat --fast").status, 2);
    EXPECT_EQ(Search("cat dog").status, 2);
    EXPECT_EQ(Quor("search " + Quote(dir / "missing.uva") + " cat", dir).status, 1);
}

} // namespace
} // namespace quor::apptest
