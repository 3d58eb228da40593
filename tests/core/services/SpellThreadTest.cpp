// The background check: a worker with its own engine checks copies of the
// paragraphs the page hands out; marks are written when a paragraph's check
// ends, and only when the paragraph is still there with the same text.
#include "SpellFixture.h"
#include "../QueuePoster.h"

#include "core/services/spelling/SpellEnginePool.h"
#include "core/services/spelling/TParInfoForThread.h"
#include "core/services/spelling/TZuSpellThread.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

using test::ConfigFor;
using test::TempFolder;
using testing::QueuePoster;

// Builds one paragraph by inserting `text` at offset 0 of an empty TUVAparag; its spellMarks start
// empty, which is how an unchecked paragraph looks in these tests.
std::unique_ptr<TUVAparag> Par(std::string_view text)
{
    auto p = std::make_unique<TUVAparag>();
    p->InsertChars(0, text);
    return p;
}

// Keeps the order of `texts`, so page[i] is the i-th string the test passes.
ParagraphList Page(std::initializer_list<std::string_view> texts)
{
    ParagraphList list;
    for (auto t : texts)
        list.push_back(Par(t));
    return list;
}

// Both pauses are zero, so the worker goes straight from one paragraph to the next and a run ends
// within a few pumps of the poster.
constexpr TZuSpellThread::Pacing kNoWaits{std::chrono::milliseconds(0), std::chrono::milliseconds(0)};

class SpellThread : public ::testing::Test {
protected:
    // The English dictionary must be on disk before the checker is built over the folder, and the
    // language is set before Open; an ASSERT failing here ends the test before its body runs.
    void SetUp() override
    {
        test::WriteEnglish(folder.Path() + "/dict");
        checker = std::make_unique<TZuSpellChecker>(ConfigFor(folder));
        ASSERT_TRUE(checker->SetLanguage(1033));
        ASSERT_TRUE(checker->Open());
    }

    // A run over `page`; `onHandOut` runs after each paragraph is handed out.
    struct Run {
        // The page view the callbacks go through; `full` is fixed when it is made.
        std::unique_ptr<TParInfoForThread> info;
        std::unique_ptr<TZuSpellThread> thread;
        bool finished = false;
        // Counts every call of nextParagraph, including the last one that returns empty text and
        // ends the run.
        int handedOut = 0;
        // Counts reports that ParagraphChecked refused to write, because the paragraph was edited
        // or removed while the worker checked it.
        int dropped = 0;
    };
    // The callbacks hold the raw Run pointer; it stays valid because the Run lives on the heap and
    // only the unique_ptr that owns it is moved out. onHandOut gets the count before it is
    // increased, so the first paragraph handed out is 0, and it is never called for the empty text
    // that ends the run.
    std::unique_ptr<Run> Start(ParagraphList& page, bool full, std::function<void(int)> onHandOut = nullptr)
    {
        auto run = std::make_unique<Run>();
        run->info = std::make_unique<TParInfoForThread>(&page, full);
        Run* r = run.get();
        TZuSpellThread::Callbacks cb;
        cb.nextParagraph = [r, onHandOut] {
            std::string text = r->info->NextParagraph();
            if (!text.empty() && onHandOut)
                onHandOut(r->handedOut);
            ++r->handedOut;
            return text;
        };
        cb.paragraphChecked = [r](const std::vector<SpellFinding>& f) {
            if (!r->info->ParagraphChecked(f))
                ++r->dropped;
        };
        cb.finished = [r] { r->finished = true; };
        // The worker takes its engine from the checker's pool rather than from the checker itself;
        // the first test shows the engine back in the pool after Join.
        run->thread = std::make_unique<TZuSpellThread>(checker->WorkerEngines(), poster, cb, kNoWaits);
        return run;
    }

    TempFolder folder;
    std::unique_ptr<TZuSpellChecker> checker;
    QueuePoster poster;
};

TEST_F(SpellThread, MarksEveryFindingFromTheParagraphStart)
{
    // An auto-change entry for "teh" is added, yet "teh" is still marked below, so such an entry
    // does not make the word correct.
    checker->AddChange("teh", "the", true);
    ParagraphList page = Page({"the cta sat on teh mat", "", "a dog", "hello wrold"});
    auto run = Start(page, false);
    ASSERT_TRUE(poster.PumpUntil([&] { return run->finished; }));
    // Marks run one character per character of the text, '!' over a wrong word: "cta" sits at
    // offsets 4 to 6 and "teh" at 15 to 17 of the 22 characters.
    EXPECT_EQ(page[0]->spellMarks, "    !!!        !!!    ");
    EXPECT_EQ(page[1]->spellMarks, "");
    EXPECT_EQ(page[2]->spellMarks, "     ");
    // "wrold" is at offsets 6 to 10 of "hello wrold", so 6 blanks and then 5 marks.
    EXPECT_EQ(page[3]->spellMarks, "      !!!!!");
    EXPECT_EQ(run->dropped, 0);
    // The engine went back to the pool for the next run.
    run->thread->Join();
    // Kept() is 1 only after Join, once the worker has handed its engine back.
    EXPECT_EQ(checker->WorkerEngines()->Kept(), 1u);
}

TEST_F(SpellThread, PlainRunsPassMarkedParagraphsOverAndFullRunsDoNot)
{
    ParagraphList page = Page({"the cta", "a dgo"});
    // Blank marks as long as the text: checked, with no wrong word.
    page[0]->spellMarks = "       ";   // marked as checked and correct
    {
        auto run = Start(page, false);
        ASSERT_TRUE(poster.PumpUntil([&] { return run->finished; }));
        // A plain run skips the paragraph that already has marks, so it hands out only "a dgo" and
        // then the empty text.
        EXPECT_EQ(run->handedOut, 2);   // one paragraph, then the end
        EXPECT_EQ(page[0]->spellMarks, "       ");
        EXPECT_EQ(page[1]->spellMarks, "  !!!");
    }
    {
        auto run = Start(page, true);
        ASSERT_TRUE(poster.PumpUntil([&] { return run->finished; }));
        // A full run hands out both paragraphs and the end, and checks "the cta" again despite its
        // marks.
        EXPECT_EQ(run->handedOut, 3);
        EXPECT_EQ(page[0]->spellMarks, "    !!!");
    }
}

TEST_F(SpellThread, AReportForAnEditedParagraphIsDroppedAndTheNextRunChecksIt)
{
    ParagraphList page = Page({"the cta", "a dog", "a cat"});
    // The edits happen right after a paragraph is handed out, while the worker holds a copy of the
    // old text.
    auto run = Start(page, false, [&](int n) {
        if (n == 0) {
            // The author types while the worker checks the old text.
            page[0]->InsertChars(7, "t");
            page[0]->spellMarks.clear();
        } else if (n == 1) {
            page[2]->InsertChars(5, "s");   // ahead of the run: waits for the next one
        }
    });
    ASSERT_TRUE(poster.PumpUntil([&] { return run->finished; }));
    // Only the report for "the cta" is refused: its text became "the ctat" after the copy was
    // taken.
    EXPECT_EQ(run->dropped, 1);
    EXPECT_EQ(page[0]->spellMarks, "");
    EXPECT_EQ(page[1]->spellMarks, "     ");
    EXPECT_EQ(page[2]->spellMarks, "");
    // A new run finds the cleared paragraph and the one edited ahead of the old run, and marks
    // both from their current text.
    run = Start(page, false);
    ASSERT_TRUE(poster.PumpUntil([&] { return run->finished; }));
    EXPECT_EQ(page[0]->spellMarks, "    !!!!");   // "ctat"
    EXPECT_EQ(page[2]->spellMarks, "      ");
}

TEST_F(SpellThread, AReportForADeletedParagraphIsDropped)
{
    ParagraphList page = Page({"the cta", "a dgo", "hello wrold"});
    // Erasing page[1] right after it is handed out leaves the worker checking a copy of a
    // paragraph the page no longer holds.
    auto run = Start(page, false, [&](int n) {
        if (n == 1)
            page.erase(page.begin() + 1);   // the paragraph being checked goes
    });
    ASSERT_TRUE(poster.PumpUntil([&] { return run->finished; }));
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(run->dropped, 1);
    EXPECT_EQ(page[0]->spellMarks, "    !!!");
    // "hello wrold" moved from index 2 to 1 and still got its marks, so reports land on the
    // paragraph itself and not on a list position.
    EXPECT_EQ(page[1]->spellMarks, "      !!!!!");
}

TEST_F(SpellThread, AStoppedRunLeavesTheParagraphUnchecked)
{
    ParagraphList page = Page({"the cta", "a dgo"});
    std::unique_ptr<Run> run;
    // `run` is declared first so the hand-out callback can reach the thread and stop it after the
    // first paragraph.
    run = Start(page, false, [&](int) { run->thread->Stop(); });
    // Waits for the worker itself to end, since `finished` is never set after a stop; the wait is
    // capped at five seconds.
    poster.PumpUntil([&] { return run->thread->Ended(); }, std::chrono::seconds(5));
    run->thread->Join();
    // Any calls still queued are run here; the checks below show they neither mark the paragraph
    // nor report the run finished.
    poster.RunPending();   // calls posted before the stop do nothing now
    EXPECT_FALSE(run->finished);
    EXPECT_EQ(run->handedOut, 1);
    EXPECT_EQ(page[0]->spellMarks, "");
    EXPECT_EQ(page[1]->spellMarks, "");
}

TEST_F(SpellThread, FindingsPastTheTextAreNotMarked)
{
    // Read as offset and length, {0,2} covers offsets 0 and 1; {3,5} would reach offset 7 of a
    // 6-character text and marks nothing rather than being cut short; a negative offset, a zero
    // length and an offset of 2147483647 mark nothing.
    const std::vector<SpellFinding> findings = {
        {1, 0, 2, ""}, {1, 3, 5, ""}, {1, -1, 2, ""}, {1, 4, 0, ""}, {1, 2147483647, 1, ""}};
    EXPECT_EQ(TParInfoForThread::MarksFor(6, findings), "!!    ");
    // With no text, no finding marks anything and the result is empty.
    EXPECT_EQ(TParInfoForThread::MarksFor(0, findings), "");
}

TEST_F(SpellThread, ClosingTheCheckerEndsRunsWithoutAnEngine)
{
    ParagraphList page = Page({"the cta"});
    // Closed before the run starts, the checker's pool has no engine to lend.
    checker->Close();
    auto run = Start(page, false);
    ASSERT_TRUE(poster.PumpUntil([&] { return run->finished; }));
    // The run still reports that it finished, without asking for a single paragraph.
    EXPECT_EQ(run->handedOut, 0);
    EXPECT_EQ(page[0]->spellMarks, "");
}

TEST_F(SpellThread, EnginesFromBeforeALanguageSwitchAreDropped)
{
    test::WriteItalian(folder.Path() + "/dict");
    auto pool = checker->WorkerEngines();
    // This lease holds an engine made for language 1033 before the switch.
    auto lease = pool->Borrow();
    ASSERT_TRUE(lease);
    checker->Close();
    ASSERT_TRUE(checker->SetLanguage(1040));
    ASSERT_TRUE(checker->Open());
    // Returning an engine made before the switch keeps nothing in the pool.
    pool->Return(std::move(lease));
    EXPECT_EQ(pool->Kept(), 0u);
    auto italian = pool->Borrow();
    ASSERT_TRUE(italian);
    EXPECT_EQ(italian.engine->Language(), 1040);
    // The fresh engine checks with the new dictionary: an empty list of findings means every word
    // of the sentence is known.
    EXPECT_TRUE(italian.engine->CheckParagraph("la citt\xE0 \xE8 bella").empty());
}

} // namespace
} // namespace quor
