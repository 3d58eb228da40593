// TZarCheckBox.h: a check box of a form (kind 20 sub-kind 7). A click toggles it.
#pragma once

#include "gui/composition/objects/TZarCheckedControl.h"

namespace quor {

class TZarCheckBox : public TZarCheckedControl {
    Q_OBJECT
public:
    TZarCheckBox(TUVAoggetto& input, TUVApage* page, QWidget* parent = nullptr);

protected:
    void Clicked() override { SetChecked(!Checked()); }
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quor
