// The page chooser on a hypertext of four pages: search by title, adding
// each page once, removing, and the cover, contents and back buttons.
#include "gui/shell/TFscegliPag.h"

#include "core/model/HeaderLayout.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "gui/model/TUVAListView.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace quor {
namespace {

// Builds a hypertext of four text pages, each created cleared, marked in use and given a title and
// a body in the page markup. The refs are kept in creation order, so pages[0..3] are Cover,
// Apples, Apricots and Contents. Page 0 is set as the cover and page 3 as the contents in the
// document header.
class PageChooser : public ::testing::Test {
protected:
    PageChooser()
    {
        for (const char* title : {"Cover", "Apples", "Apricots", "Contents"}) {
            auto o = TUVAoggetto::CreateCleared(&doc, testoHtml);
            o->MarkInUse();
            auto* page = static_cast<TUVAtesto*>(o.get());
            page->SetTitle(title);
            page->SetText(std::string("<Z S0 >text of ") + title);
            pages.push_back(doc.Register(std::move(o))->GetRef());
        }
        header::SetCoverPage(doc.Header(), RefIndex(pages[0]));
        header::SetContentsPage(doc.Header(), RefIndex(pages[3]));
    }
    TUVAset doc;
    std::vector<ObjectRef> pages;
};

TEST_F(PageChooser, SearchAddOnceAndRemove)
{
    TFscegliPag chooser(doc);
    chooser.show();
    ASSERT_EQ(chooser.Pages()->topLevelItemCount(), 4);
    // "ap" first matches Apples, so the preview moves to pages[1]; narrowing to "apr" moves it to
    // Apricots.
    chooser.SearchTitle("ap");
    EXPECT_EQ(chooser.PreviewedPage(), pages[1]);
    chooser.SearchTitle("apr");
    EXPECT_EQ(chooser.PreviewedPage(), pages[2]);
    chooser.AddPresentPage();
    chooser.AddPresentPage();   // the same page twice: one entry
    chooser.SearchTitle("cov");  // wraps round to the cover
    EXPECT_EQ(chooser.PreviewedPage(), pages[0]);
    chooser.AddPresentPage();
    // Chosen pages keep the order they were added in: Apricots once despite two adds, then Cover.
    EXPECT_EQ(chooser.SelectedPages(), (std::vector<ObjectRef>{pages[2], pages[0]}));
    EXPECT_EQ(chooser.SelectedTitles(), (QStringList{"Apricots", "Cover"}));

    chooser.Chosen()->item(0)->setSelected(true);
    // Delete acts on the selected row of the chosen list, so item 0 (Apricots) goes and Cover is
    // left.
    QTest::keyClick(chooser.Chosen(), Qt::Key_Delete);
    EXPECT_EQ(chooser.SelectedPages(), (std::vector<ObjectRef>{pages[0]}));
}

TEST_F(PageChooser, CoverContentsCurrentAndBackBrowseAndMayAdd)
{
    TFscegliPag chooser(doc);
    // CurrentPage is the callable that ShowCurrent asks for its page; here it answers Apples.
    chooser.CurrentPage = [&] { return pages[1]; };
    chooser.show();
    chooser.ShowContents();
    EXPECT_EQ(chooser.PreviewedPage(), pages[3]);
    EXPECT_EQ(chooser.Pages()->SelectedRef(), pages[3]);
    chooser.ShowCover();
    EXPECT_EQ(chooser.PreviewedPage(), pages[0]);
    // Back returns to the page previewed before the cover. Browsing alone adds nothing to the
    // chosen pages.
    chooser.Back();
    EXPECT_EQ(chooser.PreviewedPage(), pages[3]);
    EXPECT_TRUE(chooser.SelectedPages().empty());

    // With this box checked, every page shown is also added: ShowCurrent adds Apples, then
    // ShowCover adds Cover.
    chooser.AddBrowsed()->setChecked(true);
    chooser.ShowCurrent();
    chooser.ShowCover();
    EXPECT_EQ(chooser.SelectedPages(), (std::vector<ObjectRef>{pages[1], pages[0]}));
}

} // namespace
} // namespace quor
