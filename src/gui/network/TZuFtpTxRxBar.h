// TZuFtpTxRxBar.h: the progress strip of an FTP connection: a Stop button
// with a marquee caption, a gauge and a label, refreshed every 150 ms while a
// command runs. It owns the connection (an FtpEngine over a CurlFtpSession)
// through which the remote view, the path combo and the dialogs work.
#pragma once

#include "core/network/FtpEngine.h"
#include "core/network/FtpServer.h"

#include <QFrame>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QToolButton;

namespace quor {

class CurlFtpSession;
class QtUiPoster;
class TZuFTPComboBox;
class TZuFTPlistView;

class TZuFtpTxRxBar : public QFrame {
    Q_OBJECT
public:
    explicit TZuFtpTxRxBar(QWidget* parent = nullptr);
    ~TZuFtpTxRxBar() override;

    TZuFTPComboBox* LinkedFTPCombo = nullptr;
    TZuFTPlistView* LinkedFTPList = nullptr;
    std::function<void()> OnStopClick;
    // Trace lines of the connection (levels 0 and 1), on the user-interface thread.
    std::function<void(const QString&)> OnTrace;

    FtpEngine& Engine() { return *m_engine; }
    // Host, account and encryption for the next log-in; a changed server
    // closes the current connection. Only while idle.
    void SetServer(const FtpServer& server);
    const FtpServer& Server() const;
    bool Busy() const { return m_engine->Busy(); }
    bool Connected() const;
    bool Encrypted() const;

    // Runs `work` on a worker with the strip shown; `done` runs on this thread
    // when it ends (after Stop only with `deliverAfterStop`). False when a
    // command is running ("Busy").
    bool Run(FtpEngine::Work work, FtpEngine::Done done, bool deliverAfterStop = false);
    // Stops the running command at once: strip hidden, status 0, then OnStopClick.
    void Stop();
    // Closes the connection (after stopping a running command).
    void Disconnect();

    void ShowStrip();
    void HideStrip();

    QToolButton* StopButton() const { return m_stop; }
    QProgressBar* Gauge() const { return m_gauge; }
    QLabel* Label() const { return m_label; }

private:
    void Tick();

    std::unique_ptr<QtUiPoster> m_poster;
    std::unique_ptr<FtpEngine> m_engine;
    CurlFtpSession* m_session = nullptr;   // owned by m_engine
    QToolButton* m_stop = nullptr;
    QProgressBar* m_gauge = nullptr;
    QLabel* m_label = nullptr;
    QTimer m_timer;
    QString m_marquee;
};

} // namespace quor
