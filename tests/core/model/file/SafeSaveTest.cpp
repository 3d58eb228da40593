// Saving never damages what is on disk: a failed save leaves the target as it
// was and no partial or temporary file behind.
#include "UvaBuilder.h"

#include "core/base/RecordingMessages.h"
#include "core/model/file/OutputFile.h"
#include "core/model/TUVAset.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace quor {
namespace {

using test::TempDir;
using test::UvaBuilder;
namespace fs = std::filesystem;

// Sorted so that comparisons do not depend on the order in which the directory lists its entries.
std::vector<std::string> FilesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Shared fixture that disarms write-failure injection after each test, so a failed assertion
// midway cannot leave a failure armed for later tests.
class FaultReset : public ::testing::Test {
protected:
    void TearDown() override { OutputFile::FailAtWriteForTesting(0); }
};

using SafeSave = FaultReset;

TEST_F(SafeSave, FailureAtAnyWriteLeavesTheOldFileIntact)
{
    TempDir dir;
    const std::string target = dir / "guide.uva";
    const std::vector<std::uint8_t> old{'o', 'l', 'd'};

    TUVAset doc;
    auto image = TUVAoggetto::CreateCleared(&doc, 5);
    image->MarkInUse();
    // 3 << 20 is 3145728 bytes of one repeated value.
    image->SetContentBytes(std::vector<std::uint8_t>(3 << 20, 0x5A));   // more than one buffer
    doc.Register(std::move(image));

    int failures = 0;
    // Arms a failure at write 1, then 2, and so on, until a save gets through; each failing point
    // must leave the old bytes and no other file in the folder.
    for (int n = 1; n < 50; ++n) {
        // Restores the old target before every attempt, so each pass starts from the same disk
        // state.
        UvaBuilder::WriteFile(target, old);
        OutputFile::FailAtWriteForTesting(n);
        const bool saved = doc.SaveToFile(target, 2);
        OutputFile::FailAtWriteForTesting(0);
        if (saved)
            break;
        ++failures;
        EXPECT_EQ(doc.Errors(), std::vector<std::string>{"Error writing file "}) << n;
        EXPECT_EQ(UvaBuilder::ReadFile(target), old) << n;
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"guide.uva"}) << n;
    }
    // At least two failing write points must have been reached, so the loop exercised more than
    // the first write.
    EXPECT_GE(failures, 2);
    // The save that went through kept the old file as the backup.
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"guide.bak", "guide.uva"}));
    EXPECT_EQ(UvaBuilder::ReadFile(dir / "guide.bak"), old);
    // After the successful save the picture is still 3145728 bytes.
    EXPECT_EQ(doc.GetObject(5, 0)->Content()->Size(), 3u << 20);
}

TEST_F(SafeSave, OutputThatCannotBeCreatedAsksAndGivesUpOnNo)
{
    TempDir dir;
    UvaBuilder::WriteFile(dir / "plain", {'x'});
    // plain is a regular file, so no folder can be created beneath it.
    const std::string target = dir / "plain/sub/guide.uva";   // a folder that is a file

    RecordingMessages messages;
    // Only one Yes is queued, yet the question is expected twice: the first answer retries, and
    // the second time the save gives up.
    messages.QueueAnswer(Answer::Yes);   // retry once, then No
    TUVAset doc;
    doc.SetMessages(&messages);
    EXPECT_FALSE(doc.SaveToFile(target, 2));
    EXPECT_EQ(doc.Errors(), std::vector<std::string>{"Error writing file "});
    const std::string question =
        "Share error, or out of disk space.\rPlease close application(s) that make access to file, then choose "
        "\"Yes\" to retry.\r(" + target + ")";
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(messages.Messages().front().kind, MessageKind::YesNo);
    // Nothing is created beside plain, not even a temporary file.
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"plain"});
}

// Targets that can never be written are refused before anything is made, with
// no retry question, and no temporary file is left beside them.
struct Unwritable {
    const char* what;
    std::function<std::string(const TempDir&)> make;   // returns the target
    int error;
    // For each expected line, "%s" becomes "<target> is a folder." in the test below.
    std::vector<std::string> errors;   // expected error lines; "%s" stands for the target
};

// Failures name the case, not its bytes.
void PrintTo(const Unwritable& c, std::ostream* os)
{
    *os << c.what;
}

// Takes the fault reset from FaultReset and the parameters from gtest's parameter interface.
class UnwritableTarget : public FaultReset, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableTarget, FailsAtOnceWithTheSystemsReason)
{
    const Unwritable& c = GetParam();
    TempDir dir;
    const std::string target = c.make(dir);
    const auto before = FilesIn(dir.Path());

    RecordingMessages messages;
    // Any question would be answered Yes and retried, so the empty message list below shows that
    // no question was asked.
    messages.SetDefaultAnswer(Answer::Yes);
    TUVAset doc;
    doc.SetMessages(&messages);
    EXPECT_FALSE(doc.SaveToFile(target, 2));
    EXPECT_TRUE(messages.Texts().empty());
    std::vector<std::string> expected;
    for (const auto& line : c.errors)
        expected.push_back(line == "%s" ? target + " is a folder." : line);
    EXPECT_EQ(doc.Errors(), expected);
    EXPECT_EQ(doc.LastSaveError().path, target);
    EXPECT_EQ(doc.LastSaveError().reason, std::strerror(c.error));
    // The folder holds the same names as before the save, so nothing was left behind.
    EXPECT_EQ(FilesIn(dir.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableTarget,
    ::testing::Values(
        Unwritable{"a folder",
                   [](const TempDir& d) {
                       fs::create_directory(d / "adir.uva");
                       return d / "adir.uva";
                   },
                   EISDIR, {"Error writing file ", "%s"}},
        Unwritable{"a link to a folder",
                   [](const TempDir& d) {
                       fs::create_directory(d / "adir");
                       fs::create_directory_symlink(d / "adir", d / "link.uva");
                       return d / "link.uva";
                   },
                   EISDIR, {"Error writing file ", "%s"}},
        Unwritable{"a name longer than the folder allows",
                   [](const TempDir& d) { return d / (std::string(252, 'n') + ".uva"); }, ENAMETOOLONG,
                   {"Error writing file "}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SafeSave, LongestNameStillSaves)
{
    TempDir dir;
    TUVAset doc;
    // 251 characters plus ".uva" make 255; the unwritable case with 252 makes 256, so the two
    // tests bracket the longest accepted name.
    const std::string target = dir / (std::string(251, 'n') + ".uva");   // 255 characters
    EXPECT_TRUE(doc.SaveToFile(target, 2));
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{std::string(251, 'n') + ".uva"});
}

TEST_F(SafeSave, WithoutRetryQuestionsAFailedSaveSaysWhy)
{
    TempDir dir;
    UvaBuilder::WriteFile(dir / "plain", {'x'});
    RecordingMessages messages;
    messages.SetDefaultAnswer(Answer::Yes);
    TUVAset doc;
    doc.SetMessages(&messages);
    // With retry questions off, the save fails at once and only the error reason is recorded.
    doc.AskToRetryWrites = false;
    EXPECT_FALSE(doc.SaveToFile(dir / "plain/g.uva", 2));   // a folder that is a file
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(doc.LastSaveError().reason, std::strerror(ENOTDIR));

    // A disk that fills up while writing.
    OutputFile::FailAtWriteForTesting(1);
    // Failing the very first write makes the recorded reason ENOSPC.
    EXPECT_FALSE(doc.SaveToFile(dir / "g.uva", 2));
    EXPECT_EQ(doc.Errors(), std::vector<std::string>{"Error writing file "});
    EXPECT_EQ(doc.LastSaveError().reason, std::strerror(ENOSPC));
    // The partly written g.uva is not left behind.
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"plain"});
}

TEST_F(SafeSave, UnreadableEmbeddedFileFailsTheSaveAndKeepsTheTarget)
{
    TempDir dir;
    const std::string target = dir / "guide.uva";
    UvaBuilder::WriteFile(target, {'o', 'l', 'd'});
    TUVAset doc;
    auto file = TUVAoggetto::CreateCleared(&doc, 3);
    file->MarkInUse();
    // gone.pdf is never created, so reading the embedded file must fail before the target is
    // touched.
    file->SetExternalFile(dir / "gone.pdf");
    doc.Register(std::move(file));
    EXPECT_FALSE(doc.SaveToFile(target, 2));
    EXPECT_EQ(doc.Errors(), std::vector<std::string>{"Error in file opening: " + dir / "gone.pdf"});
    EXPECT_EQ(UvaBuilder::ReadFile(target), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"guide.uva"});
}

TEST_F(SafeSave, EmptyNameIsRefused)
{
    RecordingMessages messages;
    TUVAset doc;
    doc.SetMessages(&messages);
    // An empty name fails before any file work, with an Error message rather than a YesNo
    // question.
    EXPECT_FALSE(doc.SaveToFile("", 2));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Invalid file name!"});
    EXPECT_EQ(messages.Messages().front().kind, MessageKind::Error);
}

// File names that differ only by case are different files here.
TEST_F(SafeSave, NameDifferingByCaseIsAnotherFile)
{
    TempDir dir;
    TUVAset doc;
    ASSERT_TRUE(doc.SaveToFile(dir / "Guide.uva", 2));
    const auto original = UvaBuilder::ReadFile(dir / "Guide.uva");
    header::SetTitle(doc.Header(), "Changed");
    // The second save leaves Guide.uva byte for byte as it was and becomes the document's file
    // name.
    ASSERT_TRUE(doc.SaveToFile(dir / "guide.uva", 2));
    EXPECT_EQ(UvaBuilder::ReadFile(dir / "Guide.uva"), original);
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"Guide.uva", "guide.uva"}));
    EXPECT_EQ(doc.UVAFileName(), dir / "guide.uva");
}

TEST_F(SafeSave, NoBackupWhenBackupsAreOff)
{
    TempDir dir;
    TUVAset doc;
    doc.MakeBackup = false;
    ASSERT_TRUE(doc.SaveToFile(dir / "g.uva", 2));
    ASSERT_TRUE(doc.SaveToFile(dir / "g.uva", 2));
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"g.uva"});
    // Each of the two saves still counts toward the revision even with backups off.
    EXPECT_EQ(doc.Revision(), 4);
}

} // namespace
} // namespace quor
