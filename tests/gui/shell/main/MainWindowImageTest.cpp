// The main window's image commands on the picture selected in the editor.
#include "MainWindowFixture.h"

#include "../../composition/GuiEvents.h"

#include "core/composition/objects/ClickAreas.h"
#include "core/model/ObjectKind.h"
#include "gui/composition/objects/TZarImage.h"
#include "gui/composition/objects/TZarZona.h"

#include <QMenu>

namespace quor::testing {
namespace {

// Adds a helper that puts a picture placement with no picture file on page 1 and returns the one
// widget that shows it.
class MainWindowImage : public MainWindowTest {
protected:
    // Page 1 shows a 60 x 40 placement (no picture file) with one click area.
    TZarImage* ShowPlacement()
    {
        TUVAset* doc = Editor()->LinkedUVAset();
        // The placement is created in the editor's linked document, which is the document the
        // shown page reads from.
        auto placement = TUVAoggetto::CreateCleared(doc, immagineNew);
        placement->MarkInUse();
        placement->SetI32(0, -1);
        placement->SetU8(23, 0);
        // Two offset pairs get 60 and two get 40. The test then expects the shown picture to be 60
        // x 40.
        for (std::size_t off : {15, 19})
            placement->SetI16(off, 60);
        for (std::size_t off : {17, 21})
            placement->SetI16(off, 40);
        // The last four values equal the area geometry that the test expects at full size,
        // QRect(10, 10, 20, 20).
        const std::vector<ClickArea> areas = {{0, 10, 10, 20, 20}};
        EXPECT_TRUE(WriteClickAreas(*placement, areas));
        TUVAoggetto* placed = doc->Register(std::move(placement));
        // Page 1's text is replaced by "Map" followed by the placement's reference tag, so showing
        // page 1 shows the picture.
        doc->GetPage(1)->SetText("<Z S0 >Map " + RefTag(placed->GetRef()));
        // Edit mode is switched on before the page is shown.
        m_window->SetEditMode(true);
        Editor()->SetMainPageNumber(1);
        Settle();
        const QList<TZarImage*> images = Editor()->findChildren<TZarImage*>();
        // Returns nullptr unless exactly one picture widget exists, so a duplicate or missing
        // picture fails the assert in the test.
        return images.size() == 1 ? images.front() : nullptr;
    }
};

TEST_F(MainWindowImage, ZoomCommandsScaleTheSelectedPictureAndItsAreas)
{
    TZarImage* image = ShowPlacement();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), QSize(60, 40));
    // With no picture selected, Zoom50 leaves the size unchanged and the Image menu stays hidden.
    Trigger("Zoom50");   // nothing selected: nothing changes
    EXPECT_EQ(image->size(), QSize(60, 40));
    QAction* imageMenu = m_window->findChild<QMenu*>(QStringLiteral("ImageMenu"))->menuAction();
    EXPECT_FALSE(imageMenu->isVisible());

    QApplication::setActiveWindow(m_window.get());
    // The point (50, 35) lies inside the 60 x 40 picture but outside the area's 10 to 30
    // rectangle.
    Press(image, {50, 35});
    Release(image, {50, 35});
    Settle();
    EXPECT_TRUE(imageMenu->isVisible());   // shown while a picture is edited
    Trigger("Zoom50");
    // At half size, 60 x 40 becomes 30 x 20 and the area (10, 10, 20, 20) becomes (5, 5, 10, 10).
    // Zoom100 then brings both back.
    EXPECT_EQ(image->size(), QSize(30, 20));
    ASSERT_EQ(image->Areas().size(), 1u);
    EXPECT_EQ(image->Areas().front()->geometry(), QRect(5, 5, 10, 10));
    Trigger("Zoom100");
    EXPECT_EQ(image->size(), QSize(60, 40));
    EXPECT_EQ(image->Areas().front()->geometry(), QRect(10, 10, 20, 20));
    // Leaving edit mode hides the Image menu again.
    m_window->SetEditMode(false);
    EXPECT_FALSE(imageMenu->isVisible());
}

} // namespace
} // namespace quor::testing
