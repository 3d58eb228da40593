// TZarBelPanel.h: the marker of an item that has no look of its own: a note,
// an anchor, a piece of HTML, a template field, a hidden form field, a
// server-filled list... An 18-pixel-high panel showing the item's icon (wider
// template fields also write the part of their hint after ": "). Markers show
// in edit mode only, except "triang" markers, and anchors while the frame set
// previews them. In read-only mode a click on an anchor follows it.
#pragma once

#include "core/composition/objects/MarkerLooks.h"
#include "gui/composition/objects/TZarVisual.h"

#include <QPixmap>

namespace quor {

class TZarBelPanel : public TZarVisual {
    Q_OBJECT
public:
    TZarBelPanel(TUVAoggetto& object, TUVApage* page, QWidget* parent = nullptr);

    const MarkerLook& Look() const { return m_look; }
    const QPixmap& Icon() const { return m_icon; }
    QString HintText() const { return m_hint; }

    void Rebuild() override;
    bool HiddenIn(bool readOnly) const override;
    FramePopup OwnPopup() const override;
    void Activate() override;
    // The hidden field's value.
    QString FormValue() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MarkerLook m_look;
    QPixmap m_icon;
    QString m_hint;
};

} // namespace quor
