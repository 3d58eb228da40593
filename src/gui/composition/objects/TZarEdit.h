// TZarEdit.h: a one-line form field (kind 20, sub-kinds 1 text, 2 password,
// 3 file): one control high, letter width x the field width wide; a password
// field shows "#" for every character; the initial content shows when the
// object says so. In read-only mode the reader types into it.
#pragma once

#include "gui/composition/objects/TZarVisual.h"

class QLineEdit;

namespace quor {

class TZarEdit : public TZarVisual {
    Q_OBJECT
public:
    TZarEdit(TUVAoggetto& input, TUVApage* page, QWidget* parent = nullptr);

    void Rebuild() override;
    void SetAvailableWidth(int width) override;
    FramePopup OwnPopup() const override;
    QString FormValue() const override;
    void SetFormValue(const QString& value) override;

    QLineEdit* LineEdit() const { return m_edit; }

private:
    void ApplySize();

    QLineEdit* m_edit;
};

} // namespace quor
