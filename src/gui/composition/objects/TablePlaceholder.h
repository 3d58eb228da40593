// TablePlaceholder.h: the stand-in for a table (kind 8) until tables have a
// control of their own. It keeps the table object and the texts of its cells
// (rows x columns of the table record, each read from and written back to the
// page's markup), so that a page holding a table is edited and stored without
// losing it, and shows the table's place as a grey box.
#pragma once

#include "core/textengine/TUVAparag.h"
#include "gui/composition/TDragCustomControl.h"
#include "gui/composition/objects/IPageObjectControl.h"

#include <vector>

namespace quor {

class TUVApage;

class TablePlaceholder : public TDragCustomControl, public IPageObjectControl {
    Q_OBJECT
public:
    TablePlaceholder(TUVAoggetto& table, TUVApage* page, QWidget* parent = nullptr);
    ~TablePlaceholder() override;

    // IEmbeddedControl
    std::uint32_t RegistryNumber() const override { return static_cast<std::uint32_t>(m_number); }
    int ObjectKind() const override;
    int Width() const override { return width(); }
    int Height() const override { return height(); }
    int CellCount() const override { return static_cast<int>(m_cells.size()); }
    ParagraphList* CellParagraphs(int cell) override;
    // IPageObjectControl
    QWidget* Widget() override { return this; }
    TUVAoggetto* Object() const override { return m_table; }
    void SetRegistryNumber(int number) override { m_number = number; }
    ObjectMeasure Fit(int availableWidth) override;
    bool HiddenInMode() const override { return false; }
    void SetModes(bool readOnly, bool inactive) override;
    void StoreObject() override {}
    void Detach() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TUVAoggetto* m_table;
    TUVApage* m_page;
    int m_number = -1;
    std::vector<ParagraphList> m_cells;
};

} // namespace quor
