/*
 * Decodes PNG bytes from memory into a one-frame RGBA TUVApicture and encodes a picture's first
 * frame back to PNG, both through libpng's simplified png_image API. On any failure the function
 * sets `error` and returns false, and `out` is left untouched. Decoding checks the header
 * dimensions against TUVApicture's size limits before any pixel buffer exists. Encoding makes two
 * passes: one to learn the size, one to write.
 */
#include "core/model/pictures/PngCodec.h"

#include <png.h>

#include <cstring>

namespace quor {

bool DecodePng(std::span<const std::uint8_t> bytes, TUVApicture& out, std::string& error)
{
    png_image image;
    // The simplified API needs a zeroed png_image with only `version` set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("damaged PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The dimensions come from the header alone, so an oversized or zero-sized picture is refused
    // before any pixel memory is allocated.
    if (!TUVApicture::SizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        error = "PNG picture empty or too large";
        return false;
    }
    // Asking for RGBA makes libpng convert any colour type and bit depth to 4 bytes per pixel, the
    // same layout as PictureFrame::rgba.
    image.format = PNG_FORMAT_RGBA;
    TUVApicture pic(PictureFormat::Png, static_cast<int>(image.width), static_cast<int>(image.height));
    // The constructor can still refuse the frame when it exceeds kMaxTotalBytes, leaving the
    // picture empty.
    if (pic.IsEmpty()) {
        png_image_free(&image);
        error = "PNG picture too large";
        return false;
    }
    // A row stride of 0 tells libpng to use the packed stride, width * 4 bytes.
    if (!png_image_finish_read(&image, nullptr, pic.Frames()[0].rgba.data(), 0, nullptr)) {
        error = std::string("damaged PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out = std::move(pic);
    return true;
}

bool EncodePng(const TUVApicture& picture, std::vector<std::uint8_t>& out, std::string& error)
{
    if (picture.IsEmpty() || picture.Frames().empty()) {
        error = "empty picture";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width());
    image.height = static_cast<png_uint_32>(picture.Height());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    const void* pixels = picture.Frames()[0].rgba.data();
    // With a null buffer, libpng only stores the needed byte count in `size`.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) {
        error = std::string("PNG writing failed: ") + image.message;
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) {
        error = std::string("PNG writing failed: ") + image.message;
        return false;
    }
    // The second call sets `size` to the bytes actually written, which can be fewer than the
    // estimate, so the vector is trimmed.
    out.resize(size);
    return true;
}

} // namespace quor
