// BoxPainter.cpp: drawing a laid-out text box on any painter.
#include "gui/textengine/BoxPainter.h"

#include "core/textengine/LineRuns.h"
#include "core/textengine/ParagraphLayout.h"
#include "core/textengine/TUVAboxModel.h"
#include "gui/base/ScreenText.h"
#include "gui/textengine/QtFontMetrics.h"
#include "gui/textengine/WinColour.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quor {

namespace {

// The two-hatch shading of header and footer text and of inactive boxes.
void Hatch(QPainter& p, const QRect& r, const QPalette& pal)
{
    p.fillRect(r, QBrush(pal.color(QPalette::Light), Qt::FDiagPattern));
    p.fillRect(r, QBrush(pal.color(QPalette::Dark), Qt::BDiagPattern));
}

// Underline and strike-out of text drawn from x to x + width on a baseline,
// in the pen's colour, placed as the platform's text drawing places them.
// (Glyph runs can draw them too, but misplace them on a translated painter.)
void Decorate(QPainter& p, const QFont& font, qreal x, qreal width, qreal baseline)
{
    if (!font.underline() && !font.strikeOut())
        return;
    const QFontMetricsF fm(font);
    const QPen old = p.pen();
    QPen pen(old.color(), fm.lineWidth(), Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    const qreal left = std::floor(x);
    const qreal right = std::floor(x + width);
    if (font.underline()) {
        // Kept clear of the text above it, but within the descent.
        qreal offset = std::ceil(fm.underlinePos()) + 0.5;
        if (fm.underlinePos() <= fm.descent())
            offset = std::min(offset, fm.descent() - 0.5);
        p.drawLine(QLineF(left, baseline + offset, right, baseline + offset));
    }
    if (font.strikeOut())
        p.drawLine(QLineF(left, baseline - fm.ascent() / 3, right, baseline - fm.ascent() / 3));
    p.setPen(old);
}

} // namespace

BoxPainter::BoxPainter(const TUVAboxModel& model, const QtFontMetrics& metrics) : m_model(model), m_metrics(metrics)
{
}

void BoxPainter::PaintBackground(QPainter& p, const QRect& area, const BoxBackground& background,
                                 const QPalette& palette)
{
    if (!background.painted || area.isEmpty())
        return;
    if (!background.picture.isNull()) {
        if (!background.pictureTransparent)
            p.fillRect(area, background.colour);
        // Tiles stand on multiples of the picture size counted from the tile origin.
        const int pw = background.picture.width();
        const int ph = background.picture.height();
        const int ox = ((area.left() - background.tileOrigin.x()) % pw + pw) % pw;
        const int oy = ((area.top() - background.tileOrigin.y()) % ph + ph) % ph;
        p.drawTiledPixmap(area, background.picture, QPoint(ox, oy));
    } else {
        p.fillRect(area, background.colour);
    }
    if (background.hatched)
        Hatch(p, area, palette);
}

void BoxPainter::Paint(QPainter& p, const BoxPaintOptions& options) const
{
    p.save();
    p.translate(options.origin);
    if (options.scale != 1.0)
        p.scale(options.scale, options.scale);
    PaintBackground(p, options.area, options.background, options.palette);

    const QRect& area = options.area;
    const auto numbers = m_model.ParagraphNumbers();
    const auto& pars = m_model.Paragraphs();
    // Paragraphs are ordered by y: start at the first one reaching the area.
    auto first = std::lower_bound(pars.begin(), pars.end(), area.top(),
                                  [](const std::unique_ptr<TUVAparag>& par, int y) { return par->bottomY < y; });
    for (auto it = first; it != pars.end(); ++it) {
        const int i = static_cast<int>(it - pars.begin());
        const TUVAparag& par = **it;
        const int reach = options.band == BoxBand::Meets ? par.topY - 2 : par.topY;
        if (reach > area.bottom())
            break;
        int from = 0;
        int to = 0;
        if (options.selection) {
            const TCaretPos& s = options.selection->start;
            const TCaretPos& e = options.selection->end;
            if (i >= s.paragraph && i <= e.paragraph) {
                from = i == s.paragraph ? s.index : 0;
                to = i == e.paragraph ? e.index : par.Length();
            }
        }
        PaintParagraph(p, options, i, numbers[static_cast<std::size_t>(i)], from, to);
    }
    p.restore();
}

void BoxPainter::PaintParagraph(QPainter& p, const BoxPaintOptions& o, int index, int number, int selFrom,
                                int selTo) const
{
    const TUVAparag& par = m_model.At(index);
    const ParagraphMeasures m = ParagraphMeasures::Of(par, m_model.CellPadding());
    if (par.Kind() != ParagraphKind::Own && o.editMode && !m_model.InTable()) {
        const int width = o.width > 0 ? o.width : std::max(m_model.TextWidth(), m_model.HorizontalRange());
        Hatch(p, QRect(0, par.topY - 2, width, par.bottomY - par.topY + 3), o.palette);
    }
    const auto& lines = par.Lines();
    if (lines.empty())
        return;
    const int contentTop = par.topY + m.spaceAbove;
    // On paper a line belongs to the page its top lies on.
    const auto painted = [&](const TUVAline& line) {
        if (o.band == BoxBand::Meets)
            return true;
        const int top = contentTop + line.y;
        return top >= o.area.top() && top <= o.area.bottom();
    };

    const NumberMarker marker = m_model.MarkerOf(index, number);
    if (marker.present && painted(lines.front())) {
        const TMyFont font = par.Style().EffectiveFont();
        const int baseline = contentTop + lines.front().y + lines.front().ascent;
        p.setPen(WinColourToQColor(font.colour));
        if (marker.bullet) {
            // The bullet is the "w" of a symbol font: a small black lozenge.
            QFont symbol(QStringLiteral("DejaVu Sans"));
            symbol.setPixelSize(std::max(6, QtFontMetrics::PixelSize(font.size, m_metrics.PixelsPerInch()) * 3 / 4));
            p.setFont(symbol);
            p.drawText(QPoint(marker.x, baseline), QString(QChar(0x29EB)));
        } else {
            p.setFont(m_metrics.FontFor(font.ToFontSpec()));
            p.drawText(QPoint(marker.x, baseline), screen::FromDoc(marker.text));
        }
    }

    for (const TUVAline& line : lines) {
        if (!painted(line))
            continue;
        const int baseline = contentTop + line.y + line.ascent;
        for (const TextRun& run : LineRuns::Of(par, line))
            PaintRun(p, o, par, run, baseline, selFrom, selTo);
        if (o.spellingMarks)
            PaintSpelling(p, par, line, baseline);
    }
}

void BoxPainter::PaintObject(QPainter& p, const BoxPaintOptions& o, const TUVAparag& par, const TextRun& run,
                             int baseline, bool selected) const
{
    const TCharRec& rec = par.Records()[static_cast<std::size_t>(run.start)];
    const EmbeddedObject& obj = par.Objects()[static_cast<std::size_t>(run.object)];
    const QRect r(run.x, baseline - rec.ascent, std::max(rec.width, 1), std::max(rec.height, 1));
    if (o.objects && o.objects(p, obj, r, selected))
        return;
    // Nobody drew the object: its place is shown.
    p.fillRect(r, QColor(0xE0, 0xE0, 0xE0));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (selected) {
        const QColor highlight = o.palette.color(QPalette::Highlight);
        p.fillRect(r, QColor(highlight.red(), highlight.green(), highlight.blue(), 96));
    }
}

void BoxPainter::PaintRun(QPainter& p, const BoxPaintOptions& o, const TUVAparag& par, const TextRun& run,
                          int baseline, int selFrom, int selTo) const
{
    if (run.object >= 0) {
        PaintObject(p, o, par, run, baseline, run.start >= selFrom && run.start < selTo);
        return;
    }
    const auto& recs = par.Records();
    const TCharRec& first = recs[static_cast<std::size_t>(run.start)];
    const FontSpec spec = run.font.ToFontSpec();
    const QFont font = m_metrics.FontFor(spec);
    int drawBaseline = baseline - first.ascent + m_metrics.Ascent(spec);
    if (run.font.position == kPositionSubscript)
        drawBaseline += m_metrics.Height(spec) / 2;
    const QColor colour = WinColourToQColor(run.font.colour);

    // Up to three pieces: before, inside and after the selection.
    const int end = run.start + run.count;
    const int cuts[4] = {run.start, std::clamp(selFrom, run.start, end), std::clamp(selTo, run.start, end), end};
    int x = run.x;
    for (int k = 0; k < 3; ++k) {
        const int a = cuts[k];
        const int b = cuts[k + 1];
        if (a >= b)
            continue;
        int w = 0;
        for (int i = a; i < b; ++i)
            w += recs[static_cast<std::size_t>(i)].width;
        const bool selected = k == 1;
        if (selected) {
            const TUVAline* line = nullptr;
            for (const TUVAline& l : par.Lines())
                if (a >= l.start && a < l.start + std::max(l.count, 1))
                    line = &l;
            const int top = line ? baseline - line->ascent : baseline - first.ascent;
            const int height = line ? line->height : first.height;
            p.fillRect(QRect(x, top, w, height), o.palette.color(QPalette::Highlight));
        }
        p.setPen(selected ? o.palette.color(QPalette::HighlightedText) : colour);
        PaintChars(p, par, a, b, x, drawBaseline, font, spec);
        x += w;
    }
}

void BoxPainter::PaintChars(QPainter& p, const TUVAparag& par, int from, int to, int x, int baseline,
                            const QFont& font, const FontSpec& spec) const
{
    const QString text = screen::FromDoc(std::string_view(par.Text()).substr(static_cast<std::size_t>(from),
                                                                             static_cast<std::size_t>(to - from)));
    // One glyph per character, each where layout put it, in one call: kerning
    // and rounding can never make the text drift from the caret and the
    // selection. A character the font has no glyph for goes through the
    // platform's text drawing, which finds another font for it.
    const QRawFont& raw = m_metrics.RawFontFor(spec);
    const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(text) : QList<quint32>();
    const bool complete = glyphs.size() == text.size() &&
                          std::none_of(glyphs.begin(), glyphs.end(), [](quint32 g) { return g == 0; });
    if (!complete) {
        p.setFont(font);
        p.drawText(QPoint(x, baseline), text);   // decorated by the platform
        return;
    }
    // A stored width is the character's advance plus its kerning against the
    // character before it (pair measuring): a width below the advance moves
    // the glyph left by the difference, as the font's own text drawing would;
    // a wider place keeps the glyph at its start.
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    int cell = x;
    for (int i = from; i < to; ++i) {
        const int width = par.Records()[static_cast<std::size_t>(i)].width;
        const int advance = m_metrics.TextWidth(spec, std::string_view(par.Text()).substr(static_cast<std::size_t>(i), 1));
        positions.append(QPointF(cell + std::min(0, width - advance), 0));
        cell += width;
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    p.drawGlyphRun(QPointF(0, baseline), run);
    Decorate(p, font, x, cell - x, baseline);
}

void BoxPainter::PaintSpelling(QPainter& p, const TUVAparag& par, const TUVAline& line, int baseline)
{
    if (par.spellMarks.empty())
        return;
    const auto& recs = par.Records();
    const int end = std::min({line.start + line.count, par.Length(), static_cast<int>(par.spellMarks.size())});
    int x = line.indentOffset + line.alignOffset;
    int runStart = -1;
    const QPen pen(Qt::red, 1, Qt::DotLine);
    auto flush = [&](int endX) {
        if (runStart < 0)
            return;
        p.setPen(pen);
        p.drawLine(runStart, baseline + 2, endX, baseline + 2);
        if (runStart + 2 < endX)
            p.drawLine(runStart + 2, baseline + 1, endX, baseline + 1);
        runStart = -1;
    };
    for (int i = line.start; i < end; ++i) {
        const bool marked = par.spellMarks[static_cast<std::size_t>(i)] == '!';
        if (marked && runStart < 0)
            runStart = x;
        if (!marked)
            flush(x);
        x += recs[static_cast<std::size_t>(i)].width;
    }
    flush(x);
}

} // namespace quor
