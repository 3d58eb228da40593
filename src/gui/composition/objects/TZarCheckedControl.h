// TZarCheckedControl.h: base of radio buttons and check boxes of forms: 13
// pixels wide and as high as "(_" in its font, drawn by hand. A press shows
// the mark pressed (no white inside) until the release; a release inside
// changes the mark (a radio button is checked and stays checked, a check box
// toggles), in the editor as in read-only mode. Rebuilding from the object
// restores the checked state the object starts with.
#pragma once

#include "gui/composition/objects/TZarVisual.h"

namespace quor {

class TZarCheckedControl : public TZarVisual {
    Q_OBJECT
public:
    TZarCheckedControl(TUVAoggetto& input, TUVApage* page, QWidget* parent = nullptr);

    bool Checked() const { return m_checked; }
    void SetChecked(bool on);
    bool Pressed() const { return m_down; }

    void Rebuild() override;
    void SetAvailableWidth(int width) override;
    FramePopup OwnPopup() const override { return FramePopup::Input; }
    // The object's value text when checked, nothing otherwise.
    QString FormValue() const override;
    // "checked" (any case) checks; anything else unchecks.
    void SetFormValue(const QString& value) override;

protected:
    // What a release inside does to the mark.
    virtual void Clicked() = 0;
    // Half the font's height: the drawing is placed around it.
    int HalfHeight() const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplySize();

    bool m_checked = false;
    bool m_down = false;
};

} // namespace quor
