// TZarMemo.h: a text area (kind 20 sub-kind 4, kind 21 sub-kind 2): letter
// width x columns wide, line height x rows + 4 high, both scroll bars; the
// initial lines (the object's content) show when the object says so.
#pragma once

#include "gui/composition/objects/TZarVisual.h"

class QPlainTextEdit;

namespace quor {

class TZarMemo : public TZarVisual {
    Q_OBJECT
public:
    TZarMemo(TUVAoggetto& input, TUVApage* page, QWidget* parent = nullptr);

    void Rebuild() override;
    void SetAvailableWidth(int width) override;
    FramePopup OwnPopup() const override;
    QString FormValue() const override;
    void SetFormValue(const QString& value) override;

    QPlainTextEdit* TextEdit() const { return m_memo; }

private:
    void ApplySize();

    QPlainTextEdit* m_memo;
};

} // namespace quor
