// TQuor3TxRxBar.h: the progress strip of the server-extension exchange: the
// same Stop button with its marquee caption, gauge and label as the FTP
// strip, refreshed every 150 ms while a request runs. It creates and owns the
// exchange engine (TQuor3Comm); the section combo and the hypertext list work
// through it.
#pragma once

#include <QFrame>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QToolButton;

namespace quor {

class TQuor3ComboBox;
class TQuor3ListView;
class TQuor3Comm;

class TQuor3TxRxBar : public QFrame {
    Q_OBJECT
public:
    explicit TQuor3TxRxBar(QWidget* parent = nullptr);
    // Detaches the engine (a request still waiting finds it intact) and lets go.
    ~TQuor3TxRxBar() override;

    TQuor3ComboBox* LinkedQuorCombo = nullptr;
    TQuor3ListView* LinkedQuorList = nullptr;
    std::function<void()> OnStopClick;
    // A request started or ended.
    std::function<void(bool busy)> OnBusy;

    TQuor3Comm& Comm() { return *m_comm; }
    // The engine, for code that must keep it alive across a request.
    std::shared_ptr<TQuor3Comm> SharedComm() const { return m_comm; }
    bool Busy() const;
    // Stops the running request: strip hidden, status 0, then OnStopClick.
    void Stop();

    QToolButton* StopButton() const { return m_stop; }
    QProgressBar* Gauge() const { return m_gauge; }
    QLabel* Label() const { return m_label; }

private:
    void BusyChanged();
    void ShowStrip();
    void HideStrip();
    void Tick();

    std::shared_ptr<TQuor3Comm> m_comm;
    QToolButton* m_stop = nullptr;
    QProgressBar* m_gauge = nullptr;
    QLabel* m_label = nullptr;
    QTimer m_timer;
    QString m_marquee;
};

} // namespace quor
