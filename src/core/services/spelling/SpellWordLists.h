// SpellWordLists.h: the lists a checker consults before its dictionary: words
// ignored always, change-once and change-always pairs, and the user
// dictionary's words. Checkers of one program share one instance (the dialog's
// and the background check's), so a word ignored in one is ignored by all; the
// lists are guarded for use from several threads. Words are Windows-1252.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quor {

class SpellWordLists {
public:
    void IgnoreAlways(std::string_view word);
    bool IsIgnored(std::string_view word) const;

    // A later pair for the same word replaces the earlier one of its list.
    void AddChange(std::string_view word, std::string_view replacement, bool always);
    // The status (2 change always, 3 change once) and the replacement, or nullopt.
    std::optional<std::pair<int, std::string>> ChangeFor(std::string_view word) const;

    // Adds the words not yet listed, keeping their order.
    void AddUserWords(const std::vector<std::string>& words);
    bool IsUserWord(std::string_view word) const;
    // User words from `first` on, in the order they were added.
    std::vector<std::string> UserWordsFrom(std::size_t first) const;

private:
    mutable std::mutex m_mutex;
    std::set<std::string, std::less<>> m_ignored;
    std::map<std::string, std::string, std::less<>> m_changeOnce;
    std::map<std::string, std::string, std::less<>> m_changeAlways;
    std::vector<std::string> m_userWords;
    std::set<std::string, std::less<>> m_userSet;
};

} // namespace quor
