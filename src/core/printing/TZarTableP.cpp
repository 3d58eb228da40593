// TZarTableP.cpp: tables on paper.
#include "core/printing/TZarTableP.h"

#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/ObjectKind.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/pictures/TUVApicture.h"
#include "core/printing/IPrintCanvas.h"
#include "core/textengine/MarkupReader.h"

#include <algorithm>

namespace quor {

namespace {

// Cells a damaged record may claim are bounded by what a table can hold.
constexpr int kMaxPrintedCells = kMaxTableRows * kMaxTableColumns;

} // namespace

TZarTableP::TZarTableP(TUVAoggetto& table, const PrintContext& context, IObjectLayout* objects)
    : TZarPrintual(table, context), m_objects(objects), m_spec(TableSpec::FromRecord(table))
{
    // Rows are forced to at least 1 before columns are bounded by kMaxPrintedCells divided by
    // rows, so the division never sees zero and rows times columns never exceeds kMaxPrintedCells.
    m_spec.rows = std::clamp(m_spec.rows, 1, kMaxTableRows);
    m_spec.columns = std::clamp(m_spec.columns, 1, kMaxPrintedCells / m_spec.rows);
    const PrintScale& s = context.scale;
    // Negative padding and spacing count as 0. These, the fixed width and the pixel column widths
    // are turned into printer pixels, while other column kinds keep their values.
    m_spec.padding = s.Width(std::max(m_spec.padding, 0));
    m_spec.spacing = s.Width(std::max(m_spec.spacing, 0));
    m_spec.fixedWidth = s.Width(m_spec.fixedWidth);
    // Columns can exceed kMaxTableColumns when there are few rows, so only column entries up to
    // that count are converted.
    for (int c = 0; c < std::min(m_spec.columns, kMaxTableColumns); ++c) {
        ColumnSpec col = m_spec.Column(c);
        if (col.kind == ColumnKind::Pixels)
            col.value = s.Width(col.value);
        m_spec.SetColumn(c, col);
    }
    m_backgrounds = CellBackgrounds::FromObject(table, m_spec.rows, m_spec.columns);
    const int cells = m_spec.CellCount();
    m_cells.reserve(static_cast<std::size_t>(cells));
    // There is one paragraph list and one box per cell. The markup reader fills the lists through
    // CellParagraphs, and the texts move into the boxes only in TakeReadTexts.
    m_read.resize(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i)
        m_cells.push_back(std::make_unique<TUVAboxP>(context));
    m_width = 10;
    m_height = 10;
}

TZarTableP::~TZarTableP() = default;

ParagraphList* TZarTableP::CellParagraphs(int cell)
{
    if (cell < 0 || cell >= CellCount())
        return nullptr;
    // Handing out a list marks the texts as unread, so the next FitToLine moves them into the
    // boxes.
    m_unread = true;
    return &m_read[static_cast<std::size_t>(cell)];
}

const TUVAboxP* TZarTableP::Cell(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_spec.rows || column >= m_spec.columns)
        return nullptr;
    return m_cells[static_cast<std::size_t>(row * m_spec.columns + column)].get();
}

void TZarTableP::TakeReadTexts()
{
    m_unread = false;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        ParagraphList list = std::move(m_read[i]);
        m_read[i].clear();
        // A cell that the markup left empty gets paragraphs read from a fixed markup string with
        // the context's styles and metrics.
        if (list.empty()) {
            MarkupReadOptions opts;
            opts.styles = m_context.styles;
            opts.metrics = m_context.metrics;
            list = MarkupReader::ReadAll("<Z S1 >", opts);
        }
        for (auto& par : list) {
            // Paragraphs are detached from any earlier box before the cell's model takes them.
            // Tables nested in them are marked as in a cell, which changes how FitWidth reads
            // their percentages.
            par->SetBox(nullptr);
            for (const EmbeddedObject& obj : par->Objects())
                if (auto* inner = dynamic_cast<TZarTableP*>(obj.control))
                    inner->SetInCell(true);
        }
        TUVAboxP::ScaleMeasures(list, m_context.scale);
        TUVAboxModel& model = m_cells[i]->Model();
        model.SetCellPadding(m_spec.padding);
        model.SetObjectLayout(m_objects);
        model.SetParagraphs(std::move(list));
    }
}

void TZarTableP::LayOutAt(int width)
{
    const int cols = m_spec.columns;
    m_geometry = TableLayout::LayOut(m_spec, width, [&](int r, int c, int w) {
        TUVAboxModel& model = m_cells[static_cast<std::size_t>(r * cols + c)]->Model();
        model.SetTextWidth(w);
        // Each cell is laid out at the width offered, but it reports at least its text width and
        // its widest need, so wider content widens the column; the height is the content's.
        return CellFit{std::max({w, model.TextWidth(), model.WidestNeeded()}), model.ContentHeight()};
    });
    m_width = std::max(m_geometry.width, 1);
    m_height = std::max(m_geometry.height, 1);
}

ObjectMeasure TZarTableP::FitToLine(int availableWidth)
{
    if (m_unread)
        TakeReadTexts();
    // The layout is redone only when the line width changes. m_lastAvailable starts at -1, so the
    // first call always lays out.
    if (availableWidth != m_lastAvailable) {
        m_lastAvailable = availableWidth;
        LayOutAt(TableLayout::FitWidth(m_spec, 0, availableWidth, m_inCell));
    }
    return ObjectMeasure{m_width, m_height, 4, false};
}

void TZarTableP::PaintBackground(IPrintCanvas& canvas, std::int32_t value, const PrintRect& rect,
                                 const PrintRect& band) const
{
    // Only the part inside the band is painted; a rectangle wholly outside the band draws nothing.
    const PrintRect area = rect.Intersected(band);
    if (area.Empty())
        return;
    const CellBackground bg = CellBackground::Decode(value);
    if (bg.kind == CellBackground::Kind::Colour) {
        canvas.FillRect(area, bg.colour);
        return;
    }
    if (bg.kind != CellBackground::Kind::Picture || !m_context.pictures || !m_context.document)
        return;
    TUVAoggetto* image = m_context.document->GetObject(immagine, bg.picture);
    if (!image || image->IsDeleted())
        return;
    const PicturePtr picture = m_context.pictures->GetPicture(*image);
    if (!picture || picture->IsEmpty())
        return;
    // Tiles take the picture's size at the image scale: for example, 200 x 100 at 150 gives 300 x
    // 150. Tiling starts at the rectangle's corner, not the band's, so slices on different sheets
    // line up.
    const int tileW = LayoutClamp(static_cast<std::int64_t>(picture->Width()) * m_context.imageScaleX / 100);
    const int tileH = LayoutClamp(static_cast<std::int64_t>(picture->Height()) * m_context.imageScaleY / 100);
    if (tileW <= 0 || tileH <= 0)
        return;
    canvas.TilePicture(*picture, area, tileW, tileH, rect.x, rect.y);
}

void TZarTableP::Print(IPrintCanvas& canvas, int originX, int originY, int bandTop, int bandBottom) const
{
    const TableGeometry& g = m_geometry;
    // Before a layout has run, the geometry does not match the table's rows and columns, and
    // nothing is printed.
    if (g.rowY.size() != static_cast<std::size_t>(m_spec.rows) ||
        g.columnX.size() != static_cast<std::size_t>(m_spec.columns))
        return;
    const PrintRect band{originX, originY + bandTop, std::max(g.width, 1), bandBottom - bandTop};
    if (m_context.tableBackgrounds)
        PaintBackground(canvas, m_spec.background, PrintRect{originX, originY, g.width, g.height}, band);
    for (int r = 0; r < m_spec.rows; ++r) {
        const int rowTop = g.rowY[static_cast<std::size_t>(r)];
        const int rowHeight = g.rowHeights[static_cast<std::size_t>(r)];
        // Rows come in ascending order. Those ending at or above the band top are skipped, and the
        // loop stops at the first row starting at or below the band bottom.
        if (rowTop + rowHeight <= bandTop)
            continue;
        if (rowTop >= bandBottom)
            break;
        for (int c = 0; c < m_spec.columns; ++c) {
            const int x = g.columnX[static_cast<std::size_t>(c)];
            if (m_context.tableBackgrounds)
                PaintBackground(canvas, m_backgrounds.At(r, c),
                                PrintRect{originX + x, originY + rowTop, g.columnWidths[static_cast<std::size_t>(c)],
                                          rowHeight},
                                band);
            // The band is passed in the cell's own coordinates: with a band starting at 500 and a
            // row at 400, the cell prints from 100 down.
            m_cells[static_cast<std::size_t>(r * m_spec.columns + c)]->Print(canvas, originX + x, originY + rowTop,
                                                                              bandTop - rowTop, bandBottom - rowTop);
        }
    }
}

} // namespace quor
