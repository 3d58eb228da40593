// The album from the main window: F12 opens it on the Images tab; its Edit
// on the Pages tab shows the page chosen when it closes.
#include "MainWindowFixture.h"

#include "gui/model/TFalbum.h"
#include "gui/model/TUVAListView.h"

#include <QAction>
#include <QTimer>

namespace quor::testing {
namespace {

TEST_F(MainWindowTest, AlbumOpensOnImagesAndEditShowsTheChosenPage)
{
    int tabAtOpen = -1;
    QTimer::singleShot(0, [&] {
        auto* album = qobject_cast<TFalbum*>(QApplication::activeModalWidget());
        ASSERT_TRUE(album);
        tabAtOpen = album->CurrentTab();
        album->SetTab(TFalbum::kPages);
        album->List()->SelectRef(MakeRef(testoHtml, 2));
        album->Edit();
    });
    m_window->Action("Album1")->trigger();
    Settle();
    EXPECT_EQ(tabAtOpen, TFalbum::kImages);
    EXPECT_EQ(Editor()->MainPageNumber(), 2);
}

} // namespace
} // namespace quor::testing
