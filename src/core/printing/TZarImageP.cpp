// TZarImageP.cpp: printing a picture at the image scale.
#include "core/printing/TZarImageP.h"

#include "core/composition/objects/PictureSizing.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/pictures/TUVApicture.h"
#include "core/model/records/PlacementRecord.h"
#include "core/printing/IPrintCanvas.h"
#include "core/textengine/ParagraphLayout.h"

#include <cstdint>

namespace quor {

namespace {

// Applies a percentage scale to a pixel size: for example, 200 pixels at 150 give 300. The product
// is taken in 64 bits, so a large size times a scale of up to 20000 cannot overflow before
// LayoutClamp brings it back into layout range.
int Scaled(int pixels, int perHundred)
{
    return LayoutClamp(static_cast<std::int64_t>(pixels) * perHundred / 100);
}

} // namespace

TZarImageP::TZarImageP(TUVAoggetto& placement, const PrintContext& context) : TZarPrintual(placement, context)
{
    if (context.pictures)
        m_picture = context.pictures->GetPicture(placement);
    // With no store, no picture or an empty one, FitPictureSize is given a natural size of 0 x 0
    // and works from the placement alone.
    const bool hasPicture = m_picture && !m_picture->IsEmpty();
    const ObjectSize shown =
        FitPictureSize(placement, hasPicture ? m_picture->Width() : 0, hasPicture ? m_picture->Height() : 0);
    m_width = Scaled(shown.width, context.imageScaleX);
    m_height = Scaled(shown.height, context.imageScaleY);
    m_alignCode = placement.U8(records::PlacementRecord::kAlignment);
}

ObjectMeasure TZarImageP::FitToLine(int)
{
    return ObjectMeasure{m_width, m_height, m_alignCode, false};
}

void TZarImageP::Print(IPrintCanvas& canvas, int originX, int originY, int, int) const
{
    // Nothing is drawn unless both the picture and the printed box have a positive width and
    // height.
    if (!m_picture || m_picture->IsEmpty() || m_picture->Width() <= 0 || m_picture->Height() <= 0 || m_width <= 0 ||
        m_height <= 0)
        return;
    canvas.DrawPicture(*m_picture, PrintRect{originX, originY, m_width, m_height});
}

} // namespace quor
