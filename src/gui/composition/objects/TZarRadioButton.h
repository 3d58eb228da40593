// TZarRadioButton.h: a radio button of a form (kind 20 sub-kind 6). A click
// checks it; it never unchecks, and other radio buttons are left as they are.
#pragma once

#include "gui/composition/objects/TZarCheckedControl.h"

namespace quor {

class TZarRadioButton : public TZarCheckedControl {
    Q_OBJECT
public:
    TZarRadioButton(TUVAoggetto& input, TUVApage* page, QWidget* parent = nullptr);

protected:
    void Clicked() override { SetChecked(true); }
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quor
