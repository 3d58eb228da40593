/*
 * Deletes objects of a hypertext and removes every reference to them, with one result per
 * requested reference. For each live object other than reference 0, RemoveEverywhere sweeps every
 * object list, pages first, asking each live object to drop the reference and ticking progress
 * once per page slot. RemoveTreeNodes then rewrites the page or prototype tree. Next the unpacked
 * file in the working folder and the cached picture are removed, and the object is cleared.
 * DeletionMark turns each result into the dialog's text.
 */
#include "core/model/ObjectDeletion.h"

#include "core/base/IMessages.h"
#include "core/model/HeaderLayout.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/tree/ChapterTree.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace quor {

namespace {

namespace fs = std::filesystem;

// The tree holding nodes of `kind` (0 pages, 12 prototypes) loses the nodes of
// `ref`. Only a tree that was stored is touched; none is made here.
void RemoveTreeNodes(TUVAset& doc, int kind, ObjectRef ref)
{
    // The tree's holder is named in the document header. A non-positive reference, or one not of
    // kind shortObj, means no tree was stored.
    const ObjectRef holderRef = kind == testoHtml ? header::PageTreeObject(doc.Header())
                                                  : header::CustomTreeObject(doc.Header());
    if (holderRef <= 0 || RefKind(holderRef) != shortObj)
        return;
    TUVAoggetto* holder = doc.GetObjectByRef(holderRef);
    if (!holder || holder->IsDeleted())
        return;
    const std::string text = holder->ContentText();
    if (text.empty())
        return;
    ChapterTree tree(&doc, kind);
    SilentMessages silent;
    // Problems found while reading the tree are not shown to the user.
    tree.ReadStream(text, silent);
    bool changed = false;
    // FindRef starts over after each change, because deleting a node invalidates it and one object
    // may have several nodes.
    for (TreeNode* node = tree.FindRef(ref); node; node = tree.FindRef(ref)) {
        if (node->children.empty() && node->parent) {
            tree.DeleteNode(node);
        } else {
            // A node with nodes below it (or at the top) stays as a plain node.
            node->data = TreeNodeData::Nothing;
            node->object = nullptr;
            node->icon.clear();
        }
        changed = true;
    }
    if (!changed)
        return;
    // The tree is written back, and the document marked modified, only when some node changed.
    std::string stream = tree.WriteStream();
    holder->SetContentBytes(std::vector<std::uint8_t>(stream.begin(), stream.end()));
    doc.SetModified(true);
}

void RemoveEverywhere(TUVAset& doc, ObjectRef ref, const std::function<void()>& step)
{
    auto sweep = [&](int kind) {
        for (std::size_t i = 0; i < doc.List(kind).size(); ++i) {
            TUVAoggetto* user = doc.List(kind)[i].get();
            if (user && !user->IsDeleted())
                user->RemoveReferences(ref);
            // The step fires for every page slot, deleted or not, which matches the per-object
            // share counted in DeleteObjects.
            if (kind == testoHtml && step)
                step();
        }
    };
    sweep(testoHtml);
    sweep(custom);
    for (int kind = 0; kind < kKindCount; ++kind)
        if (kind != testoHtml && kind != custom)
            sweep(kind);
    if (RefKind(ref) == testoHtml || RefKind(ref) == custom)
        RemoveTreeNodes(doc, RefKind(ref), ref);
}

} // namespace

std::vector<DeletionResult> DeleteObjects(TUVAset& doc, const std::vector<ObjectRef>& refs,
                                          const std::function<void(int, int)>& progress, PictureStore* pictures)
{
    std::vector<DeletionResult> results;
    results.reserve(refs.size());
    int done = 0;
    // Each object counts one step per page slot plus one of its own; 2 objects in a document with
    // 5 page slots give 2 × 6 = 12.
    const int total = static_cast<int>(refs.size() * (doc.List(testoHtml).size() + 1));
    auto step = [&] {
        ++done;
        if (progress)
            progress(done, total);
    };
    for (ObjectRef ref : refs) {
        DeletionResult r;
        r.ref = ref;
        TUVAoggetto* object = doc.GetObjectByRef(ref);
        if (!object || object->IsDeleted()) {
            r.outcome = DeletionOutcome::Missing;
        } else if (ref == 0) {
            r.outcome = DeletionOutcome::KeptFirstPage;
        } else {
            try {
                RemoveEverywhere(doc, ref, step);
                // A failed removal of the unpacked file still lets the object be deleted, with the
                // failure put in the note.
                if (object->Kind() == genLink && !object->ExternalFile().empty() &&
                    doc.Folder().Contains(object->ExternalFile())) {
                    std::error_code ec;
                    fs::remove(fs::path(object->ExternalFile()), ec);
                    if (ec)
                        r.note = "its file " + FileNameInMessage(object->ExternalFile()) +
                                 " stays in the working folder (" + ec.message() + ")";
                }
                if (pictures)
                    pictures->UncachePicture(*object);
                // Clear comes after every reference was removed; an exception thrown before this
                // line leaves the object uncleared and reports Failed.
                object->Clear();
                doc.SetModified(true);
                r.outcome = DeletionOutcome::Deleted;
            } catch (const std::exception& e) {
                r.outcome = DeletionOutcome::Failed;
                r.note = e.what();
            }
        }
        step();
        results.push_back(std::move(r));
    }
    // Missing and kept objects take one step instead of their share, so this last call brings
    // progress to its total.
    if (progress)
        progress(total, total);
    return results;
}

std::string DeletionMark(const DeletionResult& result)
{
    switch (result.outcome) {
    case DeletionOutcome::Deleted:
        return result.note.empty() ? " [X] Deleted [X] Deleted" : " [X] Deleted [X] Deleted (" + result.note + ")";
    case DeletionOutcome::KeptFirstPage:
        return " (kept: the first page is never deleted)";
    case DeletionOutcome::Missing:
        return " (not found: nothing deleted)";
    case DeletionOutcome::Failed:
        return " [!] Not deleted: " + result.note;
    }
    // Reached only for a value outside the enumeration.
    return {};
}

} // namespace quor
