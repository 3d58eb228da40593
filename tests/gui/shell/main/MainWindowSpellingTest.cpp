// The main window's spell checker: the commands follow whether it opened, it
// takes the language of a hypertext opened, gives its own to a new one, and
// the options dialog writes the "orto" values and switches the language.
#include "MainWindowFixture.h"

#include "core/model/HeaderLayout.h"
#include "core/services/spelling/TZuSpellChecker.h"
#include "gui/shell/AppSettings.h"
#include "gui/shell/TFopzProg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace quor {
namespace {

using testing::MainWindowTest;

// Fixture for the spell checker tests. Every test is skipped when the checker could not open,
// because nothing here can be checked without a dictionary.
class MainWindowSpelling : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (!m_window->SpellChecker().IsOpen())
            GTEST_SKIP() << "no dictionary installed";
    }
    void TearDown() override
    {
        AppSettings().DeleteKey("orto");   // later windows start with the defaults
        MainWindowTest::TearDown();
    }
    // A one-page hypertext in `language`.
    std::string WriteInLanguage(const char* name, std::uint16_t language)
    {
        TUVAset doc;
        doc.NewDocument();
        auto page = std::make_unique<TUVAtesto>(&doc);
        page->Clear();
        page->MarkInUse();
        page->SetText("<Z S0 >the cat");
        // Register takes over the page, so it is not touched after the move.
        doc.Register(std::move(page));
        header::SetLanguage(doc.Header(), language);
        doc.SetModified(true);
        const std::string path = FilePath(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(doc.SaveToFile(path));
        return path;
    }
};

TEST_F(MainWindowSpelling, CommandsAreThereWhenTheCheckerOpened)
{
    EXPECT_TRUE(m_window->Action("Controllopagina1")->isEnabled());
    EXPECT_TRUE(m_window->Action("Controlloipertesto1")->isEnabled());
    // The page check is on F7 and the whole hypertext check on Ctrl+F7.
    EXPECT_EQ(m_window->Action("Controllopagina1")->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(m_window->Action("Controlloipertesto1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
    // A language without a dictionary keeps the one there was.
    const std::uint16_t before = m_window->SpellChecker().Language();
    EXPECT_FALSE(m_window->SwitchSpellLanguage(0x0439));   // Hindi
    EXPECT_EQ(m_window->SpellChecker().Language(), before);
    EXPECT_TRUE(m_window->SpellChecker().IsOpen());
    EXPECT_TRUE(m_window->Action("Controllopagina1")->isEnabled());
}

TEST_F(MainWindowSpelling, FollowsTheHypertextsLanguage)
{
    TZuSpellChecker& checker = m_window->SpellChecker();
    // The last installed language that differs from the current one is picked. It stays 0 when
    // there is none.
    const auto others = checker.InstalledLanguages();
    std::uint16_t other = 0;
    for (const auto& l : others)
        if (l.lcid != checker.Language())
            other = l.lcid;
    if (other == 0)
        GTEST_SKIP() << "one dictionary only";
    // Opening a file written in the other language must switch the checker to it and leave it
    // open.
    m_window->OpenHypertext(WriteInLanguage("other.uva", other));
    Settle();
    EXPECT_EQ(checker.Language(), other);
    EXPECT_TRUE(checker.IsOpen());
    // A new hypertext takes the checker's language, which is now the other one.
    m_window->NewEmptyHypertext();
    Settle();
    EXPECT_EQ(header::Language(m_window->Document().Header()), other);
}

TEST_F(MainWindowSpelling, TheOptionsDialogWritesTheSpellingValues)
{
    TZuSpellChecker& checker = m_window->SpellChecker();
    const auto languages = checker.InstalledLanguages();
    std::uint16_t other = 0;
    for (const auto& l : languages)
        if (l.lcid != checker.Language())
            other = l.lcid;
    // The hook replaces running the dialog: it sets the values as a user would, then accepts.
    m_window->RunOptionsDialog = [&](TFopzProg& d) {
        ASSERT_TRUE(d.SpellingShown());
        d.Box("CBAuto")->setChecked(false);
        d.Box("CBRepeat")->setChecked(true);
        if (other)
            d.LanguageCombo()->setCurrentIndex(d.LanguageCombo()->findData(static_cast<int>(other)));
        d.accept();
    };
    m_window->ShowProgramOptions();
    // The settings store the booleans as the strings "0" and "1".
    EXPECT_EQ(AppSettings().Value("orto", "auto"), "0");
    EXPECT_EQ(AppSettings().Value("orto", "repeat"), "1");
    EXPECT_FALSE(m_window->Editor()->AutoSpellCheck);
    // The repeated-word option is a bit in the checker's options.
    EXPECT_TRUE(checker.Options() & spoFindRepeatWord);
    // The language checks apply only when a second dictionary exists.
    if (other) {
        EXPECT_EQ(AppSettings().Value("orto", "lang"), std::to_string(other));
        EXPECT_EQ(checker.Language(), other);
        EXPECT_EQ(header::Language(m_window->Document().Header()), other);
    }
}

TEST(ProgramOptionsSpelling, WithoutAnEngineThePageSaysSo)
{
    // Paths that do not exist give a checker that cannot open.
    TZuSpellChecker closed(TZuSpellChecker::Config{{"/nonexistent"}, "/nonexistent"});
    TFopzProg d(closed, SpellSettings{});
    EXPECT_FALSE(d.SpellingShown());
    auto* label = d.findChild<QLabel*>("LNoEngine");
    ASSERT_TRUE(label);
    // With no engine, the page shows the kNoSpellEngine text and no language combo.
    EXPECT_EQ(label->text(), QString::fromLatin1(kNoSpellEngine));
    EXPECT_EQ(d.LanguageCombo(), nullptr);
}

} // namespace
} // namespace quor
