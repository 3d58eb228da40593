// Files that are not regular files, or that the system will not open, are
// refused at once with the system's reason: nothing waits on a fifo.
#include "UvaBuilder.h"

#include "core/base/RecordingMessages.h"
#include "core/model/file/BackingFile.h"
#include "core/model/TUVAset.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quor {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

struct Unreadable {
    const char* what;
    std::function<std::string(const TempDir&)> make;   // returns the name to open
    std::string reason;
    bool missing;   // "doesn't exist" rather than unreadable
};

// Failures name the case, not its bytes.
void PrintTo(const Unreadable& c, std::ostream* os)
{
    *os << c.what;
}

class UnreadableFile : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableFile, IsRefusedWithTheSystemsReason)
{
    const Unreadable& c = GetParam();
    TempDir dir;
    const std::string name = c.make(dir);

    FileError error;
    EXPECT_EQ(BackingFile::Open(name, &error), nullptr);
    EXPECT_EQ(error.path, name);
    EXPECT_EQ(error.reason, c.reason);

    RecordingMessages messages;
    TUVAset doc;
    doc.SetMessages(&messages);
    const LoadResult result = doc.LoadFromFile(name);
    EXPECT_EQ(result.status, LoadStatus::Refused);
    EXPECT_EQ(result.fileError.reason, c.reason);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{c.missing ? name + " doesn't exist" : "Error reading file:" + name});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFile,
    ::testing::Values(
        Unreadable{"a fifo with no writer",
                   [](const TempDir& d) {
                       const std::string p = d / "f.uva";
                       ::mkfifo(p.c_str(), 0600);
                       return p;
                   },
                   "not a regular file (a fifo)", false},
        Unreadable{"a folder",
                   [](const TempDir& d) {
                       fs::create_directory(d / "d.uva");
                       return d / "d.uva";
                   },
                   std::strerror(EISDIR), false},
        Unreadable{"a loop of symbolic links",
                   [](const TempDir& d) {
                       fs::create_symlink(d / "b.uva", d / "a.uva");
                       fs::create_symlink(d / "a.uva", d / "b.uva");
                       return d / "a.uva";
                   },
                   std::strerror(ELOOP), false},
        Unreadable{"a name too long", [](const TempDir& d) { return d / (std::string(300, 'n') + ".uva"); },
                   std::strerror(ENAMETOOLONG), false},
        Unreadable{"a device", [](const TempDir&) { return std::string("/dev/zero"); },
                   "not a regular file (a device)", false},
        Unreadable{"nothing there", [](const TempDir& d) { return d / "none.uva"; }, std::strerror(ENOENT),
                   true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Embedded files are read from disk when saved or copied; a fifo among them
// is an unreadable file, not a wait without end.
TEST(UnreadableFile, EmbeddedFifoIsAnErrorLine)
{
    TempDir dir;
    const std::string fifo = dir / "pipe.gif";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TUVAset doc;
    auto picture = TUVAoggetto::CreateCleared(&doc, immagine);
    picture->MarkInUse();
    picture->SetExternalFile(fifo);
    std::vector<std::uint8_t> out;
    std::vector<std::string> errors;
    EXPECT_EQ(picture->WriteContent(out, false, &errors), 0);
    EXPECT_EQ(errors, std::vector<std::string>{"Error in file opening: " + fifo});

    doc.Register(std::move(picture));
    EXPECT_FALSE(doc.SaveToFile(dir / "g.uva", 2));
    EXPECT_EQ(doc.Errors(), std::vector<std::string>{"Error in file opening: " + fifo});
}

} // namespace
} // namespace quor
