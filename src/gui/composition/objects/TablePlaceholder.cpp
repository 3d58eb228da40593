// TablePlaceholder.cpp: a table kept, but not yet shown cell by cell.
#include "gui/composition/objects/TablePlaceholder.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/TableRecord.h"
#include "gui/composition/TDragBorderGroup.h"
#include "gui/composition/frames/TUVApage.h"

#include <QPainter>

#include <algorithm>

namespace quor {

namespace {
using TR = records::TableRecord;
}

// Keeps a pointer to the table object rather than a copy. The page pointer is used again only when
// the placeholder is destroyed.
TablePlaceholder::TablePlaceholder(TUVAoggetto& table, TUVApage* page, QWidget* parent)
    : TDragCustomControl(parent), m_table(&table), m_page(page)
{
    setObjectName(QStringLiteral("TablePlaceholder"));
    // The stored counts are not trusted: 1 to 255 rows, 1 to 50 columns.
    const int rows = std::clamp<int>(table.U8(TR::kRows), 1, 255);
    const int columns = std::clamp<int>(table.U8(TR::kColumns), 1, static_cast<int>(TR::kMaxColumns));
    m_cells.resize(static_cast<std::size_t>(rows * columns));
    Borders()->SetHandleMode(1);
    // Starts 300 pixels wide and 20 pixels per row. Fit later sets the width; the height stays.
    resize(300, 20 * rows);
    hide();
}

TablePlaceholder::~TablePlaceholder()
{
    // After Detach the page is null, so a detached placeholder no longer calls the page.
    if (m_page)
        m_page->ReleaseControl(this);
}

int TablePlaceholder::ObjectKind() const { return tabellaHtml; }

ParagraphList* TablePlaceholder::CellParagraphs(int cell)
{
    // Any index outside 0..CellCount()-1 gives null rather than a list.
    if (cell < 0 || cell >= CellCount())
        return nullptr;
    return &m_cells[static_cast<std::size_t>(cell)];
}

ObjectMeasure TablePlaceholder::Fit(int availableWidth)
{
    if (m_table) {
        const int fixed = m_table->I16(TR::kFixedWidth);
        const int percent = m_table->U8(89);
        // In width mode 1 the width is a percentage of the available width, kept to 1..100. For
        // example, 600 available at 50 gives 300. In any other mode the stored fixed width is
        // used.
        int w = m_table->U8(TR::kWidthMode) == 1 ? availableWidth * std::clamp(percent, 1, 100) / 100 : fixed;
        // The result is at least 20 and at most the larger of the available and fixed widths. A
        // fixed 800 with 600 available stays 800; a fixed 5 becomes 20.
        w = std::clamp(w, 20, std::max(20, std::max(availableWidth, fixed)));
        resize(w, height());
    }
    return {width(), height(), 4, false};
}

void TablePlaceholder::SetModes(bool readOnly, bool inactive)
{
    SetReadOnly(readOnly);
    SetInactive(inactive);
}

void TablePlaceholder::Detach()
{
    // With no table, Fit leaves the size alone and painting draws a single row.
    m_table = nullptr;
    m_page = nullptr;
}

void TablePlaceholder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The row count is read from the record on every paint. Without a table it is 1, so no lines
    // are drawn.
    const int rows = std::max(1, static_cast<int>(m_cells.size()) > 0 && m_table
                                     ? std::clamp<int>(m_table->U8(TR::kRows), 1, 255)
                                     : 1);
    // Rows split the height evenly: a height of 60 with 3 rows puts lines at 20 and 40.
    for (int r = 1; r < rows; ++r)
        p.drawLine(0, r * height() / rows, width(), r * height() / rows);
}

} // namespace quor
