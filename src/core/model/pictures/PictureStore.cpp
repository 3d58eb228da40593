/*
 * Manages a document's pictures: adding image files as embedded image objects, creating placement
 * objects that point at them, and attaching other files. It also unpacks embedded bytes to
 * temporary files and loads them as pictures through a per-store cache. An image carries its bytes
 * as content until UnpackToTemp writes them out and records the external file. That path is also
 * the cache stamp, so a new unpack leaves the old cached picture unserved. MakeImage and CopyImage
 * return an existing image with identical bytes instead of a new one.
 */
#include "core/model/pictures/PictureStore.h"

#include "core/base/ByteReader.h"
#include "core/base/Cp1252.h"
#include "core/model/AnsiCase.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/file/ReadWholeFile.h"
#include "core/model/pictures/BmpCodec.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/JpegCodec.h"
#include "core/model/pictures/PictureDecoder.h"
#include "core/model/records/AttachedFileRecord.h"
#include "core/model/records/EmbeddedName.h"
#include "core/model/records/ImageRecord.h"
#include "core/model/records/PlacementRecord.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace quor {

namespace fs = std::filesystem;
using records::ImageRecord;
using records::PlacementRecord;

namespace {

// Values stored in the image record's transparency field: the first for a transparent GIF, the
// second for everything else.
constexpr std::int32_t kTransparentGif = -1;
constexpr std::int32_t kOpaque = -2;
constexpr std::size_t kZoneBytes = ImageRecord::kZoneCount * ImageRecord::kZoneSize;   // 480

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    // Truncates any existing file. Success requires the close to flush without a stream error.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    // A filesystem error counts as "not a regular file".
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

// The name a file keeps inside the hypertext. File names on disk are UTF-8
// bytes; the hypertext holds Windows-1252, so "café.gif" is stored as the
// code page's "café.gif", not as its UTF-8 bytes read one by one. A character
// the code page lacks, or a byte that is no UTF-8, becomes "_".
std::string DocumentFileName(std::string_view path)
{
    const std::string name = records::WithoutFolder(path);
    // The exact conversion is tried first. Only when a character cannot be represented does the
    // lossy one put '_' in its place.
    if (auto exact = Utf8ToCp1252Exact(name))
        return *exact;
    return Utf8ToCp1252(name, '_');
}

// Extension with its dot, in lower case ("" when none).
std::string LowerExtension(std::string_view name)
{
    const std::string file = records::WithoutFolder(name);
    const auto dot = file.rfind('.');
    // The dot is searched only in the name part, so a dot in a folder name gives no extension.
    // Example: 'a.tar.GZ' yields '.gz'.
    return dot == std::string::npos ? std::string() : AnsiLower(std::string_view(file).substr(dot));
}

std::string WithoutExtension(std::string_view file)
{
    const auto dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

// Saturates instead of wrapping, so 40000 becomes 32767.
std::int16_t ClampI16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// True when `path` lies inside `folder` (both absolute).
bool IsInside(const std::string& path, const std::string& folder)
{
    if (folder.empty() || path.empty())
        return false;
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::path(path), ec);
    const fs::path f = fs::weakly_canonical(fs::path(folder), ec);
    const std::string ps = p.string(), fs_ = f.string();
    // Requires a '/' right after the folder prefix, so '/w/abc' is not inside '/w/ab', and a
    // folder is not inside itself.
    return ps.size() > fs_.size() + 1 && ps.compare(0, fs_.size(), fs_) == 0 && ps[fs_.size()] == '/';
}

} // namespace

PictureStore::PictureStore(TUVAset& document) : m_doc(document) {}

// --- names ---

std::string PictureStore::UniqueEmbeddedName(std::string_view name, std::size_t capacity) const
{
    const std::string ext = LowerExtension(name);
    // The short form must itself fit, or a long extension would never settle.
    const bool enforceLength = 8 + ext.size() <= capacity;
    // The predicate marks a lower-case candidate as taken when it is too long (only while length
    // is enforced), or when it equals the lower-cased file name of any object of the four listed
    // kinds. Example: capacity 12 with '.jpeg' gives 8 + 5 = 13 > 12, so only clashes count.
    return records::UniqueEmbeddedName(name, [&](std::string_view lower) {
        if (enforceLength && lower.size() > capacity)
            return true;
        for (int kind : {genLink, zipLink, immagine, mappaClic}) {
            for (const auto& obj : m_doc.List(kind)) {
                if (obj && AnsiLower(obj->GetFileName()) == lower)
                    return true;
            }
        }
        return false;
    });
}

// --- adding pictures ---

TUVAoggetto* PictureStore::AddPicture(const std::string& file)
{
    // Returns null for a missing file, an unlisted extension, or any load, convert or read
    // failure. Otherwise it returns a newly registered object or an existing image with the same
    // bytes.
    if (!IsRegularFile(file))
        return nullptr;
    const std::string ext = LowerExtension(file);
    TUVApicture picture;
    std::string contentFile = file;
    std::string nameFile = DocumentFileName(file);
    std::string tempFile;
    // These formats are embedded unchanged. BMP is converted to GIF, or to JPEG when GIF encoding
    // fails, written to a temporary file and embedded from there. Any other extension is refused.
    if (ext == ".gif" || ext == ".jpeg" || ext == ".jpg" || ext == ".wmf" || ext == ".emf") {
        if (!picture.LoadFromFile(file))
            return nullptr;
    } else if (ext == ".bmp") {
        TUVApicture bitmap;
        if (!bitmap.LoadFromFile(file) || bitmap.Frames().empty())
            return nullptr;
        std::vector<std::uint8_t> converted;
        std::string error;
        std::string newExt = ".gif";
        if (!EncodeGif(bitmap, converted, error)) {
            newExt = ".jpg";
            if (!EncodeJpeg(bitmap, converted, error))
                return nullptr;
        }
        // The embedded name takes the new extension, so 'photo.bmp' becomes 'photo.gif' or
        // 'photo.jpg'.
        nameFile = WithoutExtension(nameFile) + newExt;
        tempFile = m_doc.MakeTempFileName(nameFile);
        if (tempFile.empty() || !WriteWholeFile(tempFile, converted))
            return nullptr;
        if (!picture.LoadFromFile(tempFile)) {
            std::error_code ec;
            fs::remove(tempFile, ec);
            return nullptr;
        }
        contentFile = tempFile;
    } else {
        return nullptr;
    }
    // Only a GIF's own transparency flag is recorded. Every other format is stored as opaque.
    const bool transparent = picture.Format() == PictureFormat::Gif && picture.Transparent();
    NewImage image = MakeImage(contentFile, nameFile, transparent, picture.Height(), picture.Width());
    // MakeImage has already read the temporary file's bytes into the object, so the file can be
    // removed on both outcomes.
    if (!tempFile.empty()) {
        std::error_code ec;
        fs::remove(tempFile, ec);
    }
    if (!image)
        return nullptr;
    // A new object is registered here, while an existing equal image is returned as it is.
    if (image.created)
        return m_doc.Register(std::move(image.created));
    return image.image;
}

// Unlike AddPicture, no format is checked and nothing is registered: the caller receives the
// NewImage.
NewImage PictureStore::AddPictureObject(const std::string& file, bool transparent, int height, int width)
{
    return MakeImage(file, DocumentFileName(file), transparent, height, width);
}

NewImage PictureStore::MakeImage(const std::string& contentFile, std::string_view nameFile, bool transparent,
                                 int height, int width)
{
    // Reads the whole file as the object's content, gives it a unique embedded name, and fills in
    // the subtype, transparency, length and size fields. If another live image has the same bytes,
    // the new object is dropped and that image is returned with no created object.
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(contentFile, bytes) != WholeFileRead::Ok)
        return {};
    auto image = TUVAoggetto::CreateCleared(&m_doc, immagine);
    const std::string unique = UniqueEmbeddedName(nameFile, ImageRecord::kFileNameCap);
    image->SetFileName(unique);
    image->SetName(WithoutExtension(unique));
    // The subtype follows the unique name's lower-cased extension, so a '.GIF' name counts as GIF
    // too.
    image->SetSubKind(LowerExtension(unique) == ".gif" ? ImageRecord::kGif : ImageRecord::kOtherPicture);
    image->SetI32(ImageRecord::kTransparency, transparent ? kTransparentGif : kOpaque);
    // The recorded length saturates at 0x7FFFFFFF, while the content keeps every byte.
    image->SetI32(ImageRecord::kContentLength, static_cast<std::int32_t>(std::min<std::size_t>(bytes.size(), 0x7FFFFFFF)));
    image->SetI16(ImageRecord::kWidth, ClampI16(width));
    image->SetI16(ImageRecord::kHeight, ClampI16(height));
    image->SetContentBytes(std::move(bytes));
    // Returning only the existing pointer destroys the freshly built object with its copy of the
    // bytes.
    if (TUVAoggetto* existing = FindEqualImage(*image))
        return NewImage{existing, nullptr};
    NewImage result;
    result.image = image.get();
    result.created = std::move(image);
    return result;
}

// Deleted images and the object itself are never matched. Sizes are compared before bytes, so most
// candidates are skipped without a full comparison.
TUVAoggetto* PictureStore::FindEqualImage(TUVAoggetto& image) const
{
    const std::vector<std::uint8_t>* mine = image.Content() ? image.Content()->Bytes() : nullptr;
    if (!mine)
        return nullptr;
    for (const auto& obj : m_doc.List(immagine)) {
        if (!obj || obj.get() == &image || obj->IsDeleted())
            continue;
        // Compare with the content, or with the unpacked file that replaced it.
        if (ObjectContent* c = obj->Content()) {
            if (c->Size() != mine->size())
                continue;
            const auto* theirs = c->Bytes();
            if (theirs && *theirs == *mine)
                return obj.get();
        } else if (!obj->ExternalFile().empty()) {
            std::error_code ec;
            // For an unpacked image, the size is read from disk first and the file is read only
            // when the sizes agree. A size error skips the candidate.
            const auto size = fs::file_size(fs::path(obj->ExternalFile()), ec);
            if (ec || size != mine->size())
                continue;
            std::vector<std::uint8_t> theirs;
            if (ReadWholeFile(obj->ExternalFile(), theirs) == WholeFileRead::Ok && theirs == *mine)
                return obj.get();
        }
    }
    return nullptr;
}

// A created image must belong to this document. It is registered first so the placement can take
// its index, and a failed registration gives null.
std::unique_ptr<TUVAoggetto> PictureStore::AddImmagineNew(NewImage& image)
{
    if (image.created) {
        if (image.created->Owner() != &m_doc) {
            m_doc.Messages().Error("Different UVAset in AddImmagineNew!");
            return nullptr;
        }
        image.image = m_doc.Register(std::move(image.created));
        if (!image.image)
            return nullptr;
    }
    return AddImmagineNew(image.image);
}

// Builds an unregistered placement and hands its ownership to the caller. With an image, the
// image's size goes into both the shown and natural size fields, and a registered image also gives
// its 480 zone bytes. Without an image, the placement points at index -1 with a 100 by 100 box.
std::unique_ptr<TUVAoggetto> PictureStore::AddImmagineNew(TUVAoggetto* image)
{
    auto placement = TUVAoggetto::CreateCleared(&m_doc, immagineNew);
    placement->MarkInUse();
    // rec is built over the placement's record data, and its setters fill in the name and image
    // index.
    PlacementRecord rec(placement->Record().data());
    if (image) {
        if (image->Owner() != &m_doc || image->Kind() != immagine) {
            m_doc.Messages().Error("Different UVAset in AddImmagineNew!");
            return nullptr;
        }
        if (image->Registered()) {
            std::memcpy(placement->Record().data() + PlacementRecord::kZones, image->Record().data() + ImageRecord::kZones,
                        kZoneBytes);
        }
        // An unregistered image cannot be passed here without its owner: see the NewImage overload.
        rec.SetImage(image->Index());
        // With AutoAlt set, the image name cut to kNameCap becomes the placement's name. Otherwise
        // the name is empty.
        rec.SetName(m_doc.AutoAlt ? image->GetName().substr(0, PlacementRecord::kNameCap) : std::string());
        const std::int16_t w = image->I16(ImageRecord::kWidth);
        const std::int16_t h = image->I16(ImageRecord::kHeight);
        placement->SetI16(PlacementRecord::kWidth, w);
        placement->SetI16(PlacementRecord::kNaturalWidth, w);
        placement->SetI16(PlacementRecord::kHeight, h);
        placement->SetI16(PlacementRecord::kNaturalHeight, h);
    } else {
        rec.SetName("");
        rec.SetImage(-1);
        for (std::size_t off : {PlacementRecord::kWidth, PlacementRecord::kNaturalWidth, PlacementRecord::kHeight,
                                PlacementRecord::kNaturalHeight})
            placement->SetI16(off, 100);
    }
    placement->SetU8(PlacementRecord::kPercent, 0);
    placement->SetU8(PlacementRecord::kAlignment, 4);
    placement->SetU8(PlacementRecord::kBorder, 0);
    return placement;
}

// Copies an image from another document by a round trip through its stream form. The copy is then
// detached from the source: this document owns it, it has index -1, it is unregistered and it has
// no external file. Equal content returns the existing image, and otherwise the copy gets a name
// unique in this document.
NewImage PictureStore::CopyImage(TUVAoggetto& other)
{
    if (other.Kind() != immagine || other.IsDeleted())
        return {};
    std::vector<std::uint8_t> transfer = other.SaveToStream();
    auto image = TUVAoggetto::CreateOfKind(&m_doc, immagine);
    ByteReader in(transfer);
    // A stream that fails to load, changes kind or carries no content gives an empty result.
    if (!image->LoadFromStream(in) || image->Kind() != immagine || !image->Content())
        return {};
    image->SetOwner(&m_doc);
    image->SetIndex(-1);
    image->SetRegistered(false);
    // The bytes travel in the content; the other document's files stay its own.
    image->SetExternalFile({});
    if (TUVAoggetto* existing = FindEqualImage(*image))
        return NewImage{existing, nullptr};
    image->SetFileName(UniqueEmbeddedName(image->GetFileName(), ImageRecord::kFileNameCap));
    NewImage result;
    result.image = image.get();
    result.created = std::move(image);
    return result;
}

// --- attached files ---

TUVAoggetto* PictureStore::AddExternalFile(const std::string& file, TUVAoggetto* object)
{
    // A null object asks for a new one, which the owning overload creates.
    if (!object)
        return AddExternalFile(file, std::unique_ptr<TUVAoggetto>());
    if (!object->Registered() || object->Owner() != &m_doc)
        return nullptr;   // an unregistered object comes with its ownership (other overload)
    return StoreExternalFile(file, object, nullptr);
}

TUVAoggetto* PictureStore::AddExternalFile(const std::string& file, std::unique_ptr<TUVAoggetto> newObject)
{
    // With no object given, a fresh genLink object is created.
    if (!newObject)
        newObject = TUVAoggetto::CreateOfKind(&m_doc, genLink);
    return StoreExternalFile(file, nullptr, std::move(newObject));
}

TUVAoggetto* PictureStore::StoreExternalFile(const std::string& file, TUVAoggetto* registered,
                                             std::unique_ptr<TUVAoggetto> fresh)
{
    // The copy is made before the object is touched, so a failure loses nothing.
    if (!IsRegularFile(file))
        return nullptr;
    // The copy gets a temporary name from the document, and an existing file of that name is
    // overwritten.
    const std::string copy = m_doc.MakeTempFileName(records::WithoutFolder(file));
    std::error_code ec;
    if (copy.empty() || !fs::copy_file(fs::path(file), fs::path(copy), fs::copy_options::overwrite_existing, ec))
        return nullptr;

    // Only one of the two is used: the registered object is edited in place, while the fresh one
    // is set up here and registered at the end.
    TUVAoggetto* obj = registered ? registered : fresh.get();
    if (!registered) {
        // A fresh object may hold a registered document's ownership only through Register.
        if (!fresh)
            return nullptr;
        fresh->SetKind(genLink);
        fresh->SetOwner(&m_doc);
    } else if (!registered->ExternalFile().empty() && registered->ExternalFile() != copy &&
               IsInside(registered->ExternalFile(), m_doc.WorkingFolderPath())) {
        // Only our own unpacked or copied files are ever deleted, never a file of the user's.
        fs::remove(fs::path(registered->ExternalFile()), ec);
    }
    obj->Clear();
    obj->MarkInUse();
    const std::string unique = UniqueEmbeddedName(DocumentFileName(file), records::AttachedFileRecord::kFileNameCap);
    obj->SetExternalFile(copy);
    obj->SetFileName(unique);
    obj->SetSubKind(records::AttachedFileRecord::kInUse);
    // The length is the copy's size saturated at 0x7FFFFFFF. If the size cannot be read,
    // file_size's error value also saturates to 0x7FFFFFFF.
    obj->SetI32(records::AttachedFileRecord::kContentLength,
                static_cast<std::int32_t>(std::min<std::uintmax_t>(fs::file_size(fs::path(copy), ec), 0x7FFFFFFF)));
    if (!registered)
        return m_doc.Register(std::move(fresh));
    m_doc.SetModified(true);
    return obj;
}

// --- unpacking and loading ---

std::string PictureStore::UnpackToTemp(TUVAoggetto& object)
{
    // Returns the path of a file holding the object's bytes, or an empty string on failure.
    // Without content, the external file is the only copy. An on-disk block that was already
    // unpacked is reused. Otherwise the bytes are written to a new temporary file, which becomes
    // the external file.
    ObjectContent* content = object.Content();
    if (!content)
        return object.ExternalFile();
    // A block that stays in the backing file was unpacked before: reuse that file.
    if (content->IsOnDisk() && IsRegularFile(object.ExternalFile()))
        return object.ExternalFile();
    const std::string name = object.GetFileName();
    const std::string path = m_doc.MakeTempFileName(name);
    const std::vector<std::uint8_t>* bytes = content->Bytes();
    if (path.empty() || !bytes || !WriteWholeFile(path, *bytes)) {
        // A partly written file is removed before the error is reported.
        if (!path.empty()) {
            std::error_code ec;
            fs::remove(fs::path(path), ec);
        }
        m_doc.Messages().Error("HD space may be low! Error depacking file: " + name);
        return {};
    }
    // The in-memory copy is dropped once the file exists: an on-disk block only loses its cache,
    // while in-memory content is freed.
    object.SetExternalFile(path);
    if (content->IsOnDisk())
        content->DropCache();
    else
        object.FreeContent();
    return path;
}

// Resolves a placement to the image at its stored index. An unknown index, a deleted image or any
// other kind gives null.
TUVAoggetto* PictureStore::ImageOf(const TUVAoggetto& object) const
{
    if (object.Kind() == immagine)
        return const_cast<TUVAoggetto*>(&object);
    if (object.Kind() == immagineNew) {
        TUVAoggetto* image = m_doc.GetObject(immagine, object.I32(PlacementRecord::kImage));
        return image && !image->IsDeleted() ? image : nullptr;
    }
    return nullptr;
}

// Serves the cache first. On a miss it unpacks, loads, writes the loaded size back into the image
// record, and caches the picture under the current external file path.
PicturePtr PictureStore::GetPicture(TUVAoggetto& object)
{
    TUVAoggetto* image = ImageOf(object);
    if (!image || image->IsDeleted())
        return nullptr;
    if (PicturePtr cached = CachedPicture(*image))
        return cached;
    const std::string path = UnpackToTemp(*image);
    if (path.empty())
        return nullptr;
    auto picture = std::make_shared<TUVApicture>();
    if (!picture->LoadFromFile(path))
        return nullptr;
    // The record's size is refreshed from the decoded picture, clamped to 16 bits.
    image->SetI16(ImageRecord::kWidth, ClampI16(picture->Width()));
    image->SetI16(ImageRecord::kHeight, ClampI16(picture->Height()));
    CachePicture(*image, picture);
    return picture;
}

bool PictureStore::ReplaceContent(TUVAoggetto& target, TUVAoggetto& other)
{
    // The object does the replacing; the store only forgets the old picture.
    UncachePicture(target);
    return target.ReplaceContent(other);
}

// --- cache ---

PicturePtr PictureStore::CachedPicture(const TUVAoggetto& object) const
{
    // The external file path is the stamp, so a picture loaded from an earlier unpack is not
    // served.
    const TUVAoggetto* image = ImageOf(object);
    return image ? m_cache.Find(image, image->ExternalFile()) : nullptr;
}

void PictureStore::CachePicture(TUVAoggetto& image, PicturePtr picture)
{
    // Only image objects are keys. A placement passed here is reported, not resolved.
    if (image.Kind() != immagine) {
        m_doc.Messages().Error("What happens? Image cache bug?");
        return;
    }
    // The document's MaxCacheImg is the capacity, and the oldest entries beyond it are dropped.
    m_cache.Add(&image, image.ExternalFile(), std::move(picture), m_doc.MaxCacheImg);
}

void PictureStore::UncachePicture(const TUVAoggetto& object)
{
    // A placement is resolved to its image, so uncaching a placement drops its image's picture.
    if (const TUVAoggetto* image = ImageOf(object))
        m_cache.Remove(image);
}

void PictureStore::FlushPictureCache() { m_cache.Flush(); }

// --- picture operations ---

bool PictureStore::IsOpaque(const TUVApicture& picture)
{
    // Metafiles count as not opaque. Of the decoded formats, only a GIF with its transparency flag
    // set is not opaque.
    if (picture.Format() == PictureFormat::Metafile)
        return false;
    return !(picture.Format() == PictureFormat::Gif && picture.Transparent());
}

bool PictureStore::SetTransparent(TUVApicture& picture, bool on)
{
    // Works on the picture's own file, which must be a GIF. The file is rewritten in place and the
    // picture reloaded from it, so the picture's flag follows the new file.
    if (picture.Format() != PictureFormat::Gif || picture.ImageNameL().empty())
        return false;
    const std::string file = picture.ImageNameL();
    std::vector<std::uint8_t> bytes, rewritten;
    std::string error;
    if (ReadWholeFile(file, bytes) != WholeFileRead::Ok || !SetGifTransparency(bytes, on, rewritten, error))
        return false;
    if (!WriteWholeFile(file, rewritten))
        return false;
    return picture.LoadFromFile(file);
}

bool PictureStore::SetImageTransparent(TUVAoggetto& image, bool on)
{
    if (image.Kind() != immagine)
        return false;
    // GetPicture makes sure the image is unpacked and loaded before its picture's file is
    // rewritten.
    PicturePtr picture = GetPicture(image);
    if (!picture || !SetTransparent(*picture, on))
        return false;
    // The rewritten file is now the content the next save stores.
    image.FreeContent();
    // The record's flag follows the reloaded picture, not the requested value.
    image.SetI32(ImageRecord::kTransparency, picture->Transparent() ? kTransparentGif : kOpaque);
    image.SetRevision(m_doc.Revision());
    m_doc.SetModified(true);
    return true;
}

bool PictureStore::ExportAsBitmap(TUVAoggetto& object, const std::string& file)
{
    // The image's cache entry is dropped right after loading, whether or not it was cached before.
    TUVAoggetto* image = ImageOf(object);
    if (!image)
        return false;
    PicturePtr picture = GetPicture(*image);
    UncachePicture(*image);
    if (!picture || picture->IsEmpty())
        return false;
    // The canvas is a copy, so the shared picture is never changed by the export.
    TUVApicture canvas = *picture;
    if (canvas.Frames().empty())   // a metafile: the core draws nothing on the white sheet
        canvas = TUVApicture(PictureFormat::Bmp, picture->Width(), picture->Height(), 0xFFFFFFFF);
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!EncodeBmp(canvas, bytes, error))
        return false;
    fs::path target(file);
    // 'out.png' becomes 'out.bmp', and a name without an extension gets '.bmp' appended.
    target.replace_extension(".bmp");
    return WriteWholeFile(target.string(), bytes);
}

} // namespace quor
