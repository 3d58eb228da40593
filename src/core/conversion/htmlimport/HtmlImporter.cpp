// HtmlImporter.cpp: the import run: files, pages, links joined, report.
#include "core/conversion/htmlimport/HtmlImporter.h"

#include "core/base/IMessages.h"
#include "core/conversion/htmlimport/HtmlCharset.h"
#include "core/conversion/htmlimport/HtmlPageReader.h"
#include "core/conversion/htmlimport/ImportContext.h"
#include "core/conversion/htmlimport/LinkCollector.h"
#include "core/conversion/htmlimport/TableRepair.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/links/LinkOperations.h"
#include "core/model/records/PageRecord.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace quor::htmlimport {

namespace fs = std::filesystem;

namespace {

// Writes little-endian: 0x01020304 becomes 04 03 02 01.
void PutI32(std::vector<std::uint8_t>& out, std::int32_t v)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
}

} // namespace

HtmlImporter::HtmlImporter(TUVAset& doc, PictureStore& pictures) : m_doc(doc), m_pictures(pictures) {}

// The start page is canonicalised and registered with the scope before links are followed; the
// list is the start page followed by each collected page. Problems met here wait in m_siteProblems
// for ImportFiles.
std::vector<std::string> HtmlImporter::SiteFiles(const std::string& start)
{
    LocalFiles files;
    ImportScope scope;
    const fs::path first = LocalFiles::Canonical(fs::path(start));
    scope.AddStartPage(first);
    LinkCollector collector(files, scope, m_siteProblems);
    const int levels = std::clamp(Options.levels, 0, HtmlImportOptions::kMaxLevels);
    std::vector<std::string> list{first.string()};
    for (const fs::path& p : collector.Collect(first, levels, &m_stop))
        list.push_back(p.string());
    return list;
}

HtmlImportResult HtmlImporter::ImportSite(const std::string& start)
{
    // With true, only the first file is a start page of the scope; the others were reached by
    // following links.
    return ImportFiles(SiteFiles(start), true);
}

HtmlImportResult HtmlImporter::ImportFiles(const std::vector<std::string>& files, bool followedFromFirst)
{
    // Messages set on the importer take precedence over the document's.
    IMessages& messages = Messages ? *Messages : m_doc.Messages();
    ImportContext context(m_doc, m_pictures, messages);
    context.stop = &m_stop;
    context.preview = Options.preview;

    std::vector<fs::path> paths;
    paths.reserve(files.size());
    for (const std::string& f : files)
        paths.push_back(LocalFiles::Canonical(fs::path(f)));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Separately chosen files are each a start page; a site import registers only the first.
        if (i == 0 || !followedFromFirst)
            context.scope.AddStartPage(paths[i]);
    }

    // Problems from collecting the site are moved in first, so they head the report.
    for (std::string& p : m_siteProblems)
        context.Problem(std::move(p));
    m_siteProblems.clear();

    HtmlImportResult result;
    const int total = static_cast<int>(paths.size());
    for (int i = 0; i < total; ++i) {
        // A stop request is checked before each file, and again after reading, where the half-read
        // page is not made.
        if (m_stop.load()) {
            result.stopped = true;
            break;
        }
        // Reports files 0..total-1, before each one is read.
        if (OnProgress)
            OnProgress(i, total);
        const fs::path& file = paths[static_cast<std::size_t>(i)];
        std::string bytes;
        const LocalFiles::Status status = LocalFiles::Read(file, LocalFiles::kMaxPageBytes, bytes);
        // A file that cannot be read becomes a problem and gives no page.
        if (status != LocalFiles::Status::Ok) {
            context.Problem(LocalFiles::Describe(status, file));
            continue;
        }
        const std::string name = LocalFiles::DocumentName(file);
        try {
            const std::string text = HtmlCharset::Decode(bytes);
            // The raw bytes are released before the reader starts, because only the decoded text
            // is needed.
            bytes.clear();
            bytes.shrink_to_fit();
            HtmlPageReader reader(context, file);
            reader.Read(text);
            if (m_stop.load()) {
                result.stopped = true;
                break;
            }
            const int index = MakePage(context, reader, name);
            if (index < 0) {
                context.Problem("The page could not be made: " + name);
                continue;
            }
            // `firstPage` is the index of the first page actually made, not of the first file.
            if (result.pages.empty())
                result.firstPage = index;
            result.pages.push_back({index, name});
        } catch (const std::exception& e) {
            context.Problem("Import of " + name + " failed: " + e.what());
        }
    }
    // Links are joined only when at least one page was made.
    if (Options.joinLinks && !result.pages.empty())
        links::ResolveAutoImports(m_doc);
    result.problems = context.problems;
    result.lostCharacters = context.lostCharacters;
    result.language = context.language;
    if (Options.reportProblems)
        Report(result);
    m_stop.store(false); // a stop request ends this run only
    return result;
}

int HtmlImporter::MakePage(ImportContext& context, HtmlPageReader& reader, const std::string& name)
{
    // The options' colour and picture are set first; colours and a picture the page itself names
    // overwrite them below.
    auto obj = context.objects.New(testoHtml);
    obj->SetI32(page::kBackgroundColour, Options.backgroundColour);
    obj->SetI32(page::kBackgroundImage, Options.backgroundPicture);
    TUVAoggetto* registered = context.objects.Register(std::move(obj));
    auto* page = dynamic_cast<TUVAtesto*>(registered);
    // -1 when the registered object is not a TUVAtesto.
    if (!page)
        return -1;
    page->SetText(TableRepair::Run(reader.Markup(), reader.TablesByIndex(), context.objects));

    // Properties: a property list holding the source path (the page's name),
    // then the head HTML kept.
    std::vector<std::uint8_t> props;
    // Layout: the list's length (name + 4), the name's length, the name, then the head HTML. For
    // "a.htm" this is 9, 5, "a.htm", head.
    PutI32(props, static_cast<std::int32_t>(name.size() + 4));
    PutI32(props, static_cast<std::int32_t>(name.size()));
    props.insert(props.end(), name.begin(), name.end());
    // An empty head is stored as one space.
    const std::string head = reader.HeadText().empty() ? std::string(" ") : reader.HeadText();
    props.insert(props.end(), head.begin(), head.end());
    page->SetPropertiesBytes(std::move(props));
    page->ForgetCachedName();

    if (reader.backgroundColour)
        page->SetI32(page::kBackgroundColour, *reader.backgroundColour);
    if (reader.textColour)
        page->SetI32(page::kTextColour, *reader.textColour);
    if (reader.linkColour)
        page->SetI32(page::kLinkColour, *reader.linkColour);
    if (reader.visitedColour)
        page->SetI32(page::kVisitedColour, *reader.visitedColour);
    if (reader.backgroundPicture)
        page->SetI32(page::kBackgroundImage, *reader.backgroundPicture);
    if (reader.Title())
        page->SetTitle(reader.Title()->substr(0, page::kTitleCap));
    const std::vector<int>& keywords = reader.Keywords();
    // At most kMaxKeywords values are stored, each in a 4-byte slot after page::kKeywords.
    for (std::size_t slot = 0; slot < keywords.size() && slot < HtmlPageReader::kMaxKeywords; ++slot)
        page->SetI32(page::kKeywords + 4 * slot, keywords[slot]);
    return page->Index();
}

void HtmlImporter::Report(const HtmlImportResult& result)
{
    // Nothing is shown when there are no problems and no lost characters. Otherwise each line ends
    // with CR LF, and everything is sent as one warning.
    if (result.problems.empty() && result.lostCharacters == 0)
        return;
    std::string text;
    for (const std::string& p : result.problems)
        text += p + "\r\n";
    if (result.lostCharacters > 0)
        text += std::to_string(result.lostCharacters) +
                " characters could not be kept in the hypertext's character set and became \"?\".\r\n";
    (Messages ? *Messages : m_doc.Messages()).Warning(text);
}

} // namespace quor::htmlimport
