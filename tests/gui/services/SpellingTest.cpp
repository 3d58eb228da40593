// Spelling in the page editor on the offscreen platform: the live marks after
// a pause, edits while a check runs, the misspelling menu, and the spelling
// window over a page and over a two-page hypertext.
#include "../../core/services/SpellFixture.h"

#include "core/base/RecordingMessages.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/services/spelling/TParInfoForThread.h"
#include "core/textengine/MarkupText.h"
#include "core/textengine/TUVApar.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/services/TZuSpellerDialog.h"
#include "gui/textengine/TUVAbox.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quor {
namespace {

using test::ConfigFor;
using test::TempFolder;

// Fixture with a spell checker over a dictionary written into a temporary folder, a document that
// pages are added to, and a frame set shown over one page; tests reach that page's paragraphs
// through View, Box and Par.
class Spelling : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dictionary must be on disk before the checker is built from the folder's
        // configuration and opened.
        test::WriteEnglish(folder.Path() + "/dict");
        checker = std::make_unique<TZuSpellChecker>(ConfigFor(folder));
        ASSERT_TRUE(checker->SetLanguage(1033));
        ASSERT_TRUE(checker->Open());
        doc.NewDocument();
        // messages is declared before doc, so it outlives the document that holds its address.
        doc.SetMessages(&messages);
    }
    void TearDown() override
    {
        // The frame set goes first, and events are flushed while the document and checker still
        // exist, so events queued by the closing widgets run against live objects.
        set.reset();
        QApplication::processEvents();
    }
    void AddPage(const std::string& markup)
    {
        // Pages are registered in the order they are added, so the first AddPage is page 0 for
        // Show and GetPage; each "<Z S0 >" opens one paragraph, as the tests index them.
        auto page = std::make_unique<TUVAtesto>(&doc);
        page->Clear();
        page->MarkInUse();
        page->SetText(markup);
        doc.Register(std::move(page));
    }
    void Show(int page)
    {
        set = std::make_unique<TInsiemeCornici>();
        set->resize(600, 400);
        set->SetLinkedUVAset(&doc);
        set->SaveOnExit = true;
        set->SetLinkedSpellChecker(checker.get());
        // With automatic checking on, a shown page gets its marks without an explicit request,
        // which the first test relies on.
        set->AutoSpellCheck = true;
        set->show();
        set->SetMainPageNumber(page);
        QApplication::processEvents();
    }
    TUVApage* View() const { return set->CurrentPageView(); }
    TUVAbox* Box() const { return View()->Box(); }
    TUVAparag& Par(int i) const { return Box()->Model().At(i); }
    // Nothing waiting, nothing running.
    bool Idle() const { return View()->PendingSpellCheck() == -1 && !View()->SpellCheckRunning(); }
    // Reads the page stored in the document, not the editor's paragraphs, so it shows what the
    // checks wrote back.
    std::string PageText(int i) const { return MarkupText::PlainText(doc.GetPage(i)->Text()); }

    TempFolder folder;
    std::unique_ptr<TZuSpellChecker> checker;
    RecordingMessages messages;
    TUVAset doc;
    std::unique_ptr<TInsiemeCornici> set;
};

TEST_F(Spelling, ATypedMisspellingIsMarkedAfterThePause)
{
    AddPage("<Z S0 >the cat");
    Show(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Par(0).spellMarks.empty(); }, 5000));
    // spellMarks has one character per text character, with a space for a correct one: "the cat"
    // has seven characters and gets seven spaces.
    EXPECT_EQ(Par(0).spellMarks, "       ");

    Box()->setFocus();
    Box()->Editor().SetCaret(0, 7);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClicks(Box(), " sta");
    EXPECT_EQ(Par(0).Text(), "the cat sta");
    EXPECT_TRUE(Par(0).spellMarks.empty());   // typing clears the marks
    ASSERT_TRUE(QTest::qWaitFor([&] { return Par(0).spellMarks.find('!') != std::string::npos; }, 6000));
    // The set's default pause, unchanged here, must keep the check back for at least 2 s after
    // typing starts.
    EXPECT_GE(clock.elapsed(), 2000);
    // "the cat sta" gets eight spaces for "the cat " and "!!!" under "sta".
    EXPECT_EQ(Par(0).spellMarks, "        !!!");
}

TEST_F(Spelling, EditsDuringARunKeepTheMarksRight)
{
    std::string markup;
    for (int i = 0; i < 40; ++i)
        markup += "<Z S0 >" + std::string(i % 3 == 0 ? "the cta sat on teh mat" : "a red dog and a cat");
    AddPage(markup);
    Show(0);
    set->SpellCheckDelay = 300;
    set->SpellPacing = {std::chrono::milliseconds(0), std::chrono::milliseconds(15)};
    View()->RequestSpellCheck(false);
    // Waits until the run has reached paragraph 3 and then asserts that it is still going, so the
    // edits below land mid-run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Par(3).spellMarks.empty(); }, 5000));
    ASSERT_TRUE(View()->SpellCheckRunning());
    // Type a misspelling far ahead, delete paragraphs behind and ahead of the run.
    Box()->setFocus();
    Box()->Editor().SetCaret(30, 0);
    QTest::keyClicks(Box(), "wrold ");
    // Removes paragraphs 1 and 2; the next selection, counted in the shortened list, removes four
    // more, so paragraph 30 holding "wrold" becomes 28 and then 24.
    Box()->Editor().Select(1, 0, 3, 0);
    ASSERT_TRUE(Box()->Editor().DeleteSelection());
    Box()->Editor().Select(20, 0, 24, 0);
    ASSERT_TRUE(Box()->Editor().DeleteSelection());
    Box()->Refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Idle(); }, 10000));
    // Every paragraph carries exactly the marks of its text now.
    int checked = 0;
    for (int i = 0; i < Box()->Model().Count(); ++i) {
        const TUVAparag& p = Par(i);
        // The expected marks come straight from the checker for each paragraph's current text, so
        // marks left stale by a shift or a deletion would differ.
        EXPECT_EQ(p.spellMarks, TParInfoForThread::MarksFor(p.Length(), checker->CheckParagraph(p.Text())))
            << "paragraph " << i << ": " << p.Text();
        checked += p.spellMarks.empty() ? 0 : 1;
    }
    // A checked paragraph with no errors still gets spaces, so an empty string means the paragraph
    // was skipped.
    EXPECT_EQ(checked, Box()->Model().Count());
    EXPECT_NE(Par(24).spellMarks.find("!!!!!"), std::string::npos);   // "wrold", moved up by six
}

TEST_F(Spelling, TheMenuOfAMisspeltWord)
{
    AddPage("<Z S0 >the cta sat<Z S0 >a cta");
    Show(0);
    set->SpellCheckDelay = 50;
    set->SpellPacing = {std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
    View()->RequestSpellCheck(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Idle() && !Par(1).spellMarks.empty(); }, 5000));
    // "a cta" gives two spaces and then three marks under "cta".
    EXPECT_EQ(Par(1).spellMarks, "  !!!");
    // Column 1 lies inside "the", which carries no marks, so no menu is built.
    EXPECT_EQ(set->MakeSpellingMenu(Box(), 0, 1), nullptr);   // "the" is no misspelling

    // "&Ignore all" checks the whole page again: both words lose their marks.
    std::unique_ptr<QMenu> menu(set->MakeSpellingMenu(Box(), 0, 7));   // just after "cta"
    ASSERT_TRUE(menu);
    QStringList items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            items << a->text();
    // The last three items are fixed commands and suggestions come before them, so at least four
    // items means at least one suggestion.
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items.mid(items.size() - 3), (QStringList{"&Ignore all", "&Add", "&Spell check"}));
    EXPECT_TRUE(items.contains("cat"));
    menu->findChild<QAction*>("SpellIgnoreAll")->trigger();
    // The page is checked again: "a cta" now gets five spaces and "the cta sat" gets eleven.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Idle() && Par(1).spellMarks == "     "; }, 5000));
    EXPECT_EQ(Par(0).spellMarks, "           ");

    // A suggestion replaces the word.
    Box()->Editor().SetCaret(0, 11);
    QTest::keyClicks(Box(), " dgo");
    // With "cta" ignored, the only '!' in "the cta sat dgo" lies under "dgo" at columns 12-14, and
    // column 13 falls inside it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Idle() && Par(0).spellMarks.find('!') != std::string::npos; }, 5000));
    menu.reset(set->MakeSpellingMenu(Box(), 0, 13));
    ASSERT_TRUE(menu);
    QAction* dog = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "dog")
            dog = a;
    ASSERT_TRUE(dog);
    dog->trigger();
    EXPECT_EQ(Par(0).Text(), "the cta sat dog");
}

TEST_F(Spelling, AFullRequestIsNotMadePlainByALaterOne)
{
    AddPage("<Z S0 >the cta sat");
    Show(0);
    // With a 60 s pause, requests stay pending and their kind can be read: 0 after a plain
    // request, 1 after a full one, -1 for none.
    set->SpellCheckDelay = 60000;
    View()->RequestSpellCheck(false);
    EXPECT_EQ(View()->PendingSpellCheck(), 0);
    View()->RequestSpellCheck(true);
    View()->RequestSpellCheck(false);   // typing right after "Ignore all"
    // The later plain request leaves the pending full one as it is.
    EXPECT_EQ(View()->PendingSpellCheck(), 1);
    View()->StopSpellCheck();
    EXPECT_EQ(View()->PendingSpellCheck(), -1);
    // Nor while the full run it started is going.
    set->SpellCheckDelay = 0;
    set->SpellPacing = {std::chrono::milliseconds(200), std::chrono::milliseconds(0)};
    // With no pause the full run starts at once; once it is going, a plain request under a long
    // pause still reads as pending 1.
    View()->RequestSpellCheck(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return View()->SpellCheckRunning(); }, 2000));
    set->SpellCheckDelay = 60000;
    View()->RequestSpellCheck(false);
    EXPECT_EQ(View()->PendingSpellCheck(), 1);
}

TEST_F(Spelling, HeaderTextIsMarkedAndShownButNeverChanged)
{
    AddPage("<Z S0 >the cta");
    AddPage("<Z S0 >a hedaer");
    // Page 0 names page 1 as its header, so the box starts with the header's paragraph: Par(0) is
    // "a hedaer" and Par(1) is "the cta".
    doc.GetPage(0)->SetI32(page::kHeaderPage, 1);
    Show(0);
    ASSERT_EQ(Box()->Model().HeaderCount(), 1);
    set->SpellCheckDelay = 50;
    set->SpellPacing = {std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
    View()->RequestSpellCheck(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Idle() && !Par(1).spellMarks.empty(); }, 5000));
    // "a hedaer" has eight characters with the last six marked; "the cta" has seven with the last
    // three marked.
    EXPECT_EQ(Par(0).spellMarks, "  !!!!!!");
    EXPECT_EQ(Par(1).spellMarks, "    !!!");

    std::vector<std::string> words;
    // The hook stands in for showing the window: it gets the dialog, drives its buttons directly,
    // and returns when it is done.
    set->RunSpellerDialog = [&](TZuSpellerDialog& d) {
        ASSERT_TRUE(d.Problem());
        words.push_back(d.Problem()->word);
        // The header word is read-only, so Change and Change all are disabled and only Skip moves
        // on.
        EXPECT_TRUE(d.Problem()->readOnly);
        EXPECT_FALSE(d.findChild<QPushButton*>("BChange")->isEnabled());
        EXPECT_FALSE(d.findChild<QPushButton*>("BChangeAll")->isEnabled());
        d.findChild<QPushButton*>("BSkip")->click();
        ASSERT_TRUE(d.Problem());
        words.push_back(d.Problem()->word);
        EXPECT_FALSE(d.Problem()->readOnly);
        EXPECT_TRUE(d.findChild<QPushButton*>("BChange")->isEnabled());
        d.findChild<QPushButton*>("BChange")->click();
        // Changing "cta", the last problem, ends the dialog.
        EXPECT_TRUE(d.Ended());
    };
    set->SpellCheckPage(Box(), 0, 0);   // from the page's start: the header comes first
    EXPECT_EQ(words, (std::vector<std::string>{"hedaer", "cta"}));
    EXPECT_EQ(Par(0).Text(), "a hedaer");
    EXPECT_NE(Par(1).Text(), "the cta");
}

// The spelling window driven through its buttons, over pages 0 and 1 (page 2 deleted).
class SpellingHypertext : public Spelling {
protected:
    void SetUp() override
    {
        Spelling::SetUp();
        // The options include finding repeated words, which makes the doubled "on" on page 0 a
        // problem.
        checker->SetOptions(15 | spoFindRepeatWord);
        AddPage("<Z S0 >teh cat sat on on the mat");
        AddPage("<Z S0 >a dgo and teh quorish dog");
        AddPage("<Z S0 >a zzzz");
        doc.GetPage(2)->Clear();   // deleted: a placeholder stays
        ASSERT_TRUE(doc.GetPage(2) && doc.GetPage(2)->IsDeleted());
        Show(0);
    }
    static QPushButton* Button(TZuSpellerDialog& d, const char* name) { return d.findChild<QPushButton*>(name); }
    // Selects exactly one suggestion by its full text; the assert fails if the list lacks it or
    // holds it twice.
    static void Pick(TZuSpellerDialog& d, const QString& suggestion)
    {
        auto* list = d.findChild<QListWidget*>("LSuggestions");
        const auto found = list->findItems(suggestion, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << suggestion.toStdString();
        list->setCurrentItem(found.front());
    }
};

TEST_F(SpellingHypertext, ChangeChangeAllDeleteAndAddOverTwoPages)
{
    int pages = 0;
    std::vector<std::string> words;
    set->RunSpellerDialog = [&](TZuSpellerDialog& d) {
        ++pages;
        // Each button press moves to the next problem, and a page is finished when Problem() is
        // null.
        while (d.Problem()) {
            const SpellProblem p = *d.Problem();
            words.push_back(p.word);
            if (p.word == "teh") {
                Pick(d, "the");
                // Change all also replaces "teh" on page 1, so it is never reported there.
                Button(d, "BChangeAll")->click();
            } else if (p.status == kSpellRepeatedWord) {
                ASSERT_TRUE(Button(d, "BDelete")->isEnabled());
                // Deleting the second "on" gives "sat on the mat".
                Button(d, "BDelete")->click();
            } else if (p.word == "dgo") {
                Pick(d, "dog");
                Button(d, "BChange")->click();
            } else if (p.word == "quorish") {
                // Add writes "quorish" to the user dictionary, which the end of the test reads
                // from the file.
                Button(d, "BAdd")->click();
            } else {
                // Any other word, such as "zzzz" from the deleted page, fails the test.
                FAIL() << "unexpected " << p.word;
            }
        }
    };
    set->SpellCheckHypertext();
    // One dialog run for each live page; the deleted page 2 is passed over.
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(words, (std::vector<std::string>{"teh", "on", "dgo", "quorish"}));
    EXPECT_EQ(PageText(0), "the cat sat on the mat");
    EXPECT_EQ(PageText(1), "a dog and the quorish dog");   // "teh" changed without a stop
    EXPECT_TRUE(doc.GetPage(2)->IsDeleted());               // no page made where one was deleted
    // Still three hypertext objects: pages 0 and 1 and the placeholder for page 2.
    EXPECT_EQ(doc.ObjectCount(testoHtml), 3);
    EXPECT_NE(test::ReadFile(checker->UserDictionaryPath()).find("quorish"), std::string::npos);
    EXPECT_EQ(set->MainPageNumber(), 0);
}

TEST_F(SpellingHypertext, CloseStopsAtThePageAndSkipPageGoesOn)
{
    int pages = 0;
    set->RunSpellerDialog = [&](TZuSpellerDialog& d) {
        ++pages;
        // Close on the first page ends the whole hypertext check, so the hook runs only once.
        Button(d, "BClose")->click();
    };
    set->SpellCheckHypertext();
    EXPECT_EQ(pages, 1);

    pages = 0;
    std::vector<std::string> first;
    set->RunSpellerDialog = [&](TZuSpellerDialog& d) {
        ++pages;
        EXPECT_FALSE(Button(d, "BSkipPage")->isHidden());
        first.push_back(d.Problem()->word);
        // Skip page leaves the page unchanged and opens the next page at its first problem.
        Button(d, "BSkipPage")->click();
    };
    set->SpellCheckHypertext();
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(first, (std::vector<std::string>{"teh", "dgo"}));
    EXPECT_EQ(PageText(0), "teh cat sat on on the mat");
    EXPECT_EQ(PageText(1), "a dgo and teh quorish dog");
}

TEST_F(SpellingHypertext, ThePageCheckStartsAtTheCaretsWord)
{
    std::vector<std::string> words;
    set->RunSpellerDialog = [&](TZuSpellerDialog& d) {
        // A check of a single page hides Skip page.
        EXPECT_TRUE(Button(d, "BSkipPage")->isHidden());
        while (d.Problem()) {
            words.push_back(d.Problem()->word);
            Button(d, "BSkip")->click();
        }
    };
    // Column 13 is the "n" of the first "on" at columns 12-13, so "teh" at 0-2 lies before the
    // start and only the repeated "on" is met.
    set->SpellCheckPage(Box(), 0, 13);   // inside "on" (the first one)
    EXPECT_EQ(words, (std::vector<std::string>{"on"}));
}

} // namespace
} // namespace quor
