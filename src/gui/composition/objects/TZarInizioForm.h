// TZarInizioForm.h: the marker of a form start (kind 23): where a form of the
// page begins ("iniziof"), with the form start popup.
#pragma once

#include "gui/composition/objects/TZarBelPanel.h"

namespace quor {

class TZarInizioForm : public TZarBelPanel {
    Q_OBJECT
public:
    TZarInizioForm(TUVAoggetto& object, TUVApage* page, QWidget* parent = nullptr);

    FramePopup OwnPopup() const override { return FramePopup::FormStart; }
};

} // namespace quor
