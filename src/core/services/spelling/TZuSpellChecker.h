// TZuSpellChecker.h: the spelling engine over a Hunspell dictionary. It checks
// Windows-1252 text word by word, with the words cut by the dictionary's own
// word characters (its letters and its WORDCHARS), and reports the first
// finding of a text with the statuses the hosts know (TSpellOption.h). One
// instance is used by one thread at a time; instances that share a
// SpellWordLists share ignored words, change pairs and user words.
#pragma once

#include "core/services/spelling/DictionaryEncoding.h"
#include "core/services/spelling/SpellLanguages.h"
#include "core/services/spelling/SpellWordLists.h"
#include "core/services/spelling/TSpellOption.h"
#include "core/services/spelling/UserDictionary.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace quor {

class SpellEnginePool;

struct SpellFinding {
    int status = kSpellOk;
    int position = 0;      // from the start of the text given
    int length = 0;        // at least 1 for every finding
    std::string change;    // statuses 2 and 3: the listed replacement; 10 and 12: the one suggestion
};

struct SpellWordSpan {
    std::size_t position = 0;
    std::size_t length = 0;
    bool operator==(const SpellWordSpan&) const = default;
};

class TZuSpellChecker {
public:
    struct Config {
        std::vector<std::string> searchPath = SpellLanguages::DefaultSearchPath();
        std::string userFolder = UserDictionary::DefaultFolder();
    };

    TZuSpellChecker();   // the default folders
    explicit TZuSpellChecker(Config config, std::shared_ptr<SpellWordLists> lists = nullptr);
    ~TZuSpellChecker();
    TZuSpellChecker(const TZuSpellChecker&) = delete;
    TZuSpellChecker& operator=(const TZuSpellChecker&) = delete;

    // Loads the dictionary of Language() and the user dictionary; false (and
    // closed) when none is installed or it cannot be read. Nothing when open.
    bool Open();
    void Close();
    bool IsOpen() const { return m_hunspell != nullptr; }

    // Accepted only while closed and for an installed language.
    bool SetLanguage(std::uint16_t lcid);
    std::uint16_t Language() const { return m_language; }
    std::string LanguageName() const { return SpellLanguages::NameOf(m_language); }
    std::vector<SpellLanguage> InstalledLanguages() const;

    // Also the options of the background engines borrowed from now on.
    void SetOptions(std::uint16_t options);
    std::uint16_t Options() const { return m_options; }

    const std::shared_ptr<SpellWordLists>& Lists() const { return m_lists; }
    // Engines for background checks, one per worker thread, with this
    // checker's language, options and lists; closed while this one is.
    const std::shared_ptr<SpellEnginePool>& WorkerEngines() const { return m_pool; }
    const std::string& UserDictionaryPath() const { return m_userDictionary.Path(); }

    // The first finding in `text`; status 0 when there is none or when closed.
    SpellFinding Verify(std::string_view text, SpellState state);
    // Every finding of a paragraph, positions from its start, in text order
    // (change-always words included: a background check marks them).
    std::vector<SpellFinding> CheckParagraph(std::string_view text);
    // Suggestions in Windows-1252, best first; those without a Windows-1252 form are left out.
    std::vector<std::string> Suggest(std::string_view word);
    // The words of a text as the engine cuts them.
    std::vector<SpellWordSpan> Words(std::string_view text) const;
    // The dictionary (user words included) knows the word; lists and options play no part.
    bool Knows(std::string_view word);

    void IgnoreAlways(std::string_view word) { m_lists->IgnoreAlways(word); }
    void AddChange(std::string_view word, std::string_view replacement, bool always)
    {
        m_lists->AddChange(word, replacement, always);
    }
    // Writes the word to the user dictionary file and takes in the words others wrote.
    bool AddToUserDictionary(std::string_view word, std::string* error = nullptr);

private:
    struct Context {
        std::string prevWord;      // the last word, when only blanks followed it
        std::string carry;         // the start of a word a finding ended inside
        bool sentenceStart = false;
        bool seenText = false;     // something before the current position
    };

    void BuildWordChars();
    bool IsWordChar(unsigned char c) const { return m_wordChar[c]; }
    std::size_t WordEnd(std::string_view text, std::size_t i) const;
    void SyncUserWords();
    int CheckWord(const std::string& word, const Context& ctx, std::string& change);
    bool OptionIgnores(std::string_view word) const;

    Config m_config;
    std::shared_ptr<SpellWordLists> m_lists;
    std::shared_ptr<SpellEnginePool> m_pool;
    UserDictionary m_userDictionary;
    std::uint16_t m_language;
    std::uint16_t m_options = kDefaultSpellOptions;
    std::unique_ptr<Hunspell> m_hunspell;
    std::optional<DictionaryEncoding> m_encoding;
    std::array<bool, 256> m_wordChar{};
    std::size_t m_userWordsSynced = 0;
    Context m_context;
};

} // namespace quor
