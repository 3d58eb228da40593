// ObjectStream.cpp: writing, reading and pasting the private object stream.
#include "core/model/clipboard/ObjectStream.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/model/ObjectFields.h"
#include "core/model/ObjectKind.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/clipboard/IStreamSource.h"
#include "core/model/clipboard/IStreamTarget.h"
#include "core/model/records/PlacementRecord.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace quor {

namespace {

// Smallest transfer record: i32 index, u8 kind, the record, three i32 lengths.
constexpr std::size_t kMinTransfer = 4 + 1 + kRecordImageSize + 4 + 4 + 4 + 4;
// Table background (record offset 207) and the i32 per cell of its content.
constexpr std::size_t kTableBackground = 207;
// A table background word whose high byte equals this value is a picture background, and its low
// 24 bits are the picture index.
constexpr std::uint32_t kPictureBackground = 0x03000000u;
// This is the largest 24-bit index. A tag with this index is never collected, and an old or new
// control number of this value or more is never kept.
constexpr int kMaxNumber = 0xFFFFFF;
// "<$" + 8 hexadecimal digits + ">".
constexpr std::size_t kTagLength = 11;
// Size of an image (kind 5 record).
constexpr std::size_t kImageWidth = 85;
// The width and height are i16 fields of the image record. WritePicture copies them into a new
// placement as both its natural and its shown size.
constexpr std::size_t kImageHeight = 87;

// Keeps the order in which values were first seen, and this order sets the order in which objects
// are written to the stream.
void AddOnce(std::vector<int>& list, int v)
{
    if (std::find(list.begin(), list.end(), v) == list.end())
        list.push_back(v);
}

// Picture indexes (kind 5) an embedded object shows, table backgrounds included.
std::vector<int> PicturesOf(TUVAoggetto& obj)
{
    std::vector<int> pictures;
    for (const PictureField& f : PictureFieldOffsets(obj)) {
        // A plain index field and a reference field both go through RefIndex. Only a reference
        // field has its kind checked.
        const std::int32_t v = obj.I32(f.offset);
        if (v == kNoRef)
            continue;
        if (f.asRef && RefKind(v) != immagine)
            continue;
        AddOnce(pictures, RefIndex(v));
    }
    if (obj.Kind() == tabellaHtml) {
        auto background = [&](std::int32_t v) {
            // Both the table's own background (offset 207) and each cell's four-byte little-endian
            // word count. For example, bytes 05 00 00 03 make 0x03000005, which is picture 5. A
            // trailing part shorter than four bytes is ignored.
            if ((static_cast<std::uint32_t>(v) & 0xFF000000u) == kPictureBackground)
                AddOnce(pictures, RefIndex(v));
        };
        background(obj.I32(kTableBackground));
        if (ObjectContent* c = obj.Content())
            if (const auto* bytes = c->Bytes())
                for (std::size_t at = 0; at + 4 <= bytes->size(); at += 4)
                    background(static_cast<std::int32_t>((*bytes)[at] | ((*bytes)[at + 1] << 8) |
                                                         ((*bytes)[at + 2] << 16) |
                                                         (static_cast<std::uint32_t>((*bytes)[at + 3]) << 24)));
    }
    return pictures;
}

// The pictures a picture object needs beside itself (a placement's three).
void WriteSupport(ByteWriter& out, TUVAoggetto& obj)
{
    // No old value is written, because the record's own index serves as the old reference when the
    // stream is pasted.
    out.I32(obj.Kind());
    out.Bytes(obj.SaveToStream());
}

// An entry of any other kind is still read whole, so the reader moves past it, and is then
// dropped.
bool AllowedSupport(int kind) { return kind == immagine || kind == mappaClic || kind == stileParagrafo; }

// Reads one transfer record of `kind` into a new unregistered object of `doc`.
// The pasted object never names a file of this machine: its bytes travel in
// its content, and a name from the stream could make a save read any file.
std::unique_ptr<TUVAoggetto> ReadObject(ByteReader& in, int kind, TUVAset& doc)
{
    // The size is checked first so that peeking at the kind byte cannot run past the end.
    if (in.Remaining() < kMinTransfer)
        return nullptr;
    // The record's own kind byte must agree with the entry's.
    const std::size_t at = in.Offset();
    // The kind byte follows the record's i32 index. The reader is moved back afterwards so that
    // LoadFromStream reads the record from its start.
    in.Skip(4);
    const auto recordKind = in.U8();
    in.Seek(at);
    if (!recordKind || *recordKind != kind)
        return nullptr;
    auto obj = TUVAoggetto::CreateOfKind(&doc, kind);
    if (!obj->LoadFromStream(in))
        return nullptr;
    // The pasted object starts out unregistered and without a local reference. Apply later
    // registers it or hands it to the target.
    obj->SetRegistered(false);
    obj->SetExternalFile(std::string());
    obj->SetLocalRef(-1);
    return obj;
}

// Reads a block: count, then entries (kind, [old value,] transfer record).
bool ReadBlock(ByteReader& in, bool withValue, TUVAset& doc, std::vector<StreamEntry>& out,
               const std::function<bool(int)>& allowed, int* skipped)
{
    // The count is checked against the bytes left before anything is allocated. Each entry needs
    // at least entrySize bytes, so a count larger than Remaining / entrySize cannot fit.
    const auto count = in.I32();
    if (!count || *count < 0)
        return false;
    const std::size_t entrySize = 4 + (withValue ? 4 : 0) + kMinTransfer;
    if (static_cast<std::size_t>(*count) > in.Remaining() / entrySize)
        return false;
    for (int i = 0; i < *count; ++i) {
        const auto kind = in.I32();
        // A block without values keeps -1 as the old value of every entry.
        std::optional<std::int32_t> value = -1;
        if (withValue)
            value = in.I32();
        // A kind outside 0..26 rejects the whole block.
        if (!kind || !value || *kind < 0 || *kind > 26)
            return false;
        auto obj = ReadObject(in, *kind, doc);
        if (!obj)
            return false;
        // A disallowed entry has already been read, so the reader stays in step, and it is only
        // counted.
        if (!allowed(*kind)) {
            if (skipped)
                ++*skipped;
            continue;
        }
        out.push_back(StreamEntry{*kind, *value, std::move(obj)});
    }
    return true;
}

// Rewrites the id of every paragraph header ("<Z S" id " ").
void RewriteStyleIds(std::string& markup, const std::map<int, int>& map)
{
    // Copies the markup into a new string while rewriting. The text up to and including each "<Z
    // S" is copied unchanged.
    std::string out;
    out.reserve(markup.size());
    std::size_t i = 0;
    while (i < markup.size()) {
        const std::size_t at = markup.find("<Z S", i);
        if (at == std::string::npos) {
            out.append(markup, i, std::string::npos);
            break;
        }
        out.append(markup, i, at + 4 - i);
        std::size_t end = at + 4;
        // At most 9 digits are read, so stoi cannot overflow. A header with more digits fails the
        // space test below, and its digits are copied unchanged.
        while (end < markup.size() && end - (at + 4) < 9 && markup[end] >= '0' && markup[end] <= '9')
            ++end;
        const std::string digits = markup.substr(at + 4, end - (at + 4));
        // Digits that are not followed by a space are not a header, so they are copied as they
        // stand.
        if (digits.empty() || end >= markup.size() || markup[end] != ' ') {
            out += digits;
        } else {
            const int id = std::stoi(digits);
            const auto it = map.find(id);
            // Ids 0 and 1 are the two styles every hypertext has; any other
            // the stream brought no style for falls back to the plain one.
            const int to = it != map.end() ? it->second : id <= 1 ? id : 0;
            // With the map {7 → 12}, "<Z S7 >" becomes "<Z S12 >". "<Z S7 >" with no entry for 7
            // becomes "<Z S0 >", and "<Z S1 >" stays "<Z S1 >".
            out += std::to_string(to);
        }
        i = end;
    }
    markup.swap(out);
}

} // namespace

// ---- writing ----

std::vector<int> ObjectStream::StyleIds(std::string_view markup)
{
    // Uses the same digit and space rules as RewriteStyleIds, so the two agree on what is a
    // paragraph header.
    std::vector<int> ids;
    for (std::size_t at = markup.find("<Z S"); at != std::string_view::npos; at = markup.find("<Z S", at + 4)) {
        std::size_t end = at + 4;
        int id = 0;
        while (end < markup.size() && end - (at + 4) < 9 && markup[end] >= '0' && markup[end] <= '9')
            id = id * 10 + (markup[end++] - '0');
        if (end > at + 4 && end < markup.size() && markup[end] == ' ')
            AddOnce(ids, id);
    }
    return ids;
}

std::vector<std::uint8_t> ObjectStream::WriteSelection(std::string_view markup, int paragraphs,
                                                       IStreamSource& source, bool withSupport)
{
    // Only the markup up to its first NUL is written. Without a NUL, substr keeps all of it.
    const std::size_t nul = markup.find('\0');
    markup = markup.substr(0, nul);
    TUVAset& doc = source.Document();

    std::vector<int> links;
    std::vector<int> numbers;
    // Link tags give local link indexes and object tags give control numbers. Any other tag kind
    // travels as it is in the markup.
    for (const RefTagSite& site : PageRefRewriter::FindTags(markup)) {
        if (RefKind(site.ref) == kLocalLinkKind)
            AddOnce(links, RefIndex(site.ref));
        else if (RefKind(site.ref) == kLocalObjectKind && RefIndex(site.ref) != kMaxNumber)
            AddOnce(numbers, RefIndex(site.ref));
    }
    std::vector<TUVAoggetto*> embedded;
    std::vector<int> embeddedNumbers;
    std::vector<int> pictures;
    for (int n : numbers) {
        TUVAoggetto* obj = source.ShownObject(n);
        // A number with no shown object, or one whose object is not a text-object kind, is left
        // out. Its tag is then dropped when the stream is pasted.
        if (!obj || !IsTextObjectKind(obj->Kind()))
            continue;
        embedded.push_back(obj);
        embeddedNumbers.push_back(n);
        for (std::size_t off : LinkFieldOffsets(*obj))
            if (RefKind(obj->I32(off)) == kLocalLinkKind)
                AddOnce(links, RefIndex(obj->I32(off)));
        for (int p : PicturesOf(*obj))
            AddOnce(pictures, p);
    }
    // Links the links lead to (a special link's target) come along.
    std::vector<TUVAoggetto*> linkObjects;
    std::vector<int> linkValues;
    // Indexing is used because AddOnce can grow the links list during the loop. Targets appended
    // this way are visited in later turns, so chains of special links are followed, and AddOnce
    // keeps cycles from looping.
    for (std::size_t k = 0; k < links.size(); ++k) {
        TUVAoggetto* link = source.LocalLink(links[k]);
        if (!link || !IsTextLinkKind(link->Kind()))
            continue;
        linkObjects.push_back(link);
        linkValues.push_back(links[k]);
        for (std::size_t off : LinkFieldOffsets(*link))
            if (RefKind(link->I32(off)) == kLocalLinkKind)
                AddOnce(links, RefIndex(link->I32(off)));
    }

    ByteWriter out;
    out.I32(kTextSelection);
    out.I32(static_cast<std::int32_t>(linkObjects.size()));
    for (std::size_t k = 0; k < linkObjects.size(); ++k) {
        out.I32(linkObjects[k]->Kind());
        // The stream stores the full link value, not the index, because Parse checks each old
        // value's kind.
        out.I32(LocalLinkRef(linkValues[k]));
        out.Bytes(linkObjects[k]->SaveToStream());
    }
    std::vector<TUVAoggetto*> supports;
    if (withSupport) {
        // Styles 0 and 1 are skipped because every hypertext already has them.
        for (int id : StyleIds(markup))
            if (id > 1)
                if (TUVAoggetto* s = doc.GetObject(stileParagrafo, id); s && !s->IsDeleted())
                    supports.push_back(s);
        for (int p : pictures)
            if (TUVAoggetto* pic = doc.GetObject(immagine, p); pic && !pic->IsDeleted())
                supports.push_back(pic);
    }
    // The count is written even when withSupport is false, in which case it is 0, so the layout
    // stays the same for the reader.
    out.I32(static_cast<std::int32_t>(supports.size()));
    for (TUVAoggetto* s : supports)
        WriteSupport(out, *s);
    out.I32(static_cast<std::int32_t>(embedded.size()));
    for (std::size_t k = 0; k < embedded.size(); ++k) {
        out.I32(embedded[k]->Kind());
        out.I32(embeddedNumbers[k]);
        out.Bytes(embedded[k]->SaveToStream());
    }
    // The NUL ends the markup for Parse, which cuts the markup at the first NUL.
    out.I32(paragraphs);
    out.Text(markup);
    out.U8(0);
    return std::move(out.Data());
}

std::vector<std::uint8_t> ObjectStream::WritePicture(TUVAoggetto& object, IStreamSource* source, bool copyNames)
{
    // An object without an owner gives an empty stream. The kOnlyPictures message can only be
    // shown when there is an owner document to show it through.
    TUVAset* doc = object.Owner();
    if ((object.Kind() != immagine && object.Kind() != immagineNew) || !doc) {
        if (doc)
            doc->Messages().Error(std::string(kOnlyPictures));
        return {};
    }
    ByteWriter out;
    out.I32(kPicture);
    std::unique_ptr<TUVAoggetto> made;
    TUVAoggetto* placement = &object;
    std::vector<TUVAoggetto*> links;
    std::vector<int> linkValues;
    // An image cannot be embedded directly, so a temporary placement is built that points at the
    // image's index and shows it at its own size.
    if (object.Kind() == immagine) {
        // A new placement shows the image at its own size.
        made = TUVAoggetto::CreateCleared(doc, immagineNew);
        made->MarkInUse();
        using records::PlacementRecord;
        made->SetI32(PlacementRecord::kImage, object.Index());
        made->SetI16(PlacementRecord::kNaturalWidth, object.I16(kImageWidth));
        made->SetI16(PlacementRecord::kNaturalHeight, object.I16(kImageHeight));
        made->SetI16(PlacementRecord::kWidth, object.I16(kImageWidth));
        made->SetI16(PlacementRecord::kHeight, object.I16(kImageHeight));
        std::string name;
        // The name gets "=" added and is cut to kNameCap characters. Without copyNames the
        // placement's name is empty.
        if (copyNames)
            name = (object.GetName() + "=").substr(0, records::PlacementRecord::kNameCap);
        made->SetCounted(records::PlacementRecord::kName, records::PlacementRecord::kNameCap, name);
        placement = made.get();
    } else if (source) {
        for (std::size_t off : LinkFieldOffsets(object)) {
            const std::int32_t v = object.I32(off);
            if (RefKind(v) != kLocalLinkKind)
                continue;
            if (std::find(linkValues.begin(), linkValues.end(), v) != linkValues.end())
                continue;
            if (TUVAoggetto* link = source->LocalLink(RefIndex(v)); link && IsTextLinkKind(link->Kind())) {
                links.push_back(link);
                linkValues.push_back(v);
            }
        }
    }
    out.I32(static_cast<std::int32_t>(links.size()));
    for (std::size_t k = 0; k < links.size(); ++k) {
        out.I32(links[k]->Kind());
        out.I32(linkValues[k]);
        out.Bytes(links[k]->SaveToStream());
    }
    std::vector<TUVAoggetto*> supports;
    // The pictures are collected from the placement, the built one or the given one, so the image
    // itself travels as a support object.
    for (int p : PicturesOf(*placement))
        if (TUVAoggetto* pic = doc->GetObject(immagine, p); pic && !pic->IsDeleted())
            supports.push_back(pic);
    out.I32(static_cast<std::int32_t>(supports.size()));
    for (TUVAoggetto* s : supports)
        WriteSupport(out, *s);
    // There is one embedded object: a placement under old control number 1. It is shown by one
    // paragraph of style 0 whose tag "<$FF000001>" names that number.
    out.I32(1);
    out.I32(immagineNew);
    out.I32(1);
    out.Bytes(placement->SaveToStream());
    out.I32(1);
    out.Text("<Z S0 ><$FF000001>");
    out.U8(0);
    return std::move(out.Data());
}

// ---- reading ----

std::optional<std::int32_t> ObjectStream::Header(std::span<const std::uint8_t> bytes)
{
    // Accepts the same headers as the start of Parse, but reads nothing beyond the header.
    ByteReader in(bytes);
    const auto header = in.I32();
    if (!header || (*header != kTextSelection && *header != kPicture))
        return std::nullopt;
    return header;
}

std::optional<ParsedObjectStream> ObjectStream::Parse(std::span<const std::uint8_t> bytes, TUVAset& doc)
{
    ByteReader in(bytes);
    ParsedObjectStream parsed;
    const auto header = in.I32();
    if (!header || (*header != kTextSelection && *header != kPicture))
        return std::nullopt;
    parsed.header = *header;
    // The blocks are read in stream order: links with values, supports without values, and
    // embedded objects with values. Any failure discards everything already read.
    if (!ReadBlock(in, true, doc, parsed.links, IsTextLinkKind, nullptr))
        return std::nullopt;
    if (!ReadBlock(in, false, doc, parsed.supports, AllowedSupport, &parsed.skippedSupports))
        return std::nullopt;
    if (!ReadBlock(in, true, doc, parsed.embedded, IsTextObjectKind, nullptr))
        return std::nullopt;
    const auto paragraphs = in.I32();
    // A missing or negative paragraph count rejects the stream.
    if (!paragraphs || *paragraphs < 0)
        return std::nullopt;
    parsed.paragraphs = *paragraphs;
    // Everything after the paragraph count is markup. It is cut at its first NUL, and a missing
    // terminator is accepted.
    const auto rest = *in.Bytes(in.Remaining());
    std::string markup(reinterpret_cast<const char*>(rest.data()), rest.size());
    if (const std::size_t nul = markup.find('\0'); nul != std::string::npos)
        markup.resize(nul);
    parsed.markup = std::move(markup);
    // Entries are named by their old values: a value out of range, or one
    // named twice, makes the maps ambiguous.
    std::set<std::int32_t> seen;
    // Every link's old value must be a local link value, and each may appear only once.
    for (const StreamEntry& e : parsed.links)
        if (RefKind(e.oldValue) != kLocalLinkKind || !seen.insert(e.oldValue).second)
            return std::nullopt;
    seen.clear();
    // Control numbers must be in 0..kMaxNumber-1 and unique, because Apply maps tags by these
    // numbers.
    for (const StreamEntry& e : parsed.embedded)
        if (e.oldValue < 0 || e.oldValue >= kMaxNumber || !seen.insert(e.oldValue).second)
            return std::nullopt;
    // The error is shown once, however many entries were skipped.
    if (parsed.skippedSupports > 0)
        doc.Messages().Error(std::string(kStreamReadError));
    return parsed;
}

PastedMarkup ObjectStream::Apply(ParsedObjectStream& parsed, IStreamTarget& target, const StreamPasteOptions& options)
{
    TUVAset& doc = target.Document();
    PastedMarkup result;
    result.paragraphs = parsed.paragraphs;

    // Local links: attached anew, then special links' targets follow the map.
    std::map<std::int32_t, std::int32_t> linkMap;
    // Each link is handed to the target. The raw pointer is taken first because the move gives up
    // ownership. A link the target refuses gets no map entry.
    if (!options.sameText) {
        std::vector<TUVAoggetto*> added;
        for (StreamEntry& e : parsed.links) {
            TUVAoggetto* link = e.object.get();
            const ObjectRef value = target.AddLocalLink(std::move(e.object));
            if (value == kNoRef)
                continue;
            linkMap[e.oldValue] = value;
            added.push_back(link);
        }
        // Targets are remapped only after every link is attached, since a link may point at one
        // added after it. A target that was not attached becomes kNoRef.
        for (TUVAoggetto* link : added)
            for (std::size_t off : LinkFieldOffsets(*link)) {
                const std::int32_t v = link->I32(off);
                if (RefKind(v) == kLocalLinkKind) {
                    const auto it = linkMap.find(v);
                    link->SetI32(off, it == linkMap.end() ? kNoRef : it->second);
                }
            }
    }
    // Values that are not local links pass through unchanged. In the same text, local link values
    // are also kept, because the text already owns them.
    auto mapLink = [&](std::int32_t v) -> std::int32_t {
        if (RefKind(v) != kLocalLinkKind)
            return v;
        if (options.sameText)
            return v;
        const auto it = linkMap.find(v);
        return it == linkMap.end() ? kNoRef : it->second;
    };

    // Support objects: an equal one of the document is reused.
    std::map<int, int> styleMap;
    std::map<int, int> pictureMap;
    for (StreamEntry& e : parsed.supports) {
        TUVAoggetto& obj = *e.object;
        // The old index is read before the object may be moved into the document. A deleted or
        // unregistrable entry gets no map entry, so references to it fall back as described below.
        const int oldIndex = obj.Index();
        if (obj.IsDeleted())
            continue;
        TUVAoggetto* found = nullptr;
        // The search is linear over the document's list of that kind, and the first equal,
        // non-deleted object is reused.
        for (const auto& existing : doc.List(e.kind))
            if (existing && !existing->IsDeleted() && obj.SameAs(*existing)) {
                found = existing.get();
                break;
            }
        if (!found) {
            // A picture's file name must be unique in the hypertext (exports
            // name files after it).
            if (e.kind == immagine || e.kind == mappaClic)
                obj.SetFileName(obj.GetFileName());
            // A newly registered object takes the document's current revision.
            obj.SetRevision(doc.Revision());
            found = doc.Register(std::move(e.object));
            if (!found)
                continue;
            if (e.kind == stileParagrafo) {
                result.stylesAdded = true;
                // The style names are fixed after each new style is registered.
                doc.FixStyleNames();
            }
        }
        if (e.kind == stileParagrafo)
            styleMap[oldIndex] = found->Index();
        else if (e.kind == immagine)
            pictureMap[oldIndex] = found->Index();
    }
    // An unmapped picture gives -1, which callers turn into kNoRef or -1.
    auto mapPicture = [&](int index) -> int {
        const auto it = pictureMap.find(index);
        return it == pictureMap.end() ? -1 : it->second;
    };

    // Embedded objects: their references remapped, then shown.
    std::map<std::int32_t, std::int32_t> objectMap;
    for (StreamEntry& e : parsed.embedded) {
        TUVAoggetto& obj = *e.object;
        if (obj.IsDeleted())
            continue;
        // Link fields go through mapLink, so an unknown local link becomes kNoRef.
        for (std::size_t off : LinkFieldOffsets(obj))
            obj.SetI32(off, mapLink(obj.I32(off)));
        for (const PictureField& f : PictureFieldOffsets(obj)) {
            const std::int32_t v = obj.I32(f.offset);
            if (v == kNoRef)
                continue;
            // A reference field is kept only as an image reference whose picture is mapped. A
            // plain index field becomes -1 when it is out of range or unmapped.
            if (f.asRef) {
                const int to = RefKind(v) == immagine ? mapPicture(RefIndex(v)) : -1;
                obj.SetI32(f.offset, to < 0 ? kNoRef : MakeRef(immagine, to));
            } else {
                obj.SetI32(f.offset, v < 0 || v > kMaxNumber ? -1 : mapPicture(v));
            }
        }
        if (obj.Kind() == tabellaHtml) {
            // A non-picture background word stays as it is. A picture background keeps its high
            // byte and takes the new index, or becomes kNoRef when the picture is unknown.
            auto background = [&](std::int32_t v) -> std::int32_t {
                if ((static_cast<std::uint32_t>(v) & 0xFF000000u) != kPictureBackground)
                    return v;
                const int to = mapPicture(RefIndex(v));
                return to < 0 ? kNoRef : static_cast<std::int32_t>(kPictureBackground | static_cast<std::uint32_t>(to));
            };
            obj.SetI32(kTableBackground, background(obj.I32(kTableBackground)));
            if (ObjectContent* c = obj.Content())
                if (const auto* bytes = c->Bytes()) {
                    // The cell words are rewritten in a copy, little-endian, and the copy is
                    // stored back.
                    std::vector<std::uint8_t> cells = *bytes;
                    for (std::size_t at = 0; at + 4 <= cells.size(); at += 4) {
                        const auto v = static_cast<std::int32_t>(cells[at] | (cells[at + 1] << 8) | (cells[at + 2] << 16) |
                                                                 (static_cast<std::uint32_t>(cells[at + 3]) << 24));
                        const auto w = static_cast<std::uint32_t>(background(v));
                        for (int b = 0; b < 4; ++b)
                            cells[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(w >> (8 * b));
                    }
                    obj.SetContentBytes(std::move(cells));
                }
        }
        const int number = target.ShowObject(std::move(e.object));
        // An object that was refused, or got a number too large for a tag, is not mapped, so its
        // tags are dropped.
        if (number < 0 || number >= kMaxNumber)
            continue;
        objectMap[e.oldValue] = number;
        result.shownObjects.push_back(number);
    }

    // The markup: tags through the maps. A tag that leads nowhere here is
    // dropped: its words stay, without a link or an object.
    const std::string source = std::move(parsed.markup);
    // Copies the source between tags and replaces each 11-character tag through the maps. For
    // example, "ab<$6F000002>cd" keeps a rewritten tag when link 2 was mapped and becomes "abcd"
    // when it was not.
    std::string markup;
    markup.reserve(source.size());
    std::size_t copied = 0;
    for (const RefTagSite& site : PageRefRewriter::FindTags(source)) {
        ObjectRef to = kNoRef;
        switch (RefKind(site.ref)) {
        case kLocalLinkKind: to = mapLink(site.ref); break;
        case kLocalObjectKind:
            if (const auto it = objectMap.find(RefIndex(site.ref)); it != objectMap.end())
                to = LocalObjectRef(it->second);
            break;
        // References of these two kinds are kept unchanged. Every other kind is dropped.
        case testoHtml:
        case genLink: to = site.ref; break;
        default: break;
        }
        markup.append(source, copied, site.offset - copied);
        if (to != kNoRef)
            markup += RefTag(to);
        copied = site.offset + kTagLength;
    }
    // The min keeps the append in range when a final tag runs past the end of the markup.
    markup.append(source, std::min(copied, source.size()), std::string::npos);
    // Within the text it came from, every style id is already this document's.
    if (!options.sameText)
        RewriteStyleIds(markup, styleMap);
    result.markup = std::move(markup);
    return result;
}

} // namespace quor
