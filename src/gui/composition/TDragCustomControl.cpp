// TDragCustomControl.cpp: base of boxes and object controls with handles.
#include "gui/composition/TDragCustomControl.h"

#include "gui/composition/TDragBorderGroup.h"

#include <QFocusEvent>

namespace quor {

TDragCustomControl::TDragCustomControl(QWidget* parent)
    : TZuTransCustomControl(parent), m_borders(new TDragBorderGroup(this))
{
    // Mode 2 lets handle drags resize the control; the callbacks route into the virtual
    // BeforeResize and AfterResize so subclasses hook them.
    m_borders->SetHandleMode(2);
    m_borders->OnBeforeResize = [this] { BeforeResize(); };
    m_borders->OnAfterResize = [this] { AfterResize(); };
    // StrongFocus lets a click or Tab give the control focus, which is what selects it in edit
    // mode.
    setFocusPolicy(Qt::StrongFocus);
}

void TDragCustomControl::ApplyMarks()
{
    // Marks need edit mode and visibility; the bounds go in first so Select and Outline place them
    // at the current geometry.
    const bool allowed = EditMode() && isVisible();
    m_borders->SetBounds(geometry());
    m_borders->Select(allowed && m_selected);
    m_borders->Outline(allowed && m_outlined);
}

void TDragCustomControl::SetReadOnly(bool on)
{
    m_readOnly = on;
    ApplyMarks();
    ModesChanged();
}

void TDragCustomControl::SetInactive(bool on)
{
    m_inactive = on;
    ApplyMarks();
    ModesChanged();
}

void TDragCustomControl::SetSelected(bool on)
{
    m_selected = on;
    ApplyMarks();
}

void TDragCustomControl::SetOutlined(bool on)
{
    m_outlined = on;
    ApplyMarks();
}

void TDragCustomControl::focusInEvent(QFocusEvent* event)
{
    TZuTransCustomControl::focusInEvent(event);
    if (!EditMode())
        return;
    if (m_selectOnFocus)
        SetSelected(true);
    if (OnEditStart)
        OnEditStart(this);
}

void TDragCustomControl::focusOutEvent(QFocusEvent* event)
{
    TZuTransCustomControl::focusOutEvent(event);
    // A handle drag takes no focus, so only a real focus change ends editing.
    if (m_borders->Resizing())
        return;
    // The edit-mode test gates only OnEditStop; deselection happens either way, so a control made
    // read-only while focused still drops its handles.
    const bool wasEditing = EditMode();
    if (m_selected)
        SetSelected(false);
    if (wasEditing && OnEditStop)
        OnEditStop(this);
}

void TDragCustomControl::moveEvent(QMoveEvent* event)
{
    TZuTransCustomControl::moveEvent(event);
    // Passing every move and resize to the group keeps the marks on the control, including after
    // the setGeometry that ends a handle drag.
    m_borders->SetBounds(geometry());
}

void TDragCustomControl::resizeEvent(QResizeEvent* event)
{
    TZuTransCustomControl::resizeEvent(event);
    m_borders->SetBounds(geometry());
}

void TDragCustomControl::hideEvent(QHideEvent* event)
{
    TZuTransCustomControl::hideEvent(event);
    // Only the group is cleared, not m_selected or m_outlined, so showEvent's ApplyMarks brings
    // the marks back as they were.
    m_borders->Select(false);
    m_borders->Outline(false);
}

void TDragCustomControl::showEvent(QShowEvent* event)
{
    TZuTransCustomControl::showEvent(event);
    ApplyMarks();
}

} // namespace quor
