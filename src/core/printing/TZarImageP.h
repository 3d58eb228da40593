// TZarImageP.h: the counterpart of an image placement: its picture at the
// shown size times the image scale.
#pragma once

#include "core/model/pictures/PictureCache.h"
#include "core/printing/TZarPrintual.h"

namespace quor {

class TZarImageP : public TZarPrintual {
public:
    // Loads the picture and takes its size (a picture whose natural size
    // changed is shown at that size, as on screen).
    TZarImageP(TUVAoggetto& placement, const PrintContext& context);

    ObjectMeasure FitToLine(int availableWidth) override;
    // The picture at (originX, originY), stretched to the printed size; a
    // picture of no size, or no picture, prints nothing.
    void Print(IPrintCanvas& canvas, int originX, int originY, int bandTop, int bandBottom) const override;

    const PicturePtr& Picture() const { return m_picture; }

private:
    PicturePtr m_picture;
    int m_alignCode = 4;
};

} // namespace quor
