// TZarTableCellHost.cpp: cells report through the table to the frame set.
#include "gui/composition/objects/TZarTableCellHost.h"

#include "gui/composition/objects/TZarTable.h"

namespace quor {

// All the forwarding methods below go through this. When the table has no outer host it returns
// null. Notifications are then dropped, and queries fall back to fixed answers.
ITextBoxHost* TZarTableCellHost::Outer() const
{
    return m_table.OuterHost();
}

void TZarTableCellHost::SelectionChanged(TUVAbox* box)
{
    if (ITextBoxHost* h = Outer())
        h->SelectionChanged(box);
}

void TZarTableCellHost::CaretMoved(TUVAbox* box)
{
    if (ITextBoxHost* h = Outer())
        h->CaretMoved(box);
}

void TZarTableCellHost::RulerPosChanged(TUVAbox* box)
{
    if (ITextBoxHost* h = Outer())
        h->RulerPosChanged(box);
}

void TZarTableCellHost::DoLink(TUVAbox* box, int link)
{
    if (ITextBoxHost* h = Outer())
        h->DoLink(box, link);
}

void TZarTableCellHost::DropFiles(TUVAbox* box, const QStringList& files)
{
    if (ITextBoxHost* h = Outer())
        h->DropFiles(box, files);
}

void TZarTableCellHost::OpenHypertextFiles(TUVAbox* box, const QStringList& files)
{
    if (ITextBoxHost* h = Outer())
        h->OpenHypertextFiles(box, files);
}

void TZarTableCellHost::ImageFromClip(TUVAbox* box)
{
    if (ITextBoxHost* h = Outer())
        h->ImageFromClip(box);
}

void TZarTableCellHost::StylesAdded(TUVAbox* box)
{
    if (ITextBoxHost* h = Outer())
        h->StylesAdded(box);
}

void TZarTableCellHost::Clicked(TUVAbox* box)
{
    if (ITextBoxHost* h = Outer())
        h->Clicked(box);
}

void TZarTableCellHost::RememberBox(TUVAbox* box)
{
    if (ITextBoxHost* h = Outer())
        h->RememberBox(box);
}

void TZarTableCellHost::CaretExit(TUVAbox* box, int exitCode)
{
    // Leaving a cell goes to the table's static CaretExit and never to the outer host, so moves
    // between cells and out of the table work even without an outer host.
    TZarTable::CaretExit(box, exitCode);
}

void TZarTableCellHost::Popup(TUVAbox* box, BoxPopup popup, const QPoint& globalPos)
{
    if (ITextBoxHost* h = Outer())
        h->Popup(box, popup, globalPos);
}

bool TZarTableCellHost::Enabled() const
{
    ITextBoxHost* h = Outer();
    // With no outer host a cell counts as enabled. AutoEngQuote and IsWrapper then answer false,
    // LinkKind answers -1 and LinkDescription answers an empty string.
    return !h || h->Enabled();
}

bool TZarTableCellHost::AutoEngQuote() const
{
    ITextBoxHost* h = Outer();
    return h && h->AutoEngQuote();
}

bool TZarTableCellHost::IsWrapper() const
{
    ITextBoxHost* h = Outer();
    return h && h->IsWrapper();
}

int TZarTableCellHost::LinkKind(int link) const
{
    ITextBoxHost* h = Outer();
    return h ? h->LinkKind(link) : -1;
}

QString TZarTableCellHost::LinkDescription(int link) const
{
    ITextBoxHost* h = Outer();
    return h ? h->LinkDescription(link) : QString();
}

bool TZarTableCellHost::BoundariesShown() const
{
    // Asks the table itself rather than the outer host, so a table can show its cell boundaries on
    // its own terms.
    return m_table.BoundariesShown();
}

} // namespace quor
