// IDocumentSessionHost.h: the window side of a document session: what the
// session asks of whatever shows its document, and what it reports to it.
#pragma once

#include "core/model/file/LoadResult.h"

#include <optional>
#include <string>

namespace quor {

// A file chosen to save into, and the format of the filter it was chosen with
// (1 a hypertext, 2 to 5 other formats, -1 "All files").
struct SaveTarget {
    std::string path;
    int format = 1;
};

class IDocumentSessionHost {
public:
    virtual ~IDocumentSessionHost() = default;

    // --- asked by the session ---
    // The pages shown hold changes not yet stored in the document.
    virtual bool PagesModified() const = 0;
    // Before a save: stores every page shown into the document and shows none.
    // Returns the page that was shown (-1 none), handed back to ShowPageAgain
    // once the save is over, whatever its outcome.
    virtual int StorePages() = 0;
    virtual void ShowPageAgain(int page) = 0;
    // "Save as": where to save, proposing `proposed` (empty: no proposal);
    // nullopt when the author cancels.
    virtual std::optional<SaveTarget> AskSaveTarget(const std::string& proposed) = 0;
    // Saving in another format: the export dialog, proposing `proposed`.
    // True when something was exported.
    virtual bool ShowExportDialog(const std::string& proposed)
    {
        (void)proposed;
        return false;
    }

    // --- reported by the session ---
    // The open document is about to be replaced: let go of everything shown of it.
    virtual void DocumentClosed() {}
    // A file was opened (Ok or Damaged), or refused (a new document stands in).
    virtual void DocumentOpened(const LoadResult& result) { (void)result; }
    // A new, empty hypertext is open.
    virtual void DocumentCreated() {}
    // The document was saved under Name().
    virtual void DocumentSaved() {}
};

} // namespace quor
