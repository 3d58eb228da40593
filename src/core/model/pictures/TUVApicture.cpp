/*
 * Holds a picture as a format, a size and a list of frames, each frame a row-major buffer of 4
 * bytes per pixel in R, G, B, A order. Size limits come from kMaxFramePixels per frame and
 * kMaxTotalBytes across all frames. SizeAllowed and AddFrame enforce these limits, and the
 * constructor goes through both. SizeOnly keeps dimensions without any pixels. Pixel and SetPixel
 * pack and unpack colours as 0xRRGGBBAA. LoadFromFile reads the whole file and hands the bytes to
 * DecodePicture.
 */
#include "core/model/pictures/TUVApicture.h"

#include "core/model/file/ReadWholeFile.h"
#include "core/model/pictures/PictureDecoder.h"

#include <algorithm>

namespace quor {

TUVApicture::TUVApicture(PictureFormat format, int width, int height, std::uint32_t rgba)
    : m_format(format)
{
    // A zero, negative or oversized size returns early, leaving the default size and no frame.
    if (width <= 0 || height <= 0 || !SizeAllowed(static_cast<std::size_t>(width), static_cast<std::size_t>(height)))
        return;
    m_width = width;
    m_height = height;
    AddFrame(rgba);
}

TUVApicture TUVApicture::SizeOnly(PictureFormat format, int width, int height)
{
    TUVApicture pic;
    pic.m_format = format;
    // Negative sizes are clamped to 0, and no frame is added, so only the dimensions are carried.
    pic.m_width = std::max(width, 0);
    pic.m_height = std::max(height, 0);
    return pic;
}

bool TUVApicture::SizeAllowed(std::size_t width, std::size_t height)
{
    // Dividing instead of multiplying keeps the test exact even when width * height would overflow
    // size_t. `height > 0` is tested first, so the division never sees zero.
    return width > 0 && height > 0 && width <= kMaxFramePixels / height;
}

bool TUVApicture::AddFrame(std::uint32_t rgba, int delayMs)
{
    if (IsEmpty())
        return false;
    const std::size_t bytes = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4;
    // The limit counts all frames including this one. For example, a 100 x 100 frame is 40000
    // bytes, so a third frame needs room for 120000 bytes.
    if (bytes * (m_frames.size() + 1) > kMaxTotalBytes)
        return false;
    PictureFrame f;
    f.delayMs = delayMs;
    f.rgba.resize(bytes);
    // The colour 0x112233FF becomes the bytes 11 22 33 FF, the same order Pixel reads back.
    const std::uint8_t px[4] = {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                                static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
    // resize already zero-fills the buffer, so a zero colour needs no copy loop.
    if (rgba != 0) {
        for (std::size_t i = 0; i < bytes; i += 4)
            std::copy(px, px + 4, f.rgba.begin() + static_cast<std::ptrdiff_t>(i));
    }
    m_frames.push_back(std::move(f));
    return true;
}

std::uint32_t TUVApicture::Pixel(int x, int y, int frame) const
{
    // Out-of-range coordinates or frame yield 0, and SetPixel ignores them the same way.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || frame < 0 || frame >= FrameCount())
        return 0;
    const auto& p = m_frames[static_cast<std::size_t>(frame)].rgba;
    // For width 10, the pixel x=2, y=1 starts at (1*10+2)*4 = 48.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{p[at]} << 24) | (std::uint32_t{p[at + 1]} << 16) | (std::uint32_t{p[at + 2]} << 8) | p[at + 3];
}

void TUVApicture::SetPixel(int x, int y, std::uint32_t rgba, int frame)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || frame < 0 || frame >= FrameCount())
        return;
    auto& p = m_frames[static_cast<std::size_t>(frame)].rgba;
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
    p[at] = static_cast<std::uint8_t>(rgba >> 24);
    p[at + 1] = static_cast<std::uint8_t>(rgba >> 16);
    p[at + 2] = static_cast<std::uint8_t>(rgba >> 8);
    p[at + 3] = static_cast<std::uint8_t>(rgba);
}

bool TUVApicture::HasAlpha() const
{
    for (const auto& f : m_frames) {
        // Starting at 3 with a step of 4 visits only alpha bytes. A picture with no frames reports
        // false.
        for (std::size_t i = 3; i < f.rgba.size(); i += 4) {
            if (f.rgba[i] != 0xFF)
                return true;
        }
    }
    return false;
}

bool TUVApicture::LoadFromFile(const std::string& fileName, std::string* error)
{
    *this = TUVApicture();
    // The name is kept even when reading or decoding fails, leaving an empty picture that still
    // knows its file.
    m_fileName = fileName;
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(fileName, bytes) != WholeFileRead::Ok) {
        if (error)
            *error = "cannot open " + fileName;
        return false;
    }
    std::string why;
    // Decoding into a separate object means a failed decode cannot leave partial frames in *this.
    TUVApicture decoded;
    if (!DecodePicture(bytes, decoded, why)) {
        if (error)
            *error = why;
        return false;
    }
    *this = std::move(decoded);
    // The move replaced m_fileName with the decoded picture's own, so it is set again.
    m_fileName = fileName;
    return true;
}

} // namespace quor
