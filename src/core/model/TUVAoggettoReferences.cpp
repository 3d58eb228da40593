// TUVAoggettoReferences.cpp: where an object refers to another one
// (IsReferencing, used by the usage report before a deletion) and the removal
// of those references when the other object is deleted (RemoveReferences).
//
// Field encodings differ by kind: some fields hold an ObjectRef, some the bare
// index of a page or image. Image fields are matched in both forms; a page's
// ObjectRef equals its index, so page fields compare directly.
#include "core/model/HeaderLayout.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/ReferenceKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/TZuPropLoader.h"
#include "core/model/records/ButtonRecord.h"
#include "core/model/records/FormInputRecord.h"
#include "core/model/records/LocalDbRecord.h"
#include "core/model/records/MultimediaRecord.h"
#include "core/model/records/PlacementRecord.h"
#include "core/model/records/ShortObjectRecord.h"
#include "core/model/records/SpecialLinkRecord.h"

#include <set>
#include <string_view>

namespace quor {

namespace {

using records::ButtonRecord;
using records::FormInputRecord;
using records::LocalDbRecord;
using records::MultimediaRecord;
using records::PlacementRecord;
using records::ShortObjectRecord;
using records::SpecialLinkRecord;

// Record offset of a table's own background field. It holds the same base-plus-index picture value
// as the cells, not an ObjectRef.
constexpr std::size_t kTableBackground = 207;
// Table cell backgrounds name a picture as 0x3000000 + its image index.
constexpr std::uint32_t kTablePictureBase = 0x3000000u;
// The letters accepted after "!Ref" in a property marker. A marker with any other letter is
// skipped by MarkerDigitSites.
constexpr std::string_view kMarkerLetters = "ILPF";

bool IsImageRef(ObjectRef ref) { return RefKind(ref) == immagine; }

// An image field holding the image as an ObjectRef or as its bare index.
bool ImageFieldIs(std::int32_t value, ObjectRef image)
{
    // An empty field (kNoRef) is rejected before any comparison, so it is never taken for an
    // image's bare index. Otherwise both encodings match: an image with index 7 is found in a
    // field holding 7 or holding its full ObjectRef. A ref that is not an image never matches.
    if (!IsImageRef(image) || value == kNoRef)
        return false;
    return value == image || value == RefIndex(image);
}

// A field holding a page index (a page's ObjectRef is its index).
bool PageFieldIs(std::int32_t value, ObjectRef page) { return RefKind(page) == testoHtml && value == page; }

// With image index 5 the expected value is 0x3000005. The base's low 24 bits are zero, so the OR
// equals the sum for indices below 0x1000000. The cast lets a field read as signed compare with
// the unsigned pattern.
bool TableValueIs(std::int32_t value, ObjectRef image)
{
    return IsImageRef(image) && static_cast<std::uint32_t>(value) == (kTablePictureBase | static_cast<std::uint32_t>(RefIndex(image)));
}

// Clickable zones of a placement record start at kZones and lie kZoneSize apart. The first four
// bytes of each zone are read as a link field.
std::vector<std::size_t> ZoneOffsets()
{
    std::vector<std::size_t> zones;
    for (std::size_t z = 0; z < PlacementRecord::kZoneCount; ++z)
        zones.push_back(PlacementRecord::kZones + PlacementRecord::kZoneSize * z);
    return zones;
}

// The local database record's link fields are packed four bytes apart, starting at kLinks.
std::vector<std::size_t> DbLinkOffsets()
{
    std::vector<std::size_t> links;
    for (std::size_t i = 0; i < LocalDbRecord::kLinkCount; ++i)
        links.push_back(LocalDbRecord::kLinks + 4 * i);
    return links;
}

// Offsets of the 8 digits of every "!RefI:", "!RefL:", "!RefP:" or "!RefF:"
// marker of `bytes` that names `ref` (digits of either case).
std::vector<std::size_t> MarkerDigitSites(const std::vector<std::uint8_t>& bytes, ObjectRef ref)
{
    std::vector<std::size_t> sites;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The search restarts one byte after each hit, so a malformed "!Ref" does not hide a valid
    // marker that follows it.
    for (std::size_t pos = text.find("!Ref"); pos != std::string_view::npos; pos = text.find("!Ref", pos + 1)) {
        // A marker needs 14 bytes: "!Ref", one letter, ':' and eight hex digits. Short tails, a
        // missing colon or a letter outside kMarkerLetters are skipped. For example,
        // "!RefP:0000001A" at offset 10 puts its digits at 16 to 23, and 16 is recorded.
        if (pos + 14 > text.size() || text[pos + 5] != ':' || kMarkerLetters.find(text[pos + 4]) == std::string_view::npos)
            continue;
        // Digits that do not parse leave the marker alone. Only an exact match with ref records a
        // site.
        const auto value = ParseRefHex(text.substr(pos + 6, 8));
        if (value && *value == ref)
            sites.push_back(pos + 6);
    }
    return sites;
}

// The properties of a custom-object instance: its prototype's definitions and
// its own values. False when the prototype is missing.
bool LoadInstanceProperties(TUVAset* doc, TUVAoggetto& instance, TZuPropLoader& props)
{
    // Without a document the prototype cannot be looked up.
    if (!doc)
        return false;
    // The instance's media field names its prototype. A prototype that is not a live custom object
    // with content leaves the instance's properties unreadable.
    TUVAoggetto* prototype = doc->GetObjectByRef(instance.I32(MultimediaRecord::kMedia));
    if (!prototype || prototype->Kind() != custom || prototype->IsDeleted() || !prototype->Content())
        return false;
    const auto* definitions = prototype->Content()->Bytes();
    if (!definitions)
        return false;
    // Definitions are loaded first so the instance's values are read against the prototype's
    // property types. An instance without content keeps only the definitions.
    props.LoadDefinitions(TZuPropLoader::DefinitionsOf(*definitions));
    if (ObjectContent* values = instance.Content())
        if (const auto* bytes = values->Bytes())
            props.LoadValues(*bytes);
    return true;
}

// Whether a property of this type holds references to objects like `ref`.
bool PropertyTypeCanName(int type, ObjectRef ref, bool removing)
{
    // Removal clears page, image and file properties whatever the kind of ref. The usage check is
    // narrower: an image ref is compared only with image properties, and any other ref only with
    // page or file properties.
    if (removing)
        return type == TZuPropLoader::kPageType || type == TZuPropLoader::kImageType || type == TZuPropLoader::kFileType;
    if (IsImageRef(ref))
        return type == TZuPropLoader::kImageType;
    return type == TZuPropLoader::kPageType || type == TZuPropLoader::kFileType;
}

bool PropertyNames(const TZuPropLoader::TProp& p, ObjectRef ref, bool removing)
{
    if (!PropertyTypeCanName(p.type, ref, removing))
        return false;
    // Property values are stored as decimal text. A value that does not parse never matches.
    const auto value = TZuPropLoader::DecimalValue(p.value);
    return value && *value == ref;
}

} // namespace

// --- usage ---

bool TUVAoggetto::FieldLeadsTo(std::int32_t value, ObjectRef ref) const
{
    // An empty field leads nowhere, even when ref itself is kNoRef.
    if (value == kNoRef)
        return false;
    if (value == ref)
        return true;
    // A jump special link stands for the target it jumps to.
    if (RefKind(value) != speclink || !m_owner)
        return false;
    const TUVAoggetto* link = m_owner->GetObjectByRef(value);
    return link && link != this && link->Kind() == speclink && !link->IsDeleted() &&
           link->SubKind() == SpecialLinkRecord::kJump && link->I32(SpecialLinkRecord::kTarget) == ref;
}

int TUVAoggetto::IsReferencing(ObjectRef ref)
{
    // Returns the first way of referencing found, as a kRef code, or kNoReference. The checks run
    // in a fixed order, so an object that names ref in several ways reports only the earliest.
    if (ref == kNoRef || IsDeleted())
        return kNoReference;
    // Custom prototypes are not searched for markers here. Their references come from the
    // reference list in KindReferencing.
    if (m_kind != custom) {
        if (ObjectContent* props = Properties())
            if (const auto* bytes = props->Bytes(); bytes && !MarkerDigitSites(*bytes, ref).empty())
                return kRefScriptHtml;
    }
    auto* page = m_kind == testoHtml ? dynamic_cast<TUVAtesto*>(this) : nullptr;
    // Legacy page text is upgraded before any field or tag is read, so the checks below see the
    // current layout.
    if (page)
        UpgradeLegacyPageText(*page);

    // Only pages hold keywords. They sit in 20 four-byte slots from page::kKeywords and store the
    // keyword's bare index, not its ObjectRef.
    if (RefKind(ref) == keyword) {
        if (!page)
            return kNoReference;
        for (std::size_t slot = 0; slot < 20; ++slot)
            if (I32(page::kKeywords + 4 * slot) == RefIndex(ref))
                return kRefInText;
        return kNoReference;
    }
    // Every kind other than a page is checked by its record layout in KindReferencing.
    if (!page)
        return KindReferencing(ref);

    // Each field holds one kind of object. The background is compared only with image refs, and
    // the slide and header/footer fields only with page refs.
    if (IsImageRef(ref)) {
        if (ImageFieldIs(I32(page::kBackgroundImage), ref))
            return kRefTextBackground;
    } else {
        if (PageFieldIs(I32(page::kNextSlide), ref))
            return kRefNextSlide;
        if (PageFieldIs(I32(page::kHeaderPage), ref) || PageFieldIs(I32(page::kFooterPage), ref))
            return kRefHeaderFooter;
    }
    // A tag in the page text that names ref directly counts as a text reference.
    const std::vector<RefTagSite> tags = PageRefRewriter::FindTags(page->Text());
    for (const RefTagSite& tag : tags)
        if (tag.ref == ref)
            return kRefInText;
    // Tagged objects can only be resolved through the owning document.
    if (!m_owner)
        return kNoReference;
    std::set<ObjectRef> seen;
    for (const RefTagSite& tag : tags) {
        // Each object placed in the text is asked once, through seen. Pages are skipped, so the
        // search never moves from page to page. Non-page objects answer through KindReferencing
        // without recursing, so the search goes only one level deep. The placed object's own code
        // is returned, such as kRefClickableMap for a zone of a placed image.
        if (RefKind(tag.ref) == testoHtml || !seen.insert(tag.ref).second)
            continue;
        TUVAoggetto* obj = m_owner->GetObjectByRef(tag.ref);
        // Missing objects are skipped, as are this page itself and any page object found under a
        // non-page ref.
        if (!obj || obj == this || obj->Kind() == testoHtml)
            continue;
        if (const int how = obj->IsReferencing(ref))
            return how;
    }
    return kNoReference;
}

int TUVAoggetto::KindReferencing(ObjectRef ref)
{
    const bool image = IsImageRef(ref);
    switch (m_kind) {
    case tabellaHtml: {
        // Tables only refer to pictures.
        if (!image)
            return kNoReference;
        if (TableValueIs(I32(kTableBackground), ref))
            return kRefTableBackground;
        // The content is read as consecutive little-endian 32-bit cell values. A trailing group
        // shorter than four bytes is ignored.
        if (ObjectContent* c = Content())
            if (const auto* cells = c->Bytes())
                for (std::size_t at = 0; at + 4 <= cells->size(); at += 4) {
                    const std::uint32_t v = (*cells)[at] | ((*cells)[at + 1] << 8) | ((*cells)[at + 2] << 16) |
                                            (static_cast<std::uint32_t>((*cells)[at + 3]) << 24);
                    if (TableValueIs(static_cast<std::int32_t>(v), ref))
                        return kRefTableBackground;
                }
        return kNoReference;
    }
    case dbloc:
        // A database record names an image directly. It names other objects through its link
        // fields, and each of those may go through a jump special link.
        if (image)
            return ImageFieldIs(I32(LocalDbRecord::kImage), ref) ? kRefLocalDb : kNoReference;
        for (std::size_t off : DbLinkOffsets())
            if (FieldLeadsTo(I32(off), ref))
                return kRefLocalDb;
        return kNoReference;
    case immagineNew:
        // Any of a placement's three image fields counts as a text reference. Refs that are not
        // images are looked for only in its clickable zones.
        if (image) {
            for (std::size_t off : {PlacementRecord::kImage, PlacementRecord::kLowResImage, PlacementRecord::kRollOverImage})
                if (ImageFieldIs(I32(off), ref))
                    return kRefInText;
            return kNoReference;
        }
        for (std::size_t off : ZoneOffsets())
            if (FieldLeadsTo(I32(off), ref))
                return kRefClickableMap;
        return kNoReference;
    case inputStat:
        // Only a floating frame has frame fields. For other subkinds those bytes are not read.
        if (SubKind() != FormInputRecord::kFloatingFrame)
            return kNoReference;
        if (image)
            return ImageFieldIs(I32(FormInputRecord::kFrameImage), ref) ? kRefFloatingFrame : kNoReference;
        return PageFieldIs(I32(FormInputRecord::kFramePage), ref) ? kRefFloatingFrame : kNoReference;
    case bottoneCGI:
        if (image)
            return ImageFieldIs(I32(ButtonRecord::kImage), ref) ? kRefButton : kNoReference;
        return FieldLeadsTo(I32(ButtonRecord::kLink), ref) ? kRefButton : kNoReference;
    case multiMedia: {
        // A custom instance refers to its prototype through the media field. It refers to other
        // objects through the decimal values of its typed properties.
        if (SubKind() == MultimediaRecord::kCustomInstance) {
            if (!image && I32(MultimediaRecord::kMedia) == ref)
                return kRefCustomInstance;
            TZuPropLoader props;
            if (LoadInstanceProperties(m_owner, *this, props))
                for (const auto& p : props.Properties())
                    if (PropertyNames(p, ref, false))
                        return kRefCustomInstance;
            return kNoReference;
        }
        // Other multimedia objects name an image only as their alternative image, and anything
        // else only through their media field.
        if (image)
            return ImageFieldIs(I32(MultimediaRecord::kAlternativeImage), ref) ? kRefAlternativeImage : kNoReference;
        return I32(MultimediaRecord::kMedia) == ref ? kRefMultimedia : kNoReference;
    }
    case speclink:
        // The jump target is compared directly, without FieldLeadsTo, so a link that leads to
        // another link is not followed.
        if (SubKind() == SpecialLinkRecord::kJump && I32(SpecialLinkRecord::kTarget) == ref)
            return kRefSpecialLink;
        return kNoReference;
    case shortObj:
        // Only the open-window subkind's value field is a reference.
        if (SubKind() == ShortObjectRecord::kOpenWindow && FieldLeadsTo(I32(ShortObjectRecord::kValue), ref))
            return kRefOpenWindow;
        return kNoReference;
    case custom:
        // A prototype's content carries a list of the objects it refers to, which TZuPropLoader
        // reads out.
        if (ObjectContent* c = Content())
            if (const auto* bytes = c->Bytes())
                for (ObjectRef listed : TZuPropLoader::ReferenceListOf(*bytes))
                    if (listed == ref)
                        return kRefPrototype;
        return kNoReference;
    default:
        return kNoReference;
    }
}

// --- removal ---

void TUVAoggetto::RemoveReferences(ObjectRef ref)
{
    // Nothing is done for an empty ref or for an object that is already deleted.
    if (ref == kNoRef || IsDeleted())
        return;
    // The calls below always put the call on the left of ||, so every step runs even after an
    // earlier one has reported a change.
    bool changed = NeutralisePropertyMarkers(ref);
    // The header is the document's, so whichever object runs first resets it. The result is not
    // folded into changed because RemoveHeaderReferences marks the document modified itself.
    RemoveHeaderReferences(ref);
    if (auto* page = m_kind == testoHtml ? dynamic_cast<TUVAtesto*>(this) : nullptr)
        changed = RemovePageReferences(*page, ref) || changed;
    else
        changed = RemoveKindReferences(ref) || changed;
    // An object that is not registered does not mark the document modified.
    if (changed && m_registered && m_owner)
        m_owner->SetModified(true);
}

bool TUVAoggetto::NeutralisePropertyMarkers(ObjectRef ref)
{
    ObjectContent* props = Properties();
    if (!props)
        return false;
    const auto* bytes = props->Bytes();
    if (!bytes)
        return false;
    const std::vector<std::size_t> sites = MarkerDigitSites(*bytes, ref);
    if (sites.empty())
        return false;
    std::vector<std::uint8_t>* out = props->MutableBytes();
    if (!out)
        return false;
    // Each marker's eight digits become 'f' in place. The properties keep their length and every
    // later byte keeps its offset.
    for (std::size_t at : sites)
        std::fill_n(out->begin() + static_cast<std::ptrdiff_t>(at), 8, static_cast<std::uint8_t>('f'));
    // Pages also forget their cached name, so lookups through CachedName, such as FindPageByName,
    // do not rely on what was cached before the bytes changed.
    if (auto* page = dynamic_cast<TUVAtesto*>(this))
        page->ForgetCachedName();
    return true;
}

bool TUVAoggetto::RemoveHeaderReferences(ObjectRef ref)
{
    // The header belongs to the document; without an owner there is none to clear.
    if (!m_owner)
        return false;
    HeaderBytes& h = m_owner->Header();
    bool changed = false;
    auto resetIf = [&](bool match, void (*set)(HeaderBytes&, std::int32_t), std::int32_t value) {
        if (match) {
            set(h, value);
            changed = true;
        }
    };
    // Global header and footer pages and the background image go back to -1, and the contents and
    // cover pages to 0. These are the values a new document's header holds after InitNewHeader.
    resetIf(PageFieldIs(header::GlobalHeaderPage(h), ref), header::SetGlobalHeaderPage, -1);
    resetIf(PageFieldIs(header::GlobalFooterPage(h), ref), header::SetGlobalFooterPage, -1);
    resetIf(PageFieldIs(header::ContentsPage(h), ref), header::SetContentsPage, 0);
    resetIf(PageFieldIs(header::CoverPage(h), ref), header::SetCoverPage, 0);
    resetIf(ImageFieldIs(header::BackgroundImage(h), ref), header::SetBackgroundImage, -1);
    // The header marks the document modified here, whether or not this object is registered.
    if (changed)
        m_owner->SetModified(true);
    return changed;
}

bool TUVAoggetto::RemovePageReferences(TUVAtesto& page, ObjectRef ref)
{
    // The text is upgraded first so fields and tags are rewritten in the current layout.
    UpgradeLegacyPageText(page);
    bool changed = false;
    auto resetField = [&](std::size_t off, bool match) {
        if (match) {
            SetI32(off, -1);
            changed = true;
        }
    };
    // Each field is tested only against its own kind of ref, so a page ref never clears the
    // background image field even when the numbers agree.
    resetField(page::kBackgroundImage, ImageFieldIs(I32(page::kBackgroundImage), ref));
    resetField(page::kNextSlide, PageFieldIs(I32(page::kNextSlide), ref));
    resetField(page::kHeaderPage, PageFieldIs(I32(page::kHeaderPage), ref));
    resetField(page::kFooterPage, PageFieldIs(I32(page::kFooterPage), ref));
    // A keyword slot holding the keyword's bare index is reset to -1. With keyword index 4, every
    // slot holding 4 is cleared.
    if (RefKind(ref) == keyword)
        for (std::size_t slot = 0; slot < 20; ++slot)
            resetField(page::kKeywords + 4 * slot, I32(page::kKeywords + 4 * slot) == RefIndex(ref));

    // A copy of the text is edited, and it is written back only if some tag changed.
    std::string text = page.Text();
    bool textChanged = false;
    std::set<ObjectRef> visited;
    std::set<ObjectRef> neutralised;
    for (const RefTagSite& tag : PageRefRewriter::FindTags(text)) {
        // A tag is rewritten to kNoRef if it names ref or names a placement emptied earlier in
        // this loop. The set neutralised catches later tags of the same emptied placement.
        if (tag.ref == ref || neutralised.count(tag.ref)) {
            textChanged = PageRefRewriter::RewriteTag(text, tag.offset, kNoRef) || textChanged;
            continue;
        }
        // Each other tagged object that is not a page gets RemoveReferences once, through visited.
        // Pages are left to their own call.
        if (!m_owner || RefKind(tag.ref) == testoHtml || !visited.insert(tag.ref).second)
            continue;
        TUVAoggetto* obj = m_owner->GetObjectByRef(tag.ref);
        if (!obj || obj == this || obj->Kind() == testoHtml || obj->IsDeleted())
            continue;
        // Noting whether the placement had a main image tells a placement emptied by this removal
        // apart from one that was already empty.
        const bool hadImage = obj->Kind() == immagineNew && obj->I32(PlacementRecord::kImage) != kNoRef;
        obj->RemoveReferences(ref);
        if (hadImage && obj->I32(PlacementRecord::kImage) == kNoRef) {
            // A placement without its image shows nothing: its tag goes and it
            // becomes a free slot.
            neutralised.insert(tag.ref);
            textChanged = PageRefRewriter::RewriteTag(text, tag.offset, kNoRef) || textChanged;
            // Clearing turns the placement into a free slot. The document is marked modified here
            // because this change belongs to the placement, not to the page.
            obj->Clear();
            m_owner->SetModified(true);
        }
    }
    if (textChanged) {
        // SetText runs once, with all tag rewrites applied.
        page.SetText(text);
        changed = true;
    }
    return changed;
}

bool TUVAoggetto::DropSpecialLinkTarget(std::int32_t value, ObjectRef ref)
{
    // A field that names ref directly is left to the caller's own reset. Only a live jump link,
    // other than this object, whose target is ref is changed, and only one hop deep.
    if (value == kNoRef || value == ref || RefKind(value) != speclink || !m_owner)
        return false;
    TUVAoggetto* link = m_owner->GetObjectByRef(value);
    if (!link || link == this || link->Kind() != speclink || link->IsDeleted() ||
        link->SubKind() != SpecialLinkRecord::kJump || link->I32(SpecialLinkRecord::kTarget) != ref)
        return false;
    // The link still exists but jumps nowhere. The field that names the link keeps pointing at it.
    link->SetI32(SpecialLinkRecord::kTarget, kNoRef);
    // As in RemoveReferences, only a registered link marks the document modified.
    if (link->Registered())
        m_owner->SetModified(true);
    return true;
}

bool TUVAoggetto::RemoveKindReferences(ObjectRef ref)
{
    bool changed = false;
    auto resetIf = [&](std::size_t off, bool match) {
        if (match) {
            SetI32(off, -1);
            changed = true;
        }
    };
    // A field that names `ref`, directly or through a jump special link.
    auto linkField = [&](std::size_t off) {
        // The jump link is handled before the direct test. Both never match the same value, since
        // DropSpecialLinkTarget refuses a value equal to ref.
        DropSpecialLinkTarget(I32(off), ref);
        resetIf(off, I32(off) == ref);
    };
    switch (m_kind) {
    case speclink:
        // Only a jump link's target field is a reference.
        if (SubKind() == SpecialLinkRecord::kJump)
            resetIf(SpecialLinkRecord::kTarget, I32(SpecialLinkRecord::kTarget) == ref);
        break;
    case shortObj:
        if (SubKind() == ShortObjectRecord::kOpenWindow)
            linkField(ShortObjectRecord::kValue);
        break;
    case custom: {
        ObjectContent* c = Content();
        const auto* bytes = c ? c->Bytes() : nullptr;
        if (!bytes)
            break;
        // List entry i lives at content bytes 4 + 4*i, after a four-byte lead-in, so entry 2 is
        // bytes 12 to 15. Each match is overwritten in place, so the list keeps its length and the
        // later entries keep their positions.
        const std::vector<ObjectRef> listed = TZuPropLoader::ReferenceListOf(*bytes);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (listed[i] != ref)
                continue;
            std::vector<std::uint8_t>* out = c->MutableBytes();
            // Without writable bytes no entry can change, so the loop stops.
            if (!out)
                break;
            std::fill_n(out->begin() + static_cast<std::ptrdiff_t>(4 + 4 * i), 4, std::uint8_t{0xFF});
            changed = true;
        }
        break;
    }
    case dbloc:
        // Links are cleared through their jump link or directly. The image field is cleared only
        // for a matching image ref.
        for (std::size_t off : DbLinkOffsets())
            linkField(off);
        resetIf(LocalDbRecord::kImage, ImageFieldIs(I32(LocalDbRecord::kImage), ref));
        break;
    case immagineNew:
        // Image fields and zone links are both processed. Each helper matches only the refs its
        // field can hold.
        for (std::size_t off : {PlacementRecord::kImage, PlacementRecord::kLowResImage, PlacementRecord::kRollOverImage})
            resetIf(off, ImageFieldIs(I32(off), ref));
        for (std::size_t off : ZoneOffsets())
            linkField(off);
        break;
    case inputStat:
        // Only a floating frame holds a page and an image; in other fields these
        // bytes belong to the value text.
        if (SubKind() == FormInputRecord::kFloatingFrame) {
            resetIf(FormInputRecord::kFrameImage, ImageFieldIs(I32(FormInputRecord::kFrameImage), ref));
            resetIf(FormInputRecord::kFramePage, PageFieldIs(I32(FormInputRecord::kFramePage), ref));
        }
        break;
    case bottoneCGI:
        linkField(ButtonRecord::kLink);
        resetIf(ButtonRecord::kImage, ImageFieldIs(I32(ButtonRecord::kImage), ref));
        break;
    case multiMedia: {
        // Media and alternative image are reset for every multimedia subkind, before
        // custom-instance properties are handled.
        resetIf(MultimediaRecord::kMedia, I32(MultimediaRecord::kMedia) == ref);
        resetIf(MultimediaRecord::kAlternativeImage, ImageFieldIs(I32(MultimediaRecord::kAlternativeImage), ref));
        if (SubKind() != MultimediaRecord::kCustomInstance)
            break;
        TZuPropLoader props;
        if (!LoadInstanceProperties(m_owner, *this, props))
            break;
        bool valuesChanged = false;
        // Matching property values become the text "-1". The whole values block is then rebuilt by
        // SaveValues and replaces the instance's content.
        for (auto& p : props.Properties()) {
            if (PropertyNames(p, ref, true)) {
                p.value = "-1";
                valuesChanged = true;
            }
        }
        if (valuesChanged) {
            SetContentBytes(props.SaveValues());
            changed = true;
        }
        break;
    }
    case tabellaHtml: {
        // Tables only hold pictures, so other refs leave them untouched.
        if (!IsImageRef(ref))
            break;
        resetIf(kTableBackground, TableValueIs(I32(kTableBackground), ref));
        ObjectContent* c = Content();
        const auto* cells = c ? c->Bytes() : nullptr;
        if (!cells)
            break;
        // Matches are collected from the read-only bytes first, so MutableBytes is requested only
        // when some cell changes. Each hit's four bytes then become 0xFF.
        std::vector<std::size_t> hits;
        for (std::size_t at = 0; at + 4 <= cells->size(); at += 4) {
            const std::uint32_t v = (*cells)[at] | ((*cells)[at + 1] << 8) | ((*cells)[at + 2] << 16) |
                                    (static_cast<std::uint32_t>((*cells)[at + 3]) << 24);
            if (TableValueIs(static_cast<std::int32_t>(v), ref))
                hits.push_back(at);
        }
        if (hits.empty())
            break;
        if (std::vector<std::uint8_t>* out = c->MutableBytes()) {
            for (std::size_t at : hits)
                std::fill_n(out->begin() + static_cast<std::ptrdiff_t>(at), 4, std::uint8_t{0xFF});
            changed = true;
        }
        break;
    }
    default:
        break;
    }
    return changed;
}

} // namespace quor
