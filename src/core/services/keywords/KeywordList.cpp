// KeywordList.cpp
#include "core/services/keywords/KeywordList.h"

#include "core/model/AnsiCase.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"

namespace quor {

namespace {

std::size_t SlotOffset(int slot)
{
    // Slots are 4-byte integers from page::kKeywords on, so slot 3 lies at kKeywords plus 12.
    return page::kKeywords + 4 * static_cast<std::size_t>(slot);
}

} // namespace

std::optional<std::string> KeywordList::StoredName(std::string_view name)
{
    // The name is cut before it is checked, so a name longer than 79 characters is stored and
    // compared by its first 79.
    const std::string cut(name.substr(0, kNameCapacity));
    if (cut.empty() || cut == "-")
        return std::nullopt;
    return cut;
}

std::optional<std::string> KeywordList::Name(int index) const
{
    const TUVAoggetto* k = m_doc.GetObject(keyword, index);
    if (!k || k->IsDeleted())
        return std::nullopt;
    return k->GetName();
}

std::vector<int> KeywordList::Live() const
{
    std::vector<int> out;
    for (int i = 0; i < m_doc.ObjectCount(keyword); ++i)
        if (Name(i))
            out.push_back(i);
    return out;
}

int KeywordList::Find(std::string_view name) const
{
    const auto stored = StoredName(name);
    if (!stored)
        return -1;
    for (int i : Live())
        if (*Name(i) == *stored)
            return i;
    return -1;
}

int KeywordList::FindIgnoringCase(std::string_view name) const
{
    // The name is not cut here: it is lowered whole and compared with each lowered live name.
    const std::string wanted = AnsiLower(name);
    for (int i : Live())
        if (AnsiLower(*Name(i)) == wanted)
            return i;
    return -1;
}

KeywordList::AddResult KeywordList::Add(std::string_view name)
{
    const auto stored = StoredName(name);
    if (!stored)
        return {};
    // An existing live keyword with the same stored name is returned instead of making a
    // duplicate.
    if (const int existing = Find(*stored); existing >= 0)
        return {existing, false};
    auto k = TUVAoggetto::CreateCleared(&m_doc, keyword);
    k->SetName(*stored);
    k->MarkInUse();
    TUVAoggetto* registered = m_doc.Register(std::move(k));
    // A failed registration reports index -1, the same as a refused name.
    if (!registered)
        return {};
    return {registered->Index(), true};
}

bool KeywordList::Rename(int index, std::string_view name)
{
    const auto stored = StoredName(name);
    TUVAoggetto* k = m_doc.GetObject(keyword, index);
    if (!stored || !k || k->IsDeleted())
        return false;
    // The document is marked modified only when the name really changes; renaming to the same name
    // still returns true.
    if (k->GetName() != *stored) {
        k->SetName(*stored);
        m_doc.SetModified(true);
    }
    return true;
}

bool KeywordList::Delete(int index, std::span<TUVAtesto* const> openCopies)
{
    TUVAoggetto* k = m_doc.GetObject(keyword, index);
    if (!k || k->IsDeleted())
        return false;
    // Slots are emptied in every page the document returns and in the open working copies, so
    // storing those copies back does not bring the keyword back. The keyword itself is cleared
    // only afterwards.
    for (int i = 0; i < m_doc.ObjectCount(testoHtml); ++i)
        if (TUVAtesto* page = m_doc.GetPage(i))
            RemoveFromPage(*page, index);
    for (TUVAtesto* copy : openCopies)
        if (copy)
            RemoveFromPage(*copy, index);
    k->Clear();
    m_doc.SetModified(true);
    return true;
}

bool KeywordList::PageHas(const TUVAtesto& page, int index)
{
    for (int s = 0; s < kSlots; ++s)
        if (page.I32(SlotOffset(s)) == index)
            return true;
    return false;
}

bool KeywordList::AddToPage(TUVAtesto& page, int index)
{
    // A negative index is refused because -1 marks an empty slot.
    if (index < 0 || PageHas(page, index))
        return false;
    for (int s = 0; s < kSlots; ++s) {
        // The first empty slot in slot order is taken; when all 20 are filled, the page stays as
        // it was.
        if (page.I32(SlotOffset(s)) == kEmptySlot) {
            page.SetI32(SlotOffset(s), index);
            return true;
        }
    }
    return false;
}

void KeywordList::ClearSlot(TUVAtesto& page, int slot)
{
    // A slot number outside 0..19 is ignored.
    if (slot >= 0 && slot < kSlots)
        page.SetI32(SlotOffset(slot), kEmptySlot);
}

int KeywordList::RemoveFromPage(TUVAtesto& page, int index)
{
    int removed = 0;
    for (int s = 0; s < kSlots; ++s) {
        // Every matching slot is emptied and counted, so a page holding the index twice reports 2.
        if (page.I32(SlotOffset(s)) == index) {
            page.SetI32(SlotOffset(s), kEmptySlot);
            ++removed;
        }
    }
    return removed;
}

std::vector<KeywordList::PageKeyword> KeywordList::PageKeywords(const TUVAtesto& page) const
{
    std::vector<PageKeyword> out;
    for (int s = 0; s < kSlots; ++s) {
        const int k = page.I32(SlotOffset(s));
        if (k == kEmptySlot)
            continue;
        // A slot whose index names a deleted or missing keyword is skipped; the slot itself is
        // left unchanged.
        if (auto name = Name(k))
            out.push_back({s, k, std::move(*name)});
    }
    return out;
}

std::vector<int> KeywordList::PagesWith(int index) const
{
    std::vector<int> out;
    // A negative index would match every empty slot, so it yields no pages.
    if (index < 0)
        return out;
    for (int i = 0; i < m_doc.ObjectCount(testoHtml); ++i) {
        const TUVAtesto* page = m_doc.GetPage(i);
        // Deleted pages are left out here, unlike in Delete.
        if (page && !page->IsDeleted() && PageHas(*page, index))
            out.push_back(i);
    }
    return out;
}

} // namespace quor
