/*
 * Saves a document by planning the whole file first and then streaming it. BuildPlan walks every
 * stored kind from 0 to kLastStoredKind and encodes each object's record into a byte image. It
 * gives every block a running position in the data area, patches that position and length into the
 * record, and adds the kind-table entry. Write emits the head (header, kind table, record-area
 * length, records) and then the planned blocks through WriteBlock, which copies each one from
 * memory, a text, the backing file or an external file. All three methods share the document's
 * error list, and the result depends on it.
 */
#include "core/model/file/UvaFileWriter.h"
#include "core/base/WrappingInt.h"

#include "core/model/file/BackingFile.h"
#include "core/model/ObjectKind.h"
#include "core/model/file/OutputFile.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/file/UvaFileReader.h"
#include "core/model/records/EmbeddedName.h"
#include "core/model/records/FrameMapRecord.h"
#include "core/model/records/PageRecord.h"
#include "core/model/records/TableRecord.h"

#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace quor {

namespace {

// kErrorOpening is always followed by the name of the file that failed; kErrorWriting is pushed on
// its own.
constexpr const char* kErrorWriting = "Error writing file ";
constexpr const char* kErrorOpening = "Error in file opening: ";

// A function-local static, so every writer shares one provider; an empty std::function means frame
// maps get an empty HTML text.
UvaFileWriter::FrameSetHtmlProvider& FrameSetHtml()
{
    static UvaFileWriter::FrameSetHtmlProvider provider;
    return provider;
}

// Little-endian: 0x01020304 is appended as 04 03 02 01; the cast to uint32 keeps a negative
// value's two's-complement bits.
void PutI32(std::vector<std::uint8_t>& out, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

// Which blocks the writer stores for a kind.
struct KindBlocks {
    bool content = false;
    bool properties = false;
    bool frameSetHtml = false;
};

// Fields are {content, properties, frameSetHtml}; for any kind not listed, BuildPlan writes no
// block positions into the record.
KindBlocks BlocksOf(int kind)
{
    switch (kind) {
    case testoHtml:
    case tabellaHtml:
    case speclink:
    case shortObj:
    case custom:
    case dbloc:
    case inputStat:
    case inputDin:
    case multiMedia:
        return {true, true, false};
    case genLink:
    case immagine:
        return {true, false, false};
    case mappaFrame:
        return {true, false, true};
    case immagineNew:
    case bottoneCGI:
    case inizioForm:
        return {false, true, false};
    default:
        return {};
    }
}

} // namespace

// `from` chooses what supplies the `length` bytes: `bytes` (memory owned by the object), `text`,
// `source` from `offset`, or the file at `path`.
struct UvaFileWriter::Block {
    enum class From { Memory, Text, Disk, External } from = From::Memory;
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::string text;
    std::shared_ptr<IContentSource> source;
    std::uint64_t offset = 0;
    std::string path;
    std::uint64_t length = 0;
};

// dataLength is the sum of the planned block lengths, and so also the position of the next block
// in the data area.
struct UvaFileWriter::Plan {
    std::vector<std::uint8_t> head;   // header, kind table, record-area length, records
    std::vector<Block> blocks;        // the data area, in order
    std::uint64_t dataLength = 0;
};

void UvaFileWriter::SetFrameSetHtmlProvider(FrameSetHtmlProvider provider)
{
    FrameSetHtml() = std::move(provider);
}

// With title "Untitled" and target "/docs/guide.uva", the title becomes "guide."; it is cut to 79
// characters, and the revision is raised through WrappingAdd.
HeaderBytes PrepareHeaderForSave(const HeaderBytes& current, const std::string& targetName, int version)
{
    HeaderBytes h = current;
    header::SetLastKind(h, kLastStoredKind);
    header::SetVersion(h, static_cast<std::int16_t>(version));
    header::SetRevision(h, WrappingAdd(header::Revision(h), 1));
    header::SetPixelsPerInch(h, static_cast<std::int16_t>(TUVAset::ScreenPixelsPerInch()));
    if (header::ExportPrefix(h).empty())
        header::SetExportPrefix(h, ExportPrefixFromFileName(targetName, 16));
    if (header::Title(h) == "Untitled") {
        std::string title = records::WithoutFolder(targetName);
        const auto dot = title.rfind('.');
        if (dot != std::string::npos)
            title.erase(dot);
        title += '.';
        header::SetTitle(h, title.substr(0, 79));
    }
    return h;
}

UvaFileWriter::UvaFileWriter(TUVAset& doc, std::string targetName, int version)
    : m_doc(doc), m_target(std::move(targetName)), m_header(PrepareHeaderForSave(doc.Header(), m_target, version))
{
}

UvaFileWriter::~UvaFileWriter() = default;

// Returns false when the error list is not empty, including errors that were already in it before
// the call.
bool UvaFileWriter::BuildPlan(Plan& plan)
{
    auto& errors = m_doc.Errors();
    bool positionsFit = true;

    // Adds a block to the data area and returns its (position, length) for the record.
    auto addBlock = [&](Block block) -> std::pair<std::int32_t, std::int32_t> {
        const std::uint64_t position = plan.dataLength;
        // Example: dataLength 2,147,483,000 plus a 1,000-byte block exceeds 2,147,483,647, so the
        // record gets (0, 0) and planning goes on, gathering any further errors.
        if (position + block.length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            // Record fields hold 32-bit positions: a data area beyond 2 GiB cannot
            // be described, so the save must fail instead of writing a broken file.
            positionsFit = false;
            return {0, 0};
        }
        plan.dataLength += block.length;
        const auto length = static_cast<std::int32_t>(block.length);
        // A zero-length block takes no room and is never written, but its record still receives
        // the current position.
        if (block.length > 0)
            plan.blocks.push_back(std::move(block));
        return {static_cast<std::int32_t>(position), length};
    };

    // Content of an object as a block: memory, the backing file, or the external file.
    auto contentBlock = [&](TUVAoggetto& obj) -> Block {
        Block b;
        // Content held by the object takes precedence; only without it can the three picture/link
        // kinds fall back to their external file.
        if (ObjectContent* c = obj.Content()) {
            if (c->IsOnDisk()) {
                b.from = Block::From::Disk;
                b.source = c->Source();
                b.offset = c->DiskOffset();
                b.length = c->Size();
                return b;
            }
            b.bytes = c->Bytes();
            b.length = b.bytes ? b.bytes->size() : 0;
            return b;
        }
        const bool externalKind = obj.Kind() == genLink || obj.Kind() == immagine || obj.Kind() == immagineNew;
        if (externalKind && !obj.ExternalFile().empty()) {
            struct stat st {};
            // A missing path or a non-regular file logs an opening error and gives an empty block,
            // so the record stores length 0 and the save fails.
            if (::stat(obj.ExternalFile().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                errors.push_back(kErrorOpening + obj.ExternalFile());
                return b;
            }
            b.from = Block::From::External;
            b.path = obj.ExternalFile();
            b.length = static_cast<std::uint64_t>(st.st_size);
        }
        return b;
    };
    auto propertiesBlock = [&](TUVAoggetto& obj) -> Block {
        Block b;
        // Properties whose bytes cannot be obtained log an opening error with the source's name,
        // or an empty name when there is no source.
        if (ObjectContent* p = obj.Properties()) {
            b.bytes = p->Bytes();
            if (!b.bytes) {
                errors.push_back(kErrorOpening + (p->Source() ? p->Source()->Name() : std::string()));
                return Block{};
            }
            b.length = b.bytes->size();
        }
        return b;
    };

    std::vector<std::uint8_t> records;
    std::vector<std::uint8_t> table;
    // Each kind-table entry starts at the bytes stored so far; for example, three 100-byte records
    // of kind 0 put kind 1's first record at offset 300.
    for (int kind = 0; kind <= kLastStoredKind; ++kind) {
        auto& list = m_doc.List(kind);
        const int size = RecordSizeOf(kind);
        PutI32(table, static_cast<std::int32_t>(records.size()));
        PutI32(table, size);
        // Kinds that are never stored (size 0) have no records to count.
        PutI32(table, size > 0 ? static_cast<std::int32_t>(list.size() & kIndexMask) : 0);
        const KindBlocks what = BlocksOf(kind);
        const KindInfo& info = KindInfoOf(kind);

        for (auto& slot : list) {
            if (size == 0)
                break;
            // An empty slot is stored as a deleted object so later indexes keep their place.
            std::unique_ptr<TUVAoggetto> placeholder;
            TUVAoggetto* obj = slot.get();
            if (!obj) {
                placeholder = TUVAoggetto::CreateCleared(&m_doc, kind);
                obj = placeholder.get();
            }
            // The text is upgraded on the live object before CopyRecord, so the stored record
            // reflects the upgraded page text.
            if (kind == testoHtml && !obj->IsDeleted())
                UpgradeLegacyPageText(static_cast<TUVAtesto&>(*obj));
            RecordImage image;
            obj->CopyRecord(image);
            // rec and the typed record views write into `image` in place; the image is appended to
            // `records` only after all block fields are patched.
            records::RecordView rec(image.data());

            if (!obj->IsDeleted()) {
                // Blocks are added frame-set HTML first, then content, then properties, which is
                // the order they take in the data area.
                if (what.frameSetHtml) {
                    Block html;
                    html.from = Block::From::Text;
                    if (FrameSetHtml())
                        html.text = FrameSetHtml()(*obj);
                    html.length = html.text.size();
                    const auto [pos, len] = addBlock(std::move(html));
                    records::FrameMapRecord(image.data()).SetHtmlBlock(pos, len);
                }
                if (what.content) {
                    Block c = contentBlock(*obj);
                    // An oversized table is replaced by an empty block, so its record stores
                    // length 0 and the logged error fails the save.
                    if (kind == tabellaHtml && c.length > records::TableRecord::kMaxContentLength) {
                        // Never cut a table's cell data to fit the 16-bit length field.
                        errors.push_back(kErrorWriting);
                        c = Block{};
                    }
                    const auto [pos, len] = addBlock(std::move(c));
                    rec.SetI32(static_cast<std::size_t>(info.contentPos), pos);
                    if (kind == tabellaHtml)
                        records::TableRecord(image.data()).SetContentLength(static_cast<std::size_t>(len));
                    else
                        rec.SetI32(static_cast<std::size_t>(info.contentLen), len);
                }
                if (what.properties) {
                    const auto [pos, len] = addBlock(propertiesBlock(*obj));
                    rec.SetI32(static_cast<std::size_t>(info.propertiesPos), pos);
                    rec.SetI32(static_cast<std::size_t>(info.propertiesLen), len);
                }
            }
            // Only the kind's record size is stored, taken from the front of the image.
            records.insert(records.end(), image.begin(), image.begin() + size);
        }
    }
    if (!positionsFit)
        errors.push_back(kErrorWriting);

    plan.head.reserve(kHeaderSize + table.size() + 4 + records.size());
    plan.head.assign(m_header.begin(), m_header.end());
    plan.head.insert(plan.head.end(), table.begin(), table.end());
    // R, the record-area length, sits between the kind table and the records.
    PutI32(plan.head, static_cast<std::int32_t>(records.size()));
    plan.head.insert(plan.head.end(), records.begin(), records.end());
    return errors.empty();
}

// Returns false on the first failed read or write; failures of the source or the external file
// also log an opening error.
bool UvaFileWriter::WriteBlock(OutputFile& out, const Block& block)
{
    switch (block.from) {
    case Block::From::Memory:
        // Memory blocks reach this point only with length above zero, and BuildPlan gives that
        // only when `bytes` is set.
        return out.Write(std::span<const std::uint8_t>(block.bytes->data(), block.length));
    case Block::From::Text:
        return out.Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(block.text.data()),
                                                        block.text.size()));
    case Block::From::Disk: {
        // A backing file is copied by descriptor through CopyFrom; other sources go through memory
        // in 1 MiB pieces, so a 2.5 MiB block takes reads of 1, 1 and 0.5 MiB.
        if (auto* file = dynamic_cast<BackingFile*>(block.source.get()))
            return out.CopyFrom(file->Descriptor(), block.offset, block.length);
        // Another kind of source: through memory, a piece at a time.
        constexpr std::uint64_t kPiece = 1 << 20;
        std::vector<std::uint8_t> piece;
        for (std::uint64_t done = 0; done < block.length; done += piece.size()) {
            const auto n = static_cast<std::size_t>(std::min(kPiece, block.length - done));
            if (!block.source || !block.source->Read(block.offset + done, n, piece) || piece.size() != n) {
                m_doc.Errors().push_back(kErrorOpening + (block.source ? block.source->Name() : std::string()));
                return false;
            }
            if (!out.Write(piece))
                return false;
        }
        return true;
    }
    case Block::From::External: {
        const auto file = BackingFile::Open(block.path);
        if (!file) {
            m_doc.Errors().push_back(kErrorOpening + block.path);
            return false;
        }
        // The size is checked again because the record already holds the planned length; a file
        // that changed size since planning is reported and not copied.
        const bool sizeKept = file->Size() == block.length;
        const bool ok = sizeKept && out.CopyFrom(file->Descriptor(), 0, block.length);
        if (!sizeKept)
            m_doc.Errors().push_back(kErrorOpening + block.path);
        return ok;
    }
    }
    return false;
}

bool UvaFileWriter::Write(OutputFile& out)
{
    Plan plan;
    if (!BuildPlan(plan))
        return false;
    // Remembers the error count so that a generic write error is added only when no more specific
    // message was logged during writing.
    const std::size_t errorsBefore = m_doc.Errors().size();
    bool ok = out.Write(plan.head);
    for (const Block& block : plan.blocks) {
        if (!ok)
            break;
        ok = WriteBlock(out, block);
    }
    if (!ok && m_doc.Errors().size() == errorsBefore)
        m_doc.Errors().push_back(kErrorWriting);
    // Also false when the list still holds errors, even if every write succeeded.
    return ok && m_doc.Errors().empty();
}

} // namespace quor
