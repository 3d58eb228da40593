/*
 * Builds the rows of a list of one kind of object in a document and writes edited captions back to
 * the objects. ListObjects walks the objects of the kind by index, skips missing and deleted ones
 * and the exclusions that depend on the kind, and gives the optional filter the final say. It then
 * fills each row's caption, icon, size and file name, using LinkIcon and SizeOf for the kinds
 * whose icon or size needs more than a fixed value. RenameListedObject guards keywords and
 * paragraph styles before renaming, and marks the document modified only when the name actually
 * changed.
 */
#include "core/model/tree/ObjectListing.h"

#include "core/model/AnsiCase.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/records/AttachedFileRecord.h"
#include "core/model/records/ImageRecord.h"
#include "core/model/records/LocalDbRecord.h"

#include <filesystem>

namespace quor {

namespace {

constexpr int kHypertextLinkSubKind = 6;   // "quor:" addresses
constexpr std::size_t kLocalDbMark = 46;
constexpr int kLocalDbListed = 11;
// Fixed system icon number used for links whose caption starts with F and for kinds without an
// icon of their own.
constexpr int kGenericIcon = 3;

ListIcon Named(std::string name) { return ListIcon{ListIcon::Type::FileType, 0, std::move(name)}; }
ListIcon Fixed(int n) { return ListIcon{ListIcon::Type::Fixed, n, {}}; }

// The first letter, ignoring case, picks the icon: F gives the fixed icon, H gives "i.htm" and M
// gives "i.msg". An extension after the last dot that starts with ".htm" then overrides it, so
// "Ftp/a.HTML" gets "i.htm". An empty caption or any other caption keeps Type::None.
ListIcon LinkIcon(const std::string& caption)
{
    ListIcon icon;
    if (!caption.empty()) {
        switch (AnsiUpperChar(static_cast<unsigned char>(caption[0]))) {
        case 'F': icon = Fixed(kGenericIcon); break;
        case 'H': icon = Named("i.htm"); break;
        case 'M': icon = Named("i.msg"); break;
        default: break;
        }
    }
    const auto dot = caption.rfind('.');
    if (dot != std::string::npos && AnsiLower(caption.substr(dot)).substr(0, 4) == ".htm")
        icon = Named("i.htm");
    return icon;
}

// Pages count the bytes of their text. Attached files and images count their stored content block,
// or else the size of their external file on disk. When that file cannot be read, they count the
// length recorded in the object's record. Prototypes and local database objects add their content
// and properties blocks; every other kind counts 0.
std::int64_t SizeOf(TUVAoggetto& obj)
{
    // A missing block counts as zero bytes.
    auto blockSize = [](const ObjectContent* c) -> std::int64_t { return c ? static_cast<std::int64_t>(c->Size()) : 0; };
    switch (obj.Kind()) {
    case testoHtml: return static_cast<std::int64_t>(obj.ContentText().size());
    case genLink: {
        if (obj.Content())
            return blockSize(obj.Content());
        std::error_code ec;
        const auto size = std::filesystem::file_size(obj.ExternalFile(), ec);
        return ec ? obj.I32(records::AttachedFileRecord::kContentLength) : static_cast<std::int64_t>(size);
    }
    case immagine: {
        if (obj.Content())
            return blockSize(obj.Content());
        std::error_code ec;
        const auto size = std::filesystem::file_size(obj.ExternalFile(), ec);
        return ec ? obj.I32(records::ImageRecord::kContentLength) : static_cast<std::int64_t>(size);
    }
    case custom:
    case dbloc: return blockSize(obj.Content()) + blockSize(obj.Properties());
    default: return 0;
    }
}

} // namespace

std::vector<ListedObject> ListObjects(TUVAset& document, int kind, const ListFilter& filter)
{
    std::vector<ListedObject> rows;
    const int count = document.ObjectCount(kind);
    for (int i = 0; i < count; ++i) {
        TUVAoggetto* obj = document.GetObject(kind, i);
        // Null and deleted slots are dropped before the filter runs, so the filter only ever sees
        // live objects.
        if (!obj || obj->IsDeleted())
            continue;
        bool include = true;
        if (kind == internetLink && obj->SubKind() == kHypertextLinkSubKind)
            include = false;
        if (kind == dbloc && obj->U8(kLocalDbMark) != kLocalDbListed)
            include = false;
        // The filter may flip `include` either way, so it can also list an object that the two
        // rules above left out.
        if (filter)
            filter(*obj, include);
        if (!include)
            continue;
        ListedObject row;
        row.ref = obj->GetRef();
        row.caption = obj->GetName();
        switch (kind) {
        case testoHtml: row.icon = Named("i.txt"); break;
        case internetLink: row.icon = LinkIcon(row.caption); break;
        case genLink:
        // The icon follows the extension of the object's own file name.
        case immagine: row.icon = Named(obj->GetFileName()); break;
        // Keywords keep an empty icon (Type::None).
        case keyword: break;
        case custom: row.icon = Named("i.ini"); break;
        case dbloc: row.icon = Named("i.dsn"); break;
        default: row.icon = Fixed(kGenericIcon); break;
        }
        row.size = std::to_string(SizeOf(*obj));
        row.fileName = obj->GetFileName();
        // `i` counts deleted slots too, so this is the object's index in the document, not its row
        // number: with slot 1 deleted, the object at slot 2 shows "2" on the second row.
        if (kind == testoHtml)
            row.pageIndex = std::to_string(i);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string RenameListedObject(TUVAset& document, TUVAoggetto& object, std::string_view newName)
{
    const std::string before = object.GetName();
    // A keyword named "-" (or nothing) would read as deleted while pages still name it.
    if (object.Kind() == keyword && (newName.empty() || newName == "-"))
        return before;
    // Any other kind takes the new name as given. A style renamed from "Body" to "body" keeps
    // "Body", because the names are equal ignoring case.
    const bool isStyle = object.Kind() == stileParagrafo;
    if (!isStyle || (AnsiLower(newName) != AnsiLower(before) && !document.StyleExists(newName)))
        object.SetName(newName);
    // Compared after SetName, so a refused or unchanged edit does not mark the document modified.
    if (object.GetName() != before)
        document.SetModified(true);
    // Returns the stored name, so a refused rename puts the old caption back on the row.
    return object.GetName();
}

} // namespace quor
