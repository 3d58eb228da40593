// ClipboardStreamFuzz.cpp: arbitrary bytes pasted into a page as each clipboard
// format is (the first byte chooses): the private object stream, a click area,
// plain text (also as a wrapper takes it) and RTF. Whatever is accepted is
// stored with the page, the hypertext saved and loaded again; the loaded page
// must hold no working-copy tags and every object it names must exist.
#include "core/base/RecordingMessages.h"
#include "core/composition/objects/ClickAreas.h"
#include "core/conversion/rtf/TUVAtortf.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/clipboard/ObjectStream.h"
#include "core/model/clipboard/WorkingCopyStreamSide.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

namespace {

using namespace quor;

// Returns false when the bytes do not parse as an object stream against doc; otherwise the parsed
// objects are applied through the working copy, and the markup this yields is appended to the
// copy's page text.
bool PasteStream(std::span<const std::uint8_t> bytes, TUVAset& doc, PageWorkingCopy& copy, bool sameText)
{
    WorkingCopyStreamSide side(doc, copy);
    auto parsed = ObjectStream::Parse(bytes, doc);
    if (!parsed)
        return false;
    const PastedMarkup pasted = ObjectStream::Apply(*parsed, side, {.sameText = sameText});
    std::string text = copy.Copy()->Text();
    // The text is cut to the length that MarkupLength reports, so the pasted markup joins straight
    // onto the page's markup and not onto whatever trails it.
    text.resize(PageRefRewriter::MarkupLength(text));
    copy.Copy()->SetText(text + pasted.markup);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // With no first byte there is no format to choose, so empty input is skipped.
    if (size < 1)
        return 0;
    // The path is built once per process, with the process id keeping parallel fuzzers apart; each
    // run removes it again at the end.
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("ClipboardStreamFuzz-" + std::to_string(getpid()) + ".uva")).string();
    // The low three bits choose the format: 0 and 1 are the object stream (1 with sameText), 2 a
    // click area, 3 and 4 plain text, and 5 to 7 RTF; bit 8 is read only by case 2.
    const int format = data[0] & 7;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    RecordingMessages messages;
    TUVAset doc;
    doc.SetMessages(&messages);
    doc.NewDocument();
    // A page with a picture placement, which a pasted area goes onto.
    auto placement = TUVAoggetto::CreateCleared(&doc, immagineNew);
    placement->MarkInUse();
    placement->SetI16(19, 50);
    placement->SetI16(21, 40);
    const ObjectRef placementRef = doc.Register(std::move(placement))->GetRef();
    auto page = TUVAoggetto::CreateCleared(&doc, testoHtml);
    page->MarkInUse();
    TUVAtesto* stored = static_cast<TUVAtesto*>(doc.Register(std::move(page)));
    stored->SetText("<Z S0 >before" + RefTag(placementRef));

    const int pageIndex = stored->Index();   // storing replaces the page object
    PageWorkingCopy copy(doc);
    if (!copy.Open(pageIndex))
        std::abort();
    int shownPlacement = -1;
    // The callback gives the shown object the number 3 and records it; if it is never called,
    // shownPlacement stays -1.
    copy.ShowObjects([&](TUVAoggetto&) { return shownPlacement = 3; });

    switch (format) {
    case 0:
    case 1:
        // A stream that does not parse is allowed here, so the result is ignored.
        PasteStream(bytes, doc, copy, format == 1);
        break;
    case 2: {
        const auto area = DecodeZoneStream(bytes);
        TUVAoggetto* shown = copy.ShownObject(shownPlacement);
        if (!area || !shown)
            break;
        std::vector<ClickArea> areas = ReadClickAreas(*shown);
        const ClickArea placed = PlacePastedZone(*area, (data[0] & 8) != 0, shown->I16(19), shown->I16(21));
        // Whatever the pasted area's numbers, placement must keep it inside the 50 by 40 picture.
        if (placed.left < 0 || placed.top < 0 || placed.left + placed.width > 50 || placed.top + placed.height > 40)
            std::abort();
        // When no more areas may be added, the placed area is dropped, though it was still checked
        // above.
        if (CanAddClickArea(areas.size())) {
            areas.push_back(placed);
            WriteClickAreas(*shown, areas);
        }
        break;
    }
    case 3:
    case 4: {
        TUVAtoTxt txt;
        txt.LinkedUVAset = &doc;
        std::string stream;
        // Only input that the converter accepts is pasted.
        if (txt.ConvertToMarkup(text, stream, format == 4, 0))
            if (!PasteStream(std::span(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()), doc,
                             copy, false))
                std::abort();   // our own converter's streams always read
        break;
    }
    default: {
        TUVAtortf rtf;
        rtf.LinkedUVAset = &doc;
        std::string stream;
        if (rtf.ConvertToMarkup(text, stream, false, 0))
            if (!PasteStream(std::span(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()), doc,
                             copy, false))
                std::abort();
        break;
    }
    }

    // Storing must succeed whatever was pasted.
    if (copy.Store(true) != PageWorkingCopy::StoreResult::Stored)
        std::abort();
    if (!doc.SaveToFile(file))
        std::abort();
    TUVAset back;
    back.SetMessages(&messages);
    if (back.LoadFromFile(file).status != LoadStatus::Ok)
        std::abort();
    // The index kept from before storing finds the same page in the loaded copy.
    TUVAtesto* again = back.GetPage(pageIndex);
    if (!again)
        std::abort();
    // Refs to nothing, to pages and to genLink are skipped; local link and object kinds are
    // working-copy tags and must not survive, and any other ref must name an object that exists.
    for (const RefTagSite& site : PageRefRewriter::FindTags(again->Text())) {
        const int kind = RefKind(site.ref);
        if (site.ref == kNoRef || kind == testoHtml || kind == genLink)
            continue;
        if (kind == kLocalLinkKind || kind == kLocalObjectKind || !back.GetObjectByRef(site.ref))
            std::abort();
    }
    std::filesystem::remove(file);
    // The backup is removed too, so no run sees files left by the one before.
    std::filesystem::remove(file + ".bak");
    return 0;
}
