// ImportFileReader.cpp: whole-file reads for imports.
#include "core/conversion/text/ImportFileReader.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <sys/stat.h>

namespace quor {

// A folder, a device or a missing path is Unreadable here, before any open.
ImportRead ReadImportFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return ImportRead::Unreadable;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return ImportRead::Unreadable;
    ImportRead result = ImportRead::Ok;
    try {
        // Reserving the size that stat reports makes a file too big for memory fail at once with
        // bad_alloc or length_error, before any byte is read.
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buf[1 << 16];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.append(buf, n);
        if (std::ferror(f))
            result = ImportRead::Unreadable;
    } catch (const std::bad_alloc&) {
        result = ImportRead::OutOfMemory;
    } catch (const std::length_error&) {
        result = ImportRead::OutOfMemory;
    }
    std::fclose(f);
    // On failure the partial bytes are released by swapping with an empty string, because clear
    // alone would keep the capacity.
    if (result != ImportRead::Ok)
        std::string().swap(bytes);
    return result;
}

} // namespace quor
