// Renaming and new folders in the file browser never replace what exists.
#include "core/shell/FileOperations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

class BrowserFolder : public ::testing::Test {
protected:
    // Each test gets its own folder holding a folder, two files and a symlink whose target does
    // not exist.
    BrowserFolder()
    {
        dir = fs::temp_directory_path() / ("quor-fileops-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "folder");
        std::ofstream(dir / "a.txt") << "a";
        std::ofstream(dir / "b.txt") << "b";
        // The link exists while its target does not, which makes its name taken though the path
        // leads nowhere.
        fs::create_symlink("nowhere", dir / "dangling");
    }
    ~BrowserFolder() override { fs::remove_all(dir); }
    std::string P(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(BrowserFolder, RenameRefusesBadNamesAndNeverReplaces)
{
    std::string error;
    // Empty names, "." and "..", names with a slash and absolute paths are refused, and a.txt
    // stays where it was.
    for (const char* bad : {"", ".", "..", "x/y", "/abs"}) {
        EXPECT_FALSE(RenameEntry(P("a.txt"), bad, error)) << bad;
        EXPECT_TRUE(fs::exists(dir / "a.txt")) << bad;
    }
    // Each name already used by a file, a folder or a dangling link is refused with a message.
    for (const char* taken : {"b.txt", "folder", "dangling"}) {
        error.clear();
        EXPECT_FALSE(RenameEntry(P("a.txt"), taken, error)) << taken;
        EXPECT_FALSE(error.empty());
    }
    std::ifstream b(dir / "b.txt");
    // The refused rename to "b.txt" did not replace its contents.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(b), {}), "b");

    EXPECT_TRUE(RenameEntry(P("a.txt"), "c.txt", error)) << error;
    EXPECT_TRUE(fs::exists(dir / "c.txt"));
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    // Folders can be renamed too, and names may hold spaces.
    EXPECT_TRUE(RenameEntry(P("folder"), "Folder 2", error)) << error;
    EXPECT_TRUE(fs::is_directory(dir / "Folder 2"));
}

TEST_F(BrowserFolder, NewFolderTakesTheFirstFreeNumber)
{
    // "New folder" and "New folder (1)" are taken, so the next free number is 2.
    fs::create_directory(dir / "New folder");
    fs::create_directory(dir / "New folder (1)");
    std::string error;
    EXPECT_EQ(MakeNewFolder(dir.string(), "New folder", error), (dir / "New folder (2)").string());
    // A trailing slash on the parent folder gives the same path as without it.
    EXPECT_EQ(MakeNewFolder(dir.string() + "/", "Fresh", error), (dir / "Fresh").string());
    // A name with a slash gives an empty path and no folder.
    EXPECT_EQ(MakeNewFolder(dir.string(), "a/b", error), "");
    // A parent folder that does not exist gives an empty path and fills in the error.
    EXPECT_EQ(MakeNewFolder((dir / "missing").string(), "x", error), "");
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace quor
