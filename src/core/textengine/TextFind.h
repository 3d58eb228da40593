// TextFind.h: finding a word in one paragraph's Windows-1252 text with the
// search options of the page view and the search dialog.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quor {

// Bits of the search options.
inline constexpr int stWholeWord = 1;
inline constexpr int stMatchCase = 2;

class TextFind {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    // The characters that end a word for a whole-word match: 0x20..0x2F,
    // 0x3A..0x40, 0x5B..0x60 and 0x7B..0x7E. Letters with accents (above
    // 0x7E) and control characters are not separators.
    static bool IsSeparator(unsigned char c);

    // The text as the matching sees it: folded with AnsiLower unless
    // stMatchCase is set (never the machine's locale).
    static std::string Prepared(std::string_view text, int options);

    // First match of `word` in `text` at or after `from`, or npos. An empty
    // word, a start past the text or a word longer than the rest never match.
    // Both strings must already be Prepared with the same options.
    static std::size_t FindPrepared(std::string_view text, std::string_view word, std::size_t from, int options);

    // The same on raw text and word.
    static std::size_t Find(std::string_view text, std::string_view word, std::size_t from, int options);

    // Number of non-overlapping matches (each search resumes after the match).
    static std::size_t CountPrepared(std::string_view text, std::string_view word, int options);
};

} // namespace quor
