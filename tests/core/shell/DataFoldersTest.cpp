// The program's own folders: read from the user's data folder, then the
// system's, then the build tree; written only to the user's.
#include "core/shell/DataFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

TEST(DataFolders, ReadsInOrderAndWritesOnlyTheUsers)
{
    // The pid in the name keeps two test runs from sharing a tree; remove_all clears what an
    // earlier run left.
    const fs::path root = fs::temp_directory_path() / ("quor-data-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path user = root / "user";
    const fs::path shared = root / "shared";
    const fs::path build = root / "build";
    fs::create_directories(build / "Templates");
    fs::create_directories(build / "Custom");
    fs::create_directories(shared / "Custom");
    fs::create_directories(user / "HtmlTemplates");
    // The user's folder, one system folder and one build folder, searched in that order by Find.
    const DataFolders folders(user.string(), {shared.string()}, {build.string()});

    // "Templates" exists only in the build tree; "Custom" exists in both the system folder and the
    // build folder, and the system folder wins; "HtmlTemplates" exists only in the user's folder.
    EXPECT_EQ(folders.Find("Templates"), (build / "Templates").string());
    EXPECT_EQ(folders.Find("Custom"), (shared / "Custom").string());
    EXPECT_EQ(folders.Find("HtmlTemplates"), (user / "HtmlTemplates").string());
    // Found nowhere: the user's, to be made when written.
    EXPECT_EQ(folders.Find("Other"), (user / "Other").string());

    // Writable always answers with the user's path and makes the folder, so from then on Find
    // prefers the user's copy over the system's.
    EXPECT_EQ(folders.Writable("Custom"), (user / "Custom").string());
    EXPECT_TRUE(fs::is_directory(user / "Custom"));
    EXPECT_EQ(folders.Find("Custom"), (user / "Custom").string());
    fs::remove_all(root);
}

TEST(DataFolders, EnvironmentGivesTheUsersThenTheSystemsFolders)
{
    const char* oldHome = std::getenv("XDG_DATA_HOME");
    const char* oldDirs = std::getenv("XDG_DATA_DIRS");
    const std::string keepHome = oldHome ? oldHome : "";
    const std::string keepDirs = oldDirs ? oldDirs : "";
    ::setenv("XDG_DATA_HOME", "/h", 1);
    ::setenv("XDG_DATA_DIRS", "/a:relative::/b/", 1);
    // Empty and relative entries of XDG_DATA_DIRS are skipped and "/b/" loses its trailing slash;
    // after them come the given folder and then "/p", the part of that path in front of "build".
    const auto candidates = DataFolders::FromEnvironment("/p/build/src/app").Candidates("Custom");
    EXPECT_EQ(candidates, (std::vector<std::string>{"/h/ZR/Quor3.0E/Custom", "/a/ZR/Quor3.0E/Custom",
                                                    "/b/ZR/Quor3.0E/Custom", "/p/build/src/app/Custom",
                                                    "/p/Custom"}));
    oldHome ? ::setenv("XDG_DATA_HOME", keepHome.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldDirs ? ::setenv("XDG_DATA_DIRS", keepDirs.c_str(), 1) : ::unsetenv("XDG_DATA_DIRS");
}

} // namespace
} // namespace quor
