// SpellCommandTest.cpp: quor spell on a saved hypertext, with the installed
// English and Italian dictionaries.
#include "ExportHtmlFixture.h"

#include "core/services/spelling/SpellLanguages.h"

namespace quor::apptest {
namespace {

// Skips everything unless an en_US dictionary is installed. The hypertext has a clean page, a page
// with four misspellings over two paragraphs and a non-ASCII title byte, and an empty page.
class SpellCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Language number 1033 must map to en_US, because the document header and the --lang 1033
        // case rely on it.
        if (!SpellLanguages().Find(1033) || SpellLanguages().Find(1033)->code != "en_US")
            GTEST_SKIP() << "no en_US dictionary";
        dir = fs::temp_directory_path() / ("quor-spell-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = dir / "doc.uva";
        TUVAset doc;
        doc.NewDocument();
        doc.SetExpPrefix("doc");
        // The header's language is what spell uses when no --lang is given.
        header::SetLanguage(doc.Header(), 1033);
        const std::pair<const char*, const char*> pages[] = {
            {"Clean", "<Z S0 >The cat sat on the mat."},
            {"Two caf\xE9s", "<Z S0 >Teh cat sat.<Z S0 >The dgo ran, teh end."},
            {"Empty", ""},
        };
        for (const auto& [title, text] : pages) {
            auto obj = TUVAoggetto::CreateCleared(&doc, testoHtml);
            obj->MarkInUse();
            auto* page = static_cast<TUVAtesto*>(doc.Register(std::move(obj)));
            page->SetTitle(title);
            page->SetText(text);
        }
        ASSERT_TRUE(doc.SaveToFile(file.string(), 2));
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    RunResult Spell(const std::string& extra)
    {
        // XDG_DATA_HOME points into the test folder, so nothing from the user's own data folder
        // takes part in the check.
        return RunShell("XDG_DATA_HOME=" + Quote(dir / "data") + " '" + QUOR_EXE + "' spell " + Quote(file) + extra,
                        dir);
    }
    fs::path dir;
    fs::path file;
};

TEST_F(SpellCommandTest, ListsMisspeltWordsPerPageInTextOrder)
{
    const auto r = Spell("");
    ASSERT_EQ(r.status, 0) << r.err;
    // Page indexes follow the cover page the new hypertext starts with.
    const auto tab = r.out.find('\t');
    ASSERT_NE(tab, std::string::npos);
    // The Latin-1 byte of the title comes out as UTF-8. Clean and empty pages print nothing, and
    // "Teh" and "teh" both appear, in text order.
    EXPECT_EQ(r.out.substr(tab), "\tTwo caf\xC3\xA9s\n\tTeh\n\tdgo\n\tteh\n");
    // The same with the language named either way.
    EXPECT_EQ(Spell(" --lang en_US").out, r.out);
    EXPECT_EQ(Spell(" --lang 1033").out, r.out);
}

TEST_F(SpellCommandTest, AnotherLanguageAndLanguagesNotInstalled)
{
    if (SpellLanguages().Find(1040)) {
        const auto it = Spell(" --lang it_IT");
        ASSERT_EQ(it.status, 0) << it.err;
        // Under another language an English word is reported as misspelt.
        EXPECT_NE(it.out.find("\tcat\n"), std::string::npos);
    }
    // A name that matches nothing and a number that is not installed both fail with exit 1 and an
    // error naming en_US. 1031 is skipped where it is installed.
    for (const char* lang : {"xx_XX", "1031"}) {
        if (std::string(lang) == "1031" && SpellLanguages().Find(1031))
            continue;
        const auto r = Spell(std::string(" --lang ") + lang);
        EXPECT_EQ(r.status, 1) << lang;
        EXPECT_NE(r.err.find("en_US"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // No file or a bad option is a usage error (2); a missing file is a run error (1).
    EXPECT_EQ(Quor("spell", dir).status, 2);
    EXPECT_EQ(Spell(" --lang").status, 2);
    EXPECT_EQ(Spell(" --bogus").status, 2);
    EXPECT_EQ(Quor("spell " + Quote(dir / "missing.uva"), dir).status, 1);
}

// The sample hypertext: the words listed are those `hunspell -l` lists for the
// same text (written by export-text), in the same order.
TEST_F(SpellCommandTest, SampleHypertextAgreesWithTheHunspellCommand)
{
    if (!HaveProgram("hunspell") || !HaveProgram("iconv"))
        GTEST_SKIP() << "hunspell or iconv missing";
    const std::string sample = Quote(fs::path(QUOR_SOURCE_DIR) / "samples" / "sample.uva");
    // Keeps only the tab-indented word lines and strips the leading tab, leaving one word per line
    // as hunspell -l prints them.
    const auto ours = RunShell("XDG_DATA_HOME=" + Quote(dir / "data") + " '" + QUOR_EXE + "' spell " + sample +
                                   " --lang en_US | grep -P '^\\t' | cut -c2-",
                               dir);
    ASSERT_EQ(ours.status, 0) << ours.err;
    ASSERT_EQ(Quor("export-text " + sample + " " + Quote(dir / "sample.txt"), dir).status, 0);
    // export-text writes CP1252, which is converted to UTF-8 before hunspell reads it.
    const auto theirs = RunShell("iconv -f CP1252 -t UTF-8 " + Quote(dir / "sample.txt") +
                                     " | hunspell -l -i utf-8 -d en_US",
                                 dir);
    ASSERT_EQ(theirs.status, 0) << theirs.err;
    EXPECT_FALSE(theirs.out.empty());
    EXPECT_EQ(ours.out, theirs.out);
}

} // namespace
} // namespace quor::apptest
