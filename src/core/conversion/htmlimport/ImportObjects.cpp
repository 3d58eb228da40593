// ImportObjects.cpp: registering the objects of an import run.
#include "core/conversion/htmlimport/ImportObjects.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/links/LinkOperations.h"
#include "core/model/records/AddressLinkRecord.h"
#include "core/model/records/KeywordRecord.h"
#include "core/model/records/SpecialLinkRecord.h"

#include <algorithm>
#include <vector>

namespace quor::htmlimport {

namespace {

constexpr std::size_t kAddressCap = records::AddressLinkRecord::kAddressCap;
constexpr std::size_t kKeywordCap = records::KeywordRecord::kTextCap;

} // namespace

ImportObjects::ImportObjects(TUVAset& doc) : m_doc(doc) {}

std::unique_ptr<TUVAoggetto> ImportObjects::New(int kind) const
{
    auto obj = TUVAoggetto::CreateCleared(&m_doc, kind);
    // The object is built against m_doc but is not in any of its lists until Register is called.
    obj->MarkInUse();
    return obj;
}

TUVAoggetto* ImportObjects::Register(std::unique_ptr<TUVAoggetto> object)
{
    // A null object or a kind outside 0 to none is refused without touching the hint.
    if (!object)
        return nullptr;
    const int kind = object->Kind();
    if (kind < 0 || kind >= none)
        return nullptr;
    const auto& list = m_doc.List(kind);
    std::size_t& first = m_firstFree[static_cast<std::size_t>(kind)];
    // The hint is clamped to the list size. A slot is taken only when it holds an object marked
    // deleted; null slots are passed over. For a list [live, deleted, live] and a hint of 0 the
    // slot is 1; with no such slot, slot equals the size and the object goes at the end.
    std::size_t slot = std::min(first, list.size());
    while (slot < list.size() && !(list[slot] && list[slot]->IsDeleted()))
        ++slot;
    // The pointer is kept before the call because `object` is handed to RegisterObject.
    TUVAoggetto* raw = object.get();
    // On refusal the hint stays where it was, so the same slot is tried again next time.
    if (m_doc.RegisterObject(kind, static_cast<int>(slot), object) < 0)
        return nullptr;
    // The slots from the old hint up to `slot` were checked and are not free, so the next search
    // starts after the one just taken.
    first = slot + 1;
    ++m_registered;
    return raw;
}

void ImportObjects::Freed(int kind, int index)
{
    // This only ever lowers the hint: a hint of 10 and Freed(kind, 3) give 3. A bad kind or a
    // negative index is ignored.
    if (kind >= 0 && kind < none && index >= 0)
        m_firstFree[static_cast<std::size_t>(kind)] =
            std::min(m_firstFree[static_cast<std::size_t>(kind)], static_cast<std::size_t>(index));
}

ObjectRef ImportObjects::AddressLink(std::string_view address)
{
    // The address is cut before lookup, so two addresses that agree in their first kAddressCap
    // characters share one link.
    const std::string key(address.substr(0, kAddressCap));
    // The existing live links are indexed once, on the first call; emplace keeps the first of
    // equal names, which is the lowest index.
    if (!m_addressesIndexed) {
        const auto& list = m_doc.List(internetLink);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] && !list[i]->IsDeleted())
                m_addresses.emplace(list[i]->GetName(), list[i]->GetRef());
        }
        m_addressesIndexed = true;
    }
    if (const auto it = m_addresses.find(key); it != m_addresses.end()) {
        const TUVAoggetto* existing = m_doc.GetObjectByRef(it->second);
        // The cached link may have been deleted or renamed since; in that case a new one is made
        // and replaces the entry.
        if (existing && !existing->IsDeleted() && existing->GetName() == key)
            return it->second;
    }
    TUVAoggetto* link = Register(links::NewInternetLink(m_doc, key));
    // A refused link is not cached, so a later call tries again.
    if (!link)
        return kNoRef;
    m_addresses[key] = link->GetRef();
    return link->GetRef();
}

ObjectRef ImportObjects::AutoImportLink(const std::string& path)
{
    // This cache holds only the links made in this run, keyed by the exact path string; a live
    // cached link is reused without checking its content.
    if (const auto it = m_autoImports.find(path); it != m_autoImports.end()) {
        const TUVAoggetto* existing = m_doc.GetObjectByRef(it->second);
        if (existing && !existing->IsDeleted())
            return it->second;
    }
    auto obj = New(speclink);
    records::SpecialLinkRecord rec(obj->Record().data());
    rec.SetSubKind(records::SpecialLinkRecord::kAutoImport);
    rec.SetAnchor(-1);
    // The content is the bytes of the path with no terminator added.
    obj->SetContentBytes(std::vector<std::uint8_t>(path.begin(), path.end()));
    TUVAoggetto* link = Register(std::move(obj));
    if (!link)
        return kNoRef;
    m_autoImports[path] = link->GetRef();
    return link->GetRef();
}

int ImportObjects::Keyword(std::string_view text)
{
    const std::string key(text.substr(0, kKeywordCap));
    // Both are tested after cutting, so a text that is "-" or empty once cut gets no keyword.
    if (key.empty() || key == "-")
        return -1;
    if (!m_keywordsIndexed) {
        const auto& list = m_doc.List(keyword);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] && !list[i]->IsDeleted())
                m_keywords.emplace(list[i]->GetName(), static_cast<int>(i));
        }
        m_keywordsIndexed = true;
    }
    if (const auto it = m_keywords.find(key); it != m_keywords.end()) {
        const TUVAoggetto* existing = m_doc.GetObject(keyword, it->second);
        // The name is checked again because the object at that index may have been replaced since
        // it was cached.
        if (existing && !existing->IsDeleted() && existing->GetName() == key)
            return it->second;
    }
    // This is the same sequence as New: the record text must be set on the cleared object before
    // it is registered.
    auto obj = TUVAoggetto::CreateCleared(&m_doc, keyword);
    records::KeywordRecord(obj->Record().data()).SetText(key);
    obj->MarkInUse();
    TUVAoggetto* kw = Register(std::move(obj));
    if (!kw)
        return -1;
    m_keywords[key] = kw->Index();
    return kw->Index();
}

} // namespace quor::htmlimport
