// TZarImage.h: a picture on a page (an image placement, kind 16) with its
// click areas. The picture is stretched to the shown size stored in the
// placement (a picture whose file changed size adopts its new natural size);
// the rollover picture shows while the pointer is over it. An animated GIF
// plays in read-only mode (a timer on the GUI thread steps its frames) and
// stands still in edit mode. Handles resize it ("Image resize"), scaling its
// click areas with it; the 100% and 50% commands zoom it. A click in
// read-only mode (or a double click) follows its link.
//
// Click areas are kept back (first) to front (last), at most 30: one more is
// refused with a message.
#pragma once

#include "core/composition/objects/ClickAreas.h"
#include "core/model/pictures/PictureCache.h"
#include "gui/composition/objects/TZarVisual.h"

#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <vector>

class QMimeData;

namespace quor {

class TZarZona;

class TZarImage : public TZarVisual {
    Q_OBJECT
public:
    TZarImage(TUVAoggetto& placement, TUVApage* page, QWidget* parent = nullptr);
    ~TZarImage() override;

    void Rebuild() override;
    void SetAvailableWidth(int width) override;
    void StoreIntoObject() override;
    int AlignCode() const override;
    FramePopup OwnPopup() const override { return FramePopup::Image; }
    void Activate() override;
    void DoubleClicked() override;
    bool Zoom(int percent) override;

    // --- click areas ---
    const std::vector<TZarZona*>& Areas() const { return m_areas; }
    // Adds a 30 x 30 area at the last pressed point, front-most and selected;
    // refused (message, nothing recorded) when the image has 30 already.
    TZarZona* AddArea();
    TZarZona* AddArea(const ClickArea& area, const std::string& caption);
    void DeleteArea(TZarZona* area);
    // Deletes after the current event (the Delete key of an area).
    void PostDeleteArea(TZarZona* area);
    void BringToFront(TZarZona* area);
    void SendToBack(TZarZona* area);
    // The area whose slot the stored areas give it (front-most 0), -1 none.
    int SlotOf(const TZarZona* area) const;
    // The area with the focus, if any.
    TZarZona* SelectedArea() const;

    // Copy: the selected area in the zone format, else the picture (its
    // stream, with the links of its areas, and the bitmap).
    void Copy();
    // Paste onto the image: an area (5 pixels right and below its old place,
    // kept inside the image, front-most, selected; its local link only on
    // the page it was copied from), or a bitmap (OnImageFromClip); false for
    // anything else.
    bool Paste(const QMimeData* mime);

    // The link of the image (its character's link), -1 for none.
    std::int32_t Link() const;
    // Whether an animation is running (read-only, several frames).
    bool Animating() const { return m_animation.isActive(); }
    int FrameShown() const { return m_frame; }
    PicturePtr Picture() const { return m_picture; }
    void SetLastPress(const QPoint& p) { m_lastPress = p; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void Resized() override;
    void ModeChanged() override;
    void Detached() override;

private:
    void LoadPictures();
    void ClearAreas();
    void UpdateHint();
    void UpdateAnimation();
    void NextFrame();
    const QPixmap& Scaled(const PicturePtr& picture, int frame);

    PicturePtr m_picture;
    PicturePtr m_rollover;
    bool m_overImage = false;
    std::vector<TZarZona*> m_areas;
    QPoint m_lastPress{10, 10};
    QSize m_sizeBefore;
    // Painting: the frames converted once, the last scaled picture kept.
    std::vector<QImage> m_frames;
    const TUVApicture* m_framesOf = nullptr;
    QPixmap m_scaled;
    QSize m_scaledSize;
    int m_scaledFrame = -1;
    const TUVApicture* m_scaledOf = nullptr;
    QTimer m_animation;
    int m_frame = 0;
    bool m_painting = false;
};

} // namespace quor
