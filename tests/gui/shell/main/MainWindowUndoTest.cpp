// Undo from the main window: the Edit menu's and the toolbar's undo commands
// follow the undo list, the drop-down undoes the steps chosen, steps survive
// Save all and go with a reloaded file, and a table's added column goes.
#include "MainWindowFixture.h"

#include "core/model/ObjectKind.h"
#include "core/model/records/TableRecord.h"
#include "gui/composition/objects/TZarTable.h"
#include "gui/composition/objects/TZarTableCell.h"
#include "gui/textengine/TUndoBox.h"

#include <QAction>

namespace quor::testing {
namespace {

bool Enabled(TMainForm& w, const char* name)
{
    QAction* a = w.Action(QString::fromLatin1(name));
    EXPECT_TRUE(a) << name;
    return a && a->isEnabled();
}

class MainWindowUndo : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_window->SetEditMode(true);
        Settle();
        QApplication::setActiveWindow(m_window.get());
    }
    // A typing run at the end of the first paragraph, ended by a caret move.
    void TypeRun(const QString& text)
    {
        TypeAtEnd(text);
        Box()->Editor().EndRuns();
    }
    TUVAundoList& List() { return m_window->Document().UndoList(); }
};

TEST_F(MainWindowUndo, CommandsFollowTheListAndRedoStaysHidden)
{
    for (const char* name : {"EditUndoItem", "Annullalista1", "UndoButton", "UndoDrop"})
        EXPECT_FALSE(Enabled(*m_window, name)) << name;
    for (const char* name : {"RedoButton", "RedoDrop", "EditRedoItem"})
        EXPECT_FALSE(m_window->Action(QString::fromLatin1(name))->isVisible()) << name;
    EXPECT_EQ(List().Depth(), 20);   // the settings' default depth

    const std::string before = BoxText();
    TypeAtEnd(QStringLiteral(" more"));
    for (const char* name : {"EditUndoItem", "Annullalista1", "UndoButton", "UndoDrop"})
        EXPECT_TRUE(Enabled(*m_window, name)) << name;
    EXPECT_EQ(List().Captions(), std::vector<std::string>{"Text insertion"});

    // Ctrl+Z undoes as Alt+Backspace does, and the run ends first.
    QTest::keyClick(Box(), Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(BoxText(), before);
    EXPECT_FALSE(Enabled(*m_window, "EditUndoItem"));
    EXPECT_FALSE(Box()->Editor().TypingRunOpen());
    TypeAtEnd(QStringLiteral("x"));
    EXPECT_EQ(List().Count(), 1u);
    Trigger("UndoButton");
    EXPECT_EQ(BoxText(), before);
}

TEST_F(MainWindowUndo, DropDownUndoesThePrefixChosenAndEscapeNothing)
{
    TypeRun(QStringLiteral("a"));
    TypeRun(QStringLiteral("b"));
    TypeRun(QStringLiteral("c"));
    TypeRun(QStringLiteral("d"));
    ASSERT_EQ(List().Count(), 4u);

    Trigger("UndoDrop");
    TUndoBox* drop = m_window->UndoBox();
    ASSERT_TRUE(drop);
    ASSERT_TRUE(drop->isVisible());
    EXPECT_EQ(drop->count(), 4);
    EXPECT_EQ(drop->width(), TUndoBox::kWidth);
    EXPECT_EQ(drop->Selected(), 1);
    EXPECT_TRUE(List().Busy());
    EXPECT_FALSE(Enabled(*m_window, "EditUndoItem"));
    QTest::keyClick(drop, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(drop->isVisible());
    EXPECT_EQ(List().Count(), 4u);
    EXPECT_FALSE(List().Busy());

    Trigger("UndoDrop");
    QTest::keyClick(drop, Qt::Key_Down);
    QTest::keyClick(drop, Qt::Key_Down);
    QTest::keyClick(drop, Qt::Key_Up);
    QTest::keyClick(drop, Qt::Key_Right);
    EXPECT_EQ(drop->Selected(), 3);
    QTest::keyClick(drop, Qt::Key_Enter);
    Settle();
    EXPECT_EQ(List().Count(), 1u);
    EXPECT_EQ(Box()->Model().At(Box()->Model().FirstOwn()).Text(), "Page 0a");
}

// Save all stores the page and shows it again with new numbers: the steps
// stay and undo them; after saving again the file holds the undone text.
// Opening the file again starts with an empty list.
TEST_F(MainWindowUndo, StepsSurviveSaveAllAndGoWithAReload)
{
    const std::string stored = StoredPageText(m_path, 0);
    TypeRun(QStringLiteral(" one"));
    TUVAbox* box = Box();
    box->Editor().SetCaret(box->Model().FirstOwn() + 1, 0);
    box->Editor().SplitParagraph();
    Settle();
    Trigger("FileSaveItem");
    EXPECT_NE(StoredPageText(m_path, 0).find("Page 0 one"), std::string::npos);
    ASSERT_EQ(List().Count(), 2u);
    EXPECT_TRUE(Enabled(*m_window, "EditUndoItem"));

    Trigger("EditUndoItem");
    Trigger("EditUndoItem");
    EXPECT_EQ(List().Count(), 0u);
    EXPECT_TRUE(Editor()->PageModified());
    Trigger("FileSaveItem");
    EXPECT_EQ(StoredPageText(m_path, 0), stored);

    TypeRun(QStringLiteral(" two"));
    EXPECT_TRUE(Enabled(*m_window, "EditUndoItem"));
    m_messages.SetDefaultAnswer(Answer::No);
    m_window->OpenHypertext(m_path);
    Settle();
    EXPECT_FALSE(List().CanUndo());
    EXPECT_FALSE(Enabled(*m_window, "EditUndoItem"));
}

TEST_F(MainWindowUndo, LeavingThePageReleasesItsSteps)
{
    TypeRun(QStringLiteral(" one"));
    ASSERT_EQ(List().Count(), 1u);
    Editor()->SetMainPageNumber(1);
    Settle();
    EXPECT_EQ(List().Count(), 0u);
    EXPECT_FALSE(Enabled(*m_window, "EditUndoItem"));
}

TEST_F(MainWindowUndo, AnAddedColumnAndADeletedTableComeBack)
{
    using Rec = records::TableRecord;
    TUVAset& doc = m_window->Document();
    auto table = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
    table->MarkInUse();
    table->SetU8(Rec::kRows, 2);
    table->SetU8(Rec::kColumns, 2);
    for (std::size_t c = 0; c < 2; ++c)
        table->SetI16(Rec::kColumnWidths + 2 * c, 50);
    table->SetU8(Rec::kWidthMode, 1);
    table->SetU8(Rec::kWidthPercent, 100);
    TUVAoggetto* placed = doc.Register(std::move(table));
    doc.GetPage(1)->SetText("<Z S0 >Before<Z S0 >" + RefTag(placed->GetRef()) +
                            "<Z S1 >a1<T><Z S1 >a2<T><Z S1 >b1<T><Z S1 >b2<T><Z S0 >after");
    Editor()->SetMainPageNumber(1);
    Settle();
    QApplication::setActiveWindow(m_window.get());
    auto* shown = dynamic_cast<TZarTable*>(Box()->Model().At(1).ObjectAt(0)->control);
    ASSERT_TRUE(shown);
    const std::string before = BoxText();

    shown->FocusCell(*shown->Cell(1, 1), true);
    Trigger("AggColonnaButton");
    ASSERT_EQ(shown->Columns(), 3);
    ASSERT_EQ(List().Captions().front(), "Add cols");
    Trigger("EditUndoItem");
    Settle();
    shown = dynamic_cast<TZarTable*>(Box()->Model().At(1).ObjectAt(0)->control);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Columns(), 2);
    EXPECT_EQ(shown->Cell(0, 1)->Model().At(0).Text(), "a2");
    EXPECT_EQ(BoxText(), before);

    // Typing in a cell is a step of the cell's own box.
    shown->FocusCell(*shown->Cell(1, 0), false);
    QTest::keyClicks(shown->Cell(1, 0), QStringLiteral("zz"));
    Settle();
    EXPECT_EQ(shown->Cell(1, 0)->Model().At(0).Text(), "zzb1");
    Trigger("EditUndoItem");
    EXPECT_EQ(shown->Cell(1, 0)->Model().At(0).Text(), "b1");

    // The table deleted with the text around it comes back with its cells.
    Box()->setFocus();
    Box()->Editor().Select(0, 2, 2, 2, SelectionOrigin::Mouse);
    ASSERT_TRUE(Box()->Editor().DeleteSelection());
    Settle();
    Trigger("EditUndoItem");
    Settle();
    EXPECT_EQ(BoxText(), before);
    shown = dynamic_cast<TZarTable*>(Box()->Model().At(1).ObjectAt(0)->control);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Cell(1, 1)->Model().At(0).Text(), "b2");
}

} // namespace
} // namespace quor::testing
