// StartWindows.h: the windows of the editor's start. The main window comes
// first; the about box (as a splash, when the option "TipOfTheDay" is neither
// "1" nor empty) or else the tip window is its child, shown above it while the
// command line is obeyed. The splash then goes; so does the tip window when a
// command-line action was chosen or the option "AutoHideTip" is "1", otherwise
// it stays open, titled "Tips". Being the main window's child, the tip window
// never keeps the program running on its own and closes with the main window.
#pragma once

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace quor {

class TMainForm;
class TTipForm;

class StartWindows {
public:
    // Creates the main window and, by the options, the splash or the tip window.
    StartWindows();
    ~StartWindows();
    StartWindows(const StartWindows&) = delete;
    StartWindows& operator=(const StartWindows&) = delete;

    // Shows the main window with the start window above it, obeys the command
    // line (program arguments without the program name), then frees what is
    // not to stay.
    void Run(const std::vector<std::string>& args);

    TMainForm& Main() const { return *m_main; }
    // Null once freed (or gone with the main window).
    TTipForm* Tips() const;
    QWidget* Splash() const;

private:
    std::unique_ptr<TMainForm> m_main;
    QPointer<QWidget> m_splash;
    QPointer<TTipForm> m_tips;
};

} // namespace quor
