/*
 * Works links against a loaded document: it makes new address-link objects, reads anchor numbers
 * out of a page's stored text, and rewrites automatic-import special links into references to the
 * pages they name. ResolveAutoImports first builds one upper-case name index of live pages. It
 * then walks each live page's text through PageRefRewriter. A tag that points at an
 * automatic-import link is swapped for the page reference, and the link fields of other tagged
 * objects are resolved in place through ResolveLinkFields. A page's text is written back only when
 * one of its tags changed.
 */
#include "core/model/links/LinkOperations.h"

#include "core/model/AnsiCase.h"
#include "core/model/ObjectKind.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/links/AddressKind.h"
#include "core/model/records/AddressLinkRecord.h"
#include "core/model/records/ButtonRecord.h"
#include "core/model/records/PlacementRecord.h"
#include "core/model/records/ShortObjectRecord.h"
#include "core/model/records/SpecialLinkRecord.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

namespace quor::links {

std::unique_ptr<TUVAoggetto> NewInternetLink(TUVAset& doc, std::string_view address)
{
    // The object starts cleared and is marked in use before its record is filled; the caller owns
    // the result, and nothing here adds it to doc.
    auto link = TUVAoggetto::CreateCleared(&doc, internetLink);
    link->MarkInUse();
    records::AddressLinkRecord rec(link->Record().data());
    rec.SetAddress(address);
    // The sub-kind is told from rec.Address(), the text as stored, not from `address`; an address
    // with none of the known prefixes gets kPlainAddress.
    rec.SetSubKind(AddressSubKind(rec.Address(), kPlainAddress));
    return link;
}

QuorLink ParseQuorLink(const TUVAset& doc, std::string_view address)
{
    return ParseQuorLink(address, doc.UVAFileName(), doc.GetCoverPage());
}

std::vector<int> AnchorNumbers(const TUVAset& doc, std::string_view pageText)
{
    std::vector<int> numbers;
    // Only short-object tags count. A tag whose object is missing, deleted or not an anchor is
    // skipped, and an anchor tagged twice gives its number twice.
    for (const RefTagSite& site : PageRefRewriter::FindTags(pageText)) {
        if (RefKind(site.ref) != shortObj)
            continue;
        const TUVAoggetto* obj = doc.GetObjectByRef(site.ref);
        if (obj && !obj->IsDeleted() && obj->SubKind() == records::ShortObjectRecord::kAnchor)
            numbers.push_back(records::ConstShortObjectRecord(obj->Record().data()).Value());
    }
    return numbers;
}

int NextAnchorNumber(const std::vector<int>& anchorNumbers)
{
    // Starting at 0 makes an empty list give 0 and keeps negative numbers from lowering the
    // result: {3, 7} gives 8, and {-4} gives 0.
    int next = 0;
    for (int n : anchorNumbers)
        next = std::max(next, n + 1);
    return next;
}

namespace {

bool IsTaggedKindExamined(int kind)
{
    // The kinds whose tags ResolveAutoImports looks up: speclink, shortObj, immagineNew and each
    // kind from inputStat through multiMedia.
    return kind == speclink || kind == shortObj || kind == immagineNew || (kind >= inputStat && kind <= multiMedia);
}

// Upper-case page name -> the first live page of that name, in index order
// (what FindPageByName finds), made once for a whole resolution pass.
using PageNames = std::unordered_map<std::string, ObjectRef>;

PageNames PagesByName(const TUVAset& doc)
{
    PageNames names;
    for (const auto& slot : doc.List(testoHtml)) {
        // The dynamic_cast makes an empty slot, or one that is not a TUVAtesto, fall out of the
        // index.
        auto* page = dynamic_cast<TUVAtesto*>(slot.get());
        if (page && !page->IsDeleted())
            names.emplace(AnsiUpper(page->CachedName()), page->GetRef());
    }
    return names;
}

// The page an automatic-import link names, or nullopt when `ref` is not such a
// link or it names no page; -1 when `ref` is a special link that does not exist.
std::optional<ObjectRef> Resolve(TUVAset& doc, const PageNames& pages, ObjectRef ref)
{
    if (ref == kNoRef || RefKind(ref) != speclink)
        return std::nullopt;
    TUVAoggetto* link = doc.GetObjectByRef(ref);
    // A special-link reference with no object behind it gives kNoRef, so ResolveField overwrites
    // the dangling field with -1.
    if (!link)
        return kNoRef;
    if (link->IsDeleted() || link->SubKind() != records::SpecialLinkRecord::kAutoImport)
        return std::nullopt;
    // Both sides are compared in upper case: content text "Intro" finds a page whose cached name
    // is "INTRO" or "intro".
    const auto page = pages.find(AnsiUpper(link->ContentText()));
    if (page == pages.end())
        return std::nullopt;
    return page->second;
}

void ResolveField(TUVAset& doc, const PageNames& pages, TUVAoggetto& obj, std::size_t offset)
{
    // The field is written only when Resolve gives a value; nullopt leaves it as it was.
    if (auto target = Resolve(doc, pages, obj.I32(offset)))
        obj.SetI32(offset, *target);
}

void ResolveLinkFields(TUVAset& doc, const PageNames& pages, TUVAoggetto& obj)
{
    switch (obj.Kind()) {
    case speclink:
        ResolveField(doc, pages, obj, records::SpecialLinkRecord::kTarget);
        break;
    case shortObj:
        // Anchors and link numbers hold numbers, not references, so their value is never resolved.
        if (obj.SubKind() != records::ShortObjectRecord::kAnchor &&
            obj.SubKind() != records::ShortObjectRecord::kLinkNumber)
            ResolveField(doc, pages, obj, records::ShortObjectRecord::kValue);
        break;
    case immagineNew:
        // Zone n's target sits at kZones + n * kZoneSize; for example, zone 2 is at kZones + 2 *
        // kZoneSize.
        for (std::size_t zone = 0; zone < records::PlacementRecord::kZoneCount; ++zone)
            ResolveField(doc, pages, obj, records::PlacementRecord::kZones + records::PlacementRecord::kZoneSize * zone);
        break;
    case bottoneCGI:
        ResolveField(doc, pages, obj, records::ButtonRecord::kLink);
        break;
    default:
        break;
    }
}

} // namespace

void ResolveAutoImports(TUVAset& doc)
{
    // Built once, before any text is touched, so each lookup in the pass is a hash find rather
    // than a scan of the pages.
    const PageNames pages = PagesByName(doc);
    for (const auto& slot : doc.List(testoHtml)) {
        if (!slot || slot->IsDeleted())
            continue;
        auto& page = static_cast<TUVAtesto&>(*slot);
        if (!page.HasContent()) {
            // The explicit length 8 keeps the trailing NUL, which a string_view made from the bare
            // literal would stop before.
            page.SetText(std::string_view("<Z S0 >\0", 8));
            continue;
        }
        std::string text = page.Text();
        bool changed = false;
        PageRefRewriter::RewriteAll(text, [&](const RefTagSite& site) {
            const int kind = RefKind(site.ref);
            if (!IsTaggedKindExamined(kind))
                return site.ref;
            TUVAoggetto* obj = doc.GetObjectByRef(site.ref);
            if (!obj)
                return site.ref;
            // A tag naming an automatic-import link is swapped for the page itself; a link whose
            // name matches no page keeps its tag.
            if (kind == speclink && obj->SubKind() == records::SpecialLinkRecord::kAutoImport) {
                const auto target = Resolve(doc, pages, site.ref);
                if (target && *target != kNoRef) {
                    changed = true;
                    return *target;
                }
                return site.ref;
            }
            // For any other examined object, its own link fields are resolved and its tag stays.
            // If several pages tag the same object, it is resolved again each time, and a field
            // that already holds a page ref is left as it is.
            ResolveLinkFields(doc, pages, *obj);
            return site.ref;
        });
        // Only tag changes mark the text; field changes live in the objects themselves.
        if (changed)
            page.SetText(text);
    }
}

} // namespace quor::links
