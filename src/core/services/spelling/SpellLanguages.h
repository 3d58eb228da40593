// SpellLanguages.h: language numbers (Windows locale identifiers, as stored in
// the hypertext and the settings) and the dictionaries installed for them.
// A dictionary is a pair NAME.aff / NAME.dic in one of the search folders
// (/usr/share/hunspell by default); NAME is the language code with its region
// (en_US). Names shown to the author are English names from the table below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

struct SpellLanguage {
    std::uint16_t lcid = 0;
    std::string code;          // en_US
    std::string name;          // English (United States)
    std::string affPath;       // empty when not installed
    std::string dicPath;
};

class SpellLanguages {
public:
    static std::vector<std::string> DefaultSearchPath();   // /usr/share/hunspell

    explicit SpellLanguages(std::vector<std::string> searchPath = DefaultSearchPath());

    // The dictionary for a number: the number itself, else its primary language
    // with the default sublanguage ((lcid & 0x3FF) | 0x400, and the table's
    // choice for that language when that one is not installed either).
    std::optional<SpellLanguage> Find(std::uint16_t lcid) const;
    // Installed languages that have a number, ordered by name.
    std::vector<SpellLanguage> Installed() const;

    // "en_US", "en-US" or "1033"; nullopt when neither a known code nor a number.
    static std::optional<std::uint16_t> Parse(std::string_view text);
    static std::string CodeOf(std::uint16_t lcid);   // empty when unknown
    static std::string NameOf(std::uint16_t lcid);   // empty when unknown

private:
    std::optional<SpellLanguage> Installed(std::uint16_t lcid) const;
    std::vector<std::string> m_searchPath;
};

} // namespace quor
