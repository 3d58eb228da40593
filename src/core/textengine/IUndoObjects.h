// IUndoObjects.h: what undo records need of the page that holds a box's
// embedded objects: each object's state as bytes, and a way to bring a
// deleted object back, to put an older state into a living one, and to free
// an object that a change created. The page view implements it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quor {

class IControlRegistry;
class IUndoBox;

class IUndoObjects {
public:
    virtual ~IUndoObjects() = default;
    // The registry the markup's object tags are read against.
    virtual IControlRegistry* UndoControls() = 0;
    // The state of the object shown under `number`: its data and, for a
    // table, its cells (text and numbers). False when there is no such object.
    virtual bool SaveObject(std::uint32_t number, std::string& out) = 0;
    // Brings a deleted object back under its old number from a saved state,
    // its control made in `box`. Does nothing (true) while the number still
    // names a control.
    virtual bool RecreateObject(std::uint32_t number, std::string_view state, IUndoBox& box) = 0;
    // Puts a saved state into the living object under `number`; the control is
    // rebuilt from it.
    virtual bool ResetObject(std::uint32_t number, std::string_view state) = 0;
    // Frees the object and control under `number` (created by an undone step).
    virtual void FreeObject(std::uint32_t number) = 0;
};

} // namespace quor
