/*
 * Tests the tip-of-the-day window and the about box against an in-memory settings store. They
 * cover the English texts of both, how Next draws tips, what Close writes to the settings and the
 * saved window placement. A last test checks the compiled-in localisation texts against their
 * registered windows. Each test reads what the forms wrote straight from the store that SetUp
 * installs as the application settings.
 */
#include "gui/shell/LocalizedWindows.h"
#include "core/shell/MemorySettingsStore.h"
#include "gui/shell/AppSettings.h"
#include "gui/shell/TFabout.h"
#include "gui/shell/TTipForm.h"
#include "gui/shell/TZuLanguager.h"
#include "gui/shell/TZuLanguagesStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quor {
namespace {

class TipForm : public ::testing::Test {
protected:
    MemorySettingsStore settings;
    void SetUp() override { SetAppSettings(&settings); }
    // Clears the settings pointer so nothing keeps using a store that is destroyed with the test.
    void TearDown() override { SetAppSettings(nullptr); }

    // Finds a descendant by object name and type. A miss records a non-fatal failure carrying the
    // name and returns nullptr.
    template <class T>
    static T* Child(QWidget& w, const char* name)
    {
        T* child = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
};

TEST_F(TipForm, ShowsItsEnglishTextsAfterCreation)
{
    TTipForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Tips");
    EXPECT_EQ(Child<QLabel>(form, "LDidYouKnow")->text(), "Did you know...?");
    EXPECT_EQ(Child<QCheckBox>(form, "CBShowOnStart")->text(), "&Show on next Start of application");
    EXPECT_EQ(Child<QPushButton>(form, "BNext")->text(), "&Next >");
    EXPECT_EQ(Child<QPushButton>(form, "BClose")->text(), "&Close");
}

TEST_F(TipForm, EmptyListAndSingleTip)
{
    TTipForm form;
    form.show();
    EXPECT_EQ(form.CurrentTip(), "No tips available !");
    EXPECT_FALSE(Child<QPushButton>(form, "BNext")->isEnabled());

    // With one tip Next stays disabled, yet NextTip still shows the only tip.
    form.SetTips({"only one"});
    form.NextTip();
    EXPECT_EQ(form.CurrentTip(), "only one");
    EXPECT_FALSE(Child<QPushButton>(form, "BNext")->isEnabled());

    const QStringList tips{"a", "b", "c"};
    form.SetTips(tips);
    EXPECT_TRUE(Child<QPushButton>(form, "BNext")->isEnabled());
    QSet<QString> seen;
    // Each click on Next draws a tip from the list; with three tips, sixty draws are expected to
    // reach all of them.
    for (int i = 0; i < 60; ++i) {
        QTest::mouseClick(Child<QPushButton>(form, "BNext"), Qt::LeftButton);
        ASSERT_TRUE(tips.contains(form.CurrentTip()));
        seen.insert(form.CurrentTip());
    }
    EXPECT_EQ(seen.size(), 3);   // drawn at random, not stuck on one
}

TEST_F(TipForm, CloseStoresTheShowAtStartBox)
{
    TTipForm form;
    form.SetShowAtStart(true);
    form.show();
    Child<QCheckBox>(form, "CBShowOnStart")->setChecked(false);
    QTest::mouseClick(Child<QPushButton>(form, "BClose"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // The key is read as "TipOfTheDay" here and as "tipoftheday" below, so the store is expected
    // to find it whatever its case.
    EXPECT_EQ(settings.ReadOption("TipOfTheDay"), "0");

    TTipForm second;
    second.show();
    QTest::mouseClick(Child<QPushButton>(second, "BClose"), Qt::LeftButton);
    // A form not given SetShowAtStart writes "1" on Close, even though "0" is already stored.
    EXPECT_EQ(settings.ReadOption("tipoftheday"), "1");
}

TEST_F(TipForm, PlacementIsKeptUnderForms)
{
    {
        TTipForm form;
        form.show();
        form.move(140, 90);
        form.close();
    }
    // Closing stores the placement under the group "forms\\TipForm", key "geometry". The next line
    // overwrites it with unreadable text, and a new form must still open.
    EXPECT_FALSE(settings.ReadValue("forms\\TipForm", "geometry").empty());
    settings.WriteValue("forms\\TipForm", "geometry", "not a placement");
    TTipForm again;   // refuses the garbage quietly
    again.show();
    EXPECT_TRUE(again.isVisible());
}

TEST_F(TipForm, AtStartItCarriesTheBuiltInTips)
{
    // CreateAtStart hands back a new form, owned here by the unique_ptr. Unlike a plain form it
    // has the loading title and header, at least five tips, and its show-at-start box is checked.
    std::unique_ptr<TTipForm> form(TTipForm::CreateAtStart());
    form->show();
    EXPECT_EQ(form->windowTitle(), "Loading in progress");
    EXPECT_EQ(Child<QLabel>(*form, "LHeader")->text(), "Welcome to Quor (editor)!");
    EXPECT_GE(form->Tips().size(), 5);
    EXPECT_TRUE(form->Tips().contains(form->CurrentTip()));
    EXPECT_TRUE(Child<QCheckBox>(*form, "CBShowOnStart")->isChecked());
}

TEST_F(TipForm, AboutBoxShowsItsEnglishTexts)
{
    TFabout about;
    EXPECT_EQ(about.windowTitle(), "About Quor");
    // QUOR_VERSION is pasted as a string literal after "Version ", so the label must hold the
    // built version text.
    EXPECT_EQ(Child<QLabel>(about, "LVersion")->text(), QStringLiteral("Version " QUOR_VERSION));
    EXPECT_EQ(Child<QPushButton>(about, "BOk")->text(), "&Ok");
}

TEST(LocalizationTexts, EveryTextFitsItsWindow)
{
    MemorySettingsStore settings;
    // This test has no fixture, so it installs its own store for the length of CheckAll only.
    SetAppSettings(&settings);
    const auto problems = LocalizedWindows::CheckAll(TZuLanguagesStore::DefaultLang());
    SetAppSettings(nullptr);
    for (const auto& p : problems)
        ADD_FAILURE() << p;
    // Every text compiled in belongs to a window that registered itself, so none goes unchecked.
    const QStringList texts = TZuLanguagesStore::Windows();
    EXPECT_TRUE(texts.contains("tipform"));
    EXPECT_TRUE(texts.contains("fabout"));
    for (const QString& name : texts)
        EXPECT_TRUE(LocalizedWindows::All().count(name)) << name.toStdString();
}

} // namespace
} // namespace quor
