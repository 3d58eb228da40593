// HtmlCharset.h: the character set of an HTML file and its conversion into
// the documents' Windows-1252 bytes.
//
// Choice, in this order:
//   1. a byte-order mark (UTF-8, UTF-16 little or big endian);
//   2. a declaration in the file's head: <meta charset=...> or the
//      http-equiv Content-Type form ("...; charset=...");
//   3. without a declaration, bytes that are valid UTF-8 (and hold at least
//      one multi-byte sequence) are UTF-8;
//   4. anything else is taken as Windows-1252 bytes, as they are.
// A character that Windows-1252 cannot hold becomes the numeric reference
// "&#N;", which the HTML reader then turns into "?" where the document stores
// plain text and keeps as it is where it stores HTML (head text, scripts,
// comments). Space characters of other widths become a plain space and
// zero-width format characters (joiners, direction marks, BOM) are dropped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quor::htmlimport {

enum class HtmlEncoding { Windows1252, Utf8, Utf16Le, Utf16Be };

class HtmlCharset {
public:
    // How far into the file a declaration is looked for.
    static constexpr std::size_t kDeclarationWindow = 16384;

    static HtmlEncoding Detect(std::string_view raw);
    // The encoding a charset label names; nullopt for labels this reader does
    // not convert (they are read as Windows-1252 bytes).
    static std::optional<HtmlEncoding> FromLabel(std::string_view label);
    // The label declared in the head, if any (lower case, trimmed).
    static std::optional<std::string> DeclaredLabel(std::string_view raw);
    static bool IsValidUtf8(std::string_view bytes, bool* hasMultiByte = nullptr);

    // The text in Windows-1252 (a byte-order mark removed). Invalid UTF-8
    // bytes are taken as Windows-1252 characters.
    static std::string ToWindows1252(std::string_view raw, HtmlEncoding encoding);
    static std::string Decode(std::string_view raw) { return ToWindows1252(raw, Detect(raw)); }

    // Appends the Windows-1252 form of one code point: its byte, a space for
    // other space characters, nothing for zero-width characters, otherwise
    // "&#N;". Returns false when the numeric reference was written.
    static bool AppendCodePoint(std::string& out, char32_t u);
    // The Windows-1252 byte of a code point as text: its byte, ' ' for other
    // spaces, 0 for zero-width characters, nullopt when there is none.
    static std::optional<unsigned char> TextByte(char32_t u);
};

} // namespace quor::htmlimport
