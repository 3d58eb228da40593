// DictionaryEncoding.h: conversion between the documents' Windows-1252 text and
// the character set a dictionary declares (SET in its .aff: UTF-8 or an 8-bit
// set such as ISO8859-1). Words go to the dictionary through FromCp1252 and come
// back through ToCp1252, which refuses a word that has no Windows-1252 form
// rather than garbling it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quor {

class DictionaryEncoding {
public:
    // nullopt for a set the system cannot convert; an empty name is ISO8859-1.
    static std::optional<DictionaryEncoding> ForName(std::string_view setName);

    bool IsUtf8() const { return m_utf8; }
    // A Windows-1252 character the set lacks becomes a character no word holds (0x01).
    std::string FromCp1252(std::string_view text) const;
    std::optional<std::string> ToCp1252(std::string_view encoded) const;
    // Code points of encoded text (malformed UTF-8 bytes are skipped).
    std::u32string Decode(std::string_view encoded) const;

private:
    DictionaryEncoding() = default;
    bool m_utf8 = true;
    std::array<char32_t, 256> m_toUnicode{};                  // 8-bit sets only
    std::unordered_map<char32_t, unsigned char> m_fromUnicode;   // 8-bit sets only
    std::array<std::string, 256> m_fromCp1252;                // per Windows-1252 byte
};

} // namespace quor
