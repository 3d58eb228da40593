/*
 * Tests TZuLanguager, which sets localisable properties of a window and its components from
 * localisation text, and LocalizedWindows::CheckWindow, which reports keys that reach nothing.
 * SampleWindow holds one component of each supported kind, designed with Italian texts, and the
 * fixture attaches a languager to it. The text is pairs of lines, a key then its value after a
 * leading space, joined by Lines. Keys of the form *_*name_property set a single property, while
 * *_.name_list*count and *_.name_list*itemN set string lists, tab texts and column properties.
 */
#include "gui/shell/LocalizedWindows.h"
#include "gui/shell/TZuLanguager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace quor {
namespace {

// A window with one component of each kind the texts can reach, designed in Italian.
class SampleWindow : public QDialog {
public:
    // Every designed text differs from the English values the tests load, so each assertion shows
    // whether a key was applied.
    SampleWindow()
    {
        setObjectName("FSample");
        setWindowTitle("Finestra");
        button = Make<QPushButton>("BOk", "&Conferma");
        button->setToolTip("Conferma e chiudi");
        label = Make<QLabel>("Label1", "Nome:");
        other = Make<QLabel>("LAltro", "Resta italiano");
        check = Make<QCheckBox>("CBMostra", "Mostra");
        group = Make<QGroupBox>("GBOpzioni", "Opzioni");
        edit = Make<QLineEdit>("EdNome", "senza nome");
        combo = Make<QComboBox>("RGKind");
        combo->addItems({"uno", "due", "tre"});
        list = Make<QListWidget>("LBElenco");
        list->addItems({"a", "b"});
        memo = Make<QPlainTextEdit>("MemoNote");
        memo->setPlainText("riga uno\nriga due");
        tabs = Make<QTabWidget>("PageControl1");
        tabs->addTab(new QWidget, "Generale");
        tabs->addTab(new QWidget, "Avanzate");
        tree = Make<QTreeWidget>("ListView1");
        tree->setHeaderLabels({"Nome", "Dimensione"});
        menu = new QMenu("&Aiuto", this);
        menu->setObjectName("MenuAiuto");
        action = menu->addAction("&Informazioni...");
        action->setObjectName("Informazioni1");
        // "tag" is not localisable; a test checks that a key for it leaves 7 in place.
        action->setProperty("tag", 7);
        // This label has no object name, so no key can address it.
        unnamed = new QLabel("senza nome", this);
        // A plain QObject, not a widget, with filter and title as dynamic properties; keys reach
        // these properties too.
        filterHolder = new QObject(this);
        filterHolder->setObjectName("OpenDialog");
        filterHolder->setProperty("filter", QString("Tutti (*.*)|*.*"));
        filterHolder->setProperty("title", QString("Apri"));
    }
    // Types with a (QString, QWidget*) constructor get the text as well; the others are only
    // parented. Either way the window owns every child through Qt parenting.
    template <class T>
    T* Make(const char* name, const char* text = nullptr)
    {
        T* w = nullptr;
        if constexpr (std::is_constructible_v<T, QString, QWidget*>)
            w = new T(QString::fromUtf8(text), this);
        else
            w = new T(this);
        w->setObjectName(name);
        return w;
    }
    QPushButton* button;
    QLabel* label;
    QLabel* other;
    QCheckBox* check;
    QGroupBox* group;
    QLineEdit* edit;
    QComboBox* combo;
    QListWidget* list;
    QPlainTextEdit* memo;
    QTabWidget* tabs;
    QTreeWidget* tree;
    QMenu* menu;
    QAction* action;
    QLabel* unnamed;
    QObject* filterHolder;
};

// Ends each line with "\r\n"; for example, Lines({"k", " v"}) gives "k\r\n v\r\n".
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* l : lines)
        text += std::string(l) + "\r\n";
    return text;
}

class Languager : public ::testing::Test {
protected:
    SampleWindow window;
    // Parented to the window and declared after it, so it is built after the window and deleted
    // with it.
    TZuLanguager* languager = new TZuLanguager(&window);
};

TEST_F(Languager, SetsEveryKindOfPropertyByComponentName)
{
    const bool complete = languager->SetLocalizationString(Lines({
        "*_*fsample_caption", " Sample window",
        "*_*bok_caption", " &Confirm",
        "*_*BOK_HINT", " Confirm and close",
        "*_*label1_caption", " Name:",
        "*_*cbmostra_caption", " Show",
        "*_*gbopzioni_caption", " Options",
        "*_*ednome_text", " untitled",
        "*_.rgkind_items*count", " 3",
        "*_.rgkind_items*item0", " one",
        "*_.rgkind_items*item1", " two",
        "*_.rgkind_items*item2", " three",
        "*_.memonote_lines*count", " 1",
        "*_.memonote_lines*item0", " first line",
        "*_.pagecontrol1_tabs*count", " 2",
        "*_.pagecontrol1_tabs*item0", " General",
        "*_.pagecontrol1_tabs*item1", " Advanced",
        "*_.listview1_columns*count", " 2",
        "*_.listview1_columns*item0_caption", " Name",
        "*_.listview1_columns*item1_caption", " Size",
        "*_.listview1_columns*item1_width", " 80",
        "*_.listview1_columns*item1_alignment", " taRightJustify",
        "*_*menuaiuto_caption", " &Help",
        "*_*informazioni1_caption", " &About...",
        "*_*opendialog_filter", " All files (*.*)|*.*",
        "*_*opendialog_title", " Open",
    }));
    EXPECT_TRUE(complete);
    EXPECT_EQ(window.windowTitle(), "Sample window");
    EXPECT_EQ(window.button->text(), "&Confirm");
    // This key was written as *_*BOK_HINT, so keys match whatever their case; "hint" maps to the
    // tool tip.
    EXPECT_EQ(window.button->toolTip(), "Confirm and close");
    EXPECT_EQ(window.label->text(), "Name:");
    EXPECT_EQ(window.check->text(), "Show");
    // "caption" reaches the group box's title, and "text" reaches the line edit.
    EXPECT_EQ(window.group->title(), "Options");
    EXPECT_EQ(window.edit->text(), "untitled");
    EXPECT_EQ(window.combo->itemText(2), "three");
    // A count of 1 replaces the two designed lines with one.
    EXPECT_EQ(window.memo->toPlainText(), "first line");
    EXPECT_EQ(window.tabs->tabText(1), "Advanced");
    // Column keys set header text, width and alignment; taRightJustify becomes right alignment in
    // the header item.
    EXPECT_EQ(window.tree->headerItem()->text(1), "Size");
    EXPECT_EQ(window.tree->columnWidth(1), 80);
    EXPECT_EQ(window.tree->headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // A menu's caption maps to its title and an action's caption to its text.
    EXPECT_EQ(window.menu->title(), "&Help");
    EXPECT_EQ(window.action->text(), "&About...");
    EXPECT_EQ(window.filterHolder->property("filter").toString(), "All files (*.*)|*.*");
    EXPECT_EQ(window.filterHolder->property("title").toString(), "Open");
    // Components without a key keep their designed texts.
    EXPECT_EQ(window.other->text(), "Resta italiano");
    EXPECT_EQ(window.unnamed->text(), "senza nome");
}

TEST_F(Languager, DecodesValuesOnTheWayIn)
{
    languager->SetLocalizationString(Lines({
        "*_*label1_caption", " first\xA7!second",
        "*_*lalto_caption", " x",
        "*_*laltro_caption", " l''albero \xA7\xA7 caff\xE8",
    }));
    // The two characters \xA7! inside a value decode to a newline.
    EXPECT_EQ(window.label->text(), "first\nsecond");
    // A doubled apostrophe decodes to one, and a doubled \xA7 byte to a single character. Single
    // bytes above 127 are read as one character each; the expectation holds their UTF-8 forms. The
    // lalto key names no component, so it applies nowhere and the following key still loads.
    EXPECT_EQ(window.other->text(), QString::fromUtf8("l'albero \xC2\xA7 caff\xC3\xA8"));
}

TEST_F(Languager, CountsCapStringListsAndMissingItemsKeepTheDesign)
{
    languager->SetLocalizationString(Lines({
        "*_.rgkind_items*count", " 2",
        "*_.rgkind_items*item0", " one",
        "*_.rgkind_items*item1", " two",
        "*_.rgkind_items*item2", " three",
        "*_.lbelenco_items*count", " 3",
        "*_.lbelenco_items*item2", " c",
    }));
    // A count of 2 cuts the combo to two items, so the item2 value is dropped. The list grows from
    // its two designed items to three, and only item 2 gets a new text.
    ASSERT_EQ(window.combo->count(), 2);
    EXPECT_EQ(window.combo->itemText(1), "two");
    ASSERT_EQ(window.list->count(), 3);
    EXPECT_EQ(window.list->item(0)->text(), "a");   // no key for item 0
    EXPECT_EQ(window.list->item(2)->text(), "c");
}

TEST_F(Languager, NeverTouchesPropertiesThatAreNotLocalisable)
{
    const QFont font = window.label->font();
    languager->SetLocalizationString(Lines({
        "*_*informazioni1_tag", " 9",
        "*_*label1_font", " Arial",
        "*_.informazioni1_items*count", " 1",   // menu items localise caption, text and hint only
        "*_*label1_caption", " Name:",
    }));
    // Keys for non-localisable properties, and items on an action, are ignored without stopping
    // the load: the caption key after them still applies.
    EXPECT_EQ(window.action->property("tag").toInt(), 7);
    EXPECT_EQ(window.label->font(), font);
    EXPECT_EQ(window.label->text(), "Name:");
}

TEST_F(Languager, FirstFailureStopsTheRestAndKeepsWhatWasSet)
{
    // Properties load in order: the window, then its components as created.
    const bool complete = languager->SetLocalizationString(Lines({
        "*_*fsample_caption", " Sample",
        "*_*laltro_caption", " Other",
        "*_.rgkind_items*count", " many",
        "*_.lbelenco_items*count", " 1",
    }));
    // "many" is not a number, so loading the combo's items fails and the call returns false. What
    // loaded before it stays, and nothing after it is applied: the list keeps its two designed
    // items despite count 1.
    EXPECT_FALSE(complete);
    EXPECT_EQ(window.windowTitle(), "Sample");
    EXPECT_EQ(window.other->text(), "Other");   // created before the combo box
    EXPECT_EQ(window.combo->count(), 3);
    EXPECT_EQ(window.list->count(), 2);         // created after it
}

TEST_F(Languager, PropertiesListFollowsTheComponents)
{
    // Asks for PropertiesList anew on each lookup, so a component deleted in between is reflected
    // at once.
    auto has = [&](const char* component, const char* property) {
        for (const auto& e : languager->PropertiesList()) {
            if (e.component == component && e.property == property)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(has("fsample", "caption"));
    EXPECT_TRUE(has("bok", "hint"));
    EXPECT_TRUE(has("rgkind", "items"));
    EXPECT_TRUE(has("listview1", "columns"));
    EXPECT_TRUE(has("opendialog", "filter"));
    EXPECT_FALSE(has("informazioni1", "items"));
    // The languager's own caption is not offered.
    EXPECT_FALSE(has("zulanguager1", "caption"));
    // Deleting the checkbox removes it from the window's children.
    delete window.check;
    EXPECT_FALSE(has("cbmostra", "caption"));
    // A key for the deleted component must simply match nothing.
    languager->SetLocalizationString(Lines({"*_*cbmostra_caption", " Show"}));   // no crash
}

TEST(LocalizationCheckOfWindow, FailsOnKeysThatNameNoComponentOrProperty)
{
    SampleWindow window;
    // An empty problem list means every key reached a component and a localisable property.
    EXPECT_TRUE(LocalizedWindows::CheckWindow(&window, Lines({"*_*bok_caption", " OK"})).empty());
    const auto problems = LocalizedWindows::CheckWindow(&window, Lines({
        "*_*bok_caption", " OK",
        "*_*bannulla_caption", " Cancel",   // no such component
        "*_*label1_font", " Arial",         // not a localisable property
    }));
    // The unknown component and the non-localisable property give one problem each; the valid key
    // gives none.
    EXPECT_EQ(problems.size(), 2u);
}

} // namespace
} // namespace quor
