// Findings, lists, options, suggestions and encodings of the spelling engine,
// over dictionaries the tests write themselves.
#include "SpellFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace quor {
namespace {

using test::ConfigFor;
using test::TempFolder;

// The four fields compared for each finding; the defaulted == lets EXPECT_EQ compare whole vectors
// of them.
struct Expected {
    int status;
    int position;
    int length;
    std::string change;
    bool operator==(const Expected&) const = default;
};

// gtest finds this overload by argument-dependent lookup and uses it to print Expected values in
// failure messages.
void PrintTo(const Expected& e, std::ostream* os)
{
    *os << "{" << e.status << ", " << e.position << ", " << e.length << ", \"" << e.change << "\"}";
}

// name becomes the suffix of the test name through the lambda at the end of the instantiation.
// prepare may be empty, and it runs after SetOptions, just before the check.
struct FindingCase {
    const char* name;
    std::string text;
    std::uint16_t options;
    std::function<void(TZuSpellChecker&)> prepare;
    std::vector<Expected> findings;
};

class SpellFindings : public ::testing::TestWithParam<FindingCase> {};

// Every case builds its own folder and checker, so list entries and user words added by prepare
// stay within that case.
TEST_P(SpellFindings, ReportsEachFindingFromTheParagraphStart)
{
    const auto& c = GetParam();
    TempFolder folder;
    test::WriteEnglish(folder.Path() + "/dict");
    TZuSpellChecker checker(ConfigFor(folder));
    ASSERT_TRUE(checker.SetLanguage(1033));
    ASSERT_TRUE(checker.Open());
    checker.SetOptions(c.options);
    if (c.prepare)
        c.prepare(checker);
    std::vector<Expected> got;
    // Positions and lengths are byte offsets from the start of the paragraph passed in.
    for (const auto& f : checker.CheckParagraph(c.text))
        got.push_back({f.status, f.position, f.length, f.change});
    EXPECT_EQ(got, c.findings);
}

// Traced examples: "sta" in "the cat sta..." starts after the 8 characters of "the cat " and is
// reported as {1, 8, 3}. In "the cat   sat" the three blanks start at 7, and the finding spans
// them plus the "s", length 4, with the change " s". The uncapped "a" follows "the cat sat. the
// dog sat! ", which is 26 characters long. "MissingSpace" reports the full stop at 7 and
// "InitialNumeral" reports the digit at 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpellFindings,
    ::testing::Values(
        FindingCase{"Clean", "the cat sat on the mat", 15, nullptr, {}},
        FindingCase{"UnknownWord", "the cat sta on the mat", 15, nullptr, {{1, 8, 3, ""}}},
        FindingCase{"TwoUnknownWords", "the cta sat on teh mat", 15, nullptr, {{1, 4, 3, ""}, {1, 15, 3, ""}}},
        FindingCase{"UncappedSentences", "the cat sat. the dog sat! a cat", 16, nullptr,
                    {{10, 0, 3, "The"}, {10, 13, 3, "The"}, {10, 26, 1, "A"}}},
        FindingCase{"UncappedNotAsked", "the cat sat. the dog", 15, nullptr, {}},
        FindingCase{"InitialIsNoSentenceEnd", "I. the cat", 16, nullptr, {}},
        FindingCase{"RepeatedWord", "the cat sat on on the mat", 64, nullptr, {{11, 15, 2, ""}}},
        FindingCase{"RepeatedAcrossCase", "The the cat", 64, nullptr, {{11, 4, 3, ""}}},
        FindingCase{"PunctuationBreaksRepeat", "the cat, cat sat", 64, nullptr, {}},
        FindingCase{"ExtraSpaces", "the cat   sat", 128, nullptr, {{12, 7, 4, " s"}}},
        // The word after the blanks is checked whole: its start lies inside the finding.
        FindingCase{"ExtraSpacesThenUnknown", "the cat  sxt", 128, nullptr, {{12, 7, 3, " s"}, {1, 10, 2, ""}}},
        FindingCase{"LeadingAndTrailingBlanksAreNoExtraSpaces", "  the cat  ", 128, nullptr, {}},
        FindingCase{"MissingSpace", "the cat.Sat on", 32, nullptr, {{13, 7, 1, ""}}},
        FindingCase{"InitialNumeral", "the cat sat. 3 cats sat", 2048, nullptr, {{14, 13, 1, ""}}},
        FindingCase{"AllCapsIgnored", "the CTA sat", 2, nullptr, {}},
        FindingCase{"AllCapsChecked", "the CTA sat", 0, nullptr, {{1, 4, 3, ""}}},
        FindingCase{"MixedDigitsIgnored", "the cat9 sat", 4, nullptr, {}},
        FindingCase{"MixedDigitsChecked", "the cat9 sat", 0, nullptr, {{1, 4, 4, ""}}},
        FindingCase{"RomanNumeralIgnored", "the xiv cat", 8, nullptr, {}},
        FindingCase{"BadRomanNumeralChecked", "the iiii cat", 8, nullptr, {{1, 4, 4, ""}}},
        FindingCase{"ApostropheInsideWord", "I don't 'run'", 15, nullptr, {}},
        FindingCase{"TypographicApostropheIsWordChar", "I don\x92t", 15, nullptr, {{1, 2, 5, ""}}},
        FindingCase{"IgnoreAll", "the cta sat on the cta", 15,
                    [](TZuSpellChecker& c) { c.IgnoreAlways("cta"); }, {}},
        FindingCase{"ChangeAllIsReported", "teh cat and teh dog", 15,
                    [](TZuSpellChecker& c) { c.AddChange("teh", "the", true); },
                    {{2, 0, 3, "the"}, {2, 12, 3, "the"}}},
        FindingCase{"ChangeOnce", "the cta sat", 15,
                    [](TZuSpellChecker& c) { c.AddChange("cta", "cat", false); }, {{3, 4, 3, "cat"}}},
        FindingCase{"ChangeAlwaysBeforeChangeOnce", "the cta sat", 15,
                    [](TZuSpellChecker& c) {
                        // Both entries are for "cta". The always-change one wins, with status 2
                        // and "act", and the change-once entry is not reported.
                        c.AddChange("cta", "cat", false);
                        c.AddChange("cta", "act", true);
                    },
                    {{2, 4, 3, "act"}}},
        FindingCase{"AddedWordPasses", "the quorish cat", 15,
                    [](TZuSpellChecker& c) { ASSERT_TRUE(c.AddToUserDictionary("quorish")); }, {}}),
    [](const ::testing::TestParamInfo<FindingCase>& info) { return std::string(info.param.name); });

// Writes the English, Italian and Polish test dictionaries into the same folder before every test.
class SpellChecker : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteEnglish(folder.Path() + "/dict");
        test::WriteItalian(folder.Path() + "/dict");
        test::WritePolish(folder.Path() + "/dict");
    }
    TempFolder folder;
};

TEST_F(SpellChecker, SuggestsOrLeavesTheListEmpty)
{
    TZuSpellChecker c(ConfigFor(folder));
    ASSERT_TRUE(c.SetLanguage(1033));
    ASSERT_TRUE(c.Open());
    // "sat" is among the suggestions for "sta". A word with no near dictionary word yields an
    // empty list, not a failure.
    const auto some = c.Suggest("sta");
    EXPECT_NE(std::find(some.begin(), some.end(), "sat"), some.end());
    EXPECT_TRUE(c.Suggest("xqzzvkj").empty());
}

TEST_F(SpellChecker, VerifyGoesOnFromTheFindingWithState1)
{
    TZuSpellChecker c(ConfigFor(folder));
    ASSERT_TRUE(c.SetLanguage(1033));
    ASSERT_TRUE(c.Open());
    c.SetOptions(64);
    const std::string text = "the cat cat xx";
    // Verify returns only the first finding: the second "cat" starts at 8, after "the cat ".
    auto first = c.Verify(text, SpellState::StartsSentence);
    EXPECT_EQ(first.status, 11);
    EXPECT_EQ(first.position, 8);
    // The remainder alone: with state 1 the word before is remembered, with state 0 it is not.
    auto rest = std::string_view(text).substr(11);
    EXPECT_EQ(c.Verify(rest, SpellState::Continues).status, 1);
    EXPECT_EQ(c.Verify("cat sat", SpellState::NoInformation).status, 0);
    // A text without a finding is continued from its end.
    c.Verify("the cat", SpellState::StartsSentence);
    EXPECT_EQ(c.Verify(" cat", SpellState::Continues).status, 11);
}

TEST_F(SpellChecker, EightBitDictionaryRoundTrip)
{
    TZuSpellChecker it(ConfigFor(folder));
    ASSERT_TRUE(it.SetLanguage(1040));
    ASSERT_TRUE(it.Open());
    // The Italian dictionary is ISO8859-1, and the text is passed as single bytes; the accented
    // words must all pass.
    EXPECT_TRUE(it.CheckParagraph("la citt\xE0 \xE8 bella, perch\xE9").empty());
    const auto f = it.CheckParagraph("la citta");
    ASSERT_EQ(f.size(), 1u);
    // Without its accented final byte, "citta" is unknown and is reported at 3, after "la ".
    EXPECT_EQ(f[0].position, 3);
    const auto s = it.Suggest("citta");
    EXPECT_NE(std::find(s.begin(), s.end(), "citt\xE0"), s.end());

    // z with caron: 0x9E in Windows-1252, 0xBE in ISO8859-2.
    TZuSpellChecker pl(ConfigFor(folder));
    ASSERT_TRUE(pl.SetLanguage(1045));
    ASSERT_TRUE(pl.Open());
    EXPECT_TRUE(pl.CheckParagraph("\x9E" "ena").empty());
    // The single-byte form passes, while the plain "zena" is reported.
    EXPECT_EQ(pl.CheckParagraph("zena").size(), 1u);
    // "mało" has no Windows-1252 form: dropped, never turned into "ma?o".
    const auto p = pl.Suggest("mao");
    // The near word with no Windows-1252 form is dropped, while "malo" is still offered.
    EXPECT_NE(std::find(p.begin(), p.end(), "malo"), p.end());
    for (const auto& w : p)
        EXPECT_EQ(w.find('?'), std::string::npos) << w;
}

TEST_F(SpellChecker, ByteOrderMarkBeforeTheSetLineIsSkipped)
{
    // The .aff file starts with the UTF-8 byte order mark before its SET line, and the .dic holds
    // the word in UTF-8.
    test::WriteFile(folder.Path() + "/dict/fr_FR.aff", "\xEF\xBB\xBFSET UTF-8\nTRY e\n");
    test::WriteFile(folder.Path() + "/dict/fr_FR.dic", "1\ncaf\xC3\xA9\n");
    TZuSpellChecker c(ConfigFor(folder));
    ASSERT_TRUE(c.SetLanguage(1036));
    ASSERT_TRUE(c.Open());
    // The single-byte form of the word passes, so the encoding from the SET line was applied.
    EXPECT_TRUE(c.CheckParagraph("caf\xE9").empty());
}

TEST_F(SpellChecker, Utf8SuggestionWithoutWindows1252FormIsDropped)
{
    TZuSpellChecker c(ConfigFor(folder));
    ASSERT_TRUE(c.SetLanguage(1033));
    ASSERT_TRUE(c.Open());
    const auto s = c.Suggest("catto");   // the dictionary's only near word is "cattō"
    for (const auto& w : s)
        EXPECT_EQ(w.find('?'), std::string::npos) << w;
    // Neither a "?" form nor the word with its last character cut off may stand in for the dropped
    // suggestion.
    EXPECT_EQ(std::find(s.begin(), s.end(), "catt"), s.end());
}

TEST_F(SpellChecker, UserWordsAreSuggestedOnlyWhenAsked)
{
    TZuSpellChecker c(ConfigFor(folder));
    ASSERT_TRUE(c.SetLanguage(1033));
    ASSERT_TRUE(c.Open());
    ASSERT_TRUE(c.AddToUserDictionary("quorish"));
    // With options 0, a word only in the user dictionary is never suggested. With
    // spoSuggestFromUserDict it is.
    c.SetOptions(0);
    auto without = c.Suggest("quorsh");
    EXPECT_EQ(std::find(without.begin(), without.end(), "quorish"), without.end());
    c.SetOptions(spoSuggestFromUserDict);
    auto with = c.Suggest("quorsh");
    EXPECT_NE(std::find(with.begin(), with.end(), "quorish"), with.end());
}

TEST_F(SpellChecker, SharedListsReachTheOtherInstance)
{
    TZuSpellChecker dialog(ConfigFor(folder));
    ASSERT_TRUE(dialog.SetLanguage(1033));
    ASSERT_TRUE(dialog.Open());
    // The second instance is built over the first one's lists, so its checks see ignore-always
    // entries and user words added through either instance.
    TZuSpellChecker background(ConfigFor(folder), dialog.Lists());
    ASSERT_TRUE(background.SetLanguage(1033));
    ASSERT_TRUE(background.Open());
    dialog.IgnoreAlways("cta");
    ASSERT_TRUE(dialog.AddToUserDictionary("quorish"));
    EXPECT_TRUE(background.CheckParagraph("the cta quorish cat").empty());
}

TEST_F(SpellChecker, LanguageChangesOnlyWhileClosedAndToAnInstalledOne)
{
    TZuSpellChecker c(ConfigFor(folder));
    // There is no de_DE pair in the folder, so SetLanguage fails before anything is open.
    EXPECT_FALSE(c.SetLanguage(1031));   // no German dictionary here
    ASSERT_TRUE(c.SetLanguage(1033));
    ASSERT_TRUE(c.Open());
    // While open, a change of language is refused and the current one is kept.
    EXPECT_FALSE(c.SetLanguage(1040));
    EXPECT_EQ(c.Language(), 1033);
    c.Close();
    // A closed checker reports nothing, even for a word no dictionary holds.
    EXPECT_EQ(c.CheckParagraph("xqzzv").size(), 0u);   // closed: nothing is checked
    EXPECT_TRUE(c.SetLanguage(1040));
}

TEST(SpellLanguagesTest, NumbersFindTheirDictionaries)
{
    TempFolder folder;
    // Four installed dictionaries, each an .aff and .dic pair.
    for (const char* code : {"en_US", "it_IT", "it_CH", "es_ES"}) {
        test::WriteFile(folder / (std::string(code) + ".aff"), "SET UTF-8\n");
        test::WriteFile(folder / (std::string(code) + ".dic"), "0\n");
    }
    test::WriteFile(folder / "fr_FR.aff", "SET UTF-8\n");   // no .dic: not installed
    // A search path that does not exist is passed over; only the temporary folder supplies
    // dictionaries.
    SpellLanguages langs({"/nonexistent", folder.Path()});
    const std::pair<std::uint16_t, const char*> cases[] = {
        {1033, "en_US"}, {3081, "en_US"}, {2057, "en_US"}, {1040, "it_IT"}, {2064, "it_CH"},
        {3082, "es_ES"}, {1034, "es_ES"}, {2058, "es_ES"}, {1036, nullptr}, {1031, nullptr}, {0, nullptr}};
    for (const auto& [lcid, code] : cases) {
        const auto found = langs.Find(lcid);
        if (code)
            EXPECT_TRUE(found && found->code == code) << lcid;
        else
            EXPECT_FALSE(found) << lcid;
    }
    std::vector<std::string> names;
    for (const auto& l : langs.Installed())
        names.push_back(l.name);
    // Installed lists only the four complete pairs, in this order, each under a readable name.
    EXPECT_EQ(names, (std::vector<std::string>{"English (United States)", "Italian (Italy)",
                                               "Italian (Switzerland)", "Spanish (Spain)"}));
    EXPECT_EQ(SpellLanguages::Parse("en_US"), 1033);
    EXPECT_EQ(SpellLanguages::Parse("it-IT"), 1040);
    EXPECT_EQ(SpellLanguages::Parse("1033"), 1033);
    // es_ES parses to 3082, even though 1034 and 2058 also find that dictionary.
    EXPECT_EQ(SpellLanguages::Parse("es_ES"), 3082);
    EXPECT_FALSE(SpellLanguages::Parse("xx_XX"));
    // Parse accepts a code with "_" or "-", or a decimal number. It rejects an unknown code, 70000
    // and an empty text.
    EXPECT_FALSE(SpellLanguages::Parse("70000"));
    EXPECT_FALSE(SpellLanguages::Parse(""));
}

} // namespace
} // namespace quor
