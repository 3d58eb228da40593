/*
 * Owns an FtpEngine built over a CurlFtpSession and a poster bound to this widget, and runs FTP
 * commands through it. While a command runs, the strip shows a scrolling Stop caption, a gauge and
 * a trace label. Run shows the strip when a start succeeds; the wrapped done callback hides it
 * again once the engine is idle, then forwards the result. A 150 ms timer drives Tick, which polls
 * the engine's byte counts and last trace line.
 */
#include "gui/network/TZuFtpTxRxBar.h"

#include "gui/base/ScreenText.h"

#include "core/network/CurlFtpSession.h"
#include "gui/network/QtUiPoster.h"

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace quor {

namespace {
const QString kStopCaption = QStringLiteral("Stop! ");
}

TZuFtpTxRxBar::TZuFtpTxRxBar(QWidget* parent) : QFrame(parent)
{
    setFixedHeight(25);
    setFrameShape(QFrame::NoFrame);
    m_poster = std::make_unique<QtUiPoster>(this);
    // The raw session pointer is taken before ownership moves into the engine, so it stays usable
    // exactly as long as m_engine exists.
    auto session = std::make_unique<CurlFtpSession>(FtpServer{});
    m_session = session.get();
    m_engine = std::make_unique<FtpEngine>(std::move(session), *m_poster);
    // Engine trace lines are converted to QString and forwarded only when a handler is set.
    m_engine->OnTrace = [this](const std::string& line) {
        if (OnTrace)
            OnTrace(screen::FromPath(line));
    };

    m_stop = new QToolButton(this);
    m_stop->setObjectName(QStringLiteral("BStop"));
    m_stop->setGeometry(0, 2, 75, 21);
    m_stop->setText(kStopCaption);
    connect(m_stop, &QToolButton::clicked, this, &TZuFtpTxRxBar::Stop);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setGeometry(83, 4, 59, 17);
    m_gauge->setRange(0, 100);
    m_gauge->setTextVisible(false);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("LTrace"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setGeometry(150, 4, 300, 17);
    m_timer.setInterval(150);
    connect(&m_timer, &QTimer::timeout, this, &TZuFtpTxRxBar::Tick);
    HideStrip();
}

TZuFtpTxRxBar::~TZuFtpTxRxBar()
{
    m_timer.stop();
    m_engine.reset();   // stops and waits for a running worker before the poster goes
}

void TZuFtpTxRxBar::SetServer(const FtpServer& server)
{
    // Ignored while a command runs.
    if (m_engine->Busy())
        return;
    const FtpServer& now = m_session->Server();
    // Compares field by field: any difference closes the connection before the new server is
    // stored, while an identical server keeps the current log-in.
    const bool same = now.host == server.host && now.port == server.port && now.user == server.user &&
                      now.password == server.password && now.tls == server.tls &&
                      now.pinnedSha256 == server.pinnedSha256 && now.timeoutSeconds == server.timeoutSeconds;
    if (!same) {
        m_engine->Disconnect();
        m_session->SetServer(server);
    }
}

const FtpServer& TZuFtpTxRxBar::Server() const { return m_session->Server(); }

bool TZuFtpTxRxBar::Connected() const { return !m_engine->Busy() && m_session->Connected(); }

bool TZuFtpTxRxBar::Encrypted() const { return !m_engine->Busy() && m_session->Encrypted(); }

bool TZuFtpTxRxBar::Run(FtpEngine::Work work, FtpEngine::Done done, bool deliverAfterStop)
{
    const bool started = m_engine->Start(
        std::move(work),
        [this, done](const FtpResult& r) {
            // The strip is hidden only if the engine reports idle at this point, which is before
            // done runs. A command that done starts shows the strip again through Run.
            if (!m_engine->Busy())
                HideStrip();
            if (done)
                done(r);
        },
        deliverAfterStop);
    if (started)
        ShowStrip();
    return started;
}

void TZuFtpTxRxBar::Stop()
{
    m_engine->Stop();
    HideStrip();
    if (OnStopClick)
        OnStopClick();
}

void TZuFtpTxRxBar::Disconnect()
{
    m_engine->Disconnect();
    HideStrip();
}

void TZuFtpTxRxBar::ShowStrip()
{
    setVisible(true);
    m_stop->setVisible(true);
    m_gauge->setVisible(true);
    m_gauge->setValue(0);
    m_marquee = kStopCaption;
    m_timer.start();
}

void TZuFtpTxRxBar::HideStrip()
{
    m_timer.stop();
    m_stop->setVisible(false);
    m_gauge->setVisible(false);
    m_label->clear();
}

// The Stop caption scrolls left one character per tick; the gauge shows the
// share done when the size is known, otherwise the label shows the trace.
void TZuFtpTxRxBar::Tick()
{
    // Rotates the caption one character: "Stop! " becomes "top! S".
    m_marquee = m_marquee.mid(1) + m_marquee.left(1);
    m_stop->setText(m_marquee);
    const std::int64_t total = m_engine->BytesTotal();
    if (total > 0) {
        m_label->clear();
        // Percentage in 64-bit arithmetic: 250 of 1000 bytes gives 25.
        m_gauge->setValue(static_cast<int>(m_engine->BytesDone() * 100 / total));
    } else {
        m_label->setText(screen::FromPath(m_engine->LastTrace()));
    }
}

} // namespace quor
