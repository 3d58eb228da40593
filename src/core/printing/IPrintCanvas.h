// IPrintCanvas.h: what printing draws on. The core lays pages out and decides
// what goes on which sheet; a canvas turns the calls into device output (a
// PDF, a printer, or a recording in tests). Coordinates are device pixels of
// the sheet, counted from the paper's top left corner.
#pragma once

#include "core/base/IFontMetrics.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quor {

class TUVApicture;

struct PrintRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }    // exclusive
    int Bottom() const { return y + height; }  // exclusive
    bool Empty() const { return width <= 0 || height <= 0; }
    PrintRect Intersected(const PrintRect& o) const;
    bool operator==(const PrintRect&) const = default;
};

// The paper of the device: its size in device pixels and in hundredths of a
// millimetre, and the smallest margins it can print within.
struct SheetInfo {
    int widthPixels = 0;
    int heightPixels = 0;
    int widthHundredths = 0;
    int heightHundredths = 0;
    int minLeft = 0, minTop = 0, minRight = 0, minBottom = 0;   // hundredths of a millimetre
};

// Characters of one font, each placed where layout put it.
struct PrintTextRun {
    FontSpec font;
    std::int32_t colour = 0;            // Windows colour
    int x = 0;                          // left of the first character
    int baseline = 0;
    std::string_view text;              // Windows-1252
    std::span<const std::int32_t> widths; // laid-out advance of each character
};

// The number or bullet before a paragraph.
struct PrintMarker {
    bool bullet = false;
    FontSpec font;                      // the paragraph's font
    std::int32_t colour = 0;
    int x = 0;
    int baseline = 0;
    std::string text;                   // "n. " for a number
};

class IPrintCanvas {
public:
    virtual ~IPrintCanvas() = default;

    // Printer metrics: text is measured with the fonts it is drawn with.
    virtual const IFontMetrics& Metrics() const = 0;
    virtual SheetInfo Sheet() const = 0;

    // A job: begun once, then sheets; the first NewSheet opens the first sheet.
    // BeginJob and EndJob return false when the device refused.
    virtual bool BeginJob(std::string_view title) = 0;
    virtual void NewSheet() = 0;
    virtual bool EndJob() = 0;

    // Drawing is limited to `clip` until the next SetClip or sheet.
    virtual void SetClip(const PrintRect& clip) = 0;
    virtual void ClearClip() = 0;
    virtual void FillRect(const PrintRect& rect, std::int32_t colour) = 0;
    // Tiles cover `area`; a tile is tileWidth x tileHeight and one stands with
    // its corner on (originX, originY).
    virtual void TilePicture(const TUVApicture& picture, const PrintRect& area, int tileWidth, int tileHeight,
                             int originX, int originY) = 0;
    virtual void DrawPicture(const TUVApicture& picture, const PrintRect& dest) = 0;
    virtual void DrawText(const PrintTextRun& run) = 0;
    virtual void DrawMarker(const PrintMarker& marker) = 0;
};

} // namespace quor
