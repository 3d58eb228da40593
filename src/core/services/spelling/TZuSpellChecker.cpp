// TZuSpellChecker.cpp: tokenizer, lists, options and the Hunspell calls.
#include "core/services/spelling/TZuSpellChecker.h"

#include "core/base/Cp1252.h"
#include "core/model/AnsiCase.h"
#include "core/services/spelling/SpellEnginePool.h"

#include <hunspell.hxx>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace quor {
namespace {

bool IsCp1252Letter(unsigned char c)
{
    // ASCII letters come first. Other bytes are letters if they are in the fixed list below, or if
    // they are from 0xC0 on, with two bytes of that range excluded.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    switch (c) {
    case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA:
        return true;
    default:
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// A character is lower case only when upper-casing changes it, so digits, punctuation and capitals
// all count as not lower.
bool IsLower(unsigned char c) { return AnsiUpperChar(c) != c; }
bool IsApostrophe(unsigned char c) { return c == '\'' || c == 0x92; }

// A Roman numeral of 1 to 3999 in one case, written the canonical way.
bool IsRomanNumeral(std::string_view word)
{
    // The longest canonical numeral up to 3999, MMMDCCCLXXXVIII, has 15 characters, so anything
    // longer is rejected at once.
    if (word.empty() || word.size() > 15)
        return false;
    std::string up = AnsiUpper(word);
    // The numeral must be in one case: "XIV" and "xiv" pass, while "Xiv" fails both comparisons.
    if (up != word && AnsiLower(word) != word)
        return false;
    static constexpr std::pair<int, const char*> kUnits[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"},
        {50, "L"}, {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}};
    int value = 0;
    // This pass only rejects characters that are not Roman digits. Its sum is thrown away below.
    for (std::size_t i = 0; i < up.size(); ++i) {
        int v = 0;
        switch (up[i]) {
        case 'I': v = 1; break;
        case 'V': v = 5; break;
        case 'X': v = 10; break;
        case 'L': v = 50; break;
        case 'C': v = 100; break;
        case 'D': v = 500; break;
        case 'M': v = 1000; break;
        default: return false;
        }
        value += v;
    }
    // Recompute canonically from the subtractive reading and compare.
    value = 0;
    for (std::size_t i = 0; i < up.size(); ++i) {
        const auto val = [](char ch) {
            switch (ch) {
            case 'I': return 1; case 'V': return 5; case 'X': return 10; case 'L': return 50;
            case 'C': return 100; case 'D': return 500; default: return 1000;
            }
        };
        const int v = val(up[i]);
        if (i + 1 < up.size() && val(up[i + 1]) > v)
            value -= v;
        else
            value += v;
    }
    if (value <= 0 || value > 3999)
        return false;
    // The value is rebuilt greedily from the table and compared with the input. "IIII" reads 4 but
    // rebuilds as "IV", and "IM" reads 999 but rebuilds as "CMXCIX", so both are rejected.
    std::string canonical;
    for (const auto& [n, s] : kUnits)
        while (value >= n) {
            canonical += s;
            value -= n;
        }
    return canonical == up;
}

// Engines are made and dropped on several threads (the background checks);
// the library keeps shared character tables that are set up and freed with
// them, so making and dropping one is done by one thread at a time.
std::mutex& EngineLifetime()
{
    static std::mutex m;
    return m;
}

std::uint16_t DefaultLanguage()
{
    // The first variable with at least five characters whose first five parse as a language wins.
    // For example, "de_DE.UTF-8" is passed on as "de_DE".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || std::string_view(v).size() < 5)
            continue;
        if (auto lcid = SpellLanguages::Parse(std::string_view(v).substr(0, 5)))
            return *lcid;
    }
    return 1033;
}

std::string ReadSetName(const std::string& affPath)
{
    std::ifstream in(affPath, std::ios::binary);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);   // a UTF-8 byte-order mark before the first line
        first = false;
        // A SET line needs a blank or tab after the keyword. The name is the first token after the
        // blanks, cut at a blank, tab or CR: "SET ISO8859-1\r" gives "ISO8859-1". An unreadable
        // file or a file without a SET line gives "".
        if (line.rfind("SET", 0) == 0 && line.size() > 3 && (line[3] == ' ' || line[3] == '\t')) {
            std::string name = line.substr(4);
            const auto first = name.find_first_not_of(" \t");
            if (first == std::string::npos)
                return {};
            name = name.substr(first);
            name = name.substr(0, name.find_first_of(" \t\r"));
            return name;
        }
    }
    return {};
}

} // namespace

TZuSpellChecker::TZuSpellChecker(Config config, std::shared_ptr<SpellWordLists> lists)
    : m_config(std::move(config)),
      m_lists(lists ? std::move(lists) : std::make_shared<SpellWordLists>()),
      m_pool(std::make_shared<SpellEnginePool>()),
      m_userDictionary(m_config.userFolder),
      m_language(DefaultLanguage())
{
}

TZuSpellChecker::TZuSpellChecker()
    : TZuSpellChecker(Config())
{
}

TZuSpellChecker::~TZuSpellChecker()
{
    // The engine is dropped under the same lifetime mutex as in Close, since a destructor may run
    // on a worker thread.
    std::lock_guard lock(EngineLifetime());
    m_hunspell.reset();
}

std::vector<SpellLanguage> TZuSpellChecker::InstalledLanguages() const
{
    return SpellLanguages(m_config.searchPath).Installed();
}

bool TZuSpellChecker::SetLanguage(std::uint16_t lcid)
{
    // The language changes only while closed and only to an installed one. The new language takes
    // effect at the next Open.
    if (IsOpen() || !SpellLanguages(m_config.searchPath).Find(lcid))
        return false;
    m_language = lcid;
    return true;
}

bool TZuSpellChecker::Open()
{
    if (IsOpen())
        return true;
    const auto lang = SpellLanguages(m_config.searchPath).Find(m_language);
    if (!lang)
        return false;
    // The set is read from the .aff first: a set the system cannot convert
    // leaves the checker closed rather than comparing garbled words.
    auto encoding = DictionaryEncoding::ForName(ReadSetName(lang->affPath));
    if (!encoding)
        return false;
    std::unique_ptr<Hunspell> hunspell;
    {
        std::lock_guard lock(EngineLifetime());
        // Only the making of the engine is held under the lifetime mutex. The members are set
        // afterwards, and the checker counts as open only from the assignment of m_hunspell.
        hunspell = std::make_unique<Hunspell>(lang->affPath.c_str(), lang->dicPath.c_str());
    }
    m_encoding = std::move(encoding);
    m_hunspell = std::move(hunspell);
    // A new engine holds no user words, so syncing restarts at 0. The context is cleared so that a
    // Continues verification cannot resume from the previous dictionary's text.
    m_userWordsSynced = 0;
    m_context = {};
    // BuildWordChars reads both m_encoding and m_hunspell, so it must follow both assignments.
    BuildWordChars();

    const auto utf8 = DictionaryEncoding::ForName("UTF-8");
    std::vector<std::string> words;
    // The file holds UTF-8. Words without a Windows-1252 form are dropped, and AddUserWords skips
    // words already listed, so opening again does not duplicate them.
    for (const auto& w : m_userDictionary.Read())
        if (auto ansi = utf8->ToCp1252(w))
            words.push_back(*ansi);
    m_lists->AddUserWords(words);
    SyncUserWords();
    // The pool's engines are reset to this checker's config, lists, language and options as they
    // are after opening.
    m_pool->Reset({m_config, m_lists, m_language, m_options});
    return true;
}

void TZuSpellChecker::SetOptions(std::uint16_t options)
{
    m_options = options;
    // This checker uses the new options from its next call on. Pool engines pick them up when
    // borrowed later.
    m_pool->SetOptions(options);
}

void TZuSpellChecker::Close()
{
    // The background engines are closed before this one, while the lifetime mutex is not yet held.
    m_pool->Close();
    {
        std::lock_guard lock(EngineLifetime());
        m_hunspell.reset();
    }
    m_encoding.reset();
    m_context = {};
}

void TZuSpellChecker::BuildWordChars()
{
    // The table starts from the letter test and then adds the dictionary's WORDCHARS. A character
    // without a Windows-1252 form (mapped to 0), and a blank or control character, is never added,
    // so blanks always split words.
    for (int c = 0; c < 256; ++c)
        m_wordChar[c] = IsCp1252Letter(static_cast<unsigned char>(c));
    for (const char32_t u : m_encoding->Decode(m_hunspell->get_wordchars_cpp())) {
        const unsigned char b = UnicodeToCp1252(u, 0);
        if (b != 0 && u > 0x20)
            m_wordChar[b] = true;
    }
}

std::size_t TZuSpellChecker::WordEnd(std::string_view text, std::size_t i) const
{
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsWordChar(c)) {
            ++i;
            continue;
        }
        // An apostrophe between word characters belongs to the word (don't, l'uomo).
        if (IsApostrophe(c) && i + 1 < n && IsWordChar(static_cast<unsigned char>(text[i + 1]))) {
            // Both the apostrophe and the word character after it are taken. A trailing
            // apostrophe, as in "dogs'", stays outside the word.
            i += 2;
            continue;
        }
        break;
    }
    return i;
}

std::vector<SpellWordSpan> TZuSpellChecker::Words(std::string_view text) const
{
    std::vector<SpellWordSpan> out;
    if (!IsOpen())
        return out;
    std::size_t i = 0;
    while (i < text.size()) {
        // For example, "Hi, you" yields spans {0,2} and {4,3}: each run of non-word characters is
        // skipped one byte at a time.
        if (!IsWordChar(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        const std::size_t end = WordEnd(text, i);
        out.push_back({i, end - i});
        i = end;
    }
    return out;
}

void TZuSpellChecker::SyncUserWords()
{
    // Only words added to the shared lists since the last sync reach this engine. A word that
    // another checker added arrives here on the next Knows, Verify or Suggest.
    const auto fresh = m_lists->UserWordsFrom(m_userWordsSynced);
    for (const auto& w : fresh)
        m_hunspell->add(m_encoding->FromCp1252(w));
    m_userWordsSynced += fresh.size();
}

bool TZuSpellChecker::Knows(std::string_view word)
{
    if (!IsOpen())
        return false;
    SyncUserWords();
    return m_hunspell->spell(m_encoding->FromCp1252(word));
}

bool TZuSpellChecker::OptionIgnores(std::string_view word) const
{
    bool hasDigit = false;
    bool hasLetter = false;
    bool hasLower = false;
    for (const char ch : word) {
        const auto c = static_cast<unsigned char>(ch);
        hasDigit = hasDigit || IsDigit(c);
        hasLetter = hasLetter || IsCp1252Letter(c);
        hasLower = hasLower || IsLower(c);
    }
    // With the default options of 15, "A4" is ignored for its digit, "NASA" for being all
    // capitals, and "xiv" as a Roman numeral.
    if ((m_options & spoIgnoreMixedDigits) && hasDigit)
        return true;
    // hasLetter keeps words made only of digits or other WORDCHARS from counting as all capitals.
    if ((m_options & spoIgnoreAllCaps) && hasLetter && !hasLower)
        return true;
    return (m_options & spoIgnoreRomanNumerals) && IsRomanNumeral(word);
}

int TZuSpellChecker::CheckWord(const std::string& word, const Context& ctx, std::string& change)
{
    // The change lists come before everything else: a listed word is reported even if it is
    // ignored, known or passed over by the options.
    if (auto listed = m_lists->ChangeFor(word)) {
        change = listed->second;
        return listed->first;
    }
    if (m_lists->IsIgnored(word))
        return kSpellOk;
    // Words passed over by the options skip only the dictionary. They still go through the repeat,
    // capital and numeral tests below.
    if (!OptionIgnores(word) && !m_hunspell->spell(m_encoding->FromCp1252(word)))
        return kSpellUnknownWord;
    // The word is never empty here, because Verify builds it from at least one word character.
    const auto first = static_cast<unsigned char>(word[0]);
    // The comparison is made in lower case, so "The the" is found. "12 12" is not, since the word
    // needs a letter.
    if ((m_options & spoFindRepeatWord) && !ctx.prevWord.empty() && AnsiLower(ctx.prevWord) == AnsiLower(word)
        && std::any_of(word.begin(), word.end(), [](char c) { return IsCp1252Letter(static_cast<unsigned char>(c)); }))
        return kSpellRepeatedWord;
    if ((m_options & spoFindUncappedSentences) && ctx.sentenceStart && IsLower(first)) {
        // The suggestion is the word with its first character upper-cased: "start" gives "Start".
        change = word;
        change[0] = static_cast<char>(AnsiUpperChar(first));
        return kSpellNoSentenceCap;
    }
    if ((m_options & spoFindInitialNumerals) && ctx.sentenceStart && IsDigit(first))
        return kSpellInitialNumeral;
    return kSpellOk;
}

SpellFinding TZuSpellChecker::Verify(std::string_view text, SpellState state)
{
    if (!IsOpen())
        return {};
    SyncUserWords();
    Context ctx;
    // Continues resumes the context saved at the previous finding. The other states start afresh,
    // with only sentenceStart set from the state.
    if (state == SpellState::Continues) {
        ctx = m_context;
    } else {
        ctx.sentenceStart = state == SpellState::StartsSentence;
    }
    // m_context is cleared here. found stores the context as it stands at a finding, and a text
    // without findings stores its final context at the end.
    m_context = {};
    const std::size_t n = text.size();
    std::size_t i = 0;
    const auto found = [&](int status, std::size_t pos, std::size_t len, std::string change) {
        m_context = ctx;
        return SpellFinding{status, static_cast<int>(pos), static_cast<int>(len), std::move(change)};
    };
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ') {
            std::size_t j = i;
            while (j < n && text[j] == ' ')
                ++j;
            // Two or more blanks between two characters: the finding holds the
            // blanks and the next character, the suggestion one blank and that character.
            if ((m_options & spoFindExtraSpaces) && j - i >= 2 && j < n && (i > 0 || ctx.seenText)) {
                const auto next = static_cast<unsigned char>(text[j]);
                if (next != '\r' && next != '\n' && next != 0x0B) {
                    // CheckParagraph resumes after the finding, which includes the next character.
                    // That character is carried so the word it starts is checked whole: in "a
                    // bad", the next call gets "ad" and checks "bad".
                    ctx.carry = IsWordChar(next) ? std::string(1, static_cast<char>(next)) : std::string();
                    ctx.seenText = true;
                    return found(kSpellExtraSpaces, i, j - i + 1, std::string(" ") + static_cast<char>(next));
                }
            }
            i = j;
            continue;
        }
        const bool carried = i == 0 && !ctx.carry.empty();
        // A carried character may be followed by an apostrophe. For "   l'uomo", the next call
        // gets "'uomo" and checks "l'uomo".
        if (IsWordChar(c) || (carried && IsApostrophe(c) && i + 1 < n && IsWordChar(static_cast<unsigned char>(text[i + 1])))) {
            const std::size_t end = WordEnd(text, i);
            const std::string word = (carried ? ctx.carry : std::string()) + std::string(text.substr(i, end - i));
            ctx.carry.clear();
            std::string change;
            const int status = CheckWord(word, ctx, change);
            ctx.prevWord = word;
            ctx.sentenceStart = false;
            ctx.seenText = true;
            // The finding's position and length cover only this text's part of the word, not the
            // carried character.
            if (status != kSpellOk)
                return found(status, i, end - i, std::move(change));
            i = end;
            continue;
        }
        ctx.carry.clear();
        ctx.seenText = true;
        // Line breaks and tabs leave prevWord untouched, so a word repeated across them is still
        // found.
        if (c == '\r' || c == '\n' || c == 0x0B || c == '\t') {
            ++i;
            continue;
        }
        // True when the last word was one character long and sits directly before this character.
        const bool singleLetterBefore = ctx.prevWord.size() == 1 && i > 0 && IsWordChar(static_cast<unsigned char>(text[i - 1]));
        // The punctuation must stand between letters, must not follow a single letter, and must be
        // followed by a word of at least two characters. For "end.Start", the finding is the '.'
        // with length 1, and "Start" then begins a sentence.
        if ((m_options & spoFindMissingSpaces) && std::string_view(".,;:!?").find(static_cast<char>(c)) != std::string_view::npos
            && i > 0 && IsCp1252Letter(static_cast<unsigned char>(text[i - 1])) && !singleLetterBefore && i + 1 < n
            && IsCp1252Letter(static_cast<unsigned char>(text[i + 1]))) {
            // "end.Start": not an abbreviation such as "e.g" (a single letter on either side).
            const std::size_t nextEnd = WordEnd(text, i + 1);
            if (nextEnd - (i + 1) >= 2) {
                ctx.prevWord.clear();
                ctx.sentenceStart = c == '.' || c == '!' || c == '?';
                return found(kSpellMissingSpace, i, 1, {});
            }
        }
        // Any other non-word character ends the repeat window, so "the. the" is not reported as a
        // repeat.
        ctx.prevWord.clear();
        // Characters other than these and ",;:", such as quotes or parentheses, leave
        // sentenceStart as it was. A quoted word after a full stop therefore still starts a
        // sentence.
        if (c == '.' || c == '!' || c == '?') {
            // A full stop after a single letter is an initial (J. Smith), not a sentence's end.
            if (!(c == '.' && singleLetterBefore))
                ctx.sentenceStart = true;
        } else if (c == ',' || c == ';' || c == ':') {
            ctx.sentenceStart = false;
        }
        ++i;
    }
    // With no finding, the final context is kept, so a later Continues call goes on from the end
    // of this text.
    m_context = ctx;
    return {};
}

std::vector<SpellFinding> TZuSpellChecker::CheckParagraph(std::string_view text)
{
    std::vector<SpellFinding> out;
    std::size_t pos = 0;
    // A paragraph's first verification starts a sentence. Each later call continues from the
    // previous finding.
    SpellState state = SpellState::StartsSentence;
    while (pos < text.size()) {
        SpellFinding f = Verify(text.substr(pos), state);
        if (f.status == kSpellOk)
            break;
        f.position += static_cast<int>(pos);
        // The scan resumes right after the finding. For "a   bad", the finding at 1 with length 4
        // moves pos to 5. max(…, 1) keeps the loop moving even for a zero length.
        pos = static_cast<std::size_t>(f.position) + static_cast<std::size_t>(std::max(f.length, 1));
        out.push_back(std::move(f));
        state = SpellState::Continues;
    }
    return out;
}

std::vector<std::string> TZuSpellChecker::Suggest(std::string_view word)
{
    std::vector<std::string> out;
    if (!IsOpen() || word.empty())
        return out;
    SyncUserWords();
    // Suggestions keep Hunspell's order. A Windows-1252 form already listed is skipped, and user
    // words are dropped unless spoSuggestFromUserDict is set.
    for (const auto& s : m_hunspell->suggest(m_encoding->FromCp1252(word))) {
        auto ansi = m_encoding->ToCp1252(s);
        if (!ansi || ansi->empty())
            continue;
        if (!(m_options & spoSuggestFromUserDict) && m_lists->IsUserWord(*ansi))
            continue;
        if (std::find(out.begin(), out.end(), *ansi) == out.end())
            out.push_back(std::move(*ansi));
    }
    return out;
}

bool TZuSpellChecker::AddToUserDictionary(std::string_view word, std::string* error)
{
    // The user dictionary file holds UTF-8, so the word is converted before it is written.
    auto result = m_userDictionary.Add(Cp1252ToUtf8(word));
    if (!result.ok) {
        if (error)
            *error = result.error;
        return false;
    }
    const auto utf8 = DictionaryEncoding::ForName("UTF-8");
    std::vector<std::string> words;
    for (const auto& w : result.words)
        if (auto ansi = utf8->ToCp1252(w))
            words.push_back(*ansi);
    // The returned words go into the shared lists. When closed, this engine takes them in at the
    // next Open.
    m_lists->AddUserWords(words);
    if (IsOpen())
        SyncUserWords();
    return true;
}

} // namespace quor
