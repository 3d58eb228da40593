// ClipboardPicture.cpp: bitmaps in and out of pages.
#include "gui/composition/frames/ClipboardPicture.h"

#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/records/PageRecord.h"
#include "core/model/records/PlacementRecord.h"
#include "gui/base/ScreenText.h"
#include "gui/composition/frames/TUVACustomFrameSet.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/TZarImage.h"
#include "gui/model/PictureImage.h"
#include "gui/textengine/TZuClipboard.h"

#include <QFile>
#include <QMimeData>

namespace quor {

QImage ClipboardPicture::ImageOf(TUVApage& page, TUVAoggetto& object)
{
    TUVACustomFrameSet* frameSet = page.FrameSet();
    // The picture store comes from the page's frame set. Without a frame set or a store, the
    // result is a null image.
    PictureStore* store = frameSet ? frameSet->Pictures() : nullptr;
    if (!store)
        return {};
    const PicturePtr picture = store->GetPicture(object);
    return picture ? ToQImage(*picture) : QImage();
}

TUVAoggetto* ClipboardPicture::StoreBitmap(PictureStore& store, const QImage& bitmap)
{
    // A null bitmap stores nothing and returns null before any temporary file is made.
    if (bitmap.isNull())
        return nullptr;
    // Through a bitmap file, as an added bitmap file goes: the store makes it GIF.
    const std::string file = store.Document().MakeTempFileName("clip.bmp");
    const QString path = screen::FromPath(file);
    // The bitmap is converted to 24-bit RGB and saved as BMP. If the save fails, nothing is added
    // to the store.
    if (!bitmap.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        return nullptr;
    TUVAoggetto* image = store.AddPicture(file);
    // The temporary file is removed once AddPicture returns, whether or not it registered an
    // image, so the store must have read the file by then.
    QFile::remove(path);
    return image;
}

bool ClipboardPicture::PutOnImage(TZarImage& image, const QImage& bitmap)
{
    TUVAoggetto* placement = image.Object();
    TUVACustomFrameSet* frameSet = image.FrameSet();
    PictureStore* store = frameSet ? frameSet->Pictures() : nullptr;
    // Both the image's placement object and a picture store are needed.
    if (!placement || !store)
        return false;
    TUVAoggetto* stored = StoreBitmap(*store, bitmap);
    if (!stored)
        return false;
    // The undo record is taken only after the bitmap is stored, so a failed store leaves no undo
    // step behind.
    image.MakeUndoRecord("Clipboard insertion");
    using records::PlacementRecord;
    placement->SetI32(PlacementRecord::kImage, stored->Index());
    // The bitmap's pixel size becomes the placement's natural width and height, held as 16-bit
    // fields.
    placement->SetI16(PlacementRecord::kNaturalWidth, static_cast<std::int16_t>(bitmap.width()));
    placement->SetI16(PlacementRecord::kNaturalHeight, static_cast<std::int16_t>(bitmap.height()));
    // Rebuild comes before RequestLayout, so the page lays out the control with its new picture.
    image.Rebuild();
    image.RequestLayout();
    return true;
}

bool ClipboardPicture::CopyBackground(TUVApage& page)
{
    PageWorkingCopy* copy = page.WorkingCopy();
    TUVAset* doc = page.FrameSetDocument();
    if (!copy || !copy->Copy() || !doc)
        return false;
    // The record is read from the working copy's text, so a background set but not yet saved is
    // the one used.
    const records::ConstPageRecord rec(copy->Copy()->Record().data());
    // The background is looked up as an image object by the index held in the page record. A
    // deleted object counts as no background.
    TUVAoggetto* background = doc->GetObject(immagine, rec.BackgroundImage());
    if (!background || background->IsDeleted())
        return false;
    const QImage picture = ImageOf(page, *background);
    if (picture.isNull())
        return false;
    // The mime data is handed to the clipboard wrapper and is not deleted here.
    auto* mime = new QMimeData;
    mime->setImageData(picture);
    TZuClipboard::Instance().SetMimeData(mime);
    return true;
}

} // namespace quor
