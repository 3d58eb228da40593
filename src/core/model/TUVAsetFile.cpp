// TUVAsetFile.cpp: loading and saving a whole document (TUVAset::LoadFromFile,
// TUVAset::SaveToFile). The byte layout is read by UvaFileReader and written by
// UvaFileWriter; this file holds the document side: messages, the backing file,
// and the safe replacement of the target on save.
#include "core/model/TUVAset.h"

#include "core/model/file/BackingFile.h"
#include "core/model/file/OutputFile.h"
#include "core/model/file/UvaFileReader.h"
#include "core/model/file/UvaFileWriter.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUnsupportedFile =
    "Unsupported file.\rPlease ask the maker of the program for a more recent release to open it.";
constexpr const char* kTooOldVersion1 =
    "Attenzione: file salvato con una versione del programma\ranteriore alla 0.98. Non pi\xF9 supportato. "
    "UNSUPPORTED\r";
constexpr const char* kErrorReading = "Error reading file:";
constexpr const char* kErrorWriting = "Error writing file ";
constexpr const char* kShareError = "Share error, or out of disk space.";

// Keeps OnBeforeNew/OnAfterNew quiet while a load resets the document
// internally, so each load fires each hook once.
class HookPause {
public:
    explicit HookPause(TUVAset& doc)
        : m_doc(doc), m_before(std::move(doc.OnBeforeNew)), m_after(std::move(doc.OnAfterNew))
    {
        doc.OnBeforeNew = nullptr;
        doc.OnAfterNew = nullptr;
    }
    ~HookPause()
    {
        m_doc.OnBeforeNew = std::move(m_before);
        m_doc.OnAfterNew = std::move(m_after);
    }

private:
    TUVAset& m_doc;
    std::function<void()> m_before;
    std::function<void()> m_after;
};

void ResetToNewDocument(TUVAset& doc)
{
    HookPause pause(doc);
    doc.NewDocument();
}

std::string Quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

std::string CreateRetryQuestion(const std::string& file)
{
    return std::string(kShareError) + "\rPlease close application(s) that make access to file, then choose " +
           Quoted("Yes") + " to retry.\r(" + FileNameInMessage(file) + ")";
}

// The name with its extension replaced by ".bak".
std::string BackupName(const fs::path& target)
{
    fs::path bak = target;
    bak.replace_extension(".bak");
    return bak.string();
}

// Permission bits for the new file: those of the file it replaces, else the
// usual ones for a new file.
mode_t ModeFor(const fs::path& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Keeps the file now at `target` as its ".bak": a second name for the same file,
// made only once the new file is complete, so the target is never missing.
void KeepBackup(const fs::path& target)
{
    std::error_code ec;
    if (!fs::is_regular_file(target, ec))
        return;
    const std::string bak = BackupName(target);
    if (bak == target.string())
        return;
    fs::remove(bak, ec);
    if (::link(target.c_str(), bak.c_str()) != 0)
        fs::copy_file(target, bak, fs::copy_options::overwrite_existing, ec);
}

} // namespace

// Loads `name` into this document (cleared first); shows the messages of a
// failed or damaged load and leaves a new document after a failed one.
static LoadResult LoadInto(TUVAset& doc, const std::string& name)
{
    doc.ClearDocument();
    LoadResult result;
    UvaReadStatus status = UvaReadStatus::Corrupt;
    std::shared_ptr<BackingFile> file;
    try {
        file = BackingFile::Open(name, &result.fileError);
        if (file) {
            UvaFileReader reader(file);
            status = reader.ReadLayout();
            if (status == UvaReadStatus::Ok) {
                status = reader.ReadObjects(doc, name);
                result.damaged = reader.Damaged();
            }
        }
    } catch (const std::exception&) {
        status = UvaReadStatus::Corrupt;
    }

    switch (status) {
    case UvaReadStatus::Ok:
        doc.SetBackingFile(file);
        doc.RecordFileName(name);
        result.status = result.damaged.empty() ? LoadStatus::Ok : LoadStatus::Damaged;
        break;
    case UvaReadStatus::EmptyFile:
        ResetToNewDocument(doc);
        doc.SetExpPrefix(ExportPrefixFromFileName(name, 8));
        doc.RecordFileName(name);
        result.status = LoadStatus::Ok;
        break;
    case UvaReadStatus::BadMagic:
        result.message = "Unrecognized format.";
        doc.Messages().Information(result.message);
        break;
    case UvaReadStatus::Version1TooOld:
        result.message = kTooOldVersion1;
        doc.Messages().Information(result.message);
        break;
    case UvaReadStatus::NewerVersion:
        result.message = kUnsupportedFile;
        doc.Messages().Error(result.message);
        break;
    case UvaReadStatus::TooManyKinds:
        result.message = kUnsupportedFile;
        doc.Messages().Information(result.message);
        break;
    case UvaReadStatus::TooShort:
    case UvaReadStatus::Corrupt:
        break;
    }
    if (!result.Loaded()) {
        result.damaged.clear();
        // The name is not kept: a later save must not overwrite the file that
        // could not be read with an empty document.
        ResetToNewDocument(doc);
        doc.Messages().Information(std::string(kErrorReading) + FileNameInMessage(name));
    }
    doc.FireAfterNew();
    doc.SetModified(false);
    if (result.status == LoadStatus::Damaged) {
        result.message = DamageMessage(result.damaged);
        doc.Messages().Warning(result.message);
    }
    return result;
}

LoadResult TUVAset::LoadFromFile(const std::string& name)
{
    // Only a name that is not there counts as missing; one the system cannot
    // look at (a loop of links, a name too long, no permission) is unreadable.
    struct stat st {};
    const int lookError = name.empty() ? ENOENT : (::stat(name.c_str(), &st) == 0 ? 0 : errno);
    if (lookError == ENOENT || lookError == ENOTDIR) {
        LoadResult missing;
        missing.message = FileNameInMessage(name) + " doesn't exist";
        missing.fileError = FileError{name, SystemReason(lookError)};
        missing.documentKept = true;
        Messages().Warning(missing.message);
        return missing;
    }
    FireBeforeNew();
    return LoadInto(*this, name);
}

bool TUVAset::SaveToFile(const std::string& name, int version)
{
    Errors().clear();
    m_saveError = FileError{};
    if (name.empty()) {
        Messages().Error("Invalid file name!");
        return false;
    }

    // A symbolic link stays a link: the file it points to is the one replaced.
    std::error_code ec;
    fs::path target(name);
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    // A folder is never replaced by a file: refused before anything is written,
    // with no question, since trying again cannot help.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        m_saveError = FileError{name, SystemReason(EISDIR)};
        Errors().push_back(kErrorWriting);
        Errors().push_back(FileNameInMessage(name) + " is a folder.");
        return false;
    }
    FireBeforeNew();

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::create_directories(folder, ec);
    // A name longer than the folder allows can never be written either.
    const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::string leaf = target.filename().string();
    if (nameMax > 0 && leaf.size() > static_cast<std::size_t>(nameMax)) {
        m_saveError = FileError{name, SystemReason(ENAMETOOLONG)};
        Errors().push_back(kErrorWriting);
        return false;
    }

    // The new content goes to a temporary file beside the target and replaces
    // it only once complete, so a failed save leaves the target as it was. Its
    // name stays within the length a name may have ("." + name + ".tmp-" and
    // six characters).
    constexpr std::size_t kTempExtra = 12;
    const std::size_t keep = nameMax > static_cast<long>(kTempExtra) ? static_cast<std::size_t>(nameMax) - kTempExtra
                                                                       : leaf.size();
    std::string tempLeaf = ".";
    tempLeaf.append(leaf, 0, keep);
    tempLeaf.append(".tmp-");
    OutputFile out;
    const std::string tempPrefix = (folder / tempLeaf).string();
    while (!out.CreateUnique(tempPrefix)) {
        if (!AskToRetryWrites || !Messages().AskYesNo(CreateRetryQuestion(name))) {
            m_saveError = FileError{name, SystemReason(out.ErrorNumber())};
            Errors().push_back(kErrorWriting);
            return false;
        }
    }
    out.SetMode(ModeFor(target));

    bool written = false;
    try {
        UvaFileWriter writer(*this, name, version);
        written = writer.Write(out);
        if (written && !out.FlushAndSync())
            written = false;
        if (!out.Close())
            written = false;
    } catch (const std::bad_alloc&) {
        written = false;
    } catch (const std::ios_base::failure&) {
        written = false;
    }
    if (!written || !Errors().empty()) {
        if (Errors().empty())
            Errors().push_back(kErrorWriting);
        if (out.ErrorNumber() != 0)
            m_saveError = FileError{name, SystemReason(out.ErrorNumber())};
        out.Discard();
        return false;
    }

    if (MakeBackup)
        KeepBackup(target);
    bool replaceFailed = false;
    while (::rename(out.Path().c_str(), target.c_str()) != 0) {
        const int replaceError = errno;
        replaceFailed = true;
        if (!AskToRetryWrites || !Messages().AskYesNo(CreateRetryQuestion(name))) {
            // The document goes on as it was, from the file it was read from;
            // the temporary file goes, so nothing is left beside the target.
            m_saveError = FileError{name, SystemReason(replaceError)};
            out.Discard();
            Errors().push_back(kShareError);
            return false;
        }
    }
    if (replaceFailed)
        Errors().push_back(kShareError);

    // Reloading gives every object the positions of the new file and makes it
    // the backing file.
    std::vector<std::string> errors = std::move(Errors());
    // The undo steps name objects by kind and index, which the reload keeps.
    TUVAundoList kept = std::move(UndoList());
    LoadInto(*this, target.string());
    UndoList() = std::move(kept);
    Errors() = std::move(errors);
    return Errors().empty();
}

} // namespace quor
