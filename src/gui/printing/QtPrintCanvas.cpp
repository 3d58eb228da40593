// QtPrintCanvas.cpp: printing on QPdfWriter and QPrinter.
#include "gui/printing/QtPrintCanvas.h"

#include "core/model/pictures/TUVApicture.h"
#include "gui/base/ScreenText.h"
#include "gui/model/PictureImage.h"
#include "gui/textengine/WinColour.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace quor {

namespace {

// Underline and strike-out of text drawn from x over `width` on a baseline.
void Decorate(QPainter& p, const QFont& font, qreal x, qreal width, qreal baseline)
{
    // Nothing is drawn unless the font underlines or strikes out.
    if (!font.underline() && !font.strikeOut())
        return;
    const QFontMetricsF fm(font);
    const QPen old = p.pen();
    // The pen is at least one device pixel wide, with a flat cap so the line ends exactly at x +
    // width.
    p.setPen(QPen(old.color(), std::max<qreal>(fm.lineWidth(), 1.0), Qt::SolidLine, Qt::FlatCap));
    if (font.underline()) {
        // Underline offset below the baseline is underlinePos rounded up plus half a pixel, kept
        // inside the descent: underlinePos 2.3 and descent 4 give min(3.5, 3.5) = 3.5.
        qreal offset = std::ceil(fm.underlinePos()) + 0.5;
        if (fm.underlinePos() <= fm.descent())
            offset = std::min(offset, fm.descent() - 0.5);
        p.drawLine(QLineF(x, baseline + offset, x + width, baseline + offset));
    }
    if (font.strikeOut())
        p.drawLine(QLineF(x, baseline - fm.ascent() / 3, x + width, baseline - fm.ascent() / 3));
    p.setPen(old);
}

QRect ToQRect(const PrintRect& r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

} // namespace

// Metrics use the device resolution so text widths are in device pixels. Zero margins here, and
// full-page mode for the printer, put coordinates at the sheet corner.
QtPrintCanvas::QtPrintCanvas(QPdfWriter& writer)
    : m_device(writer), m_writer(&writer), m_metrics(writer.resolution())
{
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

QtPrintCanvas::QtPrintCanvas(QPrinter& printer)
    : m_device(printer), m_printer(&printer), m_metrics(printer.resolution())
{
    printer.setFullPage(true);
}

QtPrintCanvas::~QtPrintCanvas()
{
    if (m_painter.isActive())
        m_painter.end();
}

SheetInfo QtPrintCanvas::Sheet() const
{
    const QPageLayout layout = m_device.pageLayout();
    const int dpi = m_printer ? m_printer->resolution() : m_writer->resolution();
    const QRect full = layout.fullRectPixels(dpi);
    const QRectF mm = layout.fullRect(QPageLayout::Millimeter);
    SheetInfo s;
    s.widthPixels = full.width();
    s.heightPixels = full.height();
    // Sizes are stored in hundredths of a millimetre: 210 mm gives 21000.
    s.widthHundredths = static_cast<int>(std::lround(mm.width() * 100));
    s.heightHundredths = static_cast<int>(std::lround(mm.height() * 100));
    if (m_printer) {
        // What the printer cannot reach, as its driver tells it.
        const QMarginsF min = layout.minimumMargins();
        // Converts margins from the layout's unit to hundredths of a millimetre: 0.25 in times
        // 2540 gives 635. Any other unit is treated as millimetres.
        const double toHundredths = layout.units() == QPageLayout::Millimeter ? 100.0
                                    : layout.units() == QPageLayout::Inch  ? 2540.0
                                    : layout.units() == QPageLayout::Point ? 2540.0 / 72.0
                                                                           : 100.0;
        s.minLeft = static_cast<int>(std::lround(min.left() * toHundredths));
        s.minTop = static_cast<int>(std::lround(min.top() * toHundredths));
        s.minRight = static_cast<int>(std::lround(min.right() * toHundredths));
        s.minBottom = static_cast<int>(std::lround(min.bottom() * toHundredths));
    }
    return s;
}

bool QtPrintCanvas::BeginJob(std::string_view title)
{
    const QString name = screen::FromDoc(title);
    if (m_writer)
        m_writer->setTitle(name);
    if (m_printer)
        m_printer->setDocName(name);
    m_sheets = 0;
    return true;
}

void QtPrintCanvas::NewSheet()
{
    // A failed begin leaves m_sheets at 0, so the next NewSheet tries to begin again.
    if (m_sheets == 0) {
        // The painter opens the device's first page.
        if (!m_painter.begin(&m_device))
            return;
    } else if (m_painter.isActive()) {
        m_device.newPage();
    }
    ++m_sheets;
    // Render hints are set again on each sheet.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

bool QtPrintCanvas::EndJob()
{
    // Opening and closing the painter on an empty job still writes the document.
    if (m_sheets == 0) {
        // A job of no sheets still leaves a valid (blank) document.
        if (!m_painter.begin(&m_device))
            return false;
    }
    if (!m_painter.isActive())
        return false;
    return m_painter.end();
}

void QtPrintCanvas::SetClip(const PrintRect& clip)
{
    if (m_painter.isActive())
        m_painter.setClipRect(ToQRect(clip));
}

void QtPrintCanvas::ClearClip()
{
    if (m_painter.isActive())
        m_painter.setClipping(false);
}

void QtPrintCanvas::FillRect(const PrintRect& rect, std::int32_t colour)
{
    if (m_painter.isActive() && !rect.Empty())
        m_painter.fillRect(ToQRect(rect), WinColourToQColor(colour));
}

const QImage& QtPrintCanvas::ImageOf(const TUVApicture& picture, bool overWhite)
{
    // Cached per picture address and per flattening flag, so one picture can be stored twice, once
    // for each flag.
    const auto key = std::make_pair(&picture, overWhite);
    auto it = m_images.find(key);
    if (it != m_images.end())
        return it->second;
    QImage image = ToQImage(picture);
    // Flattens any transparency onto an opaque white RGB32 image.
    if (overWhite && !image.isNull()) {
        QImage white(image.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QPainter p(&white);
        p.drawImage(0, 0, image);
        p.end();
        image = white;
    }
    return m_images.emplace(key, std::move(image)).first->second;
}

void QtPrintCanvas::TilePicture(const TUVApicture& picture, const PrintRect& area, int tileWidth, int tileHeight,
                                int originX, int originY)
{
    if (!m_painter.isActive() || area.Empty() || tileWidth <= 0 || tileHeight <= 0)
        return;
    const QImage& image = ImageOf(picture, false);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return;
    // One textured fill: the brush's tile is the picture at its printed size.
    QBrush brush(image);
    // The brush tiles start at the origin, not at the area's corner, and are scaled to the tile
    // size: a 100×50 image with 200×100 tiles is scaled by 2 in both directions.
    QTransform t;
    t.translate(originX, originY);
    t.scale(static_cast<qreal>(tileWidth) / image.width(), static_cast<qreal>(tileHeight) / image.height());
    brush.setTransform(t);
    m_painter.fillRect(ToQRect(area), brush);
}

void QtPrintCanvas::DrawPicture(const TUVApicture& picture, const PrintRect& dest)
{
    if (!m_painter.isActive() || dest.Empty())
        return;
    // GIF and JPEG pictures are drawn over white; other formats keep their alpha.
    const bool overWhite = picture.Format() == PictureFormat::Gif || picture.Format() == PictureFormat::Jpeg;
    const QImage& image = ImageOf(picture, overWhite);
    if (image.isNull())
        return;
    m_painter.drawImage(ToQRect(dest), image);
}

void QtPrintCanvas::DrawText(const PrintTextRun& run)
{
    if (!m_painter.isActive() || run.text.empty())
        return;
    const QString text = screen::FromDoc(run.text);
    const QFont font = m_metrics.FontFor(run.font);
    m_painter.setPen(WinColourToQColor(run.colour));
    const QRawFont& raw = m_metrics.RawFontFor(run.font);
    // The glyph-by-glyph path needs a valid raw font, one glyph and one width per character, and
    // no glyph 0. Otherwise the whole run is drawn as plain text from x, ignoring the layout
    // widths.
    const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(text) : QList<quint32>();
    const bool complete = glyphs.size() == text.size() && run.widths.size() == static_cast<std::size_t>(text.size()) &&
                          std::none_of(glyphs.begin(), glyphs.end(), [](quint32 g) { return g == 0; });
    if (!complete) {
        m_painter.setFont(font);
        m_painter.drawText(QPoint(run.x, run.baseline), text);
        return;
    }
    // Each glyph where layout put it; a width below the glyph's own advance
    // (kerning) moves it left by the difference.
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    // Widths 10 and 9 with advances of 10 place glyphs at x and x+9. A width larger than the
    // advance leaves the glyph in place and adds space after it.
    int cell = run.x;
    for (std::size_t i = 0; i < run.widths.size(); ++i) {
        const int width = run.widths[i];
        const int advance = m_metrics.TextWidth(run.font, run.text.substr(i, 1));
        positions.append(QPointF(cell + std::min(0, width - advance), 0));
        cell += width;
    }
    QGlyphRun g;
    g.setRawFont(raw);
    g.setGlyphIndexes(glyphs);
    g.setPositions(positions);
    // Positions have y = 0, so the origin puts every glyph on the baseline.
    m_painter.drawGlyphRun(QPointF(0, run.baseline), g);
    // Underline and strike-out span the sum of the layout widths.
    Decorate(m_painter, font, run.x, cell - run.x, run.baseline);
}

void QtPrintCanvas::DrawMarker(const PrintMarker& marker)
{
    if (!m_painter.isActive())
        return;
    m_painter.setPen(WinColourToQColor(marker.colour));
    if (marker.bullet) {
        // The bullet the screen shows: a small black lozenge.
        QFont symbol(QStringLiteral("DejaVu Sans"));
        // The bullet is three quarters of the font's pixel size, but never below 6 pixels.
        symbol.setPixelSize(std::max(6, QtFontMetrics::PixelSize(marker.font.size, m_metrics.PixelsPerInch()) * 3 / 4));
        m_painter.setFont(symbol);
        m_painter.drawText(QPoint(marker.x, marker.baseline), QString(QChar(0x29EB)));
        return;
    }
    // Markers that are not bullets draw their text in the run's own font.
    m_painter.setFont(m_metrics.FontFor(marker.font));
    m_painter.drawText(QPoint(marker.x, marker.baseline), screen::FromDoc(marker.text));
}

} // namespace quor
