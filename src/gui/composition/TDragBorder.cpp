// TDragBorder.cpp: one selection handle.
#include "gui/composition/TDragBorder.h"

#include "gui/composition/TDragBorderGroup.h"

#include <QMouseEvent>
#include <QPainter>

namespace quor {

TDragBorder::TDragBorder(TDragBorderGroup* group, int position, QWidget* parent)
    : TZuTransCustomControl(parent), m_group(group), m_position(position)
{
    resize(kSize, kSize);
    // NoFocus keeps a press on a handle from taking focus away from the target, which would end
    // its editing.
    setFocusPolicy(Qt::NoFocus);
    setCursor(CursorFor(position));
}

void TDragBorder::SetHandleEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    update();
}

QPoint TDragBorder::AnchorPoint(const QRect& b, int position)
{
    const int l = b.left();
    const int t = b.top();
    // Right and bottom are one past QRect's inclusive edges: for bounds at (10, 10) sized 100 x 40
    // the bottom-right point is (110, 50) and the middle-right one (110, 30).
    const int r = b.left() + b.width();
    const int bt = b.top() + b.height();
    const int mx = b.left() + b.width() / 2;
    const int my = b.top() + b.height() / 2;
    switch (position) {
    case kHandleTopLeft: return {l, t};
    case kHandleTopRight: return {r, t};
    case kHandleBottomLeft: return {l, bt};
    case kHandleBottomRight: return {r, bt};
    case kHandleTopMiddle: return {mx, t};
    case kHandleBottomMiddle: return {mx, bt};
    case kHandleMiddleLeft: return {l, my};
    case kHandleMiddleRight: return {r, my};
    default: return {l, t};
    }
}

Qt::CursorShape TDragBorder::CursorFor(int position)
{
    switch (position) {
    case kHandleTopLeft:
    case kHandleBottomRight: return Qt::SizeFDiagCursor;
    case kHandleTopRight:
    case kHandleBottomLeft: return Qt::SizeBDiagCursor;
    case kHandleTopMiddle:
    case kHandleBottomMiddle: return Qt::SizeVerCursor;
    default: return Qt::SizeHorCursor;
    }
}

void TDragBorder::PlaceOn(const QRect& bounds)
{
    const QPoint p = AnchorPoint(bounds, m_position);
    // Subtracting kSize / 2 centres the square: for the bounds above, the top-left handle covers
    // 6..13 on both axes.
    SetBounds(QRect(p.x() - kSize / 2, p.y() - kSize / 2, kSize, kSize));
}

void TDragBorder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_enabled ? Qt::white : QColor(0xC0, 0xC0, 0xC0));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TDragBorder::mousePressEvent(QMouseEvent* event)
{
    // Only handle mode 2 starts a resize; in every mode the press is accepted, so it is not passed
    // on to the parent.
    if (event->button() == Qt::LeftButton && m_group && m_group->HandleMode() == 2)
        m_group->BeginResize(m_position, event->globalPosition().toPoint());
    event->accept();
}

void TDragBorder::mouseMoveEvent(QMouseEvent* event)
{
    // Moves count only during a resize; Shift is passed on so corner drags can keep equal offsets.
    if (m_group && m_group->Resizing())
        m_group->MoveResize(event->globalPosition().toPoint(),
                            event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
}

void TDragBorder::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the left button's release ends the drag, matching the button that began it.
    if (m_group && m_group->Resizing() && event->button() == Qt::LeftButton)
        m_group->EndResize();
    event->accept();
}

} // namespace quor
