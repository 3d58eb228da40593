// PageRenumbering.cpp: old numbers of a page view to new ones through the
// document objects they stand for.
#include "core/textengine/PageRenumbering.h"

namespace quor {

// openedLinks maps a document link to the local value it was given; it is turned around here into
// local index -> document link. Entries whose local value is not of the local link kind are
// dropped.
PageNumbers PageRenumbering::FromOpened(const std::map<ObjectRef, ObjectRef>& openedLinks,
                                        const std::map<int, ObjectRef>& shownSources, int boxNumber,
                                        int nextNumber, int page)
{
    PageNumbers n;
    for (const auto& [global, local] : openedLinks)
        if (RefKind(local) == kLocalLinkKind)
            n.links[RefIndex(local)] = global;
    n.objects = shownSources;
    n.boxNumber = boxNumber;
    n.nextNumber = nextNumber;
    n.page = page;
    n.valid = true;
    return n;
}

// Appends to `links` and `controls` without clearing them, so the caller gets the pairs added to
// whatever they already hold. A document object named before but not after gets no pair. Entries
// whose reference is kNoRef are left out of the lookup tables, so a before entry holding kNoRef
// never finds a match either.
void PageRenumbering::Maps(const PageNumbers& before, const PageNumbers& after, RefTranslation& links,
                           RefTranslation& controls)
{
    std::map<ObjectRef, int> linkAfter, objectAfter;
    for (const auto& [index, ref] : after.links)
        if (ref != kNoRef)
            linkAfter.emplace(ref, index);
    for (const auto& [number, ref] : after.objects)
        if (ref != kNoRef)
            objectAfter.emplace(ref, number);
    // Before and after link values are rebuilt whole from their indexes with the local link kind,
    // so both sides of a pair have the same form.
    for (const auto& [index, ref] : before.links) {
        auto it = linkAfter.find(ref);
        if (it == linkAfter.end())
            continue;
        links.from.push_back(MakeRef(kLocalLinkKind, index));
        links.to.push_back(MakeRef(kLocalLinkKind, it->second));
    }
    for (const auto& [number, ref] : before.objects) {
        auto it = objectAfter.find(ref);
        if (it == objectAfter.end())
            continue;
        controls.from.push_back(number);
        controls.to.push_back(it->second);
    }
    // The box is paired only when both showings registered one (-1 means none).
    if (before.boxNumber >= 0 && after.boxNumber >= 0) {
        controls.from.push_back(before.boxNumber);
        controls.to.push_back(after.boxNumber);
    }
}

} // namespace quor
