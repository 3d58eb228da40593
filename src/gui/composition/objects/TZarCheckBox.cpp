// TZarCheckBox.cpp: check boxes, drawn as sunken squares with a tick.
#include "gui/composition/objects/TZarCheckBox.h"

#include <QPainter>

namespace quor {

TZarCheckBox::TZarCheckBox(TUVAoggetto& input, TUVApage* page, QWidget* parent)
    : TZarCheckedControl(input, page, parent)
{
    setObjectName(QStringLiteral("ZarCheckBox"));
    TZarCheckedControl::Rebuild();
}

void TZarCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int h = HalfHeight();
    const QPalette& pal = palette();
    p.fillRect(QRect(1, h - 3, 11, 11), pal.color(QPalette::Button));
    if (!Pressed())
        p.fillRect(QRect(2, h - 2, 9, 9), Qt::white);
    if (Checked()) {
        p.setPen(Qt::black);
        for (int k = 0; k < 3; ++k) {
            const QPoint a(3, h + 3 - k), b(5, h + 5 - k), c(10, h - k);
            p.drawLine(a, b);
            p.drawLine(b, c);
        }
    }
    // Sunken frame: shadow up the left and along the top, highlight down the right and along the bottom.
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(0, h + 8, 0, h - 4);
    p.drawLine(0, h - 4, 12, h - 4);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(12, h - 4, 12, h + 8);
    p.drawLine(12, h + 8, 0, h + 8);
    p.setPen(Qt::black);
    p.drawLine(1, h + 6, 1, h - 3);
    p.drawLine(1, h - 3, 11, h - 3);
}

} // namespace quor
