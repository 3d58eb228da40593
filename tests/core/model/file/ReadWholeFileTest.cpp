// Whole files into memory: every byte of a regular file; anything else is
// refused at once (a fifo never makes the reader wait) and leaves no bytes.
#include "UvaBuilder.h"

#include "core/model/file/ReadWholeFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quor {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

TEST(ReadWholeFile, ReadsEveryByteIntoAVectorOrAString)
{
    TempDir dir;
    // The explicit length of 14 keeps the NUL and the 0xFF byte in the string, so the test checks
    // that binary bytes pass through unchanged; a C-string constructor would stop at the NUL after
    // "GIF89a".
    const std::string bytes("GIF89a\0\xFF\r\n end", 14);
    std::ofstream(dir / "p.gif", std::ios::binary) << bytes;
    // The unnamed stream creates the file and closes it at once, leaving a file of zero bytes.
    std::ofstream(dir / "empty.txt", std::ios::binary);

    // The vector starts with stale values, so an exact match proves the read replaces earlier
    // contents rather than appending to them.
    std::vector<std::uint8_t> asVector{1, 2, 3};
    FileError error;
    ASSERT_EQ(ReadWholeFile(dir / "p.gif", asVector, &error), WholeFileRead::Ok);
    EXPECT_EQ(asVector, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_FALSE(error.Failed());

    std::string asString = "old";
    ASSERT_EQ(ReadWholeFile(dir / "p.gif", asString), WholeFileRead::Ok);
    EXPECT_EQ(asString, bytes);
    ASSERT_EQ(ReadWholeFile(dir / "empty.txt", asString), WholeFileRead::Ok);
    EXPECT_TRUE(asString.empty());
}

TEST(ReadWholeFile, AFileAboveTheLimitIsNotRead)
{
    TempDir dir;
    std::ofstream(dir / "ten.txt", std::ios::binary) << "0123456789";
    std::string bytes = "old";
    FileError error;
    // With a limit of 9 the 10-byte file is refused and the output emptied; the second call with a
    // limit of 10 succeeds, so a file exactly at the limit is still read.
    EXPECT_EQ(ReadWholeFile(dir / "ten.txt", bytes, &error, 9), WholeFileRead::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(error.path, dir / "ten.txt");
    ASSERT_EQ(ReadWholeFile(dir / "ten.txt", bytes, nullptr, 10), WholeFileRead::Ok);
    EXPECT_EQ(bytes, "0123456789");
}

// One refusal case: what names it in test output, make builds the path inside the temporary
// folder, and reason is the exact error text expected.
struct NotAFile {
    const char* what;
    std::function<std::string(const TempDir&)> make;   // returns the path to read
    std::string reason;
};

// Makes a failing case print as its description instead of a raw dump of the struct.
void PrintTo(const NotAFile& c, std::ostream* os)
{
    *os << c.what;
}

class ReadWholeFileRefuses : public ::testing::TestWithParam<NotAFile> {};

TEST_P(ReadWholeFileRefuses, LeavesNoBytesAndSaysWhy)
{
    const NotAFile& c = GetParam();
    TempDir dir;
    const std::string path = c.make(dir);
    // Starts non-empty, so the empty check below shows that a refusal clears stale bytes.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    FileError error;
    EXPECT_EQ(ReadWholeFile(path, bytes, &error), WholeFileRead::Unreadable);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(error.path, path);
    EXPECT_EQ(error.reason, c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadWholeFileRefuses,
    ::testing::Values(NotAFile{"a fifo with no writer",
                               [](const TempDir& d) {
                                   // Opening a fifo for reading while no writer has it open
                                   // blocks, so this case would hang the test if the reader opened
                                   // it before checking the file type.
                                   const std::string p = d / "pipe.gif";
                                   ::mkfifo(p.c_str(), 0600);
                                   return p;
                               },
                               "not a regular file (a fifo)"},
                      NotAFile{"a folder",
                               [](const TempDir& d) {
                                   // The folder carries a picture extension, so only the file
                                   // type, not the name, can lead to the refusal.
                                   fs::create_directory(d / "d.gif");
                                   return d / "d.gif";
                               },
                               std::strerror(EISDIR)},
                      NotAFile{"nothing there", [](const TempDir& d) { return d / "none.gif"; },
                               std::strerror(ENOENT)}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
} // namespace quor
