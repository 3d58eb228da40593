// TUVASplit.cpp: splitter between frames.
#include "gui/composition/TUVASplit.h"

#include <stdexcept>

namespace quor {

bool TUVASplit::SetTargetControl(QWidget* target)
{
    // This throws before any state changes, whereas the base returns false.
    if (target && !IsSideAlign(ControlAlign(target)))
        throw std::invalid_argument("TargetControl's align must be left, right, top or bottom");
    TWZuSplit::SetTargetControl(target);
    PlaceAfterTarget();
    return true;
}

void TUVASplit::PlaceAfterTarget()
{
    if (!m_target)
        return;
    // The bar moves only along its axis: a target at x 0 with width 120 puts a vertical bar at x
    // 120.
    if (IsVertical())
        move(m_target->x() + m_target->width(), y());
    else
        move(x(), m_target->y() + m_target->height());
}

} // namespace quor
