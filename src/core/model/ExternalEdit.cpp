/*
 * Makes a working copy of an attached-file or image object for another program to edit, and later
 * brings that copy back into the object. MakeEditFile unpacks the object through the picture store
 * and copies it to a new temp name in the document's working folder. TakeEditIn checks that the
 * edit file and the object still exist, then hands attached files to TakeFileIn and images to
 * TakeImageIn. Both helpers report through EditTakeIn, and Failure builds the message. CopyOver
 * writes into a scratch file and renames it over the target once the copy is complete.
 */
#include "core/model/ExternalEdit.h"

#include "core/base/ByteReader.h"
#include "core/base/IMessages.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/records/AttachedFileRecord.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quor {

namespace {

namespace fs = std::filesystem;

EditTakeIn Failure(const std::string& editFile, const std::string& reason)
{
    EditTakeIn r;
    // An empty reason leaves a one-line message; otherwise the reason follows after a carriage
    // return.
    r.message = "The edited file could not be taken in: " + FileNameInMessage(editFile);
    if (!reason.empty())
        r.message += "\r" + reason;
    return r;
}

bool IsRegular(const std::string& path)
{
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

// Copies `from` over `to` through a scratch file beside it, so that `to` is
// either the old file or the whole new one.
bool CopyOver(TUVAset& doc, const std::string& from, const std::string& to, std::string& reason)
{
    // The scratch name is the target's file name plus ".part", made by the document; an empty name
    // is reported as "no working folder".
    const std::string scratch = doc.MakeTempFileName(fs::path(to).filename().string() + ".part");
    std::error_code ec;
    if (scratch.empty() || !fs::copy_file(fs::path(from), fs::path(scratch), fs::copy_options::overwrite_existing, ec)) {
        reason = ec ? ec.message() : "no working folder";
        fs::remove(fs::path(scratch), ec);
        return false;
    }
    // The rename replaces `to` only after the scratch copy is whole, so a failed copy leaves `to`
    // as it was.
    fs::rename(fs::path(scratch), fs::path(to), ec);
    if (ec) {
        reason = ec.message();
        std::error_code ignored;
        fs::remove(fs::path(scratch), ignored);
        return false;
    }
    return true;
}

EditTakeIn TakeFileIn(TUVAset& doc, TUVAoggetto& file, const std::string& editFile)
{
    // Only a file of our own working folder is overwritten: an object's file
    // may name a file of the user's (one pasted from elsewhere).
    std::string target = file.ExternalFile();
    // Example: an ExternalFile outside the working folder, or one equal to the edit file itself,
    // is left alone, and a fresh temp file named after the object's file name becomes the target.
    if (target.empty() || target == editFile || !doc.Folder().Contains(target))
        target = doc.MakeTempFileName(file.GetFileName());
    std::string reason;
    if (target.empty() || !CopyOver(doc, editFile, target, reason))
        return Failure(editFile, reason);
    file.FreeContent();   // the next save reads the file
    file.SetExternalFile(target);
    std::error_code ec;
    // The size is read back from the copied file. An error counts as 0, and sizes above 0x7FFFFFFF
    // are clamped to fit the i32 field; a 3 GiB file records 2147483647.
    const auto size = fs::file_size(fs::path(target), ec);
    file.SetI32(records::AttachedFileRecord::kContentLength,
                static_cast<std::int32_t>(std::min<std::uintmax_t>(ec ? 0 : size, 0x7FFFFFFF)));
    file.SetRevision(doc.Revision());
    doc.SetModified(true);
    EditTakeIn r;
    r.ok = r.changed = true;
    return r;
}

EditTakeIn TakeImageIn(PictureStore& store, TUVAoggetto& image, const std::string& editFile)
{
    TUVApicture picture;
    std::string error;
    if (!picture.LoadFromFile(editFile, &error))
        return Failure(editFile, error);
    // Transparency is kept only for GIF pictures; any other format passes false.
    const bool transparent = picture.Format() == PictureFormat::Gif && picture.Transparent();
    NewImage made = store.AddPictureObject(editFile, transparent, picture.Height(), picture.Width());
    if (!made)
        return Failure(editFile, "");
    EditTakeIn r;
    r.ok = true;
    if (made.image == &image)
        return r;   // the same picture as before
    std::unique_ptr<TUVAoggetto> replacement = std::move(made.created);
    if (!replacement) {
        // Identical to another image of the document: take a copy of that one.
        std::vector<std::uint8_t> transfer = made.image->SaveToStream();
        replacement = TUVAoggetto::CreateOfKind(&store.Document(), immagine);
        ByteReader in(transfer);
        if (!replacement->LoadFromStream(in))
            return Failure(editFile, "");
        replacement->SetIndex(-1);
        replacement->SetRegistered(false);
        replacement->SetExternalFile({});
    }
    // Name and file name are saved before ReplaceContent and written back after it.
    const std::string name = image.GetName();
    const std::string fileName = image.GetFileName();
    if (!store.ReplaceContent(image, *replacement))
        return Failure(editFile, "");
    // The edit file's temporary name is no name for the picture.
    image.SetName(name);
    image.SetFileName(fileName);
    store.Document().SetModified(true);
    r.changed = true;
    return r;
}

} // namespace

std::string MakeEditFile(PictureStore& store, TUVAoggetto& object)
{
    TUVAset& doc = store.Document();
    // An empty path means nothing could be unpacked; no message is shown here for that case.
    const std::string source = store.UnpackToTemp(object);
    if (source.empty())
        return {};
    // A separate copy under a new temp name, so the other program does not work on the store's
    // unpacked file.
    const std::string edit = doc.MakeTempFileName(object.GetFileName());
    std::error_code ec;
    if (edit.empty() || !fs::copy_file(fs::path(source), fs::path(edit), fs::copy_options::overwrite_existing, ec)) {
        doc.Messages().Error("HD space may be low! Error depacking file: " + object.GetFileName());
        return {};
    }
    return edit;
}

EditTakeIn TakeEditIn(PictureStore& store, TUVAoggetto& object, const std::string& editFile, bool removeEditFile)
{
    TUVAset& doc = store.Document();
    if (!IsRegular(editFile))
        return Failure(editFile, "The file is missing.");
    EditTakeIn r;
    // An object cleared or moved to another document since the edit began is refused.
    if (object.IsDeleted() || object.Owner() != &doc)
        return Failure(editFile, "The object was deleted.");
    if (object.Kind() == genLink)
        r = TakeFileIn(doc, object, editFile);
    else if (object.Kind() == immagine)
        r = TakeImageIn(store, object, editFile);
    else
        return Failure(editFile, "");
    // The edit file is removed only after a successful take-in, and only when it lies in the
    // working folder.
    if (r.ok && removeEditFile && doc.Folder().Contains(editFile)) {
        std::error_code ec;
        fs::remove(fs::path(editFile), ec);
    }
    return r;
}

} // namespace quor
