// DictionaryEncoding.cpp: byte tables for 8-bit sets (built once through iconv),
// direct coding for UTF-8.
#include "core/services/spelling/DictionaryEncoding.h"

#include "core/base/Cp1252.h"

#include <algorithm>
#include <cctype>
#include <iconv.h>

namespace quor {
namespace {

// The byte a CP1252 character becomes when the 8-bit set has no byte for it.
constexpr char kMissing = '\x01';

// Upper-cases byte by byte with std::toupper, so set names match regardless of case.
std::string Upper(std::string_view s)
{
    std::string r(s);
    for (auto& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Decodes one UTF-8 sequence at `i`; nullopt (and i moved by one) when malformed.
std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t u = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        u = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        u = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        u = b0 & 0x07;
    } else {
        ++i;
        return std::nullopt;
    }
    // Fewer bytes are left than the sequence needs: for example, a lead byte 0xE2 followed by only
    // one byte.
    if (s.size() - i <= static_cast<std::size_t>(extra)) {
        ++i;
        return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return std::nullopt;
        }
        u = (u << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms are refused: these are values below the least their length can hold, such as
    // 0xC0 0x80 for 0. Values above 0x10FFFF and surrogates are refused too.
    if (u < kMin[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
        ++i;
        return std::nullopt;
    }
    i += extra + 1;
    return u;
}

std::optional<unsigned char> ExactCp1252(char32_t u)
{
    // A 0 result for a nonzero code point is taken to mean CP1252 has no byte for it; only U+0000
    // maps to 0.
    const unsigned char b = UnicodeToCp1252(u, 0);
    if (b == 0 && u != 0)
        return std::nullopt;
    return b;
}

} // namespace

std::optional<DictionaryEncoding> DictionaryEncoding::ForName(std::string_view setName)
{
    DictionaryEncoding enc;
    std::string name = Upper(setName);
    if (name.empty())
        name = "ISO8859-1";
    if (name == "UTF-8" || name == "UTF8") {
        enc.m_utf8 = true;
        // For UTF-8 no tables to Unicode are built: each CP1252 byte maps directly to its UTF-8
        // bytes.
        for (int b = 0; b < 256; ++b) {
            std::string s;
            AppendUtf8(s, Cp1252ToUnicode(static_cast<unsigned char>(b)));
            enc.m_fromCp1252[b] = s;
        }
        return enc;
    }
    enc.m_utf8 = false;
    // A "MICROSOFT-" prefix is dropped, so MICROSOFT-CP1251 is looked up as CP1251.
    if (name.rfind("MICROSOFT-", 0) == 0)
        name = name.substr(10);
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[8] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        // The converter's shift state is reset before each byte, so one byte's result never
        // depends on the byte before it.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char32_t u = 0xFFFF'FFFF;   // a byte the set leaves undefined
        // Only a conversion that succeeded and wrote exactly one 4-byte code point counts;
        // anything else leaves the byte undefined.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && outLeft == 4)
            u = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
        enc.m_toUnicode[b] = u;
        // When several bytes decode to the same code point, emplace keeps the first, which is the
        // lowest byte.
        if (u != 0xFFFF'FFFF)
            enc.m_fromUnicode.emplace(u, static_cast<unsigned char>(b));
    }
    iconv_close(cd);
    for (int b = 0; b < 256; ++b) {
        // Each CP1252 byte goes through Unicode to the set's byte for that character, so a CP1252
        // character the set lacks becomes kMissing.
        const auto it = enc.m_fromUnicode.find(Cp1252ToUnicode(static_cast<unsigned char>(b)));
        enc.m_fromCp1252[b] = it == enc.m_fromUnicode.end() ? std::string(1, kMissing)
                                                            : std::string(1, static_cast<char>(it->second));
    }
    return enc;
}

std::string DictionaryEncoding::FromCp1252(std::string_view text) const
{
    std::string out;
    // UTF-8 output can be longer than the input, hence the extra quarter.
    out.reserve(text.size() + text.size() / 4);
    for (const char c : text)
        out += m_fromCp1252[static_cast<unsigned char>(c)];
    return out;
}

std::optional<std::string> DictionaryEncoding::ToCp1252(std::string_view encoded) const
{
    std::string out;
    out.reserve(encoded.size());
    if (!m_utf8) {
        for (const char c : encoded) {
            const char32_t u = m_toUnicode[static_cast<unsigned char>(c)];
            const auto b = ExactCp1252(u);
            // Any undefined byte, or one whose character CP1252 cannot hold, makes the whole
            // conversion fail.
            if (u == 0xFFFF'FFFF || !b)
                return std::nullopt;
            out += static_cast<char>(*b);
        }
        return out;
    }
    std::size_t i = 0;
    while (i < encoded.size()) {
        const auto u = NextUtf8(encoded, i);
        // A malformed sequence or a character outside CP1252 also fails the whole text.
        if (!u)
            return std::nullopt;
        const auto b = ExactCp1252(*u);
        if (!b)
            return std::nullopt;
        out += static_cast<char>(*b);
    }
    return out;
}

std::u32string DictionaryEncoding::Decode(std::string_view encoded) const
{
    std::u32string out;
    if (!m_utf8) {
        for (const char c : encoded) {
            const char32_t u = m_toUnicode[static_cast<unsigned char>(c)];
            // Unlike ToCp1252, this drops undefined bytes. In UTF-8 it skips a malformed
            // sequence's lead byte and goes on from the next byte.
            if (u != 0xFFFF'FFFF)
                out += u;
        }
        return out;
    }
    std::size_t i = 0;
    while (i < encoded.size()) {
        const auto u = NextUtf8(encoded, i);
        if (u)
            out += *u;
    }
    return out;
}

} // namespace quor
