// ObjectDeletion.h: deleting objects of a hypertext together with every
// reference to them, as the delete dialog's OK (and `quor delete-objects`) do.
//
// For each object, in the order given: every live page, then every live
// prototype, then every other live object drops its references to it
// (RemoveReferences: page text tags, fields, "!Ref" markers, the document
// header); the page and prototype trees lose its node; then the object is
// cleared and stays as a deleted placeholder, so that a new object taking the
// slot inherits no reference. An attached file also loses its unpacked file,
// when that file lies in the document's working folder (never a file of the
// user's). The first page (ObjectRef 0) is never deleted.
#pragma once

#include "core/model/ObjectRef.h"

#include <functional>
#include <string>
#include <vector>

namespace quor {

class PictureStore;
class TUVAset;

enum class DeletionOutcome {
    Deleted,
    KeptFirstPage,   // ObjectRef 0: reported, never deleted
    Missing,         // names nothing, or an object already deleted
    Failed,          // something went wrong: the object was not cleared
};

struct DeletionResult {
    ObjectRef ref = kNoRef;
    DeletionOutcome outcome = DeletionOutcome::Missing;
    // Failed: what went wrong. Deleted: a remark, such as an unpacked file
    // that could not be removed from the working folder.
    std::string note;
};

// Deletes the objects; one result per ref, in order. `progress` is called
// after each object examined (done, total). `pictures`, when given, forgets
// the pictures it cached for deleted images.
std::vector<DeletionResult> DeleteObjects(TUVAset& doc, const std::vector<ObjectRef>& refs,
                                          const std::function<void(int done, int total)>& progress = {},
                                          PictureStore* pictures = nullptr);

// The text a result adds to the object's line of the dialog's "Selected"
// list: " [X] Deleted [X] Deleted" (once for the pages, once for the rest), or
// what kept the object.
std::string DeletionMark(const DeletionResult& result);

} // namespace quor
