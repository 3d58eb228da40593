/*
 * Copies every byte except a %XX escape, which becomes the byte its two hex digits spell; one
 * short or non-hex escape rejects the whole string.
 */
#include "core/network/PercentDecode.h"

#include <cctype>
#include <charconv>

namespace quor {

std::optional<std::string> PercentDecode(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // For example "%4" at the end or "%G1" fails, while "%2f" gives "/".
        if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
            return std::nullopt;
        int v = 0;
        std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
        out += static_cast<char>(v);
        i += 2;
    }
    return out;
}

} // namespace quor
