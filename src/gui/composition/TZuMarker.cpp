// TZuMarker.cpp: ruler marker.
#include "gui/composition/TZuMarker.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace quor {

int TZuMarker::ShownPosition() const
{
    if (m_max < m_min)
        return m_min;
    // With limits 0 .. 180, a position of 200 is shown at 180 while m_position itself stays 200.
    return std::clamp(m_position, m_min, m_max);
}

void TZuMarker::SetLimits(int minimum, int maximum)
{
    m_min = minimum;
    // A maximum below the minimum is raised to it, so limits 50, 20 become 50 .. 50.
    m_max = std::max(minimum, maximum);
}

void TZuMarker::SetMayPass(bool belowMinimum, bool aboveMaximum)
{
    m_passMin = belowMinimum;
    m_passMax = aboveMaximum;
}

void TZuMarker::DragTo(int pos)
{
    // Each limit binds only when its pass flag is off, so a marker may be left outside its range.
    if (pos < m_min && !m_passMin)
        pos = m_min;
    if (pos > m_max && !m_passMax)
        pos = m_max;
    m_position = pos;
}

void TZuMarker::BringInRange()
{
    m_position = ShownPosition();
}

QRect TZuMarker::Bounds(int windowStart, int top) const
{
    // Shape 2 is a flat box 6 rows high, and the bounds centre kWidth on the shown position.
    const int h = m_shape == 2 ? 6 : kHeight;
    return QRect(windowStart + ShownPosition() - kWidth / 2, top, kWidth, h);
}

void TZuMarker::Paint(QPainter& p, int windowStart, int top) const
{
    if (!m_visible)
        return;
    const QRect b = Bounds(windowStart, top);
    // The fill is white normally and black when out of range; the grey for disabled overrides
    // both.
    QColor fill = Qt::white;
    if (OutOfRange())
        fill = Qt::black;
    if (m_disabled)
        fill = QColor(0xC0, 0xC0, 0xC0);
    const QColor edge = m_disabled ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black);
    p.setPen(edge);
    p.setBrush(fill);
    const int l = b.left();
    const int r = b.left() + kWidth - 1;
    const int mid = b.left() + kWidth / 2;
    switch (m_shape) {
    case 0: { // pointing down: a house upside down
        QPolygon poly{{l, b.top()}, {r, b.top()}, {r, b.top() + 3}, {mid, b.top() + kHeight - 1},
                      {l, b.top() + 3}};
        p.drawPolygon(poly);
        break;
    }
    // Shape 1 mirrors shape 0 upright, with a point at the top and straight sides from row 4 down.
    case 1: {
        QPolygon poly{{mid, b.top()}, {r, b.top() + 4}, {r, b.top() + kHeight - 1},
                      {l, b.top() + kHeight - 1}, {l, b.top() + 4}};
        p.drawPolygon(poly);
        break;
    }
    default:
        // Shapes other than 0 and 1 draw the flat box 5 high, so with the 1 px pen it fills the 6
        // rows that Bounds reserves.
        p.drawRect(QRect(l, b.top(), kWidth - 1, 5));
        break;
    }
}

} // namespace quor
