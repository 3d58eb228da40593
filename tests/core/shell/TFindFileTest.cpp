// The find-file search over a small tree made for each test: links that loop,
// a FIFO, an unreadable folder, names in any case; and the stop.
#include "core/shell/TFindFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

class FindFileTree : public ::testing::Test {
protected:
    // root/
    //   a.uva  B.UVA  notes.txt  .hidden.uva  link.uva -> a.uva  pipe.uva (FIFO)
    //   sub/  c.uva  loop -> ..  deep/ d.Uva
    //   locked/ (mode 000) e.uva
    //   elsewhere -> sub (a link to a folder: never entered)
    FindFileTree()
    {
        root = fs::temp_directory_path() / ("quor-find-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "sub" / "deep");
        fs::create_directories(root / "locked");
        for (const char* f : {"a.uva", "B.UVA", "notes.txt", ".hidden.uva", "sub/c.uva", "sub/deep/d.Uva",
                              "locked/e.uva"})
            std::ofstream(root / f) << "12345";
        fs::create_symlink("a.uva", root / "link.uva");
        fs::create_directory_symlink("..", root / "sub" / "loop");
        fs::create_directory_symlink("sub", root / "elsewhere");
        EXPECT_EQ(::mkfifo((root / "pipe.uva").c_str(), 0600), 0);
        fs::permissions(root / "locked", fs::perms::none);
    }
    ~FindFileTree() override
    {
        fs::permissions(root / "locked", fs::perms::owner_all);
        fs::remove_all(root);
    }

    // Found paths relative to the root, sorted.
    std::vector<std::string> Found(const TFindFile& f) const
    {
        std::vector<std::string> out;
        for (const auto& p : f.Files)
            out.push_back(p.substr(root.string().size() + 1));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Root may read anything: the locked folder is searched then.
    bool LockedReadable() const { return ::access((root / "locked").c_str(), R_OK | X_OK) == 0; }

    fs::path root;
};

TEST_F(FindFileTree, FindsEveryMatchOnceAndEnds)
{
    TFindFile f;
    f.Directory = root.string();
    f.Filter = "*.uva";
    f.Recurse = true;
    std::vector<std::string> folders;
    f.OnNewPath = [&](const std::string& folder, bool&) { folders.push_back(folder); };
    f.Execute();

    std::vector<std::string> expected = {".hidden.uva", "B.UVA", "a.uva", "link.uva", "pipe.uva", "sub/c.uva",
                                         "sub/deep/d.Uva"};
    if (LockedReadable())
        expected.push_back("locked/e.uva");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Found(f), expected);
    EXPECT_FALSE(f.Stopped);

    // Breadth first, each folder once: the links "loop" and "elsewhere" lead nowhere new.
    const std::string r = root.string() + "/";
    std::vector<std::string> expectedFolders = {r, r + "locked/", r + "sub/", r + "sub/deep/"};
    std::sort(folders.begin() + 1, folders.begin() + 3);
    EXPECT_EQ(folders, expectedFolders);
    EXPECT_EQ(f.FoldersSearched, LockedReadable() ? 4u : 3u);
    EXPECT_EQ(f.FoldersUnreadable, LockedReadable() ? 0u : 1u);
    // Files found (the FIFO among them) and the bytes of the regular ones.
    EXPECT_EQ(f.FilesFound, expected.size());
    EXPECT_EQ(f.TotalBytes, 5u * (expected.size() - 1));   // every file holds 5 bytes; the FIFO none
}

TEST_F(FindFileTree, AttributesLeaveOutHiddenAndSystemEntriesAndTakeFolders)
{
    TFindFile f;
    f.Directory = root.string() + "/";
    f.Filter = "*";
    f.Attributes = faArchive | faReadOnly;
    f.Execute();
    EXPECT_EQ(Found(f), (std::vector<std::string>{"B.UVA", "a.uva", "link.uva", "notes.txt"}));

    f.Attributes = faDirectory | faArchive;
    f.Filter = "s*;e*";
    f.Execute();
    // "elsewhere" links to a folder: found as one, not entered.
    EXPECT_EQ(Found(f), (std::vector<std::string>{"elsewhere", "sub"}));
    EXPECT_EQ(f.FoldersFound, 2u);
    EXPECT_EQ(f.FilesFound, 0u);
}

TEST_F(FindFileTree, StopsFromOnNewPathOrTheFlag)
{
    TFindFile f;
    f.Directory = root.string();
    f.Filter = "*.uva";
    f.Recurse = true;
    int folders = 0;
    f.OnNewPath = [&](const std::string&, bool& stop) { stop = ++folders == 2; };
    f.Execute();
    EXPECT_TRUE(f.Stopped);
    EXPECT_EQ(f.FoldersSearched, 1u);   // the second folder was not searched

    std::atomic<bool> flag{false};
    f.OnNewPath = {};
    f.StopFlag = &flag;
    f.OnFind = [&](const std::string&) { flag = true; };
    f.Execute();
    EXPECT_TRUE(f.Stopped);
    EXPECT_EQ(f.Files.size(), 1u);   // checked between entries
}

TEST(FindFile, SkipsThePseudoFileSystemsAndMissingFolders)
{
    for (const char* start : {"/proc", "/sys"}) {
        if (!fs::exists(start))
            continue;
        TFindFile f;
        f.Directory = start;
        f.Recurse = true;
        f.Execute();
        EXPECT_EQ(f.FoldersSearched, 0u) << start;
        EXPECT_TRUE(f.Files.empty()) << start;
    }
    TFindFile missing;
    missing.Directory = "/no/such/folder/here";
    missing.Execute();
    EXPECT_EQ(missing.FoldersUnreadable, 1u);
}

} // namespace
} // namespace quor
