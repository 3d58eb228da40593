// TZarFloating.h: a floating frame (kind 20, sub-kind 18): a read-only frame
// set of its own, placed in the text, showing the page the object names and
// following links inside itself. It never saves. A floating frame that would
// show the page it stands on, or any page of the frames around it, shows
// nothing: pages that show each other never nest without end.
//
// Record (kind 20): 97 u8 scrolling, 98/99 u8 margins, 100 i32 margin colour,
// 104 i32 holding page, 108 i32 page shown, 116 u8 show the page's frames,
// 178 u8 sizes in percent, 180/182 i16 height/width (pixels, or percent of the
// page view's client height / of the available width).
#pragma once

#include "gui/composition/objects/TZarVisual.h"

#include <QPointer>

#include <vector>

namespace quor {

class TInsiemeCornici;

class TZarFloating : public TZarVisual {
    Q_OBJECT
public:
    static constexpr std::size_t kFramePage = 108, kShowFrames = 116, kPercent = 178, kHeight = 180, kWidth = 182;

    TZarFloating(TUVAoggetto& frame, TUVApage* page, QWidget* parent = nullptr);
    ~TZarFloating() override;

    void Rebuild() override;
    void SetAvailableWidth(int width) override;
    FramePopup OwnPopup() const override { return FramePopup::Floating; }

    TInsiemeCornici* Inner() const;
    // The page shown inside (-1 when it shows nothing).
    int ShownPage() const;
    // The pages of the page views this frame stands in, innermost first.
    std::vector<int> EnclosingPages() const;

protected:
    void Resized() override;
    void ModeChanged() override;
    void Detached() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplySize();
    void ShowTarget();

    QPointer<TInsiemeCornici> m_inner;
    bool m_refused = false;   // the target is one of the pages around it
};

} // namespace quor
