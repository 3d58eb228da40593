// ImportFileReader.h: loading a whole file that an import reads.
#pragma once

#include <string>

namespace quor {

enum class ImportRead { Ok, Unreadable, OutOfMemory };

// Reads every byte of `path` into `bytes` (replaced). A folder, a missing file
// or a read error is Unreadable; a file too big for memory is OutOfMemory.
ImportRead ReadImportFile(const std::string& path, std::string& bytes);

} // namespace quor
