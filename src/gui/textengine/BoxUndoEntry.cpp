// BoxUndoEntry.cpp: a page's text box as undo records find it.
#include "gui/textengine/BoxUndoEntry.h"

#include "gui/textengine/TUVAbox.h"

namespace quor {

TUVAboxEditor* BoxUndoEntry::UndoEditor() { return m_box ? &m_box->Editor() : nullptr; }

void BoxUndoEntry::UndoApplied()
{
    if (m_box) {
        m_box->Refresh();
        m_box->UpdateCaretRect();
        m_box->ScrollCaretIntoView();
    }
    if (OnApplied)
        OnApplied();
}

} // namespace quor
