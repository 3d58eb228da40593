/*
 * Converts between JPEG bytes and RGBA pictures through libjpeg. Fatal library errors are routed
 * to a setjmp point in each codec function, so a damaged file gives false and a message. Decoding
 * asks libjpeg for RGB or CMYK output, checks the size both before and after start_decompress, and
 * turns each scanline into the first frame's RGBA buffer with full alpha. Encoding takes only the
 * first frame and blends every pixel over white. Its output goes to a malloc'd memory buffer,
 * which is copied into the caller's vector and freed on both the success and the error path.
 */
#include "core/model/pictures/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace quor {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: we
// jump back to the codec function, whose C++ objects all live outside the jump.
struct ErrorManager {
    // Must stay the first member, because OnError reinterprets libjpeg's jpeg_error_mgr pointer as
    // the whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    // Filled by format_message just before the jump, so the codec function can append libjpeg's
    // own text to its error.
    char message[JMSG_LENGTH_MAX];
};

// Installed as error_exit. It formats the message and longjmps to the setjmp in DecodeJpeg or
// EncodeJpeg, which must already have run before any libjpeg call that can fail.
void OnError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr, int) {}   // warnings of damaged data: decode what is there

} // namespace

// The picture is built in the local pic and moved into out only on success, so every failure path
// leaves the caller's out as it was.
bool DecodeJpeg(std::span<const std::uint8_t> bytes, TUVApicture& out, std::string& error)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    std::vector<std::uint8_t> row;
    TUVApicture pic;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    // A non-zero return means OnError jumped here: the decompressor is destroyed and libjpeg's
    // formatted message is reported.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        error = std::string("damaged JPEG: ") + err.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // YCCK files are also requested as CMYK. Every other colour space, grey included, is asked for
    // as three-component RGB, which libjpeg converts to.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // Checked right after the header, so no scanline or pixel memory is allocated for a size that
    // SizeAllowed rejects.
    if (!TUVApicture::SizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        error = "JPEG picture empty or too large";
        return false;
    }
    jpeg_start_decompress(&cinfo);
    const int components = cinfo.output_components;
    // Output dimensions are checked again because start_decompress fixes them. Only 3 or 4
    // components have a conversion below.
    if ((components != 3 && components != 4) ||
        !TUVApicture::SizeAllowed(cinfo.output_width, cinfo.output_height)) {
        jpeg_destroy_decompress(&cinfo);
        error = "unsupported JPEG colour layout";
        return false;
    }
    pic = TUVApicture(PictureFormat::Jpeg, static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    // One scanline of output samples (width times components bytes), reused for every row.
    row.resize(static_cast<std::size_t>(cinfo.output_width) * static_cast<std::size_t>(components));
    // Adobe CMYK JPEGs store inverted values.
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    // The writes below assume that frame 0 of the new picture holds width*height*4 bytes.
    auto& rgba = pic.Frames()[0].rgba;
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const std::size_t y = cinfo.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            break;
        std::uint8_t* dst = rgba.data() + y * cinfo.output_width * 4;
        for (std::size_t x = 0; x < cinfo.output_width; ++x) {
            const std::uint8_t* s = row.data() + x * static_cast<std::size_t>(components);
            if (components == 3) {
                dst[x * 4] = s[0];
                dst[x * 4 + 1] = s[1];
                dst[x * 4 + 2] = s[2];
            } else {
                // Non-Adobe CMYK is inverted here so that c, m, ye and k are all light amounts,
                // and each channel is then scaled by k. Example: a non-Adobe sample C=0, K=0 gives
                // c=255, k=255, so red is 255*255/255 = 255.
                const int c = inverted ? s[0] : 255 - s[0], m = inverted ? s[1] : 255 - s[1];
                const int ye = inverted ? s[2] : 255 - s[2], k = inverted ? s[3] : 255 - s[3];
                dst[x * 4] = static_cast<std::uint8_t>(c * k / 255);
                dst[x * 4 + 1] = static_cast<std::uint8_t>(m * k / 255);
                dst[x * 4 + 2] = static_cast<std::uint8_t>(ye * k / 255);
            }
            // Decoded rows are always fully opaque.
            dst[x * 4 + 3] = 0xFF;
        }
    }
    // Rows missing from a truncated file stay transparent; the picture is still shown.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out = std::move(pic);
    return true;
}

// Only frame 0 is written, and quality is clamped to 1..100, so 0 becomes 1 and 150 becomes 100.
bool EncodeJpeg(const TUVApicture& picture, std::vector<std::uint8_t>& out, std::string& error, int quality)
{
    if (picture.IsEmpty() || picture.Frames().empty()) {
        error = "empty picture";
        return false;
    }
    // Sizes above libjpeg's JPEG_MAX_DIMENSION are refused here with a plain message instead of
    // through error_exit.
    if (picture.Width() > JPEG_MAX_DIMENSION || picture.Height() > JPEG_MAX_DIMENSION) {
        error = "picture too large for a JPEG";
        return false;
    }
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.Width()) * 3);
    // jpeg_mem_dest allocates and grows this buffer, so it must be freed with free on every path
    // once compression has started.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    // On a jump the compressor is destroyed and any partly filled memory buffer is freed before
    // reporting.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        error = std::string("JPEG writing failed: ") + err.message;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.Width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::max(1, std::min(quality, 100)), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const auto& rgba = picture.Frames()[0].rgba;
    while (cinfo.next_scanline < cinfo.image_height) {
        // The source row starts next_scanline * width * 4 bytes into the RGBA frame.
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(cinfo.next_scanline) * static_cast<std::size_t>(picture.Width()) * 4;
        for (std::size_t x = 0; x < static_cast<std::size_t>(picture.Width()); ++x) {
            const int a = src[x * 4 + 3];
            // Blend is (v*a + 255*(255-a))/255. Example: a half-transparent black pixel (v=0,
            // a=128) becomes 255*127/255 = 127.
            for (int c = 0; c < 3; ++c)   // composed over white
                row[x * 3 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((src[x * 4 + static_cast<std::size_t>(c)] * a + 255 * (255 - a)) / 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // finish_compress flushes the last data into buffer and sets size, so the copy into out must
    // come after it.
    jpeg_finish_compress(&cinfo);
    out.assign(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // The buffer belongs to this function, not to the compressor, so it is freed after destroy.
    std::free(buffer);
    return true;
}

} // namespace quor
