/*
 * Picks a codec from the leading signature bytes and runs it. The output picture is reset before
 * the decode and again after a failure, so a failed decode never leaves a partial picture behind.
 */
#include "core/model/pictures/PictureDecoder.h"

#include "core/model/pictures/BmpCodec.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/JpegCodec.h"
#include "core/model/pictures/MetafileHeader.h"
#include "core/model/pictures/PngCodec.h"

#include <cstring>

namespace quor {

PictureFormat SniffPictureFormat(std::span<const std::uint8_t> b)
{
    // True only when the buffer is at least as long as the signature, so short input is never read
    // past its end.
    auto starts = [&](std::initializer_list<std::uint8_t> sig) {
        return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
    };
    // The fixed signatures are tested in this order, and the metafile test, which reads header
    // fields, runs only when none of them matched.
    if (starts({'G', 'I', 'F', '8'}))
        return PictureFormat::Gif;
    if (starts({0xFF, 0xD8, 0xFF}))
        return PictureFormat::Jpeg;
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return PictureFormat::Png;
    if (starts({'B', 'M'}))
        return PictureFormat::Bmp;
    if (IsMetafile(b))
        return PictureFormat::Metafile;
    return PictureFormat::None;
}

bool DecodePicture(std::span<const std::uint8_t> bytes, TUVApicture& out, std::string& error)
{
    out = TUVApicture();
    bool ok = false;
    switch (SniffPictureFormat(bytes)) {
    case PictureFormat::Gif: ok = DecodeGif(bytes, out, error); break;
    case PictureFormat::Jpeg: ok = DecodeJpeg(bytes, out, error); break;
    case PictureFormat::Png: ok = DecodePng(bytes, out, error); break;
    case PictureFormat::Bmp: ok = DecodeBmp(bytes, out, error); break;
    case PictureFormat::Metafile: ok = DecodeMetafileHeader(bytes, out, error); break;
    case PictureFormat::None: error = "not a picture file"; break;
    }
    // A codec may have written part of out before failing.
    if (!ok)
        out = TUVApicture();
    return ok;
}

} // namespace quor
