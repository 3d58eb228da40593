// UndoRecordFactory.h: turns an editing step into the undo record that can
// take it back: deletions keep the objects they free, object and table
// changes keep the object's state, every other box change its paragraphs.
#pragma once

#include "core/model/TUVAbackup.h"
#include "core/textengine/IUndoRecorder.h"

#include <memory>

namespace quor {

class IUndoObjects;
class TUVAboxModel;

class UndoRecordFactory {
public:
    // The record of `step`, made before the change (`box` still shows what
    // is to be restored). Its chain and page are left to the caller.
    static std::unique_ptr<TUVAbackup> Make(TUVAset* set, const UndoStep& step, const TUVAboxModel& box,
                                            IUndoObjects* objects);
};

} // namespace quor
