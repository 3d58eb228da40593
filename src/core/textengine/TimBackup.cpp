// TimBackup.cpp: the undo record of an object's own change.
#include "core/textengine/TimBackup.h"

#include "core/textengine/IUndoBox.h"
#include "core/textengine/IUndoObjects.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/TUVAboxEditor.h"
#include "core/textengine/TUVAboxModel.h"


namespace quor {

TimBackup::TimBackup(TUVAset* set, const UndoStep& step, IUndoObjects* objects)
    : TUVAbackup(set, step.caption), m_number(static_cast<std::uint32_t>(step.objectNumber) & 0xFFFFFF),
      m_areaSlot(step.areaSlot)
{
    if (objects && step.objectNumber >= 0)
        m_saved = objects->SaveObject(m_number, m_state);
}

int TimBackup::ParagraphOfObject(const TUVAboxModel& box) const
{
    for (int p = 0; p < box.Count(); ++p)
        for (const EmbeddedObject& o : box.At(p).Objects())
            if ((o.number & 0xFFFFFF) == m_number)
                return p;
    return -1;
}

UndoFocus TimBackup::Restore()
{
    if (!m_saved)
        return {};
    IRegistryEntry* view = nullptr;
    IRegistryEntry* entry = FindControl(&view);
    auto* box = dynamic_cast<IUndoBox*>(entry);
    IUndoObjects* objects = box ? box->UndoObjects() : nullptr;
    TUVAboxEditor* editor = box ? box->UndoEditor() : nullptr;
    if (!objects || !editor)
        return {};
    editor->EndRuns();
    if (!objects->ResetObject(m_number, m_state))
        return {};
    const int p = ParagraphOfObject(editor->Box());
    if (p >= 0) {
        editor->Box().Relayout(p, p);
        editor->RefreshCaret();
    }
    box->UndoApplied();
    return UndoFocus{entry, m_areaSlot, view};
}

bool TimBackup::Renumber(const RefTranslation&, const RefTranslation&)
{
    // The saved state names local links and cells by the numbers of the old
    // showing: such a record goes rather than restore the wrong ones.
    return false;
}

} // namespace quor
