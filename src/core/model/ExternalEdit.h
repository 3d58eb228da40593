// ExternalEdit.h: editing a picture (kind 5) or an attached file (kind 3) of
// a hypertext with another program. The program works on a copy, the edit
// file, in the document's working folder; taking the edit in brings that copy
// back into the object.
#pragma once

#include <string>

namespace quor {

class PictureStore;
class TUVAoggetto;

struct EditTakeIn {
    bool ok = false;
    bool changed = false;     // the object's content is new
    std::string message;      // why it failed (Windows-1252, for a message box)
};

// Writes the object's content into a new file of the working folder named
// after the object's file name; the path, or empty (with the store's error
// "HD space may be low! Error depacking file: " + name) when that fails.
std::string MakeEditFile(PictureStore& store, TUVAoggetto& object);

// Takes the edit file in.
//  - attached file: the edit file is copied over the object's unpacked file
//    (its ExternalFile, which the next save reads) when that file lies in the
//    working folder, else into a new file there; the object's content becomes
//    that file.
//  - image: the edit file is read as a picture and the image takes over its
//    bytes, size and transparency (ReplaceContent), keeping its own name and
//    file name.
// The document is marked modified when something changed. The edit file is
// deleted afterwards only when `removeEditFile` and the take-in succeeded.
EditTakeIn TakeEditIn(PictureStore& store, TUVAoggetto& object, const std::string& editFile, bool removeEditFile);

} // namespace quor
