/*
 * Decodes Windows bitmaps into TUVApicture pixels and encodes a picture's first frame back into a
 * 24-bit bitmap. DecodeBmp reads the file and info headers through ByteReader, checks size, depth
 * and compression, and reads the palette. It then takes one of two paths: a run decoder for
 * RLE4/RLE8, or a loop over padded rows for indexed, 24-bit and mask-based 16/32-bit pixels, with
 * Mask doing the scaling. Colours are packed as 0xRRGGBBAA throughout. EncodeBmp writes a fixed
 * 54-byte header and bottom-up rows, flattening alpha over white.
 */
#include "core/model/pictures/BmpCodec.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"

#include <algorithm>
#include <array>
#include <bit>

namespace quor {

namespace {

// The compression codes as stored in the info header; any other code, 4 and 5 included, is refused
// later.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// Turns a channel mask into a shift and a width so that Get can scale the channel to 0..255; the
// set bits are taken as one run.
struct Mask {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Mask(std::uint32_t m = 0) : mask(m)
    {
        if (m) {
            // Mask 0x7C00 gives shift 10 and 5 bits. A 10-bit mask 0x3FF00000 gives shift 20 and
            // 10 bits, which become shift 22 and 8 bits.
            shift = std::countr_zero(m);
            bits = std::popcount(m >> shift);
            if (bits > 8) {
                // Keep the top 8 bits of a wide channel.
                shift += bits - 8;
                bits = 8;
            }
        }
    }
    std::uint8_t Get(std::uint32_t v) const
    {
        if (!mask)
            return 0;
        const std::uint32_t max = (1u << bits) - 1;
        const std::uint32_t c = (v >> shift) & max;
        // Scales to the full byte range: with 5 bits, 31 gives 31*255/31 = 255 and 16 gives 131. A
        // zero mask always reads 0.
        return static_cast<std::uint8_t>(c * 255 / max);
    }
};

// Returns false so that failing paths can end with return Fail(...).
bool Fail(std::string& error, const char* why)
{
    error = std::string("damaged bitmap: ") + why;
    return false;
}

} // namespace

bool DecodeBmp(std::span<const std::uint8_t> bytes, TUVApicture& out, std::string& error)
{
    ByteReader in(bytes);
    const auto magic = in.U16();
    // Skips the file size and the reserved word to reach the pixel offset at byte 10.
    in.Skip(8);
    const auto pixelOffset = in.U32();
    const auto headerSize = in.U32();
    if (!magic || *magic != 0x4D42 || !pixelOffset || !headerSize)
        return Fail(error, "header too short");
    std::int64_t width = 0, height = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = kRgb, coloursUsed = 0;
    std::size_t paletteEntrySize = 4;
    std::array<std::uint32_t, 4> masks{};
    bool haveMasks = false;
    // Core header: width and height are unsigned 16-bit, so they are never negative and rows are
    // always bottom-up; palette entries are 3 bytes.
    if (*headerSize == 12) {
        const auto w = in.U16(), h = in.U16(), planes = in.U16(), b = in.U16();
        if (!w || !h || !planes || !b)
            return Fail(error, "header too short");
        width = *w;
        height = *h;
        bits = *b;
        paletteEntrySize = 3;
    } else if (*headerSize >= 40 && *headerSize <= 0x1000) {
        const auto w = in.I32(), h = in.I32();
        const auto planes = in.U16(), b = in.U16();
        const auto comp = in.U32();
        // Skips the image size and the two pixels-per-metre fields.
        in.Skip(12);
        const auto used = in.U32();
        if (!w || !h || !planes || !b || !comp || !used)
            return Fail(error, "header too short");
        width = *w;
        height = *h;
        bits = *b;
        compression = *comp;
        coloursUsed = *used;
        if (*headerSize >= 52) {
            // In a header of 52 bytes or more, the masks follow the 40 bytes of info fields; from
            // 56 bytes on, the alpha mask is there too.
            in.Seek(14 + 40);
            for (std::size_t i = 0; i < (*headerSize >= 56 ? 4u : 3u); ++i) {
                const auto m = in.U32();
                if (!m)
                    return Fail(error, "header too short");
                masks[i] = *m;
            }
            haveMasks = true;
        }
        // Seeking to the end of the header puts the reader at the masks or the palette, whatever
        // the header version; a header longer than the data fails here.
        if (!in.Seek(14 + *headerSize))
            return Fail(error, "header too short");
        // A 40-byte header with bit-field compression keeps its masks right after the header.
        if (!haveMasks && (compression == kBitFields || compression == kAlphaBitFields)) {
            for (std::size_t i = 0; i < (compression == kAlphaBitFields ? 4u : 3u); ++i) {
                const auto m = in.U32();
                if (!m)
                    return Fail(error, "colour masks missing");
                masks[i] = *m;
            }
            haveMasks = true;
        }
    } else {
        return Fail(error, "unknown header size");
    }
    // Height is held in 64 bits, so negating INT32_MIN still gives a positive value.
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0 ||
        !TUVApicture::SizeAllowed(static_cast<std::size_t>(width), static_cast<std::size_t>(height)))
        return Fail(error, "size empty or too large");
    const bool indexed = bits == 1 || bits == 4 || bits == 8;
    if (!indexed && bits != 16 && bits != 24 && bits != 32)
        return Fail(error, "unsupported bits per pixel");
    // Each compression needs its own depth: RLE8 only with 8 bits, RLE4 only with 4, and bit
    // fields only with 16 or 32.
    if ((compression == kRle8 && bits != 8) || (compression == kRle4 && bits != 4) ||
        ((compression == kBitFields || compression == kAlphaBitFields) && bits != 16 && bits != 32) ||
        (compression != kRgb && compression != kRle8 && compression != kRle4 && compression != kBitFields &&
         compression != kAlphaBitFields))
        return Fail(error, "unsupported compression");

    // Palette: entries up to the pixel rows, at most 256 and at most 2^bits.
    std::array<std::uint32_t, 256> palette{};
    std::size_t paletteSize = 0;
    if (indexed) {
        // coloursUsed 0 means the full 2^bits: 4 bits gives 16 entries. A coloursUsed of 300 at 8
        // bits is cut to 256.
        std::size_t count = coloursUsed ? coloursUsed : (std::size_t{1} << bits);
        count = std::min<std::size_t>({count, std::size_t{1} << bits, std::size_t{256}});
        for (std::size_t i = 0; i < count; ++i) {
            const auto entry = in.Bytes(paletteEntrySize);
            // A palette that runs out of data is kept as far as it goes; indexes past it read as
            // opaque black.
            if (!entry)
                break;
            // Entries are stored blue, green, red and are packed here as 0xRRGGBBFF.
            palette[i] = (std::uint32_t{(*entry)[2]} << 24) | (std::uint32_t{(*entry)[1]} << 16) |
                         (std::uint32_t{(*entry)[0]} << 8) | 0xFF;
            paletteSize = i + 1;
        }
        if (paletteSize == 0)
            return Fail(error, "palette missing");
    }
    // The offset must point inside the data; rows beyond the data's end are dealt with by each
    // decoder.
    if (*pixelOffset >= bytes.size())
        return Fail(error, "pixel rows missing");
    const std::span<const std::uint8_t> data = bytes.subspan(*pixelOffset);

    const int W = static_cast<int>(width), H = static_cast<int>(height);
    TUVApicture pic(PictureFormat::Bmp, W, H);
    if (pic.IsEmpty())
        return Fail(error, "size too large");
    // Indexes the palette lacks give opaque black. rowOf below maps file rows to picture rows:
    // bottom-up with H = 10, file row 0 is picture row 9.
    auto colourOfIndex = [&](std::size_t index) -> std::uint32_t {
        return index < paletteSize ? palette[index] : 0x000000FFu;
    };
    // Row r of the file is picture row y.
    auto rowOf = [&](int r) { return topDown ? r : H - 1 - r; };

    if (compression == kRle8 || compression == kRle4) {
        // RLE data is read only bottom-up, so a negative height with RLE fails.
        if (topDown)
            return Fail(error, "compressed rows cannot be top-down");
        ByteReader rle(data);
        int x = 0, r = 0;
        // put writes only inside the picture but still advances x, up to W + 1, so pixels past the
        // right edge are dropped while the run is still consumed.
        auto put = [&](std::size_t index) {
            if (x < W && r < H)
                pic.SetPixel(x, rowOf(r), colourOfIndex(index));
            if (x <= W)
                ++x;   // bounded, so no run of moves can overflow it
        };
        // Unwritten pixels keep palette colour 0.
        for (int y = 0; y < H; ++y)
            for (int xx = 0; xx < W; ++xx)
                pic.SetPixel(xx, y, colourOfIndex(0));
        // r only grows, so the loop ends after the last row, at end-of-bitmap, or when the data
        // runs out.
        while (r < H) {
            const auto count = rle.U8(), value = rle.U8();
            if (!count || !value)
                break;   // truncated: keep what was decoded
            // An encoded run repeats one value count times; in RLE4 the two nibbles alternate,
            // high first, so count 5 with value 0x12 gives 1 2 1 2 1.
            if (*count > 0) {
                for (int i = 0; i < *count && x <= W; ++i)
                    put(compression == kRle8 ? *value : ((i & 1) ? (*value & 0x0F) : (*value >> 4)));
                continue;
            }
            if (*value == 0) {          // end of line
                x = 0;
                ++r;
            } else if (*value == 1) {   // end of bitmap
                break;
            } else if (*value == 2) {   // move
                const auto dx = rle.U8(), dy = rle.U8();
                if (!dx || !dy)
                    break;
                // A move can push r to H or past it, which ends the loop; x is capped the same way
                // put caps it.
                x = std::min(x + *dx, W + 1);
                r += *dy;
            } else {                    // a run of literal pixels, padded to 16 bits
                const int n = *value;
                // Absolute mode with n pixels: RLE4 packs two pixels per byte, so n = 5 reads 3
                // bytes.
                const std::size_t byteCount = compression == kRle8 ? static_cast<std::size_t>(n)
                                                                   : static_cast<std::size_t>((n + 1) / 2);
                const auto run = rle.Bytes(byteCount);
                if (!run)
                    break;
                for (int i = 0; i < n; ++i) {
                    const std::uint8_t b = (*run)[compression == kRle8 ? static_cast<std::size_t>(i) : static_cast<std::size_t>(i / 2)];
                    put(compression == kRle8 ? b : ((i & 1) ? (b & 0x0F) : (b >> 4)));
                }
                // Literal runs are padded to an even byte count, so a 3-byte run is followed by
                // one skipped byte.
                if (byteCount & 1)
                    rle.Skip(1);
            }
        }
        out = std::move(pic);
        return true;
    }

    // Rows are padded to 4 bytes: 5 pixels at 24 bits use 15 bytes and are stored in 16, and 10
    // pixels at 1 bit take 4.
    const std::size_t stride = ((static_cast<std::size_t>(W) * bits + 31) / 32) * 4;
    if (!haveMasks) {
        // Without masks, 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8 in the low 24 bits;
        // neither has alpha.
        if (bits == 16)
            masks = {0x7C00, 0x03E0, 0x001F, 0};
        else if (bits == 32)
            masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    }
    const Mask red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    bool anyAlpha = false;
    for (int r = 0; r < H; ++r) {
        const std::size_t start = static_cast<std::size_t>(r) * stride;
        // A row that is only partly present is dropped, along with every row after it.
        if (start >= data.size() || data.size() - start < stride)
            break;   // truncated: missing rows stay transparent
        const std::uint8_t* row = data.data() + start;
        const int y = rowOf(r);
        for (int x = 0; x < W; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            std::uint32_t rgba = 0;
            switch (bits) {
            // 1-bit and 4-bit pixels start at the high bits of each byte; 24-bit pixels are stored
            // blue, green, red.
            case 1: rgba = colourOfIndex((row[ux / 8] >> (7 - ux % 8)) & 1); break;
            case 4: rgba = colourOfIndex((ux & 1) ? (row[ux / 2] & 0x0F) : (row[ux / 2] >> 4)); break;
            case 8: rgba = colourOfIndex(row[ux]); break;
            case 24: rgba = (std::uint32_t{row[ux * 3 + 2]} << 24) | (std::uint32_t{row[ux * 3 + 1]} << 16) |
                            (std::uint32_t{row[ux * 3]} << 8) | 0xFF;
                break;
            default: {
                // 16-bit and 32-bit pixels are little-endian values that the masks pick apart;
                // with no alpha mask every pixel is opaque.
                const std::uint32_t v = bits == 16 ? std::uint32_t{row[ux * 2]} | (std::uint32_t{row[ux * 2 + 1]} << 8)
                                                   : std::uint32_t{row[ux * 4]} | (std::uint32_t{row[ux * 4 + 1]} << 8) |
                                                         (std::uint32_t{row[ux * 4 + 2]} << 16) |
                                                         (std::uint32_t{row[ux * 4 + 3]} << 24);
                const std::uint8_t a = alpha.mask ? alpha.Get(v) : 0xFF;
                if (a != 0)
                    anyAlpha = true;
                rgba = (std::uint32_t{red.Get(v)} << 24) | (std::uint32_t{green.Get(v)} << 16) |
                       (std::uint32_t{blue.Get(v)} << 8) | a;
            }
            }
            pic.SetPixel(x, y, rgba);
        }
    }
    // An alpha mask whose values are all zero is an unused channel, not a clear picture.
    if (alpha.mask && !anyAlpha) {
        // Sets the alpha byte of every pixel in every frame to 0xFF; i starts at 3, the first
        // pixel's alpha byte.
        for (auto& f : pic.Frames())
            for (std::size_t i = 3; i < f.rgba.size(); i += 4)
                f.rgba[i] = 0xFF;
    }
    out = std::move(pic);
    return true;
}

bool EncodeBmp(const TUVApicture& picture, std::vector<std::uint8_t>& out, std::string& error)
{
    // Only frame 0 is written; any later frames are ignored.
    if (picture.IsEmpty() || picture.Frames().empty()) {
        error = "empty picture";
        return false;
    }
    const auto W = static_cast<std::size_t>(picture.Width()), H = static_cast<std::size_t>(picture.Height());
    // Each row holds 3 bytes per pixel, padded to 4: width 5 gives 16.
    const std::size_t stride = (W * 3 + 3) / 4 * 4;
    const std::size_t imageSize = stride * H;
    // Keeps the file size, the 54 header bytes included, within a signed 32-bit value.
    if (imageSize > 0x7FFFFFFF - 54) {
        error = "picture too large for a bitmap";
        return false;
    }
    ByteWriter w;
    w.U16(0x4D42);
    // The file size comes first, then the reserved word, the pixel offset 54 (14 file-header bytes
    // plus 40 info-header bytes), and the info-header size 40.
    w.U32(static_cast<std::uint32_t>(54 + imageSize));
    w.U32(0);
    w.U32(54);
    w.U32(40);
    w.I32(static_cast<std::int32_t>(W));
    // A positive height marks the rows as bottom-up.
    w.I32(static_cast<std::int32_t>(H));
    w.U16(1);
    w.U16(24);
    w.U32(kRgb);
    w.U32(static_cast<std::uint32_t>(imageSize));
    w.I32(3780);   // 96 pixels per inch
    w.I32(3780);
    // No palette, so colours used and important colours are both 0.
    w.U32(0);
    w.U32(0);
    const auto& rgba = picture.Frames()[0].rgba;
    // One buffer serves every row; its padding bytes are never written and stay 0.
    std::vector<std::uint8_t> row(stride, 0);
    for (std::size_t r = 0; r < H; ++r) {
        // File row r comes from picture row H-1-r, since the rows are written bottom-up.
        const std::uint8_t* src = rgba.data() + (H - 1 - r) * W * 4;
        for (std::size_t x = 0; x < W; ++x) {
            // Each channel c is flattened over white as (c*a + 255*(255-a))/255: a = 0 gives 255,
            // and c = 0 at a = 128 gives 127. Index 2 - c stores blue first.
            const int a = src[x * 4 + 3];
            for (int c = 0; c < 3; ++c)
                row[x * 3 + static_cast<std::size_t>(2 - c)] =
                    static_cast<std::uint8_t>((src[x * 4 + static_cast<std::size_t>(c)] * a + 255 * (255 - a)) / 255);
        }
        w.Bytes(row);
    }
    out = std::move(w.Data());
    return true;
}

} // namespace quor
