/*
 * Reads a few bytes of another hypertext file without loading it, opening it through
 * BackingFile::Open and returning an empty string on any failure. ReadHeader reads the header and
 * accepts the magic "MORV" in any letter case. The title comes from the first kind-table entry
 * after the header and then a single record.
 */
#include "core/model/file/UvaFileProbe.h"

#include "core/model/AnsiCase.h"
#include "core/model/file/BackingFile.h"
#include "core/model/HeaderLayout.h"
#include "core/model/ObjectKind.h"
#include "core/model/records/PageRecord.h"

#include <array>
#include <cstdio>

namespace quor {

namespace {

// The header of a hypertext file, or false when it cannot be read or is not one.
bool ReadHeader(BackingFile& file, HeaderBytes& h)
{
    // This fails when the file is shorter than a header.
    if (!file.ReadInto(0, h))
        return false;
    return AnsiUpper(header::GetMagic(h)) == "MORV";
}

} // namespace

std::string ReadPageTitleFromFile(const std::string& fileName, int page)
{
    const auto file = BackingFile::Open(fileName);
    if (!file || page < 0)
        return {};
    HeaderBytes h{};
    if (!ReadHeader(*file, h) || header::Version(h) > 2)
        return {};
    std::array<std::uint8_t, header::kKindEntrySize> entry{};
    if (!file->ReadInto(kHeaderSize, entry))
        return {};
    // Table fields are little-endian 32-bit values, assembled byte by byte whatever the host's
    // byte order.
    auto i32 = [&entry](std::size_t at) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(entry[at]) |
                                         (static_cast<std::uint32_t>(entry[at + 1]) << 8) |
                                         (static_cast<std::uint32_t>(entry[at + 2]) << 16) |
                                         (static_cast<std::uint32_t>(entry[at + 3]) << 24));
    };
    const std::int32_t offset = i32(header::kKindEntryOffset);
    const std::int32_t size = i32(header::kKindEntryRecordSize);
    const std::int32_t count = i32(header::kKindEntryCount);
    // Rejects pages past the record count, and tables whose offset is negative or whose record
    // size is not positive.
    if (page >= count || offset < 0 || size <= 0)
        return {};
    // With the record area at A, offset 100 and record size 64, page 2 is read at A + 228.
    const std::uint64_t at = header::RecordAreaStart(header::LastKind(h)) + static_cast<std::uint64_t>(offset) +
                             static_cast<std::uint64_t>(page) * static_cast<std::uint64_t>(size);
    std::array<std::uint8_t, kRecordImageSize> image{};
    // Bytes past the stored record stay 0xFF, and records longer than the image are cut to its
    // size.
    image.fill(0xFF);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), kRecordImageSize);
    if (!file->ReadInto(at, std::span<std::uint8_t>(image.data(), n)))
        return {};
    return records::ConstPageRecord(image.data()).Title();
}

std::string LinkTargetName(const std::string& fileName, int page, const std::string& suffix)
{
    if (page < 0)
        return {};
    const auto file = BackingFile::Open(fileName);
    if (!file)
        return {};
    HeaderBytes h{};
    if (!ReadHeader(*file, h))
        return {};
    // Versions 1 and lower give the same name for every page.
    if (header::Version(h) <= 1)
        return "LinkToOldHypertext" + suffix;
    const std::string prefix = header::ExportPrefix(h);
    if (page == header::CoverPage(h))
        return prefix + "_index" + suffix;
    char digits[8];
    // Only the low 24 bits are printed: page 255 gives "prefix_0000ff" plus the suffix. The array
    // holds six digits and the terminator.
    std::snprintf(digits, sizeof digits, "%06x", static_cast<unsigned>(page) & 0xFFFFFFu);
    return prefix + "_" + digits + suffix;
}

} // namespace quor
