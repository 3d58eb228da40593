// TimBackup.h: undo record of a visual object's own change: its properties,
// its size, its click areas. It keeps the object's state and the click area
// that was selected; the chain names the box the object stands in.
#pragma once

#include "core/model/TUVAbackup.h"
#include "core/textengine/IUndoRecorder.h"

#include <cstdint>
#include <string>

namespace quor {

class IUndoObjects;
class TUVAboxModel;

class TimBackup : public TUVAbackup {
public:
    // Saves the state of the object under step.objectNumber (nothing when
    // `objects` has no such object; the record then restores nothing).
    TimBackup(TUVAset* set, const UndoStep& step, IUndoObjects* objects);

    // Puts the state back, lays the object's paragraph out again and asks
    // the saved click area to be selected.
    UndoFocus Restore() override;
    std::size_t HeldBytes() const override { return m_state.size(); }
    // Dropped when its page is shown again (see the .cpp).
    bool Renumber(const RefTranslation& links, const RefTranslation& controls) override;

    std::uint32_t ObjectNumber() const { return m_number; }
    bool Holds() const { return m_saved; }

protected:
    // The paragraph of `box` whose text holds the object, or -1.
    int ParagraphOfObject(const TUVAboxModel& box) const;

private:
    std::uint32_t m_number = 0;
    int m_areaSlot = -1;
    bool m_saved = false;
    std::string m_state;
};

} // namespace quor
