// FtpDialogTest.cpp: the FTP publish dialog against a server on 127.0.0.1:
// connecting to the stored configuration, the published revision, a publish
// from the list of files with the status line, the encryption shown, the
// empty-password refusal, and the main window's publish command.
#include "../../core/conversion/HtmlExportFixture.h"
#include "../../core/network/LoopbackFtpServer.h"

#include "gui/conversion/TUVAListHtmlToTx.h"
#include "../shell/main/MainWindowFixture.h"
#include "gui/network/TFftp.h"
#include "gui/network/TZuFTPlistView.h"
#include "gui/network/TZuFtpTxRxBar.h"
#include "gui/shell/AppSettings.h"
#include "core/shell/MemorySettingsStore.h"
#include "core/shell/NetworkSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>

namespace quor::testing {
namespace {

// What the dialog says, for failure messages.
std::string State(const TFftp& dialog)
{
    // Used in failure messages after a wait, so a timeout shows status, detail and revision
    // together.
    return "status \"" + dialog.StatusText().toStdString() + "\", detail \"" + dialog.DetailText().toStdString() +
           "\", revision \"" + dialog.RevisionLabel()->text().toStdString() + "\"";
}

class FtpDialogTest : public HtmlExportTest {
protected:
    void SetUp() override { SetAppSettings(&settings); }
    void TearDown() override { SetAppSettings(nullptr); }

    // Two pages and a picture, exported; the hypertext's file exists.
    void BuildSite()
    {
        // The prefix "site" names the exported files site_*, as the upload check below expects.
        doc.SetExpPrefix("site");
        TUVAoggetto* pic = AddPicture("photo.gif", "GIF89a-bytes");
        AddPage("<Z S0 >cover" + Ref(immagineNew, AddPlacement(pic)->Index()), "Cover");
        AddPage("<Z S0 >one", "One");
        const std::string file = (tmp.Path() / "site.uva").string();
        // The file only has to exist under the recorded name; its content is the single byte "x".
        std::ofstream(file) << "x";
        doc.RecordFileName(file);
        doc.SetModified(false);
        conv.ExportPath = (tmp.Path() / "TmpExpHtml").string();
        // Pages and resources are exported into TmpExpHtml in the temporary folder; the ref of
        // each exported resource becomes one item of the dialog's file list.
        ASSERT_TRUE(conv.ExportAllPages(resources));
        for (auto* obj : resources.Items())
            refs.push_back(obj->GetRef());
    }
    // Configuration 0 ("Loopback") for a server on 127.0.0.1:port; `fingerprint` accepted when given.
    void StoreConfiguration(int port, const std::string& fingerprint = {})
    {
        settings.WriteValue(kFtpnetKey, "numConfTot", "1");
        FtpConfiguration c;
        c.name = "Loopback";
        c.server = "127.0.0.1";
        c.port = port;
        c.user = LoopbackFtpServer::kUser;
        c.baseDir = "/";
        // The saved password is filled in for the dialog, so it connects without asking.
        c.savePass = true;
        c.password = LoopbackFtpServer::kPassword;
        // Holds the certificate fingerprint accepted for the TLS test and stays empty otherwise.
        c.certSha256 = fingerprint;
        WriteFtpConfiguration(settings, 0, c);
    }

    MemorySettingsStore settings;
    TempFolder tmp;
    std::vector<ObjectRef> refs;
};

TEST_F(FtpDialogTest, ConnectsPublishesTheCheckedItemsAndReadsTheNewRevision)
{
    LoopbackFtpServer server;
    ASSERT_TRUE(server.Running());
    BuildSite();
    StoreConfiguration(server.Port());
    TFftp dialog;
    dialog.Setup(TFftp::kPublishHypertext, &conv, refs, {}, &messages);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Publish in Internet/Intranet (with FTP)");
    // The connection opens by itself and reads that nothing was published yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Bar(0)->Busy() &&
                                             dialog.EncryptionLabel()->text().size() > 0; }, 10000))
        << State(dialog);
    EXPECT_EQ(dialog.RevisionLabel()->text(), "No release of this hypertext was on server");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Bar(0)->Busy(); }, 10000));
    EXPECT_EQ(dialog.EncryptionLabel()->text(), "Connection not encrypted");
    // "automatically select modified items": everything is modified.
    for (bool mark : dialog.FileList()->CheckMarks())
        EXPECT_TRUE(mark);

    dialog.Publish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.StatusText() == QString("Publishing OK."); }, 10000))
        << State(dialog);
    EXPECT_EQ(FilesBelow(server.Root()), (std::vector<std::string>{"site_000001.html", "site_i000000.gif",
                                                                    "site_index.html", "site_style.css",
                                                                    "site_ver.html"}));
    // Items that were published are unchecked again.
    for (bool mark : dialog.FileList()->CheckMarks())
        EXPECT_FALSE(mark);
    // After publishing, the server's revision is expected to read as one below doc.Revision().
    const QString revision = QString("Release currently on server: %1").arg(doc.Revision() - 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.RevisionLabel()->text() == revision; }, 10000))
        << State(dialog);
    EXPECT_EQ(dialog.PublishedRevision(), doc.Revision() - 1);
    // The remote view shows what arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.RemoteView(0)->topLevelItemCount() == 5; }, 10000))
        << State(dialog);
}

TEST_F(FtpDialogTest, AnEmptyPasswordIsAskedForAndNothingIsSent)
{
    LoopbackFtpServer server;
    ASSERT_TRUE(server.Running());
    BuildSite();
    StoreConfiguration(server.Port());
    TFftp dialog;
    dialog.Setup(TFftp::kPublishHypertext, &conv, refs, {}, &messages);
    dialog.show();
    // Waits for the revision to be read and the bar to go idle, so the empty password is checked
    // on a connected dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.RevisionLabel()->text().isEmpty() && !dialog.Bar(0)->Busy(); }, 10000));
    // Clearing removes the password filled in from the stored configuration.
    dialog.PasswordField()->clear();
    dialog.Publish();
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages().back().text, "Insert password!");
    EXPECT_TRUE(FilesBelow(server.Root()).empty());
}

TEST_F(FtpDialogTest, TheRemoteViewShowsAnEncryptedConnection)
{
    // A TLS server; its fingerprint is stored in the configuration so the certificate is accepted.
    LoopbackFtpServer server({.tls = true});
    ASSERT_TRUE(server.Running());
    BuildSite();
    StoreConfiguration(server.Port(), server.Fingerprint());
    TFftp dialog;
    dialog.Setup(TFftp::kPublishHypertext, &conv, refs, {}, &messages);
    dialog.show();
    // The wait is longer here, up to 15 s, for the encrypted connection to be set up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.EncryptionLabel()->text().isEmpty(); }, 15000))
        << State(dialog);
    EXPECT_EQ(dialog.EncryptionLabel()->text(), "Connection encrypted (TLS)");
}

TEST_F(FtpDialogTest, ConfigurationsAreKeptAddedAndSavedWithoutTheirPasswordWhenAsked)
{
    // Port 21 is never contacted; this test only reads and writes configurations.
    StoreConfiguration(21);   // never connected: the dialog only edits configurations here
    const FtpConfiguration stored = ReadFtpConfiguration(settings, 0);
    {
        TFftp unshown;   // destroyed without showing: nothing is written over the configuration
    }
    EXPECT_EQ(ReadFtpConfiguration(settings, 0).server, stored.server);
    EXPECT_EQ(ReadFtpConfiguration(settings, 0).password, stored.password);

    settings.RemoveValue(kFtpnetKey, "numConfTot");
    settings.WriteValue(kFtpnetKey, "numConfTot", "1");
    TFftp dialog;
    dialog.Setup(TFftp::kConfigurations, nullptr, {}, {}, &messages);
    dialog.show();
    EXPECT_EQ(dialog.ShownConfiguration().server, "127.0.0.1");
    // AskText replaces the name prompt, and checks the title and prompt it receives.
    dialog.AskText = [](const std::string& title, const std::string& prompt) -> std::optional<std::string> {
        EXPECT_EQ(title, "Pubblicazione in rete tramite FTP");
        EXPECT_EQ(prompt, "Inserisci il nome per la nuova configurazione server");
        return "Second";
    };
    // Adding raises the count to 2, switches to the new index 1 and gives it the base folder "/".
    dialog.AddConfiguration();
    EXPECT_EQ(settings.ReadValue(kFtpnetKey, "numConfTot"), "2");
    EXPECT_EQ(dialog.CurrentConfiguration(), 1);
    EXPECT_EQ(dialog.ShownConfiguration().baseDir, "/");
    // The first configuration, saved before switching, keeps its password;
    // unticking "Save password" removes it from the settings.
    EXPECT_EQ(ReadFtpConfiguration(settings, 0).password, LoopbackFtpServer::kPassword);
    // Back on configuration 0, unticking "Save password" and applying removes the "pass" key
    // altogether instead of storing it empty.
    dialog.ChooseConfiguration(0);
    dialog.findChild<QCheckBox*>("CBSavePass")->setChecked(false);
    dialog.ApplySettings();
    EXPECT_FALSE(settings.Value(FtpConfigurationKey(0), "pass").has_value());
    // The new name "Second" is saved under configuration 1's key "nomeConf".
    EXPECT_EQ(settings.ReadValue(FtpConfigurationKey(1), "nomeConf"), "Second");
}

TEST_F(FtpDialogTest, AllPressedTwiceLeavesEveryItemUnchecked)
{
    BuildSite();
    TFftp dialog;
    dialog.Setup(TFftp::kPublishHypertext, &conv, refs, {}, &messages);
    // Reload fills the list without showing the dialog or connecting.
    dialog.FileList()->Reload();
    auto* all = dialog.findChild<QPushButton*>("BAll");
    // The first toggle checks every item and relabels the button "None"; the second unchecks them
    // and restores "All".
    dialog.ToggleAll();
    EXPECT_EQ(all->text(), "None");
    for (bool mark : dialog.FileList()->CheckMarks())
        EXPECT_TRUE(mark);
    dialog.ToggleAll();
    EXPECT_EQ(all->text(), "All");
    for (bool mark : dialog.FileList()->CheckMarks())
        EXPECT_FALSE(mark);
}

class MainWindowPublishTest : public MainWindowTest {};

TEST_F(MainWindowPublishTest, PublishCommandExportsIntoTheWorkingFolderAndRemovesItAfterwards)
{
    MemorySettingsStore settings;
    SetAppSettings(&settings);
    std::string exportPath;
    int rows = 0;
    bool existed = false;
    // Runs in place of the dialog while the export folder still exists, recording its path,
    // whether an index page was written and how many rows the list shows.
    m_window->RunFtpDialog = [&](TFftp& dialog) {
        EXPECT_EQ(dialog.Mode(), TFftp::kPublishHypertext);
        exportPath = m_window->HtmlConverter().ExportPath;
        // Either an .htm or an .html index page is accepted.
        existed = std::filesystem::exists(std::filesystem::path(exportPath) / "a_index.htm") ||
                  std::filesystem::exists(std::filesystem::path(exportPath) / "a_index.html");
        dialog.show();
        QApplication::processEvents();
        rows = dialog.FileList()->topLevelItemCount();
    };
    Trigger("InternetFtp1");
    SetAppSettings(nullptr);
    // The export path is the TmpExpHtml folder, ending with a slash.
    EXPECT_TRUE(exportPath.ends_with("/TmpExpHtml/")) << exportPath;
    EXPECT_TRUE(existed);
    EXPECT_EQ(rows, 4);   // the style sheet and three pages
    // Once the dialog returns, the export folder has been removed.
    EXPECT_FALSE(std::filesystem::exists(exportPath));
}

} // namespace
} // namespace quor::testing
