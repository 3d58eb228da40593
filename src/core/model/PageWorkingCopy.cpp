// PageWorkingCopy.cpp: opening a page for editing and storing it back.
#include "core/model/PageWorkingCopy.h"

#include "core/model/HeaderLayout.h"
#include "core/model/ObjectFields.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/TUVAset.h"
#include "core/markup/MarkupEntities.h"

#include <algorithm>

namespace quor {


// Makes an editable copy of a page whose reference tags point at page-local links and objects, and
// later turns those locals back into registered document objects. Open or OpenNew starts a copy
// (Open also copies the header and footer pages read-only); ShowObjects may then move every local
// object into one numbered shown set; Store globalises each local tag, empties the old page and
// its embedded objects, and registers the copy in the page's slot. Discard, which Open, OpenNew,
// Store and the destructor call, resets every member, so a stored or discarded copy leaves nothing
// behind.
PageWorkingCopy::PageWorkingCopy(TUVAset& doc) : m_doc(doc) {}

PageWorkingCopy::~PageWorkingCopy() { Discard(); }

void PageWorkingCopy::Discard()
{
    m_copy.reset();
    m_shownObjects.clear();
    m_storedLinks.clear();
    m_storedObjects.clear();
    m_openedLinks.clear();
    m_localSources.clear();
    m_shownSources.clear();
    m_source = nullptr;
    m_sourceIndex = -1;
    m_isNew = false;
    m_shown = false;
}

bool PageWorkingCopy::Open(int pageIndex)
{
    Discard();
    TUVAtesto* source = m_doc.GetPage(pageIndex);
    if (!source || source->IsDeleted())
        return false;
    // The copy's tags are read as markup: a version-1 text is converted first.
    UpgradeLegacyPageText(*source);
    m_copy = MakeCopy(*source, false);
    m_source = source;
    m_sourceIndex = pageIndex;
    // Only the header and footer pages opened below belong to the copy; whatever Assign carried
    // over is dropped.
    m_copy->HeaderPage.reset();
    m_copy->FooterPage.reset();
    // A page field of -1 means "use the document's global header/footer"; for example field -1 and
    // global 4 give 4. Other values, negative ones included, pass through, and OpenAround rejects
    // the negatives.
    auto around = [&](std::size_t field, int global) -> int {
        const std::int32_t v = source->I32(field);
        if (v == -1)
            return global;
        return v;
    };
    const int headerIndex = around(page::kHeaderPage, header::GlobalHeaderPage(m_doc.Header()));
    const int footerIndex = around(page::kFooterPage, header::GlobalFooterPage(m_doc.Header()));
    if (TUVAtesto* h = OpenAround(headerIndex))
        m_copy->HeaderPage = MakeCopy(*h, true);
    if (TUVAtesto* f = OpenAround(footerIndex))
        m_copy->FooterPage = MakeCopy(*f, true);
    return true;
}

TUVAtesto* PageWorkingCopy::OpenAround(int pageIndex)
{
    // Besides missing and deleted pages, the page being opened is refused, so a page that names
    // itself as header gets no copy of itself.
    if (pageIndex < 0 || pageIndex == m_sourceIndex)
        return nullptr;
    TUVAtesto* p = m_doc.GetPage(pageIndex);
    return p && !p->IsDeleted() ? p : nullptr;
}

void PageWorkingCopy::OpenNew()
{
    Discard();
    auto page = std::make_unique<TUVAtesto>(&m_doc);
    page->Clear();
    page->MarkInUse();
    m_copy = std::move(page);
    // m_sourceIndex stays -1, so Store registers the page in a new slot.
    m_isNew = true;
}

std::unique_ptr<TUVAtesto> PageWorkingCopy::MakeCopy(TUVAtesto& source, bool inHeaderFooter)
{
    auto copy = std::make_unique<TUVAtesto>(&m_doc);
    copy->Assign(source);
    copy->SetRegistered(false);
    copy->SetInHeaderFooter(inHeaderFooter);
    std::string text = copy->Text();
    // An empty text has no tags, so m_openedLinks stays as Discard left it, empty.
    if (text.empty()) {
        copy->MarkInUse();
        return copy;
    }
    // Shared by every link tag and link field of this text, so one document link used several
    // times becomes a single local link.
    std::map<ObjectRef, ObjectRef> linkMap;
    PageRefRewriter::RewriteAll(text, [&](const RefTagSite& site) -> ObjectRef {
        const int kind = RefKind(site.ref);
        if (IsTextLinkKind(kind))
            return LocaliseLink(*copy, site.ref, linkMap, inHeaderFooter);
        if (!IsTextObjectKind(kind))
            return site.ref;
        TUVAoggetto* obj = m_doc.GetObjectByRef(site.ref);
        if (!obj)
            return site.ref;
        auto local = TUVAoggetto::CreateOfKind(&m_doc, kind);
        local->Assign(*obj);
        local->SetInHeaderFooter(inHeaderFooter);
        LocaliseLinkFields(*copy, *local, linkMap, inHeaderFooter);
        // The index in LocalObjects becomes the local ref, e.g. the third object found becomes
        // LocalObjectRef(2). The tag offset is kept because rewriting keeps the text length, so
        // ShowObjects can find the tag again.
        const int position = static_cast<int>(copy->LocalObjects.size());
        local->SetLocalRef(LocalObjectRef(position));
        copy->LocalObjects.push_back(std::move(local));
        copy->LocalTagPositions.push_back(site.offset);
        // Only main-page objects are recorded, and MakeCopy of the main page runs first after
        // Discard, so m_localSources lines up with its LocalObjects.
        if (!inHeaderFooter)
            m_localSources.push_back(site.ref);
        return LocalObjectRef(position);
    });
    copy->SetText(text);
    // Only the main page's link map is kept for undo; header and footer maps are dropped.
    if (!inHeaderFooter)
        m_openedLinks = linkMap;
    return copy;
}

ObjectRef PageWorkingCopy::LocaliseLink(TUVAtesto& copy, ObjectRef ref, std::map<ObjectRef, ObjectRef>& done,
                                        bool inHeaderFooter)
{
    // A memo hit returns the local ref already made, which also ends cycles between links.
    if (auto it = done.find(ref); it != done.end())
        return it->second;
    TUVAoggetto* obj = m_doc.GetObjectByRef(ref);
    // A reference to no object is left as the document reference.
    if (!obj)
        return ref;
    auto local = TUVAoggetto::CreateOfKind(&m_doc, obj->Kind());
    local->Assign(*obj);
    local->SetInHeaderFooter(inHeaderFooter);
    const int position = static_cast<int>(copy.LocalLinks.size());
    const ObjectRef localRef = LocalLinkRef(position);
    local->SetLocalRef(localRef);
    // Recorded before the link's own fields are localised, so a field pointing back at this link
    // gets localRef instead of recursing forever.
    done[ref] = localRef;
    copy.LocalLinks.push_back(std::move(local));
    // The object is reached through its unique_ptr, so LocalLinks growing during the recursion
    // does not move it.
    LocaliseLinkFields(copy, *copy.LocalLinks.back(), done, inHeaderFooter);
    return localRef;
}

void PageWorkingCopy::LocaliseLinkFields(TUVAtesto& copy, TUVAoggetto& obj, std::map<ObjectRef, ObjectRef>& done,
                                         bool inHeaderFooter)
{
    for (std::size_t off : LinkFieldOffsets(obj)) {
        const ObjectRef v = obj.I32(off);
        // Only fields holding a link of a text link kind are localised; empty fields and other
        // kinds are left as they are.
        if (v != kNoRef && IsTextLinkKind(RefKind(v)))
            obj.SetI32(off, LocaliseLink(copy, v, done, inHeaderFooter));
    }
}

void PageWorkingCopy::ShowObjects(const std::function<int(TUVAoggetto&)>& registerControl)
{
    if (!m_copy)
        return;
    TUVAtesto* texts[] = {m_copy.get(), m_copy->HeaderPage.get(), m_copy->FooterPage.get()};
    for (TUVAtesto* t : texts) {
        if (!t)
            continue;
        std::string text = t->Text();
        // Header and footer objects go into the same m_shownObjects map as the page's, so their
        // numbers never collide.
        for (std::size_t i = 0; i < t->LocalObjects.size(); ++i) {
            auto& obj = t->LocalObjects[i];
            if (!obj)
                continue;
            int number = registerControl ? registerControl(*obj) : -1;
            // A negative or already used number takes the next after the highest, e.g. with 0, 1
            // and 5 shown and a result of 1, the object becomes 6.
            if (number < 0 || m_shownObjects.count(number))
                number = m_shownObjects.empty() ? 0 : m_shownObjects.rbegin()->first + 1;
            if (i < t->LocalTagPositions.size())
                PageRefRewriter::RewriteTag(text, t->LocalTagPositions[i], LocalObjectRef(number));
            obj->SetLocalRef(LocalObjectRef(number));
            m_shownObjects[number] = std::move(obj);
            if (t == m_copy.get() && i < m_localSources.size())
                m_shownSources[number] = m_localSources[i];
        }
        // The entries are now moved-from, so the vectors are emptied; the objects are now
        // reachable only through m_shownObjects.
        t->LocalObjects.clear();
        t->LocalTagPositions.clear();
        if (!text.empty())
            t->SetText(text);
    }
    m_shown = true;
}

TUVAoggetto* PageWorkingCopy::ShownObject(int number) const
{
    auto it = m_shownObjects.find(number);
    return it == m_shownObjects.end() ? nullptr : it->second.get();
}

std::unique_ptr<TUVAoggetto> PageWorkingCopy::TakeShownObject(int number)
{
    auto it = m_shownObjects.find(number);
    if (it == m_shownObjects.end())
        return nullptr;
    auto obj = std::move(it->second);
    m_shownObjects.erase(it);
    return obj;
}

void PageWorkingCopy::PutShownObject(int number, std::unique_ptr<TUVAoggetto> object)
{
    if (number < 0 || !object)
        return;
    object->SetLocalRef(LocalObjectRef(number));
    m_shownObjects[number] = std::move(object);
}

ObjectRef PageWorkingCopy::GlobaliseLink(int localIndex)
{
    // Each local link is stored once per Store; later tags and fields naming it get the same
    // document ref.
    if (auto it = m_storedLinks.find(localIndex); it != m_storedLinks.end())
        return it->second;
    auto& links = m_copy->LocalLinks;
    // An index out of range or a link already moved out yields kNoRef.
    if (localIndex < 0 || static_cast<std::size_t>(localIndex) >= links.size() || !links[static_cast<std::size_t>(localIndex)])
        return kNoRef;
    std::unique_ptr<TUVAoggetto> link = std::move(links[static_cast<std::size_t>(localIndex)]);
    m_storedLinks[localIndex] = kNoRef;  // guards against a link that refers to itself
    GlobaliseLinkFields(*link);
    link->SetLocalRef(-1);
    link->SetInHeaderFooter(false);
    ObjectRef ref = kNoRef;
    // Only an internet link reuses an equal existing document object instead of registering a
    // duplicate.
    TUVAoggetto* existing = link->Kind() == internetLink ? m_doc.FindEqual(*link) : nullptr;
    if (existing) {
        ref = existing->GetRef();
    } else if (TUVAoggetto* registered = m_doc.Register(std::move(link), -1)) {
        ref = registered->GetRef();
    }
    // When registration fails, the stored ref stays kNoRef and the tag is rewritten to it.
    m_storedLinks[localIndex] = ref;
    return ref;
}

void PageWorkingCopy::GlobaliseLinkFields(TUVAoggetto& obj)
{
    for (std::size_t off : LinkFieldOffsets(obj)) {
        const ObjectRef v = obj.I32(off);
        // Only fields holding local link refs are replaced; document refs already there stay.
        if (RefKind(v) == kLocalLinkKind)
            obj.SetI32(off, GlobaliseLink(RefIndex(v)));
    }
}

ObjectRef PageWorkingCopy::GlobaliseObject(int number, const std::function<void(int, TUVAoggetto&)>& storeState)
{
    if (auto it = m_storedObjects.find(number); it != m_storedObjects.end())
        return it->second;
    std::unique_ptr<TUVAoggetto> obj;
    // After ShowObjects `number` is a control number taken from the shown set; before it, it is an
    // index into LocalObjects.
    if (m_shown) {
        obj = TakeShownObject(number);
        if (obj && storeState)
            storeState(number, *obj);
    } else if (number >= 0 && static_cast<std::size_t>(number) < m_copy->LocalObjects.size()) {
        obj = std::move(m_copy->LocalObjects[static_cast<std::size_t>(number)]);
    }
    // A number that names no object rewrites its tag to kNoRef.
    if (!obj)
        return kNoRef;
    GlobaliseLinkFields(*obj);
    obj->SetLocalRef(-1);
    obj->SetInHeaderFooter(false);
    TUVAoggetto* registered = m_doc.Register(std::move(obj), -1);
    const ObjectRef ref = registered ? registered->GetRef() : kNoRef;
    m_storedObjects[number] = ref;
    return ref;
}

void PageWorkingCopy::DetachFromSource()
{
    if (!m_copy)
        return;
    m_source = nullptr;
    m_sourceIndex = -1;
    // Store then skips the slot check and leaves the old page and its objects untouched.
    m_isNew = true;
}

PageWorkingCopy::StoreResult PageWorkingCopy::Store(bool changed,
                                                    const std::function<void(int, TUVAoggetto&)>& storeState)
{
    if (!m_copy)
        return StoreResult::NothingToStore;
    int index = -1;
    if (!m_isNew) {
        // The slot must still hold the very object opened; otherwise nothing is cleared and the
        // copy stays open.
        if (m_doc.GetObject(testoHtml, m_sourceIndex) != m_source)
            return StoreResult::SourceReplaced;
        // The old page's embedded objects become free slots for the copy's ones.
        for (const RefTagSite& site : PageRefRewriter::FindTags(m_source->Text())) {
            const int kind = RefKind(site.ref);
            // Among link kinds only speclink objects are cleared with the page; other links the
            // old text named stay registered.
            if (kind == speclink || IsTextObjectKind(kind))
                if (TUVAoggetto* o = m_doc.GetObjectByRef(site.ref))
                    o->Clear();
        }
        // Clearing happens before any local is registered, so the Register calls below can take
        // these freed slots.
        m_source->Clear();
        index = m_sourceIndex;
    }

    // Each Store starts with empty memos, so a Store retried after DetachFromSource registers
    // everything afresh.
    m_storedLinks.clear();
    m_storedObjects.clear();
    std::string text = m_copy->Text();
    // Run before the tags are rewritten; since tag rewriting keeps the text length, either order
    // leaves offsets valid.
    PageRefRewriter::BlankDoubledRunTags(text);
    PageRefRewriter::RewriteAll(text, [&](const RefTagSite& site) -> ObjectRef {
        const int kind = RefKind(site.ref);
        if (kind == kLocalLinkKind)
            return GlobaliseLink(RefIndex(site.ref));
        if (kind == kLocalObjectKind)
            return GlobaliseObject(RefIndex(site.ref), storeState);
        return site.ref;
    });
    m_copy->LocalLinks.clear();
    m_copy->LocalObjects.clear();
    m_copy->LocalTagPositions.clear();
    // Header and footer copies are read-only and are dropped here without being stored.
    m_copy->HeaderPage.reset();
    m_copy->FooterPage.reset();
    m_shownObjects.clear();
    if (!text.empty())
        m_copy->SetText(text);
    m_copy->SetU8(page::kTextFormat, 2);
    if (changed)
        m_copy->SetRevision(m_doc.Revision());
    if (m_copy->Title() == "Untitled")
        m_copy->SetTitle(AutomaticTitle(text));
    m_copy->SetInHeaderFooter(false);
    m_copy->SetLocalRef(-1);

    std::unique_ptr<TUVAoggetto> page = std::move(m_copy);
    if (m_doc.RegisterObject(testoHtml, index, page) < 0)
        m_doc.RegisterObject(testoHtml, -1, page);  // the slot was emptied meanwhile: keep the page anyway
    Discard();
    return StoreResult::Stored;
}

std::string PageWorkingCopy::AutomaticTitle(std::string_view markup)
{
    const std::string_view text = markup.substr(0, PageRefRewriter::MarkupLength(markup));
    std::string collected;
    std::size_t pos = 0;
    // Collection stops once more than 35 bytes are gathered, so at most 36 are scanned into
    // `collected`.
    while (pos < text.size() && collected.size() <= 35) {
        if (text[pos] == '<') {
            // D, F and R blocks contribute no title text.
            const std::size_t skipped = PageRefRewriter::SkipBlock(text, pos);
            if (skipped != pos) {
                pos = skipped;
                continue;
            }
            // A "<Z" tag ends the title once more than 5 bytes are collected, otherwise it acts as
            // a word break. E.g. "<Z>Hi<Z>World" gives "Hi", then a space at the second tag, then
            // "Hi World".
            if (pos + 1 < text.size() && text[pos + 1] == 'Z') {
                if (collected.size() > 5)
                    break;
                if (!collected.empty() && collected.back() != ' ')
                    collected += ' ';
            }
            const std::size_t gt = text.find('>', pos + 1);
            // Any other tag is dropped; an unclosed one ends the scan.
            pos = gt == std::string_view::npos ? text.size() : gt + 1;
            continue;
        }
        collected += text[pos++];
    }
    std::size_t start = 0;
    while (start < collected.size() && static_cast<unsigned char>(collected[start]) <= 32)
        ++start;
    collected.erase(0, start);
    if (collected.size() > 2) {
        // A run of three spaces from index 2 on cuts the rest, so text after a wide gap is not
        // taken.
        const std::size_t blanks = collected.find("   ", 2);
        if (blanks != std::string::npos)
            collected.erase(blanks);
    }
    std::string title;
    for (std::size_t i = 0; i < collected.size();) {
        unsigned char c = static_cast<unsigned char>(collected[i]);
        if (c == '&') {
            const auto decoded = MarkupEntities::Decode(std::string_view(collected).substr(i));
            c = decoded.ch;
            // At least one byte is consumed so the loop always advances; a decoded character then
            // goes through the filter below, so a decoded "&" becomes a space.
            i += std::max<std::size_t>(decoded.consumed, 1);
        } else {
            ++i;
        }
        if (c == '"')
            c = 0x94;
        else if (c == '\'')
            c = 0x92;
        else if (c < 32 || c == '#' || c == '$' || c == '%' || c == '&' || c == '<' || c == '>' || c == 127)
            c = ' ';
        title += static_cast<char>(c);
    }
    // The finished title is cut to 71 bytes.
    if (title.size() > 71)
        title.resize(71);
    return title;
}

} // namespace quor
