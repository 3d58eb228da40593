// TUVAset.cpp: the document: lifecycle, header, object registry, styles.
#include "core/model/TUVAset.h"

#include "core/model/TogBackup.h"

#include "core/model/AnsiCase.h"
#include "core/model/TUVAtesto.h"
#include "core/model/styles/ParagraphStyle.h"
#include "core/model/styles/Units.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace quor {

namespace {

// Short names for the style record's name offset and capacity, used by every style lookup below.
constexpr std::size_t kStyleName = StyleOffset::kName;
constexpr std::size_t kStyleNameCap = kStyleNameCapacity;

// A style counts only if it is a paragraph style and not deleted. Null slots and other kinds are
// skipped.
bool IsLiveStyle(const TUVAoggetto* o) { return o && o->Kind() == stileParagrafo && !o->IsDeleted(); }

} // namespace

// Construction runs the full new-document sequence, so a new set already has a header and both
// default styles.
TUVAset::TUVAset() { NewDocument(); }

TUVAset::~TUVAset()
{
    // Callbacks are dropped before ClearDocument, so OnDropPages and the undo list's change notice
    // do not reach listeners while this set is being destroyed.
    OnBeforeNew = nullptr;
    OnAfterNew = nullptr;
    OnDropPages = nullptr;
    OnObjectUndoStep = nullptr;
    OnObjectRestored = nullptr;
    m_undoList.OnChanged = nullptr;
    ClearDocument();
    // m_workingFolder removes the folder and everything in it.
}

void TUVAset::RecordObjectUndo(const std::string& caption, TUVAoggetto& object)
{
    // The backup is stored in the undo list before listeners hear of the step.
    m_undoList.Add(std::make_unique<TogBackup>(this, caption, object));
    if (OnObjectUndoStep)
        OnObjectUndoStep(caption, object);
}

// A null pointer falls back to the built-in silent sink, so m_messages is never null.
void TUVAset::SetMessages(IMessages* messages) { m_messages = messages ? messages : &m_silent; }

// One screen resolution for the whole program: the one unit conversions use.
int TUVAset::ScreenPixelsPerInch() { return quor::ScreenPixelsPerInch(); }

// This changes the resolution for the whole program, not just this document; new headers pick it
// up in InitNewHeader.
void TUVAset::SetScreenPixelsPerInch(int ppi) { quor::SetScreenPixelsPerInch(ppi); }

std::string TUVAset::LoggedOnUserName()
{
    // The name comes from the password database entry of the effective user, then from USER, then
    // from LOGNAME. It is empty if all three fail.
    std::string name;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        name = pw->pw_name;
    if (name.empty())
        if (const char* user = std::getenv("USER"))
            name = user;
    if (name.empty())
        if (const char* user = std::getenv("LOGNAME"))
            name = user;
    // Names longer than 79 bytes are cut to 79 before they reach the header's authors field.
    if (name.size() > 79)
        name.resize(79);
    return name;
}

// --- lifecycle ---

void TUVAset::NewDocument()
{
    // Listeners are told before anything is cleared, and again once the header and default styles
    // exist.
    FireBeforeNew();
    ClearDocument();
    InitNewHeader();
    CreateDefaultStyles();
    FireAfterNew();
    // The flag is reset last, after the AfterNew listeners, since registering objects sets it.
    m_modified = false;
}

void TUVAset::InitNewHeader()
{
    using namespace header;
    // Zero-filling first makes every field not set below start at 0, including the contents and
    // cover pages that RemoveHeaderReferences also resets to 0.
    m_header.fill(0);
    // The first four bytes are the header's signature.
    std::copy_n("MORV", 4, m_header.begin());
    SetTitle(m_header, "Untitled");
    SetLastKind(m_header, 26);
    SetVersion(m_header, 2);
    SetReadOnly(m_header, 0);
    SetRevision(m_header, 2);
    SetContentsButton(m_header, 0);
    SetSearchButton(m_header, 0);
    SetHelpButton(m_header, 0);
    SetNoCoverButton(m_header, 1);
    SetU8(m_header, kReserved1640, 0);
    SetNoButtons(m_header, 1);
    SetFixedFont(m_header, "Courier New");
    SetProportionalFont(m_header, "Times New Roman");
    SetPixelsPerInch(m_header, static_cast<std::int16_t>(ScreenPixelsPerInch()));
    SetPassword(m_header, "");
    SetAuthors(m_header, LoggedOnUserName());
    SetRights(m_header, "");
    SetCompany(m_header, "");
    SetExportPrefix(m_header, "");
    // -1 marks no page or image in these fields. The tree objects use 0, which MakeTreeObject
    // treats as not yet made.
    SetGlobalHeaderPage(m_header, -1);
    SetGlobalFooterPage(m_header, -1);
    SetPageTreeObject(m_header, 0);
    SetCustomTreeObject(m_header, 0);
    SetBackgroundColour(m_header, 0xC0C0C0);
    SetTextColour(m_header, 0x000000);
    SetLinkColour(m_header, 0xFF0000);
    SetVisitedLinkColour(m_header, 0x0000FF);
    SetBackgroundImage(m_header, -1);
    SetLanguage(m_header, 1033);
}

void TUVAset::ClearDocument()
{
    // OnDropPages runs before any object is freed, so listeners can let go of pages while they
    // still exist.
    m_modified = false;
    if (OnDropPages)
        OnDropPages();
    // Records name pages and objects of the document that goes.
    m_undoList.Clear();
    // Default style pointers are nulled before the lists that own those styles are emptied, so
    // they never dangle.
    m_defaultStyle = nullptr;
    m_defaultTableStyle = nullptr;
    for (auto& list : m_lists)
        list.clear();
    // Legacy translations belong to the loaded document and go with it.
    m_oldRefs.clear();
    m_newRefs.clear();
    CloseBackingFile();
    m_fileName.clear();
    m_dataAreaStart = 0;
    m_workingFolder.ClearFiles();
}

std::string TUVAset::GetPassword() const
{
    // A header not marked read-only yields ".". A read-only one yields its stored password for
    // versions above 1, and an empty string otherwise.
    if (header::ReadOnly(m_header) == 0)
        return ".";
    if (Version() > 1)
        return header::Password(m_header);
    return {};
}

// --- objects ---

int TUVAset::ObjectCount(int kind) const
{
    // An out-of-range kind counts as empty.
    if (kind < 0 || kind >= none)
        return 0;
    return static_cast<int>(m_lists[static_cast<std::size_t>(kind)].size());
}

TUVAoggetto* TUVAset::GetObject(int kind, int index) const
{
    // Indexes above kIndexMask, the largest index a ref can carry, are rejected along with
    // negative ones.
    if (kind < 0 || kind >= none || index < 0 || index > static_cast<int>(kIndexMask))
        return nullptr;
    // The two legacy kinds are looked up in the translation table first, and the first matching
    // old ref gives the new ref. A target in a legacy or unknown kind returns null, so the
    // recursive call goes only one step. Without a translation, the legacy kind's own list is
    // used.
    if (kind == zipLink || kind == mappaClic) {
        const ObjectRef ref = MakeRef(kind, index);
        // The parallel tables are read only up to the shorter of the two.
        for (std::size_t i = 0; i < m_oldRefs.size() && i < m_newRefs.size(); ++i) {
            if (m_oldRefs[i] == ref) {
                const ObjectRef to = m_newRefs[i];
                const int toKind = RefKind(to);
                if (toKind == zipLink || toKind == mappaClic || toKind >= none)
                    return nullptr;  // a translation never leads back into the legacy kinds
                return GetObject(toKind, RefIndex(to));
            }
        }
    }
    const ObjectList& list = m_lists[static_cast<std::size_t>(kind)];
    if (static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

TUVAoggetto* TUVAset::GetObjectByRef(ObjectRef ref) const { return GetObject(RefKind(ref), RefIndex(ref)); }

TUVAtesto* TUVAset::GetPage(int index) const { return dynamic_cast<TUVAtesto*>(GetObject(testoHtml, index)); }

int TUVAset::RegisterObject(int kind, int index, std::unique_ptr<TUVAoggetto>& object)
{
    // A failed registration returns -1 and leaves the object with the caller.
    if (!object || kind < 0 || kind >= none)
        return -1;
    if (kind == testoHtml && !dynamic_cast<TUVAtesto*>(object.get()))
        return -1;  // page slots hold page objects only
    ObjectList& list = m_lists[static_cast<std::size_t>(kind)];
    // An index outside the valid range asks for a free slot: the first deleted object's slot that
    // is not this object's own, or else a new slot at the end. With three objects where slot 1 is
    // deleted, the object goes to slot 1.
    if (index < 0 || index > static_cast<int>(kIndexMask)) {
        index = -1;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] && list[i]->IsDeleted() && list[i].get() != object.get()) {
                index = static_cast<int>(i);
                break;
            }
        }
        if (index < 0)
            index = static_cast<int>(list.size());
    }
    auto slot = static_cast<std::size_t>(index);
    // Any index at or past the end appends. Index 10 on a list of three lands in slot 3, and 3 is
    // returned.
    if (slot >= list.size()) {
        slot = list.size();
        list.emplace_back();
    } else if (!list[slot]) {
        // A null slot, such as one left by EmptySlot, is refused rather than filled.
        return -1;
    } else if (list[slot].get() != object.get()) {
        // A different object in the slot is cleared and destroyed. Registering the same object
        // again only renews its settings.
        std::unique_ptr<TUVAoggetto> old = std::move(list[slot]);
        old->Clear();
        old.reset();
    }
    TUVAoggetto* obj = object.get();
    obj->SetKind(kind).release();  // unregistered: never owned by a list here
    obj->SetOwner(this);
    obj->SetIndex(static_cast<int>(slot));
    obj->SetRegistered(true);
    // From here the list owns the object and the caller's pointer is empty.
    list[slot] = std::move(object);
    // Every registration changes the document, appends included: a new object
    // that left the document unmodified would be lost on close without a prompt.
    m_modified = true;
    return static_cast<int>(slot);
}

int TUVAset::AddNewPage()
{
    auto page = std::make_unique<TUVAtesto>(this);
    page->Clear();
    page->MarkInUse();
    TUVAoggetto* added = Register(std::move(page));
    // Returns the new page's slot index, or -1 if registration failed.
    return added ? added->Index() : -1;
}

TUVAoggetto* TUVAset::Register(std::unique_ptr<TUVAoggetto> object, int index)
{
    if (!object)
        return nullptr;
    // The raw pointer is taken before RegisterObject moves ownership into the list.
    TUVAoggetto* raw = object.get();
    const int kind = object->Kind();
    return RegisterObject(kind, index, object) >= 0 ? raw : nullptr;
}

TUVAoggetto* TUVAset::AdoptObject(std::unique_ptr<TUVAoggetto> object)
{
    // Adoption always appends. It reuses no deleted slot, leaves the modified flag alone and keeps
    // the object's own kind.
    if (!object || object->Kind() < 0 || object->Kind() >= kKindCount)
        return nullptr;
    ObjectList& list = m_lists[static_cast<std::size_t>(object->Kind())];
    object->SetOwner(this);
    object->SetIndex(static_cast<int>(list.size()));
    object->SetRegistered(true);
    list.push_back(std::move(object));
    return list.back().get();
}

std::unique_ptr<TUVAoggetto> TUVAset::EmptySlot(int kind, int index)
{
    if (kind < 0 || kind >= kKindCount || index < 0)
        return nullptr;
    ObjectList& list = m_lists[static_cast<std::size_t>(kind)];
    if (static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    // The object is moved out and its slot left null. The list keeps its length so later indexes
    // do not shift, and RegisterObject refuses to fill that null slot.
    std::unique_ptr<TUVAoggetto> obj = std::move(list[static_cast<std::size_t>(index)]);
    if (obj)
        obj->SetRegistered(false);
    // Default style pointers are cleared if they named the removed object, which the caller now
    // owns.
    if (obj.get() == m_defaultStyle)
        m_defaultStyle = nullptr;
    if (obj.get() == m_defaultTableStyle)
        m_defaultTableStyle = nullptr;
    return obj;
}

TUVAset::ObjectList& TUVAset::List(int kind)
{
    // An unknown kind gets the shared empty list. It is emptied on every call, so anything added
    // to it is gone by the next call.
    if (kind < 0 || kind >= kKindCount) {
        m_noList.clear();
        return m_noList;
    }
    return m_lists[static_cast<std::size_t>(kind)];
}

const TUVAset::ObjectList& TUVAset::List(int kind) const
{
    if (kind < 0 || kind >= kKindCount)
        return m_noList;
    return m_lists[static_cast<std::size_t>(kind)];
}

void TUVAset::ClearList(int kind)
{
    // Clearing styles drops the default style pointers first, so they never name freed styles.
    if (kind == stileParagrafo) {
        m_defaultStyle = nullptr;
        m_defaultTableStyle = nullptr;
    }
    List(kind).clear();
}

void TUVAset::AddTranslation(ObjectRef oldRef, ObjectRef newRef)
{
    // Old and new refs sit at the same position in two vectors. GetObject uses the first pair for
    // a given old ref.
    m_oldRefs.push_back(oldRef);
    m_newRefs.push_back(newRef);
}

TUVAoggetto* TUVAset::FindEqual(TUVAoggetto& object) const
{
    // Returns the first live object of the same kind that SameAs reports equal, or null.
    for (const auto& o : List(object.Kind()))
        if (o && !o->IsDeleted() && o->SameAs(object))
            return o.get();
    return nullptr;
}

TUVAoggetto* TUVAset::FindByName(const TUVAoggetto& object) const
{
    // Names are compared case-insensitively, by lowering both sides; the first live match wins.
    const std::string name = AnsiLower(object.GetName());
    for (const auto& o : List(object.Kind()))
        if (o && !o->IsDeleted() && AnsiLower(o->GetName()) == name)
            return o.get();
    return nullptr;
}

TUVAtesto* TUVAset::FindPageByName(std::string_view name) const
{
    // Page names are matched case-insensitively against each page's cached name.
    const std::string wanted = AnsiUpper(name);
    for (const auto& o : List(testoHtml)) {
        auto* page = dynamic_cast<TUVAtesto*>(o.get());
        if (page && !page->IsDeleted() && AnsiUpper(page->CachedName()) == wanted)
            return page;
    }
    return nullptr;
}

TUVAoggetto* TUVAset::GetPageFrameSet(int pageIndex) const
{
    const TUVAoggetto* page = GetObject(testoHtml, pageIndex);
    if (!page)
        return nullptr;
    // A page names its frame set by its index in the frame-map list. Negative or out-of-range
    // values mean none.
    const std::int32_t map = page->I32(page::kFrameHosting);
    if (map < 0 || map > static_cast<std::int32_t>(kIndexMask))
        return nullptr;
    return GetObject(mappaFrame, map);
}

TUVAoggetto* TUVAset::MakeTreeObject(header::Field field)
{
    // A stored ref above 0 that still resolves is reused. For 0, or a ref that no longer resolves,
    // a new in-use short object of subkind 10 is made, and its ref is stored in the header field.
    const ObjectRef ref = header::GetI32(m_header, field);
    if (ref > 0)
        if (TUVAoggetto* existing = GetObjectByRef(ref))
            return existing;
    auto obj = TUVAoggetto::CreateCleared(this, shortObj);
    obj->MarkInUse();
    obj->SetSubKind(10);
    TUVAoggetto* registered = Register(std::move(obj));
    if (registered)
        header::SetI32(m_header, field, registered->GetRef());
    return registered;
}

TUVAoggetto* TUVAset::PageTreeObject() { return MakeTreeObject(header::kPageTreeObject); }

TUVAoggetto* TUVAset::CustomTreeObject() { return MakeTreeObject(header::kCustomTreeObject); }

// --- browse sequence ---

int TUVAset::NeighbourPage(int pageIndex, int direction) const
{
    const TUVAoggetto* current = GetObject(testoHtml, pageIndex);
    // A missing or deleted page, or one with a negative browse order, has no neighbour, so its own
    // index comes back.
    if (!current || current->IsDeleted())
        return pageIndex;
    const int group = current->I16(page::kBrowseGroup);
    const int order = current->I16(page::kBrowseOrder);
    if (order < 0)
        return pageIndex;
    // Distances are measured along `direction`: the nearest page beyond the
    // current one wins; one exactly next to it ends the search.
    int best = pageIndex;
    int bestDistance = 0;
    const ObjectList& pages = List(testoHtml);
    // Only live pages of the same browse group are candidates. Going forward from order 5, pages
    // at orders 7, 6 and 9 give distances 2, 1 and 4: 7 is taken, then 6 replaces it and ends the
    // loop. Equal distances keep the earlier page, and with no page beyond, pageIndex is returned.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const TUVAoggetto* p = pages[i].get();
        if (!p || p->IsDeleted() || p == current || p->I16(page::kBrowseGroup) != group)
            continue;
        const int distance = (p->I16(page::kBrowseOrder) - order) * direction;
        if (distance > 0 && (bestDistance == 0 || distance < bestDistance)) {
            best = static_cast<int>(i);
            bestDistance = distance;
            if (distance == 1)
                break;
        }
    }
    return best;
}

int TUVAset::PreviousPage(int pageIndex) const { return NeighbourPage(pageIndex, -1); }

int TUVAset::NextPage(int pageIndex) const { return NeighbourPage(pageIndex, +1); }

// --- paragraph styles ---

int TUVAset::StyleIndex(std::string_view name) const
{
    // Returns the list index of the first live style whose name matches, ignoring case, or -1.
    const std::string wanted = AnsiLower(name);
    const ObjectList& styles = List(stileParagrafo);
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (IsLiveStyle(styles[i].get()) && AnsiLower(styles[i]->Counted(kStyleName, kStyleNameCap)) == wanted)
            return static_cast<int>(i);
    return -1;
}

std::string TUVAset::UniqueStyleName(std::string_view name) const
{
    if (!StyleExists(name))
        return std::string(name);
    // Numbers are tried from 1 upward. If "Body" and "Body 1" exist, "Body 2" is returned.
    for (int n = 1;; ++n) {
        std::string candidate = std::string(name) + " " + std::to_string(n);
        if (!StyleExists(candidate))
            return candidate;
    }
}

std::vector<std::string> TUVAset::StyleNames() const
{
    std::vector<std::string> names;
    for (const auto& s : List(stileParagrafo))
        if (IsLiveStyle(s.get()))
            names.push_back(s->Counted(kStyleName, kStyleNameCap));
    // Names come back sorted, not in list order.
    std::sort(names.begin(), names.end());
    return names;
}

TUVAoggetto* TUVAset::FindStyle(std::string_view name) const
{
    // Case is ignored through AnsiUpper here, while StyleIndex uses AnsiLower; both return the
    // first live match.
    const std::string wanted = AnsiUpper(name);
    for (const auto& s : List(stileParagrafo))
        if (IsLiveStyle(s.get()) && AnsiUpper(s->Counted(kStyleName, kStyleNameCap)) == wanted)
            return s.get();
    return nullptr;
}

void TUVAset::FixStyleNames()
{
    const ObjectList& styles = List(stileParagrafo);
    for (std::size_t i = 0; i < styles.size(); ++i) {
        TUVAoggetto* s = styles[i].get();
        if (!IsLiveStyle(s))
            continue;
        const std::string name = s->Counted(kStyleName, kStyleNameCap);
        const int first = StyleIndex(name);
        // A style whose name already appears at a lower index is renamed, and the first holder
        // keeps the name. Renames made earlier in the loop are seen by later checks.
        if (first >= 0 && static_cast<std::size_t>(first) < i) {
            // The new name is cut to the field; a name made at the capacity is
            // shortened until the numbered form fits and is free.
            std::string base = name;
            std::string unique = UniqueStyleName(base);
            // If the name already fills the field, "name 1" would not fit. The base then loses one
            // character at a time and is numbered again until the result fits.
            while (unique.size() > kStyleNameCap && !base.empty()) {
                base.pop_back();
                unique = UniqueStyleName(base);
            }
            s->SetCounted(kStyleName, kStyleNameCap, unique);
        }
    }
}

void TUVAset::CreateDefaultStyles()
{
    // The two default styles always take slots 0 and 1, the layout AdoptDefaultStyles relies on
    // after loading.
    ClearList(stileParagrafo);
    auto plain = TUVAoggetto::CreateCleared(this, stileParagrafo);
    plain->SetCounted(kStyleName, kStyleNameCap, "[no style]");
    plain->MarkInUse();
    m_defaultStyle = Register(std::move(plain), 0);
    auto intab = TUVAoggetto::CreateCleared(this, stileParagrafo);
    intab->SetCounted(kStyleName, kStyleNameCap, "[no style intab]");
    intab->MarkInUse();
    intab->SetI16(StyleOffset::kLeftIndent, 0);
    intab->SetI16(StyleOffset::kRightIndent, 0);
    m_defaultTableStyle = Register(std::move(intab), 1);
    // Registering the styles marked the document modified; a new document starts unmodified.
    m_modified = false;
}

void TUVAset::AdoptDefaultStyles()
{
    const ObjectList& styles = List(stileParagrafo);
    // The first two style slots become the defaults, whatever their names. A shorter list leaves
    // the missing ones null.
    m_defaultStyle = styles.size() > 0 ? styles[0].get() : nullptr;
    m_defaultTableStyle = styles.size() > 1 ? styles[1].get() : nullptr;
}

} // namespace quor
