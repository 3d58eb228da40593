// TNoBgPaintPanel.cpp: caption panel of frames.
#include "gui/composition/TNoBgPaintPanel.h"

#include <QMouseEvent>
#include <QPainter>

namespace quor {

TNoBgPaintPanel::TNoBgPaintPanel(QWidget* parent) : QFrame(parent)
{
    SetTransparent(true);
}

void TNoBgPaintPanel::SetMargin(int margin)
{
    // Negative margins become 0, and the result applies to all four sides.
    m_margin = std::max(0, margin);
    setContentsMargins(m_margin, m_margin, m_margin, m_margin);
}

void TNoBgPaintPanel::SetTransparent(bool on)
{
    m_transparent = on;
    // A transparent panel has no system background and no auto fill, so only what OnPaint draws
    // appears.
    setAttribute(Qt::WA_NoSystemBackground, on);
    setAutoFillBackground(!on);
    update();
}

void TNoBgPaintPanel::paintEvent(QPaintEvent* event)
{
    // The frame draws itself only when the panel is opaque, and OnPaint then draws over it.
    if (!m_transparent)
        QFrame::paintEvent(event);
    if (OnPaint) {
        QPainter p(this);
        OnPaint(this, p);
    }
}

void TNoBgPaintPanel::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, and only the left button fires OnMyClick.
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && OnMyClick)
        OnMyClick(this);
}

} // namespace quor
