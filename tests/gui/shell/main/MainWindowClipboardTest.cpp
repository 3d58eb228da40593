// The Edit menu's clipboard commands: their keys, Paste following the
// clipboard, Ctrl with X, C and V, and preview, where only Copy acts.
#include "MainWindowFixture.h"

#include <QClipboard>
#include <QMimeData>

namespace quor::testing {
namespace {

class MainWindowClipboard : public MainWindowTest {
protected:
    // Sends the key with Control to the current box, then settles so the command and the enabled
    // states are updated.
    void Ctrl(Qt::Key key)
    {
        QTest::keyClick(Box(), key, Qt::ControlModifier);
        Settle();
    }
    // Selects "Page" at the start of the page text.
    void SelectWord()
    {
        Box()->setFocus();
        // Selects columns 0 to 4 of the first paragraph, whose text is "Page 0".
        Box()->Editor().Select(Box()->Model().FirstOwn(), 0, Box()->Model().FirstOwn(), 4);
    }
};

TEST_F(MainWindowClipboard, CommandsCarryTheirKeysAndPasteFollowsTheClipboard)
{
    const std::pair<const char*, const char*> keys[] = {
        {"EditCutItem", "Shift+Del"}, {"EditCopyItem", "Ctrl+Ins"}, {"EditPasteItem", "Shift+Ins"}};
    for (const auto& [name, key] : keys) {
        QAction* a = m_window->Action(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(key))) << name;
    }
    QAction* paste = m_window->Action("EditPasteItem");
    // Paste is disabled while the clipboard is empty and enabled once it holds text.
    QApplication::clipboard()->clear();
    Settle();
    EXPECT_FALSE(paste->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("x"));
    Settle();
    EXPECT_TRUE(paste->isEnabled());
    // The first trigger leaves edit mode, which disables Paste even though the clipboard holds
    // text. The second trigger restores it.
    Trigger("SolaLettura1");
    EXPECT_FALSE(paste->isEnabled());
    Trigger("SolaLettura1");
    EXPECT_TRUE(paste->isEnabled());
}

TEST_F(MainWindowClipboard, CtrlKeysCutCopyAndPaste)
{
    SelectWord();
    Ctrl(Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Page"));
    Ctrl(Qt::Key_X);
    // Cut leaves " 0". The caret is then put at column 2, the end of that text, so the paste
    // appends "Page".
    EXPECT_EQ(Box()->Model().At(Box()->Model().FirstOwn()).Text(), " 0");
    Box()->Editor().SetCaret(Box()->Model().FirstOwn(), 2);
    Ctrl(Qt::Key_V);
    EXPECT_EQ(Box()->Model().At(Box()->Model().FirstOwn()).Text(), " 0Page");
}

TEST_F(MainWindowClipboard, InPreviewOnlyCopyActs)
{
    Trigger("SolaLettura1");
    ASSERT_FALSE(m_window->EditMode());
    SelectWord();
    QApplication::clipboard()->setText(QStringLiteral("other"));
    // In preview, Cut leaves the clipboard as it was and Paste changes nothing. Copy still copies
    // "Page", and the text stays "Page 0".
    Ctrl(Qt::Key_X);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("other"));
    Ctrl(Qt::Key_V);
    Ctrl(Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Page"));
    EXPECT_EQ(Box()->Model().At(Box()->Model().FirstOwn()).Text(), "Page 0");
}

} // namespace
} // namespace quor::testing
