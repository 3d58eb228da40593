// Splitter bars: dragging against each side, limits, refusal of undocked
// targets, and the stripes of creation bars.
#include "GuiEvents.h"
#include "gui/composition/TAlign.h"
#include "gui/composition/TTigerSplit.h"
#include "gui/composition/TUVASplit.h"
#include "gui/composition/TWZuSplit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quor {
namespace {

// Lays out a 400x300 parent with a target docked on one side, a 3-pixel splitter bar and a client
// widget filling the rest; events records the split callbacks in the order they fire.
struct SplitFixture : ::testing::Test {
    QWidget parent;
    QWidget* target = nullptr;
    QWidget* rest = nullptr;
    TWZuSplit* split = nullptr;
    std::vector<std::string> events;

    // The target is aligned before the bar takes it, and the callbacks are attached only after
    // ArrangeAligned, so events holds only what the later drags fire.
    void Build(TAlign align, int size)
    {
        parent.resize(400, 300);
        target = new QWidget(&parent);
        target->resize(size, size);
        SetControlAlign(target, align);
        split = new TWZuSplit(&parent);
        split->resize(3, 3);
        rest = new QWidget(&parent);
        SetControlAlign(rest, TAlign::alClient);
        // An ASSERT inside a void helper returns from Build only, so the calling test carries on
        // with whatever was built.
        ASSERT_TRUE(split->SetTargetControl(target));
        ArrangeAligned(&parent);
        split->OnBeginSplit = [this](TWZuSplit*) { events.push_back("begin"); };
        split->OnEndingSplit = [this](TWZuSplit*) { events.push_back("ending"); };
        split->OnEndSplit = [this](TWZuSplit*) { events.push_back("end"); };
        parent.show();
    }

    // Drags the bar by the given steps along its axis, then releases.
    void Drag(std::initializer_list<int> steps, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // (1,1) lies inside the 3x3 bar, so the press lands on the bar itself.
        const QPoint start(1, 1);
        testing::Press(split, start, mods);
        QPoint last = start;
        for (int s : steps) {
            // Each step is an absolute offset from the press point, not a delta from the previous
            // move: {20, 50} ends 50 pixels from the start. A vertical bar moves along x, a
            // horizontal one along y.
            last = split->IsVertical() ? start + QPoint(s, 0) : start + QPoint(0, s);
            testing::Move(split, last, mods);
        }
        // With no steps the release happens where the press did.
        testing::Release(split, last, mods);
    }
};

// 100 + 50 gives a width of 150; the bar follows to x 150, and the client starts after the 3-pixel
// bar at 153 with 400 - 153 = 247 left.
TEST_F(SplitFixture, LeftTargetGrowsWithTheOffsetAndNeighboursFollow)
{
    Build(TAlign::alLeft, 100);
    EXPECT_TRUE(split->IsVertical());
    EXPECT_EQ(split->geometry(), QRect(100, 0, 3, 300));
    Drag({20, 50});
    EXPECT_EQ(target->width(), 150);
    EXPECT_EQ(split->x(), 150);
    EXPECT_EQ(rest->geometry(), QRect(153, 0, 247, 300));
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "ending", "end"}));
}

// An 80-high bottom target starts at y 220; moving the bar down 30 leaves 80 - 30 = 50, starting
// at 250.
TEST_F(SplitFixture, BottomTargetShrinksWhenTheBarMovesDown)
{
    Build(TAlign::alBottom, 80);
    EXPECT_FALSE(split->IsVertical());
    Drag({30});
    EXPECT_EQ(target->height(), 50);
    EXPECT_EQ(target->y(), 250);
}

TEST_F(SplitFixture, LineStopsAtTheLimits)
{
    Build(TAlign::alLeft, 100);
    split->SetMintargetlimit(80);
    split->SetMaxTargetLimit(150); // at most 400 - 150 = 250
    Drag({-10, -20, -30, -60});    // 90, 80, then refused twice
    EXPECT_EQ(target->width(), 80);
    // The second drag starts from the width of 80 left by the first, so the offsets 100, 170 and
    // 200 ask for 180, 250 and 280.
    Drag({100, 170, 200}); // 180, 250, then 280 refused
    EXPECT_EQ(target->width(), 250);
}

// The shifted press starts no drag, and a bar made unsizeable shows the arrow cursor and ignores a
// plain drag, so no callback fires at all.
TEST_F(SplitFixture, OnlyAPlainLeftPressOnASizeableBarDrags)
{
    Build(TAlign::alLeft, 100);
    Drag({40}, Qt::ShiftModifier);
    EXPECT_EQ(target->width(), 100);
    split->SetSizeable(false);
    Drag({40});
    EXPECT_EQ(target->width(), 100);
    EXPECT_EQ(split->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(events.empty());
}

// The two bar kinds refuse an undocked target differently: TWZuSplit returns false and keeps no
// target, TUVASplit throws std::invalid_argument.
TEST(SplitTargets, UndockedTargetsAreRefused)
{
    QWidget parent;
    QWidget* loose = new QWidget(&parent);
    TWZuSplit plain(&parent);
    EXPECT_FALSE(plain.SetTargetControl(loose));
    EXPECT_EQ(plain.TargetControl(), nullptr);

    TUVASplit frames(&parent);
    try {
        frames.SetTargetControl(loose);
        // Reached only when SetTargetControl returned without throwing.
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "TargetControl's align must be left, right, top or bottom");
    }
}

// The parent is never arranged here, so the bar's place just below the 120-high top target and its
// vertical-split cursor come from SetTargetControl alone.
TEST(SplitTargets, FrameSplitterPlacesItselfAfterItsTarget)
{
    QWidget parent;
    QWidget* top = new QWidget(&parent);
    top->setGeometry(0, 0, 300, 120);
    SetControlAlign(top, TAlign::alTop);
    TUVASplit bar(&parent);
    bar.SetTargetControl(top);
    EXPECT_EQ(bar.y(), 120);
    EXPECT_EQ(bar.cursor().shape(), Qt::SplitVCursor);
}

// With the default step of 10 on a length of 100, the nine stripes start at 10; after SetTrucco(3)
// the last stripe sits at 93, a step of 25 leaves three stripes, and turning the tiger off leaves
// none.
TEST(TigerStripes, CountFollowsLengthAndLineStep)
{
    TTigerSplit bar;
    bar.resize(100, 6); // an undocked bar is horizontal
    EXPECT_EQ(bar.StripePositions().size(), 9u);
    EXPECT_EQ(bar.StripePositions().front(), 10);
    bar.SetTrucco(3);
    EXPECT_EQ(bar.StripePositions().back(), 93);
    bar.SetLineStep(0); // refused: the step must be positive
    EXPECT_EQ(bar.LineStep(), 10);
    bar.SetLineStep(25);
    EXPECT_EQ(bar.StripePositions().size(), 3u);
    bar.SetTiger(false);
    EXPECT_TRUE(bar.StripePositions().empty());
}

} // namespace
} // namespace quor
