// SpellWordLists.cpp: every access under the one mutex.
#include "core/services/spelling/SpellWordLists.h"

namespace quor {

void SpellWordLists::IgnoreAlways(std::string_view word)
{
    std::lock_guard lock(m_mutex);
    // The set uses std::less<>, so the string_view is matched byte for byte and case-sensitively
    // without building a string. Ignoring a word already in the set changes nothing.
    m_ignored.emplace(word);
}

bool SpellWordLists::IsIgnored(std::string_view word) const
{
    std::lock_guard lock(m_mutex);
    return m_ignored.find(word) != m_ignored.end();
}

void SpellWordLists::AddChange(std::string_view word, std::string_view replacement, bool always)
{
    std::lock_guard lock(m_mutex);
    // A word may be in both lists at once. A new pair replaces only the entry in the list chosen
    // here.
    auto& list = always ? m_changeAlways : m_changeOnce;
    list.insert_or_assign(std::string(word), std::string(replacement));
}

std::optional<std::pair<int, std::string>> SpellWordLists::ChangeFor(std::string_view word) const
{
    std::lock_guard lock(m_mutex);
    // Change-always is looked up first, so a word listed in both lists reports status 2 with its
    // change-always replacement.
    if (const auto it = m_changeAlways.find(word); it != m_changeAlways.end())
        return std::pair<int, std::string>{2, it->second};
    if (const auto it = m_changeOnce.find(word); it != m_changeOnce.end())
        return std::pair<int, std::string>{3, it->second};
    return std::nullopt;
}

void SpellWordLists::AddUserWords(const std::vector<std::string>& words)
{
    std::lock_guard lock(m_mutex);
    // Empty words are skipped. The set's insert result keeps duplicates out of the vector, so
    // m_userSet and m_userWords always hold the same words, in first-added order.
    for (const auto& w : words)
        if (!w.empty() && m_userSet.insert(w).second)
            m_userWords.push_back(w);
}

bool SpellWordLists::IsUserWord(std::string_view word) const
{
    std::lock_guard lock(m_mutex);
    return m_userSet.find(word) != m_userSet.end();
}

std::vector<std::string> SpellWordLists::UserWordsFrom(std::size_t first) const
{
    std::lock_guard lock(m_mutex);
    // With 5 words, first = 3 gives words 3 and 4, and first = 5 or more gives none. A caller that
    // has taken every word therefore gets an empty vector.
    if (first >= m_userWords.size())
        return {};
    return {m_userWords.begin() + static_cast<std::ptrdiff_t>(first), m_userWords.end()};
}

} // namespace quor
