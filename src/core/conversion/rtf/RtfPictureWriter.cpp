// RtfPictureWriter.cpp: pictures into RTF.
#include "core/conversion/rtf/RtfPictureWriter.h"

#include "core/model/pictures/PictureDecoder.h"
#include "core/model/pictures/PngCodec.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quor {

namespace {

// Data whose first four bytes, read lowest first, equal kPlaceableKey are taken as a placeable
// WMF, and its first kPlaceableHeader bytes are the header.
constexpr std::size_t kPlaceableHeader = 22;
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;

// Reads lowest byte first. A read past the end gives 0, so input too short to hold the key never
// matches it.
std::uint32_t U32At(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at + 4 > b.size())
        return 0;
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::int32_t I32At(std::span<const std::uint8_t> b, std::size_t at) { return static_cast<std::int32_t>(U32At(b, at)); }

std::int32_t I16At(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at + 2 > b.size())
        return 0;
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

// At least 24 bytes are required so that the width and height at offsets 16 to 23 can be read.
bool IsPng(std::span<const std::uint8_t> b)
{
    static constexpr std::uint8_t kSig[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 24 && std::equal(std::begin(kSig), std::end(kSig), b.begin());
}

bool IsJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

bool IsEmf(std::span<const std::uint8_t> b)
{
    // Checks for record type 1 at offset 0 and the signature letters at offsets 40 to 43; the
    // 88-byte minimum also covers the frame read at 24 to 39.
    return b.size() >= 88 && U32At(b, 0) == 1 && b[40] == ' ' && b[41] == 'E' && b[42] == 'M' && b[43] == 'F';
}

// A WMF without placeable header: type 1 or 2, header size 9 words.
bool IsPlainWmf(std::span<const std::uint8_t> b)
{
    return b.size() >= 18 && (b[0] == 1 || b[0] == 2) && b[1] == 0 && b[2] == 9 && b[3] == 0;
}

// Keeps sizes between 1 and the largest int, so a zero size becomes 1.
int Clamp(long long v) { return static_cast<int>(std::clamp<long long>(v, 1, 0x7FFFFFFF)); }

void AppendInt(std::string& out, long long v) { out += std::to_string(v); }

void AppendGroup(std::string& out, std::string_view kind, int w, int h, int goalW, int goalH,
                 std::span<const std::uint8_t> data)
{
    out += "{{\\pict\\";
    out += kind;
    out += "\\picw";
    AppendInt(out, w);
    out += "\\pich";
    AppendInt(out, h);
    out += "\\picwgoal";
    AppendInt(out, goalW);
    out += "\\pichgoal";
    AppendInt(out, goalH);
    out += ' ';
    RtfPictureWriter::AppendHex(out, data);
    out += "}}";
}

} // namespace

void RtfPictureWriter::AppendHex(std::string& out, std::span<const std::uint8_t> bytes)
{
    // The string grows once and is filled in place; byte 0xA5 is written as "a5".
    static constexpr char kDigits[] = "0123456789abcdef";
    const std::size_t start = out.size();
    out.resize(start + 2 * bytes.size());
    char* p = out.data() + start;
    for (const std::uint8_t b : bytes) {
        *p++ = kDigits[b >> 4];
        *p++ = kDigits[b & 0xF];
    }
}

bool RtfPictureWriter::Append(std::string& out, std::span<const std::uint8_t> bytes, const Size& size,
                              int pixelsPerInch)
{
    const int ppi = pixelsPerInch > 0 ? pixelsPerInch : 96;
    // Converts displayed pixels to twips: at 96 pixels per inch, 100 px give 1500 twips. A
    // resolution that is zero or negative falls back to 96.
    auto twips = [ppi](int px) { return Clamp(std::lround(px * 1440.0 / ppi)); };
    const int goalW = twips(size.displayedWidth), goalH = twips(size.displayedHeight);

    if (U32At(bytes, 0) == kPlaceableKey && bytes.size() > kPlaceableHeader) {
        // Units per inch are read unsigned. The box spans offset 10 minus 6 across and 12 minus 8
        // down, so 1000 units at 1000 per inch give 1440 twips. With 0 units per inch, the
        // displayed size is used.
        const int inch = static_cast<std::uint16_t>(I16At(bytes, 14));
        const long long spanX = static_cast<long long>(I16At(bytes, 10)) - I16At(bytes, 6);
        const long long spanY = static_cast<long long>(I16At(bytes, 12)) - I16At(bytes, 8);
        const int w = inch > 0 ? Clamp(std::llabs(spanX) * 1440 / inch) : goalW;
        const int h = inch > 0 ? Clamp(std::llabs(spanY) * 1440 / inch) : goalH;
        AppendGroup(out, "wmetafile8", w, h, w, h, bytes.subspan(kPlaceableHeader));
        return true;
    }
    if (IsPlainWmf(bytes)) {
        AppendGroup(out, "wmetafile8", goalW, goalH, goalW, goalH, bytes);
        return true;
    }
    if (IsEmf(bytes)) {
        // The frame is in hundredths of a millimetre.
        const long long fw = static_cast<long long>(I32At(bytes, 32)) - I32At(bytes, 24);
        const long long fh = static_cast<long long>(I32At(bytes, 36)) - I32At(bytes, 28);
        // 2540 hundredths of a millimetre make an inch, so an extent of 2540 gives 1440 twips. A
        // zero extent falls back to the displayed size.
        const int w = fw != 0 ? Clamp(std::llround(std::llabs(fw) * 1440.0 / 2540.0)) : goalW;
        const int h = fh != 0 ? Clamp(std::llround(std::llabs(fh) * 1440.0 / 2540.0)) : goalH;
        AppendGroup(out, "emfblip", w, h, w, h, bytes);
        return true;
    }
    // For PNG and JPEG, the pixel size comes from Size, or from the displayed size when unknown; a
    // positive size in a PNG's own header is used before either.
    const int pw = size.pixelWidth > 0 ? size.pixelWidth : std::max(1, size.displayedWidth);
    const int ph = size.pixelHeight > 0 ? size.pixelHeight : std::max(1, size.displayedHeight);
    if (IsPng(bytes)) {
        // Width and height are big-endian at offsets 16 and 20.
        const int w = static_cast<int>((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19]);
        const int h = static_cast<int>((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23]);
        AppendGroup(out, "pngblip", w > 0 ? w : pw, h > 0 ? h : ph, goalW, goalH, bytes);
        return true;
    }
    if (IsJpeg(bytes)) {
        AppendGroup(out, "jpegblip", pw, ph, goalW, goalH, bytes);
        return true;
    }
    // Any other format is decoded and re-encoded as PNG, sized by the decoded picture. A failure
    // at either step returns false before anything is appended.
    TUVApicture picture;
    std::string error;
    if (!DecodePicture(bytes, picture, error) || picture.Frames().empty())
        return false;
    std::vector<std::uint8_t> png;
    if (!EncodePng(picture, png, error))
        return false;
    AppendGroup(out, "pngblip", picture.Width(), picture.Height(), goalW, goalH, png);
    return true;
}

} // namespace quor
