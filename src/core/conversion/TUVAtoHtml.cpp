// TUVAtoHtml.cpp: export naming and the export driver.
#include "core/conversion/TUVAtoHtml.h"

#include "core/base/Cp1252.h"
#include "core/conversion/ExportFileWriter.h"
#include "core/conversion/HtmlText.h"
#include "core/model/HeaderLayout.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/file/BackingFile.h"
#include "core/model/file/ReadWholeFile.h"
#include "core/model/file/UvaFileProbe.h"
#include "core/model/links/QuorLink.h"
#include "core/model/records/AddressLinkRecord.h"
#include "core/model/records/PlacementRecord.h"

#include <filesystem>
#include <system_error>

namespace quor {

namespace fs = std::filesystem;

namespace {

// Page-file letters, indexed by ExportKind values 0 to 2. Any other kind falls back to the first.
constexpr char kPageLetters[3] = {'_', '-', '='};

// A path on disk for a Windows-1252 name.
fs::path DiskPath(const std::string& folder, const std::string& relative)
{
    // Export names are kept in Windows-1252 and converted to UTF-8 only when joined to a disk
    // path.
    return fs::path(folder) / fs::path(Cp1252ToUtf8(relative));
}

// A relative export name stays inside its folder: plain components only.
bool StaysInside(const std::string& relative)
{
    // Rejects empty names, absolute names and any backslash, then checks each slash-separated
    // part. An empty part (as in "a//b" or a trailing slash), ".", ".." or a part with a colon
    // fails. Example: "images/a.png" passes, "../a.png" fails.
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos)
            return false;
        start = end + 1;
    }
    return true;
}

// Cover page of another hypertext file, from its header; -1 when unreadable
// (a fifo or device in its place is not opened).
int CoverPageOfFile(const std::string& file)
{
    // Only the header is read; any failure to open or read it gives -1 instead of a page number.
    const auto opened = BackingFile::Open(Cp1252ToUtf8(file));
    HeaderBytes h{};
    if (!opened || !opened->ReadInto(0, h))
        return -1;
    return header::CoverPage(h);
}

} // namespace

TUVAtoHtml::TUVAtoHtml() = default;
TUVAtoHtml::~TUVAtoHtml() = default;

// The stored prefix made safe as a file base name; every generated name starts with it.
std::string TUVAtoHtml::SafePrefix() const { return html::SafeBaseName(ExportPrefix()); }

std::string TUVAtoHtml::ExportedName(TUVAoggetto* object, ExportKind kind)
{
    TUVAset* doc = LinkedUVAset;
    // Without an object or a linked hypertext there is no name.
    if (!object || !doc)
        return {};
    const std::string p = SafePrefix();
    const std::string e = PageExtension();
    // Pictures and attached files go in an images/ subfolder when ExpSepImage is set. Pages never
    // do.
    const std::string d = ExpSepImage ? "images/" : "";
    switch (object->Kind()) {
    case testoHtml: {
        // The cover page is named "index" instead of its number, so the entry file has a fixed
        // name for each letter and prefix.
        const char letter = kPageLetters[kind >= 0 && kind <= 2 ? kind : 0];
        if (object->Index() == doc->GetCoverPage())
            return p + letter + "index" + e;
        return p + letter + html::Hex6(static_cast<std::uint32_t>(object->Index())) + e;
    }
    case internetLink: {
        // Ordinary web addresses are used as they are. Only "quor:" addresses are mapped to
        // exported file names.
        const std::string address = records::ConstAddressLinkRecord(object->Record().data()).Address();
        if (!address.starts_with("quor:"))
            return address;
        return QuorLinkName(address);
    }
    case zipLink:
    case genLink: {
        const std::string stored = object->GetFileName();
        const std::string lowerExt = html::LowerAscii(html::SafeExtension(stored));
        const std::string own = html::SafeBaseName(stored);
        // The file's own name is kept when ExpOrigName is set, or when the lower-cased extension
        // contains ".cla" or ".mov". Otherwise a name is made from the prefix, "_g" and the object
        // index, keeping the extension.
        const bool keep = ExpOrigName || lowerExt.find(".cla") != std::string::npos ||
                          lowerExt.find(".mov") != std::string::npos;
        // An own name that comes out empty after being made safe falls back to the generated name.
        if (keep && !own.empty())
            return d + own;
        return d + p + "_g" + html::Hex6(static_cast<std::uint32_t>(object->Index())) + html::SafeExtension(stored);
    }
    case immagine:
    case mappaClic: {
        const std::string stored = object->GetFileName();
        const std::string own = html::SafeBaseName(stored);
        if (ExpOrigName && !own.empty())
            return d + own;
        return d + p + "_i" + html::Hex6(static_cast<std::uint32_t>(object->Index())) + html::SafeExtension(stored);
    }
    case immagineNew: {
        // A placement has no file of its own and takes its picture's name. A missing picture, the
        // placement itself or another placement gives no name, which also keeps the recursion from
        // looping.
        TUVAoggetto* picture = doc->GetObject(immagine, object->I32(records::ConstPlacementRecord::kImage));
        if (!picture || picture == object || picture->Kind() == immagineNew)
            return {};
        return ExportedName(picture, kind);
    }
    default:
        return {};
    }
}

// A "quor:" address: a page of this hypertext gets its own page file name; a
// page of another hypertext file the name that file's export gives it, with
// the path from this hypertext's folder.
std::string TUVAtoHtml::QuorLinkName(const std::string& address)
{
    TUVAset* doc = LinkedUVAset;
    const links::QuorLink link = links::ParseQuorLink(address, doc->UVAFileName(), doc->GetCoverPage());
    // A link to this file, or one with no file, names a page here. The cover-page marker becomes
    // this hypertext's cover page, and a missing or deleted page gives no name.
    if (link.sameFile || link.file.empty()) {
        const int index = link.page == links::kCoverPageOfTarget ? doc->GetCoverPage() : link.page;
        TUVAtesto* page = doc->GetPage(index);
        return page && !page->IsDeleted() ? ExportedName(page, kPageFile) : std::string();
    }
    int page = link.page;
    // For another file the cover page must come from that file's header; an unreadable header
    // passes -1 on.
    if (page == links::kCoverPageOfTarget)
        page = CoverPageOfFile(link.file);
    const std::string name = LinkTargetName(link.file, page, PageExtension());
    if (name.empty())
        return {};
    std::error_code ec;
    // The folder part is the path from this hypertext's folder to the other file's folder.
    // Example: this file in /h/a and the other in /h/b give "../b/". The same folder gives ".",
    // which is cleared so only the name is returned.
    const fs::path here = fs::absolute(fs::path(Cp1252ToUtf8(doc->UVAFileName())), ec).parent_path();
    const fs::path there = fs::absolute(fs::path(Cp1252ToUtf8(link.file)), ec).parent_path();
    std::string folder = Utf8ToCp1252(there.lexically_relative(here).generic_string());
    if (folder == ".")
        folder.clear();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + name;
}

// ---------------------------------------------------------------------------
// Files

// One file of an export run: a text made in memory, or a picture or attached
// file whose stored bytes are read when it is written.
struct TUVAtoHtml::PlannedFile {
    std::string name;                   // relative to the folder, Windows-1252
    // Content of a generated file; stays empty for resources.
    std::string text;
    // When set, the bytes are read from this object at write time instead of from text.
    TUVAoggetto* resource = nullptr;
    bool required = true;               // a failure ends the run
    int position = 0;                   // progress of a resource (phase 3)
    // Number of resources in the run, paired with position for progress.
    int count = 0;
};

// Clears everything one run reports, including the reserved-name cache, since names depend on the
// prefix and options, which may change between runs.
void TUVAtoHtml::ResetOutcome()
{
    m_lastError.clear();
    m_cancelled = false;
    m_errors.clear();
    m_written.clear();
    m_reserved.clear();
    m_reservedValid = false;
}

bool TUVAtoHtml::PrepareFolder()
{
    std::error_code ec;
    // Creates all missing parents. An error, or a non-directory at the path, stops the run with a
    // message naming the folder.
    fs::create_directories(fs::path(ExportPath), ec);
    if (ec || !fs::is_directory(fs::path(ExportPath))) {
        m_lastError = "Error creating directory: \"" + FileNameInMessage(ExportPath) + "\" check the \"path\" tab.";
        return false;
    }
    return true;
}

const std::unordered_set<std::string>& TUVAtoHtml::ReservedNames()
{
    // Built once per run and lower-cased, so the redirect check ignores case. It holds the style
    // sheet plus both the page and frame-document names of every live page.
    if (!m_reservedValid && LinkedUVAset) {
        m_reserved.insert(html::LowerAscii(StyleSheetName()));
        for (int i = 0; i < LinkedUVAset->ObjectCount(testoHtml); ++i) {
            TUVAtesto* page = LinkedUVAset->GetPage(i);
            if (!page || page->IsDeleted())
                continue;
            m_reserved.insert(html::LowerAscii(ExportedName(page, kPageFile)));
            m_reserved.insert(html::LowerAscii(ExportedName(page, kFrameDocument)));
        }
        m_reservedValid = true;
    }
    return m_reserved;
}

bool TUVAtoHtml::ResourceBytes(TUVAoggetto* object, std::vector<std::uint8_t>& bytes)
{
    if (!object)
        return false;
    // Embedded content takes precedence. Only when there is none is the external file read, and an
    // empty external name means no bytes.
    if (ObjectContent* content = object->Content()) {
        const auto* b = content->Bytes();
        if (!b)
            return false;
        bytes = *b;
        return true;
    }
    if (object->ExternalFile().empty())
        return false;
    return ReadWholeFile(object->ExternalFile(), bytes) == WholeFileRead::Ok;
}

void TUVAtoHtml::PlanStyleSheet(Plan& plan)
{
    plan.push_back({StyleSheetName(), StyleSheetText()});
}

void TUVAtoHtml::PlanRedirectPage(Plan& plan, TUVAtesto* page)
{
    // No alternative name means no redirect page.
    const std::string name = RedirectName(page);
    if (name.empty())
        return;
    // A redirect page never replaces a page of the export (it would send the
    // page to itself for ever).
    if (ReservedNames().count(html::LowerAscii(name)) != 0) {
        m_errors.push_back("Alternative file name \"" + name + "\" of page " + std::to_string(page->Index()) +
                           " is the name of an exported file; no redirect page written.");
        return;
    }
    PlannedFile file{name, RedirectPageText(page)};
    // A failed redirect page is reported but does not stop the export.
    file.required = false;
    plan.push_back(std::move(file));
}

void TUVAtoHtml::PlanPage(Plan& plan, TUVAtesto* page, ExportList& frameDocuments, ExportList& resources,
                          int position, int count)
{
    // Progress is reported before the page text is made, and OnBeforePage runs just before it is
    // made.
    ReportProgress(position, count, kPhasePages);
    if (OnBeforePage)
        OnBeforePage();
    // Making the page text fills frameDocuments and resources with what the page refers to.
    plan.push_back({ExportedName(page, kPageFile), WritePageFile(page, &frameDocuments, resources, kPageFile)});
    if (WriteRedirects)
        PlanRedirectPage(plan, page);
}

// Frame documents found while making frame documents (floating frames and
// windows opened from inside a frame) are made too.
void TUVAtoHtml::PlanFrameDocuments(Plan& plan, ExportList& frameDocuments, ExportList& resources)
{
    // Size is read on every pass, so documents added while this loop makes frame documents are
    // made as well. Each entry is a page.
    for (std::size_t i = 0; i < frameDocuments.Size(); ++i) {
        auto* page = static_cast<TUVAtesto*>(frameDocuments[i]);
        ReportProgress(static_cast<int>(i), static_cast<int>(frameDocuments.Size()), kPhaseFrameDocuments);
        plan.push_back({ExportedName(page, kFrameDocument),
                        WritePageFile(page, &frameDocuments, resources, kFrameDocument)});
    }
}

void TUVAtoHtml::PlanResources(Plan& plan, ExportList& resources)
{
    for (std::size_t i = 0; i < resources.Size(); ++i) {
        // Only the name and the object are planned; the bytes are read when the file is written.
        PlannedFile file{ExportedName(resources[i], kResourceFile), {}};
        file.resource = resources[i];
        file.required = false;
        file.position = static_cast<int>(i);
        file.count = static_cast<int>(resources.Size());
        plan.push_back(std::move(file));
    }
}

bool TUVAtoHtml::ConfirmReplacing(const std::vector<std::string>& names, const std::string& folder)
{
    constexpr std::size_t kListed = 5;
    std::string text = std::to_string(names.size()) + (names.size() == 1 ? " file" : " files") +
                       " of this export already in \"" + Utf8ToCp1252(folder) + "\" will be replaced:";
    // At most five names are listed; with 8 names the text shows five and then "... and 3 more".
    for (std::size_t i = 0; i < names.size() && i < kListed; ++i)
        text += "\r\n" + names[i];
    if (names.size() > kListed)
        text += "\r\n... and " + std::to_string(names.size() - kListed) + " more";
    text += "\r\nReplace them?";
    return LinkedUVAset->Messages().AskYesNo(text);
}

bool TUVAtoHtml::WritePlan(Plan& plan, const std::string& folder)
{
    // The writer learns the hypertext's own files first, so Inspect can report any of them as
    // Protected.
    ExportFileWriter writer(folder);
    writer.ProtectDocumentFiles(*LinkedUVAset);

    // Every name is looked at before anything is written.
    std::vector<std::string> existing;
    std::unordered_set<std::string> seen;
    for (const PlannedFile& file : plan) {
        // The first pass only inspects. Names that would leave the folder, or that repeat an
        // earlier name, are skipped here. One protected name ends the run before any file is
        // written.
        if (!StaysInside(file.name) || !seen.insert(file.name).second)
            continue;
        switch (writer.Inspect(Cp1252ToUtf8(file.name))) {
        case ExportFileWriter::Entry::Protected:
            m_lastError = "Export refused: " + Utf8ToCp1252(writer.PathOf(Cp1252ToUtf8(file.name))) +
                          " would replace the hypertext being exported, its backup or a file it reads content "
                          "from. Choose another folder.";
            return false;
        case ExportFileWriter::Entry::File:
            existing.push_back(file.name);
            break;
        case ExportFileWriter::Entry::None:
        case ExportFileWriter::Entry::Directory:
            break;
        }
    }
    // Existing files are confirmed once for the whole plan. Declining marks the run as cancelled
    // rather than failed.
    if (!existing.empty() && AskBeforeReplacing && !ConfirmReplacing(existing, folder)) {
        m_cancelled = true;
        m_lastError = "Export cancelled: the files already in \"" + Utf8ToCp1252(folder) + "\" were not replaced.";
        return false;
    }

    for (PlannedFile& file : plan) {
        std::vector<std::uint8_t> bytes;
        std::string_view data = file.text;
        // Resource progress is reported as each resource is written. A resource whose bytes cannot
        // be read is logged and skipped, whatever its required flag.
        if (file.resource) {
            ReportProgress(file.position, file.count, kPhaseResources);
            if (!ResourceBytes(file.resource, bytes)) {
                m_errors.push_back("Error reading \"" + file.name + "\" from the hypertext; file not written.");
                continue;
            }
            data = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        std::string error;
        // An unsafe name is caught again here so it is never joined to the folder; it becomes an
        // ordinary write error.
        if (!StaysInside(file.name)) {
            error = "Error creating file: " + Utf8ToCp1252(DiskPath(folder, file.name).generic_string());
        } else if (!writer.Write(Cp1252ToUtf8(file.name), data)) {
            error = Utf8ToCp1252(writer.Error());
        }
        if (error.empty()) {
            m_written.push_back(file.name);
            continue;
        }
        // A failed required file ends the run at once with its message. Other failures are
        // collected in m_errors and writing goes on.
        if (file.required) {
            m_lastError = error;
            return false;
        }
        m_errors.push_back(error);
    }
    return true;
}

std::string TUVAtoHtml::WriteRedirectPage(TUVAtesto* page, const std::string& directory)
{
    if (!LinkedUVAset)
        return {};
    Plan plan;
    PlanRedirectPage(plan, page);
    if (plan.empty())
        return {};
    // Success needs the plan written with no new entry in m_errors. The redirect file is not
    // required, so its failure would only be logged there.
    const std::size_t errors = m_errors.size();
    if (!WritePlan(plan, directory) || m_errors.size() != errors)
        return {};
    // Returns the full disk path in Windows-1252; any failure returns empty.
    return Utf8ToCp1252(DiskPath(directory, plan.front().name).generic_string());
}

// ---------------------------------------------------------------------------
// Driver

bool TUVAtoHtml::OpenRun()
{
    // Every public export starts here: the outcome is cleared and clipboard mode switched off
    // before checking for a hypertext and creating the folder.
    ResetOutcome();
    SetClipboardMode(false);
    if (!LinkedUVAset) {
        m_lastError = "No hypertext to export.";
        return false;
    }
    return PrepareFolder();
}

bool TUVAtoHtml::Export(Run& run)
{
    ExportList ownResources;
    // A caller's list lets resources gather across runs; otherwise a local list is used.
    ExportList& resources = run.resources ? *run.resources : ownResources;
    Plan plan;
    // Order matters: style sheet and pages first, then frame documents, so those found by any page
    // are included. Resources come last, so those used by frame documents are included too.
    PlanStyleSheet(plan);
    ExportList frameDocuments;
    for (const RunPage& p : run.pages)
        PlanPage(plan, p.page, frameDocuments, resources, p.position, p.count);
    PlanFrameDocuments(plan, frameDocuments, resources);
    if (run.writeResources)
        PlanResources(plan, resources);
    if (!WritePlan(plan, ExportPath))
        return false;
    // Pages and frame documents are recorded as written only after the whole plan succeeded.
    if (run.written) {
        for (const RunPage& p : run.pages)
            run.written->Add(p.page);
        for (TUVAoggetto* framed : frameDocuments.Items())
            run.written->Add(framed);
    }
    // Collected non-fatal errors become one warning, and only in runs that write resources.
    if (run.writeResources && !m_errors.empty()) {
        std::string text = "Some files of the export could not be written:";
        for (const auto& e : m_errors)
            text += "\r\n" + e;
        LinkedUVAset->Messages().Warning(text);
    }
    return true;
}

// One page, reported as the one item of its phase.
TUVAtoHtml::Run TUVAtoHtml::SinglePageRun(int pageIndex)
{
    Run run;
    TUVAtesto* page = LinkedUVAset->GetPage(pageIndex);
    // A missing or deleted page leaves the run without pages; the style sheet is still planned.
    if (page && !page->IsDeleted())
        run.pages.push_back({page, 1, 1});
    return run;
}

bool TUVAtoHtml::ExportPages(const std::vector<int>& pages)
{
    if (!OpenRun())
        return false;
    std::vector<TUVAtesto*> live;
    // Missing and deleted indices are dropped first, so positions count only live pages: indices
    // {3, 9, 12} with 9 deleted give positions 0 and 1 of 2.
    for (int index : pages) {
        TUVAtesto* page = LinkedUVAset->GetPage(index);
        if (page && !page->IsDeleted())
            live.push_back(page);
    }
    Run run;
    for (std::size_t pos = 0; pos < live.size(); ++pos)
        run.pages.push_back({live[pos], static_cast<int>(pos), static_cast<int>(live.size())});
    return Export(run);
}

bool TUVAtoHtml::ExportPage(int pageIndex)
{
    if (!OpenRun())
        return false;
    Run run = SinglePageRun(pageIndex);
    return Export(run);
}

bool TUVAtoHtml::ExportPage(ExportList& resources, ExportList& pages, int pageIndex)
{
    if (!OpenRun())
        return false;
    Run run = SinglePageRun(pageIndex);
    // Resources are gathered into the caller's list instead of being written, and the written
    // pages are added to pages.
    run.writeResources = false;
    run.resources = &resources;
    run.written = &pages;
    return Export(run);
}

bool TUVAtoHtml::ExportAllPages(ExportList& resources)
{
    if (!OpenRun())
        return false;
    Run run;
    const int count = LinkedUVAset->ObjectCount(testoHtml);
    // Here the position is the page index and the count includes deleted pages, so reported
    // positions can skip numbers.
    for (int i = 0; i < count; ++i) {
        TUVAtesto* page = LinkedUVAset->GetPage(i);
        if (page && !page->IsDeleted())
            run.pages.push_back({page, i, count});
    }
    // Resources go to the caller's list and are not written by this run.
    run.writeResources = false;
    run.resources = &resources;
    return Export(run);
}

} // namespace quor
