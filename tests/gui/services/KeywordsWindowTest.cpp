// The keyword window on the main window: the page being edited takes at most
// 20 keywords, each once; names are checked; deleting a global keyword
// reaches the open page's working copy, and a keyword made in the freed slot
// lands on no page.
#include "../shell/main/MainWindowFixture.h"

#include "core/model/ObjectKind.h"
#include "core/services/keywords/KeywordList.h"
#include "gui/model/TUVAListView.h"
#include "gui/services/TFKeywords.h"

#include <QCheckBox>
#include <QListWidget>

#include <deque>

namespace quor::testing {
namespace {

class KeywordsWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_window->ShowKeywords();
        Settle();
        m_keywords = m_window->KeywordsWindow();
        ASSERT_TRUE(m_keywords);
        m_keywords->AskText = [this](const QString& title, const QString& prompt) -> std::optional<QString> {
            m_prompts << title + "|" + prompt;
            if (m_answers.empty())
                return std::nullopt;
            const QString a = m_answers.front();
            m_answers.pop_front();
            return a;
        };
    }
    // New global keyword `name`, then Add keyword to page.
    void AddToPage(const QString& name)
    {
        m_answers.push_back(name);
        m_keywords->NewGlobalKeyword();
        m_keywords->AddKeywordToPage();
    }
    std::vector<int> Slots(const TUVAtesto& page) const
    {
        std::vector<int> out;
        for (int s = 0; s < KeywordList::kSlots; ++s)
            out.push_back(page.I32(page::kKeywords + 4 * static_cast<std::size_t>(s)));
        return out;
    }
    TUVAtesto& OpenCopy() const { return *Editor()->CurrentPageView()->WorkingCopy()->Copy(); }
    QStringList PageList() const
    {
        QStringList out;
        for (int i = 0; i < m_keywords->PageKeywords()->count(); ++i)
            out << m_keywords->PageKeywords()->item(i)->text();
        return out;
    }
    int GlobalCount() const { return m_keywords->GlobalKeywords()->topLevelItemCount(); }

    TFKeywords* m_keywords = nullptr;
    std::deque<QString> m_answers;
    QStringList m_prompts;
};

TEST_F(KeywordsWindowTest, APageTakesTwentyKeywordsEachOnceAndNamesAreChecked)
{
    EXPECT_EQ(m_keywords->windowTitle(), "Keywords");
    ASSERT_EQ(m_keywords->PageView(), Editor()->CurrentPageView());
    EXPECT_FALSE(Editor()->PageModified());
    for (int i = 0; i < 20; ++i)
        AddToPage(QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(m_prompts.front(), "Global keywords|Insert new global keyword:");
    EXPECT_TRUE(Editor()->PageModified());
    EXPECT_EQ(PageList().size(), 20);
    EXPECT_EQ(PageList().front(), "k00");
    const std::vector<int> full = Slots(OpenCopy());

    AddToPage("k20");
    EXPECT_EQ(GlobalCount(), 21);
    EXPECT_EQ(Slots(OpenCopy()), full) << "a 21st is refused";

    // A duplicate: the existing keyword is selected, none is made, the page keeps one slot.
    m_keywords->PageKeywords()->item(3)->setSelected(true);
    m_keywords->DeleteSelectedPageKeywords();
    EXPECT_EQ(PageList().size(), 19);
    AddToPage("k00");
    EXPECT_EQ(GlobalCount(), 21);
    EXPECT_EQ(PageList().size(), 19);
    const int k00 = KeywordList(m_window->Document()).Find("k00");
    EXPECT_EQ(m_keywords->SelectedKeyword(), k00);
    const auto held = Slots(OpenCopy());
    EXPECT_EQ(std::count(held.begin(), held.end(), k00), 1);

    // "-" and nothing are not keywords; a long name is cut to 79 characters
    // before it is compared.
    for (const QString& bad : {QStringLiteral("-"), QString()}) {
        m_answers.push_back(bad);
        m_keywords->NewGlobalKeyword();
        EXPECT_EQ(GlobalCount(), 21);
    }
    m_answers.push_back(QString(79, QLatin1Char('w')) + "1");
    m_keywords->NewGlobalKeyword();
    m_answers.push_back(QString(79, QLatin1Char('w')) + "2");
    m_keywords->NewGlobalKeyword();
    EXPECT_EQ(GlobalCount(), 22);

    // The stored page gets the keywords with the page.
    m_window->CommitPage();
    EXPECT_EQ(KeywordList(m_window->Document()).PageKeywords(*m_window->Document().GetPage(0)).size(), 19u);
}

TEST_F(KeywordsWindowTest, DeletingAGlobalKeywordWhileItsPageIsOpenFreesTheIndexForANewOne)
{
    TUVAset& doc = m_window->Document();
    AddToPage("dog");
    AddToPage("cat");
    const int cat = m_keywords->SelectedKeyword();
    // A stored page names it twice.
    doc.GetPage(1)->SetI32(page::kKeywords + 4 * 2, cat);
    doc.GetPage(1)->SetI32(page::kKeywords + 4 * 7, cat);
    m_keywords->GlobalKeywordClicked();
    EXPECT_EQ(m_keywords->Pages()->topLevelItemCount(), 2) << "the open page counts with its working copy";
    EXPECT_EQ(m_keywords->PagesCheck()->text(), "Pages containing \"cat\"");

    // No keeps everything.
    m_messages.Clear();
    m_messages.QueueAnswer(Answer::No);
    m_keywords->DeleteGlobalKeyword();
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{
                  "This will delete the selected global key and remove it from all pages. Are you sure?"});
    EXPECT_TRUE(KeywordList::PageHas(OpenCopy(), cat));

    m_messages.QueueAnswer(Answer::Yes);
    m_keywords->DeleteGlobalKeyword();
    EXPECT_FALSE(KeywordList(doc).Name(cat));
    EXPECT_EQ(GlobalCount(), 1);
    EXPECT_EQ(PageList(), QStringList{"dog"});
    EXPECT_FALSE(KeywordList::PageHas(OpenCopy(), cat));
    EXPECT_FALSE(KeywordList::PageHas(*doc.GetPage(1), cat));
    EXPECT_EQ(m_keywords->Pages()->topLevelItemCount(), 0);

    // A new keyword takes the freed index and no page holds it, before or
    // after the open page is stored.
    m_answers.push_back("bird");
    m_keywords->NewGlobalKeyword();
    EXPECT_EQ(m_keywords->SelectedKeyword(), cat);
    EXPECT_EQ(m_keywords->Pages()->topLevelItemCount(), 0);
    m_window->CommitPage();
    EXPECT_TRUE(KeywordList(doc).PagesWith(cat).empty());
    EXPECT_EQ(PageList(), QStringList{"dog"});
}

TEST_F(KeywordsWindowTest, ListsFollowThePageTheSelectionAndTheCheckBox)
{
    AddToPage("cat");
    AddToPage("ant");
    EXPECT_EQ(PageList(), (QStringList{"ant", "cat"})) << "sorted";
    // Another page: its keywords (none) are shown.
    Editor()->SetMainPageNumber(1);
    Settle();
    EXPECT_TRUE(PageList().isEmpty());
    // Search selects the global entry, whatever the case.
    m_answers.push_back("CAT");
    m_keywords->SearchGlobalKeyword();
    EXPECT_EQ(m_prompts.back(), "Global keywords|Insert global keyword to search:");
    EXPECT_EQ(m_keywords->PagesCheck()->text(), "Pages containing \"cat\"");
    ASSERT_EQ(m_keywords->Pages()->topLevelItemCount(), 1);
    EXPECT_EQ(m_keywords->Pages()->topLevelItem(0)->text(3), "0");
    m_keywords->PagesCheck()->setChecked(false);
    EXPECT_EQ(m_keywords->Pages()->topLevelItemCount(), 0);
    m_keywords->PagesCheck()->setChecked(true);
    EXPECT_EQ(m_keywords->Pages()->topLevelItemCount(), 1);
    // A click on the page shows it.
    QTreeWidgetItem* item = m_keywords->Pages()->topLevelItem(0);
    m_keywords->Pages()->setCurrentItem(item);
    emit m_keywords->Pages()->itemClicked(item, 0);
    Settle();
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(PageList(), (QStringList{"ant", "cat"}));
    // Delete in the page's list takes the selected ones off the page.
    m_keywords->PageKeywords()->item(0)->setSelected(true);
    QTest::keyClick(m_keywords->PageKeywords(), Qt::Key_Delete);
    EXPECT_EQ(PageList(), QStringList{"cat"});
    // A caption may not become "-" (the keyword would read as deleted).
    QTreeWidgetItem* global = m_keywords->GlobalKeywords()->topLevelItem(0);
    global->setText(0, "-");
    EXPECT_EQ(KeywordList(m_window->Document()).Live().size(), 2u);
    // A new hypertext empties everything.
    m_window->NewEmptyHypertext();
    Settle();
    EXPECT_EQ(GlobalCount(), 0);
    EXPECT_TRUE(PageList().isEmpty());
    EXPECT_EQ(m_keywords->SelectedKeyword(), -2);
}

} // namespace
} // namespace quor::testing
