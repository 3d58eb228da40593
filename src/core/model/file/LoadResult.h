// LoadResult.h: what loading a hypertext file came to. Loading returns this
// value; callers decide from it (never from the file name the document ended
// with) whether they have the file, part of it, or nothing.
#pragma once

#include "core/model/file/FileError.h"

#include <string>
#include <vector>

namespace quor {

enum class LoadStatus {
    Ok,        // the whole file was read
    Damaged,   // read, but some objects lost data that is missing or unreadable
    Refused,   // nothing was read: missing, unreadable or not a hypertext file
};

// An object whose content or properties could not be read: its block lies
// beyond the end of the file, overlaps others, or the read failed. The object
// itself is there, without that block. Kind and index are those of the file.
struct DamagedObject {
    int kind = 0;
    int index = 0;
    std::string name;   // page title, file name of a picture or attached file, else the name
};

struct LoadResult {
    LoadStatus status = LoadStatus::Refused;
    // Damaged: the warning shown ("The file is damaged: ..."). Refused: the
    // text that said why (empty when only "Error reading file:" was shown).
    std::string message;
    std::vector<DamagedObject> damaged;
    // Refused because the file could not be opened or read: the system's reason.
    FileError fileError;
    // Refused before anything was replaced (no file of that name): the document
    // is the one it was. Every other refusal leaves a new, empty document.
    bool documentKept = false;

    bool Loaded() const { return status == LoadStatus::Ok || status == LoadStatus::Damaged; }
    explicit operator bool() const { return Loaded(); }
};

// Name of a kind as people read it in messages ("page", "picture", ...).
std::string KindNameForPeople(int kind);

// The warning for damaged objects: "The file is damaged: " followed by how
// many objects lost data and which (kind, index and name); after the first
// ten the rest are only counted.
std::string DamageMessage(const std::vector<DamagedObject>& damaged);

} // namespace quor
