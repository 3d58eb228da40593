// PictureSizing.cpp: shown sizes of pictures and picture buttons.
#include "core/composition/objects/PictureSizing.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"

#include <algorithm>
#include <cstdint>

namespace quor {

namespace {

// Clamps to 0..32767, so a negative size is stored as 0.
std::int16_t Fit16(std::int64_t v) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, 0, 32767)); }

// A natural 200 at 150 percent gives 300; the result is kept within 0..32767.
int FromPercent(int natural, int percent) { return Fit16(std::int64_t{natural} * percent / 100); }

} // namespace

// bottoneCGI selects the button's offsets; any other kind gets the placement's.
PictureSizeFields PictureSizeFields::Of(int kind)
{
    if (kind == bottoneCGI)
        return {186, 188, 190, 192, 194};
    return {15, 17, 19, 21, 23};
}

ObjectSize FitPictureSize(TUVAoggetto& object, int pictureWidth, int pictureHeight)
{
    const PictureSizeFields f = PictureSizeFields::Of(object.Kind());
    const bool percent = object.U8(f.percent) == 1;
    const bool hasPicture = pictureWidth > 0 && pictureHeight > 0;
    // Only a real picture whose size differs from the remembered one resets the record. The shown
    // size then becomes 100 percent or the natural pixels, which drops any earlier resize. A
    // picture of the same size keeps the stored shown size.
    if (hasPicture && (object.I16(f.naturalWidth) != pictureWidth || object.I16(f.naturalHeight) != pictureHeight)) {
        object.SetI16(f.naturalWidth, Fit16(pictureWidth));
        object.SetI16(f.naturalHeight, Fit16(pictureHeight));
        object.SetI16(f.width, percent ? 100 : Fit16(pictureWidth));
        object.SetI16(f.height, percent ? 100 : Fit16(pictureHeight));
    }
    const int naturalW = hasPicture ? pictureWidth : kNoPictureSide;
    const int naturalH = hasPicture ? pictureHeight : kNoPictureSide;
    int w = object.I16(f.width);
    int h = object.I16(f.height);
    // Without a picture, percent values are used as pixels, since there is no natural size to
    // apply them to. With a 200 x 100 picture and stored percentages 50 and 0, the result is 100 x
    // 100, because 0 falls back to natural.
    if (percent && hasPicture) {
        w = w > 0 ? FromPercent(naturalW, w) : naturalW;
        h = h > 0 ? FromPercent(naturalH, h) : naturalH;
    } else {
        w = w > 0 ? w : naturalW;
        h = h > 0 ? h : naturalH;
    }
    return {w, h};
}

void StorePictureSize(TUVAoggetto& object, ObjectSize shown)
{
    const PictureSizeFields f = PictureSizeFields::Of(object.Kind());
    // A natural width of 200 and a shown width of 300 store 150. A natural size of 0 or less
    // stores 100.
    if (object.U8(f.percent) == 1) {
        const int nw = object.I16(f.naturalWidth);
        const int nh = object.I16(f.naturalHeight);
        object.SetI16(f.width, nw > 0 ? Fit16(std::int64_t{shown.width} * 100 / nw) : 100);
        object.SetI16(f.height, nh > 0 ? Fit16(std::int64_t{shown.height} * 100 / nh) : 100);
        return;
    }
    object.SetI16(f.width, Fit16(shown.width));
    object.SetI16(f.height, Fit16(shown.height));
}

// A remembered natural size of 0 or less counts as 100. Natural 0 x 50 at 50 percent gives 50 x
// 25. A percent of 0 or below still gives at least 1 x 1.
ObjectSize ZoomPicture(TUVAoggetto& object, int percent)
{
    const PictureSizeFields f = PictureSizeFields::Of(object.Kind());
    int nw = object.I16(f.naturalWidth);
    int nh = object.I16(f.naturalHeight);
    if (nw <= 0)
        nw = kNoPictureSide;
    if (nh <= 0)
        nh = kNoPictureSide;
    const ObjectSize shown{std::max(1, FromPercent(nw, percent)), std::max(1, FromPercent(nh, percent))};
    if (object.U8(f.percent) == 1) {
        // In percent mode the zoom percent itself is stored (kept within 0..32767), not the pixel
        // size.
        object.SetI16(f.width, Fit16(percent));
        object.SetI16(f.height, Fit16(percent));
    } else {
        object.SetI16(f.width, shown.width);
        object.SetI16(f.height, shown.height);
    }
    return shown;
}

} // namespace quor
