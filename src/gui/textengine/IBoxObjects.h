// IBoxObjects.h: what a text box asks of the page view whose objects stand in
// its text: the control registry its markup names them by, their sizes for
// layout, whether a control shows in the current mode, and what becomes of a
// control whose character is deleted or copied. A box without one shows its
// objects' characters as plain spaces.
#pragma once

#include <cstdint>

namespace quor {

class IControlRegistry;
class IObjectLayout;
class IUndoObjects;
struct EmbeddedObject;

class IBoxObjects {
public:
    virtual ~IBoxObjects() = default;

    virtual IControlRegistry* Controls() = 0;
    virtual IObjectLayout* ObjectLayout() = 0;
    // False while the control is hidden in the current mode (it stays hidden
    // where layout would place it).
    virtual bool ShowsControl(const EmbeddedObject& object) const { return true; }
    // The character holding the object was deleted. A character moved within
    // the page (a drag) takes its control back before the current event ends;
    // a control nobody took back is freed after it.
    virtual void ObjectFreed(const EmbeddedObject& object) {}
    // A copy of the object shown under `number`, with a control of its own;
    // returns the copy's number, or -1 when there is no such object.
    virtual int DuplicateObject(std::uint32_t number) { return -1; }
    // Where undo records save and bring back the objects; null: nowhere.
    virtual IUndoObjects* UndoObjects() { return nullptr; }
};

} // namespace quor
