// RtfScanner.h: the tokens of an RTF text held in memory.
//
//   "{" "}"                         group open and close
//   "\" letters [-digits] [" "]     control word; at most 32 letters and 10
//                                   digits are taken, the value saturates at
//                                   the 32-bit range; one space after it is
//                                   part of the word
//   "\" other character             control symbol; "\'hh" is a character
//                                   given by two hexadecimal digits
//   "\binN" then N bytes            binary data; N is bounded by the bytes
//                                   left and by kMaxBinary
//   other bytes                     text, up to the next "\", "{", "}", CR or
//                                   LF; CR and LF themselves are ignored
//
// The scanner never reads outside the data: every look is bounds-checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quor {

class RtfScanner {
public:
    enum class Token { End, Open, Close, Word, Symbol, Hex, Text, Binary };

    // Largest \bin block taken; longer claims are cut to this and to the data.
    static constexpr std::size_t kMaxBinary = std::size_t{256} << 20;

    explicit RtfScanner(std::string_view data);

    Token Next();

    // Of the last token:
    std::string_view Word() const { return m_word; }       // Word: its letters
    bool HasValue() const { return m_hasValue; }           // Word: digits followed
    std::int32_t Value() const { return m_value; }         // Word: 0 without digits
    char Symbol() const { return m_symbol; }               // Symbol: the character
    unsigned char HexByte() const { return m_hex; }        // Hex: the character
    std::string_view Text() const { return m_text; }       // Text, Binary: the bytes

    std::size_t Offset() const { return m_pos; }
    std::size_t Size() const { return m_data.size(); }

    // Passes over the rest of a group whose "{" was read: nested groups are
    // counted and \bin data is passed over unread. Stops after the closing
    // "}" or at the end of the data.
    void SkipGroup();

private:
    std::string_view m_data;
    std::size_t m_pos = 0;
    std::string_view m_word;
    bool m_hasValue = false;
    std::int32_t m_value = 0;
    char m_symbol = 0;
    unsigned char m_hex = 0;
    std::string_view m_text;
};

} // namespace quor
