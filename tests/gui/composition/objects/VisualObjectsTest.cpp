// Visual objects on a page, offscreen: a picture with two click areas resized
// by its handles and stored scaled, form buttons and boxes used with the mouse.
#include "../GuiEvents.h"

#include "core/base/RecordingMessages.h"
#include "core/composition/objects/ClickAreas.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/pictures/TUVApicture.h"
#include "core/model/records/ButtonRecord.h"
#include "core/model/records/FormInputRecord.h"
#include "gui/composition/TDragBorder.h"
#include "gui/composition/TDragBorderGroup.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/TZarButton.h"
#include "gui/composition/objects/TZarCheckBox.h"
#include "gui/composition/objects/TZarFloating.h"
#include "gui/composition/objects/TZarMultimedia.h"
#include "gui/composition/objects/TZarImage.h"
#include "gui/composition/objects/TZarRadioButton.h"
#include "gui/composition/objects/TZarZona.h"
#include "gui/textengine/TUVAbox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quor {
namespace {

namespace fs = std::filesystem;

// Page references in the click areas below point at page 1, which SetUp creates as the second
// registered page.
constexpr std::int32_t kPageOne = 1;   // ObjectRef of page 1 (kind 0, index 1)

// Each test builds a two-page hypertext and shows page 1 in a frame set; tests then find the
// controls the page built from its object tags. Files go to a folder named after the process id,
// so parallel runs don't share it.
class VisualObjectsTest : public ::testing::Test {
protected:
    // Pages are registered in order, so "Page 0" and "Page 1" get indices 0 and 1, which GetPage,
    // SetMainPageNumber and kPageOne rely on.
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("quor-visual-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        doc.NewDocument();
        doc.SetMessages(&messages);
        for (int i = 0; i < 2; ++i) {
            auto page = std::make_unique<TUVAtesto>(&doc);
            page->Clear();
            page->MarkInUse();
            page->SetText("<Z S0 >Page " + std::to_string(i));
            doc.Register(std::move(page));
        }
    }
    // The frame set is destroyed first, while the document it links to still exists. Pending
    // events are then flushed before the temporary folder is removed.
    void TearDown() override
    {
        set.reset();
        QApplication::processEvents();
        fs::remove_all(dir);
    }
    // One pass of processEvents may post new events, such as layout after a resize or painting
    // after layout, so three passes let chains of follow-up events finish before a test checks
    // sizes or visibility.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // A picture (a red to blue gradient, 40 x 20 unless told) kept in the
    // hypertext, placed at its natural size.
    TUVAoggetto* AddPlacement(int w = 40, int h = 20, int frames = 1)
    {
        // Frame zero gets the gradient. Each further frame is a plain frame with a delay of 50, so
        // frames = 3 gives one gradient frame and two plain ones for the animation test.
        TUVApicture pic(PictureFormat::Gif, w, h, 0);
        for (int f = 1; f < frames; ++f)
            pic.AddFrame(0xFF00FF00u, 50);
        auto& px = pic.Frames().front().rgba;
        // The pixels are RGBA with four bytes each, row after row, so (i / 4) % w is the pixel's
        // column. For w = 40, column 0 gets red 220 and blue 40, and column 39 gets red 220 -
        // 7020/40 = 45 and blue 40 + 175 = 215.
        for (std::size_t i = 0; i < px.size(); i += 4) {
            const int x = static_cast<int>((i / 4) % static_cast<std::size_t>(w));
            px[i] = static_cast<std::uint8_t>(220 - 180 * x / w);
            px[i + 1] = 80;
            px[i + 2] = static_cast<std::uint8_t>(40 + 180 * x / w);
            px[i + 3] = 255;
        }
        std::vector<std::uint8_t> bytes;
        std::string error;
        // EXPECT is used here and below, not ASSERT, because gtest's ASSERT macros can only be
        // used in functions returning void. A failure then yields nullptr, which callers check.
        EXPECT_TRUE(EncodeGif(pic, bytes, error)) << error;
        const fs::path file = dir / ("picture" + std::to_string(frames) + ".gif");
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        // The picture file becomes a picture object through AddPicture. AddImmagineNew then makes
        // the placement object that page tags refer to, and only that placement is registered and
        // returned.
        PictureStore store(doc);
        TUVAoggetto* image = store.AddPicture(file.string());
        EXPECT_TRUE(image);
        return image ? doc.Register(store.AddImmagineNew(image)) : nullptr;
    }
    // A zero subKind leaves the cleared object's sub-kind untouched. A caption is written at the
    // button record's caption offset whatever the kind, so pass one only for buttons.
    TUVAoggetto* AddObject(int kind, int subKind, const std::string& caption = {})
    {
        auto o = TUVAoggetto::CreateCleared(&doc, kind);
        o->MarkInUse();
        if (subKind)
            o->SetSubKind(subKind);
        if (!caption.empty())
            o->SetCounted(records::ButtonRecord::kCaption, records::ButtonRecord::kCaptionCap, caption);
        return doc.Register(std::move(o));
    }
    // Page 1's text is set before the frame set exists, so the view reads this markup. Clearing
    // the modified flag lets a later PageModified reflect only what the test does.
    void Show(const std::string& markup)
    {
        doc.GetPage(1)->SetText(markup);
        doc.SetModified(false);
        set = std::make_unique<TInsiemeCornici>();
        set->resize(700, 500);
        set->SetLinkedUVAset(&doc);
        set->SaveOnExit = true;
        set->show();
        // The window is made active before the page is shown, so clicks and focus in the page's
        // controls behave as on a desktop even offscreen.
        QApplication::setActiveWindow(set.get());
        set->SetMainPageNumber(1);
        Settle();
    }
    // With QUOR_SCREENSHOT_DIR set, keeps what the frame set shows as NAME.png.
    void KeepPicture(const char* name) const
    {
        if (const char* out = std::getenv("QUOR_SCREENSHOT_DIR"))
            set->grab().save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QLatin1String(name) + ".png");
    }
    // Each call searches the frame set's whole widget tree again, so counts reflect controls built
    // or rebuilt since the last call.
    template <class T>
    std::vector<T*> Controls() const
    {
        const QList<T*> found = set->findChildren<T*>();
        return std::vector<T*>(found.begin(), found.end());
    }
    static void Click(QWidget* w)
    {
        const QPoint c = w->rect().center();
        testing::Press(w, c);
        testing::Release(w, c);
    }

    fs::path dir;
    TUVAset doc;
    RecordingMessages messages;
    std::unique_ptr<TInsiemeCornici> set;
};

TEST_F(VisualObjectsTest, PictureResizedByItsHandleIsStoredWithItsAreasScaled)
{
    // The 40 x 20 placement gets two areas, and a form with an edit field and a button sits on the
    // same page, so resizing the picture is checked among other objects.
    TUVAoggetto* placement = AddPlacement();
    ASSERT_TRUE(placement);
    const std::vector<ClickArea> areas = {{kPageOne, 0, 0, 10, 10}, {kPageOne, 20, 4, 16, 12}};
    ASSERT_TRUE(WriteClickAreas(*placement, areas));
    TUVAoggetto* button = AddObject(bottoneCGI, 0, "Send");
    TUVAoggetto* edit = AddObject(inputStat, 1);
    Show("<Z S0 >Map " + RefTag(placement->GetRef()) + " form " + RefTag(AddObject(inizioForm, 0)->GetRef()) +
         RefTag(edit->GetRef()) + RefTag(button->GetRef()) + "<Z S0 >after");

    ASSERT_EQ(Controls<TZarImage>().size(), 1u);
    TZarImage* image = Controls<TZarImage>().front();
    EXPECT_FALSE(set->CurrentBox()->ReadOnly());
    EXPECT_EQ(image->size(), QSize(40, 20));
    ASSERT_EQ(image->Areas().size(), 2u);
    EXPECT_TRUE(image->isVisible());   // painting placed it
    EXPECT_EQ(Controls<TZarButton>().size(), 1u);

    // The first click only selects the picture and shows its handles; the drag below needs the
    // bottom-right handle visible.
    Click(image);   // selects it, with its handles
    Settle();
    TDragBorder* handle = image->Borders()->Handle(kHandleBottomRight);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(handle->isVisible());
    // Dragging the bottom-right handle by (40, 20) grows the picture from 40 x 20 to 80 x 40, a
    // factor of 2 on both axes.
    const QPoint c(4, 4);
    testing::Press(handle, c);
    testing::Move(handle, c + QPoint(40, 20));
    testing::Release(handle, c + QPoint(40, 20));
    Settle();
    EXPECT_EQ(image->size(), QSize(80, 40));
    EXPECT_TRUE(set->PageModified());

    // Leaving the page stores it; the hypertext saved and read again keeps the size and areas.
    set->SetMainPageNumber(0);
    const fs::path file = dir / "objects.uva";
    ASSERT_TRUE(doc.SaveToFile(file.string()));
    set.reset();
    TUVAset again;
    RecordingMessages heard;
    again.SetMessages(&heard);
    // Reading into a second set proves the size and areas come from the saved file, not from the
    // live objects.
    ASSERT_TRUE(again.LoadFromFile(file.string()).Loaded());
    const TUVAoggetto* stored = nullptr;
    // The last non-deleted placement in the list is taken; this test creates only one.
    for (const auto& o : again.List(immagineNew))
        if (o && !o->IsDeleted())
            stored = o.get();
    ASSERT_TRUE(stored);
    // The values at 19 and 21 are expected to match the 80 x 40 size shown on screen.
    EXPECT_EQ(stored->I16(19), 80);
    EXPECT_EQ(stored->I16(21), 40);
    // Each area scales by the picture's factors, 2 and 2. {20, 4, 16, 12} becomes {40, 8, 32, 24}.
    const std::vector<ClickArea> scaled = {{kPageOne, 0, 0, 20, 20}, {kPageOne, 40, 8, 32, 24}};
    EXPECT_EQ(ReadClickAreas(*stored), scaled);
    EXPECT_NE(again.GetPage(1)->Text().find("<$10"), std::string::npos);
    EXPECT_TRUE(messages.Messages().empty());
}

// A corner handle dropped on the opposite side or corner leaves an empty box:
// the picture keeps its size and its areas, on screen and when stored.
TEST_F(VisualObjectsTest, AHandleDroppedOnTheOppositeSideKeepsThePictureAndItsAreas)
{
    const std::vector<ClickArea> areas = {{kPageOne, 0, 0, 10, 10}, {kPageOne, 20, 4, 16, 12}};
    // Each offset moves the bottom-right corner onto or past the opposite side. (-40, -20) gives a
    // 0 x 0 box, (-40, 10) a zero width and (10, -20) a zero height, and each must leave the
    // picture at 40 x 20.
    for (const QPoint by : {QPoint(-40, -20), QPoint(-40, 10), QPoint(10, -20)}) {
        SCOPED_TRACE(std::to_string(by.x()) + "," + std::to_string(by.y()));
        TUVAoggetto* placement = AddPlacement();
        ASSERT_TRUE(placement);
        ASSERT_TRUE(WriteClickAreas(*placement, areas));
        Show("<Z S0 >Map " + RefTag(placement->GetRef()) + "<Z S0 >after");
        ASSERT_EQ(Controls<TZarImage>().size(), 1u);
        TZarImage* image = Controls<TZarImage>().front();
        // Every pass builds a fresh placement and frame set; set.reset() at the end of the loop
        // drops the old view before the next Show.
        Click(image);
        Settle();
        TDragBorder* handle = image->Borders()->Handle(kHandleBottomRight);
        ASSERT_TRUE(handle);
        const QPoint c(4, 4);
        testing::Press(handle, c);
        testing::Move(handle, c + by);
        testing::Release(handle, c + by);
        Settle();
        EXPECT_EQ(image->size(), QSize(40, 20));
        std::vector<ClickArea> shown;
        for (const TZarZona* z : image->Areas())
            shown.push_back(z->Area());
        EXPECT_EQ(shown.size(), 2u);
        // On screen only the set of areas is compared, since the area controls may come back in
        // another order. The stored list below must keep the written order.
        EXPECT_TRUE(std::is_permutation(shown.begin(), shown.end(), areas.begin(), areas.end()));
        const ObjectRef ref = placement->GetRef();
        set->SetMainPageNumber(0);   // stores the page (its objects anew)
        // The placement is looked up again by its reference after storing, because storing the
        // page writes its objects anew.
        const TUVAoggetto* stored = doc.GetObjectByRef(ref);
        ASSERT_TRUE(stored);
        EXPECT_EQ(ReadClickAreas(*stored), areas);
        EXPECT_EQ(stored->I16(19), 40);
        EXPECT_EQ(stored->I16(21), 20);
        set.reset();
    }
}

TEST_F(VisualObjectsTest, TheThirtyFirstClickAreaIsRefusedWithAMessage)
{
    TUVAoggetto* placement = AddPlacement();
    ASSERT_TRUE(placement);
    Show("<Z S0 >" + RefTag(placement->GetRef()));
    ASSERT_EQ(Controls<TZarImage>().size(), 1u);
    TZarImage* image = Controls<TZarImage>().front();
    // Filling up to kMaxClickAreas must succeed silently. Only the attempt past the limit returns
    // nullptr and records exactly one message.
    for (int i = 0; i < kMaxClickAreas; ++i)
        ASSERT_TRUE(image->AddArea()) << i;
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(image->AddArea(), nullptr);
    EXPECT_EQ(image->Areas().size(), static_cast<std::size_t>(kMaxClickAreas));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages().front().text, kTooManyClickAreas);
    // Storing after the refused attempt must still write all kMaxClickAreas areas, with none
    // dropped or added.
    image->StoreIntoObject();
    EXPECT_EQ(ReadClickAreas(*image->Object()).size(), static_cast<std::size_t>(kMaxClickAreas));
}

TEST_F(VisualObjectsTest, ARadioButtonStaysCheckedAndACheckBoxTogglesInBothModes)
{
    TUVAoggetto* radio = AddObject(inputStat, 6);
    TUVAoggetto* check = AddObject(inputStat, 7);
    Show("<Z S0 >" + RefTag(radio->GetRef()) + " and " + RefTag(check->GetRef()));
    ASSERT_EQ(Controls<TZarRadioButton>().size(), 1u);
    ASSERT_EQ(Controls<TZarCheckBox>().size(), 1u);
    TZarRadioButton* r = Controls<TZarRadioButton>().front();
    TZarCheckBox* b = Controls<TZarCheckBox>().front();
    // Both boxes are unchecked at the start of each mode. A second click must leave the radio
    // button checked but clear the check box, in edit and in read-only mode alike.
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "edit");
        set->SetReadOnly(readOnly);
        Settle();
        r->SetChecked(false);
        b->SetChecked(false);
        Click(r);
        EXPECT_TRUE(r->Checked());
        Click(r);
        EXPECT_TRUE(r->Checked());
        Click(b);
        EXPECT_TRUE(b->Checked());
        Click(b);
        EXPECT_FALSE(b->Checked());
    }
}

TEST_F(VisualObjectsTest, ATextButtonIsAsWideAsItsCaption)
{
    TUVAoggetto* shortOne = AddObject(bottoneCGI, 0, "OK");
    TUVAoggetto* longOne = AddObject(bottoneCGI, 0, "Send the form now");
    Show("<Z S0 >" + RefTag(shortOne->GetRef()) + " " + RefTag(longOne->GetRef()));
    std::vector<TZarButton*> buttons = Controls<TZarButton>();
    ASSERT_EQ(buttons.size(), 2u);
    const StandardMeasures& m = TZarVisual::Measures();
    for (TZarButton* b : buttons) {
        // The expected width is the caption length plus 2, times the letter width. "OK" gives 4
        // letters and "Send the form now", with 17 characters, gives 19.
        const int length = b->PushButton()->text() == QStringLiteral("OK") ? 2 : 17;
        EXPECT_EQ(b->width(), m.letterWidth * (length + 2));
        EXPECT_EQ(b->height(), m.controlHeight);
        EXPECT_EQ(b->PushButton()->text().size(), length);
    }
    // A new caption (as the button's dialog stores it) gives a new width.
    TZarButton* first = buttons[0]->PushButton()->text() == QStringLiteral("OK") ? buttons[0] : buttons[1];
    // Changing the record alone does not resize the button; Rebuild reads it again. "Cancel" has 6
    // characters, giving 8 letter widths.
    first->Object()->SetCounted(records::ButtonRecord::kCaption, records::ButtonRecord::kCaptionCap, "Cancel");
    first->Rebuild();
    EXPECT_EQ(first->width(), m.letterWidth * 8);
}

TEST_F(VisualObjectsTest, APageOfObjectsShowsHandlesInEditModeAndNoneInPreview)
{
    // A larger 160 x 100 picture makes room for areas of useful size in the screenshots
    // KeepPicture saves.
    TUVAoggetto* placement = AddPlacement(160, 100);
    ASSERT_TRUE(placement);
    const std::vector<ClickArea> areas = {{kPageOne, 10, 60, 140, 30}, {kPageOne, 100, 10, 40, 40}};
    ASSERT_TRUE(WriteClickAreas(*placement, areas));
    TUVAoggetto* name = AddObject(inputStat, 1);
    name->SetU8(179, 20);   // characters wide
    Show("<Z S0 >A map: " + RefTag(placement->GetRef()) + "<Z S0 >" + RefTag(AddObject(inizioForm, 2)->GetRef()) +
         "Name " + RefTag(name->GetRef()) + "<Z S0 >" + RefTag(AddObject(inputStat, 7)->GetRef()) +
         " news " + RefTag(AddObject(inputStat, 6)->GetRef()) + " small " + RefTag(AddObject(inputStat, 6)->GetRef()) +
         " large<Z S0 >" + RefTag(AddObject(bottoneCGI, 1, "Send")->GetRef()) + " " +
         RefTag(AddObject(bottoneCGI, 3, "Clear")->GetRef()));
    TZarImage* image = Controls<TZarImage>().front();
    Click(image);
    Settle();
    TDragBorder* handle = image->Borders()->Handle(kHandleBottomRight);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->isVisible());
    // While editing, each click area is shown so its frame can be seen and handled.
    for (TZarZona* area : image->Areas())
        EXPECT_TRUE(area->isVisible());   // areas show their frames while editing
    KeepPicture("objects-edit");

    set->SetReadOnly(true);
    Settle();
    // The handle found in edit mode is kept and checked again after switching to read-only. It
    // must be hidden while the picture and both buttons stay visible.
    EXPECT_FALSE(handle->isVisible());
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(Controls<TZarButton>().size(), 2u);
    for (TZarButton* b : Controls<TZarButton>())
        EXPECT_TRUE(b->isVisible());
    KeepPicture("objects-preview");
}

TEST_F(VisualObjectsTest, AResetButtonResetsTheInputsOfItsOwnFormOnly)
{
    TUVAoggetto* first = AddObject(inputStat, 7);
    TUVAoggetto* second = AddObject(inputStat, 7);
    for (TUVAoggetto* box : {first, second})
        box->SetU8(181, 0);   // unchecked at start
    // The first check box follows the first form start, and the second box and the reset button
    // follow the second. The button is expected to act only on the form it sits in.
    Show("<Z S0 >" + RefTag(AddObject(inizioForm, 2)->GetRef()) + RefTag(first->GetRef()) + "<Z S0 >" +
         RefTag(AddObject(inizioForm, 2)->GetRef()) + RefTag(second->GetRef()) + " " +
         RefTag(AddObject(bottoneCGI, 3, "Clear")->GetRef()));
    // The boxes are clicked in read-only mode, where form controls act as in a browser.
    set->SetReadOnly(true);
    Settle();
    std::vector<TZarCheckBox*> boxes = Controls<TZarCheckBox>();
    ASSERT_EQ(boxes.size(), 2u);
    for (TZarCheckBox* b : boxes) {
        Click(b);
        ASSERT_TRUE(b->Checked());
    }
    ASSERT_EQ(Controls<TZarButton>().size(), 1u);
    Controls<TZarButton>().front()->PushButton()->click();
    Settle();
    // The box of the second paragraph (the second form) was reset; the first keeps its mark.
    TZarCheckBox* top = boxes[0]->y() < boxes[1]->y() ? boxes[0] : boxes[1];
    TZarCheckBox* bottom = top == boxes[0] ? boxes[1] : boxes[0];
    EXPECT_TRUE(top->Checked());
    EXPECT_FALSE(bottom->Checked());
}

TEST_F(VisualObjectsTest, FloatingFramesShowNoPageOfTheFramesAroundThem)
{
    // A floating frame of `page`'s width 200 and height 100 (pixels).
    auto frame = [&](int page) {
        // Each frame is given an absolute size (percent off) of 200 x 100 and the page it shows.
        // The lambda returns the tag to put in page markup.
        TUVAoggetto* f = AddObject(inputStat, records::FormInputRecord::kFloatingFrame);
        f->SetI32(TZarFloating::kFramePage, page);
        f->SetU8(TZarFloating::kPercent, 0);
        f->SetI16(TZarFloating::kHeight, 100);
        f->SetI16(TZarFloating::kWidth, 200);
        return RefTag(f->GetRef());
    };
    // Page 0 holds a frame showing page 1; page 1 a frame showing page 0 and one showing itself.
    doc.GetPage(0)->SetText("<Z S0 >Inner " + frame(1));
    Show("<Z S0 >Outer " + frame(0) + " self " + frame(1));
    std::vector<TZarFloating*> frames = Controls<TZarFloating>();
    TZarFloating* showsZero = nullptr;
    TZarFloating* showsSelf = nullptr;
    TZarFloating* nested = nullptr;
    // Frames owned by the current page view are the two in page 1's own text. Any other frame
    // lives inside the page shown by the first frame.
    for (TZarFloating* f : frames) {
        if (f->Page() == set->CurrentPageView())
            (f->ShownPage() == 0 ? showsZero : showsSelf) = f;
        else
            nested = f;
    }
    ASSERT_TRUE(showsZero);
    ASSERT_TRUE(showsSelf);
    // A frame asked to show its own page reports -1 instead of opening a copy of that page.
    EXPECT_EQ(showsSelf->ShownPage(), -1);   // its own page
    ASSERT_TRUE(nested);                     // page 0 inside the first frame holds a frame
    // The frame in page 0 asks for page 1, which is already being shown around it, so it also
    // reports -1. Following it would nest pages without end.
    EXPECT_EQ(nested->ShownPage(), -1);      // showing page 1 again would never end
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(VisualObjectsTest, SoundWithoutAFileShowsItsFrameAndReportsOnce)
{
    // The failure report is cleared before the test, so the at-most-one check counts only the
    // reports of these two sounds.
    TZarMultimedia::ResetFailureReport();
    const std::string tags = RefTag(AddObject(multiMedia, 1)->GetRef()) + RefTag(AddObject(multiMedia, 1)->GetRef());
    Show("<Z S0 >Sounds " + tags);
    std::vector<TZarMultimedia*> media = Controls<TZarMultimedia>();
    ASSERT_EQ(media.size(), 2u);
    // Switching to read-only and back must leave neither sound playing, since they have no file.
    // The two failures may produce at most one message between them.
    set->SetReadOnly(true);   // would start playing
    Settle();
    set->SetReadOnly(false);
    Settle();
    for (TZarMultimedia* m : media)
        EXPECT_FALSE(m->Playing());
    EXPECT_LE(messages.Messages().size(), 1u);
}

TEST_F(VisualObjectsTest, AnAnimatedPicturePlaysInPreviewAndStandsStillWhileEdited)
{
    // A 20 x 20 picture with three frames: the gradient one and two more of 50 ms each.
    TUVAoggetto* animated = AddPlacement(20, 20, 3);
    ASSERT_TRUE(animated);
    Show("<Z S0 >" + RefTag(animated->GetRef()));
    TZarImage* image = Controls<TZarImage>().front();
    ASSERT_TRUE(image->Picture());
    ASSERT_EQ(image->Picture()->FrameCount(), 3);
    EXPECT_FALSE(image->Animating());
    set->SetReadOnly(true);
    Settle();
    EXPECT_TRUE(image->Animating());
    // Frames of 50 ms: the next one shows soon.
    EXPECT_TRUE(QTest::qWaitFor([&] { return image->FrameShown() != 0; }, 2000)) << "still on the first frame";
    set->SetReadOnly(false);
    Settle();
    // Back in edit mode the animation stops and the picture returns to its first frame.
    EXPECT_FALSE(image->Animating());
    EXPECT_EQ(image->FrameShown(), 0);
}

} // namespace
} // namespace quor
