// TZarTableP.h: the counterpart of a table: one printable box per cell, read
// from the page's markup and laid out by the table layout of the editor, at
// printer pixels. No borders are printed; backgrounds only when asked.
#pragma once

#include "core/composition/tables/CellBackgrounds.h"
#include "core/composition/tables/TableLayout.h"
#include "core/printing/IPrintCanvas.h"
#include "core/printing/TUVAboxP.h"
#include "core/printing/TZarPrintual.h"

#include <memory>
#include <vector>

namespace quor {

class TZarTableP : public TZarPrintual {
public:
    // Cells are made at once; the page's markup fills them. `objects` sizes
    // the objects inside the cells.
    TZarTableP(TUVAoggetto& table, const PrintContext& context, IObjectLayout* objects);
    ~TZarTableP() override;

    int Rows() const { return m_spec.rows; }
    int Columns() const { return m_spec.columns; }
    int CellCount() const override { return static_cast<int>(m_cells.size()); }
    ParagraphList* CellParagraphs(int cell) override;
    const TUVAboxP* Cell(int row, int column) const;
    // The table's fields with its pixel measures in printer pixels.
    const TableSpec& Spec() const { return m_spec; }
    const TableGeometry& Geometry() const { return m_geometry; }

    // A table inside a cell of another table (a percent above 100 then means the line).
    void SetInCell(bool inCell) { m_inCell = inCell; }

    ObjectMeasure FitToLine(int availableWidth) override;
    void Print(IPrintCanvas& canvas, int originX, int originY, int bandTop, int bandBottom) const override;

private:
    void TakeReadTexts();
    void LayOutAt(int width);
    void PaintBackground(IPrintCanvas& canvas, std::int32_t value, const PrintRect& rect, const PrintRect& band) const;

    IObjectLayout* m_objects;
    TableSpec m_spec;
    CellBackgrounds m_backgrounds;
    std::vector<std::unique_ptr<TUVAboxP>> m_cells;
    std::vector<ParagraphList> m_read;
    TableGeometry m_geometry;
    bool m_unread = true;
    bool m_inCell = false;
    int m_lastAvailable = -1;
};

} // namespace quor
