// RtfPictureWriter.h: a stored picture as an RTF "\pict" group.
//
//   placeable WMF  "{{\pict\wmetafile8\picw" w "\pich" h "\picwgoal" w "\pichgoal" h " " hex "}}"
//                  w, h in twips from the placeable header's box and units per
//                  inch; the 22-byte header itself is not written
//   plain WMF      the same, sized by the displayed size
//   EMF            "{{\pict\emfblip..." sized by the header's frame (0.01 mm)
//   PNG, JPEG      "{{\pict\pngblip\picw" px "\pich" px "\picwgoal" tw "\pichgoal" tw " " hex "}}"
//                  (or \jpegblip), the bytes as they are stored
//   other          decoded and written as PNG (first frame)
//
// Hexadecimal digits are lower case, two per byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quor {

class RtfPictureWriter {
public:
    struct Size {
        int displayedWidth = 0;    // pixels shown in the page
        int displayedHeight = 0;
        int pixelWidth = 0;        // pixels of the picture itself (0: unknown)
        int pixelHeight = 0;
    };

    // Appends the group for `bytes`; false (nothing appended) when the bytes
    // are no picture this writer can carry.
    static bool Append(std::string& out, std::span<const std::uint8_t> bytes, const Size& size, int pixelsPerInch);

    static void AppendHex(std::string& out, std::span<const std::uint8_t> bytes);
};

} // namespace quor
