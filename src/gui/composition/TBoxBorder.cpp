// TBoxBorder.cpp: one side of a selection outline.
#include "gui/composition/TBoxBorder.h"

#include <QPainter>

namespace quor {

TBoxBorder::TBoxBorder(int side, QWidget* parent) : TTransNoEventsControl(parent), m_side(side) {}

void TBoxBorder::PlaceOn(const QRect& b)
{
    // Sizes are clamped to 1 so an empty target still gets its lines.
    const int w = std::max(1, b.width());
    const int h = std::max(1, b.height());
    switch (m_side) {
    // Each line lies one pixel outside the bounds, the left and right ones two pixels longer so
    // the corners close; side 3 starts at left + width, the column just past the box, and any side
    // other than 1 to 3 draws the bottom.
    case 1: SetBounds(QRect(b.left() - 1, b.top() - 1, 1, h + 2)); break;
    case 2: SetBounds(QRect(b.left() - 1, b.top() - 1, w + 2, 1)); break;
    case 3: SetBounds(QRect(b.left() + w, b.top() - 1, 1, h + 2)); break;
    default: SetBounds(QRect(b.left() - 1, b.top() + h, w + 2, 1)); break;
    }
}

void TBoxBorder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    if (width() <= height())
        p.drawLine(0, 0, 0, height() - 1);
    else
        p.drawLine(0, 0, width() - 1, 0);
}

} // namespace quor
