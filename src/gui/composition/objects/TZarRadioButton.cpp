// TZarRadioButton.cpp: radio buttons, drawn as sunken circles.
#include "gui/composition/objects/TZarRadioButton.h"

#include <QPainter>

namespace quor {

namespace {
// The box (left, top)-(right, bottom) with the right and bottom edges excluded.
QRectF Area(int l, int t, int r, int b) { return QRectF(l, t, r - l, b - t); }
// The same box as the outline of a one-pixel pen.
QRectF Outline(int l, int t, int r, int b) { return QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1); }
} // namespace

TZarRadioButton::TZarRadioButton(TUVAoggetto& input, TUVApage* page, QWidget* parent)
    : TZarCheckedControl(input, page, parent)
{
    setObjectName(QStringLiteral("ZarRadioButton"));
    TZarCheckedControl::Rebuild();
}

void TZarRadioButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = HalfHeight();
    const QPalette& pal = palette();
    // Upper-left half of the outer circle in the shadow colour, lower-right in the highlight.
    p.setPen(pal.color(QPalette::Dark));
    p.drawArc(Outline(0, h - 4, 12, h + 8), 45 * 16, 180 * 16);
    p.setPen(pal.color(QPalette::Light));
    p.drawArc(Outline(0, h - 4, 12, h + 8), 225 * 16, 180 * 16);
    p.setPen(Qt::black);
    p.drawArc(Outline(1, h - 3, 12, h + 8), 45 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.color(QPalette::Button));
    p.drawEllipse(Area(1, h - 3, 11, h + 7));
    if (!Pressed()) {
        p.setBrush(Qt::white);
        p.drawEllipse(Area(2, h - 2, 10, h + 6));
    }
    if (Checked()) {
        p.setBrush(Qt::black);
        p.drawEllipse(Area(4, h, 8, h + 4));
    }
}

} // namespace quor
