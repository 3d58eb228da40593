// PageStreamSide.cpp: the object stream's ends over a page view.
#include "gui/composition/frames/PageStreamSide.h"

#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAtesto.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/IPageObjectControl.h"
#include "gui/textengine/TUVAbox.h"

namespace quor {

namespace {
// AddLocalLink refuses a new link once the working copy already holds this many local links.
constexpr std::size_t kMaxLocal = 0xFFFFFF;
}

PageStreamSide::PageStreamSide(TUVApage& page, TUVAbox* box) : m_page(page), m_box(box) {}

TUVApage* PageStreamSide::PageOf(const QWidget* box)
{
    // The search starts at the box's parent, so the first TUVApage ancestor is returned. For a
    // cell's box, that ancestor lies past the table.
    for (QWidget* w = box ? box->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* page = qobject_cast<TUVApage*>(w))
            return page;
    return nullptr;
}

// Dereferences the page's document without a check, so the page must have one.
TUVAset& PageStreamSide::Document() { return *m_page.FrameSetDocument(); }

TUVAoggetto* PageStreamSide::LocalLink(int i)
{
    PageWorkingCopy* copy = m_page.WorkingCopy();
    TUVAtesto* text = copy ? copy->Copy() : nullptr;
    // A missing working copy, a negative index or one past the end gives null.
    if (!text || i < 0 || static_cast<std::size_t>(i) >= text->LocalLinks.size())
        return nullptr;
    return text->LocalLinks[static_cast<std::size_t>(i)].get();
}

TUVAoggetto* PageStreamSide::ShownObject(int number)
{
    PageWorkingCopy* copy = m_page.WorkingCopy();
    if (!copy)
        return nullptr;
    // The control writes what it shows into the working copy first, so the object returned
    // includes edits made in the control.
    if (IPageObjectControl* control = m_page.Control(number))
        control->StoreObject();   // the copy takes what the control shows now
    return copy->ShownObject(number);
}

ObjectRef PageStreamSide::AddLocalLink(std::unique_ptr<TUVAoggetto> link)
{
    PageWorkingCopy* copy = m_page.WorkingCopy();
    TUVAtesto* text = copy ? copy->Copy() : nullptr;
    if (!text || !link || text->LocalLinks.size() >= kMaxLocal)
        return kNoRef;
    // The reference comes from the index the link is about to take. For example, with three links
    // already held, the new one gets LocalLinkRef(3).
    const ObjectRef value = LocalLinkRef(static_cast<int>(text->LocalLinks.size()));
    // The owner and local reference are set before the link joins the list, which then owns it.
    link->SetOwner(&Document());
    link->SetLocalRef(value);
    text->LocalLinks.push_back(std::move(link));
    return value;
}

int PageStreamSide::ShowObject(std::unique_ptr<TUVAoggetto> object)
{
    // With no box there is nowhere to create a control, so -1 is returned and the object is
    // dropped.
    if (!m_box || !object)
        return -1;
    object->SetOwner(&Document());
    return m_page.ShowObject(std::move(object), *m_box);
}

} // namespace quor
