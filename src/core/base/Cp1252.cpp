/*
 * Converts text between Windows-1252 bytes and UTF-8, one code point at a time. Bytes 0x80–0x9F go
 * through the kHigh table, and all other bytes equal their Latin-1 code point in both directions.
 * Cp1252ToUtf8 maps each byte to a code point and encodes it with AppendUtf8. Utf8ToCp1252 decodes
 * UTF-8 by hand and maps each code point back through UnicodeToCp1252. Utf8ToCp1252Exact checks
 * the result by converting it back and comparing.
 */
#include "core/base/Cp1252.h"

#include <array>

namespace quor {

namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

void AppendUtf8(std::string& out, char32_t u)
{
    // The range picks the length: one byte below 0x80, two below 0x800, three below 0x10000, else
    // four; e.g. U+00E9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

char32_t Cp1252ToUnicode(unsigned char c)
{
    // Only this 32-byte band differs from Latin-1; for c = 0x80 the index is 0.
    if (c >= 0x80 && c < 0xA0)
        return kHigh[c - 0x80];
    return c;
}

unsigned char UnicodeToCp1252(char32_t u, unsigned char fallback)
{
    // ASCII and 0xA0–0xFF are their own bytes; anything else is found by a linear search of the 32
    // table entries, whose index plus 0x80 is the byte.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    }
    return fallback;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Non-ASCII bytes grow to two or three UTF-8 bytes, so an eighth extra is a first guess; the
    // string still grows past it if needed.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes)
        AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8, unsigned char fallback)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t u = 0;
        // The lead byte's high bits give the count of continuation bytes, and its low bits start
        // the code point.
        if (lead < 0x80) {
            u = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            u = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            u = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            u = lead & 0x07;
        } else {
            // A stray continuation byte or a lead of 0xF8 or above becomes one fallback byte, and
            // decoding resumes at the next byte.
            out += static_cast<char>(fallback);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the input fails like a bad continuation byte.
            if (i + k >= utf8.size()) {
                ok = false;
                break;
            }
            const auto cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            u = (u << 6) | (cont & 0x3F);
        }
        // Only the lead is skipped, so the bytes after it are read again as new leads: "\xC3A"
        // gives "?A".
        if (!ok) {
            out += static_cast<char>(fallback);
            ++i;
            continue;
        }
        out += static_cast<char>(UnicodeToCp1252(u, fallback));
        i += extra + 1;
    }
    return out;
}

std::optional<std::string> Utf8ToCp1252Exact(std::string_view utf8)
{
    // A character the code page lacks turns into the fallback, which converts back as "?", so the
    // comparison fails; a literal "?" in the input round-trips and is accepted.
    std::string out = Utf8ToCp1252(utf8);
    if (Cp1252ToUtf8(out) != utf8)
        return std::nullopt;   // a "?" stands for something else, or the bytes were no UTF-8
    return out;
}

} // namespace quor
