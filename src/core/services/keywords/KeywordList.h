// KeywordList.h: the hypertext's global keywords (kind 4, addressed by their
// index) and the 20 keyword slots of every page: making, renaming and
// deleting keywords, and adding them to and taking them from pages.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class TUVAset;
class TUVAtesto;

class KeywordList {
public:
    static constexpr int kSlots = 20;
    static constexpr std::size_t kNameCapacity = 79;
    static constexpr int kEmptySlot = -1;

    explicit KeywordList(TUVAset& doc) : m_doc(doc) {}

    // The name as a keyword stores it (cut to its 79 characters); nothing for
    // a name that cannot be one: empty, or "-", which marks a deleted keyword.
    static std::optional<std::string> StoredName(std::string_view name);

    // The name of the live keyword `index`; nothing for a deleted or missing one.
    std::optional<std::string> Name(int index) const;
    // Indexes of the live keywords, ascending.
    std::vector<int> Live() const;
    // The live keyword named exactly `name` (as stored), or -1.
    int Find(std::string_view name) const;
    // The first live keyword whose name equals `name` ignoring case
    // (Windows-1252 folding), or -1.
    int FindIgnoringCase(std::string_view name) const;

    // A new global keyword. A live keyword with the same stored name is used
    // instead (created false); otherwise the keyword takes the first deleted
    // slot of the list, or goes at its end. index -1: the name was refused.
    struct AddResult {
        int index = -1;
        bool created = false;
    };
    AddResult Add(std::string_view name);
    // Renames a live keyword; false (nothing changed) for a refused name or a
    // keyword that is not live.
    bool Rename(int index, std::string_view name);
    // Deletes a live keyword: every slot holding it is emptied in every page
    // of the hypertext (deleted ones too, so that a keyword made later in
    // the freed slot never lands on them) and in `openCopies` (working copies
    // of pages open in an editor, stored back later); then the keyword
    // becomes "-", so the indexes of the others stay. Returns false when
    // `index` names no live keyword.
    bool Delete(int index, std::span<TUVAtesto* const> openCopies = {});

    // --- a page's slots ---
    static bool PageHas(const TUVAtesto& page, int index);
    // Puts `index` in the page's first empty slot; false when the page holds
    // it already or has no empty slot (the slots stay as they were).
    static bool AddToPage(TUVAtesto& page, int index);
    static void ClearSlot(TUVAtesto& page, int slot);
    // Empties every slot of the page holding `index`; returns how many.
    static int RemoveFromPage(TUVAtesto& page, int index);

    struct PageKeyword {
        int slot = 0;
        int index = 0;
        std::string name;
    };
    // The page's keywords, slot by slot; a slot whose index names no live
    // keyword is passed over.
    std::vector<PageKeyword> PageKeywords(const TUVAtesto& page) const;
    // Live pages one of whose slots holds `index`, ascending.
    std::vector<int> PagesWith(int index) const;

private:
    TUVAset& m_doc;
};

} // namespace quor
