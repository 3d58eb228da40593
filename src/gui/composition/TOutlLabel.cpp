// TOutlLabel.cpp: outlined label.
#include "gui/composition/TOutlLabel.h"

#include <QPainter>

namespace quor {

QSize TOutlLabel::sizeHint() const
{
    // The two extra pixels each way hold the outline.
    return QLabel::sizeHint() + QSize(2, 2);
}

void TOutlLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    // The text area shrinks by 2 so that the offsets 0 .. 2 stay inside the contents.
    const QRect r = contentsRect().adjusted(0, 0, -2, -2);
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    p.setPen(m_shadow);
    // Nine shadow copies placed around offset 1,1 form a one-pixel outline under the main text
    // drawn there.
    for (int dy = 0; dy <= 2; ++dy)
        for (int dx = 0; dx <= 2; ++dx)
            p.drawText(r.translated(dx, dy), flags, text());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r.translated(1, 1), flags, text());
}

} // namespace quor
