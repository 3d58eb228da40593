// ReadWholeFile.h: the one way a whole file is read into memory (pictures and
// attached files taken from disk, imported files, frame layouts, resources of
// an export). It opens through BackingFile::Open, so only a regular file is
// read and a fifo or a device never leaves the caller waiting.
#pragma once

#include "core/model/file/FileError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quor {

enum class WholeFileRead { Ok, Unreadable, OutOfMemory };

// Every byte of the regular file at the disk path `path` into `bytes`
// (replaced; left empty unless Ok). A missing file, a folder, a fifo, a device
// or a failed read is Unreadable; a file too big for memory is OutOfMemory.
// `error`, when given, names the file and the reason of a failure.
WholeFileRead ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, FileError* error = nullptr);
WholeFileRead ReadWholeFile(const std::string& path, std::string& bytes, FileError* error = nullptr);

} // namespace quor
