// TUVAtoHtml.h: the HTML converter: the export options, the naming rule of
// every exported file (ExportedName) and the export driver that writes a web
// site from a hypertext: style sheet, page files, redirect pages, frame
// documents, then the pictures and attached files.
//
// Safety: every name taken from the document (export prefix, stored file
// names, extensions, redirect names) is reduced to a safe base name, so
// nothing stored in a hypertext can make the export write outside ExportPath.
// Each run first makes every text it will write, then checks the names it
// will use: a name that leads to the hypertext itself (or its backup, or a
// file it reads content from) refuses the run before anything is written, and
// files already in the folder are replaced only after one question for the
// whole run. Every file is written through ExportFileWriter.
#pragma once

#include "core/conversion/ExportList.h"
#include "core/conversion/HtmlFileContext.h"
#include "core/conversion/TUVAconv.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quor {

class TUVAoggetto;

enum class TExpCSS { ecUseCSS, ecEmulateFF };

// Extension of page files; the value is the index the settings store
// ("expTipoExt") and the options dialog show.
enum class TExpTipoExt : int { etHtm = 0, etHtml = 1 };
// The extension pages are exported with until the user chooses another: the
// settings' default, the command line's, and the extension of the file name
// proposed to the export dialog.
inline constexpr TExpTipoExt kDefaultPageExtension = TExpTipoExt::etHtm;
// ".htm" or ".html".
constexpr std::string_view PageExtensionText(TExpTipoExt extension)
{
    return extension == TExpTipoExt::etHtm ? ".htm" : ".html";
}
enum BodyMode : int;   // HtmlBodyWriter.h

class TUVAtoHtml : public TUVAconv {
public:
    TUVAtoHtml();
    ~TUVAtoHtml() override;

    // --- options ---
    bool ImpPreview = false;
    bool ExpSepImage = false;     // pictures and attached files go into "images/"
    bool ExpOrigName = false;     // pictures and attached files keep their stored names
    // The converter's own default; the program starts from kDefaultPageExtension.
    TExpTipoExt ExpTipoExt = TExpTipoExt::etHtml;
    TExpCSS ExpCSS = TExpCSS::ecUseCSS;
    bool ExpAutoAlt = false;      // image-map areas get an ALT text
    // Resolution for converting pixel lengths into the style units.
    int PixelsPerInch = 96;
    // The export driver also writes each page's redirect page (export dialog,
    // command line); off for ExportPages called by other code.
    bool WriteRedirects = false;
    // Files already in the folder are replaced only when the hypertext's
    // messages answer Yes to one question per run (the command line answers
    // No unless told otherwise). Off for the private folder of the browser preview.
    bool AskBeforeReplacing = true;

    // --- naming ---
    // File name, relative to ExportPath, of `object` exported as `kind`
    // (ExportKind); "/" separates the "images" folder. Empty for objects that
    // are not written as files.
    std::string ExportedName(TUVAoggetto* object, ExportKind kind);
    // The export prefix reduced to a safe base name.
    std::string SafePrefix() const;
    // ".htm" or ".html".
    std::string PageExtension() const { return std::string(PageExtensionText(ExpTipoExt)); }
    std::string StyleSheetName() const { return SafePrefix() + "_style.css"; }

    // --- writers (text in memory; Windows-1252, CR LF) ---
    // A whole page file (kind 0) or frame document (kind 1) of `page`.
    // `frameDocuments` collects the pages shown in frames (may be null);
    // `resources` the pictures and attached files used.
    std::string WritePageFile(TUVAtesto* page, ExportList* frameDocuments, ExportList& resources, ExportKind kind);
    // One body pass (BODY tag and content, BODY tag only, content only, content
    // only of a footer page).
    void WriteBody(std::string& out, BodyMode mode, TUVAtesto* page, HtmlFileContext& context);
    // The style sheet text.
    std::string StyleSheetText();
    // The redirect page of `page`, and the safe file name it goes under; both
    // empty when the page has no (usable) alternative file name.
    std::string RedirectPageText(TUVAtesto* page);
    std::string RedirectName(TUVAtesto* page);

    // --- files ---
    // Writes the redirect page of `page` into `directory`; its path, or empty.
    std::string WriteRedirectPage(TUVAtesto* page, const std::string& directory);

    // --- export runs ---
    // Every run makes ExportPath (with its parents) and writes the style
    // sheet, the page files of its pages (phase 1; with their redirect pages
    // when WriteRedirects is on) and the frame documents they show (phase 2).
    // A run fails when there is no hypertext, the folder cannot be made, a
    // name is protected, the replacing of existing files is declined
    // (Cancelled), or the style sheet, a page file or a frame document cannot
    // be written (LastError says which; files written before stay). A
    // resource or redirect page that cannot be written is listed in
    // ExportErrors and the next file is tried.
    //
    // The listed live pages, and every picture and attached file they use
    // (phase 3); files that could not be written are named in one warning.
    bool ExportPages(const std::vector<int>& pages) override;
    // One page as ExportPages writes it: everything the page shows is written
    // with it (the browser preview of a page).
    bool ExportPage(int pageIndex) override;
    // One page and its frame documents for publishing: appends them to
    // `pages` and the pictures and files they use to `resources`, which are
    // not written.
    bool ExportPage(ExportList& resources, ExportList& pages, int pageIndex);
    // Every live page in index order for publishing; the pictures and files
    // used are appended to `resources`, not written.
    bool ExportAllPages(ExportList& resources);

    // A stretch of working-copy markup as a whole HTML document for other
    // programs (the clipboard): the style sheet inline in the head, the text's
    // links (to its own link list and to pages of this hypertext, which mean
    // nothing elsewhere) as plain text. In UTF-8, as other programs take it.
    bool ConvertSelection(std::string_view markup, std::string& out) override;
    // Clipboard work on a working copy: the object whose control has registry
    // number n ("<$FF" tags). Unset: such objects are left out.
    std::function<TUVAoggetto*(int registryNumber)> RegistryLookup;
    // Imports HTML files as new pages (htmlimport/TUVAtoHtmlImport.cpp); the
    // first page made, 0 when none. The caller joins the links afterwards
    // (links::ResolveAutoImports).
    int ImportFiles(const std::vector<std::string>& files, bool splitPages) override;
    bool ConvertToMarkup(std::string_view, std::string&, bool, int) override { return false; }

    // Outcome of the last export.
    const std::string& LastError() const { return m_lastError; }
    // The last export stopped because replacing existing files was declined.
    bool Cancelled() const { return m_cancelled; }
    const std::vector<std::string>& ExportErrors() const { return m_errors; }
    // Names (relative to ExportPath) of the files the last export wrote, in order.
    const std::vector<std::string>& WrittenFiles() const { return m_written; }
    // Called before each page file; lets a caller keep its user interface alive.
    std::function<void()> OnBeforePage;

    // The stored bytes of a picture or attached file; false when unreadable.
    static bool ResourceBytes(TUVAoggetto* object, std::vector<std::uint8_t>& bytes);

private:
    struct PlannedFile;
    using Plan = std::vector<PlannedFile>;
    struct RunPage {
        TUVAtesto* page;
        int position, count;   // its progress report
    };
    // What one export run writes.
    struct Run {
        std::vector<RunPage> pages;         // live pages, in order
        bool writeResources = true;         // phase 3 writes them; else they are only collected
        ExportList* resources = nullptr;    // collects the resources used; null: the run's own list
        ExportList* written = nullptr;      // collects the pages and frame documents written
    };

    // The opening of every run: a fresh outcome, a hypertext, the folder made.
    bool OpenRun();
    // Plans and writes `run` after OpenRun.
    bool Export(Run& run);
    Run SinglePageRun(int pageIndex);
    void ResetOutcome();
    bool PrepareFolder();
    void PlanStyleSheet(Plan& plan);
    void PlanPage(Plan& plan, TUVAtesto* page, ExportList& frameDocuments, ExportList& resources, int position,
                  int count);
    void PlanRedirectPage(Plan& plan, TUVAtesto* page);
    void PlanFrameDocuments(Plan& plan, ExportList& frameDocuments, ExportList& resources);
    void PlanResources(Plan& plan, ExportList& resources);
    // Checks the names of `plan`, asks before replacing, then writes it into `folder`.
    bool WritePlan(Plan& plan, const std::string& folder);
    bool ConfirmReplacing(const std::vector<std::string>& names, const std::string& folder);
    std::string QuorLinkName(const std::string& address);
    const std::unordered_set<std::string>& ReservedNames();

    std::string m_lastError;
    bool m_cancelled = false;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_written;
    std::unordered_set<std::string> m_reserved;   // lower-cased page and style-sheet names
    bool m_reservedValid = false;
};

} // namespace quor
