// TZarComboBox.h: a drop-down list (kind 20 sub-kind 9, kind 21 sub-kind 7),
// as wide as the standard list width and one control high; a kind-20 list
// takes its options from the object's item table.
#pragma once

#include "gui/composition/objects/TZarVisual.h"

#include <string>
#include <vector>

class QComboBox;

namespace quor {

class TZarComboBox : public TZarVisual {
    Q_OBJECT
public:
    TZarComboBox(TUVAoggetto& input, TUVApage* page, QWidget* parent = nullptr);

    void Rebuild() override;
    void SetAvailableWidth(int width) override;
    FramePopup OwnPopup() const override;
    QString FormValue() const override;

    QComboBox* Combo() const { return m_combo; }

private:
    void ApplySize();

    QComboBox* m_combo;
    std::vector<std::string> m_values;
};

} // namespace quor
