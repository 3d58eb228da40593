// HypertextReplace.cpp: the page's objects are shown as stand-in controls, so
// that tables hand their cells to the walk and every object tag is written
// back under the number it was read with.
#include "HypertextReplace.h"

#include "core/composition/tables/StoredObjectControl.h"
#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/styles/DocumentStyleSource.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/MarkupWriter.h"
#include "core/textengine/PageFind.h"

#include <map>
#include <memory>
#include <string>

namespace quor {
namespace {

// Looks up a page's object controls by the number each was given in RunOnPage; an unknown number
// gives null. The map owns the controls.
class StoredControls : public IControlRegistry {
public:
    IEmbeddedControl* FindControl(std::uint32_t number) override
    {
        const auto it = controls.find(number);
        return it == controls.end() ? nullptr : it->second.get();
    }
    std::map<std::uint32_t, std::unique_ptr<StoredObjectControl>> controls;
};

} // namespace

int HypertextReplace::RunOnPage(TUVAset& doc, int pageIndex, std::string_view word, std::string_view replacement,
                                int options)
{
    TUVAtesto* page = doc.GetPage(pageIndex);
    // An empty word, a missing page or a deleted one replaces nothing and leaves the document
    // untouched.
    if (word.empty() || !page || page->IsDeleted())
        return 0;
    PageWorkingCopy copy(doc);
    if (!copy.Open(pageIndex))
        return 0;
    // A page whose text format is still 1 after Open is passed over; Discard drops the working
    // copy, so nothing is stored.
    if (copy.Copy()->TextFormat() == 1) {
        copy.Discard();
        return 0;
    }
    StoredControls registry;
    // Numbers start at 0 for each page and rise in the order ShowObjects calls back; each object
    // is shown under its number, and the reader looks controls up by that same number through
    // `registry`.
    std::uint32_t next = 0;
    copy.ShowObjects([&](TUVAoggetto& object) -> int {
        const std::uint32_t number = next++;
        registry.controls[number] = std::make_unique<StoredObjectControl>(object, number);
        return static_cast<int>(number);
    });

    DocumentStyleSource styles(doc);
    MarkupReadOptions opts;
    opts.styles = &styles;
    opts.controls = &registry;
    opts.mode = 0;
    // The text is held in a named string so that the cursor reads from storage that lasts through
    // LoadBoxText.
    const std::string own = copy.Copy()->Text();
    MarkupCursor cursor{own, 0};
    MarkupReader::BoxText text = MarkupReader::LoadBoxText({}, cursor, {}, nullptr, opts);

    const int replaced = PageFind::ReplaceAll(&text.paragraphs, word, replacement, options);
    // No replacement means no store: the copy is discarded and the page keeps its stored text.
    if (replaced == 0) {
        copy.Discard();
        return 0;
    }
    copy.Copy()->SetText(MarkupWriter::SaveBoxText(text.paragraphs, text.headerCount, text.footerCount));
    // A failed store is reported as 0 replacements, and the working copy is discarded.
    if (copy.Store(true) != PageWorkingCopy::StoreResult::Stored) {
        copy.Discard();
        return 0;
    }
    return replaced;
}

std::vector<HypertextReplace::PageCount> HypertextReplace::Run(TUVAset& doc, std::string_view word,
                                                               std::string_view replacement, int options)
{
    std::vector<PageCount> changed;
    if (word.empty())
        return changed;
    // Every index from 0 to the count is visited; RunOnPage passes over missing and deleted pages,
    // and only pages with at least one replacement are listed.
    const int pages = doc.ObjectCount(testoHtml);
    for (int i = 0; i < pages; ++i) {
        if (const int n = RunOnPage(doc, i, word, replacement, options))
            changed.push_back({i, n});
    }
    return changed;
}

} // namespace quor
