// The link dialog's twelve modes: tabs, start tab, OK per tab state and the go-to flag.
#include "core/shell/linking/CollegaMode.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

using T = CollegaTab;
using G = CollegaTarget;

// One row per dialog mode: caption, tabs in shown order, the start tab with no current target,
// then the anchor field, heading and no-jump flags.
struct ModeCase {
    int mode;
    const char* caption;
    std::vector<CollegaTab> tabs;
    CollegaTab startNoTarget;
    bool anchorField;
    bool heading;
    bool noJumpAtOpen;
};

// All nine tabs, in the order modes 0 and 1 show them.
const std::vector<CollegaTab> kAll = {T::ThisHypertext, T::CopyExisting, T::OtherHypertext, T::CopyOther, T::Internet,
                                      T::File,          T::Template,     T::Html,           T::EmptyPage};

class CollegaModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CollegaModes, TabsCaptionAndFieldsFollowTheMode)
{
    const ModeCase& c = GetParam();
    const CollegaMode m(c.mode);
    EXPECT_EQ(m.Caption(), c.caption);
    EXPECT_EQ(m.Tabs(), c.tabs);
    EXPECT_EQ(m.StartTab(G::None), c.startNoTarget);
    EXPECT_EQ(m.ShowsAnchorField(), c.anchorField);
    EXPECT_EQ(m.ShowsHeading(), c.heading);
    EXPECT_EQ(m.NoJumpShownAtOpen(), c.noJumpAtOpen);
    // Import background appears only in modes 9 ("New...") and 10 ("Paste..."), the page list in
    // every mode but 3.
    EXPECT_EQ(m.ShowsImportBackground(), c.mode == 9 || c.mode == 10);
    EXPECT_EQ(m.ShowsPageList(), c.mode != 3);
}

// Twelve rows, modes 0 to 11, each instance named "Mode<n>" so a failure names its mode. Modes 0
// and 1 differ only in the anchor field; with no target, mode 8 opens on Internet, 9 on EmptyPage,
// 10 on CopyExisting and 11 on File.
INSTANTIATE_TEST_SUITE_P(
    AllModes, CollegaModes,
    ::testing::Values(
        ModeCase{0, "Link to...", kAll, T::ThisHypertext, false, true, true},
        ModeCase{1, "Link to...", kAll, T::ThisHypertext, true, true, true},
        ModeCase{2, "Link to...", {T::ThisHypertext, T::OtherHypertext, T::Internet, T::File}, T::ThisHypertext, true,
                 true, false},
        ModeCase{3, "Link to...", {T::ThisHypertext}, T::ThisHypertext, true, false, false},
        ModeCase{4, "Link to...", {T::ThisHypertext, T::Internet, T::File}, T::ThisHypertext, false, true, false},
        ModeCase{5, "Link to...", {T::ThisHypertext}, T::ThisHypertext, false, false, false},
        ModeCase{6, "Show...", {T::ThisHypertext}, T::ThisHypertext, false, false, false},
        ModeCase{7, "Link to...", {T::ThisHypertext, T::OtherHypertext, T::Internet}, T::ThisHypertext, false, true,
                 false},
        ModeCase{8, "Link to...", {T::ThisHypertext, T::OtherHypertext, T::Internet}, T::Internet, false, true, false},
        ModeCase{9, "New...", {T::CopyExisting, T::CopyOther, T::Template, T::Html, T::EmptyPage}, T::EmptyPage, false,
                 true, false},
        ModeCase{10, "Paste...", {T::CopyExisting, T::CopyOther, T::Template, T::Html}, T::CopyExisting, false, true,
                 false},
        ModeCase{11, "Link to...", {T::File}, T::File, false, true, false}),
    [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

// A target picks the tab that matches it when the mode shows that tab; otherwise another shown tab
// is chosen, e.g. mode 4 sends an other-file link to Internet and mode 7 sends a file to
// ThisHypertext.
TEST(CollegaMode, StartTabFollowsTheCurrentTargetWhereTheModeSaysSo)
{
    struct Case {
        int mode;
        CollegaTarget target;
        CollegaTab start;
    };
    const Case cases[] = {
        {2, G::Page, T::ThisHypertext},        {2, G::QuorLinkOtherFile, T::OtherHypertext},
        {2, G::QuorLinkSameFile, T::ThisHypertext}, {2, G::Link, T::Internet},
        {2, G::File, T::File},                 {4, G::QuorLinkOtherFile, T::Internet},   // no other-hypertext tab
        {4, G::File, T::File},                 {7, G::File, T::ThisHypertext},           // no file tab
        {7, G::Link, T::Internet},             {0, G::Link, T::ThisHypertext},           // mode 0 ignores the target
        {8, G::Page, T::Internet},             {11, G::Page, T::File},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollegaMode(c.mode).StartTab(c.target), c.start) << "mode " << c.mode;
    // A paste source moves mode 10 from CopyExisting to CopyOther; mode 9 ignores it and stays on
    // EmptyPage.
    EXPECT_EQ(CollegaMode(10).StartTab(G::None, /*pasteSourceGiven=*/true), T::CopyOther);
    EXPECT_EQ(CollegaMode(9).StartTab(G::None, true), T::EmptyPage);
}

TEST(CollegaMode, OkNeedsAValidChoiceOnTheTab)
{
    // Each state sets only the fields its case needs; a default-constructed state is the "nothing
    // chosen" baseline.
    CollegaTabState page;
    page.pageSelected = true;
    CollegaTabState anchored = page;
    anchored.anchor = 0;
    CollegaTabState otherValid = page;
    otherValid.otherFileValid = true;
    CollegaTabState typed;
    typed.address = "http://x";
    CollegaTabState listed;
    listed.linkSelected = true;
    CollegaTabState diskFile;
    diskFile.fromDisk = true;
    diskFile.diskFileSelected = true;
    // On disk, an archive entry alone does not count: the chosen item must belong to the source in
    // use.
    CollegaTabState archiveWhileOnDisk = diskFile;
    archiveWhileOnDisk.diskFileSelected = false;
    archiveWhileOnDisk.archiveEntrySelected = true;
    CollegaTabState archive;
    archive.archiveEntrySelected = true;
    CollegaTabState templ;
    templ.templateSelected = true;
    // Template and Html choices need the preview to show the page, except when the Html preview
    // box is unchecked.
    CollegaTabState templShown = templ;
    templShown.templatePreviewShowsPage = true;
    CollegaTabState html;
    html.htmlFileSelected = true;
    CollegaTabState htmlNoPreview = html;
    htmlNoPreview.htmlPreviewChecked = false;
    CollegaTabState htmlShown = html;
    htmlShown.htmlPreviewShowsPage = true;
    const CollegaTabState nothing;

    struct Case {
        int mode;
        CollegaTab tab;
        const CollegaTabState* state;
        bool ok;
    };
    // EmptyPage needs no choice in mode 9 but is refused in mode 10, which has no such tab; mode 3
    // needs an anchor as well as a page.
    const Case cases[] = {
        {0, T::ThisHypertext, &nothing, false},     {0, T::ThisHypertext, &page, true},
        {3, T::ThisHypertext, &page, false},        {3, T::ThisHypertext, &anchored, true},   // anchor -1 refused
        {0, T::CopyExisting, &page, true},          {0, T::OtherHypertext, &page, false},     // file not accepted
        {0, T::OtherHypertext, &otherValid, true},  {9, T::CopyOther, &otherValid, true},
        {0, T::Internet, &nothing, false},          {0, T::Internet, &typed, true},
        {0, T::Internet, &listed, true},            {11, T::File, &diskFile, true},
        {11, T::File, &archiveWhileOnDisk, false},  {11, T::File, &archive, true},
        {9, T::Template, &templ, false},            {9, T::Template, &templShown, true},
        {9, T::Html, &html, false},                 {9, T::Html, &htmlNoPreview, true},
        {10, T::Html, &htmlShown, true},            {9, T::EmptyPage, &nothing, true},
        {10, T::EmptyPage, &nothing, false},        {5, T::Internet, &typed, false},          // tab not shown
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollegaMode(c.mode).OkEnabled(c.tab, *c.state), c.ok)
            << "mode " << c.mode << " tab " << static_cast<int>(c.tab);
}

TEST(CollegaMode, GoToFlagIsClearedForPagesOutsideModes0And9)
{
    // Modes 0 and 9 keep the go-to flag for a page of this hypertext, every mode drops it when
    // false, and a true flag on the Internet tab always stays.
    for (int mode = 0; mode < CollegaMode::kModeCount; ++mode) {
        const CollegaMode m(mode);
        EXPECT_EQ(m.GoTo(T::ThisHypertext, true), mode == 0 || mode == 9) << mode;
        EXPECT_FALSE(m.GoTo(T::ThisHypertext, false)) << mode;
        EXPECT_TRUE(m.GoTo(T::Internet, true)) << mode;
    }
}

TEST(CollegaMode, CaptionsCarryRoomForTheIcon)
{
    // Each caption starts with eight spaces of room for the icon; the same tab is worded
    // differently in modes 0, 9 and 10.
    EXPECT_EQ(CollegaMode(0).TabCaption(T::CopyExisting), "        New page by copying existing one");
    EXPECT_EQ(CollegaMode(9).TabCaption(T::CopyExisting), "        From existing one");
    EXPECT_EQ(CollegaMode(10).TabCaption(T::Html), "        From Html file");
    EXPECT_EQ(CollegaMode(9).TabCaption(T::Html), "        New page by copying Html page");
    EXPECT_TRUE(CollegaMode::NoJumpShownOn(T::ThisHypertext));
    EXPECT_FALSE(CollegaMode::NoJumpShownOn(T::Internet));
    EXPECT_FALSE(CollegaMode::ImportBackgroundEnabledOn(T::EmptyPage));
    // An unknown mode number such as 42 reads back as mode 0.
    EXPECT_EQ(CollegaMode(42).Mode(), 0);
}

} // namespace
} // namespace quor
