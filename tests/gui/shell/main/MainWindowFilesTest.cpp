// The main window opening files that are missing, damaged or no files at all,
// and saving over a file that opened damaged.
#include "MainWindowFixture.h"

#include "core/model/TUVAoggetto.h"
#include "core/model/links/LinkOperations.h"
#include "core/shell/navigation/ShellRules.h"
#include "gui/base/ScreenText.h"
#include "gui/conversion/TFexp.h"
#include "gui/shell/AppSettings.h"

#include <QMenu>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace quor::testing {
namespace {

namespace fs = std::filesystem;

std::vector<char> Bytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST_F(MainWindowTest, MissingFileOnTheCommandLineIsSaidThenTheLastFileOpens)
{
    AppSettings().WriteOption("LastFile", m_path);
    m_window->NewEmptyHypertext();
    m_messages.Clear();
    const std::string missing = FilePath("doesnotexist.uva");
    m_window->Start({missing});
    Settle();
    ASSERT_FALSE(m_messages.Messages().empty());
    EXPECT_EQ(m_messages.Messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(m_messages.Messages()[0].text, "File not found: " + missing);
    EXPECT_EQ(m_window->DocumentName(), m_path);
}

TEST_F(MainWindowTest, DamagedFileWarnsAndSavingOverItAsksFirst)
{
    // The last page's text runs past the end of the file.
    fs::resize_file(m_path, fs::file_size(m_path) - 5);
    const std::vector<char> damaged = Bytes(m_path);
    m_window->Document().MakeBackup = false;
    m_messages.Clear();
    m_window->OpenHypertext(m_path);
    Settle();
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(m_messages.Messages()[0].text,
              "The file is damaged: 1 object opens without its data, which lies beyond the end of the file or "
              "cannot be read: page 2 \"Title 2\".");
    EXPECT_EQ(m_window->DocumentName(), m_path);   // what could be read is open
    EXPECT_NE(BoxText().find("Page 0"), std::string::npos);

    // No keeps the damaged file as it is, without an error box.
    TypeAtEnd(QStringLiteral(" more"));
    m_messages.QueueAnswer(Answer::No);
    Trigger("FileSaveItem");
    ASSERT_EQ(m_messages.Messages().size(), 2u);
    EXPECT_EQ(m_messages.Messages()[1].kind, MessageKind::YesNo);
    EXPECT_EQ(m_messages.Messages()[1].text, DamagedSaveQuestion(m_path));
    EXPECT_EQ(Bytes(m_path), damaged);
    EXPECT_EQ(m_window->StatusText(2), QStringLiteral("P modified"));   // the typing is still unsaved

    // Yes saves, and the damaged file becomes the backup even with backups off.
    m_messages.QueueAnswer(Answer::Yes);
    Trigger("FileSaveItem");
    EXPECT_EQ(m_messages.Messages().size(), 3u);
    EXPECT_NE(StoredPageText(m_path, 0).find("Page 0 more"), std::string::npos);
    EXPECT_EQ(Bytes(FilePath("a.bak")), damaged);
    EXPECT_FALSE(m_window->Document().MakeBackup);

    // The file is whole now: saving again asks nothing.
    TypeAtEnd(QStringLiteral("!"));
    Trigger("FileSaveItem");
    EXPECT_EQ(m_messages.Messages().size(), 3u);
}

TEST_F(MainWindowTest, FifoOpensAsAnUnreadableFileWithoutWaiting)
{
    const std::string fifo = FilePath("pipe.uva");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    m_messages.Clear();
    m_window->OpenHypertext(fifo);
    Settle();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Error reading file:" + fifo});
    EXPECT_EQ(m_window->DocumentName(), "Untitled");
    for (const auto& f : m_window->Recent().Files())
        EXPECT_NE(f, fifo);
}

// Names are the file system's bytes (UTF-8 here): the title, the recent
// files, the export dialog and the messages show their characters.
TEST_F(MainWindowTest, NonAsciiFileNamesShowAsTheFileSystemHasThem)
{
    const std::string folder = FilePath("citt\xC3\xA0");   // città
    const std::string path = WriteLinkedHypertext(folder + "/perch\xC3\xA9.uva", 2);   // perché.uva
    m_window->OpenHypertext(path);
    Settle();
    EXPECT_EQ(m_window->DocumentName(), path);
    EXPECT_EQ(m_window->windowTitle(), QString::fromUtf8("perch\xC3\xA9.uva - Quor"));
    EXPECT_EQ(m_window->Menu("FileMenu")->actions().back()->text(), QString::fromUtf8(path.c_str()));

    // The export proposes the document's folder and says where it wrote.
    std::string proposed;
    QString status;
    m_window->RunExportDialog = [&](TFexp& dialog) {
        proposed = dialog.Folder();
        dialog.Export();
        status = dialog.StatusText();
    };
    Trigger("Esporta1");
    EXPECT_EQ(proposed, folder + "/");
    EXPECT_TRUE(status.startsWith(QStringLiteral("Export done: "))) << status.toStdString();
    EXPECT_TRUE(status.endsWith(QStringLiteral(" files written into ") + QString::fromUtf8((folder + "/").c_str())))
        << status.toStdString();
    ASSERT_TRUE(m_messages.Messages().empty());

    // Exporting again asks before replacing: the question names the folder.
    m_messages.QueueAnswer(Answer::No);
    Trigger("Esporta1");
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    const QString asked = screen::FromDocLines(m_messages.Messages()[0].text);
    EXPECT_TRUE(asked.contains(QStringLiteral(" files of this export already in \"") +
                               QString::fromUtf8((folder + "/").c_str()) + QStringLiteral("\" will be replaced:")))
        << asked.toStdString();

    // The save question names the file as the file system has it.
    TypeAtEnd(QStringLiteral("x"));
    m_messages.QueueAnswer(Answer::Cancel);
    EXPECT_FALSE(m_window->QuerySave());
    EXPECT_EQ(screen::FromDocLines(m_messages.Messages().back().text),
              QStringLiteral("Save modifications to ") + QString::fromUtf8(path.c_str()) + QStringLiteral("?"));
}

// A link's address is document text (Windows-1252); the file it names is
// found under the name the file system has for it.
TEST_F(MainWindowTest, AQuorLinkToANonAsciiFileNameOpensThatFile)
{
    const std::string other = WriteLinkedHypertext(FilePath("b\xC3\xA8.uva"), 2);   // bè.uva
    auto link = links::NewInternetLink(m_window->Document(), "quor:b\xE8.uva|1");
    m_window->EditorDoLink(Editor(), link.get());
    Settle();
    EXPECT_EQ(m_window->DocumentName(), other);
    EXPECT_EQ(Page(), 1);
    EXPECT_TRUE(m_messages.Messages().empty());
}

} // namespace
} // namespace quor::testing
