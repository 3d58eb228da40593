// PrintJob.cpp: one job of several pages.
#include "core/printing/PrintJob.h"

#include "core/base/IMessages.h"
#include "core/model/HeaderLayout.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/tree/ChapterTree.h"
#include "core/printing/IPrintCanvas.h"

#include <charconv>

namespace quor {

// An empty list, or a first page that is missing or deleted, gives the prefix alone.
std::string PrintJob::Title(const TUVAset& document, const std::vector<int>& pages)
{
    std::string title(kJobTitlePrefix);
    if (!pages.empty())
        if (const TUVAtesto* page = document.GetPage(pages.front()); page && !page->IsDeleted())
            title += page->Title();
    return title;
}

// The margins are checked once here so that a refusal is reported before the device job begins.
// Each page still checks them again when it is laid out.
PrintJobResult PrintJob::Run(TUVAset& document, IPrintCanvas& canvas, IMessages& messages,
                             const std::vector<int>& pages, const PrintChoices& choices,
                             const std::function<void(const PageOutcome&)>& progress)
{
    PrintJobResult result;
    // A header with no positive resolution falls back to 96 pixels per inch, the same fallback the
    // page layout uses.
    const int screenPpi =
        header::PixelsPerInch(document.Header()) > 0 ? header::PixelsPerInch(document.Header()) : 96;
    if (!PrintArea::Of(canvas.Sheet(), choices.margins, screenPpi)) {
        messages.Error(kNoRoomForText);
        return result;
    }
    // An empty list returns with started still false and no message.
    if (pages.empty())
        return result;
    // When the device refuses to begin, started stays false and nothing else is done.
    if (!canvas.BeginJob(Title(document, pages)))
        return result;
    result.started = true;
    // One picture store serves every page of the job.
    PictureStore pictures(document);
    bool allPrinted = true;
    for (int index : pages) {
        // A fresh page printer is made for each page, and its destructor releases that page's
        // working copy and elements before the next page.
        TUVApageP job(document, canvas, messages, &pictures);
        job.SetChoices(choices);
        PageOutcome o;
        o.page = index;
        o.outcome = job.Riempi(index);
        if (o.outcome == PrintOutcome::Printed) {
            // Each sheet start is one sheet printed, so the count of starts is the page's sheet
            // count.
            o.sheets = static_cast<int>(job.SheetStarts().size());
            result.sheets += o.sheets;
        } else {
            allPrinted = false;
        }
        result.pages.push_back(o);
        if (progress)
            progress(o);
    }
    // EndJob is called even after failed pages, so ok needs both the device's consent and every
    // page printed.
    const bool ended = canvas.EndJob();
    result.ok = ended && allPrinted;
    return result;
}

std::vector<int> PrintJob::DefaultPages(TUVAset& document)
{
    std::vector<int> pages;
    TUVAoggetto* tree = document.PageTreeObject();
    // An empty page tree is taken to mean there is no predefined order.
    if (tree && !tree->ContentText().empty()) {
        ChapterTree chapters(&document, testoHtml);
        chapters.Reload();
        // Only hypertext pages that are not deleted are kept, in tree order; other kinds of tree
        // entry are left out.
        for (TUVAoggetto* obj : chapters.ObjectsInTree())
            if (obj && obj->Kind() == testoHtml && !obj->IsDeleted())
                pages.push_back(obj->Index());
        if (!pages.empty())
            return pages;
    }
    // This fallback is also reached when the tree holds no printable page.
    for (int i = 0; i < document.ObjectCount(testoHtml); ++i)
        if (const TUVAtesto* p = document.GetPage(i); p && !p->IsDeleted())
            pages.push_back(i);
    return pages;
}

std::optional<std::vector<int>> PrintJob::ParsePageList(std::string_view list)
{
    std::vector<int> pages;
    // The whole item must be digits giving a value of 0 or more: spaces, signs or trailing text
    // make it fail.
    const auto number = [](std::string_view s, int& out) {
        if (s.empty())
            return false;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0;
    };
    std::size_t pos = 0;
    // The loop runs while pos <= size, so a trailing comma leaves an empty last item, which fails
    // the whole list. An empty string fails the same way.
    while (pos <= list.size()) {
        const std::size_t comma = list.find(',', pos);
        const std::string_view item = list.substr(pos, comma == std::string_view::npos ? std::string_view::npos
                                                                                        : comma - pos);
        const std::size_t dash = item.find('-');
        int a = 0;
        int b = 0;
        if (dash == std::string_view::npos) {
            if (!number(item, a))
                return std::nullopt;
            pages.push_back(a);
        } else {
            // Both ends of a range must read as numbers, and the range may not run backwards. More
            // than 100000 steps is refused to bound the expansion. For example, "1-4,7" gives 1,
            // 2, 3, 4, 7; duplicates are kept.
            if (!number(item.substr(0, dash), a) || !number(item.substr(dash + 1), b) || b < a || b - a > 100000)
                return std::nullopt;
            for (int i = a; i <= b; ++i)
                pages.push_back(i);
        }
        if (comma == std::string_view::npos)
            break;
        pos = comma + 1;
    }
    if (pages.empty())
        return std::nullopt;
    return pages;
}

} // namespace quor
