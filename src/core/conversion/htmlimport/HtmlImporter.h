// HtmlImporter.h: imports HTML files into a hypertext, one page per file.
//
// The driver the import dialog and the import-html command use: the files
// chosen (each one a start page) or a site followed from its start page;
// progress before each file; a stop request honoured between files and while
// a file is read (the page being read is then not made); the problems met
// (missing, unreadable or out-of-scope files, pictures that do not load) are
// collected and, with Options.reportProblems, shown as one warning through
// IMessages at the end.
//
// Each file becomes a new page in the first free slot: its text is the
// markup HtmlPageReader writes, completed by TableRepair; its properties
// block holds the source path as the page's name and the kept head HTML;
// colours, background picture, title (71 characters) and up to 20 keywords
// come from the file.
#pragma once

#include "core/conversion/htmlimport/HtmlImportOptions.h"
#include "core/conversion/htmlimport/HtmlImportResult.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace quor {
class IMessages;
class PictureStore;
class TUVAset;
} // namespace quor

namespace quor::htmlimport {

class HtmlPageReader;
class ImportContext;

class HtmlImporter {
public:
    HtmlImporter(TUVAset& doc, PictureStore& pictures);

    HtmlImportOptions Options;
    // Before each file: its position in the list and the number of files.
    std::function<void(int page, int total)> OnProgress;
    // Where messages go; null: the document's.
    IMessages* Messages = nullptr;

    // May be called from any thread while an import runs; the run ends at
    // the next file (or within the page being read, which is then not made)
    // and the next run starts afresh.
    void RequestStop() { m_stop.store(true); }
    bool StopRequested() const { return m_stop.load(); }

    // The pages a site import reads: `start` first, then the pages found by
    // following links Options.levels deep (LinkCollector). Paths as given by
    // the file system (UTF-8).
    std::vector<std::string> SiteFiles(const std::string& start);

    // Imports each file as a page, in order. With `followedFromFirst` the
    // first file is the start page of a site and the others were found from
    // it; otherwise every file is a start page.
    HtmlImportResult ImportFiles(const std::vector<std::string>& files, bool followedFromFirst = false);
    // SiteFiles(start), imported.
    HtmlImportResult ImportSite(const std::string& start);

private:
    int MakePage(ImportContext& context, HtmlPageReader& reader, const std::string& name);
    void Report(const HtmlImportResult& result);

    TUVAset& m_doc;
    PictureStore& m_pictures;
    std::atomic<bool> m_stop{false};
    std::vector<std::string> m_siteProblems;   // met by SiteFiles, reported by the import
};

} // namespace quor::htmlimport
