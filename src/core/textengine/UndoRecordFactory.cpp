// UndoRecordFactory.cpp: which record each kind of step gets.
#include "core/textengine/UndoRecordFactory.h"

#include "core/textengine/TboBackup.h"
#include "core/textengine/TcancelBackup.h"
#include "core/textengine/TimBackup.h"
#include "core/textengine/TtaBackup.h"

namespace quor {

std::unique_ptr<TUVAbackup> UndoRecordFactory::Make(TUVAset* set, const UndoStep& step, const TUVAboxModel& box,
                                                    IUndoObjects* objects)
{
    // Both deletion kinds share one record type and, like the default, also receive the box;
    // visual objects and tables save only the object's state from `objects`, and any kind not
    // listed here falls to TboBackup.
    switch (step.kind) {
    case UndoKind::TextDeletion:
    case UndoKind::ObjectDeletion:
        return std::make_unique<TcancelBackup>(set, step, box, objects);
    case UndoKind::VisualObject:
        return std::make_unique<TimBackup>(set, step, objects);
    case UndoKind::Table:
        return std::make_unique<TtaBackup>(set, step, objects);
    default:
        return std::make_unique<TboBackup>(set, step, box, objects);
    }
}

} // namespace quor
