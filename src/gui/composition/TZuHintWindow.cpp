// TZuHintWindow.cpp: framed hint window.
#include "gui/composition/TZuHintWindow.h"

#include <QPainter>

namespace quor {

TZuHintWindow::TZuHintWindow(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // The hint shows without taking focus from the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMargin(2);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
}

void TZuHintWindow::ShowHint(const QString& text, const QPoint& globalPos)
{
    setText(text);
    // The size follows the text before the move; globalPos is in screen coordinates because the
    // window is a top-level tooltip.
    adjustSize();
    move(globalPos);
    show();
}

void TZuHintWindow::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter p(this);
    p.setPen(Qt::black);
    // A black 1 px border is drawn inside the widget, over the label's own painting.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quor
