// TUVAbackup.h: base of the undo records. A record never holds a pointer to the
// control it concerns (controls are rebuilt whenever a page is shown again):
// it names the control by a chain of registry numbers, from the control up to
// its page view and frame set, and the page the view showed when it was made.
#pragma once

#include "core/model/TUVAundoIndiciList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quor {

class TUVAset;
struct RefTranslation;

// Shown when a record's frame set, or its page view, is no longer registered.
inline constexpr const char* kUndoChainFrameSetMissing = "Errore nella catena undo list!";
inline constexpr const char* kUndoChainPageViewMissing = "Error in undo list chain!";

enum class BackupKind { Undo, Redo };

// What a restored record asks to be focused.
struct UndoFocus {
    IRegistryEntry* control = nullptr; // a box or an object control; null: none
    int areaSlot = -1;                 // an image's click area to select, -1 none
    IRegistryEntry* view = nullptr;    // the page view that changed, if any
};

class TUVAbackup {
public:
    TUVAbackup(TUVAset* set, std::string caption);
    virtual ~TUVAbackup();
    TUVAbackup(const TUVAbackup&) = delete;
    TUVAbackup& operator=(const TUVAbackup&) = delete;

    const std::string& Caption() const { return m_caption; }
    BackupKind Kind() const { return m_kind; }
    TUVAset* Set() const { return m_set; }

    // Registry chain, innermost first: control, page view, frame set. A chain
    // of one number names a frame set, of two a page view.
    const std::vector<int>& Chain() const { return m_chain; }
    void SetChain(std::vector<int> chain) { m_chain = std::move(chain); }
    // The document page the page view showed when the record was made (-1 a
    // page never stored). A view that shows another page now restores nothing.
    int Page() const { return m_page; }
    void SetPage(int page) { m_page = page; }
    int FrameSetNumber() const { return m_chain.empty() ? -1 : m_chain.back(); }
    int PageViewNumber() const { return m_chain.size() < 2 ? -1 : m_chain[m_chain.size() - 2]; }

    // Puts back what the record saved; what should get the focus, or none.
    // A record whose control cannot be found restores nothing.
    virtual UndoFocus Restore() = 0;
    // Bytes of saved data the record holds (not counting the object itself).
    virtual std::size_t HeldBytes() const { return 0; }
    // The page was stored and shown again: its local link values (whole
    // values, 0x6F000000 + i) and control numbers changed as the maps say.
    // False when the record cannot follow (it is then dropped).
    virtual bool Renumber(const RefTranslation& links, const RefTranslation& controls) { return false; }

protected:
    // Follows the chain through the hypertext's registries. A missing frame set
    // shows kUndoChainFrameSetMissing, a missing page view (in a chain of
    // three) kUndoChainPageViewMissing; both give null, and so does a free
    // control number or a view that shows another page now.
    // `view` receives the page view on the way.
    IRegistryEntry* FindControl(IRegistryEntry** view = nullptr) const;
    // The page view the chain names (null when missing, with the errors above).
    IRegistryEntry* FindPageView() const;

private:
    TUVAset* m_set;
    std::string m_caption;
    BackupKind m_kind = BackupKind::Undo;
    std::vector<int> m_chain;
    int m_page = -1;
};

} // namespace quor
