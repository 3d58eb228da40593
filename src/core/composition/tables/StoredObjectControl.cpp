// StoredObjectControl.cpp: a table gets as many cells as its record claims,
// within the limits of rows and columns a table can have.
#include "StoredObjectControl.h"

#include "core/composition/tables/TableSpec.h"
#include "core/model/TUVAoggetto.h"

#include <algorithm>

namespace quor {

StoredObjectControl::StoredObjectControl(const TUVAoggetto& object, std::uint32_t number)
    : m_number(number), m_kind(object.Kind())
{
    if (m_kind != kObjectKindTable)
        return;
    const TableSpec spec = TableSpec::FromRecord(object);
    const int rows = std::clamp(spec.rows, 1, kMaxTableRows);
    // A damaged record may claim more columns than it has slots for; the page
    // text still holds that many cells.
    const int columns = std::clamp(spec.columns, 1, kMaxTableRows * kMaxTableColumns / rows);
    m_cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
}

ParagraphList* StoredObjectControl::CellParagraphs(int cell)
{
    if (cell < 0 || cell >= CellCount())
        return nullptr;
    return &m_cells[static_cast<std::size_t>(cell)];
}

} // namespace quor
