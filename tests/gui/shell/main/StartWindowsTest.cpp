// The editor's start: the splash or the tip window stands above the main
// window as its child, stays or goes by the options and the command line, and
// never outlives the main window.
#include "MainWindowFixture.h"

#include "gui/shell/AppSettings.h"
#include "core/shell/MemorySettingsStore.h"
#include "gui/shell/TTipForm.h"
#include "gui/shell/main/StartWindows.h"

#include <QTimer>
#include <QWindow>

namespace quor::testing {
namespace {

// Each test gets a fresh temporary directory holding a two-page linked hypertext, an in-memory
// settings store installed as the application's settings, and a message recorder that answers No
// to every question.
class StartWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every later step writes into the directory, so a directory that could not be made stops
        // the test here.
        ASSERT_TRUE(m_dir.isValid());
        SetAppSettings(&m_settings);
        m_path = WriteLinkedHypertext((m_dir.path() + "/a.uva").toStdString(), 2);
        m_messages.SetDefaultAnswer(Answer::No);
    }
    void TearDown() override
    {
        // Pending events run while the settings store is still installed, so late events from the
        // windows just closed still find it; only then is the store removed.
        QApplication::processEvents();
        SetAppSettings(nullptr);
    }

    // The messages are set on the main window before Run, so any question asked during start goes
    // to the recorder; processing events afterwards lets the deferred start steps finish before
    // the test checks the windows.
    std::unique_ptr<StartWindows> Start(const std::vector<std::string>& args)
    {
        auto start = std::make_unique<StartWindows>();
        start->Main().SetMessages(&m_messages);
        start->Run(args);
        QApplication::processEvents();
        return start;
    }

    QTemporaryDir m_dir;
    MemorySettingsStore m_settings;
    RecordingMessages m_messages;
    std::string m_path;
};

TEST_F(StartWindowsTest, TheStartWindowIsTheMainWindowsChildAndStaysOrGoesByTheOptions)
{
    // Each case writes the two tip options as raw strings, optionally puts the print switch before
    // the file name, and states whether the tip window should remain after start.
    struct Case {
        const char* name;
        const char* tipOfTheDay;
        const char* autoHideTip;
        bool print;
        bool tipsStay;
    } cases[] = {
        {"tips at start", "", "", false, true},
        {"tips asked for", "1", "0", false, true},
        {"tips closed automatically", "1", "1", false, false},
        {"a command-line action", "", "", true, false},
        {"the about box as splash", "0", "", false, false},
    };
    for (const Case& c : cases) {
        AppSettings().WriteOption("TipOfTheDay", c.tipOfTheDay);
        AppSettings().WriteOption("AutoHideTip", c.autoHideTip);
        std::vector<std::string> args = {m_path};
        if (c.print)
            args.insert(args.begin(), "/PRINT");
        auto start = Start(args);
        EXPECT_TRUE(start->Main().isVisible()) << c.name;
        EXPECT_EQ(start->Splash(), nullptr) << c.name;   // a splash goes once the command line is obeyed
        // The tip window is expected only when tipsStay is set; a command-line action or an
        // automatic close leaves no tip window at all.
        EXPECT_EQ(start->Tips() != nullptr, c.tipsStay) << c.name;
        if (TTipForm* tips = start->Tips()) {
            EXPECT_TRUE(tips->isVisible()) << c.name;
            EXPECT_EQ(tips->windowTitle(), QStringLiteral("Tips")) << c.name;
            EXPECT_EQ(tips->parentWidget(), &start->Main()) << c.name;
            // Above the main window, and never a window of its own for the session.
            ASSERT_TRUE(tips->windowHandle()) << c.name;
            // The window-system parent matters as well as the widget parent: it keeps the tips
            // window above the main window.
            EXPECT_EQ(tips->windowHandle()->transientParent(), start->Main().windowHandle()) << c.name;
        }
    }
}

TEST_F(StartWindowsTest, ExitAnsweredNoClosesTheTipWindowAndEndsTheProgram)
{
    auto start = Start({m_path});
    // QPointer becomes null if the tip window is deleted while the event loop runs, so the last
    // check accepts a tip window that is either gone or hidden.
    QPointer<TTipForm> tips = start->Tips();
    ASSERT_TRUE(tips && tips->isVisible());
    TUVAbox* box = start->Main().Editor()->CurrentBox();
    ASSERT_TRUE(box);
    box->Editor().SetCaret(0, 0);
    // The typed character makes the page modified, so Exit has to ask the save question.
    box->Editor().TypeChar('x');   // something to be asked about

    bool timedOut = false;
    // Exit is queued with a zero timeout, so it runs inside the event loop started below, which it
    // must end.
    QTimer::singleShot(0, &start->Main(), [&] { start->Main().Exit(); });
    QTimer guard;
    guard.setSingleShot(true);
    // The guard stops a hung test: after 5 seconds it marks the timeout, closes both windows and
    // quits the loop itself.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        if (tips)
            tips->close();
        start->Main().close();
        QApplication::quit();
    });
    guard.start(5000);
    QApplication::exec();
    guard.stop();

    EXPECT_FALSE(timedOut) << "the program went on after Exit";
    ASSERT_EQ(m_messages.Messages().size(), 1u);   // the save question, answered No
    EXPECT_FALSE(start->Main().isVisible());
    EXPECT_TRUE(!tips || !tips->isVisible());
}

} // namespace
} // namespace quor::testing
