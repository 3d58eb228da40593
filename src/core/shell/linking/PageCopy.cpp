/*
 * Copies one page's text and optionally its background into another page, possibly in another
 * hypertext. The source page is opened in a PageWorkingCopy, and its markup is serialised with
 * ObjectStream exactly as a clipboard copy would be, so the objects it refers to travel too. That
 * working copy is discarded. The target page is then opened in its own working copy, the stream is
 * parsed and applied, and the pasted markup is appended (or replaces an empty page). The
 * background is copied directly through the page records, and the target is stored once at the
 * end.
 */
#include "core/shell/linking/PageCopy.h"

#include "core/model/ObjectKind.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/clipboard/ObjectStream.h"
#include "core/model/clipboard/WorkingCopyStreamSide.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/records/PageRecord.h"

#include <vector>

namespace quor {

namespace {

std::string MarkupOf(TUVAtesto& page)
{
    std::string text = page.Text();
    // The text is cut to the length PageRefRewriter::MarkupLength reports, dropping whatever
    // follows the markup.
    text.resize(PageRefRewriter::MarkupLength(text));
    return text;
}

// A text with nothing in it: none at all, or the one empty paragraph of a new page.
bool IsEmptyText(const std::string& markup)
{
    // The comparison uses kEmptyPageText without its last character.
    const std::string_view empty = kEmptyPageText.substr(0, kEmptyPageText.size() - 1);
    return markup.empty() || markup == empty;
}

// Paragraph tags the markup opens ("<Z S" at a paragraph start).
int ParagraphCount(const std::string& markup)
{
    int n = 0;
    // Example: "<Z S1>a<Z S1>b" counts 2. Markup with no such tag still counts as one paragraph.
    for (std::size_t at = markup.find("<Z S"); at != std::string::npos; at = markup.find("<Z S", at + 1))
        ++n;
    return n > 0 ? n : 1;
}

void CopyBackground(TUVAset& source, const TUVAtesto& from, TUVAset& target, TUVAtesto& to)
{
    records::ConstPageRecord src(from.Record().data());
    records::PageRecord dst(to.Record().data());
    to.SetI32(page::kBackgroundColour, static_cast<std::int32_t>(src.BackgroundColour()));
    to.SetU8(page::kFixedBackground, src.FixedBackground() ? 1 : 0);
    const std::int32_t image = src.BackgroundImage();
    // Within one hypertext the image index stays valid, and a negative index means no picture, so
    // both are copied as they are.
    if (&source == &target || image < 0) {
        dst.SetBackgroundImage(image);
        return;
    }
    TUVAoggetto* picture = source.GetObject(immagine, image);
    // A missing or deleted source picture leaves the target without a background picture (-1).
    if (!picture || picture->IsDeleted()) {
        dst.SetBackgroundImage(-1);
        return;
    }
    PictureStore store(target);
    NewImage copy = store.CopyImage(*picture);
    if (!copy) {
        dst.SetBackgroundImage(-1);
        return;
    }
    // A newly created image must be registered in the target to get an index. Otherwise the image
    // CopyImage returned as already present is used.
    TUVAoggetto* kept = copy.created ? target.Register(std::move(copy.created)) : copy.image;
    dst.SetBackgroundImage(kept ? kept->Index() : -1);
}

} // namespace

PageCopyResult CopyPageInto(TUVAset& source, int fromPage, TUVAset& target, int toPage, bool withBackground)
{
    PageCopyResult result;
    // Copying a page into itself would read and write one page through two working copies, so it
    // is refused before anything opens.
    if (&source == &target && fromPage == toPage) {
        result.error = "A page cannot be copied into itself.";
        return result;
    }
    TUVAtesto* from = source.GetPage(fromPage);
    if (!from || from->IsDeleted() || !target.GetPage(toPage)) {
        result.error = "The page to copy is missing.";
        return result;
    }

    // The source's text as the clipboard carries it: through a working copy,
    // so its links and objects travel with it.
    std::vector<std::uint8_t> stream;
    std::string sourceMarkup;
    {
        // The source working copy lives only in this block and is discarded, never stored, so the
        // source page is left unchanged.
        PageWorkingCopy sourceCopy(source);
        if (!sourceCopy.Open(fromPage)) {
            result.error = "The page to copy cannot be read.";
            return result;
        }
        sourceCopy.ShowObjects({});
        sourceMarkup = MarkupOf(*sourceCopy.Copy());
        WorkingCopyStreamSide side(source, sourceCopy);
        if (!IsEmptyText(sourceMarkup))
            stream = ObjectStream::WriteSelection(sourceMarkup, ParagraphCount(sourceMarkup), side, &source != &target);
        sourceCopy.Discard();
    }

    PageWorkingCopy targetCopy(target);
    if (!targetCopy.Open(toPage)) {
        result.error = "The page to paste into cannot be opened.";
        return result;
    }
    targetCopy.ShowObjects({});
    if (!stream.empty()) {
        // A stream that fails to parse pastes nothing, but the background copy and the store still
        // run.
        auto parsed = ObjectStream::Parse(stream, target);
        if (parsed) {
            WorkingCopyStreamSide side(target, targetCopy);
            PastedMarkup pasted = ObjectStream::Apply(*parsed, side);
            if (!pasted.markup.empty()) {
                const std::string before = MarkupOf(*targetCopy.Copy());
                // A new page's lone empty paragraph gives way to the copy.
                targetCopy.Copy()->SetText(IsEmptyText(before) ? pasted.markup : before + pasted.markup);
                result.textPasted = true;
            }
        }
    }
    if (withBackground)
        CopyBackground(source, *from, target, *targetCopy.Copy());
    // The document is marked modified only when the store succeeds.
    result.done = targetCopy.Store(true) == PageWorkingCopy::StoreResult::Stored;
    if (result.done)
        target.SetModified(true);
    else
        result.error = "The page could not be stored.";
    return result;
}

} // namespace quor
