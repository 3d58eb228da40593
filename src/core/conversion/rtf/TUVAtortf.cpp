// TUVAtortf.cpp: RTF export and import.
#include "core/conversion/rtf/TUVAtortf.h"

#include "core/conversion/HtmlText.h"
#include "core/conversion/rtf/DocConverter.h"
#include "core/conversion/rtf/RtfWriter.h"
#include "core/conversion/rtf/TRtfHeader.h"
#include "core/conversion/rtf/TRtfImp.h"
#include "core/conversion/text/ReplacingFile.h"
#include "core/model/HeaderLayout.h"
#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/file/OutputFile.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/file/ReadWholeFile.h"
#include "core/model/styles/Units.h"
#include "core/model/records/PageRecord.h"

#include <chrono>
#include <filesystem>

namespace quor {

namespace {

namespace fs = std::filesystem;

// Differs from every value FramingPage returns (-1 or a page index), so comparing a page with it
// never matches and the first group is always written.
constexpr int kUnset = -3;   // no framing group written yet

// Writes the low 24 bits of n as six lowercase hex digits, most significant first; higher bits are
// dropped. Example: 26 gives "00001a".
std::string Hex6(std::uint32_t n)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s(6, '0');
    for (int i = 5; i >= 0; --i, n >>= 4)
        s[static_cast<std::size_t>(i)] = kDigits[n & 0xF];
    return s;
}

// Local time used for the header's timestamp when no Clock is set; localtime_r is the POSIX
// reentrant form.
std::tm Now()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return tm;
}

// The header or footer page of `page`: its own choice, the hypertext's default
// when it names none (-1); -1 when there is none (-2) or it is the page itself.
int FramingPage(TUVAset& doc, TUVAtesto& page, std::int32_t own, std::int32_t global)
{
    const std::int32_t index = own == -1 ? global : own;
    if (index < 0 || index == page.Index())
        return -1;
    // An index that GetPage cannot resolve, or a deleted page, also yields -1, so callers receive
    // only indices of live pages.
    TUVAtesto* p = doc.GetPage(index);
    return p && !p->IsDeleted() ? index : -1;
}

} // namespace

TUVAtortf::TUVAtortf()
    : PixelsPerInch(ScreenPixelsPerInch()), OperatorName(TUVAset::LoggedOnUserName())
{
}

TUVAtortf::~TUVAtortf() = default;

// The top byte of value selects the kind and the bits under kIndexMask give the index. Local links
// index the current page's LocalLinks, local objects go to RegistryLookup, and anything else
// resolves as an ObjectRef through the linked document. The result is null when there is no
// current page, the index is past the end, or no resolver is set.
TUVAoggetto* TUVAtortf::Lookup(std::uint32_t value)
{
    const int top = static_cast<int>(value >> 24);
    const int index = static_cast<int>(value & kIndexMask);
    if (top == kLocalLinkKind) {
        TUVAtesto* page = CurrentPage();
        if (!page || index >= static_cast<int>(page->LocalLinks.size()))
            return nullptr;
        return page->LocalLinks[static_cast<std::size_t>(index)].get();
    }
    if (top == kLocalObjectKind)
        return RegistryLookup ? RegistryLookup(index) : nullptr;
    return LinkedUVAset ? LinkedUVAset->GetObjectByRef(static_cast<ObjectRef>(value)) : nullptr;
}

// Builds the RTF header from the document's header fields; Clock, when set, replaces the local
// time. Callers write the body first and the header afterwards, so the header text comes last in
// time but first in the output. LinkedUVAset must be set.
std::string TUVAtortf::WriteHeader(RtfWriter& writer)
{
    const HeaderBytes& h = LinkedUVAset->Header();
    RtfWriter::Info info;
    info.title = header::Title(h);
    info.author = header::Authors(h);
    info.operatorName = OperatorName;
    info.copyright = header::Rights(h);
    info.company = header::Company(h);
    info.version = LinkedUVAset->Version();
    info.time = Clock ? Clock() : Now();
    return writer.Header(info);
}

// Writes a "{\header ...}" and a "{\footer ...}" group. Unless always is set, a group is skipped
// when its page equals the one last written, so consecutive sections sharing header page 7 write
// it once. A page of -1 gives an empty group, which replaces an earlier header or footer for the
// sections that follow.
void TUVAtortf::WriteFramingGroups(std::string& body, RtfWriter& writer, int headerPage, int footerPage, bool always,
                                   int& lastHeader, int& lastFooter)
{
    TUVAset& doc = *LinkedUVAset;
    auto group = [&](std::string_view word, int page, int& last) {
        if (!always && page == last)
            return;
        body += "{\\";
        body += word;
        body += ' ';
        // Only indices of live pages reach here from FramingPage, so GetPage does not return null;
        // the page text is upgraded before it is written.
        if (page >= 0) {
            TUVAtesto* p = doc.GetPage(page);
            UpgradeLegacyPageText(*p);
            writer.WriteBody(body, p->Text());
        }
        body += '}';
        last = page;
    };
    group("header", headerPage, lastHeader);
    group("footer", footerPage, lastFooter);
}

// The body is produced before the header, and the final "}" closes the group the header opens; the
// string also ends with a NUL byte. Returns false only when no document is linked.
bool TUVAtortf::ConvertSelection(std::string_view markup, std::string& out)
{
    SetClipboardMode(true);
    out.clear();
    if (!LinkedUVAset)
        return false;
    RtfWriter writer(*LinkedUVAset, PixelsPerInch, true);
    writer.Lookup = [this](std::uint32_t v) { return Lookup(v); };
    std::string body;
    writer.WriteBody(body, markup);
    out = WriteHeader(writer);
    out += body;
    out += '}';
    out += '\0';
    return true;
}

// Pages are written in the given order; missing or deleted indices are skipped but still counted
// for progress. m_written is cleared at the start and receives the export file only on success.
bool TUVAtortf::ExportPages(const std::vector<int>& pages)
{
    SetClipboardMode(false);
    m_written.clear();
    TUVAset* doc = LinkedUVAset;
    if (!doc || RefusedTarget(ExportFileName))
        return false;
    RtfWriter writer(*doc, PixelsPerInch, false);
    writer.Lookup = [this](std::uint32_t v) { return Lookup(v); };

    // The body is kept in memory and goes to a temporary file in the working
    // folder when it grows large; the header, known only at the end, is
    // written first into the export file.
    std::string body;
    OutputFile spill;
    std::size_t total = 0;
    bool asked = false;
    bool first = true;
    int lastHeader = kUnset, lastFooter = kUnset;
    const int count = static_cast<int>(pages.size());
    const HeaderBytes& h = doc->Header();
    for (int pos = 0; pos < count; ++pos) {
        TUVAtesto* page = doc->GetPage(pages[static_cast<std::size_t>(pos)]);
        if (page && !page->IsDeleted()) {
            UpgradeLegacyPageText(*page);
            SetCurrentPage(page);
            const records::ConstPageRecord rec(page->Record().data());
            // total counts every body byte written, including bytes already moved to the spill
            // file, because body is cleared after each spill.
            const std::size_t before = body.size();
            // Each page after the first starts a new section with default section properties, so
            // every page can carry its own header and footer.
            if (!first)
                body += "\\sect\\sectd ";
            // The first page passes always as true, so the first section carries both groups even
            // when they are empty.
            WriteFramingGroups(body, writer, FramingPage(*doc, *page, rec.HeaderPage(), header::GlobalHeaderPage(h)),
                               FramingPage(*doc, *page, rec.FooterPage(), header::GlobalFooterPage(h)), first,
                               lastHeader, lastFooter);
            writer.WriteBody(body, page->Text());
            first = false;
            total += body.size() - before;
        }
        ReportProgress(pos, count, kPhasePages);
        // Once the in-memory body passes BodyMemoryLimit it is appended to the spill file and
        // cleared; the file is created only once, in the working folder or the system temp folder,
        // under a unique name made from the prefix.
        if (body.size() > BodyMemoryLimit) {
            if (!spill.IsOpen()) {
                const std::string folder = doc->WorkingFolderPath();
                const std::string prefix = (folder.empty() ? fs::temp_directory_path().string() : folder) + "/rtfBody.tmp-";
                if (!spill.CreateUnique(prefix)) {
                    doc->Messages().Error(std::string(kErrorWritingFile) + FileNameInMessage(prefix));
                    SetCurrentPage(nullptr);
                    return false;
                }
            }
            // On a failed write the spill file is discarded and the export stops before the export
            // file is opened.
            if (!spill.Write({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()})) {
                spill.Discard();
                doc->Messages().Error(kTempFileProblem);
                SetCurrentPage(nullptr);
                return false;
            }
            body.clear();
        }
        // The question is asked at most once, after total passes kLargeRtfBody; answering no stops
        // adding pages, but the pages already written are still exported.
        if (total > kLargeRtfBody && !asked) {
            asked = true;
            if (!doc->Messages().AskYesNo(kLargeRtfQuestion))
                break;
        }
    }
    SetCurrentPage(nullptr);

    // The order matters: header, then the spilled body, then what remains in memory, then the
    // closing brace. The output is committed only when every step succeeded, otherwise abandoned.
    ReplacingFile out(ExportFileName);
    bool ok = out.Open() && out.Write(WriteHeader(writer));
    if (ok && spill.IsOpen()) {
        const std::string spillPath = spill.Path();
        ok = spill.Close() && out.AppendFile(spillPath);
    }
    // The spill file is discarded on both the success and the failure path.
    spill.Discard();
    ok = ok && out.Write(body) && out.Write("}") && out.Commit();
    if (!ok) {
        out.Abandon();
        doc->Messages().Error(std::string(kErrorWritingFile) + FileNameInMessage(ExportFileName));
        return false;
    }
    m_written.push_back(ExportFileName);
    return true;
}

// Exports one page as a complete RTF file. The body is wrapped in an extra group, so it ends with
// "}}": one brace closes that group and one the document.
bool TUVAtortf::ExportPage(int pageIndex)
{
    SetClipboardMode(false);
    m_written.clear();
    TUVAset* doc = LinkedUVAset;
    TUVAtesto* page = doc ? doc->GetPage(pageIndex) : nullptr;
    if (!page || page->IsDeleted() || RefusedTarget(ExportFileName))
        return false;
    UpgradeLegacyPageText(*page);
    SetCurrentPage(page);
    RtfWriter writer(*doc, PixelsPerInch, false);
    writer.Lookup = [this](std::uint32_t v) { return Lookup(v); };
    const records::ConstPageRecord rec(page->Record().data());
    const HeaderBytes& h = doc->Header();
    const int headerPage = FramingPage(*doc, *page, rec.HeaderPage(), header::GlobalHeaderPage(h));
    const int footerPage = FramingPage(*doc, *page, rec.FooterPage(), header::GlobalFooterPage(h));
    std::string body = "{";
    // With always false and last set to -1, a page without a header or footer (-1) matches last
    // and writes no group.
    int lastHeader = -1, lastFooter = -1;   // only the groups that exist
    WriteFramingGroups(body, writer, headerPage, footerPage, false, lastHeader, lastFooter);
    writer.WriteBody(body, page->Text());
    body += "}}";
    SetCurrentPage(nullptr);

    ReplacingFile out(ExportFileName);
    if (!(out.Open() && out.Write(WriteHeader(writer)) && out.Write(body) && out.Commit())) {
        out.Abandon();
        doc->Messages().Error(std::string(kErrorWritingFile) + FileNameInMessage(ExportFileName));
        return false;
    }
    m_written.push_back(ExportFileName);
    return true;
}

// The cover page becomes prefix plus "index.rtf"; any other page uses six hex digits, so page 26
// gives prefix plus "00001a.rtf".
std::string TUVAtortf::PageFileName(int pageIndex) const
{
    const std::string prefix = html::SafeBaseName(ExportPrefix());
    if (LinkedUVAset && pageIndex == LinkedUVAset->GetCoverPage())
        return prefix + "index.rtf";
    return prefix + Hex6(static_cast<std::uint32_t>(pageIndex)) + ".rtf";
}

// ExportFileName is pointed at each page's file in turn and restored at the end. ExportPage clears
// m_written on every call, so the files written are collected locally and stored at the end. A
// failed page makes the result false but the other pages are still exported.
bool TUVAtortf::ExportEachPage(const std::string& folder, const std::vector<int>& pages)
{
    std::vector<std::string> written;
    bool ok = true;
    const int count = static_cast<int>(pages.size());
    const std::string saved = ExportFileName;
    for (int pos = 0; pos < count; ++pos) {
        const int index = pages[static_cast<std::size_t>(pos)];
        TUVAtesto* page = LinkedUVAset ? LinkedUVAset->GetPage(index) : nullptr;
        if (page && !page->IsDeleted()) {
            ExportFileName = (fs::path(folder) / PageFileName(index)).string();
            if (ExportPage(index))
                written.push_back(ExportFileName);
            else
                ok = false;
        }
        ReportProgress(pos, count, kPhasePages);
    }
    ExportFileName = saved;
    m_written = std::move(written);
    return ok;
}

// ---------------------------------------------------------------------------
// Import

int TUVAtortf::Import(const std::vector<std::string>& files, const std::vector<std::string>& shownNames, bool splitPages)
{
    // Each file is read whole. Running out of memory is reported at once and is not listed as a
    // problem; other read failures and data the importer rejects are gathered into one warning at
    // the end. Finish runs once after all files, and a negative page to show becomes 0.
    SetClipboardMode(false);
    m_created.clear();
    TUVAset* doc = LinkedUVAset;
    if (!doc)
        return 0;
    RtfImportSettings settings;
    settings.read.split = splitPages;
    settings.read.maxParagraphs = MaxParagraphsPerPage;
    // Splitting by headings applies only when pages are split at all.
    settings.read.splitByHeadings = splitPages && SplitByHeadings;
    settings.read.maxHeadingLevel = MaxHeadingLevel;
    settings.commonIndex = CommonIndex;
    settings.picturesToGif = ConvertPicturesToGif;
    settings.pixelsPerInch = PixelsPerInch;
    settings.backgroundColour = ImportBackgroundColour;
    settings.backgroundPicture = ImportBackgroundPicture;
    TRtfImp imp(*doc, settings, [this](int pag, int tot, int phase) { ReportProgress(pag, tot, phase); }, false);

    std::vector<std::string> problems;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Falls back to the file path when shownNames has fewer entries than files.
        const std::string& shown = i < shownNames.size() ? shownNames[i] : files[i];
        std::string data;
        const WholeFileRead read = ReadWholeFile(files[i], data);
        if (read == WholeFileRead::OutOfMemory) {
            doc->Messages().Error(kImportOutOfMemory);
            continue;
        }
        if (read != WholeFileRead::Ok || !imp.ImportData(data))
            problems.push_back(shown);
    }
    imp.Finish();
    m_created = imp.CreatedPages();
    if (!problems.empty()) {
        std::string message(kImportProblems);
        for (const auto& p : problems)
            message += p + "\r\n";
        doc->Messages().Warning(message);
    }
    const int shown = imp.PageToShow();
    return shown < 0 ? 0 : shown;
}

int TUVAtortf::ImportFiles(const std::vector<std::string>& files, bool splitPages)
{
    return Import(files, files, splitPages);
}

// The two unnamed parameters are ignored. The importer runs in clipboard mode, and the result is
// true whenever a document is linked.
bool TUVAtortf::ConvertToMarkup(std::string_view rtf, std::string& out, bool, int)
{
    out.clear();
    if (!LinkedUVAset)
        return false;
    RtfImportSettings settings;
    settings.pixelsPerInch = PixelsPerInch;
    settings.picturesToGif = ConvertPicturesToGif;
    TRtfImp imp(*LinkedUVAset, settings, [this](int pag, int tot, int phase) { ReportProgress(pag, tot, phase); }, true);
    imp.WriteClipboardStream(rtf, out);
    return true;
}

// ---------------------------------------------------------------------------
// Word-processor documents

bool TUVAtortf::ExportDoc(const std::string& docFile, const std::vector<int>& pages)
{
    // The pages are first exported as RTF into a "rtftmp" folder under the working folder or the
    // system temp folder, named after the target with an ".rtf" extension. The word processor then
    // converts that file, and the result is moved onto docFile.
    m_written.clear();
    TUVAset* doc = LinkedUVAset;
    if (!doc || RefusedTarget(docFile))
        return false;
    DocConverter converter(WordProcessor);
    converter.TimeLimitSeconds = WordProcessorTimeLimit;
    const std::string working = doc->WorkingFolderPath();
    std::error_code ec;
    const fs::path folder = fs::path(working.empty() ? fs::temp_directory_path(ec).string() : working) / "rtftmp";
    fs::create_directories(folder, ec);
    // At this check ec holds the outcome of create_directories, which sets it on failure.
    if (!converter.Available() || ec) {
        doc->Messages().Error(kWordProcessorMissing);
        return false;
    }
    const std::string rtf = (folder / fs::path(docFile).filename().replace_extension(".rtf")).string();
    const std::string saved = ExportFileName;
    ExportFileName = rtf;
    const bool exported = ExportPages(pages);
    ExportFileName = saved;
    // ExportPages recorded the temporary RTF in m_written; clearing it leaves only docFile, added
    // on success.
    m_written.clear();
    if (!exported) {
        fs::remove(rtf, ec);
        return false;
    }
    const std::string made = converter.Convert(rtf, "doc", folder.string());
    // The temporary RTF is removed whether or not the conversion produced a file.
    fs::remove(rtf, ec);
    if (made.empty()) {
        doc->Messages().Error(kWordProcessorMissing);
        return false;
    }
    // Moved into place only once complete; across file systems by a copy.
    fs::rename(made, docFile, ec);
    // If the rename fails, the bytes are copied through a ReplacingFile instead, and the converted
    // file is removed in either case.
    if (ec) {
        ec.clear();
        ReplacingFile out(docFile);
        std::string bytes;
        const bool ok =
            ReadWholeFile(made, bytes) == WholeFileRead::Ok && out.Open() && out.Write(bytes) && out.Commit();
        fs::remove(made, ec);
        if (!ok) {
            doc->Messages().Error(std::string(kErrorWritingFile) + FileNameInMessage(docFile));
            return false;
        }
    }
    m_written.push_back(docFile);
    return true;
}

// Each document is converted to RTF in its own numbered subfolder of "rtftmpI". The first
// conversion failure stops further conversions and reports the missing word processor once;
// documents converted before it are still imported. The whole temporary tree is removed
// afterwards.
int TUVAtortf::ImportDocFiles(const std::vector<std::string>& files, bool splitPages)
{
    m_created.clear();
    TUVAset* doc = LinkedUVAset;
    if (!doc)
        return 0;
    DocConverter converter(WordProcessor);
    converter.TimeLimitSeconds = WordProcessorTimeLimit;
    const std::string working = doc->WorkingFolderPath();
    std::error_code ec;
    const fs::path folder = fs::path(working.empty() ? fs::temp_directory_path(ec).string() : working) / "rtftmpI";
    std::vector<std::string> converted, shown;
    bool missing = !converter.Available();
    for (std::size_t i = 0; i < files.size() && !missing; ++i) {
        // A folder per file, so that documents of the same name stay apart.
        const fs::path own = folder / std::to_string(i);
        fs::create_directories(own, ec);
        const std::string made = converter.Convert(files[i], "rtf", own.string());
        if (made.empty()) {
            missing = true;
            break;
        }
        converted.push_back(made);
        shown.push_back(files[i]);
    }
    if (missing)
        doc->Messages().Error(kWordProcessorMissing);
    // The original paths are passed as shown names, so the problem warning names the user's
    // documents rather than the temporary RTF files.
    const int result = converted.empty() ? 0 : Import(converted, shown, splitPages);
    fs::remove_all(folder, ec);
    return result;
}

} // namespace quor
