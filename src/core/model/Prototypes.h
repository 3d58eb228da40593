// Prototypes.h: two document operations on custom-object prototypes (kind 12):
// importing one from another hypertext (the prototype library) with the
// attached files it uses, and finding the prototypes that use an object.
//
// A prototype's content: i32 4 x n, n ObjectRefs of attached files (0 for an
// empty entry), then the prototype's own data. Template markers "!ReCF:"
// name the files by their position in that list, so positions are kept.
#pragma once

#include <vector>

namespace quor {

class TUVAoggetto;
class TUVAset;

enum ImportPrototypeResult : int {
    kImportFailed = -1,         // an attached file could not be copied; nothing changed
    kPrototypeCreated = 0,      // a new prototype, nothing else copied
    kPrototypeKept = 1,         // one of that name exists and was kept
    kPrototypeFilesAdded = 2,   // copied; every file it uses was added
    kPrototypeFilesReused = 3,  // copied; at least one file of the same name was reused
};

// Copies `source` (a prototype of another document) into `doc`. A live
// prototype of the same name (compared in upper case) is `target`: kept when
// `replace` is false, else overwritten; otherwise `target` is a new
// prototype. Each attached file the source lists is taken from `doc` when a
// live attached file has its file name (compared in lower case), else copied
// into `doc` under its own file name (made unique). Entries that name no
// attached file stay 0; a list longer than the content is cut to it. The
// target then takes the source's properties and record (name included).
int ImportPrototype(TUVAset& doc, TUVAoggetto& source, TUVAoggetto*& target, bool replace);

// Appends every live prototype of `doc` that refers to `object`.
void PrototypesUsing(TUVAset& doc, const TUVAoggetto& object, std::vector<TUVAoggetto*>& list);

} // namespace quor
