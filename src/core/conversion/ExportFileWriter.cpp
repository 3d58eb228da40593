// ExportFileWriter.cpp: exported files written beside their final name and
// renamed over it, relative to descriptors of their folders.
#include "core/conversion/ExportFileWriter.h"

#include "core/base/Cp1252.h"
#include "core/model/file/BackingFile.h"
#include "core/model/ObjectContent.h"
#include "core/model/ObjectKind.h"
#include "core/model/file/OutputFile.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <span>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quor {

namespace {

// Turns an errno value into the system's message text; every error line the writer builds ends
// with it in parentheses.
std::string Reason(int error)
{
    return std::generic_category().message(error);
}

// A hidden name no exported file takes; O_EXCL settles the rare clash.
std::string TemporaryName()
{
    // The generator is seeded once per thread, and each name is ".quor-tmp-" followed by eight
    // characters from 0-9a-z. A clash with an existing name only makes Write try another name.
    thread_local std::mt19937 random{std::random_device{}()};
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<int> pick(0, 35);
    std::string name = ".quor-tmp-";
    for (int i = 0; i < 8; ++i)
        name += kDigits[pick(random)];
    return name;
}

// "images/a.png" gives "images" here and "a.png" from NamePart; "a.png" gives an empty folder
// part, meaning the export folder itself.
std::string FolderPart(const std::string& relative)
{
    const std::size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

std::string NamePart(const std::string& relative)
{
    const std::size_t slash = relative.rfind('/');
    return slash == std::string::npos ? relative : relative.substr(slash + 1);
}

} // namespace

// Only stores the folder; nothing is opened until FolderOf first runs.
ExportFileWriter::ExportFileWriter(std::string folder) : m_folder(std::move(folder)) {}

// The writer owns every descriptor it opened, the cached sub-folders and the root, which is why
// copying is deleted.
ExportFileWriter::~ExportFileWriter()
{
    for (const auto& [name, fd] : m_subFolders) {
        if (fd >= 0)
            ::close(fd);
    }
    if (m_rootFd >= 0)
        ::close(m_rootFd);
}

// Used only to build message text; writing goes through folder descriptors, never through this
// path.
std::string ExportFileWriter::PathOf(const std::string& relative) const
{
    return (std::filesystem::path(m_folder) / relative).generic_string();
}

// stat follows links, so what is recorded is the identity of the file the path leads to. A path
// that does not exist is ignored, and a set makes repeated protection harmless.
void ExportFileWriter::ProtectFile(const std::string& path)
{
    struct stat st {};
    if (!path.empty() && ::stat(path.c_str(), &st) == 0)
        m_protected.insert({st.st_dev, st.st_ino});
}

// Identifies a file by an open descriptor, so it stays protected whatever name it has now.
void ExportFileWriter::ProtectDescriptor(int fd)
{
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0)
        m_protected.insert({st.st_dev, st.st_ino});
}

// The backup name comes from replacing the extension, so "doc.uva" also protects "doc.bak". The
// seen set handles each content source once; open backing files are protected by descriptor, other
// sources by name.
void ExportFileWriter::ProtectDocumentFiles(const TUVAset& doc)
{
    // Document names are Windows-1252; the disk may hold either form.
    auto protectName = [this](const std::string& name) {
        ProtectFile(name);
        const std::string utf8 = Cp1252ToUtf8(name);
        if (utf8 != name)
            ProtectFile(utf8);
    };
    if (!doc.UVAFileName().empty()) {
        protectName(doc.UVAFileName());
        std::filesystem::path bak(doc.UVAFileName());
        bak.replace_extension(".bak");
        protectName(bak.string());
    }
    std::set<const IContentSource*> seen;
    auto protectSource = [&](const IContentSource* source) {
        if (!source || !seen.insert(source).second)
            return;
        if (const auto* file = dynamic_cast<const BackingFile*>(source))
            ProtectDescriptor(file->Descriptor());
        else
            protectName(source->Name());
    };
    protectSource(doc.BackingFile().get());
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (const auto& object : doc.List(kind)) {
            if (!object)
                continue;
            if (const ObjectContent* content = object->Content())
                protectSource(content->Source().get());
            if (const ObjectContent* properties = object->Properties())
                protectSource(properties->Source().get());
            if (!object->ExternalFile().empty())
                ProtectFile(object->ExternalFile());
        }
    }
}

std::string ExportFileWriter::RefusalText(const std::string& path)
{
    return "Refused to replace " + path +
           ": it is the hypertext being exported, its backup or a file it reads content from.";
}

// lstat judges a final link by itself, so a link pointing at a protected file does not count as
// protected. A missing entry gives false.
bool ExportFileWriter::Protects(const std::string& path) const
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    return m_protected.count({st.st_dev, st.st_ino}) != 0;
}

// Same test as Protects, but relative to an already opened folder descriptor.
bool ExportFileWriter::IsProtected(int dirFd, const std::string& name) const
{
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return m_protected.count({st.st_dev, st.st_ino}) != 0;
}

// Opens the root once, then walks each component and caches one descriptor per cumulative path
// ("images", then "images/x" for "images/x/p.png"). An existing folder (EEXIST) is accepted. A
// cached folder is reused without being looked up again.
int ExportFileWriter::FolderOf(const std::string& relative, bool create)
{
    if (m_rootFd < 0) {
        m_rootFd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_rootFd < 0) {
            if (create)
                m_error = "Error creating file: " + PathOf(relative) + " (" + Reason(errno) + ")";
            return -1;
        }
    }
    int fd = m_rootFd;
    std::string done;
    std::string rest = FolderPart(relative);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string part = rest.substr(0, slash);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        done += (done.empty() ? "" : "/") + part;
        if (const auto it = m_subFolders.find(done); it != m_subFolders.end()) {
            fd = it->second;
            continue;
        }
        if (create && ::mkdirat(fd, part.c_str(), 0777) != 0 && errno != EEXIST) {
            m_error = "Error creating file: " + PathOf(relative) + " (" + Reason(errno) + ")";
            return -1;
        }
        // A link planted in place of the folder is not followed.
        const int sub = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // errno is saved before fstatat can overwrite it. When the entry is a link, the message
        // says so instead of giving the system reason.
        if (sub < 0) {
            if (create) {
                const int error = errno;
                struct stat st {};
                const bool link = ::fstatat(fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
                m_error = "Error creating file: " + PathOf(relative) + " (" +
                          (link ? PathOf(done) + " is a symbolic link" : Reason(error)) + ")";
            }
            return -1;
        }
        m_subFolders[done] = sub;
        fd = sub;
    }
    return fd;
}

// Uses FolderOf without creating anything, so a missing folder reads as None and Error() is
// untouched. The protection test comes before the directory test.
ExportFileWriter::Entry ExportFileWriter::Inspect(const std::string& relative)
{
    const int dirFd = FolderOf(relative, false);
    if (dirFd < 0)
        return Entry::None;
    const std::string name = NamePart(relative);
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Entry::None;
    if (m_protected.count({st.st_dev, st.st_ino}) != 0)
        return Entry::Protected;
    return S_ISDIR(st.st_mode) ? Entry::Directory : Entry::File;
}

// The order of steps: resolve or create the folders, refuse a protected name, create a fresh
// temporary file, write and close it, check protection again, then rename. On every failure after
// creation, the temporary file is unlinked and the old file is left alone.
bool ExportFileWriter::Write(const std::string& relative, std::string_view bytes)
{
    m_error.clear();
    const int dirFd = FolderOf(relative, true);
    if (dirFd < 0)
        return false;
    const std::string name = NamePart(relative);
    // Built once because both protection checks use it.
    const std::string refused = RefusalText(PathOf(relative));
    if (IsProtected(dirFd, name)) {
        m_error = refused;
        return false;
    }

    // A new file beside the final name: O_EXCL never opens anything that exists.
    std::string temp;
    int fd = -1;
    // Only a name clash (EEXIST) retries; any other error stops at once. After 100 clashes fd is
    // still -1.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryName();
        fd = ::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        m_error = "Error creating file: " + PathOf(relative) + " (" + Reason(errno) + ")";
        return false;
    }
    // The OutputFile adopts the descriptor and closes it. A failure in either writing or closing
    // removes the temporary file, so no partial output stays under any name.
    OutputFile out;
    out.Adopt(fd);
    const bool written =
        out.Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    const bool closed = out.Close();
    if (!written || !closed) {
        ::unlinkat(dirFd, temp.c_str(), 0);
        m_error = "Error writing file: " + PathOf(relative) + " (" + Reason(out.ErrorNumber()) + ")";
        return false;
    }
    // Checked again just before the rename: the folder may have changed meanwhile.
    if (IsProtected(dirFd, name)) {
        ::unlinkat(dirFd, temp.c_str(), 0);
        m_error = refused;
        return false;
    }
    // Per POSIX, rename replaces the entry under the name itself; a link there is replaced, not
    // followed. A directory under the name makes it fail. errno is saved before unlinkat runs.
    if (::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(dirFd, temp.c_str(), 0);
        m_error = "Error creating file: " + PathOf(relative) + " (" + Reason(error) + ")";
        return false;
    }
    return true;
}

} // namespace quor
