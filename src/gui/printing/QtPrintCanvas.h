// QtPrintCanvas.h: the print canvas on a Qt paged device: a PDF writer or a
// printer (a CUPS queue, or a PDF file through QPrinter). Text is measured
// with the device's resolution and drawn as positioned glyph runs, each
// character where layout put it; pictures are stretched, backgrounds tiled
// with one textured fill.
#pragma once

#include "core/printing/IPrintCanvas.h"
#include "gui/textengine/QtFontMetrics.h"

#include <QImage>
#include <QPainter>

#include <map>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace quor {

class QtPrintCanvas : public IPrintCanvas {
public:
    // The device's page layout must be set before; its margins are made 0 so
    // that sheet coordinates count from the paper's edge.
    explicit QtPrintCanvas(QPdfWriter& writer);
    explicit QtPrintCanvas(QPrinter& printer);
    ~QtPrintCanvas() override;

    const IFontMetrics& Metrics() const override { return m_metrics; }
    const QtFontMetrics& QtMetrics() const { return m_metrics; }
    SheetInfo Sheet() const override;

    bool BeginJob(std::string_view title) override;
    void NewSheet() override;
    bool EndJob() override;
    int SheetsBegun() const { return m_sheets; }

    void SetClip(const PrintRect& clip) override;
    void ClearClip() override;
    void FillRect(const PrintRect& rect, std::int32_t colour) override;
    void TilePicture(const TUVApicture& picture, const PrintRect& area, int tileWidth, int tileHeight, int originX,
                     int originY) override;
    void DrawPicture(const TUVApicture& picture, const PrintRect& dest) override;
    void DrawText(const PrintTextRun& run) override;
    void DrawMarker(const PrintMarker& marker) override;

private:
    const QImage& ImageOf(const TUVApicture& picture, bool overWhite);

    QPagedPaintDevice& m_device;
    QPdfWriter* m_writer = nullptr;
    QPrinter* m_printer = nullptr;
    QtFontMetrics m_metrics;
    QPainter m_painter;
    int m_sheets = 0;
    std::map<std::pair<const TUVApicture*, bool>, QImage> m_images;
};

} // namespace quor
