// TZarTable.cpp: a table's cells, layout, drawing, row and column edits,
// resizing and caret moves.
#include "gui/composition/objects/TZarTable.h"

#include "core/base/ByteReader.h"
#include "core/composition/tables/CellRegistryStream.h"
#include "core/model/TUVAoggetto.h"
#include "core/textengine/BoxNavigation.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/MarkupWriter.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/TZarTableCell.h"
#include "gui/composition/objects/TZarTableCellHost.h"
#include "gui/composition/objects/TZarTableHeader.h"
#include "gui/textengine/IBoxObjects.h"
#include "gui/textengine/BoxPainter.h"
#include "gui/textengine/QtFontMetrics.h"
#include "gui/textengine/WinColour.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace quor {

namespace {

// Flat row-major position of a cell in m_cellHeights, for example row 2, column 1 of a 3-column
// table gives 2 * 3 + 1 = 7.
std::size_t Index(std::size_t row, std::size_t columns, std::size_t column)
{
    return row * columns + column;
}

// The table standing in paragraph `para` of `box`, or null.
TZarTable* TableInParagraph(TUVAbox& box, int para)
{
    // Null when the paragraph is not one of the box's own paragraphs, is not a table paragraph,
    // has no first object, or that object's control is not a TZarTable.
    TUVAboxModel& m = box.Model();
    if (!m.IsOwn(para) || !m.At(para).IsTableParagraph())
        return nullptr;
    const EmbeddedObject* o = m.At(para).ObjectAt(0);
    return o ? dynamic_cast<TZarTable*>(o->control) : nullptr;
}

// Puts a box's caret at (para, index), gives it the focus and reports it.
void PutCaret(TUVAbox& box, int para, int index)
{
    // The box gets the focus before the caret moves; then the caret rectangle is updated before
    // scrolling to it, so the scroll uses the new position. Selection listeners hear of the move
    // last.
    box.setFocus(Qt::OtherFocusReason);
    box.Editor().EndRuns();
    box.Editor().SetCaret(para, index);
    box.UpdateCaretRect();
    box.ScrollCaretIntoView();
    box.Editor().NotifySelectionChanged();
    box.update();
}

} // namespace

// Every cell is made without text here; TakeReadTexts fills them, with the default cell markup for
// any cell still empty, when FitToLine or LayOutAt first runs with m_cellsUnread set.
TZarTable::TZarTable(TUVAoggetto& table, QWidget* parent, const QtFontMetrics* metrics)
    : TUVAbox(parent, metrics), m_object(&table), m_cellHost(std::make_unique<TZarTableCellHost>(*this))
{
    setObjectName(QStringLiteral("Table"));
    // The cells take the focus; the table itself is clicked and resized only.
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(false);
    setCursor(Qt::ArrowCursor);
    // The table's own box has no padding; each cell gets the stored padding in MakeCell.
    Model().SetCellPadding(0);
    m_spec = TableSpec::FromRecord(table);
    m_backgrounds = CellBackgrounds::FromObject(table, m_spec.rows, m_spec.columns);
    m_cells.resize(static_cast<std::size_t>(m_spec.rows));
    for (auto& row : m_cells)
        for (int c = 0; c < m_spec.columns; ++c)
            row.push_back(MakeCell(false));
    // RenumberCells must come first: ApplyBackgrounds looks the backgrounds up by each cell's
    // Row() and Column(), which SetPlace fills in.
    RenumberCells();
    ApplyBackgrounds();
    // A table inside a box takes on that box's read-only and inactive modes; with any other parent
    // it keeps its defaults.
    if (auto* box = qobject_cast<TUVAbox*>(parent)) {
        SetReadOnly(box->ReadOnly());
        SetInactive(box->Inactive());
    }
}

// Detach clears m_page, so a table that was let go does not call back into its page here.
TZarTable::~TZarTable()
{
    if (m_page)
        m_page->ReleaseControl(this);
}

// The table is parented to the box, measures with the box's metrics and records undo steps and
// messages through the box's recorder and sink.
TZarTable* CreateTableVisual(TUVAoggetto& table, TUVAbox& parent)
{
    auto* t = new TZarTable(table, &parent, &parent.Metrics());
    t->SetUndo(parent.UndoRecorder(), parent.MessageSink());
    return t;
}

// Both indices are checked, the column against that row's own length, so out-of-range positions
// such as (-1, 2) give null instead of failing; Neighbour and Enter rely on this.
TZarTableCell* TZarTable::Cell(int row, int column) const
{
    if (row < 0 || row >= Rows() || column < 0 || column >= static_cast<int>(m_cells[static_cast<std::size_t>(row)].size()))
        return nullptr;
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// Left and right wrap between rows: left from (1, 0) goes to (0, Columns() - 1) and right from the
// last column of row 0 goes to (1, 0). Up and down do not wrap, and any step off the table's edge
// gives null.
TZarTableCell* TZarTable::Neighbour(const TZarTableCell& cell, int direction) const
{
    const int r = cell.Row(), c = cell.Column();
    switch (direction) {
    case kExitLeft: return c > 0 ? Cell(r, c - 1) : Cell(r - 1, Columns() - 1);
    case kExitRight: return c + 1 < Columns() ? Cell(r, c + 1) : Cell(r + 1, 0);
    case kExitUp: return Cell(r - 1, c);
    case kExitDown: return Cell(r + 1, c);
    default: return nullptr;
    }
}

// ---- the page around the table ----

void TZarTable::AttachPage(TUVApage* page)
{
    // The page's registry hands out the cells' numbers, and freed objects of the cells are passed
    // on to the parent box's object list for as long as the page stays set.
    m_page = page;
    if (!page)
        return;
    SetRegistry(&page->Registry());
    ObjectFreed = [this](const EmbeddedObject& o) {
        TUVAbox* box = ParentBox();
        if (m_page && box && box->Objects())
            box->Objects()->ObjectFreed(o);
    };
}

void TZarTable::SetModes(bool readOnly, bool inactive)
{
    SetReadOnly(readOnly);
    SetInactive(inactive);
}

void TZarTable::StoreObject()
{
    StoreSpec();
}

// Only numbers that still point at this very cell are removed, so an entry the registry already
// gave to something else stays. Clearing m_object afterwards makes StoreSpec and any queued
// deletion do nothing.
void TZarTable::Detach()
{
    // The cells give their numbers back (a table whose character was deleted
    // goes while the page stays); nothing of the page is touched afterwards.
    if (m_registry)
        for (auto& row : m_cells)
            for (TZarTableCell* cell : row)
                if (m_registry->Get(cell->RegistryNumber()) == cell)
                    m_registry->Remove(cell->RegistryNumber());
    m_page = nullptr;
    m_object = nullptr;
    m_registry = nullptr;
    ObjectFreed = nullptr;
}

// A cell with no number, or whose number now belongs to another entry, is added and gets a new
// one; registered cells keep theirs. A null registry leaves every number as it is.
void TZarTable::SetRegistry(TUVAundoIndiciList* registry)
{
    m_registry = registry;
    if (!m_registry)
        return;
    for (auto& row : m_cells)
        for (TZarTableCell* cell : row)
            if (cell->RegistryNumber() < 0 || m_registry->Get(cell->RegistryNumber()) != cell)
                cell->SetRegistryNumber(m_registry->Add(cell));
}

// The pair is kept so that cells made or read later prefer it over the parent box's styles and
// object layout.
void TZarTable::SetCellContext(IObjectLayout* objects, const IStyleSource* styles)
{
    m_objects = objects;
    m_styles = styles;
    for (auto& row : m_cells)
        for (TZarTableCell* cell : row)
            cell->Model().SetObjectLayout(objects);
}

TUVAbox* TZarTable::ParentBox() const
{
    return qobject_cast<TUVAbox*>(parentWidget());
}

// True when the table is nested in another table's cell; the layout and resize functions take this
// flag.
bool TZarTable::InCell() const
{
    return qobject_cast<TZarTableCell*>(parentWidget()) != nullptr;
}

// The parent box's host when there is a parent box, otherwise the table's own host.
ITextBoxHost* TZarTable::OuterHost() const
{
    if (TUVAbox* box = ParentBox())
        return box->Host();
    return Host();
}

// With no host at all the boundaries count as shown.
bool TZarTable::BoundariesShown() const
{
    const ITextBoxHost* h = OuterHost();
    return !h || h->BoundariesShown();
}

// An empty pixmap when no PictureOf callback is set, which the background painter treats as
// nothing to paint.
QPixmap TZarTable::BackgroundPicture(int imageIndex) const
{
    return PictureOf ? PictureOf(imageIndex) : QPixmap();
}

// Undo recorder and object layout come from the parent box where it has them. The text width
// starts at kCellUnlaidWidth until LayOutAt gives the column's width. A cell made with text gets
// the default cell markup and a caret at its start; without a registry it gets no number until
// SetRegistry runs.
TZarTableCell* TZarTable::MakeCell(bool withText)
{
    auto* cell = new TZarTableCell(*this, &Metrics());
    TUVAbox* box = ParentBox();
    cell->SetUndo(box ? box->UndoRecorder() : UndoRecorder(), box ? box->MessageSink() : MessageSink());
    cell->Model().SetCellPadding(m_spec.padding);
    cell->Model().SetObjectLayout(m_objects ? m_objects : box ? box->Model().ObjectLayout() : nullptr);
    cell->Model().SetTextWidth(kCellUnlaidWidth);
    cell->SetBorder(m_spec.border);
    cell->SetReadOnly(ReadOnly());
    cell->SetInactive(Inactive());
    if (withText) {
        MarkupReadOptions opts;
        opts.styles = m_styles ? m_styles : box ? box->Styles() : nullptr;
        opts.metrics = &Metrics();
        MarkupCursor cur{kNewCellMarkup, 0};
        ParagraphList list;
        MarkupReader::ReadParagraphs(list, cur, ParagraphKind::Own, cell, opts);
        cell->Model().SetParagraphs(std::move(list));
        cell->Editor().SetCaret(0, 0);
    }
    cell->SetHost(m_cellHost.get());
    if (m_registry)
        cell->SetRegistryNumber(m_registry->Add(cell));
    return cell;
}

// Each embedded object of the cell is reported as freed, and the registry entry goes only if it
// still points at this cell. deleteLater defers the deletion to the event loop, so the cell
// survives the current call.
void TZarTable::ReleaseCell(TZarTableCell* cell)
{
    for (const auto& par : cell->Model().Paragraphs())
        for (const EmbeddedObject& o : par->Objects())
            if (ObjectFreed)
                ObjectFreed(o);
    if (m_registry && cell->RegistryNumber() >= 0 && m_registry->Get(cell->RegistryNumber()) == cell)
        m_registry->Remove(cell->RegistryNumber());
    cell->SetHost(nullptr);
    cell->hide();
    cell->deleteLater();
}

// Row() and Column() stored in each cell must match its place in m_cells after any insert or
// erase; Cell, Neighbour and CellContentChanged compare against them.
void TZarTable::RenumberCells()
{
    for (std::size_t r = 0; r < m_cells.size(); ++r)
        for (std::size_t c = 0; c < m_cells[r].size(); ++c)
            m_cells[r][c]->SetPlace(static_cast<int>(r), static_cast<int>(c));
}

void TZarTable::ApplyBackgrounds()
{
    for (auto& row : m_cells)
        for (TZarTableCell* cell : row)
            cell->SetBackground(m_backgrounds.At(cell->Row(), cell->Column()));
}

void TZarTable::StoreSpec()
{
    if (m_object)
        m_spec.ToRecord(*m_object);
}

// The flag is cleared first so the texts are taken only once. Each cell's paragraphs are moved out
// and put back after being bound to the cell, given the object layout and, when empty, the default
// markup; the caret goes to the start and the undo recorder is aligned with the parent box.
void TZarTable::TakeReadTexts()
{
    m_cellsUnread = false;
    TUVAbox* box = ParentBox();
    const IStyleSource* styles = m_styles ? m_styles : box ? box->Styles() : nullptr;
    IObjectLayout* objects = m_objects ? m_objects : box ? box->Model().ObjectLayout() : nullptr;
    for (auto& row : m_cells) {
        for (TZarTableCell* cell : row) {
            ParagraphList list = std::move(cell->Model().Paragraphs());
            if (list.empty()) {
                MarkupReadOptions opts;
                opts.styles = styles;
                opts.metrics = &Metrics();
                MarkupCursor cur{kNewCellMarkup, 0};
                MarkupReader::ReadParagraphs(list, cur, ParagraphKind::Own, cell, opts);
            }
            for (auto& p : list)
                p->SetBox(cell);
            cell->Model().SetObjectLayout(objects);
            cell->Model().SetParagraphs(std::move(list));
            cell->Editor().EndRuns();
            cell->Editor().SetCaret(0, 0);
            if (box && cell->UndoRecorder() != box->UndoRecorder())
                cell->SetUndo(box->UndoRecorder(), box->MessageSink());
        }
    }
}

// ---- layout ----

ObjectMeasure TZarTable::FitToLine(int availableWidth)
{
    // The first fit reads the cell texts, and a table standing in a header or footer paragraph of
    // the parent box turns inactive.
    if (m_cellsUnread) {
        TakeReadTexts();
        // A table in a header or footer paragraph shows text not edited here.
        if (TUVAbox* box = ParentBox()) {
            const int i = ParagraphIndex();
            if (i >= 0 && box->Model().At(i).Kind() != ParagraphKind::Own)
                SetInactive(true);
        }
    }
    // Layout is redone only when the available width changed or something marked it dirty; a
    // second call with the same width reuses the geometry and size.
    if (availableWidth != m_lastAvailable || m_dirty) {
        m_lastAvailable = availableWidth;
        LayOutAt(TableLayout::FitWidth(m_spec, m_tableWidth, availableWidth, InCell()));
    }
    return ObjectMeasure{width(), height(), 4, false};
}

// m_layingOut makes CellContentChanged ignore the text-width and geometry changes made while
// laying out. The callback sets each cell's text width to its column width and reports at least
// that width, or the cell's needed width when wider.
void TZarTable::LayOutAt(int width, bool updateHeader)
{
    if (m_cellsUnread)
        TakeReadTexts();
    m_layingOut = true;
    m_tableWidth = width;
    const std::size_t cols = static_cast<std::size_t>(std::max(m_spec.columns, 0));
    // Zero-filled, so a cell the layout does not visit keeps height 0 in the fast path of
    // CellContentChanged.
    std::vector<int> heights(m_cells.size() * cols, 0);
    m_geometry = TableLayout::LayOut(m_spec, width, [&](int r, int c, int w) {
        TZarTableCell* cell = m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        cell->Model().SetTextWidth(w);
        const int h = cell->NeededHeight();
        heights[Index(static_cast<std::size_t>(r), cols, static_cast<std::size_t>(c))] = h;
        return CellFit{std::max(w, cell->NeededWidth()), h};
    });
    m_cellHeights = std::move(heights);
    PlaceCells();
    // At least 1 × 1, even for a table with no rows or columns.
    resize(std::max(m_geometry.width, 1), std::max(m_geometry.height, 1));
    m_layingOut = false;
    m_dirty = false;
    if (updateHeader)
        UpdateHeader();
    // The focused cell of this table may have moved, so its caret is recomputed.
    if (TZarTableCell* cell = CellOf(QApplication::focusWidget()); cell && &cell->Table() == this) {
        cell->Editor().RefreshCaret();
        cell->UpdateCaretRect();
    }
    update();
}

// setGeometry is only called on a real change, which spares the cells needless resize events; new
// cells are hidden until shown here.
void TZarTable::PlaceCells()
{
    for (std::size_t r = 0; r < m_cells.size(); ++r) {
        for (std::size_t c = 0; c < m_cells[r].size(); ++c) {
            TZarTableCell* cell = m_cells[r][c];
            const QRect g(m_geometry.columnX[c], m_geometry.rowY[r], m_geometry.columnWidths[c], m_geometry.rowHeights[r]);
            if (cell->geometry() != g)
                cell->setGeometry(g);
            if (cell->isHidden())
                cell->show();
        }
    }
}

// Fast path for one cell's change: a cell wider than its column lays out the whole table,
// otherwise only its row's height is reconsidered. For example, with a row 20 high whose cell
// grows from 18 to 25, the row becomes 25, the rows below move down by 5 and the table grows by 5.
void TZarTable::CellContentChanged(TZarTableCell& cell)
{
    // Cells being made or taken out, and layouts under way, report nothing.
    const int r = cell.Row(), c = cell.Column();
    // Also skipped when the cell is no longer at its recorded place or the geometry's row and
    // column counts are out of step with the cells.
    if (m_layingOut || m_cellsUnread || Cell(r, c) != &cell || m_geometry.rowHeights.size() != m_cells.size() ||
        m_geometry.columnWidths.size() != static_cast<std::size_t>(Columns()))
        return;
    if (cell.NeededWidth() > m_geometry.columnWidths[static_cast<std::size_t>(c)]) {
        // Wider content moves the columns: the whole table is laid out again.
        m_dirty = true;
        LayOutAt(m_tableWidth);
        RelayoutParagraph();
        return;
    }
    const std::size_t cols = static_cast<std::size_t>(Columns());
    const int h = cell.NeededHeight();
    int& stored = m_cellHeights[Index(static_cast<std::size_t>(r), cols, static_cast<std::size_t>(c))];
    if (h == stored)
        return;
    stored = h;
    // A row is as high as its highest cell, so a cell shrinking below a taller neighbour changes
    // nothing.
    int rowHeight = 0;
    for (std::size_t k = 0; k < cols; ++k)
        rowHeight = std::max(rowHeight, m_cellHeights[Index(static_cast<std::size_t>(r), cols, k)]);
    int& current = m_geometry.rowHeights[static_cast<std::size_t>(r)];
    if (rowHeight == current)
        return;
    // Only this row and the rows below it move.
    const int delta = rowHeight - current;
    current = rowHeight;
    for (std::size_t k = static_cast<std::size_t>(r) + 1; k < m_geometry.rowY.size(); ++k)
        m_geometry.rowY[k] += delta;
    m_geometry.height += delta;
    // Set while the cells move so their geometry changes do not come back here.
    m_layingOut = true;
    for (std::size_t k = static_cast<std::size_t>(r); k < m_cells.size(); ++k)
        for (std::size_t j = 0; j < m_cells[k].size(); ++j)
            m_cells[k][j]->setGeometry(m_geometry.columnX[j], m_geometry.rowY[k], m_geometry.columnWidths[j],
                                       m_geometry.rowHeights[k]);
    // Only the height changes; column widths stay as they were.
    resize(width(), std::max(m_geometry.height, 1));
    m_layingOut = false;
    RelayoutParagraph();
}

// Searches every paragraph of the parent box for an object whose control is this table; -1 when
// there is no parent box or it is not found.
int TZarTable::ParagraphIndex() const
{
    TUVAbox* box = ParentBox();
    if (!box)
        return -1;
    const IEmbeddedControl* self = this;
    const TUVAboxModel& m = box->Model();
    for (int i = 0; i < m.Count(); ++i)
        for (const EmbeddedObject& o : m.At(i).Objects())
            if (o.control == self)
                return i;
    return -1;
}

// Only the table's own paragraph is laid out again, so the line follows the table's new size.
void TZarTable::RelayoutParagraph()
{
    TUVAbox* box = ParentBox();
    const int i = ParagraphIndex();
    if (!box || i < 0)
        return;
    box->Model().Relayout(i, i);
    box->Refresh();
}

// ---- header and selection ----

TZarTableHeader* TZarTable::Header() const
{
    return m_header;
}

// The table counts as selected while either the text selection covers it or one of its cells has
// the focus; the two flags are kept apart and combined here and in CellFocusChanged.
void TZarTable::SetSelected(bool on)
{
    m_textSelected = on;
    TDragCustomControl::SetSelected(m_textSelected || m_cellFocused);
    PlaceHeader();
}

void TZarTable::CellFocusChanged(TZarTableCell&, bool focused)
{
    m_cellFocused = focused;
    TDragCustomControl::SetSelected(m_textSelected || m_cellFocused);
    PlaceHeader();
}

// The header is made lazily as a child of the table's parent, so it can stand above the table
// outside the table's own rectangle. Each section is a column width plus the spacing, for example
// widths 80 and 120 with spacing 2 give 82 and 122.
void TZarTable::UpdateHeader()
{
    if (!m_header && parentWidget())
        m_header = new TZarTableHeader(*this, parentWidget());
    if (!m_header)
        return;
    std::vector<int> widths;
    for (int w : m_geometry.columnWidths)
        widths.push_back(w + m_spec.spacing);
    m_header->SetSections(TableLayout::HeaderCaptions(m_spec, m_geometry), std::move(widths));
    PlaceHeader();
}

// A header left under an old parent is deleted and made again under the table's current parent. It
// sits kHeight pixels above the table's top and is shown only while selected, in edit mode,
// visible and with columns; a header in the middle of a drag is not hidden.
void TZarTable::PlaceHeader()
{
    if (!m_header)
        return;
    if (m_header->parentWidget() != parentWidget()) {
        delete m_header;
        m_header = nullptr;
        UpdateHeader();
        return;
    }
    const bool shown = Selected() && EditMode() && isVisible() && Columns() > 0;
    m_header->setGeometry(x(), y() - TZarTableHeader::kHeight, width(), TZarTableHeader::kHeight);
    if (shown) {
        m_header->show();
        m_header->raise();
    } else if (!m_header->Dragging()) {
        m_header->hide();
    }
}

void TZarTable::moveEvent(QMoveEvent* event)
{
    TUVAbox::moveEvent(event);
    PlaceHeader();
}

void TZarTable::resizeEvent(QResizeEvent* event)
{
    TUVAbox::resizeEvent(event);
    PlaceHeader();
}

void TZarTable::hideEvent(QHideEvent* event)
{
    TUVAbox::hideEvent(event);
    if (m_header && !m_header->Dragging())
        m_header->hide();
}

// Only hiding is refused, and only while the focus is in the table or one of its descendants;
// showing always passes through.
void TZarTable::setVisible(bool visible)
{
    // Layout hides controls until the next paint places them; a table whose
    // cell is being edited stays shown, or its cell would lose the focus.
    if (!visible) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && isAncestorOf(focus))
            return;
    }
    TUVAbox::setVisible(visible);
}

// The cells take the table's modes, and the header may appear or go as edit mode changes.
void TZarTable::ModesChanged()
{
    TUVAbox::ModesChanged();
    for (auto& row : m_cells) {
        for (TZarTableCell* cell : row) {
            cell->SetReadOnly(ReadOnly());
            cell->SetInactive(Inactive());
        }
    }
    PlaceHeader();
    update();
}

// ---- drawing and the mouse ----

void TZarTable::paintEvent(QPaintEvent* event)
{
    // The background is decoded from the stored value; a picture background is painted only when
    // the picture is found.
    QPainter p(this);
    BoxBackground bg;
    const CellBackground b = CellBackground::Decode(m_spec.background);
    bg.painted = b.kind != CellBackground::Kind::Transparent;
    if (b.kind == CellBackground::Kind::Colour)
        bg.colour = WinColourToQColor(b.colour);
    if (b.kind == CellBackground::Kind::Picture) {
        bg.picture = BackgroundPicture(b.picture);
        bg.pictureTransparent = true;
        bg.painted = !bg.picture.isNull();
    }
    BoxPainter::PaintBackground(p, event->rect(), bg, palette());
    if (!BoundariesShown() || Inactive() || m_spec.border <= 0)
        return;
    // Raised: highlight on the top and left, shadow on the bottom and right.
    const QPalette pal = palette();
    // Border rings are capped at half the smaller side, for example border 5 on a 6 × 40 table
    // draws 3 rings, each one pixel further in.
    const int n = std::min(m_spec.border, std::min(width(), height()) / 2);
    for (int k = 0; k < n; ++k) {
        const QRect r = rect().adjusted(k, k, -k, -k);
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
}

void TZarTable::keyPressEvent(QKeyEvent* event)
{
    // Keys are ignored so they go on to the parent widget.
    event->ignore();
}

void TZarTable::mousePressEvent(QMouseEvent* event)
{
    // Mouse presses, moves and double clicks on the table itself are accepted and stop here; only
    // the release acts.
    event->accept();
}

void TZarTable::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void TZarTable::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void TZarTable::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left-button release in edit mode moves to the first cell; any other release does
    // nothing more.
    event->accept();
    // A click between the cells while editing goes to the start of the first cell.
    if (event->button() == Qt::LeftButton && EditMode())
        if (TZarTableCell* first = Cell(0, 0))
            FocusCell(*first, false);
}

// ---- handles and header drags ----

void TZarTable::RecordStep(std::string_view caption)
{
    // The parent box's recorder is preferred, and the step is recorded against its model with its
    // caret, anchor and selection; without a parent box the table's own model is used. A paragraph
    // index not found is recorded as 0.
    IUndoRecorder* undo = UndoRecorder();
    TUVAbox* box = ParentBox();
    if (box)
        undo = box->UndoRecorder();
    if (!undo)
        return;
    UndoStep step;
    step.caption = std::string(caption);
    // The table's own state (its data, its cells and their texts) is what
    // the step changes.
    step.kind = UndoKind::Table;
    step.objectNumber = m_number;
    step.firstParagraph = step.lastParagraph = std::max(ParagraphIndex(), 0);
    if (box) {
        step.caret = box->Editor().Caret();
        step.anchor = box->Editor().Anchor();
        step.hadSelection = box->Editor().HasSelection();
        undo->Record(step, box->Model());
    } else {
        undo->Record(step, Model());
    }
}

void TZarTable::BeforeResize()
{
    // Recorded before the handle drag changes anything, so undo brings back the former size.
    RecordStep(kTableResizeCaption);
}

void TZarTable::AfterResize()
{
    // A table never laid out has no available width of its own, so the parent box's text width is
    // used.
    int available = m_lastAvailable;
    if (available == kTableUnlaidWidth)
        if (TUVAbox* box = ParentBox())
            available = box->Model().TextWidth();
    // When the new size is accepted the spec is stored and laid out at the resulting width;
    // otherwise the table goes back to its former width, though the undo step is already recorded.
    if (const auto r = ResizeTable(m_spec, width(), available, InCell())) {
        m_spec = r->spec;
        StoreSpec();
        LayOutAt(r->width);
    } else {
        LayOutAt(m_tableWidth);
    }
    RelayoutParagraph();
    // The nearest cell around the focus, of this or another table, keeps its caret in view.
    if (TZarTableCell* cell = CellOf(QApplication::focusWidget()))
        cell->ScrollCaretIntoView();
}

void TZarTable::ColumnDragged(int column, int change)
{
    // Drags for a column with no laid-out width are ignored.
    if (column < 0 || column >= Columns() || column >= static_cast<int>(m_geometry.columnWidths.size()))
        return;
    RecordStep(kCellsResizeCaption);
    // Same section width as the header shows: column width plus spacing.
    const int section = m_geometry.columnWidths[static_cast<std::size_t>(column)] + m_spec.spacing;
    const auto r = ResizeColumn(m_spec, m_tableWidth, column, change, section, InCell());
    if (!r)
        return;
    m_spec = r->spec;
    StoreSpec();
    LayOutAt(r->width);
    RelayoutParagraph();
    if (TZarTableCell* cell = CellOf(QApplication::focusWidget()); cell && &cell->Table() == this) {
        cell->UpdateCaretRect();
        cell->Editor().NotifySelectionChanged();
    }
}

// ---- rows and columns ----

bool TZarTable::ShowLimit(TableEditCheck check)
{
    // An empty message means the check needs none and nothing is shown; the parent box's message
    // sink is preferred.
    const std::string_view text = TableEditMessage(check);
    if (text.empty())
        return false;
    IMessages* messages = MessageSink();
    if (TUVAbox* box = ParentBox(); box && box->MessageSink())
        messages = box->MessageSink();
    if (messages)
        messages->Information(text);
    return true;
}

// Spec, backgrounds and cells must all gain the same columns at the same place. With pos 1 and
// count 2 a row [a, b, c] becomes [a, n, n, b, c]; the focus then goes to the first new cell in
// row 0.
bool TZarTable::AddColumns(int pos, int count)
{
    const TableEditCheck check = CheckAddColumns(m_spec, pos, count);
    if (check != TableEditCheck::Ok) {
        ShowLimit(check);
        return false;
    }
    RecordStep(kAddColsCaption);
    m_spec.InsertColumns(pos, count);
    m_backgrounds.InsertColumns(pos, count);
    for (auto& row : m_cells)
        for (int k = 0; k < count; ++k)
            row.insert(row.begin() + pos + k, MakeCell(true));
    RenumberCells();
    StoreSpec();
    if (m_object)
        m_backgrounds.ToObject(*m_object);
    ApplyBackgrounds();
    m_dirty = true;
    LayOutAt(m_tableWidth);
    RelayoutParagraph();
    if (TZarTableCell* first = Cell(0, pos))
        FocusCell(*first, false);
    return true;
}

bool TZarTable::AddRows(int pos, int count)
{
    const TableEditCheck check = CheckAddRows(m_spec, pos, count);
    if (check != TableEditCheck::Ok) {
        ShowLimit(check);
        return false;
    }
    RecordStep(kAddRowsCaption);
    // The spec only counts rows, while the backgrounds and cells take the new rows at pos.
    m_spec.InsertRows(count);
    m_backgrounds.InsertRows(pos, count);
    for (int k = 0; k < count; ++k) {
        std::vector<TZarTableCell*> row;
        for (int c = 0; c < m_spec.columns; ++c)
            row.push_back(MakeCell(true));
        m_cells.insert(m_cells.begin() + pos + k, std::move(row));
    }
    RenumberCells();
    StoreSpec();
    if (m_object)
        m_backgrounds.ToObject(*m_object);
    ApplyBackgrounds();
    m_dirty = true;
    LayOutAt(m_tableWidth);
    RelayoutParagraph();
    if (TZarTableCell* first = Cell(pos, 0))
        FocusCell(*first, false);
    return true;
}

// Only the check and the undo step happen now; the cells are removed by a queued call. true means
// the deletion was scheduled.
bool TZarTable::DeleteColumns(int first, int last)
{
    if (CheckDeleteColumns(m_spec, first, last) != TableEditCheck::Ok)
        return false;
    RecordStep(kDeleteColsCaption);
    // The QPointer turns null if the table is destroyed before the queued call runs, and a
    // detached table has no m_object.
    QPointer<TZarTable> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, first, last] {
            // The table may have been let go meanwhile (undone, page left).
            if (self && self->m_object)
                self->DoDelete(true, first, last);
        },
        Qt::QueuedConnection);
    return true;
}

bool TZarTable::DeleteRows(int first, int last)
{
    if (CheckDeleteRows(m_spec, first, last) != TableEditCheck::Ok)
        return false;
    RecordStep(kDeleteRowsCaption);
    QPointer<TZarTable> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, first, last] {
            // The table may have been let go meanwhile (undone, page left).
            if (self && self->m_object)
                self->DoDelete(false, first, last);
        },
        Qt::QueuedConnection);
    return true;
}

// The focused cell is found among the focus widget's ancestors, so a focus inside a nested table
// still counts for this table's cell around it.
void TZarTable::DoDelete(bool columns, int first, int last)
{
    // The table may have changed since the deletion was asked for.
    const TableEditCheck check = columns ? CheckDeleteColumns(m_spec, first, last) : CheckDeleteRows(m_spec, first, last);
    if (check != TableEditCheck::Ok)
        return;
    // The cell holding the focus, as a cell of this table.
    TZarTableCell* focused = nullptr;
    for (QWidget* w = QApplication::focusWidget(); w && !focused; w = w->parentWidget())
        if (auto* cell = qobject_cast<TZarTableCell*>(w); cell && &cell->Table() == this)
            focused = cell;
    int focusRow = -1, focusColumn = -1;
    if (focused) {
        const int at = columns ? focused->Column() : focused->Row();
        if (at >= first && at <= last) {
            const int count = columns ? Columns() : Rows();
            // The cell after the range takes the focus, or the one before it at the end.
            const int moved = last + 1 < count ? first : first - 1;
            focusRow = columns ? focused->Row() : moved;
            focusColumn = columns ? moved : focused->Column();
        }
    }
    // Cells are released before they are erased from the rows, while they can still be reached.
    if (columns) {
        for (auto& row : m_cells) {
            for (int c = first; c <= last; ++c)
                ReleaseCell(row[static_cast<std::size_t>(c)]);
            row.erase(row.begin() + first, row.begin() + last + 1);
        }
        m_spec.DeleteColumns(first, last);
        m_backgrounds.DeleteColumns(first, last);
    } else {
        for (int r = first; r <= last; ++r)
            for (TZarTableCell* cell : m_cells[static_cast<std::size_t>(r)])
                ReleaseCell(cell);
        m_cells.erase(m_cells.begin() + first, m_cells.begin() + last + 1);
        m_spec.DeleteRows(first, last);
        m_backgrounds.DeleteRows(first, last);
    }
    RenumberCells();
    StoreSpec();
    if (m_object)
        m_backgrounds.ToObject(*m_object);
    m_dirty = true;
    LayOutAt(m_tableWidth);
    RelayoutParagraph();
    // A focus outside the deleted range leaves focusRow and focusColumn at -1, so Cell gives null
    // and nothing is refocused.
    if (TZarTableCell* cell = Cell(focusRow, focusColumn))
        FocusCell(*cell, false);
}

bool TZarTable::AddColumnAtCaret()
{
    // The new column goes in before the caret's column, so the caret's cell moves one place to the
    // right.
    const TZarTableCell* cell = CurrentCell();
    return cell && AddColumns(cell->Column(), 1);
}

bool TZarTable::AddRowAtCaret()
{
    const TZarTableCell* cell = CurrentCell();
    return cell && AddRows(cell->Row(), 1);
}

bool TZarTable::DeleteColumnAtCaret()
{
    const TZarTableCell* cell = CurrentCell();
    return cell && DeleteColumns(cell->Column(), cell->Column());
}

bool TZarTable::DeleteRowAtCaret()
{
    const TZarTableCell* cell = CurrentCell();
    return cell && DeleteRows(cell->Row(), cell->Row());
}

// Unlike CellOf, walks past cells of nested tables to the one belonging to this table.
TZarTableCell* TZarTable::CurrentCell() const
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* cell = qobject_cast<TZarTableCell*>(w); cell && &cell->Table() == this)
            return cell;
    return nullptr;
}

// Returns the nearest cell around the widget, in any table.
TZarTableCell* TZarTable::CellOf(QWidget* box)
{
    for (QWidget* w = box; w; w = w->parentWidget())
        if (auto* cell = qobject_cast<TZarTableCell*>(w))
            return cell;
    return nullptr;
}

// ---- caret ----

bool TZarTable::CaretExit(TUVAbox* box, int code)
{
    // Two kinds of code are handled: table codes come from a box whose caret reaches a table
    // paragraph before or after it, and cell codes come from a cell's caret leaving the cell.
    if (!box || box->Model().Count() == 0)
        return false;
    if (code >= kExitTableLeft && code <= kExitTableDown) {
        const int para = box->Editor().Caret().paragraph;
        const bool back = code == kExitTableLeft || code == kExitTableUp;
        TZarTable* table = TableInParagraph(*box, back ? para - 1 : para + 1);
        return table && table->Enter(code);
    }
    auto* cell = qobject_cast<TZarTableCell*>(box);
    if (!cell || code < kExitLeft || code > kExitDown)
        return false;
    // A valid cell code is always handled: the caret moves to the neighbour cell, or leaves the
    // table when there is none.
    TZarTable& table = cell->Table();
    if (TZarTableCell* next = table.Neighbour(*cell, code)) {
        table.FocusCell(*next, code == kExitLeft || code == kExitUp);
        return true;
    }
    table.LeaveTable(*cell, code);
    return true;
}

// Entering backwards from the left lands at the end of the last cell, from above at the end of the
// last row's first cell; entering forwards lands at the start of the first cell. An empty table
// refuses, so the caller keeps the caret.
bool TZarTable::Enter(int code)
{
    if (Rows() == 0 || Columns() == 0)
        return false;
    switch (code) {
    case kExitTableLeft: FocusCell(*Cell(Rows() - 1, Columns() - 1), true); return true;
    case kExitTableUp: FocusCell(*Cell(Rows() - 1, 0), true); return true;
    case kExitTableRight:
    case kExitTableDown: FocusCell(*Cell(0, 0), false); return true;
    default: return false;
    }
}

void TZarTable::FocusCell(TZarTableCell& cell, bool atEnd)
{
    TUVAboxModel& m = cell.Model();
    if (m.Count() == 0)
        return;
    // The first or last own paragraph, taken as 0 when the model reports none.
    const int para = atEnd ? std::max(m.LastOwn(), 0) : std::max(m.FirstOwn(), 0);
    PutCaret(cell, para, atEnd ? m.At(para).Length() : 0);
}

// direction + 4 turns the cell exit code into the table entry code Enter expects, so a
// neighbouring table is entered directly. Otherwise the caret goes to the end of the previous
// paragraph when leaving left and to the start of the target paragraph in every other direction.
void TZarTable::LeaveTable(TZarTableCell&, int direction)
{
    TUVAbox* box = ParentBox();
    const int t = ParagraphIndex();
    if (!box || t < 0)
        return;
    TUVAboxModel& m = box->Model();
    const bool back = direction == kExitLeft || direction == kExitUp;
    const int target = back ? t - 1 : t + 1;
    if (!m.IsOwn(target)) {
        // The table opens or closes the box's text: its caret stands on the
        // table's paragraph and the focus stays in the cell.
        box->Editor().EndRuns();
        box->Editor().SetCaret(t, back ? 0 : m.At(t).Length());
        box->UpdateCaretRect();
        box->update();
        return;
    }
    if (TZarTable* other = TableInParagraph(*box, target); other && other->Enter(direction + 4))
        return;
    PutCaret(*box, target, direction == kExitLeft ? m.At(target).Length() : 0);
}

// ---- cell texts, backgrounds and registry numbers ----

std::string TZarTable::CellMarkup(int row, int column) const
{
    // An empty string for a position outside the table.
    std::string out;
    if (const TZarTableCell* cell = Cell(row, column))
        MarkupWriter::WriteParagraphs(cell->Model().Paragraphs(), out);
    return out;
}

// Row-major order, the same order ReadCellRegistry gives the numbers back in.
void TZarTable::WriteCellRegistry(std::vector<std::uint8_t>& out) const
{
    std::vector<int> numbers;
    for (const auto& row : m_cells)
        for (const TZarTableCell* cell : row)
            numbers.push_back(cell->RegistryNumber());
    CellRegistryStream::Write(out, Rows(), Columns(), numbers);
}

bool TZarTable::ReadCellRegistry(ByteReader& in)
{
    // On a failed read nothing changes and false is returned.
    const auto numbers = CellRegistryStream::Read(in, Rows(), Columns());
    if (!numbers)
        return false;
    std::size_t i = 0;
    for (auto& row : m_cells) {
        for (TZarTableCell* cell : row) {
            const int number = (*numbers)[i++];
            // The cell's old entry goes only when it is its own; the read number is then put in
            // place. Without a registry only the cell's own number changes.
            if (m_registry) {
                if (cell->RegistryNumber() >= 0 && m_registry->Get(cell->RegistryNumber()) == cell)
                    m_registry->Remove(cell->RegistryNumber());
                m_registry->Put(number, cell);
            }
            cell->SetRegistryNumber(number);
        }
    }
    return true;
}

// ---- IEmbeddedControl ----

int TZarTable::CellCount() const
{
    return Rows() * Columns();
}

ParagraphList* TZarTable::CellParagraphs(int cell)
{
    TUVAbox* box = CellBox(cell);
    return box ? &box->Model().Paragraphs() : nullptr;
}

// A flat index in row-major order, for example cell 7 of a 3-column table is row 2, column 1.
// Columns() <= 0 is refused before the division.
TUVAbox* TZarTable::CellBox(int cell)
{
    if (cell < 0 || Columns() <= 0 || cell >= CellCount())
        return nullptr;
    return Cell(cell / Columns(), cell % Columns());
}

} // namespace quor
