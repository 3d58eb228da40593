// BoxUndoEntry.h: the entry under which a page view registers its text box,
// so that undo records find the box by number. The box itself is replaced
// whenever the page is shown again; the entry follows it.
#pragma once

#include "core/textengine/IUndoBox.h"

#include <functional>

namespace quor {

class TUVAbox;

class BoxUndoEntry : public IUndoBox {
public:
    void SetBox(TUVAbox* box, IUndoObjects* objects)
    {
        m_box = box;
        m_objects = objects;
    }
    TUVAbox* Box() const { return m_box; }

    TUVAboxEditor* UndoEditor() override;
    IUndoObjects* UndoObjects() override { return m_box ? m_objects : nullptr; }
    // Refreshes the box, shows the caret and tells OnApplied (the page marks
    // itself modified).
    void UndoApplied() override;
    std::function<void()> OnApplied;

private:
    TUVAbox* m_box = nullptr;
    IUndoObjects* m_objects = nullptr;
};

} // namespace quor
