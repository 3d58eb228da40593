// TogBackup.h: undo record of a registered object changed in place: a
// picture's content replaced, a paragraph style edited. It keeps the object's
// transfer record and names the object by its reference; no registry chain.
#pragma once

#include "core/model/ObjectRef.h"
#include "core/model/TUVAbackup.h"

#include <cstdint>
#include <vector>

namespace quor {

class TUVAoggetto;

class TogBackup : public TUVAbackup {
public:
    // Saves `object` only when it is registered in `set`; otherwise the record
    // holds nothing and restores nothing.
    TogBackup(TUVAset* set, std::string caption, TUVAoggetto& object);

    // Pictures and paragraph styles only: the saved data goes back, the object
    // takes the document revision (so that publishing sends it again) and
    // the hypertext's OnObjectRestored is told (pictures are reloaded, boxes
    // laid out again).
    UndoFocus Restore() override;
    std::size_t HeldBytes() const override { return m_saved.size(); }
    bool Holds() const { return !m_saved.empty(); }

private:
    ObjectRef m_ref = kNoRef;
    int m_objectKind = -1;
    std::vector<std::uint8_t> m_saved;
};

} // namespace quor
