// FreteDialogTest.cpp: the server-extension dialog offscreen against the
// project's test server on 127.0.0.1: sections and list on show, publish
// with the list reloaded and the address shown, get of a listed hypertext
// byte for byte, the password change and its refusals, the dialog destroyed
// while its upload waits, and the main window's menu commands.
#include "../../support/Quor3TestServer.h"
#include "../shell/main/MainWindowFixture.h"

#include "core/base/RecordingMessages.h"
#include "core/network/TQuor3Comm.h"
#include "core/shell/MemorySettingsStore.h"
#include "core/shell/NetworkSettings.h"
#include "gui/network/TFrete.h"
#include "gui/network/TQuor3ComboBox.h"
#include "gui/network/TQuor3ListView.h"
#include "gui/network/TQuor3TxRxBar.h"
#include "gui/shell/AppSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace quor::testing {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so the bytes compared include every CR and LF unchanged.
std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the event loop until `done` holds or five seconds pass.
bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // done is checked once more, so a condition that became true during the last slice still
    // counts.
    return done();
}

class FreteDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Installs the in-memory store as the application settings, where the dialog reads its
        // configuration; TearDown removes it again.
        SetAppSettings(&settings);
        file = fs::path(dir.path().toStdString()) / "guide.uva";
        // The copy in the temporary folder is what gets published and later received again, so the
        // sample file is never written.
        fs::copy_file(fs::path(QUOR_SOURCE_DIR) / "samples" / "sample.uva", file);
    }
    void TearDown() override { SetAppSettings(nullptr); }

    void Start(const Quor3ServerOptions& o = {})
    {
        // Options let a test inject server faults, such as a slowed upload.
        server = std::make_unique<Quor3TestServer>(o);
        ASSERT_TRUE(server->Running());
        // Stores exactly one configuration, index 0, pointing at the local server's port with the
        // user "web".
        settings.WriteValue(kQuornetKey, "numConfTot", "1");
        QuornetConfiguration c;
        c.name = "Loopback";
        c.server = "127.0.0.1";
        c.port = server->Port();
        c.user = "web";
        WriteQuornetConfiguration(settings, 0, c);
    }
    // A dialog shown with the sections and the list loaded.
    std::unique_ptr<TFrete> Open(int mode)
    {
        auto d = std::make_unique<TFrete>();
        // The 3 passed here reappears as the version of the listed hypertext after a publish.
        d->Setup(mode, file.string(), "Guide", 3, &messages);
        d->show();
        // Sections and list load asynchronously after show; the wait ends once sections exist and
        // the bar is idle, and on timeout InfoText explains why.
        EXPECT_TRUE(WaitFor([&] { return d->Sections()->count() > 0 && !d->Bar()->Busy(); }))
            << d->InfoText().toStdString();
        return d;
    }

    QTemporaryDir dir;
    MemorySettingsStore settings;
    RecordingMessages messages;
    std::unique_ptr<Quor3TestServer> server;
    fs::path file;
};

TEST_F(FreteDialogTest, PublishesThenGetsTheHypertextBack)
{
    Start();
    auto d = Open(TFrete::kPublish);
    // The header shows the file name and its size in bytes.
    EXPECT_EQ(d->CurrentText(), QStringLiteral("Current hypertext:guide.uva (%1 bytes)").arg(fs::file_size(file)));
    EXPECT_EQ(d->Sections()->currentText(), QStringLiteral(" Main section"));
    EXPECT_EQ(d->List()->topLevelItemCount(), 0);
    // The section has no list page yet.
    EXPECT_TRUE(d->InfoText().startsWith(QStringLiteral("Can not contact server."))) << d->InfoText().toStdString();

    // No password: nothing is sent.
    d->Publish();
    // Without a password Publish only shows a message, and nothing reaches the server.
    EXPECT_EQ(messages.Texts().back(), "Insert password!");
    EXPECT_FALSE(server->Exists("sez/main/guide.uva"));

    d->PasswordField()->setText(QStringLiteral("s3cret"));
    d->Publish();
    EXPECT_EQ(messages.Texts().back(), "Hypertext published.");
    // The upload matches the local file byte for byte, and the list is reloaded right after with a
    // single entry.
    EXPECT_EQ(server->Read("sez/main/guide.uva"), Read(file));
    ASSERT_EQ(d->List()->topLevelItemCount(), 1);
    EXPECT_EQ(d->List()->topLevelItem(0)->text(TQuor3ListView::colTitle), QStringLiteral("guide.uva"));
    EXPECT_EQ(d->List()->topLevelItem(0)->text(TQuor3ListView::colVersion), QStringLiteral("3"));
    // The address shown is the .htm page next to the uploaded .uva in the section's folder.
    EXPECT_EQ(d->AddressText().toStdString(), server->Url("sez/main/guide.htm"));
    d->close();

    // Get mode: "Save..." into the chosen folder, byte for byte.
    auto g = Open(TFrete::kGet);
    ASSERT_EQ(g->List()->topLevelItemCount(), 1);
    const fs::path into = fs::path(dir.path().toStdString()) / "in";
    fs::create_directories(into);
    // ChooseFolder replaces the folder picker, so no native dialog opens during the test.
    g->ChooseFolder = [&](const std::string&) { return std::optional<std::string>(into.string()); };
    g->Get(false);
    // Without a selected item Get stops with a message and receives nothing.
    EXPECT_EQ(messages.Texts().back(), "No hypertext selected");
    g->List()->topLevelItem(0)->setSelected(true);
    g->Get(false);
    EXPECT_EQ(g->InfoText(), QStringLiteral("File reception OK"));
    EXPECT_EQ(Read(into / "guide.uva"), Read(file));
    // The chosen folder is remembered in configuration 0 as getFolder.
    EXPECT_EQ(ReadQuornetConfiguration(settings, 0).getFolder, into.string());
}

TEST_F(FreteDialogTest, ChangesThePasswordAndUsesTheNewOne)
{
    Start();
    auto d = Open(TFrete::kPassword);
    // Password mode opens on page 1 of the dialog's pages.
    EXPECT_EQ(d->Pages()->currentIndex(), 1);
    d->PasswordField()->setText(QStringLiteral("s3cret"));
    // Each pair holds a new password and the message expected for it: too short, a repeat that
    // differs, and the same as the current password.
    const std::pair<const char*, const char*> refused[] = {
        {"abcd", "Too short!"},
        {"abcdef", "There's something wrong: the two passwords\rare different! Please check and retry."},
        {"s3cret", "New password is the same than older one!\r Please check and retry."},
    };
    for (const auto& [fresh, text] : refused) {
        d->NewPasswordField()->setText(QString::fromLatin1(fresh));
        // Only "abcdef" gets an extra "x" in the repeat field, so that case alone tests two
        // passwords that differ.
        d->RepeatPasswordField()->setText(QString::fromLatin1(fresh) + (std::string(fresh) == "abcdef" ? "x" : ""));
        d->ChangePassword();
        EXPECT_EQ(messages.Texts().back(), text);
    }
    // Counting requests here lets the next check prove that the accepted change sent at least one
    // request.
    const auto requests = server->Requests().size();
    d->NewPasswordField()->setText(QStringLiteral("n3wpass"));
    d->RepeatPasswordField()->setText(QStringLiteral("n3wpass"));
    d->ChangePassword();
    EXPECT_EQ(d->InfoText(), QStringLiteral("Password changed."));
    EXPECT_GT(server->Requests().size(), requests);
    // After success the current password field holds the new password, so the following Publish
    // uses it.
    EXPECT_EQ(d->PasswordField()->text(), QStringLiteral("n3wpass"));
    // The new password publishes; the old one would be refused.
    d->Publish();
    EXPECT_EQ(messages.Texts().back(), "Hypertext published.");
    d->PasswordField()->setText(QStringLiteral("s3cret"));
    // The queued Yes answers the overwrite question, since guide.uva was just published with the
    // new password.
    messages.QueueAnswer(Answer::Yes);   // overwrite
    d->Publish();
    // The second-to-last message is the overwrite question; the last one carries the server's
    // refusal of the old password.
    EXPECT_EQ(messages.Texts().end()[-2], "Hypertext already exists. Overwrite?");
    EXPECT_TRUE(messages.Texts().back().find("Quote Ko or Password Ko") != std::string::npos) << messages.Texts().back();
}

TEST_F(FreteDialogTest, DestroyedWhileItsUploadWaits)
{
    Quor3ServerOptions o;
    // The fault delays the transfer of guide.uva by 20000 ms, so the upload is still waiting when
    // the timer fires.
    o.faults = {"slow:guide.uva:20000"};
    Start(o);
    auto d = Open(TFrete::kPublish);
    d->PasswordField()->setText(QStringLiteral("s3cret"));
    // Holding the shared engine keeps it alive after the dialog is gone, so its status can still
    // be read.
    std::shared_ptr<TQuor3Comm> comm = d->Bar()->SharedComm();
    // The owner goes away from inside the publish's wait.
    QTimer::singleShot(300, [&] { d.reset(); });
    // QPointer turns null once the dialog is deleted, which is checked after Publish returns.
    QPointer<TFrete> watched(d.get());
    QElapsedTimer t;
    t.start();
    watched->Publish();
    // Publish returns far sooner than the 20 s delay, so deleting the owner ends the wait.
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_FALSE(watched);
    EXPECT_EQ(comm->Status(), TQuor3Comm::kAborted);
    // The aborted engine still has to reach the not-busy state on its own.
    EXPECT_TRUE(WaitFor([&] { return !comm->Busy(); }));
    // The kept list page is back: nothing lists the file that never arrived.
    EXPECT_EQ(server->Read("sez/main/lista.html").find("guide.uva"), std::string::npos);
}

TEST_F(FreteDialogTest, DeletesTheSelectedHypertextsAfterTheQuestion)
{
    Start();
    auto d = Open(TFrete::kPublish);
    d->PasswordField()->setText(QStringLiteral("s3cret"));
    d->Publish();
    ASSERT_EQ(d->List()->topLevelItemCount(), 1);
    d->List()->topLevelItem(0)->setSelected(true);

    // The list view asks the engine's password; No keeps everything.
    d->Bar()->Comm().SetPass("");
    d->List()->DeleteSelected();
    EXPECT_EQ(messages.Texts().back(), "Enter password!");
    d->Bar()->Comm().SetPass("s3cret");
    d->List()->DeleteSelected();
    // No answer is queued, so the question isn't answered Yes and the file stays on the server.
    EXPECT_EQ(messages.Texts().back(), "I'm deleting: guide.uva... \nAre you sure?\rRemember you can't undo.");
    EXPECT_TRUE(server->Exists("sez/main/guide.uva"));

    messages.QueueAnswer(Answer::Yes);
    d->List()->topLevelItem(0)->setSelected(true);
    d->List()->DeleteSelected();
    EXPECT_FALSE(server->Exists("sez/main/guide.uva"));
    // Deleting also rewrites the server's list page and reloads the list, which ends up empty.
    EXPECT_EQ(server->Read("sez/main/lista.html").find("guide.uva"), std::string::npos);
    EXPECT_EQ(d->List()->topLevelItemCount(), 0);
    EXPECT_TRUE(d->InfoText().startsWith(QStringLiteral("Deletion completed.\n"))) << d->InfoText().toStdString();
}

TEST_F(FreteDialogTest, EditReceivesTheHypertextOpensItAndCloses)
{
    Start();
    // The hypertext and a list page are written straight into the server's files; the entry holds
    // the name and then fields separated by double quotes, the last shown as the modified time.
    server->Write("sez/main/guide.uva", Read(file));
    server->Write("sez/main/lista.html", "<!listaquortesti>\r\n<!=guide.uva\"12\"1\"2026-01-02 03:04:05>\r\n"
                                         "<!/listaquortesti>\r\n");
    auto g = Open(TFrete::kGet);
    ASSERT_EQ(g->List()->topLevelItemCount(), 1);
    EXPECT_EQ(g->List()->topLevelItem(0)->text(TQuor3ListView::colModified), QStringLiteral("2026-01-02 03:04:05"));
    g->List()->topLevelItem(0)->setSelected(true);
    // The temporary folder already holds guide.uva, so receiving into it asks whether to replace
    // the file.
    g->ChooseFolder = [&](const std::string&) { return std::optional<std::string>(dir.path().toStdString()); };
    std::string opened;
    g->OpenHypertext = [&](const std::string& path) { opened = path; };
    messages.QueueAnswer(Answer::Yes);   // guide.uva is there already: replace it
    // Get(true) receives the file, hands its local path to OpenHypertext and accepts the dialog.
    g->Get(true);
    EXPECT_EQ(opened, file.string());
    EXPECT_EQ(g->result(), QDialog::Accepted);
}

TEST_F(FreteDialogTest, ClosingDuringARequestAsksAndStops)
{
    Quor3ServerOptions o;
    o.faults = {"slow:guide.uva:20000"};
    Start(o);
    auto d = Open(TFrete::kPublish);
    d->PasswordField()->setText(QStringLiteral("s3cret"));
    bool refused = false;
    // Runs 300 ms into the slowed publish: with nothing queued the first close isn't answered Yes,
    // so the dialog stays visible and busy; the second close, with Yes queued, aborts.
    QTimer::singleShot(300, [&] {
        d->close();   // answered No: the dialog stays
        refused = d->isVisible() && d->Bar()->Busy();
        messages.QueueAnswer(Answer::Yes);
        d->close();
    });
    d->Publish();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->Bar()->Comm().Status(), TQuor3Comm::kAborted);
    EXPECT_EQ(d->InfoText(), QStringLiteral("Interrupted by user"));
    const std::vector<std::string> texts = messages.Texts();
    // The question is asked once for each of the two closes.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Network operation in progress. Abort?"), 2);
    // The aborted upload leaves the list page without guide.uva.
    EXPECT_EQ(server->Read("sez/main/lista.html").find("guide.uva"), std::string::npos);
}

class FreteMainWindowTest : public MainWindowTest {};

TEST_F(FreteMainWindowTest, MenuCommandsOpenTheDialogInTheirModes)
{
    MemorySettingsStore settings;
    SetAppSettings(&settings);
    std::vector<int> modes;
    // RunQuorDialog takes the place of running the dialog, so each command only records the mode
    // it opened.
    m_window->RunQuorDialog = [&](TFrete& dialog) { modes.push_back(dialog.Mode()); };
    // "Prendiipertesto1" and "PrendiQuor1" both open get mode, as the expected list shows.
    for (const char* action : {"InternetQuor1", "Prendiipertesto1", "PrendiQuor1", "ConfigurazioneQuor1",
                               "CambiapasswordQuor1"})
        Trigger(action);
    // The global settings are reset before the local store goes out of scope.
    SetAppSettings(nullptr);
    EXPECT_EQ(modes, (std::vector<int>{TFrete::kPublish, TFrete::kGet, TFrete::kGet, TFrete::kSettings,
                                       TFrete::kPassword}));
}

TEST_F(FreteMainWindowTest, SwitchPquorOpensThePublishDialogOnceTheWindowShows)
{
    MemorySettingsStore settings;
    SetAppSettings(&settings);
    TMainForm window;
    window.SetMessages(&m_messages);
    std::vector<int> modes;
    window.RunQuorDialog = [&](TFrete& dialog) { modes.push_back(dialog.Mode()); };
    window.show();
    // With the "/PQuor" switch the publish dialog opens only after the window is shown, so the
    // test waits for the mode to be recorded.
    window.Start({"/PQuor", m_path});
    EXPECT_TRUE(WaitFor([&] { return !modes.empty(); }));
    SetAppSettings(nullptr);
    EXPECT_EQ(modes, std::vector<int>{TFrete::kPublish});
    // No message may report the command as not available.
    for (const auto& text : m_messages.Texts())
        EXPECT_EQ(text.find("not available"), std::string::npos) << text;
}

} // namespace
} // namespace quor::testing
