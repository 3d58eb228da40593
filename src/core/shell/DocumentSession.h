// DocumentSession.h: the open hypertext as a whole: opening it, starting a new
// one, saving it, the questions those ask, its name, the last file and the
// recent files. A window shows the document and routes commands here; the
// session asks and tells that window only through IDocumentSessionHost.
#pragma once

#include "core/base/IMessages.h"
#include "core/model/TUVAset.h"
#include "core/shell/IDocumentSessionHost.h"
#include "core/shell/navigation/RecentFiles.h"

#include <string>

namespace quor {

class ISettingsStore;

class DocumentSession {
public:
    // Questions and messages go to `messages` (nullptr: silent, answering No).
    explicit DocumentSession(IDocumentSessionHost& host, IMessages* messages = nullptr);

    DocumentSession(const DocumentSession&) = delete;
    DocumentSession& operator=(const DocumentSession&) = delete;

    TUVAset& Document() { return m_document; }
    const TUVAset& Document() const { return m_document; }
    // The file the document came from or was saved to (the file system's
    // bytes), or "Untitled".
    const std::string& Name() const { return m_name; }
    bool IsUntitled() const;
    // The last file opened or saved under its own name: the one the next start opens.
    const std::string& LastFile() const { return m_lastFile; }
    // The file the document was opened from when that file was damaged (empty
    // once it has been saved over, or for a whole file).
    const std::string& DamagedFile() const { return m_damagedFile; }
    RecentFiles& Recent() { return m_recent; }
    const RecentFiles& Recent() const { return m_recent; }

    void SetMessages(IMessages* messages);
    IMessages& Messages() const { return *m_messages; }
    // Files in this folder are examples: never listed as recent, and saving
    // into it asks first.
    void SetExamplesFolder(std::string folder);

    // Edit mode was entered: from now on changes ask the save question.
    // Opening or starting a document forgets it.
    void NoteEditMode() { m_editModeSeen = true; }

    // --- documents ---
    // Opens `path` in one step: the host lets go of the old document, the file
    // loads (the load clears the document once, and nothing runs in between),
    // and the host hears "opened". A refused file leaves a new, untitled
    // document and leaves the recent list; `asCopy` keeps the content
    // untitled. The document opened always has a page to show.
    LoadResult Open(const std::string& path, bool asCopy = false);
    // A new, untitled hypertext with one empty page.
    void NewEmpty();
    // A new hypertext with one empty page, named after the document or text
    // file about to be imported into it (listed as recent).
    void NewFromDocument(const std::string& path);
    // The file the program starts with: `requested` (made absolute) when it
    // exists; else, after the warning "File not found: ..." when a name was
    // given, `lastFile` when it exists. Empty: start with a new hypertext.
    std::string StartFile(const std::string& requested, const std::string& lastFile);
    // The cover page when it is a page, else the first page, else 0.
    int CoverPage() const;

    // --- questions ---
    // "Save modifications to ...?" for changes made since edit mode was
    // entered. False when the calling command must stop: Cancel, or a Yes
    // whose save did not succeed.
    bool QuerySave();
    // Before leaving for another file: any change asks whether to save first.
    // False on Cancel or a failed save.
    bool QueryLoadNewFile();

    // --- saving ---
    // Saves under the document's name, or as Save as when it has none.
    bool SaveAll();
    // Asks the host where, then saves there: the hypertext format adds ".uva"
    // to a name without extension; the export prefix follows the new name.
    bool SaveAs();
    // Save as a template, proposing the document's file name in `folder`.
    bool SaveAsTemplate(const std::string& folder);
    // Saves in the format `path` and `formatIndex` give (see SaveFormatIndex):
    // 1 the hypertext; 3, 4 and 5 the page shown as HTML (into the path's
    // folder), RTF or text; 2 and 6 the export dialog for `path`, -1 and -2
    // for `path` with ".htm" or ".rtf".
    bool SaveInFormat(const std::string& path, int formatIndex, bool asTemplate = false);

    // Writes the last file (when it still exists) and the recent files.
    void StoreSettings(ISettingsStore& store) const;

private:
    bool SaveHypertext(const std::string& path);
    bool ExportShownPage(const std::string& path, int format);
    void NewNamed(const std::string& name);
    void EnsureAPage();

    IDocumentSessionHost& m_host;
    SilentMessages m_silent;
    IMessages* m_messages = &m_silent;
    TUVAset m_document;
    std::string m_name;
    std::string m_lastFile;
    std::string m_damagedFile;
    RecentFiles m_recent;
    bool m_editModeSeen = false;
};

} // namespace quor
