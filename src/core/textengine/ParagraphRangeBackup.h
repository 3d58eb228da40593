// ParagraphRangeBackup.h: the part that box and deletion records share: the
// paragraphs a step is about to change, kept as live markup (objects as tags),
// the states of the objects standing in them (table cells included), and the
// caret and selection. Only those paragraphs are kept, never the page.
//
// The step may add or remove paragraphs; every other paragraph stays as it
// is. So the range it leaves is found from the count: it starts at the same
// paragraph and ends `count now - count before` paragraphs after the old end.
#pragma once

#include "core/model/TUVAbackup.h"
#include "core/textengine/IUndoRecorder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quor {

class TUVAboxModel;
class TUVAboxEditor;
class IUndoObjects;
class IUndoBox;

class ParagraphRangeBackup : public TUVAbackup {
public:
    // Saves paragraphs step.firstParagraph..step.lastParagraph of `box` (cut to
    // the box) and the objects in them, as `objects` gives them (may be null).
    ParagraphRangeBackup(TUVAset* set, const UndoStep& step, const TUVAboxModel& box, IUndoObjects* objects);

    // Finds the box by the chain, ends its typing and deletion runs, and
    // restores it (RestoreInto).
    UndoFocus Restore() override;
    // Puts the saved paragraphs in place of the ones the step left: objects
    // that went are brought back under their numbers, objects that the step
    // created are freed, the range is laid out again and the caret and
    // selection are as before the step. Deleted objects get their controls
    // in `host` (without one they stay away). False (nothing changed) when
    // the box no longer has the range.
    bool RestoreInto(TUVAboxEditor& editor, IUndoObjects* objects, IUndoBox* host) const;

    std::size_t HeldBytes() const override;
    bool Renumber(const RefTranslation& links, const RefTranslation& controls) override;

    int FirstParagraph() const { return m_first; }
    int LastParagraph() const { return m_last; }

    // Registry numbers of the objects in paragraphs first..last, table cells
    // included (a table before the objects in its cells).
    static void CollectObjects(const TUVAboxModel& box, int first, int last, std::vector<std::uint32_t>& out);

private:
    struct SavedObject {
        std::uint32_t number;
        std::string state;
    };

    int m_first = 0;
    int m_last = -1;
    int m_countBefore = 0;
    std::string m_markup;
    std::vector<SavedObject> m_objects;
    int m_caretPara = 0, m_caretIndex = 0;
    int m_anchorPara = 0, m_anchorIndex = 0;
    bool m_hadSelection = false;
};

} // namespace quor
