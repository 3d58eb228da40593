// TDragBorderGroup.cpp: handles and outline of one target.
#include "gui/composition/TDragBorderGroup.h"

#include "gui/composition/TBoxBorder.h"
#include "gui/composition/TDragBorder.h"
#include "gui/composition/TInvertFeedback.h"

#include <QWidget>

#include <cstdlib>

namespace quor {

// The group is a child QObject of its target, so it is deleted with it; it starts with the
// target's geometry in the parent.
TDragBorderGroup::TDragBorderGroup(QWidget* target) : QObject(target), m_target(target)
{
    if (target)
        m_bounds = target->geometry();
}

TDragBorderGroup::~TDragBorderGroup()
{
    // The handles belong to the target's parent; they go with the group.
    for (auto& h : m_handles)
        delete h.data();
    for (auto& s : m_sides)
        delete s.data();
    delete m_feedback.data();
}

void TDragBorderGroup::EnsureControls()
{
    QWidget* parent = m_target ? m_target->parentWidget() : nullptr;
    if (!parent)
        return;
    // Marks are made only once something must show and live in the target's parent, so they can
    // stand outside the target; if the target has moved to another parent they are reparented and
    // hidden until the next placement.
    if (m_controlsParent != parent) {
        for (int i = 0; i < 8; ++i) {
            if (!m_handles[i])
                m_handles[i] = new TDragBorder(this, i + 1, parent);
            else
                m_handles[i]->setParent(parent);
            m_handles[i]->hide();
        }
        for (int i = 0; i < 4; ++i) {
            if (!m_sides[i])
                m_sides[i] = new TBoxBorder(i + 1, parent);
            else
                m_sides[i]->setParent(parent);
            m_sides[i]->hide();
        }
        m_controlsParent = parent;
    }
}

// All marks hide while resizing, when the dotted feedback rectangle stands in for them; an active
// but unselected target shows its handles too.
bool TDragBorderGroup::HandlesVisible() const
{
    return (m_selected || m_active) && !m_resizing;
}

bool TDragBorderGroup::OutlineVisible() const
{
    return (m_outlined || m_selected) && !m_resizing;
}

TDragBorder* TDragBorderGroup::Handle(int position) const
{
    if (position < 1 || position > 8)
        return nullptr;
    return m_handles[position - 1];
}

TBoxBorder* TDragBorderGroup::Side(int side) const
{
    if (side < 1 || side > 4)
        return nullptr;
    return m_sides[side - 1];
}

void TDragBorderGroup::UpdateVisibility()
{
    const bool handles = HandlesVisible();
    const bool outline = OutlineVisible();
    if (handles || outline)
        EnsureControls();
    for (auto& h : m_handles) {
        if (!h)
            continue;
        // Enablement follows selection alone, so handles shown only because the target is active
        // are drawn silver.
        h->SetHandleEnabled(m_selected);
        if (handles) {
            h->PlaceOn(m_bounds);
            h->show();
            h->raise();
        } else {
            h->hide();
        }
    }
    for (auto& s : m_sides) {
        if (!s)
            continue;
        if (outline) {
            s->PlaceOn(m_bounds);
            s->show();
            s->raise();
        } else {
            s->hide();
        }
    }
}

void TDragBorderGroup::Select(bool on)
{
    m_selected = on;
    UpdateVisibility();
}

void TDragBorderGroup::Activate(bool on)
{
    m_active = on;
    UpdateVisibility();
}

void TDragBorderGroup::Outline(bool on)
{
    m_outlined = on;
    UpdateVisibility();
}

void TDragBorderGroup::SetBounds(const QRect& bounds)
{
    m_bounds = bounds;
    // While nothing is shown the bounds are only stored, for the next Select, Activate or Outline
    // to use.
    if (HandlesVisible() || OutlineVisible())
        UpdateVisibility();
}

void TDragBorderGroup::BringToFront()
{
    // Raising target, then sides, then handles leaves the handles on top and the outline just
    // beneath them.
    if (m_target)
        m_target->raise();
    for (auto& s : m_sides)
        if (s)
            s->raise();
    for (auto& h : m_handles)
        if (h)
            h->raise();
}

void TDragBorderGroup::SendToBack()
{
    // Lower the marks first, then the target, so the marks stay just above it.
    for (auto& h : m_handles)
        if (h)
            h->lower();
    for (auto& s : m_sides)
        if (s)
            s->lower();
    if (m_target)
        m_target->lower();
}

QRect TDragBorderGroup::ResizedBounds(const QRect& start, int handle, QPoint offset, bool shift)
{
    int dx = offset.x();
    int dy = offset.y();
    const bool corner = handle >= kHandleTopLeft && handle <= kHandleBottomRight;
    // Shift on a corner applies the smaller offset to both axes: dragging bottom-right of (0, 0,
    // 100 x 50) by (30, 10) gives 110 x 60 instead of 130 x 60.
    if (shift && corner) {
        const int d = std::min(dx, dy);
        dx = d;
        dy = d;
    }
    int l = start.left();
    int t = start.top();
    int r = start.left() + start.width();
    int b = start.top() + start.height();
    // For instance middle-right on a box at x 0, 100 wide, dragged by -150 puts r at -50, so the
    // result starts at x -50 and is 50 wide.
    switch (handle) {
    case kHandleTopLeft: l += dx; t += dy; break;
    case kHandleTopRight: r += dx; t += dy; break;
    case kHandleBottomLeft: l += dx; b += dy; break;
    case kHandleBottomRight: r += dx; b += dy; break;
    case kHandleTopMiddle: t += dy; break;
    case kHandleBottomMiddle: b += dy; break;
    case kHandleMiddleLeft: l += dx; break;
    case kHandleMiddleRight: r += dx; break;
    default: break;
    }
    // A side dragged across its opposite flips the box (never a negative size);
    // dropped on it, the box is empty and the target decides what that means.
    return QRect(QPoint(std::min(l, r), std::min(t, b)), QSize(std::abs(r - l), std::abs(b - t)));
}

void TDragBorderGroup::BeginResize(int handle, const QPoint& pressGlobal)
{
    // A second press during a drag, another handle mode or a missing target starts nothing.
    if (m_resizing || m_mode != 2 || !m_target)
        return;
    // The start comes from the target itself rather than m_bounds, and every later offset is taken
    // from the press point, so moves are relative to where the mouse went down.
    m_startBounds = m_target->geometry();
    m_resizeBounds = m_startBounds;
    m_pressGlobal = pressGlobal;
    m_resizeHandle = handle;
    // Resizing is set before UpdateVisibility so the marks hide, and OnBeforeResize runs while the
    // target still has its old bounds.
    m_resizing = true;
    UpdateVisibility();
    if (OnBeforeResize)
        OnBeforeResize();
    QWidget* host = m_target->parentWidget();
    if (host) {
        m_feedback = new TInvertFeedback(host, TInvertFeedback::Shape::DottedRect);
        m_feedback->show();
        m_feedback->SetFeedbackRect(m_resizeBounds);
    }
}

void TDragBorderGroup::MoveResize(const QPoint& global, bool shift)
{
    if (!m_resizing)
        return;
    m_resizeBounds = ResizedBounds(m_startBounds, m_resizeHandle, global - m_pressGlobal, shift);
    if (m_feedback)
        m_feedback->SetFeedbackRect(m_resizeBounds);
}

void TDragBorderGroup::EndResize()
{
    if (!m_resizing)
        return;
    // The feedback goes first; m_resizing is cleared before UpdateVisibility so the marks come
    // back at the new bounds, and OnAfterResize runs only once target and group hold them.
    delete m_feedback.data();
    m_resizing = false;
    if (m_target)
        m_target->setGeometry(m_resizeBounds);
    m_bounds = m_resizeBounds;
    UpdateVisibility();
    if (OnAfterResize)
        OnAfterResize();
}

} // namespace quor
