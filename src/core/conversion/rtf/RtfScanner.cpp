// RtfScanner.cpp: RTF tokens.
#include "core/conversion/rtf/RtfScanner.h"

#include <algorithm>

namespace quor {

namespace {

// m_word keeps at most kMaxWordLetters letters of a control word, and only the first kMaxDigits
// digits of a parameter are used.
constexpr std::size_t kMaxWordLetters = 32;
constexpr std::size_t kMaxDigits = 10;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

RtfScanner::RtfScanner(std::string_view data) : m_data(data) {}

// Line ends are skipped between tokens and also end a text run, so they never appear in a text
// token.
RtfScanner::Token RtfScanner::Next()
{
    const std::size_t size = m_data.size();
    const char* d = m_data.data();
    while (m_pos < size && (d[m_pos] == '\r' || d[m_pos] == '\n'))
        ++m_pos;
    if (m_pos >= size)
        return Token::End;
    const char c = d[m_pos];
    if (c == '{') {
        ++m_pos;
        return Token::Open;
    }
    if (c == '}') {
        ++m_pos;
        return Token::Close;
    }
    if (c != '\\') {
        const std::size_t start = m_pos;
        while (m_pos < size) {
            const char t = d[m_pos];
            if (t == '\\' || t == '{' || t == '}' || t == '\r' || t == '\n')
                break;
            ++m_pos;
        }
        m_text = m_data.substr(start, m_pos - start);
        return Token::Text;
    }
    // A backslash.
    ++m_pos;
    // A backslash as the last byte is returned as itself.
    if (m_pos >= size) {
        m_symbol = '\\';
        return Token::Symbol;
    }
    const char first = d[m_pos];
    if (!IsLetter(first)) {
        ++m_pos;
        // "\'e9" gives Hex 233. Without two hex digits, only the quote is taken, and the bytes
        // after it are read again as text.
        if (first == '\'') {
            const int hi = m_pos < size ? HexValue(d[m_pos]) : -1;
            const int lo = m_pos + 1 < size ? HexValue(d[m_pos + 1]) : -1;
            if (hi >= 0 && lo >= 0) {
                m_pos += 2;
                m_hex = static_cast<unsigned char>(hi * 16 + lo);
                return Token::Hex;
            }
            // A damaged escape: the quote stands for nothing.
            m_symbol = '\'';
            return Token::Symbol;
        }
        m_symbol = first;
        return Token::Symbol;
    }
    const std::size_t start = m_pos;
    // Every letter is passed over, even when the word is cut.
    while (m_pos < size && IsLetter(d[m_pos]))
        ++m_pos;
    m_word = m_data.substr(start, std::min(m_pos - start, kMaxWordLetters));
    m_hasValue = false;
    m_value = 0;
    bool negative = false;
    // A minus counts only when a digit follows it.
    if (m_pos < size && d[m_pos] == '-' && m_pos + 1 < size && IsDigit(d[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    long long v = 0;
    std::size_t digits = 0;
    while (m_pos < size && IsDigit(d[m_pos])) {
        // Further digits are consumed but ignored: "12345678901" gives 1234567890, and 9999999999
        // is clamped to 2147483647.
        if (digits < kMaxDigits)
            v = v * 10 + (d[m_pos] - '0');
        ++digits;
        ++m_pos;
    }
    if (digits > 0) {
        m_hasValue = true;
        if (negative)
            v = -v;
        m_value = static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    }
    // One space after a control word is its delimiter and is consumed.
    if (m_pos < size && d[m_pos] == ' ')
        ++m_pos;
    if (m_word == "bin") {
        // The payload is the parameter's count of raw bytes, limited by the data left and by
        // kMaxBinary; without a positive parameter it is empty.
        const std::size_t left = size - m_pos;
        const std::size_t n = m_value > 0 ? std::min({static_cast<std::size_t>(m_value), left, kMaxBinary}) : 0;
        m_text = m_data.substr(m_pos, n);
        m_pos += n;
        return Token::Binary;
    }
    return Token::Word;
}

// Expects the group's opening brace to be already read, since depth starts at 1. Stops just after
// the matching close, or at the end of data when the group never closes.
void RtfScanner::SkipGroup()
{
    // Plain bytes are passed over fast; only backslashes and braces matter.
    std::size_t depth = 1;
    const std::size_t size = m_data.size();
    const char* d = m_data.data();
    while (m_pos < size) {
        const char c = d[m_pos];
        if (c == '{') {
            ++depth;
            ++m_pos;
        } else if (c == '}') {
            ++m_pos;
            if (--depth == 0)
                return;
        } else if (c == '\\') {
            // A "\bin" goes through Next, so its binary bytes, braces included, are passed as one
            // block.
            if (m_pos + 1 < size && (d[m_pos + 1] == 'b') && m_data.substr(m_pos + 1, 3) == "bin") {
                if (Next() == Token::Binary)
                    continue;
                continue;
            }
            m_pos += 2;   // an escaped brace or backslash does not count
        } else {
            ++m_pos;
        }
    }
    // Pulls the position back to the size when the two-byte skip of a final backslash went past
    // it.
    m_pos = std::min(m_pos, size);
}

} // namespace quor
