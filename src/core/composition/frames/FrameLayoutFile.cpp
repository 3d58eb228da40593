// FrameLayoutFile.cpp: reading and writing ".frm" files.
#include "core/composition/frames/FrameLayoutFile.h"

#include "core/base/ByteReader.h"
#include "core/model/file/ReadWholeFile.h"

#include <fstream>

namespace quor {

namespace {
// A record larger than this is not one the format ever had.
constexpr std::int32_t kMaxRecordSize = 4096;
} // namespace

// Header of two i32 values (magic, record size), then the records in the order WriteMap gives
// them.
std::vector<std::uint8_t> FrameLayoutFile::Write(const TNonVisCornice& root)
{
    ByteWriter out;
    out.I32(kFrameLayoutMagic);
    out.I32(FrameRecord::kSize);
    root.WriteMap(out);
    return out.Data();
}

FrameLayoutRead FrameLayoutFile::Read(std::span<const std::uint8_t> bytes)
{
    FrameLayoutRead r;
    // An empty file is reported apart from errors so the caller can leave the layout as it is.
    if (bytes.empty()) {
        r.empty = true;
        return r;
    }
    ByteReader in(bytes);
    const auto magic = in.I32();
    if (!magic || *magic != kFrameLayoutMagic) {
        r.error = std::string(kFrameFileFormatError);
        return r;
    }
    const auto size = in.I32();
    // A size of zero, a negative size or one above 4096 cannot be a record, so it is rejected
    // before ReadMap divides by it.
    if (!size || *size <= 0 || *size > kMaxRecordSize) {
        r.error = std::string(kFrameFileFormatError);
        return r;
    }
    // The records start after the 8-byte header; ReadMap returns null when not even one whole
    // record follows.
    r.root = TNonVisCornice::ReadMap(bytes.subspan(in.Offset()), *size);
    if (!r.root)
        r.error = std::string(kFrameFileFormatError);
    return r;
}

bool FrameLayoutFile::Save(const std::string& path, const TNonVisCornice& root)
{
    const auto bytes = Write(root);
    // The file is truncated on open; a failed write shows up in the stream state returned below.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.flush();
    return static_cast<bool>(f);
}

FrameLayoutRead FrameLayoutFile::Load(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    // An unreadable file gets the same format-error message as a damaged one.
    if (ReadWholeFile(path, bytes) != WholeFileRead::Ok) {
        FrameLayoutRead r;
        r.error = std::string(kFrameFileFormatError);
        return r;
    }
    return Read(bytes);
}

} // namespace quor
