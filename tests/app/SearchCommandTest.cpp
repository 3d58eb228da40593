// SearchCommandTest.cpp: quor search on a saved hypertext with a deleted page,
// a table and Windows-1252 letters.
#include "ExportHtmlFixture.h"

#include <cctype>
#include <cstdio>
#include <random>

namespace quor::apptest {
namespace {

class SearchCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per process; TearDown removes it after each test, so SetUp rebuilds the
        // hypertext every time.
        dir = fs::temp_directory_path() / ("quor-search-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = dir / "doc.uva";
        TUVAset doc;
        doc.NewDocument();
        // The pages registered below get indexes first, first+1 and first+2 in order, which is
        // what Line's offset relies on.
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
        // The page is deleted only after its text and keyword are set, so it still names the
        // keyword but is skipped by search.
        gone->SetSubKind(KindInfoOf(testoHtml).deletedSubKind);
        ASSERT_TRUE(doc.SaveToFile(file.string(), 2));
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Args reach the shell unquoted, so callers wrap expressions with spaces or quotes in single
    // quotes.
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
    // Case-insensitive "cat" matches "cat", "Cat" and the tail of "concat" in Cats: 3. With
    // --whole-word "concat" drops out, leaving 2, and matching case on "Cat" leaves 1.
    EXPECT_EQ(cat.out, Line(0, "Cats", 3) + "total\t1\t3\n");
    EXPECT_EQ(Search("cat --whole-word").out, Line(0, "Cats", 2) + "total\t1\t2\n");
    EXPECT_EQ(Search("Cat --match-case").out, Line(0, "Cats", 1) + "total\t1\t1\n");
    // Cells are searched, UTF-8 words fold as Windows-1252 letters, titles come back in UTF-8.
    EXPECT_EQ(Search("'caf\xC3\x89'").out, Line(2, "Caf\xC3\xA9", 2) + "total\t1\t2\n");
    // OR adds the counts: sat plus dog in Cats gives 2, and dog in a cell of the third page gives
    // 1, for 2 pages and 3 matches.
    EXPECT_EQ(Search("'sat OR dog'").out, Line(0, "Cats", 2) + Line(2, "Caf\xC3\xA9", 1) + "total\t2\t3\n");
    // Matching case, no page holds a lowercase whole word "le", so AND finds nothing and the
    // status is 1.
    EXPECT_EQ(Search("'le and \"and\"' --whole-word --match-case").status, 1);
    // "Le" and the quoted "and" inside its cell each count once, giving 2; Cats has "and" but no
    // "Le".
    EXPECT_EQ(Search("'Le and \"and\"' --whole-word --match-case").out, Line(2, "Caf\xC3\xA9", 2) + "total\t1\t2\n");

    // Nothing found: exit 1 with a zero total; the deleted page is never searched.
    const auto none = Search("'cat and cat\xC3\xA9'");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "total\t0\t0\n");
}

TEST_F(SearchCommandTest, AKeywordChoosesThePagesSearched)
{
    // The keyword matches case-insensitively; of its two pages only the live third one is
    // searched, and its cell holds one "dog".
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
    // Each pair is an expression and the word the error must point at: an empty expression fails
    // at "end", and more than one operator or an unclosed quote fails at the offending token.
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


// The counts of quor search against an independent count over the page texts
// quor dump prints: tags stripped by hand, a paragraph per "<Z", the three
// escapes decoded, ASCII folding; a generated hypertext with runs, links,
// escapes, skipped blocks, tables and deleted pages.
namespace independent {

// Each "<Z" tag starts a new paragraph, and text before the first one is dropped. A block opened
// by <D, <F or <R is skipped up to its lower-case closer, since letter+32 maps ASCII upper to
// lower case, and an unclosed block swallows the rest. Any other tag is dropped up to its '>'. So
// "<Z S0 >a<D x<d>b" gives {"ab"}.
std::vector<std::string> Paragraphs(const std::string& markup)
{
    std::vector<std::string> pars;
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            const std::size_t gt = markup.find('>', i);
            const char letter = markup[i + 1];
            if (letter == 'Z')
                pars.emplace_back();
            if (letter == 'D' || letter == 'F' || letter == 'R') {
                const std::string close = std::string("<") + char(letter + 32) + ">";
                const std::size_t c = markup.find(close, i);
                i = c == std::string::npos ? markup.size() : c + close.size();
                continue;
            }
            i = gt == std::string::npos ? markup.size() : gt + 1;
            continue;
        }
        char c = markup[i++];
        if (c == '&') {
            // Only these three entities are decoded; any other '&' stays a literal character.
            for (const auto& [name, ch] : {std::pair<std::string, char>{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}}) {
                if (markup.compare(i, name.size(), name) == 0) {
                    c = ch;
                    i += name.size();
                    break;
                }
            }
        }
        if (!pars.empty())
            pars.back() += c;
    }
    return pars;
}

// Space and the ASCII punctuation ranges, including '_'; letters, digits, control bytes and bytes
// 0x7F and above all count as word characters.
bool Separator(unsigned char c)
{
    return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

// Matches never overlap and never cross paragraphs. After a counted match the search resumes at
// its end, while a match rejected as not whole resumes one byte later. For whole-word "cat" in
// "concat cat.", the match at 3 is rejected (preceded by 'n') and the one at 7 counts: 1.
std::size_t Count(const std::string& markup, std::string word, bool matchCase, bool wholeWord)
{
    std::size_t n = 0;
    const auto fold = [&](std::string s) {
        if (!matchCase)
            for (char& c : s)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    word = fold(word);
    for (const std::string& raw : Paragraphs(markup)) {
        const std::string par = fold(raw);
        std::size_t pos = par.find(word);
        while (pos != std::string::npos) {
            const std::size_t end = pos + word.size();
            const bool whole = (pos == 0 || Separator(static_cast<unsigned char>(par[pos - 1]))) &&
                               (end == par.size() || Separator(static_cast<unsigned char>(par[end])));
            if (!wholeWord || whole) {
                ++n;
                pos = par.find(word, end);
            } else {
                pos = par.find(word, pos + 1);
            }
        }
    }
    return n;
}

} // namespace independent

TEST(SearchCommandCounts, AgreeWithAnIndependentCountOverTheDumpedTexts)
{
    const fs::path dir = fs::temp_directory_path() / ("quor-search-counts-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "gen.uva";
    {
        TUVAset doc;
        doc.NewDocument();
        const char* const words[] = {"cat", "Cat", "concat", "cats", "dog", "the", "The", "a", "bird", "catalogue"};
        const char* const glue[] = {" ", ", ", ". ", "-", " (", ") ", "&amp;", "&lt;", " <Y g1 >", "<Y >",
                                    "<$00000001>", "<%>", "<D skipped cat<d>", "\"", "'"};
        // A fixed seed makes the generated hypertext the same on every run.
        std::mt19937 rng(5);
        for (int p = 0; p < 40; ++p) {
            std::string text;
            // Each page has 1 to 5 paragraphs of 12 word-and-glue pairs, so words meet entities,
            // tags, skipped blocks and quotes.
            const int pars = 1 + static_cast<int>(rng() % 5);
            for (int k = 0; k < pars; ++k) {
                text += "<Z S0 >";
                for (int w = 0; w < 12; ++w) {
                    text += words[rng() % std::size(words)];
                    text += glue[rng() % std::size(glue)];
                }
                // About one paragraph in six is followed by a one-row, two-column table whose
                // cells hold searchable words.
                if (rng() % 6 == 0) {
                    auto table = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
                    table->MarkInUse();
                    table->SetU8(records::TableRecord::kRows, 1);
                    table->SetU8(records::TableRecord::kColumns, 2);
                    const ObjectRef ref = doc.Register(std::move(table))->GetRef();
                    char tag[16];
                    // The table tag carries the object reference as 8 lowercase hex digits.
                    std::snprintf(tag, sizeof tag, "<$%08x>", static_cast<unsigned>(ref));
                    text += std::string("<Z S0 >") + tag + "<Z S1 >cat dog<T><Z S1 >concat a<T>";
                }
            }
            auto obj = TUVAoggetto::CreateCleared(&doc, testoHtml);
            obj->MarkInUse();
            auto* page = static_cast<TUVAtesto*>(doc.Register(std::move(obj)));
            page->SetTitle("P" + std::to_string(p));
            page->SetText(text);
            // Pages 4, 13, 22 and 31 are deleted, leaving 36 live pages, enough for the check that
            // more than 30 were found.
            if (p % 9 == 4)
                page->SetSubKind(KindInfoOf(testoHtml).deletedSubKind);
        }
        ASSERT_TRUE(doc.SaveToFile(file.string(), 2));
    }
    const RunResult dump = Quor("dump " + Quote(file), dir);
    ASSERT_EQ(dump.status, 0) << dump.err;
    // Live pages and their texts, from the JSON.
    struct DumpedPage {
        int index;
        std::string title;
        std::string text;
    };
    std::vector<DumpedPage> pages;
    // Reads a JSON string up to the next unescaped quote, dropping each backslash and keeping the
    // character after it as it is.
    const auto stringAt = [&dump](std::size_t from) {
        std::string t;
        for (std::size_t i = from; i < dump.out.size() && dump.out[i] != '"'; ++i) {
            if (dump.out[i] == '\\')
                ++i;
            t += dump.out[i];
        }
        return t;
    };
    // Records whose JSON opens with kind 0 are taken as pages; the offsets below are the lengths
    // of the keys matched, "\"deleted\":" being 10 and "\"name\":\"" and "\"text\":\"" 8 each.
    const std::string marker = "{\"kind\":0,\"index\":";
    for (std::size_t at = dump.out.find(marker); at != std::string::npos; at = dump.out.find(marker, at + 1)) {
        const int index = std::stoi(dump.out.substr(at + marker.size()));
        const std::size_t deleted = dump.out.find("\"deleted\":", at);
        const std::size_t name = dump.out.find("\"name\":\"", at);
        const std::size_t text = dump.out.find("\"text\":\"", at);
        ASSERT_NE(text, std::string::npos);
        if (dump.out.compare(deleted + 10, 5, "false") == 0)
            pages.push_back({index, stringAt(name + 8), stringAt(text + 8)});
    }
    ASSERT_GT(pages.size(), 30u);
    // The words include a phrase with a space and the bare '&' and '<', which only the entity
    // decoding can match.
    for (const char* word : {"cat", "Cat", "a", "the", "catalogue", "at", "concat", "cat dog", "&", "<"}) {
        for (int flags = 0; flags < 4; ++flags) {
            const bool matchCase = flags & 1;
            const bool wholeWord = flags & 2;
            std::string expected;
            std::size_t pagesHit = 0;
            std::size_t total = 0;
            for (const auto& page : pages) {
                const std::size_t n = independent::Count(page.text, word, matchCase, wholeWord);
                if (n == 0)
                    continue;
                expected += std::to_string(page.index) + "\t" + page.title + "\t" + std::to_string(n) + "\n";
                ++pagesHit;
                total += n;
            }
            // Checks that the generator spread "cat" widely, so the comparison is not trivial.
            if (std::string(word) == "cat" && flags == 0)
                EXPECT_GT(pagesHit, 20u) << "most pages hold it";
            expected += "total\t" + std::to_string(pagesHit) + "\t" + std::to_string(total) + "\n";
            // The word is wrapped in double quotes inside single quotes, so the shell passes it as
            // one argument and search receives a quoted term, even for "cat dog".
            const RunResult r = Quor("search " + Quote(file) + " '\"" + word + "\"'" + (matchCase ? " --match-case" : "") +
                                         (wholeWord ? " --whole-word" : ""),
                                     dir);
            EXPECT_EQ(r.out, expected) << word << " flags " << flags << r.err;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
} // namespace quor::apptest
