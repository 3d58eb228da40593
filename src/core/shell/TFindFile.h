// TFindFile.h: the search of find file: the entries of a folder (and, with
// Recurse, of every folder below it) whose names match a mask.
//
// The walk is breadth first: a queue starts with Directory; the first folder
// of the queue gives its sub-folders to the end of the queue and is searched;
// then it leaves the queue. OnNewPath hears of each folder before it is
// searched and may stop the search; StopFlag, when set, is also checked
// between entries, so a stop from another thread ends the walk at once.
//
// What the walk never does: follow a symbolic link to a folder, enter a
// folder it has seen before (same device and inode), enter the kernel's
// pseudo file systems, or open anything but folders (a device, FIFO or socket
// is known by its directory entry, never opened). Folders it cannot read are
// counted and passed by. Paths are whole, of any length.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quor {

// File attributes as the search knows them on this system: hidden is a name
// starting with "."; read-only a file its owner may not write; system
// anything that is neither a regular file nor a folder (devices, FIFOs,
// sockets, broken links); archive a regular file.
enum FileAttribute : unsigned {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
};

class TFindFile {
public:
    std::string Directory;                 // start folder
    std::string Filter = "*.*";            // FileMask patterns
    // An entry is found when each of its hidden, system and directory
    // attributes is in this set (a plain file always qualifies).
    unsigned Attributes = faReadOnly | faHidden | faSysFile | faArchive;
    bool Recurse = false;
    // Found paths are kept here unless KeepFiles is false (callers that take
    // them from OnFind).
    std::vector<std::string> Files;
    bool KeepFiles = true;

    std::function<void(const std::string& path)> OnFind;
    // Each folder about to be searched (with its final "/"); setting `stop` ends the search.
    std::function<void(const std::string& folder, bool& stop)> OnNewPath;
    std::function<void()> BeforeExecute;
    std::function<void()> AfterExecute;
    // Checked between entries; may be raised by another thread.
    const std::atomic<bool>* StopFlag = nullptr;

    // Runs the search (on the calling thread). Counters and Files start empty.
    void Execute();

    // --- counters of the last Execute ---
    std::uint64_t FoldersFound = 0;     // found entries that are folders
    std::uint64_t FilesFound = 0;       // other found entries
    std::uint64_t TotalBytes = 0;       // sizes of the found files
    std::uint64_t FoldersSearched = 0;
    std::uint64_t FoldersUnreadable = 0;
    bool Stopped = false;               // ended by OnNewPath or StopFlag
};

} // namespace quor
