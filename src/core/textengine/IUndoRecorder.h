// IUndoRecorder.h: where the box's editing gateway records an undo step before
// it changes anything. The undo list implements it; tests record captions.
#pragma once

#include "core/textengine/TCaretPos.h"

#include <string>
#include <vector>

namespace quor {

class TUVAboxModel;

// What kind of record the step needs: the three text edits can be undone from
// the characters involved; a visual object's own change (its size, its click
// areas, its properties) needs a copy of the object shown under
// `objectNumber` as it is when Record is called (a table's change, Table,
// too: its rows, columns and cells); every other change needs a snapshot of
// the paragraphs first..last.
enum class UndoKind { TextInsertion, TextDeletion, ParagraphInsertion, ObjectDeletion, Snapshot, VisualObject, Table };

struct UndoStep {
    std::string caption;   // "Text insertion", "Selection deletion", "Apply font style: "...
    UndoKind kind = UndoKind::Snapshot;
    int firstParagraph = 0; // paragraphs the change will touch (before it happens)
    int lastParagraph = 0;
    TCaretPos caret;       // caret and anchor before the change
    TCaretPos anchor;
    bool hadSelection = false;
    int objectNumber = -1;  // VisualObject: the control's number in the page's registry
    int areaSlot = -1;      // VisualObject on an image: the slot of the selected click area, -1 none
};

class IUndoRecorder {
public:
    virtual ~IUndoRecorder() = default;
    // Called before the change; `box` still shows the state to restore.
    virtual void Record(const UndoStep& step, const TUVAboxModel& box) = 0;
    // Names the newest step held (null when steps are not kept). A typing or
    // deletion run goes on into its step only while that is still the newest
    // (a step recorded since, or its own undone, ends the run).
    virtual const void* NewestStep() const { return nullptr; }
};

// Keeps the steps it is given (for tests and for hosts without an undo list).
class UndoStepLog : public IUndoRecorder {
public:
    void Record(const UndoStep& step, const TUVAboxModel&) override { steps.push_back(step); }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> out;
        for (const auto& s : steps)
            out.push_back(s.caption);
        return out;
    }
    std::vector<UndoStep> steps;
};

} // namespace quor
