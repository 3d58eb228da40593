// TWZuSplit.cpp: splitter bar.
#include "gui/composition/TWZuSplit.h"

#include "gui/composition/TInvertFeedback.h"

#include <QMouseEvent>

namespace quor {

TWZuSplit::TWZuSplit(QWidget* parent) : QFrame(parent)
{
    // The default is a bar 3 pixels wide and 100 high.
    resize(3, 100);
    setAutoFillBackground(false); // takes the parent's colour
    UpdateCursor();
}

TWZuSplit::~TWZuSplit()
{
    // Deletes any feedback line left from an unfinished drag; the QPointer yields null when there
    // is none.
    delete m_line.data();
}

bool TWZuSplit::SetTargetControl(QWidget* target)
{
    // The cursor is refreshed on both paths because IsVertical depends on whether a target is
    // kept.
    if (target && !IsSideAlign(ControlAlign(target))) {
        m_target = nullptr;
        UpdateCursor();
        return false;
    }
    m_target = target;
    if (target)
        SetControlAlign(this, ControlAlign(target));
    UpdateCursor();
    return true;
}

void TWZuSplit::SetSizeable(bool on)
{
    m_sizeable = on;
    UpdateCursor();
}

bool TWZuSplit::IsVertical() const
{
    const TAlign a = m_target ? ControlAlign(m_target) : ControlAlign(this);
    return a == TAlign::alLeft || a == TAlign::alRight;
}

void TWZuSplit::UpdateCursor()
{
    if (!m_sizeable)
        setCursor(Qt::ArrowCursor);
    else
        setCursor(IsVertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

int TWZuSplit::TargetSize() const
{
    if (!m_target)
        return 0;
    return IsVertical() ? m_target->width() : m_target->height();
}

int TWZuSplit::ParentSize() const
{
    const QWidget* p = parentWidget();
    if (!p)
        return 0;
    return IsVertical() ? p->width() : p->height();
}

QRect TWZuSplit::LineAt(int offset) const
{
    const QWidget* p = parentWidget();
    if (IsVertical())
        return QRect(x() + offset, 0, width(), p ? p->height() : height());
    return QRect(0, y() + offset, p ? p->width() : width(), height());
}

void TWZuSplit::mousePressEvent(QMouseEvent* event)
{
    // Every press is accepted so it never reaches the parent, even when no drag starts.
    event->accept();
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return;
    if (!m_sizeable || m_locked || !m_target || !parentWidget())
        return;
    // The bar's orientation must match the side its target is docked to.
    if (ControlAlign(this) != ControlAlign(m_target) || !IsSideAlign(ControlAlign(m_target)))
        return;
    if (OnBeginSplit)
        OnBeginSplit(this);
    m_splitting = true;
    m_pressPos = mapToParent(event->position().toPoint());
    m_startSize = TargetSize();
    m_pendingSize = m_startSize;
    m_lineOffset = 0;
    // Grabbing the mouse keeps moves and the release coming to the bar after the pointer leaves
    // it.
    grabMouse();
    // The feedback covers the parent so the line can be drawn across it.
    m_line = new TInvertFeedback(parentWidget(), TInvertFeedback::Shape::SolidBar);
    m_line->show();
    m_line->SetFeedbackRect(LineAt(0));
}

void TWZuSplit::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_splitting)
        return;
    if (OnMoveSplit)
        OnMoveSplit(this);
    const QPoint pos = mapToParent(event->position().toPoint());
    const int offset = IsVertical() ? pos.x() - m_pressPos.x() : pos.y() - m_pressPos.y();
    const TAlign a = ControlAlign(m_target);
    const bool grows = a == TAlign::alLeft || a == TAlign::alTop;
    // Left or top targets grow as the bar moves right or down: start 100 with offset +30 gives
    // 130, while a right or bottom target gets 70.
    const int size = grows ? m_startSize + offset : m_startSize - offset;
    // Out-of-range sizes are ignored, so the line stays at the last accepted place and PendingSize
    // keeps its value.
    if (size < m_minTarget || size > ParentSize() - m_maxTarget)
        return;
    m_pendingSize = size;
    m_lineOffset = offset;
    if (m_line)
        m_line->SetFeedbackRect(LineAt(offset));
}

void TWZuSplit::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_splitting || event->button() != Qt::LeftButton)
        return;
    if (OnEndingSplit)
        OnEndingSplit(this);
    delete m_line.data();
    releaseMouse();
    m_splitting = false;
    if (m_target) {
        // Vertical bars set the target's width and horizontal bars its height; the other dimension
        // is kept.
        if (IsVertical())
            m_target->resize(m_pendingSize, m_target->height());
        else
            m_target->resize(m_target->width(), m_pendingSize);
        ArrangeAligned(parentWidget());
    }
    if (OnEndSplit)
        OnEndSplit(this);
}

} // namespace quor
