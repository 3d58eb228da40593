// TZarListBox.h: a list (kind 20 sub-kind 8, kind 21 sub-kind 6): the
// standard list width wide, line height x rows shown + 4 high, its options
// from the object's item table (items marked selected start selected); several
// selections when the object allows them.
#pragma once

#include "gui/composition/objects/TZarVisual.h"

#include <string>
#include <vector>

class QListWidget;

namespace quor {

class TZarListBox : public TZarVisual {
    Q_OBJECT
public:
    TZarListBox(TUVAoggetto& input, TUVApage* page, QWidget* parent = nullptr);

    void Rebuild() override;
    void SetAvailableWidth(int width) override;
    FramePopup OwnPopup() const override;
    // The value of the selected item; nothing when several may be selected.
    QString FormValue() const override;

    QListWidget* List() const { return m_list; }

private:
    void ApplySize();

    QListWidget* m_list;
    std::vector<std::string> m_values;
};

} // namespace quor
