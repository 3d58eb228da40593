// PrintContext.h: what every printable element of one print job shares: the
// document, its pictures and styles, the printer's metrics and scale, and the
// job's choices.
#pragma once

#include "core/printing/PrintScale.h"

namespace quor {

class IFontMetrics;
class IStyleSource;
class PictureStore;
class TUVAset;

struct PrintContext {
    TUVAset* document = nullptr;
    PictureStore* pictures = nullptr;       // null: pictures print nothing
    const IFontMetrics* metrics = nullptr;  // the printer's
    const IStyleSource* styles = nullptr;
    PrintScale scale;
    // Printer pixels a picture takes per 100 of its screen pixels, by direction.
    int imageScaleX = 100;
    int imageScaleY = 100;
    bool backgrounds = false;       // page boxes
    bool tableBackgrounds = false;  // tables and cells
};

} // namespace quor
