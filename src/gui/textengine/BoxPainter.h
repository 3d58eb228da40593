// BoxPainter.h: draws a laid-out text box (a TUVAboxModel and the runs of its
// lines) on any QPainter: a widget, an image, a PDF writer or a printer. It
// paints the background, the runs in their fonts and colours (links in their
// link fonts), the selection, numbers and bullets, spelling marks and the
// shading of header and footer text. The caret is not its business (the box
// widget draws it over), nor are the controls of embedded objects: each object
// met is handed to a hook with its rectangle, and only an object nobody drew
// is shown as a grey placeholder.
//
// Everything is in the model's own coordinates (box pixels as the model was
// laid out); `origin` and `scale` map them onto the painter, so the same model
// can be drawn at an offset on a page and at a printer's resolution.
#pragma once

#include "core/textengine/TCaretPos.h"

#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QPointF>
#include <QRect>

#include <functional>
#include <optional>

class QFont;
class QPainter;

namespace quor {

class QtFontMetrics;
class TUVAboxModel;
class TUVAparag;
struct EmbeddedObject;
struct FontSpec;
struct TUVAline;
struct TextRun;

// What lies under the text.
struct BoxBackground {
    bool painted = true;                 // false: nothing (a transparent cell, backgrounds off on paper)
    QColor colour{0xC0, 0xC0, 0xC0};
    QPixmap picture;                     // tiled over the area when set
    bool pictureTransparent = false;     // no colour fill under the picture
    QPoint tileOrigin;                   // box point a tile's corner stands on (tiles repeat from it)
    bool hatched = false;                // shaded all over (an inactive box being edited)
};

// Which paragraphs and lines a paint covers.
enum class BoxBand {
    Meets,     // every line of every paragraph whose band (2 pixels above its top to its bottom) meets the area: the screen
    LineTops,  // only lines whose top lies in the area, and a number only with its paragraph's first line: a printed page,
               // where a line belongs to the page its top is on and is never split
};

// The selected characters: from `start` to `end` (start before end).
struct BoxSelection {
    TCaretPos start;
    TCaretPos end;
};

// Called for each embedded object in a painted line, with the object's
// rectangle in box coordinates and whether the selection covers it. Returns
// true when it drew (or placed, or chose to leave out) the object; false lets
// the painter show the placeholder.
using BoxObjectHook = std::function<bool(QPainter&, const EmbeddedObject&, const QRect&, bool selected)>;

struct BoxPaintOptions {
    QRect area;                        // box coordinates: what to paint (screen: the update rectangle; paper: the page's band)
    BoxBand band = BoxBand::Meets;
    int width = 0;                     // box width, which header shading spans; 0: the model's laid-out width
    QPointF origin;                    // where box point (0, 0) lands on the painter
    qreal scale = 1.0;                 // box pixels to painter units
    BoxBackground background;
    bool editMode = true;              // header and footer paragraphs are shaded (never in a table cell)
    bool spellingMarks = true;
    std::optional<BoxSelection> selection;
    QPalette palette;                  // highlight colours and the shading's two colours
    BoxObjectHook objects;
};

class BoxPainter {
public:
    // `metrics` is the surface the model was laid out with: its fonts draw the runs.
    BoxPainter(const TUVAboxModel& model, const QtFontMetrics& metrics);

    // Background, then the paragraphs the band covers. The painter's state is
    // left as it was found.
    void Paint(QPainter& p, const BoxPaintOptions& options) const;

    // The background alone over `area` (box coordinates, painter already mapped).
    static void PaintBackground(QPainter& p, const QRect& area, const BoxBackground& background,
                                const QPalette& palette);

private:
    void PaintParagraph(QPainter& p, const BoxPaintOptions& o, int index, int number, int selFrom, int selTo) const;
    void PaintRun(QPainter& p, const BoxPaintOptions& o, const TUVAparag& par, const TextRun& run, int baseline,
                  int selFrom, int selTo) const;
    void PaintObject(QPainter& p, const BoxPaintOptions& o, const TUVAparag& par, const TextRun& run, int baseline,
                     bool selected) const;
    // Characters from..to-1 of `par`, each at its laid-out place: x, then x plus the stored widths.
    void PaintChars(QPainter& p, const TUVAparag& par, int from, int to, int x, int baseline, const QFont& font,
                    const FontSpec& spec) const;
    static void PaintSpelling(QPainter& p, const TUVAparag& par, const TUVAline& line, int baseline);

    const TUVAboxModel& m_model;
    const QtFontMetrics& m_metrics;
};

} // namespace quor
