// Model files of the HTML wrapper: which files a mask lists and what name a
// saved model gets.
#include "core/shell/TemplateMask.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

TEST(TemplateMask, ListsEveryPatternAlsoWithoutFinalSemicolon)
{
    // The process id in the folder name keeps two test processes running at once from sharing a
    // folder.
    const fs::path folder = fs::temp_directory_path() / ("quor-models-" + std::to_string(::getpid()));
    // A folder whose name matches the first pattern shows that ModelFiles lists regular files
    // only.
    fs::create_directories(folder / "sub.ogg_txt");
    for (const char* name : {"b.ogg_txt", "a.OGG_TXT", "c.jav_txt", "d.ocx_txt", "e.lk_txt"})
        std::ofstream(folder / name) << "x";

    // The result comes back in name order, not creation order, and "a.OGG_TXT" matches the
    // lowercase pattern.
    const auto files = TemplateMask("*.ogg_txt;*.jav_txt;*.ocx_txt").ModelFiles(folder.string());
    // Folders are not models; letter case does not matter.
    EXPECT_EQ(files, (std::vector<std::string>{"a.OGG_TXT", "b.ogg_txt", "c.jav_txt", "d.ocx_txt"}));
    EXPECT_EQ(TemplateMask("*.lk_txt;").ModelFiles(folder.string()), (std::vector<std::string>{"e.lk_txt"}));
    // "*.*;" matches all five files but still not the folder, so the count is five.
    EXPECT_EQ(TemplateMask("*.*;").ModelFiles(folder.string()).size(), 5u);
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(TemplateMask("*.lk_txt;").ModelFiles((folder / "missing").string()).empty());
    fs::remove_all(folder);
}

// Only the first pattern's extension is added, and only when the name lacks it; a wildcard
// extension or an empty mask leaves the name as typed.
TEST(TemplateMask, SavedNamesTakeTheFirstPatternsExtension)
{
    struct Case {
        const char* mask;
        const char* name;
        const char* saved;
    } cases[] = {
        {"*.lk_txt;", "a", "a.lk_txt"},
        {"*.lk_txt;", "a.lk_txt", "a.lk_txt"},
        {"*.ogg_txt;*.jav_txt;*.ocx_txt", "m", "m.ogg_txt"},
        {"*.btn_txt", "b", "b.btn_txt"},
        {"*.*;", "a", "a"},   // no wildcard ever lands in a name
        {"", "a", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplateMask(c.mask).WithExtension(c.name), c.saved) << c.mask << " " << c.name;
}

// An empty sub folder gives the base itself; with the last argument true the second argument is
// taken whole and the base is ignored.
TEST(TemplateMask, ModelFolder)
{
    EXPECT_EQ(TemplateMask::ModelFolder("/t/HtmlTemplates", "links", false), "/t/HtmlTemplates/links");
    EXPECT_EQ(TemplateMask::ModelFolder("/t/HtmlTemplates", "", false), "/t/HtmlTemplates");
    EXPECT_EQ(TemplateMask::ModelFolder("/t/HtmlTemplates", "/own/buttons", true), "/own/buttons");
}

} // namespace
} // namespace quor
