// TZarTableCell.h: one cell of a table: a text box whose size and place the
// table gives. It carries the table's padding (added to its indents) and
// border width, its own background, and a number in the page's control
// registry; it draws the cell lines, and reports changes of its content's
// size to the table instead of resizing itself.
#pragma once

#include "core/composition/tables/CellBackgrounds.h"
#include "core/model/TUVAundoIndiciList.h"
#include "core/textengine/IUndoBox.h"
#include "gui/textengine/TUVAbox.h"

namespace quor {

class TZarTable;

class TZarTableCell : public TUVAbox, public IUndoBox {
    Q_OBJECT
public:
    TZarTableCell(TZarTable& table, const QtFontMetrics* metrics);

    TZarTable& Table() const { return m_table; }
    // Number in the page's control registry; -1 while unregistered.
    int RegistryNumber() const { return m_number; }
    void SetRegistryNumber(int number) { m_number = number; }

    // Where the cell stands in the table (kept by the table).
    int Row() const { return m_row; }
    int Column() const { return m_column; }
    void SetPlace(int row, int column)
    {
        m_row = row;
        m_column = column;
    }

    std::int32_t Background() const { return m_background; }
    void SetBackground(std::int32_t value);
    // Width of the cell's lines (the table's border width).
    void SetBorder(int width);

    // What the cell's content needs at its current text width: the widest
    // line (at least the text width) and the height of its paragraphs.
    int NeededWidth() const;
    int NeededHeight() const;

    // Undo records find the cell by its number.
    TUVAboxEditor* UndoEditor() override { return &Editor(); }
    IUndoObjects* UndoObjects() override;
    void UndoApplied() override;

protected:
    void ResizeToContent() override;
    void PreparePaint(BoxPaintOptions& options) override;
    void PaintOver(QPainter& painter) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TZarTable& m_table;
    int m_number = -1;
    int m_row = 0;
    int m_column = 0;
    std::int32_t m_background = kTransparentBackground;
    int m_border = 0;
};

} // namespace quor
