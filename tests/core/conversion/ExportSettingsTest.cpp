// The export choices kept in the settings: HTML options read at start, the
// export dialog's values per format, and the format a proposed name selects.
#include "core/conversion/ExportSettings.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/shell/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <optional>

namespace quor {
namespace {

// One row of the table. Each optional string is written to the "htmlexp" section only when it is
// set, so an empty optional tests what loading does when no value is stored. The want fields are
// the converter settings expected after loading.
struct OptionsCase {
    const char* name;
    std::optional<std::string> sepImage, origName, alt, ext;
    bool wantSep, wantOrig, wantAlt;
    TExpTipoExt wantExt;
};

class HtmlOptionsAtStart : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(HtmlOptionsAtStart, FollowTheStoredValues)
{
    const OptionsCase& c = GetParam();
    MemorySettingsStore store;
    if (c.sepImage)
        store.WriteValue("htmlexp", "expSepImage", *c.sepImage);
    if (c.origName)
        store.WriteValue("htmlexp", "expOrigName", *c.origName);
    if (c.alt)
        store.WriteValue("htmlexp", "expAlt", *c.alt);
    if (c.ext)
        store.WriteValue("htmlexp", "expTipoExt", *c.ext);
    // A fresh converter is loaded for each row, so a setting the store leaves out shows the value
    // chosen when nothing is stored, not a value left over from another row.
    TUVAtoHtml conv;
    LoadHtmlExportOptions(conv, store);
    EXPECT_EQ(conv.ExpSepImage, c.wantSep);
    EXPECT_EQ(conv.ExpOrigName, c.wantOrig);
    EXPECT_EQ(conv.ExpAutoAlt, c.wantAlt);
    EXPECT_EQ(conv.ExpTipoExt, c.wantExt);
}

// The rows show the mapping: "1" for expTipoExt gives etHtml, while "0", "7" and no value all give
// etHtm. Alt texts turn off only on an exact "0".
INSTANTIATE_TEST_SUITE_P(
    Values, HtmlOptionsAtStart,
    ::testing::Values(
        // Nothing stored: automatic alt texts on, ".htm".
        OptionsCase{"nothing", {}, {}, {}, {}, false, false, true, TExpTipoExt::etHtm},
        OptionsCase{"allOn", "1", "1", "1", "1", true, true, true, TExpTipoExt::etHtml},
        OptionsCase{"allOff", "0", "0", "0", "0", false, false, false, TExpTipoExt::etHtm},
        // Boxes count only as "1" (alt: anything but "0"); an unknown index is the default.
        OptionsCase{"odd", "yes", "2", "x", "7", false, false, true, TExpTipoExt::etHtm}),
    [](const auto& info) { return std::string(info.param.name); });

// Writing and then reading through one store gives back every setting. ExpOrigName is never set on
// the written converter, so it reads back false.
TEST(ExportSettings, OptionsRoundTripThroughTheStore)
{
    MemorySettingsStore store;
    TUVAtoHtml written;
    written.ExpSepImage = true;
    written.ExpAutoAlt = false;
    written.ExpTipoExt = TExpTipoExt::etHtm;
    StoreHtmlExportOptions(written, store);
    // A false ExpAutoAlt is stored as "0", the one value the loader treats as off.
    EXPECT_EQ(store.ReadValue("htmlexp", "expAlt"), "0");
    TUVAtoHtml read;
    LoadHtmlExportOptions(read, store);
    EXPECT_TRUE(read.ExpSepImage);
    EXPECT_FALSE(read.ExpOrigName);
    EXPECT_FALSE(read.ExpAutoAlt);
    EXPECT_EQ(read.ExpTipoExt, TExpTipoExt::etHtm);
}

TEST(ExportSettings, DialogValuesAreKeptPerFormat)
{
    MemorySettingsStore store;
    // With an empty store, Load returns the folder passed in, a 210 by 297 page and margins that
    // add up to 60. The number selects the section of that format.
    const auto defaults = ExportDialogSettings::Load(store, 1, "/tmp/");
    EXPECT_EQ(defaults.folder, "/tmp/");
    EXPECT_EQ(defaults.width, 210);
    EXPECT_EQ(defaults.height, 297);
    EXPECT_EQ(defaults.top + defaults.bottom + defaults.left + defaults.right, 60);

    ExportDialogSettings s = defaults;
    s.folder = "/out/";
    s.left = 20;
    // Store writes format 1 to the "exp\\1" section. It writes fields left at their defaults too,
    // as the 15 under "dx" shows.
    s.Store(store, 1);
    EXPECT_EQ(store.ReadValue("exp\\1", "expPathInWindow"), "/out/");
    EXPECT_EQ(store.ReadValue("exp\\1", "sx"), "20");
    EXPECT_EQ(store.ReadValue("exp\\1", "dx"), "15");
    EXPECT_EQ(ExportDialogSettings::Load(store, 1, "/tmp/").left, 20);
    // Another format keeps its own values.
    EXPECT_EQ(ExportDialogSettings::Load(store, 4, "/tmp/").folder, "/tmp/");
}

TEST(ExportSettings, ProposedNameSelectsTheFirstFormatTakingItsExtension)
{
    const int all[] = {0, 1, 2, 4, 5};
    // ExportFormatForFile returns the format number, not its position in the array: 4 sits at
    // position 3 but 4 is returned. Case is ignored (".HTML" matches) and backslash separators are
    // accepted.
    EXPECT_EQ(ExportFormatForFile("C:\\a\\b.HTML", all, 5), 0);
    EXPECT_EQ(ExportFormatForFile("/a/b.htm", all, 5), 0);
    EXPECT_EQ(ExportFormatForFile("/a/b.rtf", all, 5), 1);   // before 2 and 5
    EXPECT_EQ(ExportFormatForFile("/a/b.cpp", all, 5), 4);
    EXPECT_EQ(ExportFormatForFile("/a/b.wri", all, 5), 5);
    // Whole extensions only: ".ht" is not ".htm", ".c" is not ".cpp".
    EXPECT_EQ(ExportFormatForFile("/a/b.ht", all, 5), -1);
    // Only the last path part counts: "/a.htm/b" has no extension, so the result is -1.
    EXPECT_EQ(ExportFormatForFile("/a.htm/b", all, 5), -1);
    const int htmlOnly[] = {0};
    // A format missing from the list is never returned, even when it takes the extension.
    EXPECT_EQ(ExportFormatForFile("/a/b.rtf", htmlOnly, 1), -1);
}

} // namespace
} // namespace quor
