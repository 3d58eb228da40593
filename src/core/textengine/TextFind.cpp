// TextFind.cpp: plain scanning with std::string_view::find, which the standard
// library runs on memchr/memcmp, so a rare word costs little more than a read.
#include "core/textengine/TextFind.h"

#include "core/model/AnsiCase.h"

namespace quor {

bool TextFind::IsSeparator(unsigned char c)
{
    // Space and ASCII punctuation count as separators. Digits, letters, controls and bytes above
    // 0x7E do not, so "x1" is one word.
    return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

std::string TextFind::Prepared(std::string_view text, int options)
{
    return (options & stMatchCase) ? std::string(text) : AnsiLower(text);
}

std::size_t TextFind::FindPrepared(std::string_view text, std::string_view word, std::size_t from, int options)
{
    // from is checked before the subtraction, so text.size() - from cannot wrap around.
    if (word.empty() || from > text.size() || word.size() > text.size() - from)
        return npos;
    std::size_t pos = text.find(word, from);
    while (pos != npos) {
        if (!(options & stWholeWord))
            return pos;
        const std::size_t end = pos + word.size();
        const bool before = pos == 0 || IsSeparator(static_cast<unsigned char>(text[pos - 1]));
        const bool after = end == text.size() || IsSeparator(static_cast<unsigned char>(text[end]));
        if (before && after)
            return pos;
        // The search resumes one byte on, not after the word. For example, "in" in "tin in" first
        // hits 1, which is preceded by 't', and then matches at 4.
        pos = text.find(word, pos + 1);
    }
    return npos;
}

std::size_t TextFind::Find(std::string_view text, std::string_view word, std::size_t from, int options)
{
    // Both strings are prepared anew on every call; repeated searches should use Prepared once
    // with FindPrepared.
    const std::string t = Prepared(text, options);
    const std::string w = Prepared(word, options);
    return FindPrepared(t, w, from, options);
}

std::size_t TextFind::CountPrepared(std::string_view text, std::string_view word, int options)
{
    std::size_t n = 0;
    std::size_t pos = FindPrepared(text, word, 0, options);
    while (pos != npos) {
        ++n;
        // The search resumes past the whole match, so "aa" in "aaaa" counts 2, not 3.
        pos = FindPrepared(text, word, pos + word.size(), options);
    }
    return n;
}

} // namespace quor
