// ReadWholeFile.h: the one way a whole file is read into memory (pictures and
// attached files taken from disk, imported files and pages, frame layouts,
// resources of an export). It opens through BackingFile::Open, so only a regular file is
// read and a fifo or a device never leaves the caller waiting.
#pragma once

#include "core/model/file/FileError.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quor {

enum class WholeFileRead { Ok, Unreadable, TooLarge, OutOfMemory };

inline constexpr std::size_t kAnyFileSize = std::numeric_limits<std::size_t>::max();

// Every byte of the regular file at the disk path `path` into `bytes`
// (replaced; left empty unless Ok). A missing file, a folder, a fifo, a device
// or a failed read is Unreadable; a file of more than `maxBytes` bytes is
// TooLarge (and is not read); a file too big for memory is OutOfMemory.
// `error`, when given, names the file and the reason of a failure.
WholeFileRead ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, FileError* error = nullptr,
                            std::size_t maxBytes = kAnyFileSize);
WholeFileRead ReadWholeFile(const std::string& path, std::string& bytes, FileError* error = nullptr,
                            std::size_t maxBytes = kAnyFileSize);

} // namespace quor
