// The property list: declaring properties, editing values through the
// in-place editors, and what it writes back.
#include "gui/model/TZuPropList.h"

#include "core/base/ByteWriter.h"
#include "core/base/IMessages.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace quor {
namespace {

// Records every message text the list shows and answers each with Ok, so a test can check which
// messages appeared, or that none did, without any dialog waiting for a reply.
class Recorded : public IMessages {
public:
    Answer Show(MessageKind, std::string_view text) override
    {
        shown.emplace_back(text);
        return Answer::Ok;
    }
    std::vector<std::string> shown;
};

// Builds the byte layout the list loads: a 32-bit count from ByteWriter, then the CRLF-separated
// lines; for example Text(2, "A\r\n1\r\n") holds the count 2, then one name line and one type
// line.
std::vector<std::uint8_t> Text(std::int32_t count, std::string_view lines)
{
    ByteWriter w;
    w.I32(count);
    w.Text(lines);
    return std::move(w.Data());
}

std::string AsString(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Expected save output is built the same way, so a comparison checks the count field as well as
// the line text, byte for byte.
std::string Saved(std::int32_t count, std::string_view lines)
{
    return AsString(Text(count, lines));
}

struct Fixture {
    Fixture()
    {
        // The recorder is attached before anything is loaded, so warnings raised while loading,
        // such as "incorrect usage", land in messages.shown.
        list.Messages = &messages;
        // A fixed size and a shown widget give the viewport a real width, which the divider
        // position and the in-place editors depend on.
        list.resize(300, 200);
        list.show();
    }
    // Acts like a user replacing a cell: choosing the row and column places the editor there,
    // select-all and Backspace clear it, the text is typed, and Return commits it; an empty text
    // commits an emptied editor.
    void Type(int row, int column, const QString& text)
    {
        list.setCurrentRow(row);
        list.SetActiveColumn(column);
        list.Edit()->setFocus();
        list.Edit()->selectAll();
        QTest::keyClick(list.Edit(), Qt::Key_Backspace);
        QTest::keyClicks(list.Edit(), text);
        QTest::keyClick(list.Edit(), Qt::Key_Return);
    }
    // Declared before list, so it is destroyed after list and still exists whenever list can use
    // the pointer set in the constructor.
    Recorded messages;
    TZuPropList list;
};

TEST(PropList, EdgeCases)
{
    // Four declarations in this order: Zeta type 1, Font type 4, Alpha type 1, Pic type 7; the
    // count 8 is the number of lines, two per property.
    const std::vector<std::uint8_t> defs = Text(8, "Zeta\r\n1\r\nFont\r\n4\r\nAlpha\r\n1\r\nPic\r\n7\r\n");
    struct Case {
        const char* what;
        TZuPropListType kind;
        std::vector<std::uint8_t> values;     // loaded after the definitions (edit mode)
        std::function<void(Fixture&)> act;
        std::string expectSaved;              // values text (edit mode) or definitions text (declare mode)
    } cases[] = {
        {"a count of 6 over 4 lines gives two values", pgPropEdit,
         Text(6, "zeta\r\nz\r\nalpha\r\na\r\n"), nullptr,
         Saved(8, "alpha\r\na\r\nfont\r\n\r\npic\r\n\r\nzeta\r\nz\r\n")},
        {"a name in another case sets the property", pgPropEdit, Text(2, "ZeTa\r\nzz\r\n"), nullptr,
         Saved(8, "alpha\r\n\r\nfont\r\n\r\npic\r\n\r\nzeta\r\nzz\r\n")},
        {"saving goes by lower-case name, whatever the declaration order", pgPropEdit, Text(0, ""),
         [](Fixture& f) { f.Type(3, 1, "last"); },
         Saved(8, "alpha\r\n\r\nfont\r\n\r\npic\r\n\r\nzeta\r\nlast\r\n")},
        {"an empty font becomes the default once its editor is shown", pgPropEdit, Text(0, ""),
         [](Fixture& f) { f.list.setCurrentRow(1); },
         Saved(8, "alpha\r\n\r\nfont\r\nTimes New Roman\r\npic\r\n\r\nzeta\r\n\r\n")},
        {"a typed line break is saved as a blank", pgPropEdit, Text(0, ""),
         [](Fixture& f) { f.list.Loader().Find("alpha")->value = "a\r\nb"; },
         Saved(8, "alpha\r\na  b\r\nfont\r\n\r\npic\r\n\r\nzeta\r\n\r\n")},
        {"fewer than 4 bytes of values change nothing", pgPropEdit, std::vector<std::uint8_t>{6, 0},
         nullptr, Saved(8, "alpha\r\n\r\nfont\r\n\r\npic\r\n\r\nzeta\r\n\r\n")},
        {"declared names are cleaned and kept unique", pgPropCreate, {},
         [](Fixture& f) {
             // Rows are sorted by name, not by declaration, so row 0 is Alpha; the expected text
             // shows "9a b!" cleaned to "_a_b_", with the leading digit, the blank and the "!"
             // each turned into an underscore.
             f.Type(0, 0, "9a b!");    // Alpha
             // The same text on Font would clash with Alpha's new name, and the expected text
             // shows it saved as "_a_b_1".
             f.Type(1, 0, "9a b!");    // Font
             // An empty name is saved as "NewProperty"; the saved definitions keep the declaration
             // order Zeta, Font, Alpha, Pic, whatever the row order.
             f.Type(2, 0, "");         // Pic
         },
         Saved(8, "Zeta\r\n1\r\n_a_b_1\r\n4\r\n_a_b_\r\n1\r\nNewProperty\r\n7\r\n")},
        {"a type chosen in the combo box", pgPropCreate, {},
         [](Fixture& f) {
             // Row 0 is Alpha; column 1 is the type column, where the type combo box is placed.
             f.list.setCurrentRow(0);
             f.list.SetActiveColumn(1);
             // The entry is found by its text, so the test does not rely on the order of the
             // combo's items; the expected output shows Alpha's type becoming 3.
             const int at = f.list.TypeCombo()->findText("Color");
             f.list.TypeCombo()->setCurrentIndex(at);
             // Setting the index and emitting activated together reproduce a user's pick, so the
             // list's handler reads the chosen entry.
             emit f.list.TypeCombo()->activated(at);
         },
         Saved(8, "Zeta\r\n1\r\nFont\r\n4\r\nAlpha\r\n3\r\nPic\r\n7\r\n")},
    };
    // Each case builds a new Fixture, so neither the recorded messages nor the list state carry
    // over from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        // The kind is set before the definitions are loaded; values are loaded only in edit mode,
        // since the next test shows that loading values in the default kind reports "incorrect
        // usage".
        f.list.SetKind(c.kind);
        f.list.LoadDefinitions(defs);
        if (c.kind == pgPropEdit)
            f.list.LoadValues(c.values);
        if (c.act)
            c.act(f);
        // Edit mode is checked against the saved values and declare mode against the saved
        // definitions; in the first case a count of 6 over four lines yields two values, merged
        // into all four properties and written back with count 8.
        EXPECT_EQ(AsString(c.kind == pgPropEdit ? f.list.SaveValues() : f.list.SaveDefinitions()), c.expectSaved);
        // No case may report anything, not even the one whose values are too short to read.
        EXPECT_TRUE(f.messages.shown.empty());
    }
}

TEST(PropList, ValuesInDeclareModeAreIncorrectUsage)
{
    Fixture f;
    // SetKind is never called here, so the list keeps its default kind, in which values are
    // refused.
    f.list.LoadDefinitions(Text(2, "A\r\n1\r\n"));
    f.list.LoadValues(Text(2, "a\r\nx\r\n"));
    EXPECT_TRUE(f.list.SaveValues().empty());
    // Loading and saving each report once, which gives two identical texts.
    EXPECT_EQ(f.messages.shown, (std::vector<std::string>{"incorrect usage", "incorrect usage"}));
    // Find is given the lower-case name "a" for the property declared as "A", and its value stays
    // empty after the refused load.
    EXPECT_EQ(f.list.Loader().Find("a")->value, "");

    // A definitions text too short for its count leaves an empty list.
    f.list.LoadDefinitions(std::vector<std::uint8_t>{2, 0, 0});
    // Three bytes cannot hold the full 32-bit count, so nothing is declared.
    EXPECT_EQ(f.list.count(), 0);
}

TEST(PropList, ObjectValuesGoThroughTheHost)
{
    Fixture f;
    f.list.SetKind(pgPropEdit);
    // Page is type 6 and Colour type 3; sorting by name puts Colour in row 0 and Page in row 1.
    f.list.LoadDefinitions(Text(4, "Page\r\n6\r\nColour\r\n3\r\n"));
    f.list.LoadValues(Text(4, "page\r\n12\r\ncolour\r\n#00FF7f\r\n"));
    f.list.setCurrentRow(1);
    ASSERT_EQ(f.list.Selected()->name, "Page");
    // Without OnGetName the shown text is "val." and the value.
    EXPECT_EQ(f.list.Edit()->text(), "val.12");
    // The object value can't be typed: the field is read-only and the visible object button leads
    // the edit through the host callbacks.
    EXPECT_TRUE(f.list.Edit()->isReadOnly());
    EXPECT_FALSE(f.list.ObjectButton()->isHidden());

    int shown = 0;
    // Only "at least once" is checked later, so the count doesn't fix how often OnShowObj fires.
    f.list.OnShowObj = [&](TZuPropList*, TZuPropList::TProp&) { ++shown; };
    f.list.OnGetName = [](TZuPropList*, const std::string& value, std::string& text) { text = "Page " + value; };
    f.list.OnEdit = [](TZuPropList*, TZuPropList::TProp& p) { p.value = "-1"; };
    // The click runs OnEdit, which stores "-1", and the shown text is then rebuilt through
    // OnGetName as "Page -1".
    QTest::mouseClick(f.list.ObjectButton(), Qt::LeftButton);
    EXPECT_EQ(f.list.Loader().Find("page")->value, "-1");
    EXPECT_EQ(f.list.Edit()->text(), "Page -1");
    EXPECT_GE(shown, 1);

    // A double click left of the divider chooses nothing.
    f.list.OnEdit = [](TZuPropList*, TZuPropList::TProp& p) { p.value = "99"; };
    // x = 5 lies left of the divider, which starts at half the viewport width, so the double click
    // lands in the name column.
    const QRect row = f.list.visualItemRect(f.list.currentItem());
    QTest::mouseDClick(f.list.viewport(), Qt::LeftButton, {}, QPoint(5, row.center().y()));
    EXPECT_EQ(f.list.Loader().Find("page")->value, "-1");

    // A colour reads back as its six upper-case digits; a short one is black.
    f.list.setCurrentRow(0);
    // Row 0 is Colour; column 1 shows the colour combo box instead of the text field.
    f.list.SetActiveColumn(1);
    EXPECT_FALSE(f.list.ColorCombo()->isHidden());
    const int red = f.list.ColorCombo()->findText("Red");
    // Picking "Red" stores the value as "#FF0000".
    emit f.list.ColorCombo()->activated(red);
    EXPECT_EQ(f.list.Loader().Find("colour")->value, "#FF0000");
    // Lower-case hex digits are accepted: "7f" reads as 127.
    EXPECT_EQ(TZuPropList::ColorOfValue("#00FF7f"), QColor(0, 255, 127));
    // "#FFF" holds three digits instead of six, and reads as black rather than as a short form.
    EXPECT_EQ(TZuPropList::ColorOfValue("#FFF"), QColor(Qt::black));
}

TEST(PropList, DividerKeepsClearOfTheEdgesAndResetsOnResize)
{
    Fixture f;
    f.list.LoadDefinitions(Text(2, "A\r\n1\r\n"));
    const int width = f.list.viewport()->width();
    // The divider starts at half the viewport width.
    EXPECT_EQ(f.list.Divider(), width / 2);
    const int y = f.list.visualItemRect(f.list.item(0)).center().y();
    // Pressing 2 pixels right of the divider grabs it for dragging.
    QTest::mousePress(f.list.viewport(), Qt::LeftButton, {}, QPoint(width / 2 + 2, y));
    // The move event is built by hand so that its button state carries the held left button during
    // the drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, y), f.list.viewport()->mapToGlobal(QPointF(3, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.list.viewport(), &move);
    // The drag to x = 3 stops at 20, so the divider keeps at least 20 pixels from the left edge.
    EXPECT_EQ(f.list.Divider(), 20);
    // Editors are hidden while the divider is dragged and shown again once the button is released.
    EXPECT_TRUE(f.list.TypeCombo()->isHidden());
    QTest::mouseRelease(f.list.viewport(), Qt::LeftButton, {}, QPoint(3, y));
    EXPECT_FALSE(f.list.TypeCombo()->isHidden());

    f.list.resize(400, 200);
    // Processing events delivers the resize, after which the divider returns to half the new width
    // and the dragged position is dropped.
    QApplication::processEvents();
    EXPECT_EQ(f.list.Divider(), f.list.viewport()->width() / 2);
}

} // namespace
} // namespace quor
