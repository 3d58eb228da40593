// The interactive check over a fake page: which findings stop, what each
// button changes in the page, and where the check goes on afterwards.
#include "SpellFixture.h"

#include "core/services/spelling/SpellCheckLoop.h"

#include <gtest/gtest.h>

#include <set>

namespace quor {
namespace {

using test::ConfigFor;
using test::TempFolder;

// Paragraphs the loop takes one after the other; changes are applied to the
// paragraph handed out last, and recorded.
class FakePage : public ISpellCheckHost {
public:
    explicit FakePage(std::vector<std::string> paragraphs) : texts(std::move(paragraphs)) {}

    // Hands out the next non-empty paragraph and makes it the target of later ChangeText and
    // Misspelling calls. Empty paragraphs are passed over without ever reaching the loop, so a
    // page of only empty paragraphs returns false on the first call.
    bool GetPar(SpellParagraph& p) override
    {
        while (next < texts.size()) {
            current = next++;
            if (texts[current].empty())
                continue;
            p.text = texts[current];
            // The skip applies only to paragraph 0. If paragraph 0 is empty it is passed over, and
            // firstSkip is then never used.
            p.skip = current == 0 ? firstSkip : 0;
            p.readOnly = readOnly.contains(current);
            return true;
        }
        return false;
    }
    // Records the shown word from the paragraph's text as it stands now, so a word in an already
    // changed paragraph is cut from the changed text.
    void Misspelling(int status, int length, int position) override
    {
        shown.push_back(texts[current].substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length)));
        statuses.push_back(status);
    }
    // A failed ASSERT_ returns from this void function before the replace, so a refused edit
    // leaves the page text as it was. Only the paragraph handed out last is edited.
    void ChangeText(int position, int mode, const std::string& text, int oldLength) override
    {
        ASSERT_FALSE(readOnly.contains(current)) << "a read-only paragraph was changed";
        ASSERT_LE(position + oldLength, static_cast<int>(texts[current].size()));
        texts[current].replace(static_cast<std::size_t>(position), static_cast<std::size_t>(oldLength), text);
        modes.push_back(mode);
    }
    // The tests expect exactly one call per loop, whether the loop ran out, was closed, skipped
    // the page or found nothing at all.
    void End() override { ++ends; }

    std::vector<std::string> texts;
    std::set<std::size_t> readOnly;
    int firstSkip = 0;
    // Index of the paragraph GetPar looks at next; it only grows, so no paragraph is handed out
    // twice.
    std::size_t next = 0;
    // Index of the paragraph handed out last, used by ChangeText and Misspelling.
    std::size_t current = 0;
    // Each word the loop stopped on, in order; the tests use it to prove that Change All, Add and
    // Skip All prevent later stops.
    std::vector<std::string> shown;
    std::vector<int> statuses;
    // Mode of each ChangeText call; the tests expect 0 from Change and 1 from Change All.
    std::vector<int> modes;
    int ends = 0;
};

// Each test gets a fresh folder, dictionary and checker, so user-dictionary words and list entries
// from one test never reach another.
class SpellLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteEnglish(folder.Path() + "/dict");
        checker = std::make_unique<TZuSpellChecker>(ConfigFor(folder));
        // SetLanguage must come before Open; the checker tests show it is refused while open.
        ASSERT_TRUE(checker->SetLanguage(1033));
        ASSERT_TRUE(checker->Open());
        checker->SetOptions(15 | spoFindRepeatWord);
    }
    TempFolder folder;
    std::unique_ptr<TZuSpellChecker> checker;
};

TEST_F(SpellLoop, ChangeReplacesInThePageAndChecksTheReplacement)
{
    FakePage page({"the cta sat", "a dgo"});
    SpellCheckLoop loop(*checker, page);
    auto p = loop.Start();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->word, "cta");
    EXPECT_EQ(p->status, kSpellUnknownWord);
    EXPECT_TRUE(p->canChange && p->canChangeAll && p->canAdd && p->canSkipAll);
    ASSERT_FALSE(p->suggestions.empty());
    // A replacement that is itself wrong stops again at the same place.
    p = loop.Change("cxt");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->word, "cxt");
    // The second stop is at the place of the first one: "the " is 4 characters, so the replacement
    // starts at index 4.
    EXPECT_EQ(p->position, 4);
    p = loop.Change("cat");
    ASSERT_TRUE(p);
    // "cat" passes, so the loop moves on to paragraph 1 without a stop in the rest of paragraph 0.
    EXPECT_EQ(p->word, "dgo");
    EXPECT_EQ(page.texts[0], "the cat sat");
    p = loop.Skip();
    EXPECT_FALSE(p);
    EXPECT_TRUE(loop.Ended());
    EXPECT_FALSE(loop.Cancelled());
    EXPECT_EQ(page.ends, 1);
    // Two Change calls, both with mode 0; the refused "cxt" was still written to the page before
    // "cat" replaced it.
    EXPECT_EQ(page.modes, (std::vector<int>{0, 0}));
}

TEST_F(SpellLoop, ChangeAllReplacesLaterOccurrencesWithoutAStop)
{
    FakePage page({"teh cat and teh dog", "a red teh"});
    SpellCheckLoop loop(*checker, page);
    auto p = loop.Start();
    ASSERT_TRUE(p);
    // "teh" stands at indexes 0 and 12 in paragraph 0 and at 6 in paragraph 1. All three are
    // replaced, with mode 1, after a single stop, and no other finding remains.
    p = loop.ChangeAll("the");
    EXPECT_FALSE(p);
    EXPECT_EQ(page.texts, (std::vector<std::string>{"the cat and the dog", "a red the"}));
    EXPECT_EQ(page.shown, (std::vector<std::string>{"teh"}));
    EXPECT_EQ(page.modes, (std::vector<int>{1, 1, 1}));
    // The background check still reports (and so marks) the word.
    const auto findings = checker->CheckParagraph("teh");
    ASSERT_EQ(findings.size(), 1u);
    // Change All leaves an always-change entry in the checker's lists, so a later plain check
    // reports it with its own status.
    EXPECT_EQ(findings[0].status, kSpellChangeAlways);
}

TEST_F(SpellLoop, AddedAndSkippedAllWordsPassLater)
{
    FakePage page({"the quorish cat", "a quorish dog", "the zorb sat", "a zorb"});
    SpellCheckLoop loop(*checker, page);
    auto p = loop.Start();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->word, "quorish");
    // Add writes "quorish" to the user dictionary, so paragraph 1 gives no stop. Skip All likewise
    // lets the fourth paragraph pass.
    p = loop.Add();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->word, "zorb");
    p = loop.SkipAll();
    EXPECT_FALSE(p);
    EXPECT_EQ(page.shown, (std::vector<std::string>{"quorish", "zorb"}));
    // The added word is stored in the user dictionary file followed by a newline.
    EXPECT_NE(test::ReadFile(checker->UserDictionaryPath()).find("quorish\n"), std::string::npos);
}

TEST_F(SpellLoop, DeleteRemovesTheRepeatedWordAndTheBlankBeforeIt)
{
    FakePage page({"the cat sat on on the mat and and"});
    SpellCheckLoop loop(*checker, page);
    auto p = loop.Start();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->status, kSpellRepeatedWord);
    EXPECT_TRUE(p->canDelete);
    EXPECT_FALSE(p->canChange);
    // Deleting the second "on" at 15 also removes the blank before it, 3 characters in all, and
    // leaves "the cat sat on the mat and and".
    p = loop.Delete();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->status, kSpellRepeatedWord);
    EXPECT_EQ(p->position, 27);   // the second "and" after the first deletion
    // Deleting " and" leaves no finding, so the loop ends and returns nothing.
    EXPECT_FALSE(loop.Delete());
    EXPECT_EQ(page.texts[0], "the cat sat on the mat and");
}

TEST_F(SpellLoop, WhatEachFindingAllows)
{
    checker->SetOptions(15 | spoFindUncappedSentences);
    FakePage page({"The cat sat. the xqzzvkj sat"});
    SpellCheckLoop loop(*checker, page);
    auto p = loop.Start();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->status, kSpellNoSentenceCap);
    EXPECT_EQ(p->suggestions, (std::vector<std::string>{"The"}));
    // A missing sentence capital offers only Change, with the capitalised word as its one
    // suggestion.
    EXPECT_FALSE(p->canAdd || p->canSkipAll || p->canChangeAll);
    // "The cat sat. " is 13 characters, so the uncapped "the" starts at 13.
    EXPECT_EQ(p->position, 13);
    EXPECT_EQ(p->line, "The cat sat. the xqzzvkj sat");
    p = loop.Change("The");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->word, "xqzzvkj");
    // No suggestion: Change needs an edited text, Change All is off.
    EXPECT_TRUE(p->suggestions.empty());
    EXPECT_FALSE(p->canChangeAll);
    // A refused button returns the same finding again and leaves the page untouched.
    EXPECT_EQ(loop.ChangeAll("x")->word, "xqzzvkj");   // refused
    EXPECT_EQ(page.texts[0], "The cat sat. The xqzzvkj sat");
}

TEST_F(SpellLoop, ShowsTheLineOfTheFinding)
{
    // The CR LF pair and the \x0B byte each end a line inside the one paragraph.
    FakePage page({"the cat\r\nthe cta sat\x0B" "a dog"});
    SpellCheckLoop loop(*checker, page);
    const auto p = loop.Start();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->line, "the cta sat");
    // positionInLine is counted from the start of the shown line, here "the cta sat", not from the
    // start of the paragraph.
    EXPECT_EQ(p->positionInLine, 4);
}

TEST_F(SpellLoop, ReadOnlyParagraphsAreShownButNeverChanged)
{
    // The always-change entry for "teh" is applied without a stop, but only in writable
    // paragraphs.
    checker->AddChange("teh", "the", true);
    FakePage page({"teh cta", "teh cat"});
    page.readOnly = {0};
    SpellCheckLoop loop(*checker, page);
    auto p = loop.Start();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->word, "cta");
    EXPECT_TRUE(p->readOnly);
    // In a read-only paragraph the finding is still shown, but every button that would edit the
    // page is off.
    EXPECT_FALSE(p->canChange || p->canChangeAll || p->canDelete);
    EXPECT_EQ(loop.Change("cat")->word, "cta");   // refused
    // Paragraph 1 gives no stop because its "teh" is replaced by the always-change entry, so Skip
    // ends the loop.
    EXPECT_FALSE(loop.Skip());
    EXPECT_EQ(page.texts, (std::vector<std::string>{"teh cta", "the cat"}));
}

TEST_F(SpellLoop, StartsAtTheWordHoldingThePlacedPosition)
{
    // The host found the start of "sta" (index 8): skip = 7 blanks out "the cta ".
    FakePage page({"the cta sta on"});
    page.firstSkip = 7;
    SpellCheckLoop loop(*checker, page);
    const auto p = loop.Start();
    ASSERT_TRUE(p);
    // "cta" lies in the skipped part and is not reported. The position is still counted from the
    // paragraph start, not from the skip.
    EXPECT_EQ(p->word, "sta");
    EXPECT_EQ(p->position, 8);
}

TEST_F(SpellLoop, CloseCancelsAndSkipPageDoesNot)
{
    {
        FakePage page({"the cta", "dgo"});
        SpellCheckLoop loop(*checker, page);
        ASSERT_TRUE(loop.Start());
        // Close sets Cancelled and calls End. A later Skip returns nothing and does not call End a
        // second time.
        loop.Close();
        EXPECT_TRUE(loop.Cancelled());
        EXPECT_EQ(page.ends, 1);
        EXPECT_FALSE(loop.Skip());
        EXPECT_EQ(page.ends, 1);
    }
    {
        FakePage page({"the cta"});
        SpellCheckLoop loop(*checker, page);
        ASSERT_TRUE(loop.Start());
        // SkipPage ends the check, with its single End call, but does not count as cancelling.
        loop.SkipPage();
        EXPECT_FALSE(loop.Cancelled());
        EXPECT_EQ(page.ends, 1);
    }
    {
        FakePage page({"", ""});
        SpellCheckLoop loop(*checker, page);
        EXPECT_FALSE(loop.Start());
        EXPECT_EQ(page.ends, 1);
    }
}

} // namespace
} // namespace quor
