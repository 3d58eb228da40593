/*
 * Splits a ';'-separated mask into patterns that are trimmed of spaces and tabs and lower-cased,
 * with empty parts dropped and "*.*" folded to "*". Matches is true when any pattern matches, so
 * an empty mask matches nothing. MatchOne lower-cases each name byte as it compares, because the
 * patterns are lower-case already.
 */
#include "core/shell/FileMask.h"

namespace quor {

namespace {

// Letters of the ASCII range only: file names are the system's bytes (UTF-8),
// whose other characters are compared as they are.
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

FileMask::FileMask(std::string_view mask)
{
    std::size_t pos = 0;
    while (pos <= mask.size()) {
        std::size_t end = mask.find(';', pos);
        if (end == std::string_view::npos)
            end = mask.size();
        std::string_view part = mask.substr(pos, end - pos);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t'))
            part.remove_suffix(1);
        if (!part.empty()) {
            std::string lower;
            lower.reserve(part.size());
            for (char c : part)
                lower += Lower(c);
            // "*" also matches names without a dot, which "*.*" would not.
            if (lower == "*.*")
                lower = "*";
            m_patterns.push_back(std::move(lower));
        }
        pos = end + 1;
    }
}

bool FileMask::MatchOne(std::string_view p, std::string_view n)
{
    // Iterative wildcard match with one backtrack point (the last "*").
    std::size_t pi = 0, ni = 0;
    std::size_t star = std::string_view::npos, starName = 0;
    while (ni < n.size()) {
        // '?' takes any one byte. Multi-byte UTF-8 characters therefore need one '?' per byte.
        if (pi < p.size() && (p[pi] == '?' || p[pi] == Lower(n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            starName = ni;
        } else if (star != std::string_view::npos) {
            // After a mismatch, the last '*' absorbs one more name byte and matching resumes after
            // it. For example, "*.txt" against "a.b.txt" first fails at "b" and then succeeds from
            // ".txt".
            pi = star + 1;
            ni = ++starName;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest of the name.
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

bool FileMask::Matches(std::string_view name) const
{
    for (const auto& p : m_patterns)
        if (MatchOne(p, name))
            return true;
    return false;
}

} // namespace quor
