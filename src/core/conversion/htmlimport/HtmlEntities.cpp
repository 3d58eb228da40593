// HtmlEntities.cpp: decoding of HTML character references.
#include "core/conversion/htmlimport/HtmlEntities.h"

#include "core/base/Cp1252.h"
#include "core/conversion/htmlimport/HtmlCharset.h"
#include "core/markup/MarkupEntities.h"

#include <array>
#include <cstdint>
#include <utility>

namespace quor::htmlimport {

namespace {

// Names beyond the markup's table; recognised only when ";" follows.
constexpr std::array<std::pair<std::string_view, char32_t>, 50> kMoreNames = {{
    {"euro", 0x20AC},   {"sbquo", 0x201A},  {"fnof", 0x0192},   {"bdquo", 0x201E},  {"hellip", 0x2026},
    {"dagger", 0x2020}, {"Dagger", 0x2021}, {"circ", 0x02C6},   {"permil", 0x2030}, {"Scaron", 0x0160},
    {"lsaquo", 0x2039}, {"OElig", 0x0152},  {"Zcaron", 0x017D}, {"lsquo", 0x2018},  {"rsquo", 0x2019},
    {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bull", 0x2022},   {"ndash", 0x2013},  {"mdash", 0x2014},
    {"tilde", 0x02DC},  {"trade", 0x2122},  {"scaron", 0x0161}, {"rsaquo", 0x203A}, {"oelig", 0x0153},
    {"zcaron", 0x017E}, {"Yuml", 0x0178},   {"apos", 0x0027},   {"macr", 0x00AF},   {"ensp", 0x2002},
    {"emsp", 0x2003},   {"thinsp", 0x2009}, {"zwnj", 0x200C},   {"zwj", 0x200D},    {"lrm", 0x200E},
    {"rlm", 0x200F},    {"minus", 0x2212},  {"larr", 0x2190},   {"rarr", 0x2192},   {"uarr", 0x2191},
    {"darr", 0x2193},   {"harr", 0x2194},   {"prime", 0x2032},  {"Prime", 0x2033},  {"frasl", 0x2044},
    {"infin", 0x221E},  {"ne", 0x2260},     {"le", 0x2264},     {"ge", 0x2265},     {"hearts", 0x2665},
}};

constexpr char32_t kReplacement = 0xFFFD;

int DigitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

HtmlEntities::Decoded HtmlEntities::Decode(std::string_view text)
{
    // A literal consumes just the "&", so the caller goes on with the next byte.
    const Decoded literal{U'&', 1, true};
    if (text.size() < 2)
        return literal;
    if (text[1] == '#') {
        std::size_t i = 2;
        // "&#x" with no digit after it is a literal, because `first` then equals `i`.
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
        const std::size_t first = i;
        std::uint32_t value = 0;
        while (i < text.size() && DigitValue(text[i], hex) >= 0) {
            value = value * (hex ? 16u : 10u) + static_cast<std::uint32_t>(DigitValue(text[i], hex));
            if (value > 0x10FFFF)
                value = 0x110000; // saturates: still one reference, read to its last digit
            ++i;
        }
        if (i == first)
            return literal;
        if (i < text.size() && text[i] == ';')
            ++i;
        char32_t code = value;
        // The C1 range is read as Windows-1252 bytes: "&#150;" becomes U+2013.
        if (code >= 0x80 && code <= 0x9F)
            code = Cp1252ToUnicode(static_cast<unsigned char>(code));
        else if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = kReplacement;
        return {code, i, false};
    }
    const std::string_view rest = text.substr(1);
    for (const auto& [name, code] : kMoreNames) {
        // These names need a ";" and are tried first. The size test keeps `rest[name.size()]` in
        // range, and the count covers both "&" and ";": "&euro;" consumes 6.
        if (rest.size() > name.size() && rest.starts_with(name) && rest[name.size()] == ';')
            return {code, name.size() + 2, false};
    }
    // Markup names match by prefix in table order, with an optional ";": "&ampx" consumes 4 bytes
    // and leaves "x". The table gives a Windows-1252 byte, which is converted to Unicode.
    for (std::size_t n = 0; n < MarkupEntities::kNameCount; ++n) {
        const std::string_view name = MarkupEntities::Name(n);
        if (!rest.starts_with(name))
            continue;
        std::size_t used = 1 + name.size();
        if (used < text.size() && text[used] == ';')
            ++used;
        return {Cp1252ToUnicode(MarkupEntities::Code(n)), used, false};
    }
    return literal;
}

std::string HtmlEntities::DecodeText(std::string_view text, int* lost, bool keepLineBreaks)
{
    // Bytes below 32 are dropped unless they are tab, CR or LF and `keepLineBreaks` is set; this
    // applies to decoded characters too.
    auto kept = [keepLineBreaks](unsigned char c) { return c >= 32 || (keepLineBreaks && (c == '\t' || c == '\r' || c == '\n')); };
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '&') {
            if (kept(c))
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        const Decoded d = Decode(text.substr(i));
        i += d.consumed;
        if (d.literal) {
            out += '&';
            continue;
        }
        // A zero-width character gives byte 0, which `kept` rejects, so it is dropped without
        // being counted as lost.
        const auto byte = HtmlCharset::TextByte(d.code);
        if (!byte) {
            out += '?';
            if (lost)
                ++*lost;
        } else if (kept(*byte)) {
            out += static_cast<char>(*byte);
        }
    }
    return out;
}

} // namespace quor::htmlimport
