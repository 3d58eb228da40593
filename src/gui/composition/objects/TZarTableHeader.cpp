// TZarTableHeader.cpp: sections, captions and border drags of a table's header.
#include "gui/composition/objects/TZarTableHeader.h"

#include "gui/base/ScreenText.h"
#include "gui/composition/TInvertFeedback.h"
#include "gui/composition/objects/TZarTable.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quor {

TZarTableHeader::TZarTableHeader(TZarTable& table, QWidget* parent) : QWidget(parent), m_table(table)
{
    setObjectName(QStringLiteral("TableHeader"));
    // A 6-point font, so the captions fit in the kHeight-pixel strip.
    setFont(QFont(QStringLiteral("Small Fonts"), 6));
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    resize(0, kHeight);
}

void TZarTableHeader::SetSections(std::vector<std::string> captions, std::vector<int> widths)
{
    m_captions = std::move(captions);
    m_widths = std::move(widths);
    // Widths are padded with 0 or cut to the number of captions. This lets paintEvent index
    // m_captions with every index of m_widths.
    m_widths.resize(m_captions.size(), 0);
    update();
}

int TZarTableHeader::BorderX(int i) const
{
    int x = 0;
    // Adds the widths of sections 0..i. For widths {40,60,30}, BorderX(1) is 100. An i past the
    // end gives the total width, and a negative i gives 0.
    for (int k = 0; k <= i && k < static_cast<int>(m_widths.size()); ++k)
        x += m_widths[static_cast<std::size_t>(k)];
    return x;
}

int TZarTableHeader::BorderAt(int x) const
{
    int border = 0;
    for (int i = 0; i < static_cast<int>(m_widths.size()); ++i) {
        border += m_widths[static_cast<std::size_t>(i)];
        // The first border within kGrab wins. For widths {40,60}, x=98 lies 2 pixels from border
        // 100 and returns 1. If a section is narrower than the grab zone, the left border of two
        // close ones is taken.
        if (std::abs(x - border) <= kGrab)
            return i;
    }
    return -1;
}

void TZarTableHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));
    int x = 0;
    for (std::size_t i = 0; i < m_widths.size(); ++i) {
        const QRect r(x, 0, m_widths[i], height());
        // Raised sections: light top and left, dark bottom and right.
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.setPen(pal.color(QPalette::ButtonText));
        // Captions are converted from document text for the screen and inset by one pixel on each
        // side.
        p.drawText(r.adjusted(1, 0, -1, 0), Qt::AlignCenter, screen::FromDoc(m_captions[i].c_str()));
        x += m_widths[i];
    }
}

void TZarTableHeader::mousePressEvent(QMouseEvent* event)
{
    // Accepted even when ignored, so presses on the header do not reach the widget under it.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const int x = event->position().toPoint().x();
    const int border = BorderAt(x);
    if (border < 0)
        return;
    m_dragged = border;
    // The drag is measured from the border's exact x, not from the press point, so the guide
    // starts on the border.
    m_pressX = BorderX(border);
    if (QWidget* host = parentWidget()) {
        // The guide is a child of the parent widget, so it can cross the whole host height.
        // m_guide is a QPointer, so it becomes null if the guide is deleted elsewhere.
        m_guide = new TInvertFeedback(host, TInvertFeedback::Shape::DottedLine);
        m_guide->show();
    }
    MoveGuide(m_pressX);
}

void TZarTableHeader::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const int x = event->position().toPoint().x();
    if (m_dragged < 0) {
        // The split cursor only changes while hovering; during a drag the guide follows the
        // pointer instead.
        setCursor(BorderAt(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    MoveGuide(x);
}

void TZarTableHeader::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_dragged < 0)
        return;
    const int column = m_dragged;
    // If the border is at 100 and the release is at 130, the table gets ColumnDragged(column, 30).
    // A negative change narrows the column.
    const int change = event->position().toPoint().x() - m_pressX;
    m_dragged = -1;
    // deleteLater, since the guide may still have events pending.
    if (m_guide)
        m_guide->deleteLater();
    m_guide = nullptr;
    // A release at the border's own x changes nothing and makes no call.
    if (change != 0)
        m_table.ColumnDragged(column, change);
}

void TZarTableHeader::MoveGuide(int x)
{
    m_guideX = x;
    if (!m_guide)
        return;
    QWidget* host = parentWidget();
    // Header x is mapped into the host's coordinates. The guide is 1 pixel wide and as tall as the
    // host.
    const QPoint at = mapTo(host, QPoint(x, 0));
    m_guide->SetFeedbackRect(QRect(at.x(), 0, 1, host->height()));
}

} // namespace quor
