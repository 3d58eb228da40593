// The search dialog on the main window: its mirrored boxes, the page-search
// button's captions, its choices under "finds", the Replace page in preview,
// F3 and F4 from the main window, replace all in the page (own text and table
// cells, whether or not the cell can take the focus) and across the hypertext.
#include "../shell/main/MainWindowFixture.h"

#include "core/model/ObjectKind.h"
#include "core/model/records/TableRecord.h"
#include "core/shell/MemorySettingsStore.h"
#include "core/textengine/MarkupText.h"
#include "core/textengine/TextFind.h"
#include "gui/composition/objects/TZarTable.h"
#include "gui/composition/objects/TZarTableCell.h"
#include "gui/model/TUVAListView.h"
#include "gui/services/TFcerca.h"
#include "gui/shell/AppSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace quor::testing {
namespace {

using Rec = records::TableRecord;

class SearchDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The store is installed before the window is made and removed only after it is torn down,
        // so the window and dialog use `m_settings` throughout.
        SetAppSettings(&m_settings);
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        SetAppSettings(nullptr);
    }
    TFcerca* Dialog()
    {
        // Search opens or shows the dialog, and Settle lets it appear before it is returned.
        m_window->Search();
        Settle();
        return m_window->SearchDialog();
    }
    // Gives pages their texts (more pages are made as needed) and shows `shown`.
    void SetPages(const std::vector<std::string>& texts, int shown = 0)
    {
        // No page is shown while the texts change. Showing `shown` afterwards loads the new texts
        // into the editor.
        Editor()->SetMainPageNumber(-1);
        TUVAset& doc = m_window->Document();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Pages are added until index i exists, so a longer list grows the document.
            while (!doc.GetPage(static_cast<int>(i)))
                doc.AddNewPage();
            doc.GetPage(static_cast<int>(i))->SetText(texts[i]);
        }
        Editor()->SetMainPageNumber(shown);
        Settle();
    }
    // A 2 x 2 table registered in the document, as a tag for a page text.
    std::string TableTag()
    {
        TUVAset& doc = m_window->Document();
        // A 2 x 2 table at 100 percent width with two columns of width 50. Its reference tag goes
        // into a page text, followed by four cells.
        auto table = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
        table->MarkInUse();
        table->SetU8(Rec::kRows, 2);
        table->SetU8(Rec::kColumns, 2);
        for (std::size_t c = 0; c < 2; ++c)
            table->SetI16(Rec::kColumnWidths + 2 * c, 50);
        table->SetU8(Rec::kWidthMode, 1);
        table->SetU8(Rec::kWidthPercent, 100);
        return RefTag(doc.Register(std::move(table))->GetRef());
    }
    TZarTable* ShownTable() const
    {
        // Returns the first table control among the shown box's paragraph objects, or null when
        // the page holds none.
        for (int p = 0; p < Box()->Model().Count(); ++p)
            for (const auto& obj : Box()->Model().At(p).Objects())
                if (auto* t = dynamic_cast<TZarTable*>(obj.control))
                    return t;
        return nullptr;
    }
    // The own paragraphs of a box, joined with "|".
    static std::string Texts(TUVAbox* box)
    {
        std::string out;
        const TUVAboxModel& m = box->Model();
        // Only paragraphs FirstOwn through LastOwn count. A single paragraph gives its text with
        // no "|".
        for (int p = m.FirstOwn(); p <= m.LastOwn(); ++p)
            out += (p > m.FirstOwn() ? "|" : "") + m.At(p).Text();
        return out;
    }
    std::string CellTexts() const
    {
        // Cells are read row by row, (0,0), (0,1), (1,0), (1,1), and joined with "/". A table must
        // be shown, because `t` is used unchecked.
        TZarTable* t = ShownTable();
        std::string out;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                out += (out.empty() ? "" : "/") + Texts(t->Cell(r, c));
        return out;
    }
    // Sets only the editable text, as typing would; nothing is added to the combo list here.
    static void SetWord(QComboBox* box, const QString& text) { box->setEditText(text); }

    MemorySettingsStore m_settings;
};

TEST_F(SearchDialogTest, MirroredBoxesAndTheirOptions)
{
    TFcerca* d = Dialog();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    // With an empty settings store, ignore-case starts checked and whole-word unchecked.
    EXPECT_EQ(d->CurrentPage(), TFcerca::WordPage);
    EXPECT_EQ(d->windowTitle(), "Search");
    EXPECT_TRUE(d->IgnoreCaseWord()->isChecked());
    EXPECT_FALSE(d->WholeWordWord()->isChecked());
    struct Flip {
        QCheckBox* clicked;
        QCheckBox* mirror;
    };
    // Each pair is tried from both sides: one click toggles the mirror, and a second click
    // restores it.
    for (const Flip f : {Flip{d->WholeWordWord(), d->WholeWordReplace()}, Flip{d->WholeWordReplace(), d->WholeWordWord()},
                         Flip{d->IgnoreCaseWord(), d->IgnoreCaseReplace()},
                         Flip{d->IgnoreCaseReplace(), d->IgnoreCaseWord()}}) {
        const bool before = f.clicked->isChecked();
        f.clicked->click();
        EXPECT_EQ(f.mirror->isChecked(), !before) << f.clicked->objectName().toStdString();
        f.clicked->click();
        EXPECT_EQ(f.mirror->isChecked(), before) << f.clicked->objectName().toStdString();
    }
    // The options follow the boxes at the next command.
    d->WholeWordWord()->setChecked(true);
    d->IgnoreCaseReplace()->setChecked(false);
    SetWord(d->Word(0), "Page");
    d->SearchInPage();
    // Whole word on and ignore-case off give stWholeWord | stMatchCase, and the search passes them
    // to the editor.
    EXPECT_EQ(d->Options(), stWholeWord | stMatchCase);
    EXPECT_EQ(Editor()->SearchOptions, stWholeWord | stMatchCase);
}

TEST_F(SearchDialogTest, ThePageSearchButtonCyclesThroughItsThreeCaptions)
{
    SetPages({"<Z S0 >cat and cat<Z S0 >no more"}, 0);
    TFcerca* d = Dialog();
    QPushButton* button = d->PageSearchButton();
    EXPECT_EQ(button->text(), "&Search in page  F3");
    SetWord(d->Word(0), "cat");
    QTest::keyClick(d->Word(0)->lineEdit(), Qt::Key_Return);   // Enter in the word box searches
    EXPECT_EQ(button->text(), "&Continue in page  F3");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(Box()->Editor().SelectionStart().index, 0);
    d->SearchInPage();
    // The second match starts after "cat and ", which is eight characters, so its index is 8.
    EXPECT_EQ(Box()->Editor().SelectionStart().index, 8);
    EXPECT_EQ(Box()->Editor().SelectedText(), "cat");
    // A third search finds nothing, so the button reads complete and is disabled.
    d->SearchInPage();
    EXPECT_EQ(button->text(), "Page search complete");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(m_window->StatusText(3), "Page search complete");
    // The caret waits at the start of the last paragraph.
    EXPECT_FALSE(Box()->Editor().HasSelection());
    EXPECT_EQ(Box()->Editor().Caret().paragraph, Box()->Model().LastOwn());
    EXPECT_EQ(Box()->Editor().Caret().index, 0);
    // A new word starts again; so does another page.
    SetWord(d->Word(0), "more");
    // Changing the word resets the caption and enables the button again.
    EXPECT_EQ(button->text(), "&Search in page  F3");
    EXPECT_TRUE(button->isEnabled());
    SetWord(d->Word(0), "nothing");
    d->SearchInPage();
    // A word that is not found disables the button at once; showing another page resets it.
    EXPECT_FALSE(button->isEnabled());
    Editor()->SetMainPageNumber(1);
    Settle();
    EXPECT_EQ(button->text(), "&Search in page  F3");
    EXPECT_TRUE(button->isEnabled());
    // The word joined the box's list.
    EXPECT_GE(d->Word(0)->findText("cat"), 0);
}

TEST_F(SearchDialogTest, ChoicesAreKeptUnderFinds)
{
    m_settings.SetValue("finds", "conf1", "1");
    m_settings.SetValue("finds", "confAll", "maybe");   // not a flag: the box stays as it is
    m_settings.SetValue("finds", "startFrom", "0");
    TFcerca* d = Dialog();
    // Keys already stored are read when the dialog is made, while "maybe" leaves confAll at its
    // default, checked.
    EXPECT_TRUE(d->ConfirmOne()->isChecked());
    EXPECT_TRUE(d->ConfirmAll()->isChecked());
    EXPECT_TRUE(d->StartFromPage0()->isChecked());
    d->WholeWordReplace()->setChecked(true);
    d->IgnoreCaseWord()->setChecked(false);
    d->ConfirmAll()->setChecked(false);
    d->StartFromCurrent()->setChecked(true);
    // Closing the dialog writes all five choices under "finds".
    d->close();
    Settle();
    EXPECT_EQ(m_settings.ReadValue("finds", "wholeword"), "1");
    EXPECT_EQ(m_settings.ReadValue("finds", "ignorecaps"), "0");
    EXPECT_EQ(m_settings.ReadValue("finds", "conf1"), "1");
    EXPECT_EQ(m_settings.ReadValue("finds", "confAll"), "0");
    EXPECT_EQ(m_settings.ReadValue("finds", "startFrom"), "1");

    // A dialog made again shows them.
    TFcerca again;
    // A new dialog reads them when it is shown.
    again.show();
    EXPECT_TRUE(again.WholeWordWord()->isChecked());
    EXPECT_FALSE(again.IgnoreCaseReplace()->isChecked());
    EXPECT_FALSE(again.ConfirmAll()->isChecked());
    EXPECT_TRUE(again.StartFromCurrent()->isChecked());
    again.hide();

    // Closing the main window stores them too.
    m_settings.RemoveValue("finds", "wholeword");
    // Closing the main window writes the choices again, so the removed key comes back as "1".
    m_window->SearchReplace();
    m_window->close();
    EXPECT_EQ(m_settings.ReadValue("finds", "wholeword"), "1");
}

TEST_F(SearchDialogTest, TheReplacePageIsHiddenInPreview)
{
    TFcerca* d = Dialog();
    // In edit mode, SearchReplace shows the Replace page.
    m_window->SearchReplace();
    EXPECT_EQ(d->CurrentPage(), TFcerca::ReplacePage);
    m_window->SetEditMode(false);
    Settle();
    EXPECT_EQ(d->CurrentPage(), TFcerca::WordPage);
    // In preview the Replace tab is hidden and the dialog falls back to the Word page.
    EXPECT_FALSE(d->Tabs()->isTabVisible(TFcerca::ReplacePage));
    m_window->SearchReplace();
    EXPECT_EQ(d->CurrentPage(), TFcerca::WordPage) << "the Replace page cannot be reached";
    // Replacing does nothing in a read-only editor.
    SetWord(d->ReplaceSource(), "Page");
    SetWord(d->ReplaceTarget(), "Leaf");
    d->ReplaceAllInPage();
    d->ReplaceStep();
    // "Page 0|next" is the shown page's text from the start; neither replace call changed it.
    EXPECT_EQ(Texts(Box()), "Page 0|next");
    m_window->SetEditMode(true);
    Editor()->SetMainPageNumber(1);
    Settle();
    // Back in edit mode and on another page, the tab is visible again.
    EXPECT_TRUE(d->Tabs()->isTabVisible(TFcerca::ReplacePage));
}

TEST_F(SearchDialogTest, F3AndF4FromTheMainWindow)
{
    SetPages({"<Z S0 >alpha beta", "<Z S0 >gamma", "<Z S0 >beta<Z S0 >beta again", "<Z S0 >beta"}, 0);
    // Key clicks go to the active window, so the main window is made active before F3 or F4.
    QApplication::setActiveWindow(m_window.get());
    // Without a dialog both keys open it on the Word page.
    QTest::keyClick(m_window.get(), Qt::Key_F3);
    Settle();
    // The first F3 only opens the dialog; it searches once a word is set.
    TFcerca* d = m_window->SearchDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->CurrentPage(), TFcerca::WordPage);
    SetWord(d->Word(0), "beta");
    QApplication::setActiveWindow(m_window.get());
    QTest::keyClick(m_window.get(), Qt::Key_F3);
    Settle();
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(Box()->Editor().SelectedText(), "beta");
    // F4: the next page holding the word, with the word highlighted.
    QTest::keyClick(m_window.get(), Qt::Key_F4);
    Settle();
    // F4 passes page 1, which lacks "beta", and selects the first match on page 2.
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(Box()->Editor().SelectedText(), "beta");
    EXPECT_EQ(Box()->Editor().SelectionStart().paragraph, Box()->Model().FirstOwn());
    QTest::keyClick(m_window.get(), Qt::Key_F3);
    Settle();
    // F3 goes on within the page, to its second paragraph.
    EXPECT_EQ(Box()->Editor().SelectionStart().paragraph, Box()->Model().FirstOwn() + 1);
    QTest::keyClick(m_window.get(), Qt::Key_F4);
    Settle();
    EXPECT_EQ(Page(), 3);
    QTest::keyClick(m_window.get(), Qt::Key_F4);
    Settle();
    EXPECT_EQ(Page(), 3) << "no wrap-around";
    EXPECT_EQ(m_window->StatusText(3), "Hypertext search complete");

    // F3 on the Replace page replaces; F4 there does nothing in a writable editor.
    m_window->SearchReplace();
    SetWord(d->ReplaceSource(), "beta");
    SetWord(d->ReplaceTarget(), "delta");
    Editor()->SetMainPageNumber(2);
    Settle();
    QApplication::setActiveWindow(m_window.get());
    // On the Replace page, F3 replaces the first "beta" on page 2 with "delta".
    QTest::keyClick(m_window.get(), Qt::Key_F3);
    Settle();
    EXPECT_EQ(Texts(Box()), "delta|beta again");
    QTest::keyClick(m_window.get(), Qt::Key_F4);
    Settle();
    // F4 there leaves both the page and its text unchanged.
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(Texts(Box()), "delta|beta again");
    // In preview F4 shows the Word page and searches on.
    m_window->SetEditMode(false);
    Settle();
    Editor()->SetMainPageNumber(0);
    Settle();
    QApplication::setActiveWindow(m_window.get());
    // In preview, F4 switches to the Word page and searches on for "beta" from page 0; page 2
    // still holds it in "beta again".
    QTest::keyClick(m_window.get(), Qt::Key_F4);
    Settle();
    EXPECT_EQ(d->CurrentPage(), TFcerca::WordPage);
    EXPECT_EQ(Page(), 2);
}

// The word, its replacement, whether only whole words match, and the expected own paragraphs and
// cells afterwards.
struct ReplaceCase {
    const char* word;
    const char* replacement;
    bool wholeWord;
    const char* own;     // own paragraphs after, "|" between them
    const char* cells;   // cells after, "/" between them
};

// The bool picks whether the dialog or the main window is active, so the six cases make twelve
// runs.
class ReplaceAllInPageTest : public SearchDialogTest, public ::testing::WithParamInterface<std::tuple<ReplaceCase, bool>> {
};

// The page: "a cat", the table (cells "cat a", "concat", "x", "a"), "bobcat cat".
TEST_P(ReplaceAllInPageTest, EndsAndReplacesEachOccurrenceOnce)
{
    const auto& [c, dialogActive] = GetParam();
    SetPages({"<Z S0 >a cat<Z S0 >" + TableTag() +
              "<Z S1 >cat a<T><Z S1 >concat<T><Z S1 >x<T><Z S1 >a<T><Z S0 >bobcat cat"});
    ASSERT_TRUE(ShownTable());
    TFcerca* d = Dialog();
    m_window->SearchReplace();
    d->ConfirmAll()->setChecked(false);
    d->WholeWordReplace()->setChecked(c.wholeWord);
    SetWord(d->ReplaceSource(), c.word);
    SetWord(d->ReplaceTarget(), c.replacement);
    // With the dialog active the boxes of the page never take the focus:
    // the replace must still go on in the cell it replaced in.
    QApplication::setActiveWindow(dialogActive ? static_cast<QWidget*>(d) : m_window.get());
    // With the caret at the start of the first own paragraph, the replace covers the whole page.
    Box()->Editor().SetCaret(Box()->Model().FirstOwn(), 0);
    d->ReplaceAllInPage();
    Settle();
    EXPECT_EQ(Texts(Box()), c.own);
    EXPECT_EQ(CellTexts(), c.cells);
    EXPECT_EQ(m_window->StatusText(3), "Page replace complete");
    EXPECT_TRUE(Editor()->PageModified());
    // Stored with the page.
    const std::string own = Texts(Box());
    m_window->CommitPage();
    // rfind(x, 0) == 0 checks that the stored plain text begins with the first own paragraph, so
    // the replaced text reached the document.
    EXPECT_EQ(MarkupText::PlainText(m_window->Document().GetPage(0)->Text()).rfind(own.substr(0, own.find('|')), 0), 0u);
}

// The table's own paragraph reads " ". Replacing "a" with "aa" gives "aa caat", so each match is
// replaced once and the inserted text is not searched again. "A" matches "a" because ignore-case
// is checked by default.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllInPageTest,
    ::testing::Combine(
        ::testing::Values(
            ReplaceCase{"cat", "concat", false, "a concat| |bobconcat concat", "concat a/conconcat/x/a"},
            ReplaceCase{"cat", "concat", true, "a concat| |bobcat concat", "concat a/concat/x/a"},
            ReplaceCase{"a", "aa", false, "aa caat| |bobcaat caat", "caat aa/concaat/x/aa"},
            ReplaceCase{"a", "aa", true, "aa cat| |bobcat cat", "cat aa/concat/x/aa"},
            ReplaceCase{"A", "", true, " cat| |bobcat cat", "cat /concat/x/"},
            ReplaceCase{"cat", "", false, "a | |bob ", " a/con/x/a"}),
        ::testing::Bool()));

TEST_F(SearchDialogTest, NoToEveryQuestionChangesNothingAndCancelStops)
{
    // Four "cat"s: two in own paragraphs and two in cells (0,0) and (1,1).
    const std::string text = "<Z S0 >cat<Z S0 >" + TableTag() + "<Z S1 >cat<T><Z S1 >x<T><Z S1 >x<T><Z S1 >cat<T><Z S0 >cat";
    SetPages({text});
    TFcerca* d = Dialog();
    m_window->SearchReplace();
    EXPECT_TRUE(d->ConfirmAll()->isChecked());
    SetWord(d->ReplaceSource(), "cat");
    SetWord(d->ReplaceTarget(), "dog");
    m_messages.Clear();
    // Every answer is No: four questions, no change and no modified page, yet the page replace
    // still reports complete.
    m_messages.SetDefaultAnswer(Answer::No);
    d->ReplaceAllInPage();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>(4, "Replace cat?"));
    EXPECT_EQ(Texts(Box()), "cat| |cat");
    EXPECT_EQ(CellTexts(), "cat/x/x/cat");
    EXPECT_EQ(m_window->StatusText(3), "Page replace complete");
    EXPECT_FALSE(Editor()->PageModified());

    // Yes, then Cancel: one replaced, and no final message.
    m_window->ShowStatusText(QString());
    // The status is cleared and the caret reset, so this run starts afresh and a missing final
    // status shows.
    Box()->Editor().SetCaret(Box()->Model().FirstOwn(), 0);
    m_messages.Clear();
    m_messages.QueueAnswer(Answer::Yes);
    m_messages.QueueAnswer(Answer::Cancel);
    d->ReplaceAllInPage();
    // Two questions are asked: Yes replaces the first cat and Cancel stops before the other three.
    EXPECT_EQ(m_messages.Messages().size(), 2u);
    EXPECT_EQ(Texts(Box()), "dog| |cat");
    EXPECT_EQ(CellTexts(), "cat/x/x/cat");
    EXPECT_NE(m_window->StatusText(3), "Page replace complete");
}

TEST_F(SearchDialogTest, TheSingleReplaceNeedsAReplacementAndMayAsk)
{
    SetPages({"<Z S0 >one cat, two cats"});
    TFcerca* d = Dialog();
    m_window->SearchReplace();
    SetWord(d->ReplaceSource(), "cat");
    SetWord(d->ReplaceTarget(), "");
    d->ReplaceStep();
    EXPECT_EQ(Texts(Box()), "one cat, two cats") << "an empty replacement does nothing here";
    SetWord(d->ReplaceTarget(), "dog");
    d->ReplaceStep();
    EXPECT_EQ(Texts(Box()), "one dog, two cats");
    // With ConfirmOne checked, a single replace asks first, and No leaves "cats" as it was.
    d->ConfirmOne()->setChecked(true);
    m_messages.Clear();
    m_messages.QueueAnswer(Answer::No);
    d->ReplaceStep();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Replace cat?"});
    EXPECT_EQ(Texts(Box()), "one dog, two cats");
    m_messages.QueueAnswer(Answer::Yes);
    d->ReplaceStep();   // found nothing more after the refused one
    EXPECT_EQ(m_window->StatusText(3), "Page replace complete");
    // Find then replace asks each time.
    Box()->Editor().SetCaret(Box()->Model().FirstOwn(), 0);
    m_messages.QueueAnswer(Answer::Yes);
    // The caret was reset to the paragraph start, so the search finds "cats" again and Yes
    // replaces it.
    d->FindThenReplace();
    EXPECT_EQ(Texts(Box()), "one dog, two dogs");
}

TEST_F(SearchDialogTest, ReplaceAllInTheHypertextFromPageZero)
{
    // Page 1 is shown, but StartFromPage0 makes the replace begin at page 0.
    SetPages({"<Z S0 >cat", "<Z S0 >dog", "<Z S0 >Cat and cat", "<Z S0 >concat"}, 1);
    TFcerca* d = Dialog();
    m_window->SearchReplace();
    d->ConfirmAll()->setChecked(false);
    d->StartFromPage0()->setChecked(true);
    d->WholeWordReplace()->setChecked(true);
    SetWord(d->ReplaceSource(), "cat");
    SetWord(d->ReplaceTarget(), "a cat");
    // The dialog is active, so F4 goes to it.
    QApplication::setActiveWindow(d);
    QTest::keyClick(d, Qt::Key_F4);   // F4 on the Replace page
    Settle();
    EXPECT_EQ(m_window->StatusText(3), "Hypertext replace complete");
    // The shown page's changes are committed before the document's texts are read.
    m_window->CommitPage();
    TUVAset& doc = m_window->Document();
    const auto plain = [&doc](int page) { return MarkupText::PlainText(doc.GetPage(page)->Text()); };
    EXPECT_EQ(plain(0), "a cat");
    EXPECT_EQ(plain(1), "dog");
    // "Cat" matches under ignore-case. The replacement contains the word, yet each match is
    // replaced once, so no "a a cat" appears.
    EXPECT_EQ(plain(2), "a cat and a cat");
    // Page 3 holds the word only inside a longer one: visited, left as it was.
    EXPECT_EQ(plain(3), "concat");
    // The replace ends showing the last page it visited.
    EXPECT_EQ(Page(), 3);
}

TEST_F(SearchDialogTest, AllPagesThatMeetTheCriteriaAndTheKeywordPage)
{
    SetPages({"<Z S0 >cat dog", "<Z S0 >dog", "<Z S0 >bird", "<Z S0 >cat"}, 0);
    TUVAset& doc = m_window->Document();
    // A keyword "pets" is put in the first keyword slot of pages 1 and 3. Page 3 is then given its
    // kind's deleted subkind.
    auto k = TUVAoggetto::CreateCleared(&doc, keyword);
    k->SetName("pets");
    const int pets = doc.Register(std::move(k))->Index();
    for (int p : {1, 3})
        doc.GetPage(p)->SetI32(page::kKeywords, pets);
    doc.GetPage(3)->SetSubKind(KindInfoOf(testoHtml).deletedSubKind);
    TFcerca* d = Dialog();
    // Only the "Or:" word and its "and:" word.
    SetWord(d->Word(2), "bird");
    // With only the third word, the one page holding "bird" is listed.
    d->ListMatchingPages();
    ASSERT_EQ(d->MatchingPages()->topLevelItemCount(), 1);
    SetWord(d->Word(0), "cat");
    SetWord(d->Word(1), "dog");
    SetWord(d->Word(2), "bird");
    d->ListMatchingPages();
    // Page 0 holds cat and dog, and page 2 holds bird; page 1 has only dog and page 3 only cat.
    EXPECT_EQ(d->MatchingPages()->topLevelItemCount(), 2);   // page 3 is deleted
    // SelectRef picks page 2's row. itemClicked is emitted by hand because selecting an item does
    // not emit it.
    d->MatchingPages()->SelectRef(2);
    d->MatchingPages()->currentItem()->setSelected(true);
    emit d->MatchingPages()->itemClicked(d->MatchingPages()->currentItem(), 0);
    Settle();
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(Box()->Editor().SelectedText(), "bird") << "the Or: word when the first is not there";

    // Keywords: only live pages are listed.
    m_window->SearchByKeyword();
    EXPECT_EQ(d->CurrentPage(), TFcerca::KeywordPage);
    // "PETS" finds "pets" whatever the case.
    d->KeywordEdit()->setText("PETS");
    d->SearchKeyword();
    EXPECT_EQ(d->SelectedKeyword(), pets);
    EXPECT_EQ(d->KeywordHeading()->text(), "Pages containing \"pets\"");
    // Page 1 is listed; page 3 carries the keyword too but is deleted.
    ASSERT_EQ(d->KeywordPages()->topLevelItemCount(), 1);
    EXPECT_EQ(d->KeywordPages()->topLevelItem(0)->text(3), "1");
    // A new hypertext forgets the keyword.
    m_window->NewEmptyHypertext();
    Settle();
    // After a new hypertext no keyword is selected (-1) and the page list is empty.
    EXPECT_EQ(d->SelectedKeyword(), -1);
    EXPECT_EQ(d->KeywordPages()->topLevelItemCount(), 0);
}

} // namespace
} // namespace quor::testing
