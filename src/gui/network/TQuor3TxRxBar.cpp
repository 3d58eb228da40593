/*
 * Owns the exchange engine, created with a Qt waiter, and shows its progress while a request runs.
 * The engine's busy notice drives BusyChanged, which shows or hides the strip and forwards the
 * state to OnBusy. While the strip is shown, a 150 ms timer rotates the Stop caption and updates
 * the gauge or trace label. Stop and the destructor both go through the engine: one halts the
 * request, the other detaches the engine while shared holders keep it alive.
 */
#include "gui/network/TQuor3TxRxBar.h"

#include "core/network/TQuor3Comm.h"
#include "gui/base/ScreenText.h"
#include "gui/network/QtUiWaiter.h"

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace quor {

namespace {
const QString kStopCaption = QStringLiteral("Stop! ");
}

TQuor3TxRxBar::TQuor3TxRxBar(QWidget* parent) : QFrame(parent)
{
    setFixedHeight(25);
    setFrameShape(QFrame::NoFrame);
    m_comm = TQuor3Comm::Create(std::make_shared<QtUiWaiter>());
    // The callback captures this, which is why the destructor detaches the engine.
    m_comm->OnBusyChange = [this] { BusyChanged(); };

    m_stop = new QToolButton(this);
    m_stop->setObjectName(QStringLiteral("BStop"));
    m_stop->setGeometry(0, 2, 75, 21);
    m_stop->setText(kStopCaption);
    connect(m_stop, &QToolButton::clicked, this, &TQuor3TxRxBar::Stop);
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
    connect(&m_timer, &QTimer::timeout, this, &TQuor3TxRxBar::Tick);
    HideStrip();
}

TQuor3TxRxBar::~TQuor3TxRxBar()
{
    m_timer.stop();
    OnBusy = nullptr;
    // Callbacks are cleared before detaching, so nothing reaches the dialog once the strip is
    // gone.
    OnStopClick = nullptr;
    m_comm->Detach();
}

bool TQuor3TxRxBar::Busy() const { return m_comm->Busy(); }

void TQuor3TxRxBar::Stop()
{
    m_comm->Stop();
    HideStrip();
    if (OnStopClick)
        OnStopClick();
}

void TQuor3TxRxBar::BusyChanged()
{
    const bool busy = m_comm->Busy();
    if (busy)
        ShowStrip();
    else
        HideStrip();
    if (OnBusy)
        OnBusy(busy);
}

void TQuor3TxRxBar::ShowStrip()
{
    // A second busy notice while the strip is shown does not reset the gauge or the marquee.
    if (m_timer.isActive())
        return;
    m_stop->setVisible(true);
    m_gauge->setVisible(true);
    m_gauge->setValue(0);
    m_marquee = kStopCaption;
    m_timer.start();
}

void TQuor3TxRxBar::HideStrip()
{
    m_timer.stop();
    m_stop->setVisible(false);
    // The marquee leaves the caption rotated, so it is restored for the next request.
    m_stop->setText(kStopCaption);
    m_gauge->setVisible(false);
    m_label->clear();
}

// The Stop caption scrolls left one character per tick; the gauge shows the
// share sent or received when the size is known, otherwise the label shows
// the trace.
void TQuor3TxRxBar::Tick()
{
    // "Stop! " becomes "top! S", then "op! St", and comes back to the start after six ticks.
    m_marquee = m_marquee.mid(1) + m_marquee.left(1);
    m_stop->setText(m_marquee);
    const std::int64_t total = m_comm->BytesTotal();
    if (total > 0) {
        m_label->clear();
        // For example, 30 of 120 bytes gives 25. The minimum caps the gauge at 100 if more bytes
        // are counted than the total.
        m_gauge->setValue(static_cast<int>(std::min<std::int64_t>(100, m_comm->BytesDone() * 100 / total)));
    } else {
        m_label->setText(screen::FromPath(m_comm->LastTrace()));
    }
}

} // namespace quor
