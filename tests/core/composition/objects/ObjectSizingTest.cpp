// How objects size themselves from their records: pictures, form controls,
// sounds and videos, markers and list items; stored numbers are never trusted.
#include "core/composition/objects/FormItems.h"
#include "core/composition/objects/MarkerLooks.h"
#include "core/composition/objects/MediaLayout.h"
#include "core/composition/objects/PictureSizing.h"
#include "core/composition/objects/StandardMeasures.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/MultimediaRecord.h"

#include <gtest/gtest.h>

#include <set>

namespace quor {
namespace {

// Returns a cleared object of the given kind, marked in use, so each case gets a fresh record.
std::unique_ptr<TUVAoggetto> Live(int kind)
{
    auto o = TUVAoggetto::CreateCleared(nullptr, kind);
    o->MarkInUse();
    return o;
}

// --- pictures ---

struct PictureCase {
    const char* name;
    int kind;
    // The stored sizes are written as 16-bit fields and the percent flag as a byte, so they pass
    // through those casts first.
    int naturalW, naturalH, shownW, shownH, percent;   // stored
    int pictureW, pictureH;                            // the picture file (0: none)
    ObjectSize shown;                                  // expected
    int storedNaturalW, storedShownW;                  // expected in the record afterwards
};

class PictureSizes : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureSizes, FollowTheNaturalSizeRule)
{
    const PictureCase& c = GetParam();
    auto o = Live(c.kind);
    // Field offsets depend on the kind, so a picture button reads its sizes from other places than
    // a picture does.
    const PictureSizeFields f = PictureSizeFields::Of(c.kind);
    o->SetI16(f.naturalWidth, static_cast<std::int16_t>(c.naturalW));
    o->SetI16(f.naturalHeight, static_cast<std::int16_t>(c.naturalH));
    o->SetI16(f.width, static_cast<std::int16_t>(c.shownW));
    o->SetI16(f.height, static_cast<std::int16_t>(c.shownH));
    o->SetU8(f.percent, static_cast<std::uint8_t>(c.percent));
    EXPECT_EQ(FitPictureSize(*o, c.pictureW, c.pictureH), c.shown) << c.name;
    EXPECT_EQ(o->I16(f.naturalWidth), c.storedNaturalW) << c.name;
    EXPECT_EQ(o->I16(f.width), c.storedShownW) << c.name;
}

// If the picture file matches the stored natural size, the shown size stays. If it differs, the
// new natural size is stored and shown. With no picture the stored shown size is used, a 0 width
// reading as 100. With the percent flag set, 50 and 200 are percentages of 160 by 100, giving 80
// by 200. A negative shown size reads as the natural size but stays in the record.
INSTANTIATE_TEST_SUITE_P(
    Records, PictureSizes,
    ::testing::Values(
        PictureCase{"same picture keeps its shown size", immagineNew, 160, 100, 80, 50, 0, 160, 100, {80, 50}, 160, 80},
        PictureCase{"a picture that changed size adopts it", immagineNew, 160, 100, 80, 50, 0, 200, 120, {200, 120}, 200,
                    200},
        PictureCase{"no picture keeps the stored size", immagineNew, 160, 100, 80, 50, 0, 0, 0, {80, 50}, 160, 80},
        PictureCase{"no picture, 0 stored: 100", immagineNew, 0, 0, 0, 40, 0, 0, 0, {100, 40}, 0, 0},
        PictureCase{"negative stored sizes read as the natural size", immagineNew, 160, 100, -5, -80, 0, 160, 100,
                    {160, 100}, 160, -5},
        PictureCase{"percent of the natural size", immagineNew, 160, 100, 50, 200, 1, 160, 100, {80, 200}, 160, 50},
        PictureCase{"a picture button uses its own fields", bottoneCGI, 10, 10, 30, 20, 0, 40, 16, {40, 16}, 40, 40}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(PictureSizes, ZoomAndResizeStoreTheShownSize)
{
    auto o = Live(immagineNew);
    // The first fit stores 160 by 100 as the natural size, which the zooms below scale.
    FitPictureSize(*o, 160, 100);
    // Zoom takes a percentage of the natural size and stores the result, so the next fit with the
    // same picture keeps it.
    EXPECT_EQ(ZoomPicture(*o, 50), (ObjectSize{80, 50}));
    EXPECT_EQ(FitPictureSize(*o, 160, 100), (ObjectSize{80, 50}));
    EXPECT_EQ(ZoomPicture(*o, 100), (ObjectSize{160, 100}));
    StorePictureSize(*o, {120, 30});
    EXPECT_EQ(FitPictureSize(*o, 160, 100), (ObjectSize{120, 30}));

    // In percent mode the record keeps percentages.
    o->SetU8(23, 1);
    // 80 by 200 over the natural 160 by 100 is stored as 50 and 200 percent in fields 19 and 21.
    StorePictureSize(*o, {80, 200});
    EXPECT_EQ(o->I16(19), 50);
    EXPECT_EQ(o->I16(21), 200);
    // A zoom in percent mode stores the percentage again, leaving field 19 at 50.
    EXPECT_EQ(ZoomPicture(*o, 50), (ObjectSize{80, 50}));
    EXPECT_EQ(o->I16(19), 50);
    // A zoom of a picture never sized gives at least a pixel.
    auto fresh = Live(immagineNew);
    fresh->SetI16(15, 0);
    fresh->SetI16(17, 1);
    // The natural height of 1 halves to 0 and is raised to 1.
    EXPECT_EQ(ZoomPicture(*fresh, 50), (ObjectSize{50, 1}));
}

// --- form controls ---

TEST(StandardSizes, FormControlsFollowTheMeasures)
{
    // From the cases, the measures are 8 per letter, 21 for a one-line control, 15 per row plus 4
    // for boxes with rows, and 130 for list and combo widths.
    const StandardMeasures m{8, 21, 15, 130};
    EXPECT_EQ(EditBoxSize(m, 20), (ObjectSize{160, 21}));
    // 40 letters x 8 = 320 wide, and 10 rows x 15 + 4 = 154 high.
    EXPECT_EQ(TextAreaSize(m, 40, 10), (ObjectSize{320, 154}));
    EXPECT_EQ(ListBoxSize(m, 4), (ObjectSize{130, 64}));
    EXPECT_EQ(ComboBoxSize(m), (ObjectSize{130, 21}));
    // A text button's width follows its caption: letter width x (length + 2).
    EXPECT_EQ(TextButtonSize(m, 2), (ObjectSize{32, 21}));
    EXPECT_EQ(TextButtonSize(m, 10), (ObjectSize{96, 21}));
    EXPECT_EQ(TextButtonSize(m, 0), (ObjectSize{16, 21}));

    // Counts of 0 and measures of 0 or less never give an empty control.
    const StandardMeasures broken{0, -3, 0, 0};
    EXPECT_EQ(EditBoxSize(broken, 0), (ObjectSize{1, 1}));
    // Counts and measures below 1 count as 1. A text area of 0 by 0 is 1 x 8 wide and 1 x 15 + 4 =
    // 19 high, and the broken list box is 1 wide and 1 + 4 = 5 high.
    EXPECT_EQ(TextAreaSize(m, 0, 0), (ObjectSize{8, 19}));
    EXPECT_EQ(ListBoxSize(broken, -2), (ObjectSize{1, 5}));
}

// --- sounds, videos and boxes ---

struct MediaCase {
    const char* name;
    int subKind;
    int action;
    int width, height, percent;
    MediaLayout expected;
};

class MediaSizes : public ::testing::TestWithParam<MediaCase> {};

TEST_P(MediaSizes, DependOnKindAndLooping)
{
    const MediaCase& c = GetParam();
    // Subkind and action are set on the multimedia record, and 400 by 300 is the client size that
    // percentages refer to.
    auto o = Live(multiMedia);
    o->SetSubKind(c.subKind);
    o->SetU8(records::MultimediaRecord::kAction, static_cast<std::uint8_t>(c.action));
    o->SetI16(records::MultimediaRecord::kWidth, static_cast<std::int16_t>(c.width));
    o->SetI16(records::MultimediaRecord::kHeight, static_cast<std::int16_t>(c.height));
    o->SetU8(records::MultimediaRecord::kPercent, static_cast<std::uint8_t>(c.percent));
    const MediaLayout l = LayOutMedia(*o, 400, 300);
    EXPECT_EQ(l.size, c.expected.size) << c.name;
    EXPECT_EQ(l.strip, c.expected.strip) << c.name;
    EXPECT_EQ(l.icon, c.expected.icon) << c.name;
    EXPECT_EQ(l.displayTop, c.expected.displayTop) << c.name;
    EXPECT_EQ(l.resizable, c.expected.resizable) << c.name;
}

MediaLayout Expect(ObjectSize size, bool strip, bool icon, int displayTop, bool resizable)
{
    MediaLayout l;
    l.size = size;
    l.strip = strip;
    l.icon = icon;
    l.displayTop = displayTop;
    l.resizable = resizable;
    return l;
}

// Strip cases add 30 to the height, put the picture at displayTop 30 and widen to at least 141. A
// sound with action 1 is an 18 by 18 icon. Percent 50 and 10 of 400 by 300 give 200 by 30.
INSTANTIATE_TEST_SUITE_P(
    Records, MediaSizes,
    ::testing::Values(
        MediaCase{"looping sound: an icon", 1, 1, 200, 200, 0, Expect({18, 18}, false, true, 0, false)},
        MediaCase{"sound with buttons: the strip", 2, 0, 200, 200, 0, Expect({141, 30}, true, false, 0, false)},
        // A video with action 0 and a stored height of 100 is 100 + 30 high, the strip above.
        MediaCase{"video with buttons", 3, 0, 200, 100, 0, Expect({200, 130}, true, false, 30, true)},
        MediaCase{"narrow video is the strip's width", 4, 0, 60, 100, 0, Expect({141, 130}, true, false, 30, true)},
        MediaCase{"looping video: all picture", 3, 1, 200, 100, 0, Expect({200, 100}, false, false, 0, true)},
        MediaCase{"percent of width and client height", 3, 1, 50, 10, 1, Expect({200, 30}, false, false, 0, true)},
        MediaCase{"negative stored size reads 0", 5, 0, -20, -1, 0, Expect({0, 0}, false, false, 0, true)}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(MediaSizes, AResizedVideoStoresItsPictureSize)
{
    auto o = Live(multiMedia);
    o->SetSubKind(3);
    o->SetU8(records::MultimediaRecord::kAction, 0);
    o->SetU8(records::MultimediaRecord::kPercent, 0);
    // Storing removes what the layout adds. Width 100 rises to the strip's 141, and the 30-pixel
    // strip comes off the height: 90 - 30 = 60.
    StoreMediaSize(*o, {100, 90}, 400, 300);   // narrower than the strip, strip shown
    EXPECT_EQ(o->I16(records::MultimediaRecord::kWidth), 141);
    EXPECT_EQ(o->I16(records::MultimediaRecord::kHeight), 60);
    o->SetU8(records::MultimediaRecord::kPercent, 1);
    // In percent mode the stored values are percentages of the client: 200 of 400 is 50, and 180 -
    // 30 of 300 is 50.
    StoreMediaSize(*o, {200, 180}, 400, 300);
    EXPECT_EQ(o->I16(records::MultimediaRecord::kWidth), 50);
    EXPECT_EQ(o->I16(records::MultimediaRecord::kHeight), 50);
    StoreMediaSize(*o, {100, 100}, 0, 0);   // nothing to take a percentage of: unchanged
    EXPECT_EQ(o->I16(records::MultimediaRecord::kWidth), 50);
}

// --- markers ---

TEST(MarkerLooks, EveryIconNamedByAMarkerIsOneOfTheProgramsIcons)
{
    // Marker icon names must be unique, so the set is as large as the list.
    const std::set<std::string_view> names(kMarkerIconNames.begin(), kMarkerIconNames.end());
    EXPECT_EQ(names.size(), kMarkerIconNames.size());
    std::vector<MarkerLook> looks;
    // Subkinds 0 to 39 are probed. A look function returns nothing for a subkind it has no look
    // for, as with ShortObjectLook(1).
    for (int s = 0; s < 40; ++s) {
        if (auto l = ShortObjectLook(s))
            looks.push_back(*l);
        if (auto l = DynamicInputLook(s))
            looks.push_back(*l);
        if (auto l = DatabaseElementLook(s))
            looks.push_back(*l);
    }
    looks.push_back(FormStartLook());
    looks.push_back(HiddenFieldLook());
    for (const MarkerLook& l : looks)
        EXPECT_TRUE(l.icon.empty() || names.count(l.icon)) << l.icon;
    EXPECT_EQ(ShortObjectLook(14)->icon, "ancora");
    EXPECT_EQ(ShortObjectLook(23)->width, 36);
    EXPECT_EQ(ShortObjectLook(27)->width, 90);
    EXPECT_FALSE(ShortObjectLook(1));
    EXPECT_EQ(DatabaseElementLook(19)->width, 27);
    // The second argument matters for some subkinds only. 14 shows only when it is true, 15 shows
    // with false, and 10 does not show even with true.
    EXPECT_TRUE(ShortObjectShownInPreview(15, false));
    EXPECT_FALSE(ShortObjectShownInPreview(14, false));
    EXPECT_TRUE(ShortObjectShownInPreview(14, true));
    EXPECT_FALSE(ShortObjectShownInPreview(10, true));
}

// --- list items ---

struct ItemsCase {
    const char* name;
    std::string content;
    int count;
    std::vector<FormItem> items;
};

class FormItemTables : public ::testing::TestWithParam<ItemsCase> {};

TEST_P(FormItemTables, ReadOnlyTheItemsThatAreThere)
{
    const ItemsCase& c = GetParam();
    // Content comes in groups of three lines: caption, value and mark. X and y select, while n, N
    // and an empty mark do not. Reading stops at the count or at the first incomplete group, and
    // carriage returns before line feeds are dropped.
    EXPECT_EQ(ReadFormItems(c.content, c.count), c.items) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Content, FormItemTables,
    ::testing::Values(
        ItemsCase{"marks", "One\n1\nX\nTwo\n2\nn\nThree\n3\n\n", 3,
                  {{"One", "1", true}, {"Two", "2", false}, {"Three", "3", false}}},
        ItemsCase{"count beyond the content", "One\n1\nN\n", 200, {{"One", "1", false}}},
        ItemsCase{"count below the content", "One\n1\ny\nTwo\n2\n\n", 1, {{"One", "1", true}}},
        ItemsCase{"last item cut short", "One\n1\n\nTwo\n2", 2, {{"One", "1", false}}},
        ItemsCase{"negative count", "One\n1\n\n", -1, {}},
        ItemsCase{"carriage returns", "A\r\nv\r\nX\r\n", 1, {{"A", "v", true}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

} // namespace
} // namespace quor
