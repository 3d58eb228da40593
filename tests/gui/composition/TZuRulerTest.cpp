// The ruler: marker drags and the values they give, limits, unit changes,
// events and the drag hint.
#include "GuiEvents.h"
#include "gui/composition/TInvertFeedback.h"
#include "gui/composition/TZuRuler.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

// 254 pixels per inch: one millimetre is exactly 10 pixels.
struct RulerFixture : ::testing::Test {
    // A 640x20 ruler along the top of a 700x300 form, with a 640x200 page below it at y 30 on
    // which the drag guide is drawn.
    QWidget form;
    QWidget* page = nullptr;
    TZuRuler* ruler = nullptr;
    std::vector<std::string> events;

    void SetUp() override
    {
        form.resize(700, 300);
        ruler = new TZuRuler(&form);
        ruler->setGeometry(0, 0, 640, 20);
        page = new QWidget(&form);
        page->setGeometry(0, 30, 640, 200);
        // Values are in millimetres: a left margin of 10 puts the left marker at 100 pixels, an
        // indent of 5 puts the first-line marker at 150, and a right margin of 10 puts the right
        // marker at 600 - 100 = 500.
        ruler->SetPixelsPerInch(254);
        // Markers are drawn 10 pixels in from the ruler's left edge, which is why Centre adds 10
        // to the shown position.
        ruler->SetWindowStartOfs(10);
        ruler->SetWindowSize(600); // 60 mm
        ruler->SetMargLeft(10);
        ruler->SetIndent(5);
        ruler->SetMargRight(10);
        ruler->OnIndentChangedAfterMove = [this](TZuRuler*) { events.push_back("indent"); };
        ruler->OnLeftChangedAfterMove = [this](TZuRuler*) { events.push_back("left"); };
        ruler->OnIAndLChangedAfterMove = [this](TZuRuler*) { events.push_back("i+l"); };
        ruler->OnRightChangedAfterMove = [this](TZuRuler*) { events.push_back("right"); };
        ruler->OnMoveStart = [this](TZuRuler*) { events.push_back("start"); };
        ruler->OnMoveStop = [this](TZuRuler*) { events.push_back("stop"); };
        // The page is the widget the guide line is drawn on while a marker is dragged.
        ruler->OnGetTarget = [this](TZuRuler*, QWidget*& t) { t = page; };
        form.show();
    }

    // Each marker has its own row: the first-line marker at the top, the box at y 14 and the
    // others at y 6. Adding 3 reaches the middle of the marker, and x is the window offset plus
    // the shown position.
    QPoint Centre(TZuRuler::MarkerId id) const
    {
        const int top = id == TZuRuler::kFirstLine ? 0 : id == TZuRuler::kBox ? 14 : 6;
        return {10 + ruler->Marker(id).ShownPosition(), top + 3};
    }

    // The ASSERT checks that the press picked the intended marker; it returns from Drag only, not
    // from the test.
    void Drag(TZuRuler::MarkerId id, int dx)
    {
        const QPoint p = Centre(id);
        testing::Press(ruler, p);
        ASSERT_EQ(ruler->Dragging(), id);
        testing::Move(ruler, p + QPoint(dx, 0));
        testing::Release(ruler, p + QPoint(dx, 0));
    }
};

// The box sits with the left marker at 100, the first line at 100 + 50, and the right marker at
// 500; a hit test at each centre returns that marker.
TEST_F(RulerFixture, ValuesPlaceTheMarkers)
{
    EXPECT_EQ(ruler->Marker(TZuRuler::kLeft).Position(), 100);
    EXPECT_EQ(ruler->Marker(TZuRuler::kBox).Position(), 100);
    EXPECT_EQ(ruler->Marker(TZuRuler::kFirstLine).Position(), 150);
    EXPECT_EQ(ruler->Marker(TZuRuler::kRight).Position(), 500);
    for (auto id : {TZuRuler::kFirstLine, TZuRuler::kLeft, TZuRuler::kBox, TZuRuler::kRight})
        EXPECT_EQ(ruler->MarkerAt(Centre(id)), id);
}

// The left marker moves from 100 to 150, a margin of 15 mm; the first-line marker stays at 150, so
// the indent becomes 0, and the box follows the left marker. The move is reported as a change of
// both indent and left.
TEST_F(RulerFixture, LeftMarkerMovesTheMarginAndKeepsTheFirstLine)
{
    Drag(TZuRuler::kLeft, 50); // 5 mm right
    EXPECT_NEAR(ruler->MargLeft(), 15, 1e-4);
    EXPECT_NEAR(ruler->Indent(), 0, 1e-4);
    EXPECT_EQ(ruler->Marker(TZuRuler::kFirstLine).Position(), 150);
    EXPECT_EQ(ruler->Marker(TZuRuler::kBox).Position(), 150);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "i+l", "stop"}));
}

// The box moves from 100 to 70, a margin of 7 mm; it carries the first-line marker with it, so the
// indent stays 5 and the first line lands at 120.
TEST_F(RulerFixture, BoxMovesBothIndentMarkers)
{
    Drag(TZuRuler::kBox, -30);
    EXPECT_NEAR(ruler->MargLeft(), 7, 1e-4);
    EXPECT_NEAR(ruler->Indent(), 5, 1e-4);
    EXPECT_EQ(ruler->Marker(TZuRuler::kFirstLine).Position(), 120);
    EXPECT_EQ(events.at(1), "left");
}

// The first line goes from 150 to 70, giving an indent of (70 - 100) / 10 = -3 mm. The right
// marker goes from 500 to 540, giving a margin of (600 - 540) / 10 = 6 mm.
TEST_F(RulerFixture, FirstLineAndRightMarkersSetIndentAndRightMargin)
{
    Drag(TZuRuler::kFirstLine, -80); // to 70: 3 mm left of the left indent
    EXPECT_NEAR(ruler->Indent(), -3, 1e-4);
    EXPECT_NEAR(ruler->MargLeft(), 10, 1e-4);
    Drag(TZuRuler::kRight, 40);
    EXPECT_NEAR(ruler->MargRight(), 6, 1e-4);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "indent", "stop", "start", "right", "stop"}));
}

// The right marker would reach 50 but stops at the first line, 150, leaving a margin of (600 -
// 150) / 10 = 45. The left marker would reach 300 but stops at the right marker, 150. The box
// would go to -400 but stops at 0, a margin of 0.
TEST_F(RulerFixture, MarkersStopAtEachOther)
{
    Drag(TZuRuler::kRight, -450); // may not pass the first-line marker at 150
    EXPECT_EQ(ruler->Marker(TZuRuler::kRight).Position(), 150);
    EXPECT_NEAR(ruler->MargRight(), 45, 1e-4);
    Drag(TZuRuler::kLeft, 200); // may not pass the right marker
    EXPECT_EQ(ruler->Marker(TZuRuler::kLeft).Position(), 150);
    Drag(TZuRuler::kBox, -500); // stops at the window start
    EXPECT_NEAR(ruler->MargLeft(), 0, 1e-4);
}

// An indent of -15 puts the first line at 100 - 150 = -50, so the marker is drawn at 0 and
// flagged. A double click brings it back to 0, an indent of (0 - 100) / 10 = -10, and only the
// indent event fires, with no start or stop.
TEST_F(RulerFixture, OutOfRangeMarkerComesBackOnDoubleClick)
{
    ruler->SetIndent(-15); // first line at -50: left of the window
    const TZuMarker& first = ruler->Marker(TZuRuler::kFirstLine);
    EXPECT_TRUE(first.OutOfRange());
    EXPECT_EQ(first.ShownPosition(), 0);
    testing::DoubleClick(ruler, Centre(TZuRuler::kFirstLine));
    EXPECT_FALSE(first.OutOfRange());
    EXPECT_NEAR(ruler->Indent(), -10, 1e-4);
    EXPECT_EQ(events, (std::vector<std::string>{"indent"}));
}

// The left marker is dragged from 100 to 120; on the page the guide stands at 120 plus the
// 10-pixel offset, spans the full 200-pixel height, and exists only while the button is down.
TEST_F(RulerFixture, GuideAndHintShowWhileDragging)
{
    const QPoint p = Centre(TZuRuler::kLeft);
    testing::Press(ruler, p);
    testing::Move(ruler, p + QPoint(20, 0));
    auto guides = page->findChildren<TInvertFeedback*>();
    ASSERT_EQ(guides.size(), 1);
    EXPECT_EQ(guides.front()->FeedbackRect(), QRect(130, 0, 1, 200));
    // The hint text is compared literally.
    EXPECT_EQ(ruler->HintText(), QStringLiteral("3  [12:10]"));
    testing::Release(ruler, p + QPoint(20, 0));
    EXPECT_TRUE(page->findChildren<TInvertFeedback*>().isEmpty());
}

// Changing the unit rescales the stored values: 10 mm becomes 1.0 cm and 5 mm 0.5 cm, then 1.0 cm
// becomes 100 pixels at 254 per inch, while the markers keep their pixel positions.
TEST_F(RulerFixture, UnitChangeConvertsTheValues)
{
    ruler->SetUnitOfMeasure(TZuUnitOfMeasure::umCentimetres);
    EXPECT_NEAR(ruler->MargLeft(), 1.0, 1e-4);
    EXPECT_NEAR(ruler->Indent(), 0.5, 1e-4);
    ruler->SetUnitOfMeasure(TZuUnitOfMeasure::umPixel);
    EXPECT_NEAR(ruler->MargLeft(), 100, 1e-3);
    EXPECT_EQ(ruler->Marker(TZuRuler::kFirstLine).Position(), 150); // markers stay put
}

// At 96 pixels per inch a centimetre ruler ticks every millimetre, 96 / 25.4 pixels; the
// inch-based units tick every 96 / 10 pixels cut down to 9; pixels tick every 10.
TEST(RulerScale, TickStepAndLabelFactorByUnit)
{
    TZuRuler r;
    r.SetPixelsPerInch(96);
    struct Case { TZuUnitOfMeasure unit; double step; int factor; };
    const Case cases[] = {
        {TZuUnitOfMeasure::umCentimetres, 96 / 25.4, 1},
        {TZuUnitOfMeasure::umMillimeters, 96 / 25.4, 10},
        {TZuUnitOfMeasure::umInches, 9, 1}, // whole pixels: 96 / 10
        {TZuUnitOfMeasure::umPoints, 9, 72},
        {TZuUnitOfMeasure::umPica, 9, 12},
        {TZuUnitOfMeasure::umPixel, 10, 100},
    };
    for (const auto& c : cases) {
        r.SetUnitOfMeasure(c.unit);
        EXPECT_NEAR(r.TickStep(), c.step, 1e-9) << static_cast<int>(c.unit);
        EXPECT_EQ(r.LabelFactor(), c.factor);
    }
    // Pixels are the last unit set, so 50 is the pixel step once a division count of 1 has been
    // raised to 2.
    r.SetDivisions(1); // counts as 2
    EXPECT_EQ(r.TickStep(), 50);
}

} // namespace
} // namespace quor
