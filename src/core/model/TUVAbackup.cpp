// TUVAbackup.cpp: the registry chain of undo records.
#include "core/model/TUVAbackup.h"

#include "core/model/TUVAset.h"

namespace quor {

TUVAbackup::TUVAbackup(TUVAset* set, std::string caption) : m_set(set), m_caption(std::move(caption)) {}

TUVAbackup::~TUVAbackup() = default;

IRegistryEntry* TUVAbackup::FindPageView() const
{
    // A chain of fewer than two numbers names at most a frame set, so there is no page view to
    // look up.
    if (!m_set || m_chain.size() < 2)
        return nullptr;
    IRegistryEntry* frameSet = m_set->EditorRegistry().Get(m_chain.back());
    TUVAundoIndiciList* views = frameSet ? frameSet->SubRegistry() : nullptr;
    if (!views) {
        m_set->Messages().Error(kUndoChainFrameSetMissing);
        return nullptr;
    }
    // The second-to-last number is the page view's number within the frame set's registry.
    IRegistryEntry* view = views->Get(m_chain[m_chain.size() - 2]);
    if (!view || !view->SubRegistry()) {
        // A two-number chain only names a page view, so a missing view is not reported for it.
        if (m_chain.size() >= 3)
            m_set->Messages().Error(kUndoChainPageViewMissing);
        return nullptr;
    }
    // Page views are reused for other pages: a record restores only on its own.
    if (view->ShownPage() != m_page)
        return nullptr;
    return view;
}

IRegistryEntry* TUVAbackup::FindControl(IRegistryEntry** viewOut) const
{
    // A chain needs three numbers before it names a control.
    if (m_chain.size() < 3)
        return nullptr;
    IRegistryEntry* view = FindPageView();
    if (!view)
        return nullptr;
    if (viewOut)
        *viewOut = view;
    // front() is the control's number within the page view's registry.
    return view->SubRegistry()->Get(m_chain.front());
}

} // namespace quor
