// TMyMediaPlayer.cpp: the control strip of sounds and videos.
#include "gui/composition/objects/TMyMediaPlayer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quor {

namespace {
constexpr int kButtonWidth = 28;
constexpr int kLeft = 0;
} // namespace

// The qualified call runs this class's own Rebuild, so the marker gets its look, size and hint as
// soon as it is built.
TMyMediaPlayer::TMyMediaPlayer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MediaStrip"));
    setFixedSize(kWidth, kHeight);
}

// For i = 4: left = 0 + 4 × 28 = 112, and width = 141 − 112 = 29. Buttons 0 to 3 are 28 pixels
// wide.
QRect TMyMediaPlayer::ButtonRect(int i)
{
    // Five buttons of 28 pixels; the last takes the odd pixel.
    const int left = kLeft + i * kButtonWidth;
    const int width = i == kButtons - 1 ? kWidth - left : kButtonWidth;
    return QRect(left, 0, width, kHeight);
}

TMyMediaPlayer::Button TMyMediaPlayer::ButtonAt(const QPoint& p)
{
    // A point above or below the strip is rejected early. A point left or right of it falls
    // through the loop, because no rectangle contains it.
    if (p.y() < 0 || p.y() >= kHeight)
        return Button::None;
    for (int i = 0; i < kButtons; ++i)
        if (ButtonRect(i).contains(p))
            return static_cast<Button>(i);
    return Button::None;
}

void TMyMediaPlayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    // Each button gets a bevel. Light goes on top and left and dark on bottom and right while it
    // is up, and the colours swap while it is held down, so it looks sunken.
    for (int i = 0; i < kButtons; ++i) {
        const QRect r = ButtonRect(i);
        const bool down = m_down == static_cast<Button>(i);
        p.fillRect(r, pal.color(QPalette::Button));
        p.setPen(down ? pal.color(QPalette::Dark) : pal.color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? pal.color(QPalette::Light) : pal.color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());

        // The symbol, in the button text colour.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.color(QPalette::ButtonText));
        // A held button's symbol moves one pixel right and down, together with the swapped bevel.
        const QPointF c = QRectF(r).center() + (down ? QPointF(1, 1) : QPointF(0, 0));
        QPainterPath path;
        switch (static_cast<Button>(i)) {
        case Button::Back:
            path.addRect(c.x() - 6, c.y() - 5, 2, 10);
            path.moveTo(c.x() + 5, c.y() - 5);
            path.lineTo(c.x() - 3, c.y());
            path.lineTo(c.x() + 5, c.y() + 5);
            path.closeSubpath();
            break;
        case Button::Play:
            path.moveTo(c.x() - 4, c.y() - 6);
            path.lineTo(c.x() + 6, c.y());
            path.lineTo(c.x() - 4, c.y() + 6);
            path.closeSubpath();
            break;
        case Button::Pause:
            path.addRect(c.x() - 5, c.y() - 5, 3.5, 10);
            path.addRect(c.x() + 1.5, c.y() - 5, 3.5, 10);
            break;
        case Button::Stop:
            path.addRect(c.x() - 5, c.y() - 5, 10, 10);
            break;
        case Button::Step:
            path.moveTo(c.x() - 5, c.y() - 5);
            path.lineTo(c.x() + 3, c.y());
            path.lineTo(c.x() - 5, c.y() + 5);
            path.closeSubpath();
            path.addRect(c.x() + 4, c.y() - 5, 2, 10);
            break;
        case Button::None:
            break;
        }
        p.drawPath(path);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
}

void TMyMediaPlayer::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // The press is accepted even when it is ignored, so it does not reach the parent. With the
    // buttons disabled, m_down stays None, so the later release reports no button but still calls
    // OnMouseUp.
    if (event->button() != Qt::LeftButton || !m_enabled)
        return;
    m_down = ButtonAt(event->position().toPoint());
    update();
}

void TMyMediaPlayer::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // m_down is cleared and a repaint is queued before the callbacks run, so the strip shows the
    // button as up even if a handler takes long or changes the strip.
    const Button pressed = m_down;
    m_down = Button::None;
    update();
    // A button counts only when the release lands on the same button the press did. Dragging off
    // it cancels the press.
    if (pressed != Button::None && pressed == ButtonAt(event->position().toPoint()) && OnButton)
        OnButton(pressed);
    // OnMouseUp runs on every left release, whether or not a button fired and whether or not the
    // buttons are enabled.
    if (OnMouseUp)
        OnMouseUp();
}

} // namespace quor
