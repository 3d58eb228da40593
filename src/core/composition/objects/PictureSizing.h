// PictureSizing.h: the shown size of a picture object (an image placement,
// kind 16, or a picture button, kind 22). Both records remember the picture's
// natural size and the size shown, optionally in percent of the natural size:
//
//   placement: 15/17 i16 natural w/h, 19/21 i16 shown w/h, 23 u8 percent (1)
//   button:    186/188 i16 natural w/h, 190/192 i16 shown w/h, 194 u8 percent (1)
//
// Stored sizes are never trusted: a shown size of 0 or less counts as the
// natural size (100 pixels without a picture); sizes are kept within 16 bits.
#pragma once

#include "core/composition/objects/StandardMeasures.h"

#include <cstddef>

namespace quor {

class TUVAoggetto;

struct PictureSizeFields {
    std::size_t naturalWidth;
    std::size_t naturalHeight;
    std::size_t width;
    std::size_t height;
    std::size_t percent;

    static PictureSizeFields Of(int kind);   // kind 16 or 22 (any other: the placement's)
};

// Size a picture without a picture file falls back to, per dimension.
inline constexpr int kNoPictureSide = 100;

// The size shown, stored into the object: when the picture's natural size
// (`pictureWidth` x `pictureHeight`, 0 x 0 for no picture) differs from the
// remembered one, both the remembered and the shown size become the natural
// size. Without a picture the stored shown size stays, 100 for a dimension
// stored as 0 or less.
ObjectSize FitPictureSize(TUVAoggetto& object, int pictureWidth, int pictureHeight);

// Stores a shown size in pixels (after a resize): in percent of the natural
// size when the object keeps percentages (a natural size of 0 keeps 100).
void StorePictureSize(TUVAoggetto& object, ObjectSize shown);

// Zoom: natural size x percent / 100 (at least 1 pixel), stored as the shown size.
ObjectSize ZoomPicture(TUVAoggetto& object, int percent);

} // namespace quor
