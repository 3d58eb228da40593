// Click areas of image placements: stored slots, scaling and the 30-area limit.
#include "core/composition/objects/ClickAreas.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

// Each test gets its own cleared placement of kind immagineNew, marked in use.
std::unique_ptr<TUVAoggetto> Placement()
{
    auto p = TUVAoggetto::CreateCleared(nullptr, immagineNew);
    p->MarkInUse();
    return p;
}

// The arguments follow the ClickArea field order: link, left, top, width, height.
ClickArea Area(std::int32_t link, int left, int top, int width, int height)
{
    return ClickArea{link, left, top, width, height};
}

TEST(ClickAreas, AreWrittenFrontMostFirstAndReadBackBackToFront)
{
    auto p = Placement();
    const std::vector<ClickArea> backToFront = {Area(0x10, 1, 2, 3, 4), Area(0x11, 5, 6, 7, 8),
                                                Area(0x12, 9, 10, 11, 12)};
    // Writing reverses the order, so the last area in the vector lands in slot 0.
    ASSERT_TRUE(WriteClickAreas(*p, backToFront));
    // Slot 0 holds the front-most area, field by field.
    EXPECT_EQ(p->I32(kPlacementAreas), 0x12);
    // Each slot is a 32-bit link, four bytes written as zero, then 16-bit left, top, width and
    // height at offsets 8, 10, 12 and 14.
    EXPECT_EQ(p->I32(kPlacementAreas + 4), 0);
    EXPECT_EQ(p->I16(kPlacementAreas + 8), 9);
    EXPECT_EQ(p->I16(kPlacementAreas + 14), 12);
    // Slot 2 holds the back-most area, the first one in the vector.
    EXPECT_EQ(p->I32(kPlacementAreas + 2 * kClickAreaSize), 0x10);
    // Unused slots: link -1 and zeros.
    for (int slot = 3; slot < kMaxClickAreas; ++slot) {
        const std::size_t at = kPlacementAreas + kClickAreaSize * static_cast<std::size_t>(slot);
        EXPECT_EQ(p->I32(at), -1) << slot;
        EXPECT_EQ(p->I32(at + 8), 0) << slot;
        EXPECT_EQ(p->I32(at + 12), 0) << slot;
    }
    // Reading walks the slots in reverse and gives back the vector as it was written.
    EXPECT_EQ(ReadClickAreas(*p), backToFront);
}

TEST(ClickAreas, ThirtyFillEverySlotAndAThirtyFirstIsRefused)
{
    auto p = Placement();
    std::vector<ClickArea> areas;
    for (int i = 0; i < kMaxClickAreas; ++i)
        areas.push_back(Area(i, i, i, 10, 10));
    // CanAddClickArea is true only while the count is below kMaxClickAreas: 29 areas may grow, 30
    // may not.
    EXPECT_FALSE(CanAddClickArea(areas.size()));
    EXPECT_TRUE(CanAddClickArea(areas.size() - 1));
    ASSERT_TRUE(WriteClickAreas(*p, areas));
    EXPECT_EQ(p->I32(kPlacementAreas), kMaxClickAreas - 1);   // the front-most in slot 0
    // The last slot, 29, holds area 0, the back-most.
    EXPECT_EQ(p->I32(kPlacementAreas + kClickAreaSize * 29), 0);
    EXPECT_EQ(ReadClickAreas(*p), areas);

    // A 31st area is refused as a whole: the stored areas stay as they were.
    areas.push_back(Area(99, 0, 0, 10, 10));
    // The whole write fails, leaving the 30 stored areas untouched.
    EXPECT_FALSE(WriteClickAreas(*p, areas));
    EXPECT_EQ(ReadClickAreas(*p).size(), static_cast<std::size_t>(kMaxClickAreas));
    EXPECT_EQ(ReadClickAreas(*p).back().link, kMaxClickAreas - 1);
}

TEST(ClickAreas, StoredNegativeSizesAndEmptySlotsBetweenAreasAreNotTrusted)
{
    auto p = Placement();
    // Writing an empty list marks every slot empty before one slot is filled by hand.
    WriteClickAreas(*p, std::vector<ClickArea>{});
    // Slot 4: a link with a negative width and height; slots 0..3 empty.
    const std::size_t at = kPlacementAreas + 4 * kClickAreaSize;
    p->SetI32(at, 0x5);
    p->SetI16(at + 8, -3);
    p->SetI16(at + 10, 7);
    p->SetI16(at + 12, -40);
    p->SetI16(at + 14, -1);
    // Reading passes over the empty slots 0 to 3 instead of stopping at the first one. It keeps
    // the negative left as it is and reads the negative width and height as 0.
    const auto areas = ReadClickAreas(*p);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], Area(0x5, -3, 7, 0, 0));
}

struct ScaleCase {
    const char* name;
    int oldW, oldH, newW, newH;
    ClickArea before;
    ClickArea after;
};

class ClickAreaScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ClickAreaScaling, ScalesByTheNewSizeInThousandths)
{
    const ScaleCase& c = GetParam();
    std::vector<ClickArea> areas{c.before};
    // Each axis scales by the new size over the old in thousandths, rounded down. That factor is
    // applied to position and size, rounding down again.
    ScaleClickAreas(areas, c.oldW, c.oldH, c.newW, c.newH);
    EXPECT_EQ(areas[0], c.after) << c.name;
}

// An old size of 0 or less leaves that axis unscaled. In the last case the factor is 30000 x 1000
// = 30000000 thousandths, so 2 becomes 60000, past 16 bits, and is held at 32767.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ClickAreaScaling,
    ::testing::Values(
        ScaleCase{"half the width halves x and width only", 200, 100, 100, 100, Area(1, 40, 20, 60, 30),
                  Area(1, 20, 20, 30, 30)},
        ScaleCase{"double both", 100, 50, 200, 100, Area(1, 10, 5, 30, 30), Area(1, 20, 10, 60, 60)},
        // 2/3 is 666 thousandths: 30 * 666 / 1000 = 19 (the thousandths round down).
        ScaleCase{"thousandths", 300, 300, 200, 300, Area(1, 30, 30, 30, 30), Area(1, 19, 30, 19, 30)},
        ScaleCase{"old width 0 leaves x alone", 0, 100, 50, 50, Area(1, 40, 20, 60, 30), Area(1, 40, 10, 60, 15)},
        ScaleCase{"old height 0 leaves y alone", 100, 0, 50, 80, Area(1, 40, 20, 60, 30), Area(1, 20, 20, 30, 30)},
        ScaleCase{"negative old size is no scale either", -5, -5, 50, 50, Area(1, 4, 4, 6, 6), Area(1, 4, 4, 6, 6)},
        ScaleCase{"huge growth stops at 16 bits", 1, 1, 30000, 30000, Area(1, 2, 2, 3, 3),
                  Area(1, 32767, 32767, 32767, 32767)}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ClickAreas, ZoneBytesKeepTheirLayoutAndANewAreaStaysInsideTheImage)
{
    // The link is stored little-endian in bytes 0 to 3, and bytes 4 to 7 are zero. On the way back
    // a width of 70000 is held at 32767 and a negative height reads 0, while left 300 and top -2
    // pass through.
    const auto bytes = EncodeClickArea(Area(0x03000002, 300, -2, 70000, -5));
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(bytes[3], 0x03);
    EXPECT_EQ(bytes[4] | bytes[5] | bytes[6] | bytes[7], 0);
    const auto back = DecodeClickArea(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Area(0x03000002, 300, -2, 32767, 0));

    // In these cases a new area is 30 by 30 with link 0. At 50,50 it stays put, and at 195,0 on a
    // 200 by 100 image it moves to 160,10. On a 20 by 20 image, smaller than the area, it goes to
    // 0,0.
    EXPECT_EQ(NewClickAreaAt(50, 50, 200, 100), Area(0, 50, 50, 30, 30));
    EXPECT_EQ(NewClickAreaAt(195, 0, 200, 100), Area(0, 160, 10, 30, 30));
    EXPECT_EQ(NewClickAreaAt(5, 5, 20, 20), Area(0, 0, 0, 30, 30));
}

struct PastedZoneCase {
    const char* name;
    ClickArea copied;
    bool samePage;
    ClickArea pasted;   // onto a 100 x 50 image
};

class PastedZones : public ::testing::TestWithParam<PastedZoneCase> {};

TEST_P(PastedZones, LandInsideTheImageWithLinksThatMeanSomethingHere)
{
    const PastedZoneCase& c = GetParam();
    // Each area goes through a zone stream and back before it is placed on a 100 by 50 image.
    const auto stream = EncodeZoneStream(c.copied);
    const auto area = DecodeZoneStream(stream);
    ASSERT_TRUE(area) << c.name;
    EXPECT_EQ(PlacePastedZone(*area, c.samePage, 100, 50), c.pasted) << c.name;
}

// A pasted zone moves 5 right and 5 down, then is pushed back and cut to fit the image. Since 90 +
// 5 and 45 + 5 would overrun, that zone lands at 80,40. A size above the image becomes 100 by 50
// at 0,0, and a zero size becomes 1 by 1. Which links survive depends on the link value and on
// samePage, as the cases show.
INSTANTIATE_TEST_SUITE_P(
    Cases, PastedZones,
    ::testing::Values(
        PastedZoneCase{"5 right and below", Area(0x00000003, 10, 10, 20, 20), false, Area(0x00000003, 15, 15, 20, 20)},
        PastedZoneCase{"attached files keep their link", Area(0x03000001, 0, 0, 5, 5), false, Area(0x03000001, 5, 5, 5, 5)},
        PastedZoneCase{"local link on its own page", Area(0x6F000002, 0, 0, 5, 5), true, Area(0x6F000002, 5, 5, 5, 5)},
        PastedZoneCase{"local link elsewhere", Area(0x6F000002, 0, 0, 5, 5), false, Area(0, 5, 5, 5, 5)},
        PastedZoneCase{"objects of the copy mean nothing", Area(static_cast<std::int32_t>(0xFF000001), 0, 0, 5, 5),
                       true, Area(0, 5, 5, 5, 5)},
        PastedZoneCase{"moved back inside", Area(0, 90, 45, 20, 10), false, Area(0, 80, 40, 20, 10)},
        PastedZoneCase{"cut to the image", Area(0, -300, -300, 32767, 32767), false, Area(0, 0, 0, 100, 50)},
        PastedZoneCase{"never empty", Area(0, 10, 10, 0, 0), false, Area(0, 15, 15, 1, 1)}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ClickAreas, ZoneStreamsOfAnotherShapeAreRefused)
{
    auto stream = EncodeZoneStream(Area(0, 1, 2, 3, 4));
    // A stream cut to 19 bytes, one with a different first byte, and one holding an empty slot's
    // link of -1 all decode to nothing.
    EXPECT_FALSE(DecodeZoneStream(std::span(stream).first(19)));
    stream[0] = 3;
    EXPECT_FALSE(DecodeZoneStream(stream));
    auto empty = EncodeZoneStream(Area(-1, 1, 2, 3, 4));   // an empty slot
    EXPECT_FALSE(DecodeZoneStream(empty));
}

} // namespace
} // namespace quor
