// IUndoBox.h: a text box as undo records find it through the registries: its
// editor, and the page side that holds its objects.
#pragma once

#include "core/model/TUVAundoIndiciList.h"

namespace quor {

class TUVAboxEditor;
class IUndoObjects;

class IUndoBox : public IRegistryEntry {
public:
    // Null while the box has no editor.
    virtual TUVAboxEditor* UndoEditor() = 0;
    // Null when the box shows no objects.
    virtual IUndoObjects* UndoObjects() = 0;
    // After a record changed the box: repaint, scroll the caret into view.
    virtual void UndoApplied() {}
};

} // namespace quor
