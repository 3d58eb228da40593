// FileOperations.h: the changes the file browser makes on disk: renaming an
// entry and making a new folder. Neither ever replaces what exists.
#pragma once

#include <string>
#include <string_view>

namespace quor {

// Whether `name` may name an entry of a folder: not empty, not "." or "..",
// and without "/" (or a NUL byte).
bool IsValidEntryName(std::string_view name);

// Renames `from` to `name` in the same folder. Refuses an invalid name and a
// name that exists already (file or folder, also a dangling link); the
// replacement check and the rename are one step where the file system allows
// it. False with the reason in `error`.
bool RenameEntry(const std::string& from, std::string_view name, std::string& error);

// Makes the first of `name`, `name` + " (1)", " (2)", ... that does not exist
// in `parent`; the new folder's path, or empty (with `error`) when none could
// be made.
std::string MakeNewFolder(const std::string& parent, std::string_view name, std::string& error);

} // namespace quor
