// TZuTransCustomControl.cpp: transparent control base.
#include "gui/composition/TZuTransCustomControl.h"

namespace quor {

TZuTransCustomControl::TZuTransCustomControl(QWidget* parent) : QWidget(parent)
{
    // Without a system background or auto-fill, whatever lies behind the control shows through
    // wherever its own painting leaves pixels untouched.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(false);
}

void TZuTransCustomControl::SetBounds(const QRect& bounds)
{
    if (bounds == geometry())
        return;
    // With quiet moves on and the control visible, it is hidden, moved and shown again. A hidden
    // control, or one with quiet moves off, is moved in place.
    if (!m_quietMove || isHidden()) {
        setGeometry(bounds);
        return;
    }
    hide();
    setGeometry(bounds);
    show();
}

QWidget* TZuTransCustomControl::OpaqueAncestor() const
{
    QWidget* w = parentWidget();
    // Climbs past every transparent ancestor and returns the first parent that is not a
    // TZuTransCustomControl, or null when there is none.
    while (w && qobject_cast<TZuTransCustomControl*>(w))
        w = w->parentWidget();
    return w;
}

void TZuTransCustomControl::InvalidateRect(const QRect& rect)
{
    update(rect);
    // The opaque ancestor draws what shows through, so the same area is repainted there too,
    // mapped into that ancestor's coordinates.
    QWidget* behind = OpaqueAncestor();
    if (behind)
        behind->update(QRect(mapTo(behind, rect.topLeft()), rect.size()));
}

bool TZuTransCustomControl::focusNextPrevChild(bool next)
{
    // Returning false keeps Tab and Backtab from moving focus while the control wants special
    // keys.
    if (WantsSpecialKeys())
        return false;
    return QWidget::focusNextPrevChild(next);
}

} // namespace quor
