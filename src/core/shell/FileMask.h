// FileMask.h: file-name patterns as the file dialogs write them: patterns
// separated by ";", "*" for any run of characters and "?" for one. Letters
// are compared without regard to case, so "*.UVA" finds "book.uva"; "*.*"
// (and "*") takes every name, also one without a dot. Blank patterns are
// ignored; a mask without patterns takes nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quor {

class FileMask {
public:
    FileMask() = default;
    explicit FileMask(std::string_view mask);

    bool Matches(std::string_view name) const;
    bool Empty() const { return m_patterns.empty(); }
    // The patterns in lower case, "*.*" written "*".
    const std::vector<std::string>& Patterns() const { return m_patterns; }

    // One pattern (already lower case) against a name.
    static bool MatchOne(std::string_view lowerPattern, std::string_view name);

private:
    std::vector<std::string> m_patterns;
};

} // namespace quor
