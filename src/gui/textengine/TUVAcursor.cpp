// TUVAcursor.cpp: blinking caret.
#include "gui/textengine/TUVAcursor.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

namespace quor {

// The one caret the shared timer toggles, or null when none blinks; Start hands this role over, so
// at most one caret blinks at a time.
TUVAcursor* TUVAcursor::s_blinking = nullptr;

QTimer& TUVAcursor::SharedTimer()
{
    // Built once, on the first call, and parented to qApp. The timeout lambda reads s_blinking on
    // every tick, so changing which caret blinks needs no reconnect.
    static QTimer* timer = [] {
        auto* t = new QTimer(qApp);
        t->setInterval(kInterval);
        QObject::connect(t, &QTimer::timeout, [] {
            if (s_blinking)
                s_blinking->Toggle();
        });
        return t;
    }();
    return *timer;
}

TUVAcursor::TUVAcursor(QWidget* owner) : QObject(owner), m_owner(owner) {}

TUVAcursor::~TUVAcursor()
{
    // Clearing the pointer here keeps the timer lambda from calling Toggle on a destroyed caret.
    if (s_blinking == this) {
        s_blinking = nullptr;
        SharedTimer().stop();
    }
}

void TUVAcursor::Invalidate()
{
    if (m_owner && !m_rect.isEmpty())
        m_owner->update(m_rect);
}

void TUVAcursor::Place(int x, int top, int height)
{
    // Height is raised to at least 1 so the rectangle is never empty, because Invalidate and Paint
    // skip empty rectangles. For example, height 0 gives a 1-pixel-tall caret.
    const QRect r(x, top, kWidth, std::max(height, 1));
    if (r == m_rect)
        return;
    // Both the old and the new rectangle are repainted, so no stale caret stays behind after a
    // move.
    Invalidate();
    m_rect = r;
    Invalidate();
}

void TUVAcursor::Start()
{
    if (s_blinking && s_blinking != this)
        s_blinking->Stop();
    s_blinking = this;
    Solid();
}

void TUVAcursor::Stop()
{
    // The shared timer is stopped only when this caret owns it; stopping another caret leaves the
    // blinker running.
    if (s_blinking == this) {
        s_blinking = nullptr;
        SharedTimer().stop();
    }
    if (m_shown) {
        m_shown = false;
        Invalidate();
    }
}

void TUVAcursor::Solid()
{
    if (!m_shown) {
        m_shown = true;
        Invalidate();
    }
    // QTimer::start on a running timer restarts the interval, so the caret stays fully visible for
    // a whole period after each call.
    if (s_blinking == this)
        SharedTimer().start(); // restarts the phase
}

void TUVAcursor::ShowSteady(bool on)
{
    if (m_shown == on)
        return;
    m_shown = on;
    Invalidate();
}

void TUVAcursor::Toggle()
{
    m_shown = !m_shown;
    Invalidate();
    if (OnTick)
        OnTick();
}

void TUVAcursor::Paint(QPainter& p) const
{
    if (!m_shown || m_rect.isEmpty())
        return;
    p.save();
    // Difference with white inverts the pixels under the caret, so it shows on any background.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.fillRect(m_rect, Qt::white);
    p.restore();
}

} // namespace quor
