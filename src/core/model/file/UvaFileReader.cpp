#include "core/model/file/UvaFileReader.h"
#include "core/base/Cp1252.h"
#include "core/base/WrappingInt.h"

#include "core/model/AnsiCase.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/AttachedFileRecord.h"
#include "core/model/records/EmbeddedName.h"
#include "core/model/records/ImageRecord.h"
#include "core/model/records/RecordCorrections.h"
#include "core/model/records/TableRecord.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <unordered_set>

namespace quor {

namespace {

constexpr int kMaxKnownKind = 26;
// Smallest record accepted for a stored kind (older versions wrote shorter
// records than today's, but never this short).
constexpr int kMinRecordSize = 16;
// Objects may take at most this many bytes of memory per byte of record area,
// plus the slack below, so that any file opens within a small multiple of its
// size. An object of the smallest record (16 bytes) takes about 8 per byte; the
// corrections of older records widen some kinds far more (a 16-byte picture
// record to 667 bytes), which only damaged or made-up files do in bulk.
constexpr std::uint64_t kMemoryPerRecordByte = 16;
constexpr std::uint64_t kMemorySlack = 16u << 20;

// Kinds whose records are stored; 14, 15 (reserved), 25 (none) and 26 (not yet
// a kind) never are.
bool IsStoredKind(int kind)
{
    return kind >= 0 && kind < none && RecordSizeOf(kind) > 0;
}

std::int32_t LittleI32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

// Fills in the header fields version 1 did not have.
void CompleteVersion1Header(HeaderBytes& h, const std::string& fileName)
{
    header::SetAuthors(h, "");
    header::SetRights(h, "");
    header::SetCompany(h, "");
    header::SetPassword(h, "");
    header::SetExportPrefix(h, ExportPrefixFromFileName(fileName, 8));
    header::SetGlobalHeaderPage(h, -1);
    header::SetGlobalFooterPage(h, -1);
    header::SetPageTreeObject(h, 0);
    header::SetCustomTreeObject(h, 0);
    header::SetBackgroundColour(h, 0xC0C0C0);
    header::SetTextColour(h, 0x000000);
    header::SetLinkColour(h, 0xFF0000);
    header::SetVisitedLinkColour(h, 0x0000FF);
    header::SetBackgroundImage(h, -1);
    header::SetLanguage(h, 1033);
}

// Embedded file name of an attached file or image (kinds 2, 3, 5, 6).
// Read field by field, so the object's record stays in its compact form; a
// length byte above the capacity reads as the whole field, as the record
// views read it.
std::string EmbeddedFileName(const TUVAoggetto& obj)
{
    const bool attached = obj.Kind() == zipLink || obj.Kind() == genLink;
    const std::size_t off = attached ? records::AttachedFileRecord::kFileName : records::ImageRecord::kFileName;
    const std::size_t cap = attached ? records::AttachedFileRecord::kFileNameCap : records::ImageRecord::kFileNameCap;
    const std::size_t len = std::min<std::size_t>(obj.U8(off), cap);
    std::string name(len, '\0');
    for (std::size_t i = 0; i < len; ++i)
        name[i] = static_cast<char>(obj.U8(off + 1 + i));
    return name;
}

bool IsEmbeddedKind(int kind)
{
    return kind == zipLink || kind == genLink || kind == immagine || kind == mappaClic;
}

// How a damaged object is named in the warning: pictures and attached files by
// their file name, other objects by the name their record holds (a page by its
// title). Special links and short objects have only names made from other
// objects or from their lost blocks, so they go by kind and index alone.
std::string DamagedName(const TUVAoggetto& obj)
{
    if (IsEmbeddedKind(obj.Kind()))
        return EmbeddedFileName(obj);
    if (obj.Kind() == speclink || obj.Kind() == shortObj)
        return {};
    return obj.GetName();
}

// Memory an object read from a file takes besides its record bytes: the
// object, the allocations of the object and of its record, and its list slot.
std::uint64_t ObjectCost(int kind)
{
    constexpr std::uint64_t kAllocations = 2 * 16;
    const std::uint64_t object = kind == testoHtml ? sizeof(TUVAtesto) : sizeof(TUVAoggetto);
    return object + kAllocations + sizeof(std::unique_ptr<TUVAoggetto>);
}

struct BlockSpec {
    std::int64_t position = -1;
    std::int64_t length = -1;
};

// Blocks of a record of `kind`, from its (corrected) record image.
BlockSpec ContentSpec(int kind, const RecordImage& image)
{
    const KindInfo& info = KindInfoOf(kind);
    if (info.contentPos < 0 || info.contentLen < 0)
        return {};
    const records::ConstRecordView rec(image.data());
    BlockSpec spec;
    spec.position = rec.I32(static_cast<std::size_t>(info.contentPos));
    if (kind == tabellaHtml) {
        spec.length = records::ConstTableRecord(image.data()).ContentLength();
    } else {
        spec.length = rec.I32(static_cast<std::size_t>(info.contentLen));
        if (kind == multiMedia && spec.length == -1)
            spec.length = 0;
    }
    return spec;
}

BlockSpec PropertiesSpec(int kind, const RecordImage& image)
{
    const KindInfo& info = KindInfoOf(kind);
    if (info.propertiesPos < 0 || info.propertiesLen < 0)
        return {};
    const records::ConstRecordView rec(image.data());
    return {rec.I32(static_cast<std::size_t>(info.propertiesPos)), rec.I32(static_cast<std::size_t>(info.propertiesLen))};
}

bool IsLazyKind(int kind)
{
    return IsEmbeddedKind(kind);
}

} // namespace

std::string ExportPrefixFromFileName(const std::string& fileName, std::size_t maxChars)
{
    // The name's characters (Windows-1252), not its UTF-8 bytes.
    std::string name = Utf8ToCp1252(records::WithoutFolder(fileName));
    name = AnsiLower(name.substr(0, maxChars));
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

UvaFileReader::UvaFileReader(std::shared_ptr<RandomAccessSource> source) : m_source(std::move(source)) {}

UvaReadStatus UvaFileReader::Fail(std::string detail)
{
    m_detail = std::move(detail);
    return UvaReadStatus::Corrupt;
}

UvaReadStatus UvaFileReader::ReadLayout()
{
    m_layout = UvaFileLayout{};
    const std::uint64_t size = m_source->Size();
    if (size == 0)
        return UvaReadStatus::EmptyFile;
    if (size < kHeaderSize)
        return UvaReadStatus::TooShort;
    if (!m_source->ReadInto(0, m_layout.header))
        return Fail("header unreadable");
    HeaderBytes& h = m_layout.header;

    std::string magic = AnsiUpper(header::GetMagic(h));
    if (magic != "MORV")
        return UvaReadStatus::BadMagic;
    const int version = header::Version(h);
    const int lastKind = header::LastKind(h);
    if (version == 1 && lastKind < 8)
        return UvaReadStatus::Version1TooOld;
    if (version >= 3)
        return UvaReadStatus::NewerVersion;
    if (lastKind > kMaxKnownKind)
        return UvaReadStatus::TooManyKinds;
    m_layout.lastKind = lastKind;

    // Kind table and record-area length.
    const std::size_t tableSize = header::kKindEntrySize * static_cast<std::size_t>(lastKind + 1) + 4;
    if (size - kHeaderSize < tableSize)
        return Fail("kind table beyond the end of the file");
    std::vector<std::uint8_t> table(tableSize);
    if (!m_source->ReadInto(kHeaderSize, table))
        return Fail("kind table unreadable");
    m_layout.recordAreaStart = header::RecordAreaStart(lastKind);
    const std::int32_t recordAreaLength = LittleI32(table.data() + tableSize - 4);
    if (recordAreaLength < 0 || static_cast<std::uint64_t>(recordAreaLength) > size - m_layout.recordAreaStart)
        return Fail("record area longer than the file");
    m_layout.recordAreaLength = static_cast<std::uint64_t>(recordAreaLength);
    m_layout.dataAreaStart = m_layout.recordAreaStart + m_layout.recordAreaLength;

    for (int k = 0; k <= lastKind; ++k) {
        const std::uint8_t* e = table.data() + header::kKindEntrySize * static_cast<std::size_t>(k);
        UvaKindEntry entry{LittleI32(e + header::kKindEntryOffset), LittleI32(e + header::kKindEntryRecordSize),
                           LittleI32(e + header::kKindEntryCount)};
        if (!IsStoredKind(k)) {
            // Reserved kinds have no records; whatever the entry says is ignored.
            m_layout.kinds.push_back(UvaKindEntry{});
            continue;
        }
        if (entry.count < 0 || static_cast<std::uint32_t>(entry.count) > kIndexMask)
            return Fail("kind " + std::to_string(k) + ": bad record count");
        if (entry.count > 0) {
            // Each record becomes an object of about a kilobyte in memory; a floor
            // on the record size bounds that to a small multiple of the file size.
            const int minimum = std::min(RecordSizeOf(k), kMinRecordSize);
            if (entry.offset < 0 || entry.recordSize < minimum)
                return Fail("kind " + std::to_string(k) + ": bad record offset or size");
            // All records of the kind must lie inside the record area.
            const std::uint64_t span = static_cast<std::uint64_t>(entry.recordSize) *
                                       static_cast<std::uint64_t>(entry.count);
            if (static_cast<std::uint64_t>(entry.offset) > m_layout.recordAreaLength ||
                span > m_layout.recordAreaLength - static_cast<std::uint64_t>(entry.offset))
                return Fail("kind " + std::to_string(k) + ": records beyond the record area");
        }
        m_layout.kinds.push_back(entry);
    }
    return UvaReadStatus::Ok;
}

UvaReadStatus UvaFileReader::ReadObjects(TUVAset& doc, const std::string& fileName)
{
    HeaderBytes h = m_layout.header;
    const int version = header::Version(h);
    if (version == 1)
        CompleteVersion1Header(h, fileName);
    doc.Header() = h;
    doc.SetDataAreaStart(static_cast<std::int64_t>(m_layout.dataAreaStart));
    doc.OldRefs().clear();
    doc.NewRefs().clear();
    m_damaged.clear();

    // The record area in one read: it is bounded by the file size (checked in
    // ReadLayout) and holds only the fixed-size records, never the big blocks.
    std::vector<std::uint8_t> recordArea(m_layout.recordAreaLength);
    if (!m_source->ReadInto(m_layout.recordAreaStart, recordArea))
        return Fail("record area unreadable");

    const std::uint64_t fileSize = m_source->Size();
    const std::uint64_t dataStart = m_layout.dataAreaStart;
    const std::uint64_t dataLength = fileSize - dataStart;

    // Embedded file names taken so far (lower case), so that making a name
    // unique costs a lookup, not a walk over every object read before.
    std::unordered_set<std::string> embeddedNames;
    records::CorrectionContext corrections;
    corrections.documentRevision = header::Revision(h);
    corrections.uniqueEmbeddedName = [&embeddedNames](std::string_view name) {
        return records::UniqueEmbeddedName(
            name, [&embeddedNames](std::string_view lower) { return embeddedNames.count(std::string(lower)) > 0; });
    };

    // Memory the objects take, against what the file can justify: every object
    // costs its in-memory form, and corrections of very short records widen
    // them, so a file of tiny records must not turn into gigabytes.
    const std::uint64_t memoryLimit = kMemoryPerRecordByte * m_layout.recordAreaLength + kMemorySlack;
    std::uint64_t memory = 0;
    // Blocks copied into memory: in a sound file they never overlap, so together
    // they fit in the data area; one shared by many records is damage.
    std::uint64_t blockBytes = 0;

    enum class Block { Absent, Found, Damaged };
    // Where a block lies in the file: absent (a negative position or length, or
    // nothing at the end of the file), or damaged when bytes it claims are not
    // in the file.
    auto locate = [&](const BlockSpec& spec, std::uint64_t& at, std::size_t& length) {
        if (spec.position < 0 || spec.length < 0)
            return Block::Absent;
        at = dataStart + static_cast<std::uint64_t>(spec.position);
        if (at >= fileSize || static_cast<std::uint64_t>(spec.length) > fileSize - at)
            return spec.length == 0 ? Block::Absent : Block::Damaged;
        length = static_cast<std::size_t>(spec.length);
        return Block::Found;
    };
    auto readBlock = [&](const BlockSpec& spec, std::optional<ObjectContent>& out) {
        std::uint64_t at = 0;
        std::size_t length = 0;
        const Block where = locate(spec, at, length);
        if (where != Block::Found)
            return where;
        if (length > dataLength - std::min(blockBytes, dataLength))
            return Block::Damaged;
        std::vector<std::uint8_t> bytes;
        if (!m_source->Read(at, length, bytes))
            return Block::Damaged;
        blockBytes += length;
        out = ObjectContent(std::move(bytes));
        return Block::Found;
    };

    RecordImage image;
    for (int kind = 0; kind <= m_layout.lastKind; ++kind) {
        const UvaKindEntry& entry = m_layout.kinds[static_cast<std::size_t>(kind)];
        const std::size_t copy = std::min<std::size_t>(static_cast<std::size_t>(std::max(entry.recordSize, 0)),
                                                       kRecordImageSize);
        const std::uint64_t objectCost = ObjectCost(kind);
        for (std::int32_t i = 0; i < entry.count; ++i) {
            std::unique_ptr<TUVAoggetto> obj = TUVAoggetto::CreateOfKind(&doc, kind);
            obj->SetIndex(i);
            const std::size_t at = static_cast<std::size_t>(entry.offset) +
                                   static_cast<std::size_t>(i) * static_cast<std::size_t>(entry.recordSize);
            std::memcpy(image.data(), recordArea.data() + at, copy);
            std::fill(image.begin() + static_cast<std::ptrdiff_t>(copy), image.end(), std::uint8_t{0xFF});
            records::ApplyLegacyCorrections(kind, image, static_cast<std::size_t>(entry.recordSize), corrections);
            obj->SetStoredRecord(image);
            memory += objectCost + obj->RecordFootprint();
            if (memory > memoryLimit)
                return Fail("kind " + std::to_string(kind) + ": records too short for what the kind holds");

            bool damaged = false;
            if (!obj->IsDeleted()) {
                const BlockSpec content = ContentSpec(kind, image);
                std::optional<ObjectContent> block;
                if (IsLazyKind(kind)) {
                    std::uint64_t where = 0;
                    std::size_t length = 0;
                    const Block found = locate(content, where, length);
                    if (found == Block::Found)
                        obj->SetContent(ObjectContent::OnDisk(m_source, where, length));
                    damaged = found == Block::Damaged;
                } else if (const Block found = readBlock(content, block); found == Block::Found) {
                    obj->SetContent(std::move(*block));
                } else {
                    damaged = found == Block::Damaged;
                }
                block.reset();
                if (const Block found = readBlock(PropertiesSpec(kind, image), block); found == Block::Found)
                    obj->SetProperties(std::move(*block));
                else if (found == Block::Damaged)
                    damaged = true;
            }
            if (IsEmbeddedKind(kind))
                embeddedNames.insert(AnsiLower(EmbeddedFileName(*obj)));
            if (damaged)
                m_damaged.push_back(DamagedObject{kind, i, DamagedName(*obj)});
            doc.AdoptObject(std::move(obj));
        }
    }

    // Version 1 kept pictures with click zones (kind 6) and attached files (kind 2)
    // in kinds of their own; they become kinds 5 and 3, and the translation lists
    // keep the old references in texts and zones working.
    if (version == 1) {
        const std::int32_t revision = header::Revision(h);
        for (const auto& [oldKind, newKind] : {std::pair{mappaClic, immagine}, std::pair{zipLink, genLink}}) {
            const int count = static_cast<int>(doc.List(oldKind).size());
            for (int i = 0; i < count; ++i) {
                std::unique_ptr<TUVAoggetto> obj = doc.EmptySlot(oldKind, i);
                if (!obj)
                    continue;
                obj->SetKind(newKind);
                if (newKind == immagine) {
                    obj->SetI32(records::ImageRecord::kOrigin, i);
                    obj->SetU8(records::ImageRecord::kByte666, 0);
                    obj->SetI32(records::ImageRecord::kRevision, WrappingAdd(revision, -1));
                }
                const int newIndex = doc.RegisterObject(newKind, -1, obj);
                if (newIndex >= 0)
                    doc.AddTranslation(MakeRef(oldKind, i), MakeRef(newKind, newIndex));
            }
            doc.ClearList(oldKind);
        }
    }

    if (doc.List(stileParagrafo).empty())
        doc.CreateDefaultStyles();
    else
        doc.AdoptDefaultStyles();
    return UvaReadStatus::Ok;
}

} // namespace quor
