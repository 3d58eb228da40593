// The engine against the hunspell command (hunspell -l) over generated prose
// with about 2% misspelt words: with every ignoring option off, both must list
// the same words in the same order.
#include "SpellFixture.h"

#include "core/base/Cp1252.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace quor {
namespace {

// Deterministic on every library (the standard distributions are not).
struct Lcg {
    std::uint32_t state;
    // A linear congruential step that wraps modulo 2^32 through unsigned overflow. The low 8 bits
    // are dropped because they repeat with short periods, and the rest is reduced to 0..bound-1.
    // bound must not be 0.
    std::uint32_t Next(std::uint32_t bound)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    }
};

// Windows-1252 prose: sentences, commas, apostrophes of both kinds, numbers,
// accented words, and a few words spoilt by swapping, doubling or dropping letters.
std::vector<std::string> GenerateProse(int paragraphs, std::uint32_t seed)
{
    // The list mixes plain words, contractions, numerals and words holding bytes above 0x7F, so
    // both checkers see every kind of word the engine treats specially.
    static const char* const kWords[] = {
        "the", "house", "stands", "near", "river", "and", "every", "morning", "children", "walk",
        "along", "water", "with", "their", "dogs", "while", "old", "men", "read", "newspapers",
        "quietly", "under", "trees", "don't", "it's", "we're", "caf\xE9", "na\xEFve", "1999", "42",
        "summer", "winter", "bright", "yellow", "flowers", "grow", "beside", "narrow", "paths", "people",
        "often", "remember", "stories", "about", "journeys", "across", "mountains", "don\x92t", "teacher",
        "explains", "difficult", "questions", "patiently", "because", "students", "want", "learn", "more"};
    constexpr std::uint32_t kCount = sizeof kWords / sizeof kWords[0];
    Lcg rng{seed};
    std::vector<std::string> out;
    for (int p = 0; p < paragraphs; ++p) {
        std::string text;
        // Each paragraph has 1 to 4 sentences, and each sentence has 4 to 15 words.
        const int sentences = 1 + static_cast<int>(rng.Next(4));
        for (int s = 0; s < sentences; ++s) {
            const int words = 4 + static_cast<int>(rng.Next(12));
            for (int w = 0; w < words; ++w) {
                std::string word = kWords[rng.Next(kCount)];
                // About 2 in 100 words longer than 3 bytes are spoilt. at lies in 1..size-2, so
                // at+1 is still inside the word and the first byte never changes. For "house", at
                // is 1 to 3.
                if (rng.Next(100) < 2 && word.size() > 3) {
                    const std::size_t at = 1 + rng.Next(static_cast<std::uint32_t>(word.size() - 2));
                    switch (rng.Next(3)) {
                    case 0: std::swap(word[at], word[at + 1]); break;
                    case 1: word.insert(at, 1, word[at]); break;
                    default: word.erase(at, 1); break;
                    }
                }
                // Only the first byte is raised, so a numeral such as "1999" stays as it is.
                if (w == 0)
                    word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
                text += word;
                // The last word of a sentence gets ". " and any other word gets ", " one time in
                // eight, else a blank.
                text += (w + 1 == words) ? ". " : (rng.Next(8) == 0 ? ", " : " ");
            }
        }
        // Drops the blank after the paragraph's final full stop.
        text.pop_back();
        out.push_back(text);
    }
    return out;
}

TEST(SpellOracleTest, SameWordsAsTheHunspellCommand)
{
    if (std::system("command -v hunspell >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the hunspell command is not installed";
    TZuSpellChecker::Config config;
    test::TempFolder folder;
    // No searchPath is set, so the checker uses its default dictionaries. The temporary user
    // folder keeps any existing user dictionary out of the result.
    config.userFolder = folder.Path();
    TZuSpellChecker checker(config);
    if (!checker.SetLanguage(1033) || !checker.Open())
        GTEST_SKIP() << "no en_US dictionary";
    checker.SetOptions(0);

    // A fixed seed gives the same prose, and so the same misspellings, on every run.
    const auto paragraphs = GenerateProse(400, 20261213);
    std::string utf8;
    std::vector<std::string> ours;
    for (const auto& p : paragraphs) {
        // One paragraph per line in UTF-8 for the command. Our findings are converted the same
        // way, so both lists hold UTF-8 words.
        utf8 += Cp1252ToUtf8(p) + "\n";
        for (const auto& f : checker.CheckParagraph(p)) {
            EXPECT_EQ(f.status, kSpellUnknownWord);
            ours.push_back(Cp1252ToUtf8(p.substr(f.position, f.length)));
        }
    }
    test::WriteFile(folder / "prose.txt", utf8);
    // -l prints each misspelt word on its own line in text order, and -i gives the input encoding.
    // The path is quoted for the shell.
    const std::string command = "hunspell -l -i utf-8 -d en_US '" + (folder / "prose.txt") + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    // A status of 0 means the command ran to its end without failing.
    ASSERT_EQ(::pclose(pipe), 0);
    std::vector<std::string> theirs;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        theirs.push_back(line);

    EXPECT_GT(theirs.size(), 20u);   // the prose does hold misspellings
    EXPECT_EQ(ours, theirs);
}

} // namespace
} // namespace quor
