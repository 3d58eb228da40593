// The main window on the offscreen platform: documents, the save question,
// typing kept across page changes, saves and reloads, and command routing.
#include "MainWindowFixture.h"

#include "core/model/HeaderLayout.h"
#include "core/model/ObjectKind.h"
#include "core/shell/navigation/LinkRouting.h"
#include "core/textengine/TUVAParaAttributes.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSpinBox>
#include <QToolBar>

#include <cstdio>

namespace quor::testing {
namespace {

// The fixture's window starts on m_path. The title uses the file name a.uva, and edit mode and
// page 0 are shown.
TEST_F(MainWindowTest, OpensTheFileOnTheCommandLineAtItsCoverInEditMode)
{
    EXPECT_EQ(m_window->DocumentName(), m_path);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("a.uva - Quor"));
    EXPECT_TRUE(m_window->EditMode());
    EXPECT_EQ(Page(), 0);
    EXPECT_NE(BoxText().find("Page 0"), std::string::npos);
    EXPECT_EQ(m_window->History().Entries(), (std::vector<std::string>{"quor://" + m_path + "|0"}));
    EXPECT_EQ(m_window->Recent().Files().back(), m_path);
    // An empty panel 1 means the hypertext is unchanged. No message boxes came up either.
    EXPECT_TRUE(m_window->StatusText(1).isEmpty());
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(MainWindowTest, TypedTextSurvivesPageChangesSavesAndReloads)
{
    TypeAtEnd(QStringLiteral(" typed"));
    // Panel 2 reports a change to the page, not yet to the hypertext.
    EXPECT_EQ(m_window->StatusText(2), QStringLiteral("P modified"));

    // Another page and back: the text went into the hypertext.
    m_window->PageNumber()->setValue(2);
    // Emitting editingFinished makes the page change as if the user had left the spin.
    emit m_window->PageNumber()->editingFinished();
    Settle();
    EXPECT_EQ(Page(), 2);
    // Leaving the edited page commits it into the hypertext, which panel 1 now reports as
    // modified.
    EXPECT_EQ(m_window->StatusText(1), QStringLiteral("HY modified"));
    m_window->GoToCover();
    Settle();
    EXPECT_NE(BoxText().find("Page 0 typed"), std::string::npos);

    // Save all writes it to the file and keeps the page shown.
    TypeAtEnd(QStringLiteral("!"));
    Trigger("FileSaveItem");
    EXPECT_EQ(Page(), 0);
    // StoredPageText reads the file on disk, so this proves the write and not just the editor's
    // state.
    EXPECT_NE(StoredPageText(m_path, 0).find("Page 0 typed!"), std::string::npos);
    // After the save, both panels are clear again.
    EXPECT_TRUE(m_window->StatusText(1).isEmpty());
    EXPECT_TRUE(m_window->StatusText(2).isEmpty());

    // Typing goes on after the save, then a reload of the file keeps everything.
    TypeAtEnd(QStringLiteral("?"));
    Trigger("FileSaveItem");
    // Reopening reads the file back, so text typed after the first save must have been saved by
    // the second.
    m_window->OpenHypertext(m_path);
    Settle();
    EXPECT_NE(BoxText().find("Page 0 typed!?"), std::string::npos);
    EXPECT_NE(StoredPageText(m_path, 1).find("Page 1"), std::string::npos);
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(MainWindowTest, OpeningIsOneStep)
{
    const std::string other = WriteLinkedHypertext(FilePath("b.uva"), 2);
    // Work posted before the open belongs to the document that closes: it
    // neither runs while the file opens nor acts on the new document after.
    bool opening = false;
    bool ranDuringOpen = false;
    // The queued lambda records whether it runs while OpenHypertext is still inside its call.
    QMetaObject::invokeMethod(qApp, [&] { ranDuringOpen = opening; }, Qt::QueuedConnection);
    Editor()->PostGoToPage(2);   // a page of a.uva that b.uva does not have
    int clears = 0;
    TUVAset& doc = m_window->Document();
    // The wrapper keeps the previous handler, captured by value, and counts drops. The open must
    // drop the old pages exactly once.
    doc.OnDropPages = [&, dropPages = doc.OnDropPages] {
        ++clears;
        if (dropPages)
            dropPages();
    };
    // The flag is true only for the length of the call, so a lambda run after the open sees false.
    opening = true;
    m_window->OpenHypertext(other);
    opening = false;
    Settle();
    EXPECT_FALSE(ranDuringOpen);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(m_window->DocumentName(), other);
    // The posted jump to page 2 did not reach b.uva, which is shown at its cover.
    EXPECT_EQ(Page(), 0);
    // b.uva's two text objects are there, and the fresh document counts as unchanged.
    EXPECT_EQ(doc.ObjectCount(testoHtml), 2);
    EXPECT_FALSE(doc.Modified());
}

TEST_F(MainWindowTest, APageNumberPastThePagesGetsANewPageFromTheDocument)
{
    // The fixture's file has pages 0 to 2, that is, three text objects.
    m_window->PageNumber()->setValue(7);
    emit m_window->PageNumber()->editingFinished();
    Settle();
    // Asking for 7 adds just one page, at index 3, not pages up to 7, so the count becomes 4.
    EXPECT_EQ(Page(), 3);
    ASSERT_TRUE(m_window->Document().GetPage(3));
    EXPECT_EQ(m_window->Document().ObjectCount(testoHtml), 4);
    EXPECT_EQ(m_window->StatusText(1), QStringLiteral("HY modified"));
}

TEST_F(MainWindowTest, CloseAsksTheSaveQuestionOnlyForChanges)
{
    // With nothing changed, QuerySave agrees at once without asking.
    EXPECT_TRUE(m_window->QuerySave());   // nothing changed: no question
    EXPECT_TRUE(m_messages.Messages().empty());
    TypeAtEnd(QStringLiteral("x"));

    // Answers are queued for the next question the window asks.
    m_messages.QueueAnswer(Answer::Cancel);
    // Cancel stops the close: close returns false and the window stays visible.
    EXPECT_FALSE(m_window->close());
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].kind, MessageKind::YesNoCancel);
    EXPECT_EQ(m_messages.Messages()[0].text, "Save modifications to " + m_path + "?");
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_NE(BoxText().find("Page 0x"), std::string::npos);   // the typing is still there

    // Yes saves first, then the close goes ahead.
    m_messages.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(m_window->close());
    EXPECT_NE(StoredPageText(m_path, 0).find("Page 0x"), std::string::npos);
}

TEST_F(MainWindowTest, NoToTheSaveQuestionLeavesTheFileAsItWas)
{
    const std::string before = StoredPageText(m_path, 0);
    TypeAtEnd(QStringLiteral("lost"));
    m_messages.QueueAnswer(Answer::No);
    // No closes without writing, so the file keeps its earlier page text.
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(StoredPageText(m_path, 0), before);
}

TEST_F(MainWindowTest, FailedSaveIsReportedAndKeepsTheWorkUnsaved)
{
    TypeAtEnd(QStringLiteral(" unsaved"));
    const std::string nowhere = m_path + "/x.uva";   // a "folder" that is a file
    // The save fails because the path runs through a file.
    EXPECT_FALSE(m_window->SaveInFormat(nowhere, 1, true));
    ASSERT_FALSE(m_messages.Messages().empty());
    EXPECT_EQ(m_messages.Messages().back().kind, MessageKind::Error);
    // rfind at position 0 equal to 0 checks that the error text begins with this phrase.
    EXPECT_EQ(m_messages.Messages().back().text.rfind("Salvataggio non riuscito!", 0), 0u);
    // The document keeps its name and stays modified, and the typing remains.
    EXPECT_EQ(m_window->DocumentName(), m_path);
    EXPECT_EQ(m_window->StatusText(1), QStringLiteral("HY modified"));
    EXPECT_NE(BoxText().find("Page 0 unsaved"), std::string::npos);
    // The close question still comes, so nothing is lost silently.
    m_messages.QueueAnswer(Answer::Cancel);
    EXPECT_FALSE(m_window->close());
}

TEST_F(MainWindowTest, DamagedFileFallsBackToAnUntitledHypertext)
{
    const std::string bad = FilePath("bad.uva");
    {
        // Writes a short text file that cannot be read as a hypertext.
        std::FILE* f = std::fopen(bad.c_str(), "wb");
        std::fputs("MORVgarbage that is no hypertext", f);
        std::fclose(f);
    }
    m_window->OpenHypertext(bad);
    Settle();
    // The window falls back to a new untitled document instead of keeping the bad file.
    EXPECT_EQ(m_window->DocumentName(), "Untitled");
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Untitled - Quor"));
    // The bad file must not enter the recent files list.
    for (const auto& f : m_window->Recent().Files())
        EXPECT_NE(f, bad);
    EXPECT_TRUE(Box());   // a page to type on
}

TEST_F(MainWindowTest, SaveAllOnAnUntitledHypertextIsSaveAs)
{
    Trigger("FileNewItem");
    EXPECT_EQ(m_window->DocumentName(), "Untitled");
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Untitled - Quor"));
    TypeAtEnd(QStringLiteral("fresh"));
    const std::string target = FilePath("new.uva");
    // Sets the path the next file dialog answers with, so the save-as runs without a real dialog.
    m_window->SetNextDialogPath(QString::fromStdString(target));
    Trigger("FileSaveItem");
    EXPECT_EQ(m_window->DocumentName(), target);
    // The export prefix comes from the new file's stem, "new".
    EXPECT_EQ(m_window->Document().ExpPrefix(), "new");
    EXPECT_NE(StoredPageText(target, 0).find("fresh"), std::string::npos);
}

TEST_F(MainWindowTest, PreviewFollowsLinksAndPreviousReturns)
{
    Trigger("SolaLettura1");   // F11: read only
    EXPECT_FALSE(m_window->EditMode());
    EXPECT_TRUE(Box()->ReadOnly());
    FollowFirstLink();
    EXPECT_EQ(Page(), 1);
    FollowFirstLink();
    EXPECT_EQ(Page(), 2);
    // Three entries: pages 0, 1 and 2. At the last one there is nothing to go forward to.
    EXPECT_EQ(m_window->History().Entries().size(), 3u);
    EXPECT_FALSE(m_window->Action("Bseguente")->isEnabled());

    Trigger("BPrecedente");
    EXPECT_EQ(Page(), 1);
    // The menu's previous-page command steps back through the history just as BPrecedente does.
    Trigger("Paginaprecedente1");
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(m_window->Action("BPrecedente")->isEnabled());
    EXPECT_TRUE(m_window->Action("Bseguente")->isEnabled());
    // The combo mirrors the history, with its first entry selected.
    EXPECT_EQ(m_window->HistoryCombo()->currentIndex(), 0);
    EXPECT_EQ(m_window->HistoryCombo()->count(), 3);

    // A page visited from the first entry goes in just after it.
    m_window->PageNumber()->setValue(2);
    emit m_window->PageNumber()->editingFinished();
    Settle();
    EXPECT_EQ(m_window->History().Selected(), 1);
    EXPECT_EQ(m_window->History().Entries()[1], "quor://" + m_path + "|2");
    EXPECT_EQ(m_window->History().Entries().size(), 4u);
    // Nothing was changed by browsing.
    EXPECT_TRUE(m_window->StatusText(1).isEmpty());
}

TEST_F(MainWindowTest, HistoryEntryOfAnotherFileAsksFirstAndCancelStays)
{
    const std::string other = WriteLinkedHypertext(FilePath("b.uva"), 2);
    // Opening b.uva then a.uva puts both files in the history.
    m_window->OpenHypertext(other);
    Settle();
    m_window->OpenHypertext(m_path);
    Settle();
    TypeAtEnd(QStringLiteral("keep"));
    // The history holds b.uva|0 before a.uva|0.
    const auto& entries = m_window->History().Entries();
    ASSERT_GE(entries.size(), 2u);
    m_messages.QueueAnswer(Answer::Cancel);
    // Cancel refuses the navigation: it returns false, and a.uva stays open with its typing.
    EXPECT_FALSE(m_window->NavigateToAddress("quor://" + other + "|1"));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, kLoadNewFileQuestion);
    EXPECT_EQ(m_window->DocumentName(), m_path);
    EXPECT_NE(BoxText().find("keep"), std::string::npos);

    m_messages.QueueAnswer(Answer::Yes);   // saves a.uva, then opens b.uva at page 1
    EXPECT_TRUE(m_window->NavigateToAddress("quor://" + other + "|1"));
    EXPECT_EQ(m_window->DocumentName(), other);
    EXPECT_EQ(Page(), 1);
    // Yes saved a.uva with the typing before b.uva opened.
    EXPECT_NE(StoredPageText(m_path, 0).find("keep"), std::string::npos);
}

TEST_F(MainWindowTest, EditAndPreviewShowTheirCommands)
{
    QMenu* format = m_window->Menu("FormatMenu");
    QToolBar* parag = m_window->findChild<QToolBar*>(QStringLiteral("ToolbarParag"));
    ASSERT_TRUE(format && parag);
    EXPECT_TRUE(format->menuAction()->isVisible());
    EXPECT_TRUE(parag->isVisible());
    // Reloading the page is offered only in preview.
    EXPECT_FALSE(m_window->Action("Ricaricapagina1")->isVisible());
    Trigger("EditButton");   // the toggle button: up means preview
    EXPECT_FALSE(m_window->EditMode());
    EXPECT_FALSE(format->menuAction()->isVisible());
    EXPECT_FALSE(parag->isVisible());
    EXPECT_TRUE(m_window->Action("Ricaricapagina1")->isVisible());
    // The read-only command reflects the same state as the edit toggle, so triggering it returns
    // to edit mode.
    EXPECT_TRUE(m_window->Action("SolaLettura1")->isChecked());
    Trigger("SolaLettura1");
    EXPECT_TRUE(m_window->EditMode());
}

TEST_F(MainWindowTest, ProtectedHypertextOpensInPreviewAndAsksThePassword)
{
    {
        TUVAset doc;
        ASSERT_TRUE(doc.LoadFromFile(m_path));
        // The header marks the file read-only and stores the password.
        header::SetU8(doc.Header(), header::kReadOnly, 1);
        header::SetCounted(doc.Header(), header::kPassword, "secret");
        doc.SetModified(true);
        ASSERT_TRUE(doc.SaveToFile(m_path));
    }
    // Answers are used in order: a wrong password, a cancelled prompt, then the right one.
    std::vector<std::optional<std::string>> answers = {std::string("wrong"), std::nullopt, std::string("secret")};
    std::size_t asked = 0;
    // at() throws past the third answer, so any extra prompt would fail the test.
    m_window->AskPassword = [&]() { return answers.at(asked++); };
    m_window->OpenHypertext(m_path);
    Settle();
    EXPECT_FALSE(m_window->EditMode());
    EXPECT_EQ(asked, 0u);   // opening never asks

    // A wrong password keeps preview and reports it.
    Trigger("EditButton");
    EXPECT_FALSE(m_window->EditMode());
    EXPECT_EQ(m_messages.Texts().back(), "Password errata!");
    Trigger("SolaLettura1");   // cancelled: no message, still preview
    EXPECT_FALSE(m_window->EditMode());
    // The cancelled prompt added no message to the one already there.
    EXPECT_EQ(m_messages.Messages().size(), 1u);
    Trigger("SolaLettura1");
    EXPECT_TRUE(m_window->EditMode());
    EXPECT_EQ(asked, 3u);
}

TEST_F(MainWindowTest, CommandsCarryTheirShortcutsAndPendingOnesAreDisabled)
{
    const std::pair<const char*, const char*> keys[] = {
        {"FileNewItem", "Ctrl+N"},  {"FileOpenItem", "Ctrl+F12"},   {"FileSaveItem", "Ctrl+S"},
        {"FileExitItem", "Alt+X"},  {"Selezionabrano1", "Ctrl+F2"}, {"SolaLettura1", "F11"},
        {"Seguicollegamento1", "F9"}, {"Paginacorrente1", "Ctrl+A"}, {"Paginapiu1", "Ctrl++"},
        {"Paginameno1", "Ctrl+-"},  {"Cerca1", "Ctrl+F"},            {"Album1", "F12"},
    };
    for (const auto& [name, key] : keys) {
        QAction* a = m_window->Action(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        // The expected key is parsed from its text, so "Ctrl++" and "Ctrl+-" are compared as key
        // sequences.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(key))) << name;
    }
    // These commands are present in the menus but disabled.
    for (const char* pending : {"Cornicelibera1", "Simbolo1", "Immagine1", "Tabella1", "Barrestrumenti1"}) {
        QAction* a = m_window->Action(QString::fromLatin1(pending));
        ASSERT_TRUE(a) << pending;
        EXPECT_FALSE(a->isEnabled()) << pending;
    }
    // English captions from the localisation text.
    EXPECT_EQ(m_window->Action("FileSaveItem")->text(), QStringLiteral("&Save all"));
    EXPECT_EQ(m_window->Menu("HypertextMenu")->title(), QStringLiteral("&Hypertext"));
}

TEST_F(MainWindowTest, FormattingCommandsActOnTheBox)
{
    TUVAbox* box = Box();
    box->Editor().Select(0, 0, 0, 4);
    ASSERT_FALSE(m_window->Action("BoldButton")->isChecked());
    Trigger("BoldButton");   // checks the button: bold on
    EXPECT_NE(BoxText().find("y1"), std::string::npos);
    Trigger("CenterAlign");
    // Centring stores 2 as the paragraph's alignment.
    EXPECT_EQ(Box()->Editor().ParaAttributes().Alignment(), 2);
    EXPECT_EQ(m_window->StatusText(2), QStringLiteral("P modified"));
}

TEST_F(MainWindowTest, PageSpinClampsAndTurnsRedBeyondThePages)
{
    QSpinBox* spin = m_window->PageNumber();
    // Page 3 is past the file's pages 0 to 2, so the spin turns red.
    spin->setValue(3);
    EXPECT_TRUE(spin->styleSheet().contains(QStringLiteral("red")));
    spin->setValue(1);
    EXPECT_FALSE(spin->styleSheet().contains(QStringLiteral("red")));
    // From the spin's 1, PagePlusOne reaches page 2.
    m_window->PagePlusOne();
    Settle();
    EXPECT_EQ(Page(), 2);
    m_window->PageMinusOne();
    m_window->PageMinusOne();
    // Three steps back from 2 stop at 0, never below it.
    m_window->PageMinusOne();   // stays at 0
    Settle();
    EXPECT_EQ(Page(), 0);
}

TEST_F(MainWindowTest, DroppedFilesOpenOnlyAFirstHypertext)
{
    const std::string other = WriteLinkedHypertext(FilePath("c.uva"), 2);
    // The first dropped file is not a hypertext, so nothing opens, even though b.uva follows it.
    m_window->DropFiles({QStringLiteral("/nowhere/x.gif"), QString::fromStdString(other)});
    Settle();
    EXPECT_EQ(m_window->DocumentName(), m_path);
    // When the hypertext comes first, it opens, and the file after it is ignored.
    m_window->DropFiles({QString::fromStdString(other), QStringLiteral("/nowhere/x.gif")});
    Settle();
    EXPECT_EQ(m_window->DocumentName(), other);
}

TEST_F(MainWindowTest, BrowserPreviewExportsThePageAsAFileUrl)
{
    TypeAtEnd(QStringLiteral(" web"));
    const QString url = m_window->BrowserPreview(false, false);
    ASSERT_TRUE(url.startsWith(QStringLiteral("file:///"))) << url.toStdString();
    // The URL is turned back into a local path to read the exported page.
    const QString file = QUrl(url).toLocalFile();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    // The export holds the typing that was never saved to the hypertext file.
    EXPECT_TRUE(f.readAll().contains("Page 0 web"));
    // Committing the page for the export kept the typing in the editor.
    EXPECT_NE(BoxText().find("Page 0 web"), std::string::npos);
}

} // namespace
} // namespace quor::testing
