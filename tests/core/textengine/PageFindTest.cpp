// PageFindTest.cpp: the paragraph walk's order through tables and the finds
// of the page view over it.
#include "MarkupFixture.h"

#include "core/textengine/PageFind.h"
#include "core/textengine/TUVApar.h"
#include "core/textengine/TextFind.h"

namespace quor::test {
namespace {

// One TextFind::Find call and its answer; the name becomes the generated test's suffix through the
// lambda at the end of the instantiation.
struct FindCase {
    const char* name;
    const char* text;
    const char* word;
    int options;
    std::size_t from;
    std::size_t expected; // TextFind::npos: no match
};

// Shorter spelling of the no-match result so the case table below stays on one line per case.
constexpr std::size_t kNone = TextFind::npos;

class TextFindCases : public ::testing::TestWithParam<FindCase> {};

TEST_P(TextFindCases, FindsTheFirstMatchFromTheStart)
{
    const auto& c = GetParam();
    // Find returns the index where the first match starts at or after c.from, or npos.
    EXPECT_EQ(TextFind::Find(c.text, c.word, c.from, c.options), c.expected);
}

// Without stWholeWord a match may sit inside a longer word ("concat cat" gives 3). With it, the
// letter before the match must be a separator, so the same text gives 7. A quote and a full stop
// separate ("\"cat." gives 1), while a digit or the byte after "cat" in the accented case does
// not. FromAfterTheOnlyMatch gives none because the only match starts at 2, before from = 3. A
// start equal to the length, 3, or past it, 9, finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Options, TextFindCases,
    ::testing::Values(
        FindCase{"CaseIgnored", "The Cat sat", "cat", 0, 0, 4},
        FindCase{"MatchCaseMisses", "The Cat sat", "cat", stMatchCase, 0, kNone},
        FindCase{"MatchCaseHits", "cat Cat", "Cat", stMatchCase, 0, 4},
        FindCase{"InsideLongerWord", "concat cat", "cat", 0, 0, 3},
        FindCase{"WholeWordSkipsLongerWord", "concat cat", "cat", stWholeWord, 0, 7},
        FindCase{"FullStopAndQuoteSeparate", "\"cat.", "cat", stWholeWord, 0, 1},
        FindCase{"AccentedLetterAfterIsNoSeparator", "cat\xE9 cat\xE9", "cat", stWholeWord, 0, kNone},
        FindCase{"DigitIsNoSeparator", "cat1", "cat", stWholeWord, 0, kNone},
        FindCase{"Cp1252UpperFolds", "CAF\xC9", "caf\xE9", 0, 0, 0},
        FindCase{"Cp1252LowerFolds", "caf\xE9", "CAF\xC9", 0, 0, 0},
        FindCase{"OeLigatureFolds", "\x8C" "uvre", "\x9C" "UVRE", 0, 0, 0},
        FindCase{"Cp1252CaseKeptWithMatchCase", "CAF\xC9", "CAF\xE9", stMatchCase, 0, kNone},
        FindCase{"AtTheVeryEnd", "a cat", "cat", stWholeWord, 0, 2},
        FindCase{"FromAfterTheOnlyMatch", "a cat", "cat", 0, 3, kNone},
        FindCase{"EmptyWord", "cat", "", 0, 0, kNone},
        FindCase{"WordLongerThanText", "ca", "cat", 0, 0, kNone},
        FindCase{"StartPastTheEnd", "cat", "c", 0, 9, kNone},
        FindCase{"StartAtTheEndEmpty", "cat", "t", 0, 3, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

// Counting goes on after the end of each match rather than one byte on, so "aaaa" holds "aa"
// twice, not three times. stWholeWord drops the "cat" inside "concat", giving 2 instead of 3. An
// empty word counts as 0.
TEST(TextFindCount, CountsResumeAfterEachMatch)
{
    EXPECT_EQ(TextFind::CountPrepared("aaaa", "aa", 0), 2u);
    EXPECT_EQ(TextFind::CountPrepared("cat concat cat", "cat", 0), 3u);
    EXPECT_EQ(TextFind::CountPrepared("cat concat cat", "cat", stWholeWord), 2u);
    EXPECT_EQ(TextFind::CountPrepared("cat", "", 0), 0u);
}

// Builds the three-paragraph tree shown below; its cell lists live in the registry's controls, not
// in pars.
class PageWalk : public MarkupTest {
protected:
    // "one", a paragraph holding a 2 x 2 table whose top right cell holds a
    // nested 1-cell table, then "three".
    void SetUp() override
    {
        // Registers table 1 with four cells and table 2 with one, matching the cells that the
        // markup below fills. The registry must know them before Read meets their placeholders.
        m_registry.Add(1, kObjectKindTable, 200, 50, 4);
        m_registry.Add(2, kObjectKindTable, 100, 20, 1);
        // The second paragraph holds table 1's placeholder, and " tail" after the table's cells
        // continues that same paragraph. This gives "two   tail", with the placeholder on the
        // blank at position 4. Cell tr has two paragraphs, "tr" and a blank one holding table 2.
        pars = Read("<Z S0 >one"
                    "<Z S0 >two <$FF000001>"
                    "<Z S1 >tl<T>"
                    "<Z S1 >tr<Z S1 ><$FF000002><Z S1 >nested cat<T><T>"
                    "<Z S1 >bl cat<T>"
                    "<Z S1 >br<T>"
                    " tail"
                    "<Z S0 >three cat");
    }

    // Collects paragraph texts in walk order, from the start or from a placement. A placement that
    // the walk cannot reach fails the EXPECT but still lists from wherever the walk stands.
    std::vector<std::string> Order(std::optional<std::pair<const ParagraphList*, int>> place = std::nullopt)
    {
        TUVApar walk(&pars);
        if (place) {
            EXPECT_TRUE(walk.PlaceAt(place->first, place->second));
        }
        std::vector<std::string> out;
        while (const auto step = walk.Next())
            out.push_back(step->paragraph->Text());
        return out;
    }

    // Cells() indexes the cells row by row, so 0 is top left, 1 top right, 2 bottom left and 3
    // bottom right.
    FakeControl& Table(std::uint32_t n) { return static_cast<FakeControl&>(*m_registry.FindControl(n)); }

    ParagraphList pars;
};

// A table's cells come before the paragraph holding it. A nested table's cell, "nested cat", comes
// before its own holder, " ". Only three paragraphs sit at the top level.
TEST_F(PageWalk, CellsRowByRowBeforeTheParagraphHoldingTheTable)
{
    ASSERT_EQ(pars.size(), 3u);
    EXPECT_EQ(Order(), (std::vector<std::string>{"one", "tl", "tr", "nested cat", " ", "bl cat", "br", "two   tail",
                                                 "three cat"}));
    // Placing on a cell goes on from there; on the table's paragraph its cells are passed.
    EXPECT_EQ(Order(std::pair{&Table(1).Cells()[2], 0}),
              (std::vector<std::string>{"bl cat", "br", "two   tail", "three cat"}));
    // Placing on the holding paragraph itself skips the cells that would have preceded it.
    EXPECT_EQ(Order(std::pair{&pars, 1}), (std::vector<std::string>{"two   tail", "three cat"}));
    // A list that is not part of the tree cannot be placed on, and the walk then yields nothing. A
    // walk over a null list is empty too.
    TUVApar lost(&pars);
    ParagraphList elsewhere;
    EXPECT_FALSE(lost.PlaceAt(&elsewhere, 0));
    EXPECT_FALSE(lost.Next());
    TUVApar none(nullptr);
    EXPECT_FALSE(none.Next());
}

TEST_F(PageWalk, FindsInWalkOrderAndGoesOnAfterAPlace)
{
    // Matching ignores case, so "CAT" first meets "cat" at position 7 of the nested cell, the
    // first paragraph in walk order that holds it.
    const auto first = PageFind::Find(&pars, "CAT", 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->list, &Table(2).Cells()[0]);
    EXPECT_EQ(first->paragraph, 0);
    EXPECT_EQ(first->position, 7);
    EXPECT_EQ(first->length, 3);

    // After the selection on that match: the next cell's one.
    const auto second = PageFind::Find(&pars, "cat", 0, PageFind::Place{first->list, first->paragraph, 10});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->list, &Table(1).Cells()[2]);
    EXPECT_EQ(second->position, 3);

    // After the last occurrence nothing is found: the walk does not wrap.
    EXPECT_FALSE(PageFind::Find(&pars, "cat", 0, PageFind::Place{&pars, 2, 9}));
    EXPECT_FALSE(PageFind::Find(&pars, "", 0));
    // Paragraph 7 does not exist in a three-paragraph list, so nothing is found even though "cat"
    // matches there as a lowercase whole word.
    EXPECT_FALSE(PageFind::Find(&pars, "cat", stMatchCase | stWholeWord, PageFind::Place{&pars, 7, 0}));

    // The three whole-word matches are "nested cat", "bl cat" and "three cat". Walk order puts the
    // top-level paragraph last.
    const auto all = PageFind::FindAll(&pars, "cat", stWholeWord);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].list, &pars);
    EXPECT_EQ(all[2].paragraph, 2);
    EXPECT_EQ(all[2].position, 6);
}

TEST_F(PageWalk, MatchesNeverCoverAnObjectOrHeaderText)
{
    // "two   tail": the table's placeholder is the blank at position 4.
    EXPECT_FALSE(PageFind::Find(&pars, "two  ", 0));
    // From position 0 of "two   tail" the first blank that is real text is at 3.
    const auto blank = PageFind::Find(&pars, " ", 0, PageFind::Place{&pars, 1, 0});
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->position, 3);
    // A search from 4 would match the placeholder blank itself. It skips to 5 instead.
    const auto after = PageFind::Find(&pars, " ", 0, PageFind::Place{&pars, 1, 4});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->position, 5);

    // With the first paragraph marked as a header and the last as a footer, their text is not
    // searched. "one" is then missing and only the two cat matches inside cells remain.
    pars[2]->SetKind(ParagraphKind::Footer);
    pars[0]->SetKind(ParagraphKind::Header);
    EXPECT_FALSE(PageFind::Find(&pars, "one", 0));
    EXPECT_EQ(PageFind::FindAll(&pars, "cat", 0).size(), 2u);
}

// The table's only cell is the list that holds the table, so the walk would descend forever
// without a limit. It yields exactly kMaxDepth steps and then stops.
TEST(PageWalkDepth, AControlThatHoldsItsOwnParagraphEnds)
{
    // A table whose cell is the list holding the table itself.
    ParagraphList pars;
    pars.push_back(std::make_unique<TUVAparag>());
    class SelfTable : public IEmbeddedControl {
    public:
        explicit SelfTable(ParagraphList* l) : list(l) {}
        std::uint32_t RegistryNumber() const override { return 1; }
        int ObjectKind() const override { return kObjectKindTable; }
        int Width() const override { return 1; }
        int Height() const override { return 1; }
        int CellCount() const override { return 1; }
        ParagraphList* CellParagraphs(int) override { return list; }
        ParagraphList* list;
    } self(&pars);
    pars[0]->AddObject(EmbeddedObject{&self, 1, kObjectKindTable});
    TUVApar walk(&pars);
    std::size_t n = 0;
    while (walk.Next())
        ++n;
    EXPECT_EQ(n, TUVApar::kMaxDepth);
}

} // namespace
} // namespace quor::test

namespace quor::test {
namespace {

// One ReplaceAll call: its return count and the paragraph texts afterwards, in walk order.
struct ReplaceCase {
    const char* name;
    const char* word;
    const char* replacement;
    int options;
    int replaced;
    std::vector<std::string> texts; // walk order after the replace
};

class ReplaceAllCases : public MarkupTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceAllCases, EndsAndReplacesEachOccurrenceOnce)
{
    const auto& c = GetParam();
    m_registry.Add(1, kObjectKindTable, 200, 50, 2);
    // The paragraphs are "a cat, concat", then "x" plus table 1's placeholder, giving "x ", with
    // cells "cat a" and "Cats", then "aaa". In walk order the cells come before "x ".
    ParagraphList pars = Read("<Z S0 >a cat, concat<Z S0 >x<$FF000001><Z S1 >cat a<T><Z S1 >Cats<T>"
                              "<Z S0 >aaa");
    EXPECT_EQ(PageFind::ReplaceAll(&pars, c.word, c.replacement, c.options), c.replaced);
    std::vector<std::string> texts;
    TUVApar walk(&pars);
    while (const auto step = walk.Next()) {
        texts.push_back(step->paragraph->Text());
        // Check must hold after each paragraph's records were rewritten by replacements of a
        // different length.
        EXPECT_TRUE(step->paragraph->Check());
    }
    EXPECT_EQ(texts, c.texts);
    // The table stays where it was.
    ASSERT_NE(pars[1]->ObjectAt(1), nullptr);
    EXPECT_EQ(pars[1]->ObjectAt(1)->number, 1u);
}

// "a" occurs 3 + 2 + 1 + 0 + 3 = 9 times ignoring case. "aaa" becomes "aaaaaa", so inserted text
// is not searched again. The same shows in "conconcat". The replacement is inserted as given, so
// "Cats" becomes "concats". Whole-word "a" matches only the lone "a" of the first paragraph and of
// "cat a". "x " would cover the placeholder, so it is replaced 0 times.
INSTANTIATE_TEST_SUITE_P(
    Replacements, ReplaceAllCases,
    ::testing::Values(
        ReplaceCase{"AToAa", "a", "aa", 0, 9, {"aa caat, concaat", "caat aa", "Caats", "x ", "aaaaaa"}},
        ReplaceCase{"AToAaWholeWord", "a", "aa", stWholeWord, 2, {"aa cat, concat", "cat aa", "Cats", "x ", "aaa"}},
        ReplaceCase{"CatToConcat", "cat", "concat", 0, 4,
                    {"a concat, conconcat", "concat a", "concats", "x ", "aaa"}},
        ReplaceCase{"CatToConcatWholeWord", "cat", "concat", stWholeWord, 2,
                    {"a concat, concat", "concat a", "Cats", "x ", "aaa"}},
        ReplaceCase{"CatMatchCase", "Cat", "Dog", stMatchCase, 1, {"a cat, concat", "cat a", "Dogs", "x ", "aaa"}},
        ReplaceCase{"EmptyDeletes", "cat", "", 0, 4, {"a , con", " a", "s", "x ", "aaa"}},
        ReplaceCase{"EmptyWordDoesNothing", "", "z", 0, 0, {"a cat, concat", "cat a", "Cats", "x ", "aaa"}},
        ReplaceCase{"ObjectNeverCovered", "x ", "y", 0, 0, {"a cat, concat", "cat a", "Cats", "x ", "aaa"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarkupTest, ReplacedParagraphsAreSpellCheckedAgain)
{
    ParagraphList pars = Read("<Z S0 >a cat<Z S0 >a dog");
    // Only the paragraph where a replacement happened loses its marks. The other keeps its five
    // blanks.
    pars[0]->spellMarks = "     ";
    pars[1]->spellMarks = "     ";
    ASSERT_EQ(PageFind::ReplaceAll(&pars, "cat", "cta", 0), 1);
    EXPECT_EQ(pars[0]->spellMarks, "");        // the new word is not taken as checked
    EXPECT_EQ(pars[1]->spellMarks, "     ");   // untouched
}

TEST_F(MarkupTest, ReplaceKeepsTheRunAndLinkOfTheMatch)
{
    // The written markup must match the original except for the word, so the tags around "cat"
    // stay attached to the new text. find("cat") takes the first "cat" in the written markup,
    // which here is the word itself.
    ParagraphList pars = Read("<Z S0 >x <$00000005><Y b1 >cat<%> dog");
    const std::string before = Write(pars);
    ASSERT_EQ(PageFind::ReplaceAll(&pars, "cat", "lion", 0), 1);
    std::string expected = before;
    expected.replace(expected.find("cat"), 3, "lion");
    EXPECT_EQ(Write(pars), expected);
}

} // namespace
} // namespace quor::test
