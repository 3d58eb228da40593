// TZarButton.h: a form button (kind 22). Without a picture it is a standard
// push button showing the object's caption, one control high and as wide as
// its caption (letter width x (length + 2)); its handles do not resize it.
// With a picture it shows the picture stretched to the stored shown size,
// and its handles resize it ("Button resize"). In read-only mode a click
// follows its page link; a reset button then resets every input of its own
// form (the objects from the form start before it to the next one).
#pragma once

#include "core/model/pictures/PictureCache.h"
#include "gui/composition/objects/TZarVisual.h"

#include <QPixmap>

class QPushButton;

namespace quor {

class TZarButton : public TZarVisual {
    Q_OBJECT
public:
    TZarButton(TUVAoggetto& button, TUVApage* page, QWidget* parent = nullptr);

    void Rebuild() override;
    void SetAvailableWidth(int width) override;
    FramePopup OwnPopup() const override { return FramePopup::Button; }
    void Activate() override;

    bool HasPicture() const { return m_picture && !m_picture->IsEmpty(); }
    QPushButton* PushButton() const { return m_push; }
    // The page link (record offset 181), -1 for none.
    std::int32_t PageLink() const;
    // Rebuilds every visual object of the button's form from its object.
    void ResetForm();

protected:
    void paintEvent(QPaintEvent* event) override;
    void Resized() override;
    void ModeChanged() override;

private:
    void ApplySize();
    void UpdateHint();

    QPushButton* m_push;
    PicturePtr m_picture;
    QPixmap m_scaled;
};

} // namespace quor
