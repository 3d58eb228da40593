// TogBackup.cpp: the undo record of a picture or a paragraph style.
#include "core/model/TogBackup.h"

#include "core/base/ByteReader.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"

namespace quor {

TogBackup::TogBackup(TUVAset* set, std::string caption, TUVAoggetto& object)
    : TUVAbackup(set, std::move(caption))
{
    // The reference must resolve to this very object; otherwise m_saved stays empty, and Restore
    // returns at its first check.
    if (!set || !object.Registered() || set->GetObjectByRef(object.GetRef()) != &object)
        return;
    m_ref = object.GetRef();
    m_objectKind = object.Kind();
    m_saved = object.SaveToStream();
}

UndoFocus TogBackup::Restore()
{
    if (m_saved.empty() || !Set())
        return {};
    if (m_objectKind != immagine && m_objectKind != stileParagrafo)
        return {};
    TUVAoggetto* object = Set()->GetObjectByRef(m_ref);
    // A deleted object, or one of another kind, under the saved reference is left alone.
    if (!object || object->Kind() != m_objectKind || object->IsDeleted())
        return {};
    ByteReader in(m_saved);
    // On a failed load nothing else happens: no revision change, no modified flag and no
    // OnObjectRestored.
    if (!object->LoadFromStream(in))
        return {};
    object->SetRevision(Set()->Revision());
    Set()->SetModified(true);
    if (Set()->OnObjectRestored)
        Set()->OnObjectRestored(*object);
    // Even a successful restore gives an empty focus.
    return {};
}

} // namespace quor
