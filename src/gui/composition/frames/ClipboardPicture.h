// ClipboardPicture.h: pictures between the clipboard and a page: the picture
// an image shows as a bitmap, a bitmap stored as the hypertext stores added
// bitmaps (made GIF, or JPEG when that fails), a bitmap put onto an image in
// place of its picture, and the background picture of a page.
#pragma once

#include <QImage>

namespace quor {

class PictureStore;
class TUVAoggetto;
class TUVApage;
class TZarImage;

class ClipboardPicture {
public:
    // The first frame of the picture of an image (kind 5) or a placement
    // (kind 16); null when there is none.
    static QImage ImageOf(TUVApage& page, TUVAoggetto& object);
    // A bitmap as a registered image (an identical one is reused); null when
    // it cannot be stored.
    static TUVAoggetto* StoreBitmap(PictureStore& store, const QImage& bitmap);
    // The image shows the bitmap in place of its picture, at the size it had
    // ("Clipboard insertion"). False when the bitmap cannot be stored.
    static bool PutOnImage(TZarImage& image, const QImage& bitmap);
    // Puts the background picture of the page shown on the clipboard; false
    // when the page has none.
    static bool CopyBackground(TUVApage& page);
};

} // namespace quor
