// CUSTOM.DIC: one word a line, kept whole while several programs add words.
#include "SpellFixture.h"

#include "core/services/spelling/UserDictionary.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace quor {
namespace {

using test::TempFolder;

TEST(UserDictionaryTest, AddsAWordOnceAndKeepsWordsOthersWrote)
{
    TempFolder folder;
    const std::string dir = folder / "ZR/Quor3.0E";   // made on the first Add
    UserDictionary dict(dir);
    ASSERT_TRUE(dict.Add("alpha").ok);
    // Adding a word already in the file still succeeds, and the file below holds it once.
    ASSERT_TRUE(dict.Add("alpha").ok);
    // Another program's write between two of ours.
    test::WriteFile(dict.Path(), test::ReadFile(dict.Path()) + "beta\r\n");
    // Add reads the file again before writing, so "beta", written with a CRLF ending by another
    // program, is kept and is written back with a plain "\n".
    const auto r = dict.Add("gamma");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.words, (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(test::ReadFile(dict.Path()), "alpha\nbeta\ngamma\n");
    // The third string is built with an explicit length of 5 so the NUL stays inside it; empty
    // words, words over two lines and words with a NUL are all refused.
    for (const std::string& bad : {std::string(), std::string("two\nlines"), std::string("nul\0x", 5)})
        EXPECT_FALSE(dict.Add(bad).ok);
}

TEST(UserDictionaryTest, WordsOfTheOtherCodePageTravelAsUtf8)
{
    TempFolder folder;
    test::WriteEnglish(folder.Path() + "/dict");
    TZuSpellChecker checker(test::ConfigFor(folder));
    ASSERT_TRUE(checker.SetLanguage(1033));
    ASSERT_TRUE(checker.Open());
    // The word is given in the single-byte encoding the checker uses; the file below holds the one
    // byte \xEF as the two UTF-8 bytes \xC3\xAF.
    ASSERT_TRUE(checker.AddToUserDictionary("na\xEFve"));
    EXPECT_EQ(test::ReadFile(checker.UserDictionaryPath()), "na\xC3\xAFve\n");
    // A fresh checker reads it back.
    TZuSpellChecker other(test::ConfigFor(folder));
    ASSERT_TRUE(other.SetLanguage(1033));
    ASSERT_TRUE(other.Open());
    // A second checker built over the same folder reads the file back and accepts the word inside
    // a paragraph.
    EXPECT_TRUE(other.CheckParagraph("the na\xEFve cat").empty());
}

TEST(UserDictionaryTest, TwoProcessesAddingAtOnceKeepEveryWord)
{
    TempFolder folder;
    UserDictionary dict(folder.Path());
    constexpr int kWords = 40;
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        // Each child adds 40 words of its own, "w0x0" to "w1x39", into the same file while the
        // other child adds too.
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        // Children leave by _exit, which skips the exit handlers of the forked copy of the test
        // runner; exit code 1 reports a failed Add to the parent.
        if (children[p] == 0) {
            UserDictionary mine(folder.Path());
            for (int i = 0; i < kWords; ++i)
                if (!mine.Add("w" + std::to_string(p) + "x" + std::to_string(i)).ok)
                    ::_exit(1);
            ::_exit(0);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto words = dict.Read();
    // 80 words after both children end means no Add overwrote another's word during their
    // concurrent writes.
    EXPECT_EQ(words.size(), 2u * kWords);
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kWords; ++i) {
            const std::string w = "w" + std::to_string(p) + "x" + std::to_string(i);
            EXPECT_NE(std::find(words.begin(), words.end(), w), words.end()) << w;
        }
}

TEST(UserDictionaryTest, AKillBeforeTheRenameKeepsTheOldFile)
{
    TempFolder folder;
    UserDictionary dict(folder.Path());
    ASSERT_TRUE(dict.Add("kept").ok);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDictionary dying(folder.Path());
        // The hook kills the child right before Add replaces the file, so the new file is never
        // renamed over the old one.
        dying.beforeRename = [] { ::kill(::getpid(), SIGKILL); };
        dying.Add("lost");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFSIGNALED confirms the child died by the signal and not by reaching _exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(test::ReadFile(dict.Path()), "kept\n");
    // The lock died with the process: the next Add goes through.
    ASSERT_TRUE(dict.Add("next").ok);
    EXPECT_EQ(dict.Read(), (std::vector<std::string>{"kept", "next"}));
}

TEST(UserDictionaryTest, DefaultFolderFollowsXdgDataHome)
{
    // Both variables are saved and put back at the end, so later tests see the environment as it
    // was.
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string keep = saved ? saved : "";
    const char* savedHome = std::getenv("HOME");
    const std::string keepHome = savedHome ? savedHome : "";
    ::setenv("XDG_DATA_HOME", "/tmp/data", 1);
    // An absolute XDG_DATA_HOME is used as the base, with "ZR/Quor3.0E" appended.
    EXPECT_EQ(UserDictionary::DefaultFolder(), "/tmp/data/ZR/Quor3.0E");
    ::setenv("XDG_DATA_HOME", "relative", 1);   // not absolute: ignored
    ::setenv("HOME", "/home/someone", 1);
    // A relative value is skipped and the folder falls back to HOME plus ".local/share".
    EXPECT_EQ(UserDictionary::DefaultFolder(), "/home/someone/.local/share/ZR/Quor3.0E");
    if (saved)
        ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (savedHome)
        ::setenv("HOME", keepHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

} // namespace
} // namespace quor
