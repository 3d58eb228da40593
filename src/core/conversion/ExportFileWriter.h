// ExportFileWriter.h: puts the files of an export into its folder. Every
// exported file (page, frame document, redirect page, style sheet, picture,
// attached file) is written through Write(), which:
//  - never writes through a symbolic link: the bytes go into a new temporary
//    file of the same folder that is then renamed over the name, so a link
//    found under that name is replaced, never followed; sub-folders such as
//    "images" are entered without following links either;
//  - never replaces a protected file (the hypertext being exported, its
//    backup, a file it reads content from), recognised by device and inode,
//    whatever name or link leads to it;
//  - leaves no partial file behind when writing fails (a full disk, say) and
//    says which file and why.
//
// Paths here are disk paths (UTF-8); relative names are "/"-separated plain
// components, checked by the caller.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace quor {

class TUVAset;

class ExportFileWriter {
public:
    // `folder` must exist; it is opened on first use (a link to it is followed:
    // the folder is the user's choice).
    explicit ExportFileWriter(std::string folder);
    ~ExportFileWriter();
    ExportFileWriter(const ExportFileWriter&) = delete;
    ExportFileWriter& operator=(const ExportFileWriter&) = delete;

    // Protects the files of `doc`: its file and ".bak" backup, the open files
    // its contents are read from, and the external files of its objects.
    void ProtectDocumentFiles(const TUVAset& doc);
    // Protects the file at `path`, when there is one.
    void ProtectFile(const std::string& path);
    void ProtectDescriptor(int fd);
    // The entry at `path` (a final link itself, not what it leads to) is a
    // protected file.
    bool Protects(const std::string& path) const;
    // Why a protected file was not replaced.
    static std::string RefusalText(const std::string& path);

    enum class Entry {
        None,        // nothing under the name (or its folder is not there yet)
        Directory,   // a folder: it cannot be replaced, the write will fail
        File,        // a file or link that a write would replace
        Protected,   // a protected file: a write is refused
    };
    // What is under `relative` now (links are not followed).
    Entry Inspect(const std::string& relative);

    // Writes `bytes` under `relative`, making missing sub-folders. False, with
    // Error() set, when the name is protected or anything fails; the file that
    // was under the name is then left as it was.
    bool Write(const std::string& relative, std::string_view bytes);
    // The last failure: one line naming the file and the system's reason.
    const std::string& Error() const { return m_error; }
    // Path of `relative` in the folder, as shown in messages.
    std::string PathOf(const std::string& relative) const;

private:
    using Identity = std::pair<unsigned long long, unsigned long long>;   // device, inode

    // Descriptor of the folder holding `relative` (-1 with Error() set when
    // `create` and it cannot be made or entered; -1 silently otherwise).
    int FolderOf(const std::string& relative, bool create);
    bool IsProtected(int dirFd, const std::string& name) const;

    std::string m_folder;
    int m_rootFd = -1;
    std::map<std::string, int> m_subFolders;   // relative folder -> descriptor
    std::set<Identity> m_protected;
    std::string m_error;
};

} // namespace quor
