// The page editor on the offscreen platform: pages in frames, frame maps and
// layout files, links and the history, and storing or dropping what was typed.
#include "core/base/RecordingMessages.h"
#include "core/composition/frames/FrameLayoutFile.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/frames/TUVAFrame.h"
#include "gui/composition/frames/TUVApage.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/FrameMapRecord.h"
#include "gui/textengine/TUVAbox.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace quor {
namespace {

// Builds a document of four pages. Each page holds a heading line and a link to the next page,
// wrapping around from page 3 to page 0, and a frame set edits the document with SaveOnExit on.
class FrameSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.NewDocument();
        // The recorder collects every message so tests can check their texts, and it supplies
        // queued answers to questions.
        doc.SetMessages(&messages);
        for (int i = 0; i < 4; ++i) {
            auto page = std::make_unique<TUVAtesto>(&doc);
            page->Clear();
            page->MarkInUse();
            // (i + 1) % 4 makes the links circular: page 0 links to 1, and page 3 links back to 0.
            page->SetText("<Z S0 >Text " + std::to_string(i) + "<Z S0 >" + RefTag((i + 1) % 4) + "go<%>");
            doc.Register(std::move(page));
        }
        // The document is marked unmodified after it is built, so a later Modified() comes only
        // from what the frame set stored.
        doc.SetModified(false);
        set = std::make_unique<TInsiemeCornici>();
        set->resize(600, 400);
        set->SetLinkedUVAset(&doc);
        set->SaveOnExit = true;
        set->show();
    }
    // The frame set is destroyed before the document, and any events posted while it goes are
    // handled while the document still exists.
    void TearDown() override
    {
        set.reset();
        QApplication::processEvents();
    }
    // Three passes let work posted by events handled in an earlier pass also run, such as posted
    // page changes and layouts.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // Root split into columns: a 25% left frame showing `left`, the rest showing `right`.
    static std::unique_ptr<TNonVisCornice> TwoColumns(int left, int right)
    {
        auto root = std::make_unique<TNonVisCornice>();
        root->record.id = 1;
        root->record.name = "Pag0";
        root->record.placement = 0;   // columns
        auto a = std::make_unique<TNonVisCornice>();
        a->record.id = 2;
        a->record.name = "Frame00000A";
        a->record.placement = 1;
        a->record.percent = 25;
        a->record.page = left;
        auto b = std::make_unique<TNonVisCornice>();
        b->record.id = 3;
        b->record.name = "Frame00000B";
        b->record.placement = 5;
        b->record.sizeKind = fsRest;
        b->record.page = right;
        root->children.push_back(std::move(a));
        root->children.push_back(std::move(b));
        return root;
    }
    // The caret goes to the start, so typed text becomes a prefix: "New " before "Text 1" is
    // stored as "<Z S0 >New Text 1".
    void Type(TUVAbox* box, const QString& text)
    {
        box->setFocus();
        box->Editor().SetCaret(0, 0);
        QTest::keyClicks(box, text);
    }
    // The text stored in the document, not what the editor currently shows.
    std::string PageText(int i) { return doc.GetPage(i)->Text(); }

    // doc is declared before set, so even without TearDown the frame set would be destroyed first.
    TUVAset doc;
    RecordingMessages messages;
    std::unique_ptr<TInsiemeCornici> set;
};

// A page shown alone gets a single view whose root frame is named after the page number. The text
// typed there reaches the document only when another page is shown.
TEST_F(FrameSetTest, ShowsAPageAloneAndStoresWhatWasTypedOnLeaving)
{
    set->SetMainPageNumber(1);
    ASSERT_EQ(set->PageViews().size(), 1u);
    EXPECT_EQ(set->RootFrame()->Record().name, "Pag1");
    TUVAbox* box = set->CurrentBox();
    ASSERT_TRUE(box);
    Type(box, QStringLiteral("New "));
    EXPECT_TRUE(set->PageModified());
    set->SetMainPageNumber(2);
    EXPECT_EQ(PageText(1).substr(0, 15), "<Z S0 >New Text");
    EXPECT_TRUE(doc.Modified());

    // Without SaveOnExit the changes are dropped.
    set->SaveOnExit = false;
    Type(set->CurrentBox(), QStringLiteral("Gone "));
    set->SetMainPageNumber(3);
    // With SaveOnExit off, leaving drops the typing without asking, so no message is recorded.
    EXPECT_EQ(PageText(2).find("Gone"), std::string::npos);
    EXPECT_TRUE(messages.Messages().empty());
}

// Only typed changes are stored; switching pages with nothing typed writes nothing back.
TEST_F(FrameSetTest, BrowsingWithoutChangesLeavesTheHypertextUnmodified)
{
    set->SetMainPageNumber(0);
    set->SetMainPageNumber(1);
    set->SetMainPageNumber(0);
    EXPECT_FALSE(doc.Modified());
}

// An unknown number raises OnUnknownPage with that number and leaves nothing shown; the frame set
// itself adds no page, so the count of pages stays at four.
TEST_F(FrameSetTest, UnknownPageNumberShowsNothingAndOnlyTheDocumentMakesPages)
{
    set->SetMainPageNumber(1);
    std::vector<int> asked;
    QObject::connect(set.get(), &TUVACustomFrameSet::OnUnknownPage, [&](int page) { asked.push_back(page); });
    set->SetMainPageNumber(77);
    EXPECT_EQ(asked, std::vector<int>{77});
    EXPECT_EQ(set->MainPageNumber(), -1);
    EXPECT_EQ(set->RootFrame(), nullptr);
    EXPECT_EQ(doc.ObjectCount(testoHtml), 4);   // the page editor registered nothing
    EXPECT_FALSE(doc.Modified());

    // A host that has the document make a page shows that one.
    QObject::connect(set.get(), &TUVACustomFrameSet::OnUnknownPage,
                     [&](int) { set->SetMainPageNumber(doc.AddNewPage()); });
    set->SetMainPageNumber(77);
    EXPECT_EQ(set->MainPageNumber(), 4);
    ASSERT_TRUE(doc.GetPage(4));
    set->SetMainPageNumber(-1);
    EXPECT_EQ(set->RootFrame(), nullptr);
    EXPECT_EQ(set->MainPageNumber(), -1);
}

// The page change and the link activation are only posted. DropPages runs before they are
// delivered, so after Settle nothing is shown and OnDoLink never fires.
TEST_F(FrameSetTest, WorkPostedBeforeThePagesAreDroppedIsNotDone)
{
    set->SetMainPageNumber(0);
    TUVAbox* box = set->CurrentBox();
    ASSERT_TRUE(box);
    // CaretAt(1, 1) lands inside the link paragraph that follows the heading line.
    const int link = box->LinkAt(box->Model().CaretAt(1, 1));   // to page 1
    ASSERT_NE(link, -1);
    int linked = 0;
    QObject::connect(set.get(), &TUVACustomFrameSet::OnDoLink, [&](QWidget*, TUVAoggetto*) { ++linked; });
    set->PostGoToPage(2);
    set->PostLinkActivation(box, link);
    set->DropPages();
    Settle();
    EXPECT_EQ(set->MainPageNumber(), -1);
    EXPECT_EQ(set->RootFrame(), nullptr);
    EXPECT_EQ(linked, 0);
}

// A layout loaded from bytes replaces the single frame with two columns showing pages 2 and 3.
// Leaving stores both the typed page and the frame map; coming back rebuilds the same frames;
// saving the layout again gives root plus two children, three frames in all.
TEST_F(FrameSetTest, LoadedLayoutIsWrittenBackAsTheFrameMapAndShownAgain)
{
    set->SetMainPageNumber(0);
    ASSERT_TRUE(set->LoadFrameLayout(FrameLayoutFile::Write(*TwoColumns(2, 3)), 0));
    Settle();
    ASSERT_EQ(set->PageViews().size(), 2u);
    EXPECT_TRUE(set->FramesModified());
    const auto views = set->PageViews();
    EXPECT_EQ(views[0]->PageIndex(), 2);
    EXPECT_EQ(views[1]->PageIndex(), 3);
    const int leftWidth = set->RootFrame()->Children()[0]->width();
    // The 10-pixel creation bar and the 3-pixel splitter come off the 600-pixel width before the
    // 25% is taken: 587 / 4 is about 146.
    EXPECT_NEAR(leftWidth, (600 - 10 - 3) / 4, 1);   // after the left creation bar and the splitter
    Type(views[1]->Box(), QStringLiteral("R "));

    // The map is stored under page 0, the page the layout was loaded for, with 58-byte frame
    // records.
    set->SetMainPageNumber(1);   // leaving stores the pages and the map
    TUVAoggetto* map = doc.GetPageFrameSet(0);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->I32(records::FrameMapRecord::kFrameRecordSize), 58);
    EXPECT_EQ(PageText(3).substr(0, 13), "<Z S0 >R Text");

    set->SetMainPageNumber(0);   // the frames come back with their names and sizes
    Settle();
    ASSERT_EQ(set->PageViews().size(), 2u);
    const auto& children = set->RootFrame()->Children();
    EXPECT_EQ(children[0]->Record().name, "Frame00000A");
    EXPECT_EQ(children[1]->Record().name, "Frame00000B");
    EXPECT_EQ(children[0]->width(), leftWidth);
    EXPECT_NE(set->PageViews()[1]->Box()->SaveText().find("R Text"), std::string::npos);

    std::vector<std::uint8_t> saved;
    ASSERT_TRUE(set->SaveFrameLayout(saved, 1));
    const auto back = FrameLayoutFile::Read(saved);
    ASSERT_TRUE(back.root);
    EXPECT_EQ(back.root->FrameCount(), 3);
    EXPECT_EQ(back.root->children[0]->record.page, 2);
}

// Malformed bytes are reported once and leave the single view; an empty buffer fails without a
// message.
TEST_F(FrameSetTest, BadLayoutsAndMapsAreReported)
{
    set->SetMainPageNumber(0);
    const std::vector<std::uint8_t> notALayout = {1, 2, 3, 4, 58, 0, 0, 0};
    EXPECT_FALSE(set->LoadFrameLayout(notALayout, 0));
    ASSERT_EQ(messages.Texts(), (std::vector<std::string>{"File format error!"}));
    EXPECT_EQ(set->PageViews().size(), 1u);
    EXPECT_FALSE(set->LoadFrameLayout({}, 0));   // empty: nothing, silently
    EXPECT_EQ(messages.Messages().size(), 1u);

    // A page whose map object holds no data falls back to a single frame.
    auto map = TUVAoggetto::CreateCleared(&doc, mappaFrame);
    map->MarkInUse();
    TUVAoggetto* m = doc.Register(std::move(map));
    // Setting the page's frame-hosting field to the empty map's index makes page 2 open through
    // that map, which is reported and falls back to one frame.
    doc.GetPage(2)->SetI32(page::kFrameHosting, m->Index());
    set->SetMainPageNumber(2);
    EXPECT_EQ(messages.Texts().back(), "Map problem.");
    EXPECT_EQ(set->PageViews().size(), 1u);

    // With no page shown there is no layout to save, so SaveFrameLayout fails with a message.
    set->SetMainPageNumber(-1);
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(set->SaveFrameLayout(out, 0));
    EXPECT_EQ(messages.Texts().back(), "Errore in salvataggio frames.");
}

// In a read-only set with AutoJump, activating the link on page 0 is posted and shows page 1 only
// after Settle, pushes 0 onto the history and tells OnDoLink the link object.
TEST_F(FrameSetTest, LinksFollowedInPreviewPushTheHistory)
{
    set->AutoJump = true;
    set->SetReadOnly(true);
    set->SetMainPageNumber(0);
    std::vector<int> linked;
    QObject::connect(set.get(), &TUVACustomFrameSet::OnDoLink, [&](QWidget*, TUVAoggetto* link) {
        linked.push_back(link ? link->Index() : -1);
    });
    TUVAbox* box = set->CurrentBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->ReadOnly());
    const int link = box->LinkAt(box->Model().CaretAt(1, 1));
    ASSERT_EQ(link, 1);
    set->PostLinkActivation(box, link);
    EXPECT_EQ(set->MainPageNumber(), 0);   // delivered after the current event
    Settle();
    EXPECT_EQ(set->MainPageNumber(), 1);
    EXPECT_EQ(set->History(), (std::vector<int>{0}));
    EXPECT_EQ(linked, (std::vector<int>{1}));

    // HistoryShowTop reads the top without popping it; HistoryGoBack pops it, and on an empty
    // history it returns the current page, here 0.
    EXPECT_EQ(set->HistoryShowTop(), 0);
    EXPECT_EQ(set->History().size(), 1u);
    set->SetMainPageNumber(3);
    EXPECT_EQ(set->HistoryGoBack(), 0);
    EXPECT_TRUE(set->History().empty());
    EXPECT_EQ(set->HistoryGoBack(), 0);   // an empty history keeps the page
}

// An image object is placed in page 1's text; the page opens editable, and the object becomes one
// character at index 9, right after the nine characters of "Picture: ". Its record is as wide as
// its control.
TEST_F(FrameSetTest, PagesWithObjectsOpenEditableAndStoreTheirObjectsBack)
{
    auto placement = TUVAoggetto::CreateCleared(&doc, immagineNew);
    placement->MarkInUse();
    placement->SetI16(19, 40);
    placement->SetI16(21, 30);
    TUVAoggetto* placed = doc.Register(std::move(placement));
    const std::string text = "<Z S0 >Picture: " + RefTag(placed->GetRef()) + "<Z S0 >after";
    doc.GetPage(1)->SetText(text);
    set->SetMainPageNumber(1);
    TUVApage* view = set->CurrentPageView();
    ASSERT_TRUE(view);
    TUVAbox* box = view->Box();
    EXPECT_FALSE(box->ReadOnly());
    // The object stands in the text as one character with a control of its own.
    const EmbeddedObject* object = box->Model().At(0).ObjectAt(9);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->control, nullptr);
    EXPECT_EQ(box->Model().At(0).Records()[9].width, object->control->Width());
    Type(box, QStringLiteral("New "));
    set->SetMainPageNumber(0);

    // After the typing, the stored text still refers to an object: the eight hex digits after "<$"
    // give a reference to a live object that keeps the field set before.
    const std::string stored = PageText(1);
    EXPECT_EQ(stored.rfind("<Z S0 >New Picture: <$10", 0), 0u) << stored;
    const auto tag = stored.find("<$10");
    const auto ref = ParseRefHex(std::string_view(stored).substr(tag + 2, 8));
    ASSERT_TRUE(ref);
    const TUVAoggetto* kept = doc.GetObjectByRef(*ref);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->IsDeleted());
    EXPECT_EQ(kept->I16(19), 40);
    EXPECT_TRUE(messages.Messages().empty());
}

// A two-row, one-column table sits between two paragraphs. The model holds it as one paragraph, so
// there are three, and editing the text around it must store the cell texts back unchanged.
TEST_F(FrameSetTest, ATableKeepsItsCellTextsWhenThePageAroundItIsEdited)
{
    auto table = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
    table->MarkInUse();
    table->SetU8(93, 2);   // rows
    table->SetU8(94, 1);   // columns
    TUVAoggetto* placed = doc.Register(std::move(table));
    doc.GetPage(1)->SetText("<Z S0 >Before<Z S0 >" + RefTag(placed->GetRef()) + "<Z S1 >first cell<T><Z S1 >second<T>" +
                            "<Z S0 >after");
    set->SetMainPageNumber(1);
    TUVAbox* box = set->CurrentBox();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->ReadOnly());
    ASSERT_EQ(box->Model().Count(), 3);
    EXPECT_EQ(box->Model().At(2).Text(), "after");
    Type(box, QStringLiteral("Text "));
    set->SetMainPageNumber(0);
    const std::string stored = PageText(1);
    EXPECT_NE(stored.find("<Z S0 >Text Before<Z S0 ><$08"), std::string::npos) << stored;
    EXPECT_NE(stored.find("first cell<T><Z S1 >second<T><Z S0 >after"), std::string::npos) << stored;
}

} // namespace
} // namespace quor

namespace quor {
namespace {

// The same four-page document and frame set, used for tests that change the frames themselves.
class FrameEditingTest : public FrameSetTest {};

// Splitting the root into rows at 120 gives a new page in the top frame and moves page 0 into the
// second frame. The new frame's name is "Frame" followed by six more characters. After the set
// leaves and comes back, the name, the height and the typed text are all still there.
TEST_F(FrameEditingTest, SplitPageIsShownAgainWithTheSameFrames)
{
    set->SetMainPageNumber(0);
    TUVAFrame* root = set->RootFrame();
    ASSERT_TRUE(set->SplitFrame(root, true, 120));
    Settle();
    ASSERT_EQ(root->Children().size(), 2u);
    const int topHeight = root->Children()[0]->height();
    EXPECT_NEAR(topHeight, 120, 1);   // kept as a percent of the free height
    const std::string topName = root->Children()[0]->Record().name;
    EXPECT_EQ(topName.rfind("Frame", 0), 0u);
    EXPECT_EQ(topName.size(), 11u);
    ASSERT_EQ(set->PageViews().size(), 2u);
    EXPECT_TRUE(set->PageViews()[0]->IsNewPage());
    EXPECT_EQ(set->PageViews()[1]->PageIndex(), 0);   // the page moved into the second frame
    Type(set->PageViews()[0]->Box(), QStringLiteral("Top"));

    // The other direction on a split root is refused.
    EXPECT_FALSE(set->SplitFrame(root, false, 50));
    EXPECT_EQ(messages.Texts().back(), "?");

    set->SetMainPageNumber(1);
    set->SetMainPageNumber(0);
    Settle();
    root = set->RootFrame();
    ASSERT_EQ(root->Children().size(), 2u);
    EXPECT_EQ(root->Children()[0]->Record().name, topName);
    EXPECT_EQ(root->Children()[0]->height(), topHeight);
    EXPECT_NE(set->PageViews()[0]->Box()->SaveText().find("Top"), std::string::npos);
    EXPECT_NE(set->PageViews()[1]->Box()->SaveText().find("Text 0"), std::string::npos);
}

// Splitting into columns at 100 puts a new page on the left. The typed draft makes the set ask
// before deleting, and the queued No drops that page. The root collapses back to a leaf showing
// page 0, and it stays that way after the set leaves and comes back.
TEST_F(FrameEditingTest, DeletingOneOfTwoFramesCollapsesTheParent)
{
    set->SetMainPageNumber(0);
    TUVAFrame* root = set->RootFrame();
    ASSERT_TRUE(set->SplitFrame(root, false, 100));
    Settle();
    TUVAFrame* left = root->Children()[0];
    Type(set->PageViews()[0]->Box(), QStringLiteral("Draft"));
    messages.QueueAnswer(Answer::No);   // the new page with changes is dropped
    const int pagesBefore = doc.ObjectCount(testoHtml);
    ASSERT_TRUE(set->DeleteFrame(left));
    Settle();
    EXPECT_EQ(messages.Texts().back().rfind("Save deleted frame?\n", 0), 0u);
    EXPECT_TRUE(root->IsLeaf());
    ASSERT_EQ(set->PageViews().size(), 1u);
    EXPECT_EQ(set->PageViews()[0]->PageIndex(), 0);
    EXPECT_EQ(doc.ObjectCount(testoHtml), pagesBefore);

    // Shown again, the page has no frames any more.
    set->SetMainPageNumber(1);
    set->SetMainPageNumber(0);
    EXPECT_TRUE(set->RootFrame()->IsLeaf());
}

// A frame with children cannot be deleted, and neither can a frame whose sibling has been split;
// both refusals are reported and leave the tree as it was.
TEST_F(FrameEditingTest, FramesWithChildrenOrBesideSplitFramesStay)
{
    set->SetMainPageNumber(0);
    TUVAFrame* root = set->RootFrame();
    ASSERT_TRUE(set->SplitFrame(root, true, 150));
    Settle();
    TUVAFrame* bottom = root->Children()[1];
    ASSERT_TRUE(set->SplitFrame(bottom, false, 200));   // a rest frame splits into columns
    Settle();
    EXPECT_FALSE(set->DeleteFrame(bottom));
    EXPECT_EQ(messages.Texts().back(), "You should delete children before!");
    EXPECT_EQ(bottom->Record().pixels, 60);
    EXPECT_FALSE(set->DeleteFrame(root->Children()[0]));
    EXPECT_EQ(messages.Texts().back(), "You should modify another frame before.");
    EXPECT_EQ(root->Children().size(), 2u);
    // A stored page in a deleted frame is kept without asking.
    TUVAFrame* right = bottom->Children()[1];
    const std::size_t asked = messages.Messages().size();
    ASSERT_TRUE(set->DeleteFrame(bottom->Children()[0]));
    Settle();
    EXPECT_EQ(messages.Messages().size(), asked);   // the new page had no changes: dropped silently
    EXPECT_TRUE(bottom->IsLeaf());
    (void)right;
}

} // namespace
} // namespace quor

namespace quor {
namespace {

// The top creation bar makes a frame only from a long enough drag: 30 pixels makes nothing, while
// 100 pixels makes a top frame about 100 high and marks the frames as modified.
TEST_F(FrameEditingTest, DraggingTheTopCreationBarDownMakesAFrame)
{
    set->SetMainPageNumber(0);
    TUVAFrame* root = set->RootFrame();
    auto* bar = root->findChild<QWidget*>(QStringLiteral("TopCreationBar"));
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->isVisible());
    // A short drag (not more than four bar widths) makes nothing.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(50, 5));
    QTest::mouseMove(bar, QPoint(50, 35));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(50, 35));
    Settle();
    EXPECT_TRUE(root->IsLeaf());
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(50, 5));
    QTest::mouseMove(bar, QPoint(50, 105));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(50, 105));
    Settle();
    ASSERT_EQ(root->Children().size(), 2u);
    EXPECT_NEAR(root->Children()[0]->height(), 100, 1);
    EXPECT_TRUE(set->FramesModified());
    // Read-only frame sets show no creation bars.
    set->SetReadOnly(true);
    EXPECT_FALSE(bar->isVisible());
}

} // namespace
} // namespace quor
