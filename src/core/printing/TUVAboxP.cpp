// TUVAboxP.cpp: printing the lines of a box.
#include "core/printing/TUVAboxP.h"

#include "core/printing/IPrintCanvas.h"
#include "core/printing/TZarTableP.h"
#include "core/textengine/LineRuns.h"
#include "core/textengine/ParagraphLayout.h"

#include <algorithm>
#include <array>

namespace quor {

// The model lays out with the printer's font metrics from the context. The context is held by
// reference and must outlive the box.
TUVAboxP::TUVAboxP(const PrintContext& context)
    : m_context(context), m_model(std::make_unique<TUVAboxModel>(*context.metrics))
{
}

void TUVAboxP::ScaleMeasures(ParagraphList& paragraphs, const PrintScale& scale)
{
    // Line height and the two spacings are vertical measures and are converted with Height. The
    // three indents are horizontal and are converted with Width.
    static constexpr std::array<ParaMeasure, 6> kMeasures = {ParaMeasure::LineHeight,  ParaMeasure::FirstIndent,
                                                            ParaMeasure::LeftIndent,  ParaMeasure::RightIndent,
                                                            ParaMeasure::SpaceAbove,  ParaMeasure::SpaceBelow};
    for (auto& par : paragraphs) {
        TUVAParaStyle& style = par->Style();
        for (ParaMeasure m : kMeasures) {
            // A measure of 0 means nothing to scale, so it is skipped. Negative indents and
            // spacings are still scaled.
            const int v = style.MeasurePixels(m);
            // A line height of 0 or less means automatic: it stays.
            if (v == 0 || (m == ParaMeasure::LineHeight && v < 0))
                continue;
            const bool vertical =
                m == ParaMeasure::LineHeight || m == ParaMeasure::SpaceAbove || m == ParaMeasure::SpaceBelow;
            // For example, a 12-pixel space above at 96 ppi becomes 75 pixels on a 600 ppi
            // printer.
            style.SetMeasurePixels(m, vertical ? scale.Height(v) : scale.Width(v));
        }
    }
}

std::vector<SheetUnit> TUVAboxP::Units() const
{
    std::vector<SheetUnit> units;
    for (const auto& p : m_model->Paragraphs()) {
        const TUVAparag& par = *p;
        // A line's y counts from below the paragraph's space above. The same content top is used
        // here and when printing, so the units match what is printed.
        const int contentTop = par.topY + ParagraphMeasures::Of(par, m_model->CellPadding()).spaceAbove;
        for (const TUVAline& line : par.Lines()) {
            const int top = contentTop + line.y;
            const int baseline = top + line.ascent;
            bool table = false;
            // The scan stays within the line's characters and the paragraph's length.
            for (int i = line.start; i < line.start + line.count && i < par.Length(); ++i) {
                const EmbeddedObject* obj = par.ObjectAt(i);
                const auto* t = obj ? dynamic_cast<const TZarTableP*>(obj->control) : nullptr;
                if (!t)
                    continue;
                table = true;
                // The table's top is the line's baseline less the object's ascent, and each row
                // band is offset from there. This lets a sheet break fall between rows.
                const int tableTop = baseline - par.Records()[static_cast<std::size_t>(i)].ascent;
                const TableGeometry& g = t->Geometry();
                for (std::size_t r = 0; r < g.rowY.size() && r < g.rowHeights.size(); ++r)
                    units.push_back(SheetUnit{tableTop + g.rowY[r], tableTop + g.rowY[r] + g.rowHeights[r]});
            }
            // A line holding a table adds its rows instead of itself, so the line as a whole never
            // forces a break.
            if (!table)
                units.push_back(SheetUnit{top, top + line.height});
        }
    }
    return units;
}

void TUVAboxP::Print(IPrintCanvas& canvas, int originX, int originY, int bandTop, int bandBottom) const
{
    if (bandBottom <= bandTop)
        return;
    const auto& pars = m_model->Paragraphs();
    const auto numbers = m_model->ParagraphNumbers();
    // This relies on paragraphs being ordered by position. It finds the first paragraph whose
    // bottom is at or below bandTop, skipping those wholly above the band.
    auto first = std::lower_bound(pars.begin(), pars.end(), bandTop,
                                  [](const std::unique_ptr<TUVAparag>& par, int y) { return par->bottomY < y; });
    for (auto it = first; it != pars.end(); ++it) {
        // The first paragraph starting at or below the band's bottom ends the walk; none after it
        // can reach into the band.
        if ((*it)->topY >= bandBottom)
            break;
        const int i = static_cast<int>(it - pars.begin());
        // The numbers are indexed like the paragraphs, so the paragraph's position picks its
        // number.
        PrintParagraph(canvas, i, numbers[static_cast<std::size_t>(i)], originX, originY, bandTop, bandBottom);
    }
}

void TUVAboxP::PrintParagraph(IPrintCanvas& canvas, int index, int number, int originX, int originY, int bandTop,
                              int bandBottom) const
{
    const TUVAparag& par = m_model->At(index);
    const auto& lines = par.Lines();
    if (lines.empty())
        return;
    const IFontMetrics& metrics = *m_context.metrics;
    const int contentTop = par.topY + ParagraphMeasures::Of(par, m_model->CellPadding()).spaceAbove;
    const auto inBand = [&](int y) { return y >= bandTop && y < bandBottom; };

    const NumberMarker marker = m_model->MarkerOf(index, number);
    // The number or bullet prints only on the sheet where the first line's top lies, so it is
    // never printed twice.
    if (marker.present && inBand(contentTop + lines.front().y)) {
        const TMyFont font = par.Style().EffectiveFont();
        PrintMarker m;
        m.bullet = marker.bullet;
        m.font = font.ToFontSpec();
        m.colour = font.colour;
        m.x = originX + marker.x;
        m.baseline = originY + contentTop + lines.front().y + lines.front().ascent;
        m.text = marker.text;
        canvas.DrawMarker(m);
    }

    std::vector<std::int32_t> widths;
    for (const TUVAline& line : lines) {
        const int top = contentTop + line.y;
        // Lines wholly above the band are skipped. The first line starting at or below the band's
        // bottom ends the loop.
        if (top + line.height <= bandTop)
            continue;
        if (top >= bandBottom)
            break;
        const int baseline = top + line.ascent;
        for (const TextRun& run : LineRuns::Of(par, line)) {
            const TCharRec& rec = par.Records()[static_cast<std::size_t>(run.start)];
            // Objects are printed on every sheet they reach into. The band is passed in the
            // object's own rows (bandTop - objTop, bandBottom - objTop), so a tall table prints in
            // slices.
            if (run.object >= 0) {
                const EmbeddedObject& obj = par.Objects()[static_cast<std::size_t>(run.object)];
                const auto* element = dynamic_cast<const TPrintual*>(obj.control);
                const int objTop = baseline - rec.ascent;
                if (!element || objTop >= bandBottom || objTop + rec.height <= bandTop)
                    continue;
                element->Print(canvas, originX + run.x, originY + objTop, bandTop - objTop, bandBottom - objTop);
                continue;
            }
            // A run belongs to the sheet its top lies on.
            const FontSpec spec = run.font.ToFontSpec();
            int textTop = baseline - rec.ascent;
            // The run's record keeps the line's ascent for its characters. The text is drawn from
            // that top plus the run font's own ascent.
            int drawBaseline = baseline - rec.ascent + metrics.Ascent(spec);
            // Subscript text is lowered by half its font's height. That moves its top too, which
            // can move it to the next sheet.
            if (run.font.position == kPositionSubscript) {
                drawBaseline += metrics.Height(spec) / 2;
                textTop += metrics.Height(spec) / 2;
            }
            if (!inBand(textTop))
                continue;
            // The buffer is cleared and reused for each run. It gives the canvas each character's
            // laid-out width.
            widths.clear();
            for (int i = run.start; i < run.start + run.count; ++i)
                widths.push_back(par.Records()[static_cast<std::size_t>(i)].width);
            PrintTextRun t;
            t.font = spec;
            t.colour = run.font.colour;
            t.x = originX + run.x;
            t.baseline = originY + drawBaseline;
            t.text = std::string_view(par.Text()).substr(static_cast<std::size_t>(run.start),
                                                         static_cast<std::size_t>(run.count));
            t.widths = widths;
            canvas.DrawText(t);
        }
    }
}

} // namespace quor
