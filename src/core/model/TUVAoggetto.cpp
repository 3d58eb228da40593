// TUVAoggetto.cpp: records, blocks and per-kind operations of objects.
#include "core/model/TUVAoggetto.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/model/AnsiCase.h"
#include "core/model/file/BackingFile.h"
#include "core/model/file/ReadWholeFile.h"
#include "core/model/HeaderLayout.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/file/UvaFileProbe.h"
#include "core/model/links/QuorLink.h"
#include "core/model/records/AddressLinkRecord.h"
#include "core/model/records/AttachedFileRecord.h"
#include "core/model/records/ButtonRecord.h"
#include "core/model/records/DynamicInputRecord.h"
#include "core/model/records/EmbeddedName.h"
#include "core/model/records/FontFaceRecord.h"
#include "core/model/records/FormInputRecord.h"
#include "core/model/records/FormStartRecord.h"
#include "core/model/records/FrameMapRecord.h"
#include "core/model/records/ImageRecord.h"
#include "core/model/records/KeywordRecord.h"
#include "core/model/records/LocalDbRecord.h"
#include "core/model/records/MultimediaRecord.h"
#include "core/model/records/PageRecord.h"
#include "core/model/records/PlacementRecord.h"
#include "core/model/records/ProgramRecord.h"
#include "core/model/records/PrototypeRecord.h"
#include "core/model/records/ShortObjectRecord.h"
#include "core/model/records/SpecialLinkRecord.h"
#include "core/model/records/TableRecord.h"
#include "core/model/styles/ParagraphStyle.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quor {

namespace {

using namespace records;

// The kind table and the record layouts describe the same records.
static_assert(kKinds[testoHtml].recordSize == PageRecord::kSize);
static_assert(kKinds[testoHtml].contentLen == PageRecord::kTextLength);
static_assert(kKinds[testoHtml].propertiesPos == PageRecord::kPropertiesPosition);
static_assert(kKinds[testoHtml].propertiesLen == PageRecord::kPropertiesLength);
static_assert(kKinds[testoHtml].deletedSubKind == PageRecord::kDeleted);
static_assert(kKinds[internetLink].recordSize == AddressLinkRecord::kSize);
static_assert(kKinds[internetLink].deletedSubKind == AddressLinkRecord::kDeleted);
static_assert(kKinds[internetLink].inUseSubKind == AddressLinkRecord::kPlain);
static_assert(kKinds[genLink].recordSize == AttachedFileRecord::kSize);
static_assert(kKinds[zipLink].recordSize == AttachedFileRecord::kSize);
static_assert(kKinds[genLink].contentLen == AttachedFileRecord::kContentLength);
static_assert(kKinds[genLink].deletedSubKind == AttachedFileRecord::kDeleted);
static_assert(kKinds[genLink].inUseSubKind == AttachedFileRecord::kInUse);
static_assert(kKinds[keyword].recordSize == KeywordRecord::kSize);
static_assert(kKinds[immagine].recordSize == ImageRecord::kSize);
static_assert(kKinds[mappaClic].recordSize == ImageRecord::kSize);
static_assert(kKinds[immagine].contentLen == ImageRecord::kContentLength);
static_assert(kKinds[immagine].deletedSubKind == ImageRecord::kDeleted);
static_assert(kKinds[programma].recordSize == ProgramRecord::kSize);
static_assert(kKinds[programma].deletedSubKind == ProgramRecord::kDeleted);
static_assert(kKinds[tabellaHtml].recordSize == TableRecord::kSize);
static_assert(kKinds[tabellaHtml].contentLen == TableRecord::kContentLength);
static_assert(kKinds[tabellaHtml].propertiesPos == TableRecord::kPropertiesPosition);
static_assert(kKinds[tabellaHtml].propertiesLen == TableRecord::kPropertiesLength);
static_assert(kKinds[tabellaHtml].deletedSubKind == TableRecord::kDeleted);
static_assert(kKinds[tabellaHtml].inUseSubKind == TableRecord::kInUse);
static_assert(kKinds[mappaFrame].recordSize == FrameMapRecord::kSize);
static_assert(kKinds[mappaFrame].contentLen == FrameMapRecord::kContentLength);
static_assert(kKinds[mappaFrame].deletedSubKind == FrameMapRecord::kDeleted);
static_assert(kKinds[mappaFrame].inUseSubKind == FrameMapRecord::kInUse);
static_assert(kKinds[speclink].recordSize == SpecialLinkRecord::kSize);
static_assert(kKinds[speclink].contentLen == SpecialLinkRecord::kContentLength);
static_assert(kKinds[speclink].propertiesPos == SpecialLinkRecord::kPropertiesPosition);
static_assert(kKinds[speclink].propertiesLen == SpecialLinkRecord::kPropertiesLength);
static_assert(kKinds[speclink].deletedSubKind == SpecialLinkRecord::kDeleted);
static_assert(kKinds[shortObj].recordSize == ShortObjectRecord::kSize);
static_assert(kKinds[shortObj].contentLen == ShortObjectRecord::kContentLength);
static_assert(kKinds[shortObj].propertiesPos == ShortObjectRecord::kPropertiesPosition);
static_assert(kKinds[shortObj].propertiesLen == ShortObjectRecord::kPropertiesLength);
static_assert(kKinds[shortObj].deletedSubKind == ShortObjectRecord::kDeleted);
static_assert(kKinds[shortObj].inUseSubKind == ShortObjectRecord::kInUse);
static_assert(kKinds[custom].recordSize == PrototypeRecord::kSize);
static_assert(kKinds[custom].contentLen == PrototypeRecord::kContentLength);
static_assert(kKinds[custom].propertiesPos == PrototypeRecord::kPropertiesPosition);
static_assert(kKinds[custom].propertiesLen == PrototypeRecord::kPropertiesLength);
static_assert(kKinds[custom].deletedSubKind == PrototypeRecord::kDeleted);
static_assert(kKinds[custom].inUseSubKind == PrototypeRecord::kInUse);
static_assert(kKinds[dbloc].recordSize == LocalDbRecord::kSize);
static_assert(kKinds[dbloc].contentLen == LocalDbRecord::kContentLength);
static_assert(kKinds[dbloc].propertiesPos == LocalDbRecord::kPropertiesPosition);
static_assert(kKinds[dbloc].propertiesLen == LocalDbRecord::kPropertiesLength);
static_assert(kKinds[dbloc].deletedSubKind == LocalDbRecord::kDeleted);
static_assert(kKinds[dbloc].inUseSubKind == LocalDbRecord::kInUse);
static_assert(kKinds[immagineNew].recordSize == PlacementRecord::kSize);
static_assert(kKinds[immagineNew].propertiesPos == PlacementRecord::kPropertiesPosition);
static_assert(kKinds[immagineNew].propertiesLen == PlacementRecord::kPropertiesLength);
static_assert(kKinds[immagineNew].deletedSubKind == PlacementRecord::kDeleted);
static_assert(kKinds[immagineNew].inUseSubKind == PlacementRecord::kInUse);
static_assert(kKinds[stileParagrafo].recordSize == kStyleRecordSize);
static_assert(kKinds[fontFace].recordSize == FontFaceRecord::kSize);
static_assert(kKinds[inputStat].recordSize == FormInputRecord::kSize);
static_assert(kKinds[inputStat].contentLen == FormInputRecord::kContentLength);
static_assert(kKinds[inputStat].propertiesPos == FormInputRecord::kPropertiesPosition);
static_assert(kKinds[inputStat].propertiesLen == FormInputRecord::kPropertiesLength);
static_assert(kKinds[inputDin].recordSize == DynamicInputRecord::kSize);
static_assert(kKinds[inputDin].contentLen == DynamicInputRecord::kContentLength);
static_assert(kKinds[inputDin].propertiesPos == DynamicInputRecord::kPropertiesPosition);
static_assert(kKinds[inputDin].propertiesLen == DynamicInputRecord::kPropertiesLength);
static_assert(kKinds[bottoneCGI].recordSize == ButtonRecord::kSize);
static_assert(kKinds[bottoneCGI].propertiesPos == ButtonRecord::kPropertiesPosition);
static_assert(kKinds[bottoneCGI].propertiesLen == ButtonRecord::kPropertiesLength);
static_assert(kKinds[inizioForm].recordSize == FormStartRecord::kSize);
static_assert(kKinds[inizioForm].propertiesPos == FormStartRecord::kPropertiesPosition);
static_assert(kKinds[inizioForm].propertiesLen == FormStartRecord::kPropertiesLength);
static_assert(kKinds[multiMedia].recordSize == MultimediaRecord::kSize);
static_assert(kKinds[multiMedia].contentLen == MultimediaRecord::kContentLength);
static_assert(kKinds[multiMedia].propertiesPos == MultimediaRecord::kPropertiesPosition);
static_assert(kKinds[multiMedia].propertiesLen == MultimediaRecord::kPropertiesLength);

// Where a kind keeps a counted string: the offset of its length byte in the record, and the most
// characters the field may hold.
struct NameField {
    std::size_t offset;
    std::size_t capacity;
};

// Name field of the kinds whose name is a plain record string.
std::optional<NameField> NameFieldOf(int kind)
{
    // Kinds not listed here, such as speclink, shortObj and tabellaHtml, have no plain name field.
    // GetName builds names for speclink and shortObj itself, and SetName leaves the record of any
    // unlisted kind unchanged.
    switch (kind) {
    case testoHtml: return NameField{PageRecord::kTitle, PageRecord::kTitleCap};
    case internetLink: return NameField{AddressLinkRecord::kAddress, AddressLinkRecord::kAddressCap};
    case zipLink:
    case genLink: return NameField{AttachedFileRecord::kFileName, AttachedFileRecord::kFileNameCap};
    case keyword: return NameField{KeywordRecord::kText, KeywordRecord::kTextCap};
    case immagine:
    case mappaClic: return NameField{ImageRecord::kName, ImageRecord::kNameCap};
    case programma: return NameField{ProgramRecord::kName, ProgramRecord::kNameCap};
    case mappaFrame: return NameField{FrameMapRecord::kName, FrameMapRecord::kNameCap};
    case custom: return NameField{PrototypeRecord::kName, PrototypeRecord::kNameCap};
    case dbloc: return NameField{LocalDbRecord::kName, LocalDbRecord::kNameCap};
    case immagineNew: return NameField{PlacementRecord::kName, PlacementRecord::kNameCap};
    case stileParagrafo: return NameField{StyleOffset::kName, kStyleNameCapacity};
    case fontFace: return NameField{FontFaceRecord::kName, FontFaceRecord::kNameCap};
    case inputStat: return NameField{FormInputRecord::kName, FormInputRecord::kNameCap};
    case inputDin: return NameField{DynamicInputRecord::kName, DynamicInputRecord::kNameCap};
    case bottoneCGI: return NameField{ButtonRecord::kName, ButtonRecord::kNameCap};
    // A form start is named by its action.
    case inizioForm: return NameField{FormStartRecord::kAction, FormStartRecord::kActionCap};
    default: return std::nullopt;
    }
}

// Only zipLink, genLink, immagine, mappaClic and programma keep a file name. For any other kind,
// GetFileName gives an empty string and SetFileName writes nothing.
std::optional<NameField> FileNameFieldOf(int kind)
{
    switch (kind) {
    case zipLink:
    case genLink: return NameField{AttachedFileRecord::kFileName, AttachedFileRecord::kFileNameCap};
    case immagine:
    case mappaClic: return NameField{ImageRecord::kFileName, ImageRecord::kFileNameCap};
    case programma: return NameField{ProgramRecord::kFileName, ProgramRecord::kFileNameCap};
    default: return std::nullopt;
    }
}

// Kinds without a per-object revision field give nullopt. GetRevision then falls back to the
// document's revision, and SetRevision does nothing.
std::optional<std::size_t> RevisionOffset(int kind)
{
    switch (kind) {
    case testoHtml: return PageRecord::kRevision;
    case zipLink:
    case genLink: return AttachedFileRecord::kRevision;
    case immagine:
    case mappaClic: return ImageRecord::kRevision;
    default: return std::nullopt;
    }
}

// Reads from `from` up to the first NUL, or to the end when there is none. A start at or past the
// end gives an empty string. Example: bytes a, b, 0, c read from 0 give "ab".
std::string TextUpToNul(const std::vector<std::uint8_t>& bytes, std::size_t from = 0)
{
    if (from >= bytes.size())
        return {};
    auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(from);
    auto end = std::find(begin, bytes.end(), std::uint8_t{0});
    return std::string(begin, end);
}

// Indexed by a shortObj sub-kind minus kImageField, so the order must follow the sub-kinds
// kImageField through kYSize.
const char* const kTemplateLabels[] = {"Image reference:", "Page or link reference:",
                                       "Put here the text of page #:", "Master object reference:",
                                       "X size", "Y size"};

} // namespace

TUVAoggetto::TUVAoggetto() = default;

TUVAoggetto::TUVAoggetto(TUVAset* owner, int kind) : m_kind(kind), m_owner(owner) {}

TUVAoggetto::~TUVAoggetto() = default;

// The page kind is built as TUVAtesto, which the dynamic_cast checks in MarkInUse, Assign and
// LoadFromStream rely on. Every other kind is a plain TUVAoggetto.
std::unique_ptr<TUVAoggetto> TUVAoggetto::CreateOfKind(TUVAset* owner, int kind)
{
    if (kind == testoHtml)
        return std::make_unique<TUVAtesto>(owner);
    return std::make_unique<TUVAoggetto>(owner, kind);
}

std::unique_ptr<TUVAoggetto> TUVAoggetto::CreateCleared(TUVAset* owner, int kind)
{
    // The new object already holds its kind's cleared defaults, exactly as Clear writes them.
    auto obj = CreateOfKind(owner, kind);
    obj->Clear();
    return obj;
}

IMessages& TUVAoggetto::Msg() const
{
    // With no owner, messages go to one function-local SilentMessages instance shared by every
    // ownerless object.
    static SilentMessages silent;
    return m_owner ? m_owner->Messages() : silent;
}

// Ownerless objects stamp revision 0.
int TUVAoggetto::DocumentRevision() const { return m_owner ? m_owner->Revision() : 0; }

std::unique_ptr<TUVAoggetto> TUVAoggetto::SetKind(int kind)
{
    std::unique_ptr<TUVAoggetto> self;
    // An object is taken out of a slot only when its owner still lists it at its kind and index.
    // The returned pointer is whatever EmptySlot gives back, so when it owns this object the
    // caller must keep it alive. In every case the object ends unregistered with the new kind, and
    // its record and blocks are left as they were.
    if (m_kind < none && m_registered && m_owner && m_owner->GetObject(m_kind, m_index) == this)
        self = m_owner->EmptySlot(m_kind, m_index);
    m_registered = false;
    m_kind = kind;
    return self;
}

// --- record access ---

RecordImage& TUVAoggetto::Record()
{
    // Both overloads go through the const one, which turns a compact record into a full image on
    // first access.
    return const_cast<RecordImage&>(std::as_const(*this).Record());
}

const RecordImage& TUVAoggetto::Record() const
{
    // The stored prefix plus fill bytes are copied into a full image and the compact form is
    // dropped. From then on every write goes to m_full, and RecordFootprint reports the whole
    // image size.
    if (!m_full) {
        auto full = std::make_unique<RecordImage>();
        CopyRecord(*full);
        m_full = std::move(full);
        m_stored.reset();
        m_storedSize = 0;
    }
    return *m_full;
}

void TUVAoggetto::CopyRecord(RecordImage& out) const
{
    if (m_full) {
        out = *m_full;
        return;
    }
    // The stored prefix comes first and every later byte takes the fill value. Example: 7 stored
    // bytes with fill 0xFF give those 7 bytes, then 0xFF up to kRecordImageSize.
    if (m_storedSize > 0)
        std::memcpy(out.data(), m_stored.get(), m_storedSize);
    std::fill(out.begin() + m_storedSize, out.end(), m_fill);
}

void TUVAoggetto::SetStoredRecord(std::span<const std::uint8_t> bytes)
{
    // Trailing 0xFF bytes are dropped because the 0xFF fill reproduces them, so a mostly unused
    // record costs only its written prefix. Example: 10 bytes whose last 3 are 0xFF store 7. Input
    // longer than the image is first cut to kRecordImageSize.
    std::size_t size = std::min(bytes.size(), kRecordImageSize);
    while (size > 0 && bytes[size - 1] == 0xFF)
        --size;
    m_full.reset();
    m_fill = 0xFF;
    m_storedSize = static_cast<std::uint16_t>(size);
    m_stored.reset(size > 0 ? new std::uint8_t[size] : nullptr);
    if (size > 0)
        std::memcpy(m_stored.get(), bytes.data(), size);
}

std::size_t TUVAoggetto::RecordFootprint() const
{
    // Bytes the record takes in memory: the whole image once materialised, else only the stored
    // prefix.
    return m_full ? kRecordImageSize : m_storedSize;
}

void TUVAoggetto::ResetRecord(std::uint8_t fill)
{
    m_full.reset();
    m_stored.reset();
    m_storedSize = 0;
    // After a reset every byte reads as `fill`. Clear passes 0xFF, and the stileParagrafo defaults
    // pass 0.
    m_fill = fill;
}

void TUVAoggetto::CopyRecordFrom(const TUVAoggetto& source)
{
    // The source's form is kept: a full image stays full, and a compact record stays compact with
    // the same fill.
    if (source.m_full) {
        m_full = std::make_unique<RecordImage>(*source.m_full);
        m_stored.reset();
        m_storedSize = 0;
        return;
    }
    m_full.reset();
    m_fill = source.m_fill;
    m_storedSize = source.m_storedSize;
    m_stored.reset(m_storedSize > 0 ? new std::uint8_t[m_storedSize] : nullptr);
    if (m_storedSize > 0)
        std::memcpy(m_stored.get(), source.m_stored.get(), m_storedSize);
}

std::uint8_t TUVAoggetto::ByteAt(std::size_t off) const
{
    // Reads without materialising, unlike Record(). Offsets past the stored prefix give the fill
    // byte, and callers keep off inside the image.
    if (m_full)
        return (*m_full)[off];
    return off < m_storedSize ? m_stored[off] : m_fill;
}

std::uint8_t* TUVAoggetto::WritableAt(std::size_t off, std::size_t n)
{
    // Writes go in place only when the whole range lies inside the stored prefix. Any byte past it
    // forces a full image, since the fill region has no storage. Example: with 7 stored bytes, a
    // 2-byte write at offset 6 ends at 8 and materialises the record.
    if (!m_full && off + n <= m_storedSize)
        return m_stored.get() + off;
    return Record().data() + off;
}

// Reads outside the image give 0xFF for bytes and -1 for 16- and 32-bit values, and writes outside
// the image are ignored.
std::uint8_t TUVAoggetto::U8(std::size_t off) const { return off < kRecordImageSize ? ByteAt(off) : 0xFF; }

void TUVAoggetto::SetU8(std::size_t off, std::uint8_t v)
{
    if (off < kRecordImageSize)
        *WritableAt(off, 1) = v;
}

std::int16_t TUVAoggetto::I16(std::size_t off) const
{
    if (off + 2 > kRecordImageSize)
        return -1;
    // Little-endian: bytes 0x34 then 0x12 read as 0x1234.
    return static_cast<std::int16_t>(ByteAt(off) | (ByteAt(off + 1) << 8));
}

void TUVAoggetto::SetI16(std::size_t off, std::int16_t v)
{
    if (off + 2 > kRecordImageSize)
        return;
    std::uint8_t* p = WritableAt(off, 2);
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
}

std::int32_t TUVAoggetto::I32(std::size_t off) const
{
    if (off + 4 > kRecordImageSize)
        return -1;
    std::uint32_t v = 0;
    // The four bytes are assembled low byte first, the same order SetI32 writes them in.
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(ByteAt(off + i)) << (8 * i);
    return static_cast<std::int32_t>(v);
}

void TUVAoggetto::SetI32(std::size_t off, std::int32_t v)
{
    if (off + 4 > kRecordImageSize)
        return;
    std::uint8_t* p = WritableAt(off, 4);
    for (std::size_t i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

std::string TUVAoggetto::Counted(std::size_t off, std::size_t cap) const
{
    if (off >= kRecordImageSize)
        return {};
    // A counted string is a length byte followed by that many characters, so the capacity is cut
    // to the bytes left after the length byte.
    cap = std::min(cap, kRecordImageSize - off - 1);
    const std::size_t len = ByteAt(off);
    // A length beyond the capacity reads as empty. For example, a never-written field whose length
    // byte is the 0xFF fill reads as empty whenever its capacity is under 255.
    if (len > cap)
        return {};
    std::string s(len, '\0');
    for (std::size_t i = 0; i < len; ++i)
        s[i] = static_cast<char>(ByteAt(off + 1 + i));
    return s;
}

void TUVAoggetto::SetCounted(std::size_t off, std::size_t cap, std::string_view s)
{
    if (off >= kRecordImageSize)
        return;
    // The length must fit one byte, so at most 255 characters are stored whatever the capacity.
    cap = std::min({cap, kRecordImageSize - off - 1, std::size_t{255}});
    // Longer strings are cut. Example: a 40-character name in a field of capacity 30 stores length
    // 30 and the first 30 characters.
    const std::size_t len = std::min(s.size(), cap);
    std::uint8_t* p = WritableAt(off, 1 + len);
    p[0] = static_cast<std::uint8_t>(len);
    if (len > 0)
        std::memcpy(p + 1, s.data(), len);
}

// --- blocks ---

TUVAoggetto::Blocks& TUVAoggetto::EnsureBlocks()
{
    // Blocks are made only on demand, so an object without content, properties or an external file
    // carries none.
    if (!m_blocks)
        m_blocks = std::make_unique<Blocks>();
    return *m_blocks;
}

const std::string& TUVAoggetto::ExternalFile() const
{
    // A shared empty string lets the getter return a reference even when there are no blocks.
    static const std::string none;
    return m_blocks ? m_blocks->externalFile : none;
}

void TUVAoggetto::SetExternalFile(std::string path)
{
    // Clearing the path of an object that has no blocks does not create them.
    if (path.empty() && !m_blocks)
        return;
    EnsureBlocks().externalFile = std::move(path);
}

std::string TUVAoggetto::ContentText()
{
    ObjectContent* content = Content();
    if (!content)
        return {};
    // Content text ends at the first NUL. A content block whose bytes cannot be had gives an empty
    // string.
    const auto* bytes = content->Bytes();
    return bytes ? TextUpToNul(*bytes) : std::string();
}

std::string TUVAoggetto::PropertiesText()
{
    ObjectContent* properties = Properties();
    if (!properties)
        return {};
    const auto* bytes = properties->Bytes();
    return bytes ? TextUpToNul(*bytes) : std::string();
}

std::string TUVAoggetto::AttributeText()
{
    ObjectContent* properties = Properties();
    if (!properties)
        return {};
    const auto* bytes = properties->Bytes();
    if (!bytes)
        return {};
    // Properties start with a 32-bit list length, then the list, then the attribute text. Example:
    // a length of 8 puts the text at byte 12.
    ByteReader in(*bytes);
    const auto len = in.I32();
    if (!len)
        return {};
    // A list length that is negative or beyond the block leaves no attribute text.
    if (*len < 0 || static_cast<std::size_t>(*len) > in.Remaining())
        return {};
    // A length that exactly fills the rest makes the start equal to the size, which gives an empty
    // text.
    return TextUpToNul(*bytes, 4 + static_cast<std::size_t>(*len));
}

// --- revision, clear, in use ---

int TUVAoggetto::GetRevision() const
{
    const auto off = RevisionOffset(m_kind);
    return off ? I32(*off) : DocumentRevision();
}

void TUVAoggetto::SetRevision(int revision)
{
    if (const auto off = RevisionOffset(m_kind))
        SetI32(*off, revision);
}

void TUVAoggetto::ReleaseReferencedSpecialLinks()
{
    // Special links this object refers to are cleared together with it. The record must still hold
    // its old references here, which is why Clear calls this before resetting.
    if (!m_owner)
        return;
    std::vector<ObjectRef> refs;
    // Reference fields per kind: the value of a shortObj, kLinkCount links for dbloc, the first
    // 32-bit value of each zone for immagineNew, and the link of a bottoneCGI. Every other kind
    // has nothing to release.
    switch (m_kind) {
    case shortObj:
        // Anchors and link numbers hold numbers, not references.
        if (SubKind() != ShortObjectRecord::kAnchor && SubKind() != ShortObjectRecord::kLinkNumber)
            refs.push_back(I32(ShortObjectRecord::kValue));
        break;
    case dbloc:
        for (std::size_t i = 0; i < LocalDbRecord::kLinkCount; ++i)
            refs.push_back(I32(LocalDbRecord::kLinks + 4 * i));
        break;
    case immagineNew:
        for (std::size_t z = 0; z < PlacementRecord::kZoneCount; ++z)
            refs.push_back(I32(PlacementRecord::kZones + PlacementRecord::kZoneSize * z));
        break;
    case bottoneCGI:
        refs.push_back(I32(ButtonRecord::kLink));
        break;
    default:
        return;
    }
    for (ObjectRef ref : refs) {
        // Empty references and references to other kinds are skipped. The kind check on the object
        // found covers a reference whose slot now holds another kind, and this object never clears
        // itself.
        if (ref == kNoRef || RefKind(ref) != speclink)
            continue;
        TUVAoggetto* link = m_owner->GetObjectByRef(ref);
        if (link && link != this && link->Kind() == speclink)
            link->Clear();
    }
}

void TUVAoggetto::Clear()
{
    // Order matters: references are read first, the record is then reset to all 0xFF, and the kind
    // defaults are written over that blank.
    ReleaseReferencedSpecialLinks();
    ResetRecord(0xFF);
    m_blocks.reset();
    ClearKindDefaults();
    m_blocks.reset();
}

void TUVAoggetto::ClearKindDefaults()
{
    // The revision is read once and used for every stamp below.
    const int revision = DocumentRevision();
    switch (m_kind) {
    case internetLink:
        // Most kinds mark a cleared record with their deleted sub-kind, which IsDeleted reads
        // back.
        SetSubKind(AddressLinkRecord::kDeleted);
        break;
    case genLink:
        SetSubKind(AttachedFileRecord::kDeleted);
        SetRevision(revision);
        break;
    case keyword:
        // The single dash is the keyword's deleted mark, the value the KeywordDash rule in
        // IsDeleted compares against.
        SetCounted(KeywordRecord::kText, KeywordRecord::kTextCap, "-");
        break;
    case immagine:
        SetSubKind(ImageRecord::kDeleted);
        SetU8(ImageRecord::kByte666, 0);
        SetRevision(revision);
        break;
    case programma:
        SetSubKind(ProgramRecord::kDeleted);
        break;
    case tabellaHtml: {
        using T = TableRecord;
        constexpr std::uint8_t kPixelColumn = 1, kPercentWidth = 1, kCellFormat2 = 2;
        SetSubKind(T::kDeleted);
        // Every column starts as kind 1 with width 0, in a one-cell table at 100 percent width
        // with padding and spacing 2 and no border.
        for (std::size_t c = 0; c < T::kMaxColumns; ++c) {
            SetU8(T::kColumnKinds + c, kPixelColumn);
            SetI16(T::kColumnWidths + 2 * c, 0);
        }
        SetU8(T::kWidthMode, kPercentWidth);
        SetU8(T::kByte88, 100);
        SetU8(T::kWidthPercent, 100);
        SetU8(T::kCellPadding, 2);
        SetU8(T::kCellSpacing, 2);
        SetU8(T::kBorder, 0);
        SetU8(T::kRows, 1);
        SetU8(T::kColumns, 1);
        SetU8(T::kAlignment, 0);
        SetU8(T::kVerticalAlignment, 0);
        SetI32(T::kCarried197, 0);
        SetI32(T::kCarried201, 0);
        SetI16(T::kCarried205, 0);
        SetI32(T::kHighlightColour, static_cast<std::int32_t>(0x80000014u));  // button highlight
        SetI32(T::kShadowColour, static_cast<std::int32_t>(0x80000010u));     // button shadow
        SetU8(T::kCellFormat, kCellFormat2);
        break;
    }
    case mappaFrame:
        SetSubKind(FrameMapRecord::kDeleted);
        SetCounted(FrameMapRecord::kName, FrameMapRecord::kNameCap, "Map");
        break;
    case speclink:
        SetSubKind(SpecialLinkRecord::kDeleted);
        SetCounted(SpecialLinkRecord::kWindowName, SpecialLinkRecord::kWindowNameCap, "Zu");
        break;
    case custom:
        SetSubKind(PrototypeRecord::kDeleted);
        SetCounted(PrototypeRecord::kName, PrototypeRecord::kNameCap, "New prototype");
        break;
    case dbloc:
        SetSubKind(LocalDbRecord::kDeleted);
        SetCounted(LocalDbRecord::kName, LocalDbRecord::kNameCap, "db");
        SetU8(LocalDbRecord::kByte46, 0);
        break;
    case stileParagrafo: {
        namespace o = StyleOffset;
        // Styles fill unused bytes with 0, not 0xFF, so this second reset replaces the one Clear
        // made before the defaults are written.
        ResetRecord(0);
        SetCounted(o::kFontName, kStyleNameCapacity, "Times New Roman");
        SetI16(o::kFontSize, 12);
        SetI32(o::kColour, 0);
        SetU8(o::kStyleBits, 0);
        SetI16(o::kLinkSize, -1);
        SetI32(o::kLinkColour, 0xFF0000);
        SetU8(o::kLinkStyle, 4);
        SetI16(o::kLeftIndent, 10);
        SetI16(o::kRightIndent, 10);
        SetI16(o::kSpaceAbove, 0);
        SetI16(o::kSpaceBelow, 0);
        SetI16(o::kLineHeight, -32000);
        SetI16(o::kFirstIndent, 0);
        SetU8(o::kUnit, 1);
        break;
    }
    case shortObj:
    case immagineNew:
    case fontFace:  // deleted when sub-kind 0: a cleared font face must read as deleted
    case formato:
    case inputStat:
    case inputDin:
    case bottoneCGI:
    case inizioForm:
    case multiMedia:
        // All of these kinds clear to sub-kind 0.
        SetSubKind(0);
        break;
    default:
        break;
    }
}

void TUVAoggetto::MarkInUse()
{
    // Kinds whose in-use sub-kind is negative keep the sub-kind they have.
    const int inUse = KindInfoOf(m_kind).inUseSubKind;
    if (inUse >= 0)
        SetSubKind(inUse);
    if (m_kind == testoHtml) {
        // A page made usable gets the empty page text, and a TUVAtesto also drops its cached name.
        SetContentBytes(std::vector<std::uint8_t>(kEmptyPageText.begin(), kEmptyPageText.end()));
        if (auto* page = dynamic_cast<TUVAtesto*>(this))
            page->ForgetCachedName();
    }
    // Every object marked in use is stamped with the current document revision. This does nothing
    // for kinds without a revision field.
    SetRevision(DocumentRevision());
}

bool TUVAoggetto::IsDeleted() const
{
    const KindInfo& info = KindInfoOf(m_kind);
    // The kind table says how deletion is recorded: never, by a sub-kind value, or by a keyword
    // holding a single dash.
    switch (info.deleted) {
    case DeletedRule::Never: return false;
    case DeletedRule::SubKindEquals: return SubKind() == info.deletedSubKind;
    case DeletedRule::KeywordDash: return Counted(KeywordRecord::kText, KeywordRecord::kTextCap) == "-";
    }
    return false;
}

// --- names and descriptions ---

std::string TUVAoggetto::GetName() const
{
    // GetName stays const for callers, and the cast lets it reach the non-const content and
    // attribute readers.
    auto* self = const_cast<TUVAoggetto*>(this);
    if (m_kind == speclink) {
        using L = SpecialLinkRecord;
        switch (SubKind()) {
        case L::kJump: {
            // A jump to an anchor in the current page has no target and shows as two dashes. Other
            // jumps take the name of the object the target reference points at; a missing target,
            // or one that is this object, gives an empty string.
            if (U8(L::kAction) == L::kAnchorHere)
                return "--";
            TUVAoggetto* target = m_owner ? m_owner->GetObjectByRef(I32(L::kTarget)) : nullptr;
            return target && target != this ? target->GetName() : std::string();
        }
        case L::kCloseWindow: return "Close window: " + Counted(L::kWindowName, L::kWindowNameCap);
        case L::kKeywordsWindow: return "keywords window";
        case L::kPreviousPage: return "previous page";
        case L::kNextPage: return "next page";
        case L::kAutoImport: return "Auto import";
        default: return {};
        }
    }
    if (m_kind == shortObj) {
        using S = ShortObjectRecord;
        const int sub = SubKind();
        const std::int32_t value = I32(S::kValue);
        // Text short objects are named by their content, and HTML or server-program ones by their
        // attribute text.
        if (sub == S::kText)
            return self->ContentText();
        if (sub == S::kHtml || sub == S::kServerProgram)
            return self->AttributeText();
        if (sub == S::kOpenWindow) {
            TUVAoggetto* ref = m_owner ? m_owner->GetObjectByRef(value) : nullptr;
            return ref && ref != this ? ref->GetName() : std::string();
        }
        // Example: value 5 gives "Anchor: a5" for an anchor and "Link5" for a link number.
        if (sub == S::kAnchor)
            return "Anchor: a" + std::to_string(value);
        if (sub == S::kLinkNumber)
            return "Link" + std::to_string(value);
        // Template fields from kImageField to kYSize take their label from kTemplateLabels.
        if (sub >= S::kImageField && sub <= S::kYSize) {
            std::string label = kTemplateLabels[sub - S::kImageField];
            // The first four fields refer to an object of the wrapper document.
            if (sub <= S::kMasterField) {
                // The object is looked up in the owner's wrapper set, not in the owner itself.
                // When there is no wrapper or no object, the label ends in a space.
                TUVAset* wrapper = m_owner ? m_owner->WrapperSet() : nullptr;
                TUVAoggetto* ref = wrapper ? wrapper->GetObjectByRef(value) : nullptr;
                label += " " + (ref ? ref->GetName() : std::string());
            }
            return label;
        }
        // Example: a file with value 3 and no content gives "File #3".
        if (sub == S::kParameter || sub == S::kFile)
            return HasContent() ? self->ContentText() : "File #" + std::to_string(value);
        return {};
    }
    // Every other kind reads its counted name field, or gives an empty string when it has none.
    const auto field = NameFieldOf(m_kind);
    if (!field)
        return {};
    return Counted(static_cast<std::size_t>(field->offset), static_cast<std::size_t>(field->capacity));
}

void TUVAoggetto::SetName(std::string_view name)
{
    const auto field = NameFieldOf(m_kind);
    if (field)
        SetCounted(static_cast<std::size_t>(field->offset), static_cast<std::size_t>(field->capacity), name);
}

std::string TUVAoggetto::GetFileName() const
{
    const auto field = FileNameFieldOf(m_kind);
    if (!field)
        return {};
    return Counted(static_cast<std::size_t>(field->offset), static_cast<std::size_t>(field->capacity));
}

void TUVAoggetto::SetFileName(std::string_view name)
{
    const auto field = FileNameFieldOf(m_kind);
    if (!field)
        return;
    const auto capacity = static_cast<std::size_t>(field->capacity);
    // Program file names are stored exactly as given, folders included.
    if (m_kind == programma) {
        SetCounted(static_cast<std::size_t>(field->offset), capacity, name);
        return;
    }
    // Other file names lose their folder. When the object has an owner, the name is also made
    // unique against the file names of every other genLink, zipLink, immagine and mappaClic object
    // of that owner, compared in lower case.
    std::string stored = records::WithoutFolder(name);
    if (m_owner) {
        const auto dot = stored.rfind('.');
        const std::size_t extLength = dot == std::string::npos ? 0 : stored.size() - dot;
        // The short form must fit itself, or a long extension would never settle.
        const bool enforceLength = 8 + extLength <= capacity;
        // The predicate reports whether a lower-cased candidate must be refused: it is too long
        // while the length rule applies, or it is already used. Example: capacity 12 with ".gif"
        // gives 8 + 4 = 12, so candidates over 12 are refused; with ".jpeg", 13 exceeds 12 and
        // length is not checked.
        stored = records::UniqueEmbeddedName(stored, [&](std::string_view lower) {
            if (enforceLength && lower.size() > capacity)
                return true;
            for (int kind : {genLink, zipLink, immagine, mappaClic})
                for (const auto& obj : m_owner->List(kind))
                    if (obj && obj.get() != this && AnsiLower(obj->GetFileName()) == lower)
                        return true;
            return false;
        });
    }
    // The chosen name is still cut to the field capacity by SetCounted.
    SetCounted(static_cast<std::size_t>(field->offset), capacity, stored);
}

std::string TUVAoggetto::GetDescription() const
{
    // Descriptions have the form "caption|hint", with the short caption before the first '|'. Some
    // kinds return a single part, and every deleted object gives the same text.
    if (IsDeleted())
        return "Undefined.";
    auto* self = const_cast<TUVAoggetto*>(this);
    const std::string q = "\"";
    const int sub = SubKind();
    std::string result;
    // A referenced object's caption is the part of its description before '|'. A missing
    // reference, or one that points back to this object, gives an empty string.
    auto captionOf = [this](ObjectRef ref) -> std::string {
        TUVAoggetto* o = m_owner ? m_owner->GetObjectByRef(ref) : nullptr;
        if (!o || o == this)
            return {};
        const std::string d = o->GetDescription();
        return d.substr(0, d.find('|'));
    };
    switch (m_kind) {
    case testoHtml: {
        const std::string title = GetName();
        // Example: page 4 titled Home gives "Home|Link to: Home (4)".
        return title + "|Link to: " + title + " (" + std::to_string(m_index) + ")";
    }
    case internetLink: {
        const std::string address = GetName();
        // Links into another hypertext get that description. Otherwise mailto addresses drop their
        // 7-character scheme, so "mailto:x" gives "x|Link to e-mail: x".
        if (std::string d = HypertextLinkDescription(address); !d.empty())
            return d;
        if (address.rfind("mailto:", 0) == 0) {
            const std::string mail = address.substr(7);
            return mail + "|Link to e-mail: " + mail;
        }
        return address + "|Link to: " + address;
    }
    case genLink: {
        const std::string file = GetFileName();
        return file + "|Link to file: " + file;
    }
    case immagine:
        return GetName();
    case speclink: {
        using L = SpecialLinkRecord;
        const std::string windowName = Counted(L::kWindowName, L::kWindowNameCap);
        if (sub == L::kJump) {
            static const char* const kActions[] = {"replace current window with", "replace frame \"",
                                                   "create in indipendent window", "create new browser",
                                                   "create in popup", "jump to"};
            const int action = U8(L::kAction);
            const ObjectRef target = I32(L::kTarget);
            const std::string caption = captionOf(target);
            std::string hint;
            // Anchor jumps in the current page stop at the fixed phrase. Other jumps build "Here
            // we" followed by, in order: the kActions phrase for the action byte, the window name
            // for frame and window actions, "the frame set" or "the page" with its caption, "#a"
            // plus the anchor unless it is -1, and "@" plus the target's index when there is a
            // target.
            if (action == L::kAnchorHere) {
                hint = "Here we jump in current page, to anchor: ";
            } else {
                hint = "Here we ";
                // Action bytes outside kReplaceWindow..kJumpTo add no phrase, so kActions is read
                // only within that range.
                if (action >= L::kReplaceWindow && action <= L::kJumpTo)
                    hint += kActions[action];
                if (action == L::kReplaceFrame)
                    hint += windowName + q + " with";
                else if (action >= L::kIndependentWindow && action <= L::kPopup)
                    hint += " " + q + windowName + q + " ";
                hint += std::string(" ") + (U8(L::kTargetKind) == L::kTargetFrameSet ? "the frame set" : "the page") +
                        ": " + caption;
                if (I32(L::kAnchor) != -1)
                    hint += " #a" + std::to_string(I32(L::kAnchor));
                if (target != kNoRef)
                    hint += " @" + std::to_string(RefIndex(target));
            }
            result = caption + "|" + hint;
        } else if (sub == L::kCloseWindow) {
            result = "Close window: " + windowName + "|Close window: " + windowName;
        } else if (sub == L::kKeywordsWindow) {
            result = "Keywords|Link to: keywords window";
        } else if (sub == L::kPreviousPage) {
            result = "previous page|Link to: previous page";
        } else if (sub == L::kNextPage) {
            result = "next page|Link to: next page";
        } else if (sub == L::kAutoImport) {
            // Auto import uses its content text as caption when it has content, else an empty
            // caption.
            const std::string text = self->ContentText();
            result = HasContent() ? text + "|Auto import:" + text : "|Auto import";
        }
        break;
    }
    case shortObj: {
        std::string name = GetName();
        // Parameters and files get a prefix, and the caption and hint are the same text.
        if (sub == ShortObjectRecord::kParameter)
            name = "Parameter: " + name;
        else if (sub == ShortObjectRecord::kFile)
            name = "File: " + name;
        return name + "|" + name;
    }
    case custom: {
        const std::string name = GetName();
        return name + "|Custom  " + name;
    }
    case inputStat: {
        static const char* const kFields[] = {"Edit box: ", "Password box: ", "File box: ", "Text box: ",
                                              "Invisible: ", "Radio button: ", "Check box: ", "List: ",
                                              "Combo list: "};
        // Sub-kinds 1 to 9 pick a label, and any other sub-kind gives only the name.
        result = (sub >= 1 && sub <= 9) ? kFields[sub - 1] : "";
        result += GetName();
        // Invisible fields and radio buttons show their value, edit, password
        // and file boxes when asked to.
        if (sub == 5 || sub == 6 || (sub >= 1 && sub <= 3 && U8(FormInputRecord::kShowValue) != 0))
            result += "\r\n(" + Counted(FormInputRecord::kValue, FormInputRecord::kValueCap) + ")";
        break;
    }
    case inputDin:
        // Only sub-kinds 1, 11 and 12 get a text; any other leaves the result empty before the
        // attribute tail.
        if (sub == 1)
            result = "Dyn edit box: " + GetName();
        else if (sub == 11)
            result = "Live list, server side";
        else if (sub == 12)
            result = "HTML, server side";
        break;
    case bottoneCGI: {
        // A button is described by the caption of the object its link points at, or "Button" when
        // there is none, then its submit or reset role, then its name.
        const std::string linked = captionOf(I32(ButtonRecord::kLink));
        result = linked.empty() ? "Button" : linked;
        if (sub == ButtonRecord::kSubmit)
            result += " for submit";
        else if (sub == ButtonRecord::kReset)
            result += " for reset";
        if (!GetName().empty())
            result += ": " + GetName();
        break;
    }
    case inizioForm:
        result = "Form start: " + Counted(FormStartRecord::kAction, FormStartRecord::kActionCap);
        break;
    case multiMedia: {
        TUVAoggetto* media = m_owner ? m_owner->GetObjectByRef(I32(MultimediaRecord::kMedia)) : nullptr;
        // Sub-kinds 1 and 2 show as sound and 3 and 4 as video, each with the media object's file
        // name. Custom instances show the referenced object's name.
        if (sub >= 1 && sub <= 4)
            result = std::string(sub <= 2 ? "Sound: " : "Video: ") + "\r\n(" +
                     (media ? media->GetFileName() : std::string()) + ")";
        else if (sub == MultimediaRecord::kEmbeddedProgram)
            result = "Java / ActiveX / Embed: \r\n" + self->AttributeText();
        else if (sub == MultimediaRecord::kCustomInstance)
            result = "Custom \r\n(" + (media ? media->GetName() : std::string()) + ")";
        break;
    }
    default:
        return GetName();
    }
    // For speclink, inputStat, inputDin, bottoneCGI and inizioForm, the attribute text is appended
    // under a separator when the properties block is longer than 5 bytes.
    if ((m_kind == speclink || m_kind == inputStat || m_kind == inputDin || m_kind == bottoneCGI ||
         m_kind == inizioForm) &&
        HasProperties() && Properties()->Size() > 5)
        result += "\r\n----------\r\n" + self->AttributeText();
    return result;
}

// --- locations and content writing ---

std::pair<std::int64_t, std::int64_t> TUVAoggetto::ContentLocation() const
{
    const KindInfo& info = KindInfoOf(m_kind);
    // Returns {length, absolute position}, length first. A deleted object, a kind without a
    // content field, or a negative position or length gives {0, 0}.
    if (IsDeleted() || info.contentPos < 0)
        return {0, 0};
    const std::int64_t pos = I32(static_cast<std::size_t>(info.contentPos));
    // Kinds flagged contentLenIsU16 read their length through the table record layout; other kinds
    // read a 32-bit value at contentLen.
    std::int64_t len = info.contentLenIsU16 ? records::ConstTableRecord(Record().data()).ContentLength()
                                            : I32(static_cast<std::size_t>(info.contentLen));
    // A multimedia length of -1 counts as no content, not as a bad record.
    if (m_kind == multiMedia && len == -1)
        len = 0;
    if (pos < 0 || len < 0)
        return {0, 0};
    // Stored positions count from the owner's data area. Example: position 100 with an area
    // starting at 4096 gives 4196. An ownerless object reports the position as stored.
    const std::int64_t start = m_owner ? m_owner->DataAreaStart() : 0;
    return {len, pos + start};
}

std::pair<std::int64_t, std::int64_t> TUVAoggetto::PropertiesLocation() const
{
    const KindInfo& info = KindInfoOf(m_kind);
    if (IsDeleted() || info.propertiesPos < 0)
        return {0, 0};
    const std::int64_t pos = I32(static_cast<std::size_t>(info.propertiesPos));
    const std::int64_t len = I32(static_cast<std::size_t>(info.propertiesLen));
    if (pos < 0 || len < 0)
        return {0, 0};
    const std::int64_t start = m_owner ? m_owner->DataAreaStart() : 0;
    return {len, pos + start};
}

std::int64_t TUVAoggetto::WriteContent(std::vector<std::uint8_t>& out, bool withHeader,
                                       std::vector<std::string>* errors)
{
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::vector<std::uint8_t> fileBytes;
    std::string failedName;
    // Sources in order: the content block first; failing that, for genLink, immagine and
    // immagineNew, the whole external file. A content block without bytes, or an external file
    // that cannot be read, is reported by name.
    if (ObjectContent* content = Content()) {
        bytes = content->Bytes();
        if (!bytes)
            failedName = content->Source() ? content->Source()->Name() : std::string();
    } else if ((m_kind == genLink || m_kind == immagine || m_kind == immagineNew) && !ExternalFile().empty()) {
        if (ReadWholeFile(ExternalFile(), fileBytes) == WholeFileRead::Ok)
            bytes = &fileBytes;
        else
            failedName = ExternalFile();
    }
    if (!bytes && !failedName.empty()) {
        const std::string line = "Error in file opening: " + failedName;
        // The error goes to the caller's list when one is given, else to the message sink.
        if (errors)
            errors->push_back(line);
        else
            Msg().Error(line);
    }
    const std::int64_t len = bytes ? static_cast<std::int64_t>(bytes->size()) : 0;
    ByteWriter w;
    // The 8-byte header is the 32-bit length followed by a 32-bit zero. Without a source, the
    // header still states length 0.
    if (withHeader) {
        w.I32(static_cast<std::int32_t>(len));
        w.I32(0);
    }
    out.insert(out.end(), w.Data().begin(), w.Data().end());
    if (bytes)
        out.insert(out.end(), bytes->begin(), bytes->end());
    // The returned length counts only the data, not the header.
    return len;
}

// --- equality, attributes, assignment ---

bool TUVAoggetto::SameAs(TUVAoggetto& other)
{
    // A deleted object never equals anything, and kinds not handled below never compare equal.
    if (IsDeleted())
        return false;
    switch (m_kind) {
    case internetLink:
    case keyword:
        return other.Kind() == m_kind && !other.IsDeleted() && GetName() == other.GetName();
    case immagine: {
        if (other.Kind() != immagine || !HasContent() || !other.HasContent())
            return false;
        // Sizes are compared before the bytes are fetched and compared.
        if (Content()->Size() != other.Content()->Size())
            return false;
        const auto* a = Content()->Bytes();
        const auto* b = other.Content()->Bytes();
        return a && b && *a == *b;
    }
    case stileParagrafo: {
        if (other.Kind() != stileParagrafo)
            return false;
        // The formatting bytes from the font size on; the stored format
        // compares 43 of them (past the end of the 103-byte record).
        constexpr std::size_t kComparedBytes = 43;
        for (std::size_t off = StyleOffset::kFontSize; off < StyleOffset::kFontSize + kComparedBytes; ++off) {
            if (U8(off) != other.U8(off))
                return false;
        }
        // Styles at index 0 or 1 of the owner's list match on formatting alone; any other pair
        // must also share the font name.
        auto isDefault = [](const TUVAoggetto& o) { return o.m_registered && (o.m_index == 0 || o.m_index == 1); };
        if (isDefault(*this) || isDefault(other))
            return true;
        return Counted(StyleOffset::kFontName, kStyleNameCapacity) ==
               other.Counted(StyleOffset::kFontName, kStyleNameCapacity);
    }
    default:
        return false;
    }
}

std::string TUVAoggetto::GetAttribute(std::string_view name)
{
    // The custom kind has no attributes.
    if (m_kind == custom)
        return {};
    // The attribute text is scanned as HTML-like pairs: blanks separate them, names compare
    // case-insensitively, values may be single- or double-quoted, and a bare name has an empty
    // value. The first match wins. Example: width=10 name="a b" gives "a b" for NAME, and a name
    // not found gives an empty string.
    const std::string text = AttributeText();
    const std::string wanted = AnsiLower(name);
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        const std::size_t nameStart = i;
        while (i < text.size() && !isBlank(text[i]) && text[i] != '=')
            ++i;
        const std::string attr = text.substr(nameStart, i - nameStart);
        std::string value;
        if (i < text.size() && text[i] == '=') {
            ++i;
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                const char quote = text[i++];
                const std::size_t end = text.find(quote, i);
                // An unclosed quote takes the rest of the text as the value.
                const std::size_t stop = end == std::string::npos ? text.size() : end;
                value = text.substr(i, stop - i);
                i = end == std::string::npos ? text.size() : end + 1;
            } else {
                const std::size_t start = i;
                while (i < text.size() && !isBlank(text[i]))
                    ++i;
                value = text.substr(start, i - start);
            }
        }
        if (!attr.empty() && AnsiLower(attr) == wanted)
            return value;
        if (attr.empty() && i == nameStart)
            ++i;  // a stray "=" makes progress
    }
    return {};
}

void TUVAoggetto::Assign(TUVAoggetto& source)
{
    if (&source == this)
        return;
    if (source.Kind() == mappaClic) {
        // A mappaClic source leaves this object unchanged.
        Msg().Error("mappaclic presente ancora! bug!");
        return;
    }
    if (auto* page = dynamic_cast<TUVAtesto*>(&source))
        UpgradeLegacyPageText(*page);
    // An image source becomes a placement. The content and external file stay with the image, the
    // properties come along, and the record is then rewritten as a placement that points at the
    // image by index.
    const bool toPlacement = source.Kind() == immagine;
    m_kind = toPlacement ? immagineNew : source.Kind();
    const Blocks* from = source.m_blocks.get();
    m_blocks.reset();
    if (from) {
        Blocks& to = EnsureBlocks();
        if (!toPlacement) {
            to.content = from->content;
            to.externalFile = from->externalFile;
        }
        to.properties = from->properties;
    }
    // Index and owner are taken over from the source.
    m_index = source.m_index;
    CopyRecordFrom(source);
    m_owner = source.m_owner;
    if (!toPlacement)
        return;
    using P = PlacementRecord;
    using I = ImageRecord;
    RecordImage image;
    // A separate copy of the image record is kept, since the placement fields written below
    // overwrite this object's bytes at offsets the image fields are still read from.
    source.CopyRecord(image);
    SetI32(P::kImage, source.Index());
    SetSubKind(P::kInUse);
    SetU8(P::kAlignment, image[I::kAlignment]);
    SetU8(P::kBorder, 0);  // no border: the image's name bytes are no border setting
    const std::int16_t width = source.I16(I::kWidth);
    const std::int16_t height = source.I16(I::kHeight);
    // Natural and shown sizes both start at the image's own width and height.
    SetI16(P::kNaturalWidth, width);
    SetI16(P::kNaturalHeight, height);
    SetI16(P::kWidth, width);
    SetI16(P::kHeight, height);
    SetU8(P::kPercent, 0);
    SetI32(P::kField24, 0xFF0000);
    // The image name is cut to the placement's capacity.
    SetCounted(P::kName, P::kNameCap, source.Counted(I::kName, I::kNameCap).substr(0, P::kNameCap));
    // -1 marks no low-resolution image, no roll-over image and no value in field 69.
    SetI32(P::kLowResImage, -1);
    SetI32(P::kRollOverImage, -1);
    SetI32(P::kField69, -1);
    // The image's click zones come along when it was made from an old click
    // map (an origin, or byte 666 set); otherwise the zones are empty.
    const bool hasOrigin = source.I32(I::kOrigin) != -1 || image[I::kByte666] != 0;
    static_assert(P::kZoneCount == I::kZoneCount && P::kZoneSize == I::kZoneSize);
    // Zones are copied byte for byte, or set to 0xFF, the value an unwritten record holds.
    for (std::size_t i = 0; i < P::kZoneCount * P::kZoneSize; ++i)
        Record()[P::kZones + i] = hasOrigin ? image[I::kZones + i] : 0xFF;
}

std::string TUVAoggetto::HypertextLinkDescription(const std::string& address) const
{
    const std::string documentFile = m_owner ? m_owner->UVAFileName() : std::string();
    const int coverPage = m_owner ? m_owner->GetCoverPage() : 0;
    const links::QuorLink link = links::ParseQuorLink(address, documentFile, coverPage);
    // The result is an empty string unless the address is a link into another hypertext file.
    if (!link.isQuorLink || link.sameFile || link.file.empty())
        return {};
    int page = link.page;
    // When the link asks for the target's cover page, the page number is read from that file's
    // header, and only when its magic reads MORV in any letter case. A file that cannot be opened
    // or read keeps the marker value.
    if (page == links::kCoverPageOfTarget) {
        // The cover page of the other hypertext, from its header.
        if (const auto file = BackingFile::Open(link.file)) {
            HeaderBytes h{};
            if (file->ReadInto(0, h) && AnsiUpper(header::GetMagic(h)) == "MORV")
                page = header::CoverPage(h);
        }
    }
    std::string shown = ReadPageTitleFromFile(link.file, page);
    // Example: file b.uva, page 3 with no title, gives "b.uva Pag.:3|Link to hypertext: b.uva
    // Pag.:3".
    if (shown.empty())
        shown = std::to_string(page);
    const std::string text = link.file + " Pag.:" + shown;
    return text + "|Link to hypertext: " + text;
}

std::string TUVAoggetto::HtmlName()
{
    // The print index, when it is 0 or more, replaces the list index in generated names.
    const std::string position = std::to_string(m_printIndex >= 0 ? m_printIndex : m_index);
    switch (m_kind) {
    case dbloc:
    case inputStat:
    case inputDin:
    case bottoneCGI: {
        // Form fields use their lower-cased name, or "element" plus the position; an unnamed field
        // at position 7 gives "element7".
        const std::string name = AnsiLower(GetName());
        return name.empty() ? "element" + position : name;
    }
    case immagineNew:
        // Placements use only their name attribute, which may be empty.
        return GetAttribute("name");
    case inizioForm: {
        const std::string name = GetAttribute("name");
        return name.empty() ? "formstart" + position : name;
    }
    default:
        return {};
    }
}

bool TUVAoggetto::ReplaceContent(TUVAoggetto& other)
{
    // Replacement works only from one immagine to another.
    if (m_kind != immagine || other.Kind() != immagine) {
        Msg().Error("ReplaceContent called improperly...");
        return false;
    }
    if (&other == this)
        return true;
    // The undo record is taken before any change, so it holds the old state.
    if (m_registered && m_owner)
        m_owner->RecordObjectUndo("Modify image " + GetName(), *this);
    // The other image travels through the transfer record. A registered object keeps its own
    // index, because LoadFromStream takes the index only into unregistered objects.
    std::vector<std::uint8_t> transfer = other.SaveToStream();
    ByteReader in(transfer);
    const std::string oldFile = ExternalFile();
    if (!LoadFromStream(in))
        return false;
    // The bytes travel in the content: the other object's file stays its own,
    // and a picture cached under the old file is never served for the new bytes.
    if (HasContent() || ExternalFile() == oldFile)
        SetExternalFile(std::string());
    // The new bytes get the current document revision. Only a registered object marks its owner
    // modified.
    SetRevision(DocumentRevision());
    if (m_registered && m_owner)
        m_owner->SetModified(true);
    return true;
}

// --- transfer record ---

std::vector<std::uint8_t> TUVAoggetto::SaveToStream()
{
    // Transfer layout: 32-bit index, kind byte, the full record image, then the 32-bit
    // external-file length and its characters, then the content with WriteContent's 8-byte header,
    // then a 32-bit properties length and the properties. LoadFromStream reads the same order.
    ByteWriter w;
    w.I32(m_index);
    w.U8(static_cast<std::uint8_t>(m_kind));
    // Record() materialises the record, so after saving this object holds a full image.
    w.Bytes(Record());
    w.I32(static_cast<std::int32_t>(ExternalFile().size()));
    w.Text(ExternalFile());
    std::vector<std::uint8_t> out = std::move(w.Data());
    WriteContent(out, true);
    ByteWriter p;
    const std::vector<std::uint8_t>* props = HasProperties() ? Properties()->Bytes() : nullptr;
    p.I32(props ? static_cast<std::int32_t>(props->size()) : 0);
    if (props)
        p.Bytes(*props);
    out.insert(out.end(), p.Data().begin(), p.Data().end());
    return out;
}

bool TUVAoggetto::LoadFromStream(ByteReader& in)
{
    const auto index = in.I32();
    const auto kind = in.U8();
    // Each read gives an empty optional when the stream runs short. Every length is checked
    // against the bytes remaining before its bytes are read.
    const auto record = in.Bytes(kRecordImageSize);
    const auto extLen = in.I32();
    if (!index || !kind || !record || !extLen || *extLen < 0 || static_cast<std::size_t>(*extLen) > in.Remaining())
        return false;
    const auto ext = in.Bytes(static_cast<std::size_t>(*extLen));
    // A registered object accepts only a record of its own kind.
    if (m_registered && *kind != m_kind) {
        Msg().Error("In un TUVAoggetto registrato si può caricare solo un TUVAoggetto dello stesso tipo!");
        return false;
    }
    if (!m_registered)
        m_index = *index;
    // From here the kind, record and external file are replaced, before the content and properties
    // lengths are checked.
    m_kind = *kind;
    // The bytes go into a full image, and any compact form is discarded.
    std::copy(record->begin(), record->end(), Record().begin());
    m_blocks.reset();
    SetExternalFile(std::string(ext->begin(), ext->end()));

    const auto contentLen = in.I32();
    const auto zero = in.I32();
    if (!contentLen || !zero || *contentLen < 0 || static_cast<std::size_t>(*contentLen) > in.Remaining())
        return false;
    const auto content = in.Bytes(static_cast<std::size_t>(*contentLen));
    const auto propsLen = in.I32();
    if (!propsLen || *propsLen < 0 || static_cast<std::size_t>(*propsLen) > in.Remaining())
        return false;
    const auto props = in.Bytes(static_cast<std::size_t>(*propsLen));
    // A zero length leaves no content or properties block, since the blocks were reset above.
    if (*contentLen > 0)
        SetContentBytes(std::vector<std::uint8_t>(content->begin(), content->end()));
    if (*propsLen > 0)
        SetPropertiesBytes(std::vector<std::uint8_t>(props->begin(), props->end()));
    // A loaded page drops its cached name.
    if (auto* page = dynamic_cast<TUVAtesto*>(this))
        page->ForgetCachedName();
    return true;
}

} // namespace quor
