// What the main window shows follows the caret and the page: the caret's
// place in the status bar, the character and paragraph buttons, no caret in
// preview; the formatting shortcuts; the keyboard going back to the text after
// a toolbar command; a minimum size that keeps the page usable.
#include "MainWindowFixture.h"

#include "core/base/IFontMetrics.h"
#include "core/model/styles/TMyFont.h"
#include "core/model/styles/Units.h"
#include "core/textengine/ParagraphLayout.h"
#include "core/textengine/TUVAParaAttributes.h"
#include "core/textengine/TUVATextAttributes.h"
#include "gui/textengine/TUVAcursor.h"

#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace quor::testing {
namespace {

// Fixture that, on top of MainWindowTest's setup, makes the window active with the keyboard on the
// page box. Its helpers read the caret as the status panel writes it, turn a character position
// into a click point, find an action's toolbar button and read whether an action is checked.
class MainWindowIndicators : public MainWindowTest {
protected:
    // QApplication::focusWidget reports a widget only while its window is active, so the focus
    // checks and key clicks in these tests depend on the activation done here.
    void SetUp() override
    {
        // The base setup runs first, because m_window does not exist before it.
        MainWindowTest::SetUp();
        QApplication::setActiveWindow(m_window.get());
        Box()->setFocus();
        // Settle comes after activation and focus, so each test starts once those changes have
        // been processed.
        Settle();
    }

    // "paragraph: index" of the caret, or of the selection's start.
    QString CaretText() const
    {
        const TUVAboxEditor& e = Box()->Editor();
        // With a selection, the start is reported and not the moving end. Dragging from 1:2 back
        // to 0:1 therefore reads "0: 1", which is what the status panel must match.
        const TCaretPos p = e.HasSelection() ? e.SelectionStart() : e.Caret();
        // Paragraph 0 and index 3, for example, give "0: 3", the same form the status panel uses.
        return QStringLiteral("%1: %2").arg(p.paragraph).arg(p.index);
    }

    // The point lies 2 pixels right of the caret's x and halfway down its height, so a click lands
    // inside the character's cell rather than on its left edge. A caret at x 40, y 10 and height
    // 16 gives (42, 18).
    QPoint CharPoint(int para, int index) const
    {
        const TCaretPos c = Box()->Model().CaretAt(para, index);
        return {c.x + 2, c.y + c.height / 2};
    }

    // Clicks go through the real toolbar widget, as a user's would, so focus handling after a
    // button press is exercised too.
    QWidget* ButtonOf(const char* action) const
    {
        QAction* a = m_window->Action(QString::fromLatin1(action));
        // The first toolbar holding the action supplies the widget; if no toolbar holds it, the
        // result is null.
        for (QToolBar* bar : m_window->findChildren<QToolBar*>())
            if (bar->actions().contains(a))
                return bar->widgetForAction(a);
        return nullptr;
    }

    // The window keeps these checkable actions in step with the formatting at the caret, so
    // reading the checked state checks the indicator.
    bool Checked(const char* action) const { return m_window->Action(QString::fromLatin1(action))->isChecked(); }
};

TEST_F(MainWindowIndicators, CaretPanelFollowsClicksTypingAndSelections)
{
    // Each step acts on the box, then status panel 0 must show the expected text and agree with
    // the editor's own caret.
    struct Step {
        const char* name;
        std::function<void(TUVAbox*)> act;
        const char* panel;
    } steps[] = {
        {"click", [this](TUVAbox* b) { QTest::mouseClick(b, Qt::LeftButton, {}, CharPoint(0, 3)); }, "0: 3"},
        {"typing", [](TUVAbox* b) { QTest::keyClicks(b, QStringLiteral("xyz")); }, "0: 6"},
        {"backspace", [](TUVAbox* b) { QTest::keyClick(b, Qt::Key_Backspace); }, "0: 5"},
        {"shift+home", [](TUVAbox* b) { QTest::keyClick(b, Qt::Key_Home, Qt::ShiftModifier); }, "0: 0"},
        {"click in the next paragraph", [this](TUVAbox* b) { QTest::mouseClick(b, Qt::LeftButton, {}, CharPoint(1, 2)); }, "1: 2"},
        {"drag back to the first", [this](TUVAbox* b) {
             // The press at 1:2 is not released, so the following move counts as a drag.
             QTest::mousePress(b, Qt::LeftButton, {}, CharPoint(1, 2));
             // The move carries Qt::LeftButton in its buttons, so the box extends the selection
             // from 1:2 back to 0:1.
             QMouseEvent move(QEvent::MouseMove, QPointF(CharPoint(0, 1)), b->mapToGlobal(QPointF(CharPoint(0, 1))),
                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
             // sendEvent delivers the move at once, before the Settle in the loop.
             QApplication::sendEvent(b, &move);
         }, "0: 1"},
    };
    // Steps run in order on one box. Clicking at 0:3 and typing "xyz" gives 0:6, backspace gives
    // 0:5, and Shift+Home selects back to 0:0, whose start is shown.
    for (const Step& s : steps) {
        s.act(Box());
        // The panel is read only after pending updates have run.
        Settle();
        EXPECT_EQ(m_window->StatusText(0), QString::fromLatin1(s.panel)) << s.name;
        // Comparing with CaretText ties the panel to the editor's real state, not just to the
        // expected string.
        EXPECT_EQ(m_window->StatusText(0), CaretText()) << s.name;
    }
}

TEST_F(MainWindowIndicators, ButtonsFollowThePageReachedByALink)
{
    // Page 1: a centred, numbered heading in bold; page 0 stays plain.
    {
        // A separate TUVAset rewrites page 1 on disk, and the window reopens the file afterwards.
        TUVAset doc;
        ASSERT_TRUE(doc.LoadFromFile(m_path));
        doc.GetPage(1)->SetText("<Z S0 A2 N6 ><Y y1 >Heading<Z S0 >" + RefTag(2) + "next<%>");
        doc.SetModified(true);
        ASSERT_TRUE(doc.SaveToFile(m_path));
    }
    // Reopening shows the changed file at its cover, page 0, whose indicators are checked first.
    m_window->OpenHypertext(m_path);
    Settle();
    // The plain cover starts with left alignment and without bold.
    EXPECT_TRUE(Checked("LeftAlign"));
    EXPECT_FALSE(Checked("BoldButton"));

    // The heading page is reached both from preview and from edit mode. The indicators must be
    // right either way.
    struct Way {
        const char* name;
        bool preview;
    } ways[] = {{"followed in preview", true}, {"followed in edit mode", false}};
    for (const Way& w : ways) {
        // Each pass starts at the cover, so the link leads from page 0 and BPrecedente has page 0
        // to go back to.
        m_window->GoToCover();
        Settle();
        // EditButton is a toggle: the first trigger goes to preview, and the one after the link
        // comes back to edit mode.
        if (w.preview)
            Trigger("EditButton");
        FollowFirstLink();
        ASSERT_EQ(Page(), 1) << w.name;
        if (w.preview)
            Trigger("EditButton");
        // Both ways check the buttons in edit mode, so the preview pass must have switched back
        // first.
        ASSERT_TRUE(m_window->EditMode());
        EXPECT_TRUE(Checked("CenterAlign")) << w.name;
        EXPECT_FALSE(Checked("LeftAlign")) << w.name;
        EXPECT_TRUE(Checked("NumberButton")) << w.name;
        EXPECT_TRUE(Checked("BoldButton")) << w.name;   // the caret stands before "Heading"
        // On arrival the caret stands at the very start of page 1.
        EXPECT_EQ(m_window->StatusText(0), QStringLiteral("0: 0")) << w.name;
        // And back through the history: the plain page again.
        Trigger("BPrecedente");
        // Going back through the history must also refresh the buttons for the plain page.
        ASSERT_EQ(Page(), 0) << w.name;
        EXPECT_TRUE(Checked("LeftAlign")) << w.name;
        EXPECT_FALSE(Checked("NumberButton")) << w.name;
        EXPECT_FALSE(Checked("BoldButton")) << w.name;
    }
}

// Each formatting row of the command table, clicked in turn on a selection:
// what the box holds afterwards and which checkable row shows it.
TEST_F(MainWindowIndicators, FormattingRowsApplyTheValuesTheyName)
{
    using Holds = std::function<bool(TUVAboxEditor&)>;
    // Styles are bits of one value, so italic stays checked when underline is added on top of it.
    const auto style = [](int bit) -> Holds { return [bit](TUVAboxEditor& e) { return (e.TextAttributes().Style() & bit) != 0; }; };
    const auto align = [](int a) -> Holds { return [a](TUVAboxEditor& e) { return e.ParaAttributes().Alignment() == a; }; };
    const auto numbering = [](int n) -> Holds { return [n](TUVAboxEditor& e) { return e.ParaAttributes().Numbering() == n; }; };
    const auto position = [](int p) -> Holds { return [p](TUVAboxEditor& e) { return e.TextAttributes().Position() == p; }; };
    const auto indentMm = [](float mm) -> Holds {
        // The unit must be millimetres as well, so an indent stored in another unit with a
        // matching number still fails.
        return [mm](TUVAboxEditor& e) {
            // Stored in whole pixels: within a pixel of the millimetres asked for.
            return e.ParaAttributes().Unit() == kUnitMillimetres && std::abs(e.ParaAttributes().LeftIndent() - mm) < 0.3f;
        };
    };
    using Names = std::vector<const char*>;
    // Each row triggers one action, checks what the box now holds, then checks the listed rows as
    // checked or unchecked.
    const struct Row {
        const char* action;
        Holds holds;
        Names checked;     // checkable rows that show checked afterwards
        Names unchecked;   // and some that must not
    } rows[] = {
        // Indents first: numbering moves them to hang the number.
        {"AumentaRientroButton", indentMm(10), {}, {}},
        {"AumentaRientroButton", indentMm(20), {}, {}},
        {"RiduciRientroButton", indentMm(10), {}, {}},
        {"RiduciRientroButton", indentMm(0), {}, {}},
        {"RiduciRientroButton", indentMm(0), {}, {}},   // never below 0
        {"ItalicButton", style(kFontItalic), {"ItalicButton"}, {"BoldButton"}},
        {"UnderlineButton", style(kFontUnderline), {"ItalicButton", "UnderlineButton"}, {}},
        {"RightAlign", align(kAlignRight), {"RightAlign"}, {"LeftAlign", "CenterAlign"}},
        {"CenterAlign", align(kAlignCentre), {"CenterAlign"}, {"LeftAlign", "RightAlign"}},
        {"LeftAlign", align(kAlignLeft), {"LeftAlign"}, {"CenterAlign", "RightAlign"}},
        {"BulletsButton", numbering(kNumberingBullet), {"BulletsButton"}, {"NumberButton"}},
        {"NumberButton", numbering(kNumberingNumbered), {"NumberButton"}, {"BulletsButton"}},
        {"NumberButton", numbering(kNumberingNone), {}, {"NumberButton", "BulletsButton"}},   // a second click: off
        {"Apice1", position(kPositionSuperscript), {}, {}},
        {"Pedice1", position(kPositionSubscript), {}, {}},
        {"Normale1", position(kPositionNormal), {}, {}},
    };
    // Characters 0 to 4 of paragraph 0 stay selected for every row.
    Box()->Editor().Select(0, 0, 0, 4);
    Box()->Editor().ParaAttributes().SetLeftIndent(0);   // the style's indent out of the way
    // Rows build on one another. The indent goes 10, 20, 10, 0 and stays at 0, ten millimetres a
    // step. Alignments replace each other, and a second NumberButton turns numbering off.
    for (const Row& r : rows) {
        Trigger(r.action);
        EXPECT_TRUE(r.holds(Box()->Editor())) << r.action;
        for (const char* name : r.checked)
            EXPECT_TRUE(Checked(name)) << r.action << " shows " << name;
        for (const char* name : r.unchecked)
            EXPECT_FALSE(Checked(name)) << r.action << " shows " << name;
    }
    // Formatting counts as a change to the page, which status panel 2 shows.
    EXPECT_EQ(m_window->StatusText(2), QStringLiteral("P modified"));
}

TEST_F(MainWindowIndicators, PreviewShowsNoCaret)
{
    // In edit mode the caret blinks; this is the starting point.
    ASSERT_TRUE(Box()->Caret().Blinking());
    // Switching to preview must stop the caret.
    Trigger("EditButton");
    EXPECT_FALSE(Box()->Caret().Blinking());
    EXPECT_FALSE(Box()->Caret().Shown());
    // A click in preview still does not bring the caret back.
    QTest::mouseClick(Box(), Qt::LeftButton, {}, CharPoint(0, 2));
    Settle();
    EXPECT_FALSE(Box()->Caret().Shown());
    FollowFirstLink();   // the next page's box, in preview from the start
    ASSERT_EQ(Page(), 1);
    EXPECT_FALSE(Box()->Caret().Blinking());
    EXPECT_FALSE(Box()->Caret().Shown());
    // Returning to edit mode starts the caret blinking again.
    Trigger("EditButton");
    EXPECT_TRUE(Box()->Caret().Blinking());
}

TEST_F(MainWindowIndicators, CtrlBAndCtrlUFormatTheSelection)
{
    Box()->Editor().Select(0, 0, 0, 4);   // "Page"
    struct Key {
        Qt::Key key;
        const char* style; // the run's style bits as written
        bool bold;
        bool underline;
    } keys[] = {{Qt::Key_B, "y1 ", true, false}, {Qt::Key_U, "y5 ", true, true}, {Qt::Key_B, "y4 ", false, true}};
    for (const Key& k : keys) {
        QTest::keyClick(Box(), k.key, Qt::ControlModifier);
        Settle();
        // The check looks for the style as written in the box's text, not through the editor's
        // attributes.
        EXPECT_NE(BoxText().find(k.style), std::string::npos) << k.style << " " << BoxText();
        EXPECT_EQ(Checked("BoldButton"), k.bold) << k.style;
        EXPECT_EQ(Checked("UnderlineButton"), k.underline) << k.style;
        // The selection must survive each shortcut, or the next key would format nothing.
        EXPECT_TRUE(Box()->Editor().HasSelection());
    }
    // Ctrl+I stays with the picture command.
    EXPECT_EQ(m_window->Action("Immagine1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    // The underline caption must be just "U".
    EXPECT_EQ(m_window->Action("UnderlineButton")->text(), QStringLiteral("U"));
}

TEST_F(MainWindowIndicators, ToolbarCommandsGiveTheKeyboardBackToTheText)
{
    // Each use is a way of running a command from outside the text, after which the keyboard must
    // be back in the box.
    struct Use {
        const char* name;
        std::function<void()> act;
    } uses[] = {
        {"Bold button", [this] { QTest::mouseClick(ButtonOf("BoldButton"), Qt::LeftButton); }},
        {"Centre button", [this] { QTest::mouseClick(ButtonOf("CenterAlign"), Qt::LeftButton); }},
        {"Cover button", [this] { QTest::mouseClick(ButtonOf("BCopertina"), Qt::LeftButton); }},
        {"Edit button: preview", [this] { QTest::mouseClick(ButtonOf("EditButton"), Qt::LeftButton); }},
        {"Edit button: edit again", [this] { QTest::mouseClick(ButtonOf("EditButton"), Qt::LeftButton); }},
        {"Save all button", [this] { QTest::mouseClick(ButtonOf("BSaveAll"), Qt::LeftButton); }},
        {"history entry", [this] { emit m_window->HistoryCombo()->activated(0); }},
        {"page number and Enter", [this] {
             // Focus goes to the spin first, so Return reaches it as the user's Enter would.
             m_window->PageNumber()->setFocus();
             m_window->PageNumber()->setValue(1);
             QTest::keyClick(m_window->PageNumber(), Qt::Key_Return);
         }},
    };
    for (const Use& u : uses) {
        // The user was in the history combo before.
        m_window->HistoryCombo()->setFocus();
        Settle();
        // The focus must start away from the box, so the final check proves that the command moved
        // it.
        ASSERT_TRUE(m_window->HistoryCombo()->hasFocus()) << u.name;
        u.act();
        Settle();
        // QApplication::focusWidget must be the box itself, not just some child of the window.
        EXPECT_EQ(QApplication::focusWidget(), Box()) << u.name;
    }
}

TEST_F(MainWindowIndicators, MinimumSizeKeepsTheToolbarsAndAUsablePage)
{
    // A 1 by 1 request is clamped by Qt to the window's minimum size, which the next checks
    // inspect.
    m_window->resize(1, 1);
    Settle();
    const QSize min = m_window->minimumSize();
    EXPECT_EQ(m_window->size(), min);
    // The page area must keep at least the fixed minimum width and height.
    EXPECT_GE(Editor()->width(), kMinPageWidth);
    EXPECT_GE(Editor()->height(), kMinPageHeight);
    for (QToolBar* bar : m_window->findChildren<QToolBar*>()) {
        // Hidden toolbars take no room, so they are not checked.
        if (!bar->isVisible())
            continue;
        // A visible toolbar must fit inside the window.
        EXPECT_TRUE(m_window->rect().contains(bar->geometry())) << bar->objectName().toStdString();
        // It must also not be squeezed below the width it asks for.
        EXPECT_GE(bar->width(), bar->minimumSizeHint().width()) << bar->objectName().toStdString();
        // The page lies below every toolbar row.
        EXPECT_GE(Editor()->y(), bar->geometry().bottom()) << bar->objectName().toStdString();
    }
}

} // namespace
} // namespace quor::testing
