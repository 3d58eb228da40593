// TZarTableCellHost.h: the host of a table's cells. It passes what a cell
// reports on to the host of the box that holds the table (the frame set), and
// keeps the caret's moves between cells and out of the table for the table.
#pragma once

#include "gui/textengine/ITextBoxHost.h"

namespace quor {

class TZarTable;

class TZarTableCellHost : public ITextBoxHost {
public:
    explicit TZarTableCellHost(TZarTable& table) : m_table(table) {}

    void SelectionChanged(TUVAbox* box) override;
    void CaretMoved(TUVAbox* box) override;
    void RulerPosChanged(TUVAbox* box) override;
    void DoLink(TUVAbox* box, int link) override;
    void DropFiles(TUVAbox* box, const QStringList& files) override;
    void OpenHypertextFiles(TUVAbox* box, const QStringList& files) override;
    void ImageFromClip(TUVAbox* box) override;
    void StylesAdded(TUVAbox* box) override;
    void Clicked(TUVAbox* box) override;
    void RememberBox(TUVAbox* box) override;
    void CaretExit(TUVAbox* box, int exitCode) override;
    void Popup(TUVAbox* box, BoxPopup popup, const QPoint& globalPos) override;
    bool Enabled() const override;
    bool AutoEngQuote() const override;
    bool IsWrapper() const override;
    int LinkKind(int link) const override;
    QString LinkDescription(int link) const override;
    bool BoundariesShown() const override;

private:
    ITextBoxHost* Outer() const;

    TZarTable& m_table;
};

} // namespace quor
