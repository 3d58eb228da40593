// HtmlCharset.cpp: character-set detection and conversion to Windows-1252.
#include "core/conversion/htmlimport/HtmlCharset.h"

#include "core/base/Cp1252.h"

#include <algorithm>
#include <cstdint>

namespace quor::htmlimport {

namespace {

// Lowers only the ASCII letters A..Z; every other byte, including Windows-1252 letters above 0x7F,
// passes unchanged.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text side is lowered, so `word` must already be lower case; a word that would run past
// the end of `text` (for example "meta" after a final "<me") gives false.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word)
{
    if (at + word.size() > text.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (LowerAscii(text[at + i]) != word[i])
            return false;
    }
    return true;
}

// The characters a charset label may hold; a quote, ";", "/", a blank or ">" ends the label.
bool IsLabelChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == ':';
}

// One UTF-8 sequence at `i`: its code point and length, or nullopt when the
// bytes there are not a well-formed, shortest, non-surrogate sequence.
std::optional<std::pair<char32_t, std::size_t>> Utf8At(std::string_view s, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80)
        return std::make_pair(static_cast<char32_t>(lead), std::size_t{1});
    std::size_t extra = 0;
    char32_t u = 0;
    char32_t min = 0;
    // Lead bytes 0xC0 and 0xC1 (which could only start overlong two-byte forms), continuation
    // bytes 0x80..0xBF and 0xF5..0xFF all fall to the else branch and are rejected.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        u = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        u = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        u = lead & 0x07;
        min = 0x10000;
    } else {
        return std::nullopt;
    }
    // All `extra` continuation bytes must lie inside `s`: with i = 0, extra = 2 and a size of 2,
    // the test 2 >= 2 rejects the sequence.
    if (i + extra >= s.size())
        return std::nullopt;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return std::nullopt;
        u = (u << 6) | (c & 0x3F);
    }
    // `min` rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800. F4 with a large
    // continuation goes past 0x10FFFF, and ED A0 80 decodes into the surrogate range.
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
        return std::nullopt;
    return std::make_pair(u, extra + 1);
}

} // namespace

std::optional<unsigned char> HtmlCharset::TextByte(char32_t u)
{
    // A default of 0 makes 0 ambiguous, so only U+0000 itself may yield byte 0 here; every other
    // unmapped character goes on to the switch.
    const unsigned char b = UnicodeToCp1252(u, 0);
    if (b != 0 || u == 0)
        return b;
    switch (u) {
    case 0x2002: case 0x2003: case 0x2004: case 0x2005: case 0x2006: case 0x2007: case 0x2008:
    case 0x2009: case 0x200A: case 0x202F: case 0x205F: case 0x3000:
        return static_cast<unsigned char>(' ');
    // Zero-width characters map to byte 0, which AppendCodePoint and DecodeText then leave out.
    case 0x200B: case 0x200C: case 0x200D: case 0x200E: case 0x200F: case 0x2060: case 0xFEFF:
        return static_cast<unsigned char>(0);
    default:
        return std::nullopt;
    }
}

// A zero-width character writes nothing but still counts as kept (true). For example, U+4E2D has
// no byte, so "&#20013;" is appended and the result is false.
bool HtmlCharset::AppendCodePoint(std::string& out, char32_t u)
{
    if (const auto b = TextByte(u)) {
        if (*b != 0 || u == 0)
            out += static_cast<char>(*b);
        return true;
    }
    out += "&#";
    out += std::to_string(static_cast<std::uint32_t>(u));
    out += ';';
    return false;
}

bool HtmlCharset::IsValidUtf8(std::string_view bytes, bool* hasMultiByte)
{
    bool multi = false;
    std::size_t i = 0;
    // ASCII bytes are stepped over one at a time. `hasMultiByte` is written only when the whole
    // input turns out to be valid.
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const auto seq = Utf8At(bytes, i);
        if (!seq)
            return false;
        multi = true;
        i += seq->second;
    }
    if (hasMultiByte)
        *hasMultiByte = multi;
    return true;
}

std::optional<HtmlEncoding> HtmlCharset::FromLabel(std::string_view label)
{
    // Labels are compared after ASCII lowering. Any other label gives nullopt, and Detect then
    // reads the bytes as Windows-1252.
    std::string l;
    for (char c : label)
        l += LowerAscii(c);
    if (l == "utf-8" || l == "utf8" || l == "unicode-1-1-utf-8")
        return HtmlEncoding::Utf8;
    if (l == "windows-1252" || l == "cp1252" || l == "x-cp1252" || l == "iso-8859-1" || l == "iso8859-1" ||
        l == "latin1" || l == "l1" || l == "us-ascii" || l == "ascii" || l == "iso-8859-15" || l == "ansi_x3.4-1968")
        return HtmlEncoding::Windows1252;
    return std::nullopt;
}

std::optional<std::string> HtmlCharset::DeclaredLabel(std::string_view raw)
{
    // Only the first kDeclarationWindow bytes are searched.
    const std::string_view head = raw.substr(0, std::min(raw.size(), kDeclarationWindow));
    std::size_t i = 0;
    while ((i = head.find('<', i)) != std::string_view::npos) {
        // The search stops at the first "<body", so a charset named in the body is not used.
        if (StartsWithNoCase(head, i + 1, "body"))
            break;
        if (!StartsWithNoCase(head, i + 1, "meta")) {
            ++i;
            continue;
        }
        // The attributes are scanned up to this tag's ">", or to the window's end when there is
        // none.
        const std::size_t end = std::min(head.find('>', i), head.size());
        // Every occurrence of "charset" inside the tag is tried, so the http-equiv form
        // "content=\"text/html; charset=utf-8\"" is found as well as <meta charset=...>.
        for (std::size_t k = i; k + 7 <= end; ++k) {
            if (!StartsWithNoCase(head, k, "charset"))
                continue;
            std::size_t v = k + 7;
            while (v < end && (head[v] == ' ' || head[v] == '\t' || head[v] == '\r' || head[v] == '\n'))
                ++v;
            // A "charset" not followed by "=" (blanks allowed between) is skipped, and the scan
            // goes on within the same tag.
            if (v >= end || head[v] != '=')
                continue;
            ++v;
            while (v < end && (head[v] == ' ' || head[v] == '\t' || head[v] == '\r' || head[v] == '\n' ||
                               head[v] == '"' || head[v] == '\''))
                ++v;
            std::string label;
            // The label is at most 40 characters; a closing quote ends it, since quotes are not
            // label characters.
            while (v < end && IsLabelChar(head[v]) && label.size() < 40)
                label += LowerAscii(head[v++]);
            if (!label.empty())
                return label;
        }
        // A meta tag without a usable label is passed over by resuming at its ">".
        i = end;
    }
    return std::nullopt;
}

HtmlEncoding HtmlCharset::Detect(std::string_view raw)
{
    // A byte-order mark decides before any declaration is looked for.
    if (raw.size() >= 3 && raw.substr(0, 3) == "\xEF\xBB\xBF")
        return HtmlEncoding::Utf8;
    if (raw.size() >= 2 && raw.substr(0, 2) == "\xFF\xFE")
        return HtmlEncoding::Utf16Le;
    if (raw.size() >= 2 && raw.substr(0, 2) == "\xFE\xFF")
        return HtmlEncoding::Utf16Be;
    if (const auto label = DeclaredLabel(raw))
        return FromLabel(*label).value_or(HtmlEncoding::Windows1252);
    bool multi = false;
    // Pure ASCII input, valid but without multi-byte sequences, stays Windows-1252, which reads it
    // the same way.
    if (IsValidUtf8(raw, &multi) && multi)
        return HtmlEncoding::Utf8;
    return HtmlEncoding::Windows1252;
}

std::string HtmlCharset::ToWindows1252(std::string_view raw, HtmlEncoding encoding)
{
    std::string out;
    switch (encoding) {
    case HtmlEncoding::Windows1252:
        return std::string(raw);
    case HtmlEncoding::Utf8: {
        // The UTF-8 mark is removed here too, so a file chosen by its label or by its bytes loses
        // its BOM as well.
        if (raw.size() >= 3 && raw.substr(0, 3) == "\xEF\xBB\xBF")
            raw.remove_prefix(3);
        out.reserve(raw.size());
        std::size_t i = 0;
        while (i < raw.size()) {
            const auto c = static_cast<unsigned char>(raw[i]);
            if (c < 0x80) {
                out += static_cast<char>(c);
                ++i;
                continue;
            }
            if (const auto seq = Utf8At(raw, i)) {
                AppendCodePoint(out, seq->first);
                i += seq->second;
            } else {
                // Only the lead byte is taken as is; the bytes after it are examined again one by
                // one.
                out += static_cast<char>(c); // a stray byte keeps its Windows-1252 meaning
                ++i;
            }
        }
        return out;
    }
    case HtmlEncoding::Utf16Le:
    case HtmlEncoding::Utf16Be: {
        const bool little = encoding == HtmlEncoding::Utf16Le;
        // The mark is removed only when it matches the given byte order.
        if (raw.size() >= 2 && ((little && raw.substr(0, 2) == "\xFF\xFE") || (!little && raw.substr(0, 2) == "\xFE\xFF")))
            raw.remove_prefix(2);
        out.reserve(raw.size() / 2);
        auto unit = [&](std::size_t i) -> char32_t {
            const auto a = static_cast<unsigned char>(raw[i]);
            const auto b = static_cast<unsigned char>(raw[i + 1]);
            return little ? static_cast<char32_t>(a | (b << 8)) : static_cast<char32_t>((a << 8) | b);
        };
        std::size_t i = 0;
        // A trailing odd byte is never read.
        while (i + 1 < raw.size()) {
            char32_t u = unit(i);
            i += 2;
            // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000
            // + (0x3D << 10) + 0x200 = 0x1F600.
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < raw.size()) {
                const char32_t low = unit(i);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            // An unpaired surrogate becomes U+FFFD, which Windows-1252 lacks, so it is written as
            // "&#65533;".
            if (u >= 0xD800 && u <= 0xDFFF)
                u = 0xFFFD;
            AppendCodePoint(out, u);
        }
        return out;
    }
    }
    return out;
}

} // namespace quor::htmlimport
