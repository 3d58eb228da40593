// StartWindows.cpp: the main window, then the splash or the tip window above it.
#include "gui/shell/main/StartWindows.h"

#include "gui/shell/AppSettings.h"
#include "core/shell/ProgramOptions.h"
#include "gui/shell/TFabout.h"
#include "gui/shell/TTipForm.h"
#include "gui/shell/main/TMainForm.h"
#include "core/shell/navigation/CommandLine.h"

#include <QApplication>

namespace quor {

// Both start windows are children of the main window. An unset option or "1" gives the tip window;
// any other value gives the splash.
StartWindows::StartWindows() : m_main(std::make_unique<TMainForm>())
{
    const std::string tipSetting = AppSettings().ReadOption("TipOfTheDay");
    if (tipSetting != "1" && !tipSetting.empty())
        m_splash = new TFabout(m_main.get());
    else
        m_tips = TTipForm::CreateAtStart(m_main.get());
}

StartWindows::~StartWindows() = default;

TTipForm* StartWindows::Tips() const
{
    return m_tips.data();
}

QWidget* StartWindows::Splash() const
{
    return m_splash.data();
}

void StartWindows::Run(const std::vector<std::string>& args)
{
    // The main window is shown first and both start windows are raised over it. processEvents lets
    // them paint before Start obeys the command line.
    m_main->show();
    // Shown after the main window, so that it stands above it.
    for (QWidget* w : {static_cast<QWidget*>(m_splash.data()), static_cast<QWidget*>(m_tips.data())}) {
        if (w) {
            w->show();
            w->raise();
        }
    }
    QApplication::processEvents();
    m_main->Start(args);

    // The command line is parsed again only to learn whether an action was asked for, which
    // decides whether the tip window is kept.
    const bool action = ParseCommandLine(args).action != StartAction::None;
    if (m_tips) {
        if (action || ProgramOptions::Read(AppSettings()).autoHideTip)
            delete m_tips;
        else
            m_tips->setWindowTitle(QStringLiteral("Tips"));
    }
    // A null QPointer deletes nothing, so this is harmless when no splash was made or it has
    // already gone.
    delete m_splash;
}

} // namespace quor
