// MarkupLexer.cpp: the lexical pieces of text markup.
#include "core/markup/MarkupLexer.h"

#include <algorithm>
#include <climits>

namespace quor {

// Cutting at the first NUL hides a stored terminator and everything after it. When find returns
// npos, min turns it into the whole view.
MarkupLexer::MarkupLexer(std::string_view markup, IMessages* messages)
    : m_text(markup.substr(0, std::min(markup.find('\0'), markup.size()))), m_messages(messages)
{
}

MarkupLexer::MarkupLexer(std::string_view data, std::size_t end, IMessages* messages)
    : m_text(data.substr(0, std::min(end, data.size()))), m_messages(messages)
{
}

std::size_t MarkupLexer::Find(char c, std::size_t from) const
{
    // A from at or past the end gives npos without searching, so callers may pass End() or more.
    return from < m_text.size() ? m_text.find(c, from) : std::string_view::npos;
}

std::size_t MarkupLexer::AfterClose(std::size_t from) const
{
    const std::size_t gt = Find('>', from);
    // The result is always past from or equal to End(), so a loop that moves to it keeps
    // advancing.
    return gt == std::string_view::npos ? End() : gt + 1;
}

std::size_t MarkupLexer::SkipBlock(std::size_t lt) const
{
    if (At(lt) != '<' || !IsSkippedBlockLetter(At(lt + 1)))
        return lt;
    // The closing tag uses the opening letter in lower case, so "<R" closes at "<r>". The search
    // starts after the letter, so the opening itself can never match.
    const char close[3] = {'<', static_cast<char>(At(lt + 1) - 'A' + 'a'), '>'};
    const std::size_t k = m_text.find(std::string_view(close, 3), lt + 2);
    return k == std::string_view::npos ? End() : k + 3;
}

std::size_t MarkupLexer::HeaderAttributes(std::size_t lt) const
{
    return lt < End() ? std::min(lt + 3, End()) : End();
}

std::size_t MarkupLexer::RunAttributes(std::size_t lt) const
{
    // For "<Y c..." the attributes start at lt + 3; for "<Y>" they start at lt + 2, on the ">".
    const std::size_t p = lt < End() ? std::min(lt + 2, End()) : End();
    return At(p) == ' ' ? p + 1 : p;
}

std::uint32_t MarkupLexer::RefValue(std::size_t lt) const
{
    std::uint32_t value = 0;
    // The eight characters after "<$" are folded in most significant first, so "<$0100002a>" gives
    // 0x0100002A.
    for (std::size_t k = 0; k < 8; ++k)
        value = (value << 4) | static_cast<std::uint32_t>(std::max(0, HexDigit(At(lt + 2 + k))));
    return value;
}

bool MarkupLexer::IsRefTag(std::size_t lt, std::uint32_t* value) const
{
    // The '>' must stand at lt + 10. Positions past the end read '\0', which fails both this test
    // and the digit test.
    if (At(lt) != '<' || At(lt + 1) != '$' || At(lt + kRefTagLength - 1) != '>')
        return false;
    for (std::size_t k = 0; k < 8; ++k) {
        if (HexDigit(At(lt + 2 + k)) < 0)
            return false;
    }
    if (value)
        *value = RefValue(lt);
    return true;
}

std::optional<std::string_view> MarkupLexer::Value(std::size_t& pos, char letter) const
{
    if (At(pos) != letter)
        return std::nullopt;
    // The closing space may stand anywhere from pos + 1 (an empty value) to pos + 12. For "s12 "
    // at pos, the value is "12" and pos moves forward by 4.
    for (std::size_t k = 1; k <= kValueLookahead; ++k) {
        const std::size_t i = pos + k;
        // A value that runs into the end is reported here and treated as missing, and pos is left
        // where it was.
        if (i >= End()) {
            if (m_messages)
                m_messages->Error(kTruncatedLine);
            return std::nullopt;
        }
        if (m_text[i] == ' ') {
            const std::string_view v = m_text.substr(pos + 1, i - pos - 1);
            pos = i + 1;
            return v;
        }
    }
    return std::nullopt; // longer than any value the writer produces: absent
}

std::optional<std::int32_t> MarkupLexer::Decimal(std::size_t& pos, char letter) const
{
    const auto v = Value(pos, letter);
    if (!v)
        return std::nullopt;
    return Decimal(*v);
}

std::optional<std::int32_t> MarkupLexer::Colour(std::size_t& pos, char letter) const
{
    const auto v = Value(pos, letter);
    if (!v)
        return std::nullopt;
    return Colour(*v);
}

std::optional<std::string> MarkupLexer::FontName(std::size_t& pos) const
{
    if (At(pos) != 'F' || At(pos + 1) != '"')
        return std::nullopt;
    // The name may contain spaces; it ends only at the next quotation mark, which is searched for
    // from just after the opening one.
    const std::size_t close = Find('"', pos + 2);
    if (close == std::string_view::npos) {
        if (m_messages)
            m_messages->Information(kTruncatedLine);
        return std::nullopt;
    }
    std::string name(m_text.substr(pos + 2, close - pos - 2));
    pos = close + 1;
    if (At(pos) == ' ')
        ++pos;
    return name;
}

int MarkupLexer::HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::int32_t MarkupLexer::Decimal(std::string_view v)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < v.size() && v[i] == '-') {
        negative = true;
        ++i;
    }
    // Digits accumulate in 64 bits and are capped at INT_MAX + 1 after each step, so a long digit
    // string cannot overflow. "-2147483648" keeps that cap and the clamp gives INT_MIN; the same
    // digits without the "-" clamp to INT_MAX.
    long long value = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        value = value * 10 + (v[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::int32_t MarkupLexer::Colour(std::string_view v)
{
    int d[6] = {0, 0, 0, 0, 0, 0};
    // Digits past the value's end stay 0. For example, "FF" gives red 255 with green and blue 0,
    // which is the value 0x0000FF.
    for (std::size_t i = 0; i < 6 && i < v.size(); ++i)
        d[i] = std::max(0, HexDigit(v[i]));
    const int r = d[0] * 16 + d[1];
    const int g = d[2] * 16 + d[3];
    const int b = d[4] * 16 + d[5];
    // Red lands in the low byte, so "102030" gives 0x302010.
    return static_cast<std::int32_t>(r | (g << 8) | (b << 16));
}

std::string MarkupLexer::ColourHex(std::int32_t colour)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto v = static_cast<std::uint32_t>(colour);
    std::string s;
    // Bytes are taken low byte first, so ColourHex(0x302010) is "102030". Colour of that string
    // gives back the same value whenever the top byte is 0.
    for (const unsigned part : {v & 0xFFu, (v >> 8) & 0xFFu, (v >> 16) & 0xFFu}) {
        s.push_back(kDigits[part >> 4]);
        s.push_back(kDigits[part & 0xF]);
    }
    return s;
}

} // namespace quor
