// TZarTable.h: a table on the page: a text box (without text of its own)
// whose children are its cell boxes, one TZarTableCell per cell, row by row.
// It lays its cells out (TableLayout), draws its background and lines, shows
// the column header while it is selected, is resized by its handles and by
// the header, adds and deletes rows and columns, moves the caret between its
// cells and in and out of itself, and keeps the table object's record and
// cell backgrounds in step. The markup reader and writer reach the cells'
// paragraphs through IEmbeddedControl.
//
// Layout after typing stays with the cell: a cell whose content keeps its
// size changes nothing here; one that grew or shrank in height moves only the
// rows below it; only a cell that needs more width lays the table out again.
#pragma once

#include "core/composition/tables/CellBackgrounds.h"
#include "core/composition/tables/TableLayout.h"
#include "core/model/TUVAundoIndiciList.h"
#include "core/textengine/EmbeddedControl.h"
#include "core/textengine/IObjectLayout.h"
#include "gui/composition/objects/IPageObjectControl.h"
#include "gui/textengine/TUVAbox.h"

#include <QPixmap>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quor {

class ByteReader;
class TUVAoggetto;
class TZarTableCell;
class TZarTableCellHost;
class TZarTableHeader;
class TUVApage;

// Undo captions of table edits.
inline constexpr std::string_view kAddColsCaption = "Add cols";
inline constexpr std::string_view kAddRowsCaption = "Add rows";
inline constexpr std::string_view kDeleteColsCaption = "Delete cols";
inline constexpr std::string_view kDeleteRowsCaption = "Delete rows";
inline constexpr std::string_view kCellsResizeCaption = "Cells resize";
inline constexpr std::string_view kTableResizeCaption = "Table resize";
// Markup of a new cell: one empty paragraph of style 1.
inline constexpr std::string_view kNewCellMarkup = "<Z S1 >";

class TZarTable : public TUVAbox, public IPageObjectControl {
    Q_OBJECT
public:
    // Shows `table` (kind 8), which outlives the control (the page's working
    // copy owns it). Its cells are made at once, empty, 3000 pixels wide; the
    // page's markup fills them. Measures with `metrics` (null: the screen's).
    explicit TZarTable(TUVAoggetto& table, QWidget* parent = nullptr, const QtFontMetrics* metrics = nullptr);
    ~TZarTable() override;

    const TableSpec& Spec() const { return m_spec; }
    const TableGeometry& Geometry() const { return m_geometry; }
    int Rows() const { return static_cast<int>(m_cells.size()); }
    int Columns() const { return m_spec.columns; }
    // The cell at (row, column), or null.
    TZarTableCell* Cell(int row, int column) const;
    // The neighbour of a cell in a direction (1 left, 2 right, 3 up, 4 down):
    // left and right run on into the previous and next row; null at the edge.
    TZarTableCell* Neighbour(const TZarTableCell& cell, int direction) const;

    // --- the page around the table ---
    // The page's control registry: the cells are registered in it (and
    // released when they go). May be null (nothing registered).
    void SetRegistry(TUVAundoIndiciList* registry);
    // Where the cells' objects are measured, their undo steps recorded and
    // their messages shown, and the styles new cells read their markup with.
    void SetCellContext(IObjectLayout* objects, const IStyleSource* styles);
    // The picture of an image object (kind 5) by index, for backgrounds.
    std::function<QPixmap(int imageIndex)> PictureOf;
    // Objects that stood in deleted cells, for their owner to free.
    std::function<void(const EmbeddedObject&)> ObjectFreed;

    // --- layout ---
    // Called by line layout with the line's available width: lays the table
    // out again when that width changed or the table changed since its last
    // layout; returns its size. Fixed mode: the current width (or the stored
    // one below 30); percent mode: the share of the line (in a cell never more
    // than the line).
    ObjectMeasure FitToLine(int availableWidth);
    // Lays the cells out for a table `width` wide and takes the resulting size.
    void LayOutAt(int width, bool updateHeader = true);
    int TableWidth() const { return m_tableWidth; }
    int LastAvailableWidth() const { return m_lastAvailable; }
    // The markup reader filled the cells' paragraphs again: the cells take
    // them (an empty cell gets one empty paragraph) before the next layout.
    void CellTextsRead() { m_cellsUnread = true; m_dirty = true; }
    // Lays the paragraph holding the table out again in its box.
    void RelayoutParagraph();
    // True when the table stands in a cell of another table.
    bool InCell() const;

    // --- rows and columns ---
    // Adding: the limits (50 columns, 255 rows) are told by a message and
    // change nothing; the first new cell takes the focus. Deleting: refused
    // when the range leaves the table or covers every row (column); the cells
    // go after the current event. Each records its undo step first.
    bool AddColumns(int pos, int count);
    bool AddRows(int pos, int count);
    bool DeleteColumns(int first, int last);
    bool DeleteRows(int first, int last);
    // The main window's commands on the cell holding the caret: a column (row)
    // is added before the cell's column (row), or the cell's column (row) is
    // deleted. False when no cell of this table is current or the edit is refused.
    bool AddColumnAtCaret();
    bool AddRowAtCaret();
    bool DeleteColumnAtCaret();
    bool DeleteRowAtCaret();
    // The cell holding the focus (or the caret's box) among this table's, else null.
    TZarTableCell* CurrentCell() const;
    // The cell `box` is, or the innermost cell it lies in; null outside tables.
    static TZarTableCell* CellOf(QWidget* box);

    // --- resizing ---
    // A header section border dragged after `column` by `change` pixels.
    void ColumnDragged(int column, int change);

    // --- caret ---
    // A box's caret tried to leave it (1 left, 2 right, 3 up, 4 down) or to
    // enter a table paragraph (5..8): moves it into the neighbouring cell, out
    // of the table into the box around it, or into the table. False when there
    // was nothing to do.
    static bool CaretExit(TUVAbox* box, int code);
    // Enters the table from outside: 5 the last cell (caret at its end), 6 and
    // 8 the first (at its start), 7 the first of the last row (at its end).
    bool Enter(int code);
    // Gives a cell the focus with the caret at the start or end of its text.
    void FocusCell(TZarTableCell& cell, bool atEnd);

    // --- cell backgrounds and registry numbers ---
    const CellBackgrounds& Backgrounds() const { return m_backgrounds; }
    // The cells' registry numbers: i32 rows x columns x 4, one i32 per cell.
    void WriteCellRegistry(std::vector<std::uint8_t>& out) const;
    // Gives each cell its number again and registers it there; a block that
    // does not match the table is skipped (false).
    bool ReadCellRegistry(ByteReader& in);
    // The markup of one cell's text (its paragraphs, as saved).
    std::string CellMarkup(int row, int column) const;

    // --- what the cells ask ---
    void CellContentChanged(TZarTableCell& cell);
    void CellFocusChanged(TZarTableCell& cell, bool focused);
    // Table and cell lines are drawn (the host's ShowBoundaries).
    bool BoundariesShown() const;
    // The host of the box holding the table (the frame set), or null.
    ITextBoxHost* OuterHost() const;
    QPixmap BackgroundPicture(int imageIndex) const;
    TZarTableHeader* Header() const;

    // The handles show while the table's character is selected or one of its
    // cells is being edited; the header shows with them.
    void SetSelected(bool on) override;

    // The page view showing the table: the cells are registered in its
    // registry, objects of deleted cells are freed through it, and the table
    // gives its number back when it goes. Null for a table outside a page.
    void AttachPage(TUVApage* page);

    // IPageObjectControl
    QWidget* Widget() override { return this; }
    // The table object; null once detached from its page.
    TUVAoggetto* Object() const override { return m_object; }
    void SetRegistryNumber(int number) override { m_number = number; }
    ObjectMeasure Fit(int availableWidth) override { return FitToLine(availableWidth); }
    bool HiddenInMode() const override { return false; }
    void SetModes(bool readOnly, bool inactive) override;
    // The record and the cell backgrounds follow every edit at once.
    void StoreObject() override;
    void Detach() override;

    // IEmbeddedControl
    std::uint32_t RegistryNumber() const override { return static_cast<std::uint32_t>(m_number); }
    int ObjectKind() const override { return kObjectKindTable; }
    int Width() const override { return width(); }
    int Height() const override { return height(); }
    int CellCount() const override;
    ParagraphList* CellParagraphs(int cell) override;
    TUVAbox* CellBox(int cell) override;

    void setVisible(bool visible) override;

protected:
    void ResizeToContent() override {}
    void ModesChanged() override;
    void BeforeResize() override;
    void AfterResize() override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TZarTableCell* MakeCell(bool withText);
    void ReleaseCell(TZarTableCell* cell);
    void TakeReadTexts();
    void RenumberCells();
    void ApplyBackgrounds();
    void StoreSpec();
    void RecordStep(std::string_view caption);
    bool ShowLimit(TableEditCheck check);
    void DoDelete(bool columns, int first, int last);
    void PlaceCells();
    void PlaceHeader();
    void UpdateHeader();
    void LeaveTable(TZarTableCell& from, int direction);
    // Index of the paragraph of `box` whose object is this table, or -1.
    int ParagraphIndex() const;
    TUVAbox* ParentBox() const;

    TUVAoggetto* m_object;
    TUVApage* m_page = nullptr;
    TableSpec m_spec;
    CellBackgrounds m_backgrounds;
    std::vector<std::vector<TZarTableCell*>> m_cells; // rows of cells, left to right
    TableGeometry m_geometry;
    std::vector<int> m_cellHeights;                   // content height of each cell at its width
    std::unique_ptr<TZarTableCellHost> m_cellHost;
    QPointer<TZarTableHeader> m_header;
    TUVAundoIndiciList* m_registry = nullptr;
    IObjectLayout* m_objects = nullptr;
    const IStyleSource* m_styles = nullptr;
    int m_number = -1;
    int m_tableWidth = 0;
    int m_lastAvailable = kTableUnlaidWidth;
    bool m_dirty = true;        // changed since the last layout
    bool m_cellsUnread = true;  // the cells' paragraphs were filled but not taken
    bool m_layingOut = false;
    bool m_textSelected = false;
    bool m_cellFocused = false;
    bool m_deletionPosted = false;
};

// The control of `table` (kind 8) for the box `parent`: a child of it,
// measuring with its metrics and in its modes; the cells record undo steps,
// show messages, read styles and measure objects as that box does.
TZarTable* CreateTableVisual(TUVAoggetto& table, TUVAbox& parent);

} // namespace quor
