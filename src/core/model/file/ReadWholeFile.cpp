// ReadWholeFile.cpp: whole regular files into memory.
#include "core/model/file/ReadWholeFile.h"

#include "core/model/file/BackingFile.h"

#include <limits>
#include <new>
#include <span>
#include <stdexcept>

namespace quor {

namespace {

// Shared by both overloads. Bytes is std::vector<std::uint8_t> or std::string; both offer data,
// size, resize and swap.
template <class Bytes>
WholeFileRead ReadInto(const std::string& path, Bytes& bytes, FileError* error, std::size_t maxBytes)
{
    // Swapping with an empty temporary frees the old storage. This leaves `bytes` empty on every
    // failure, including a refusal by Open.
    Bytes().swap(bytes);
    const auto file = BackingFile::Open(path, error);
    if (!file)
        return WholeFileRead::Unreadable;
    // Empties `bytes` again after resize may have filled it, and replaces the cleared error that a
    // successful Open left.
    auto fail = [&](WholeFileRead outcome, const char* reason) {
        Bytes().swap(bytes);
        if (error)
            *error = FileError{path, reason};
        return outcome;
    };
    // Checked before anything is allocated, so a file over the limit is refused without touching
    // memory.
    if (file->Size() > maxBytes)
        return fail(WholeFileRead::TooLarge, "file too large");
    // Where std::size_t is 32 bits, a 64-bit file size can exceed it.
    if (file->Size() > std::numeric_limits<std::size_t>::max())
        return fail(WholeFileRead::OutOfMemory, "file too big for memory");
    try {
        // resize throws bad_alloc when memory runs out and length_error above max_size; both end
        // as OutOfMemory.
        bytes.resize(static_cast<std::size_t>(file->Size()));
    } catch (const std::bad_alloc&) {
        return fail(WholeFileRead::OutOfMemory, "file too big for memory");
    } catch (const std::length_error&) {
        return fail(WholeFileRead::OutOfMemory, "file too big for memory");
    }
    // The cast lets a string's char storage be filled as bytes.
    if (!file->ReadInto(0, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size())))
        return fail(WholeFileRead::Unreadable, "the file could not be read to its end");
    return WholeFileRead::Ok;
}

} // namespace

WholeFileRead ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, FileError* error,
                            std::size_t maxBytes)
{
    return ReadInto(path, bytes, error, maxBytes);
}

WholeFileRead ReadWholeFile(const std::string& path, std::string& bytes, FileError* error, std::size_t maxBytes)
{
    return ReadInto(path, bytes, error, maxBytes);
}

} // namespace quor
