// TZarTableCell.cpp: a cell's background, lines and size reports.
#include "gui/composition/objects/TZarTableCell.h"

#include "gui/textengine/IBoxObjects.h"

#include "gui/composition/objects/TZarTable.h"
#include "gui/textengine/BoxPainter.h"
#include "gui/textengine/WinColour.h"

#include <QPainter>

#include <algorithm>

namespace quor {

TZarTableCell::TZarTableCell(TZarTable& table, const QtFontMetrics* metrics) : TUVAbox(&table, metrics), m_table(table)
{
    setObjectName(QStringLiteral("TableCell"));
    // A cell's size is the table's business: its handles never show.
    SetSelectOnFocus(false);
}

void TZarTableCell::SetBackground(std::int32_t value)
{
    if (m_background == value)
        return;
    m_background = value;
    update();
}

void TZarTableCell::SetBorder(int width)
{
    if (m_border == width)
        return;
    m_border = width;
    update();
}

int TZarTableCell::NeededWidth() const
{
    return std::max(Model().TextWidth(), Model().WidestNeeded());
}

int TZarTableCell::NeededHeight() const
{
    return Model().ContentHeight();
}

void TZarTableCell::ResizeToContent()
{
    m_table.CellContentChanged(*this);
}

void TZarTableCell::PreparePaint(BoxPaintOptions& o)
{
    const CellBackground b = CellBackground::Decode(m_background);
    o.background.painted = b.kind != CellBackground::Kind::Transparent;
    if (b.kind == CellBackground::Kind::Colour)
        o.background.colour = WinColourToQColor(b.colour);
    if (b.kind == CellBackground::Kind::Picture) {
        o.background.picture = m_table.BackgroundPicture(b.picture);
        o.background.pictureTransparent = true;
        // Tiles line up with the table's, whichever cell they fall in.
        o.background.tileOrigin = -pos();
        o.background.painted = !o.background.picture.isNull();
    }
}

void TZarTableCell::PaintOver(QPainter& p)
{
    if (!m_table.BoundariesShown() || Inactive())
        return;
    const QPalette pal = palette();
    if (m_border > 0) {
        // Sunken: shadow on the top and left, highlight on the bottom and right.
        const int n = std::min(m_border, std::min(width(), height()) / 2);
        for (int k = 0; k < n; ++k) {
            const QRect r = rect().adjusted(k, k, -k, -k);
            p.setPen(pal.color(QPalette::Dark));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
        return;
    }
    if (!EditMode())
        return;
    // Without a border the cell shows where it is while editing: a dotted
    // black outline on white.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(r);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(r);
}

IUndoObjects* TZarTableCell::UndoObjects() { return Objects() ? Objects()->UndoObjects() : nullptr; }

void TZarTableCell::UndoApplied()
{
    Refresh();
    UpdateCaretRect();
}

void TZarTableCell::focusInEvent(QFocusEvent* event)
{
    // The table may have laid the cell out again since the caret was placed.
    Editor().RefreshCaret();
    TUVAbox::focusInEvent(event);
    m_table.CellFocusChanged(*this, true);
}

void TZarTableCell::focusOutEvent(QFocusEvent* event)
{
    TUVAbox::focusOutEvent(event);
    m_table.CellFocusChanged(*this, false);
}

} // namespace quor
