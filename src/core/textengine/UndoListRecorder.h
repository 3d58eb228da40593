// UndoListRecorder.h: records a box's steps into its hypertext's undo list,
// each named by the registry chain of the box and the page shown. A page view
// owns one per box it shows; the chain is asked for when a step comes, since
// the numbers of a page view change when its page is shown again.
#pragma once

#include "core/textengine/IUndoRecorder.h"

#include <functional>
#include <vector>

namespace quor {

class IUndoObjects;
class TUVAset;
class TUVAundoList;

class UndoListRecorder : public IUndoRecorder {
public:
    // `chain` gives the box's chain (box, page view, frame set) and the page
    // shown for the model a step comes from; false: nothing is recorded.
    using ChainOf = std::function<bool(const TUVAboxModel& box, std::vector<int>& chain, int& page)>;

    // Records of `set` go into `list` (the hypertext's undo list).
    UndoListRecorder(TUVAundoList& list, TUVAset* set, IUndoObjects* objects, ChainOf chain);
    // Records nothing while the list is busy (a record being restored).
    void Record(const UndoStep& step, const TUVAboxModel& box) override;
    const void* NewestStep() const override;
    // Called after every recorded step (the page marks itself modified).
    std::function<void(const UndoStep&)> OnRecorded;

private:
    TUVAundoList& m_list;
    TUVAset* m_set;
    IUndoObjects* m_objects;
    ChainOf m_chain;
};

} // namespace quor
