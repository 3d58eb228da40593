// ImportPageMaker.cpp: new import pages.
#include "core/conversion/text/ImportPageMaker.h"

#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"

namespace quor {

ImportPageMaker::ImportPageMaker(TUVAset& doc, std::int32_t backgroundColour, std::int32_t backgroundPicture)
    : m_doc(doc), m_colour(backgroundColour), m_picture(backgroundPicture)
{
}

TUVAtesto* ImportPageMaker::NewPage(std::string_view markup)
{
    const auto& list = m_doc.List(testoHtml);
    int slot = static_cast<int>(list.size());
    // Null entries are passed over. The first deleted entry from m_searchFrom on is reused;
    // otherwise slot stays at list.size() and the page is appended.
    for (int i = m_searchFrom; i < static_cast<int>(list.size()); ++i) {
        const auto& obj = list[static_cast<std::size_t>(i)];
        if (obj && obj->IsDeleted()) {
            slot = i;
            break;
        }
    }
    // A slot number larger than kIndexMask could not be carried in the index bits of an object
    // reference, so the page is refused.
    if (slot > static_cast<int>(kIndexMask))
        return nullptr;
    std::unique_ptr<TUVAoggetto> obj = TUVAoggetto::CreateCleared(&m_doc, testoHtml);
    obj->MarkInUse();
    obj->SetI32(page::kBackgroundColour, m_colour);
    obj->SetI32(page::kBackgroundImage, m_picture);
    auto* page = static_cast<TUVAtesto*>(obj.get());
    page->SetText(markup);
    // When registration fails, nullptr is returned and m_searchFrom is left unchanged, so the next
    // page tries the same slot.
    if (m_doc.RegisterObject(testoHtml, slot, obj) < 0)
        return nullptr;
    m_searchFrom = slot + 1;
    return page;
}

} // namespace quor
