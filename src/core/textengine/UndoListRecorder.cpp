// UndoListRecorder.cpp: a box's steps into the undo list.
#include "core/textengine/UndoListRecorder.h"

#include "core/model/TUVAundoList.h"
#include "core/textengine/UndoRecordFactory.h"

namespace quor {

UndoListRecorder::UndoListRecorder(TUVAundoList& list, TUVAset* set, IUndoObjects* objects, ChainOf chain)
    : m_list(list), m_set(set), m_objects(objects), m_chain(std::move(chain))
{
}

void UndoListRecorder::Record(const UndoStep& step, const TUVAboxModel& box)
{
    // The busy check comes first: while the list restores a record, the edits that restoring makes
    // must not come back as new steps, and OnRecorded is not called either.
    TUVAundoList& list = m_list;
    if (list.Busy())
        return;
    std::vector<int> chain;
    int page = -1;
    // A missing chain function or a false answer skips the record, but OnRecorded still runs.
    if (m_chain && m_chain(box, chain, page)) {
        auto record = UndoRecordFactory::Make(m_set, step, box, m_objects);
        record->SetChain(std::move(chain));
        record->SetPage(page);
        list.Add(std::move(record));
    }
    if (OnRecorded)
        OnRecorded(step);
}

const void* UndoListRecorder::NewestStep() const { return m_list.Newest(); }

} // namespace quor
