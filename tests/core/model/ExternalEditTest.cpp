// Editing an attached file or a picture with another program: the edit file
// and taking the edit back in.
#include "core/base/IMessages.h"
#include "core/model/ExternalEdit.h"
#include "core/model/TUVAset.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/records/ImageRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace quor {
namespace {

namespace fs = std::filesystem;
using records::ImageRecord;

// Reads the whole file as raw bytes; a missing file yields an empty string, because the failed
// stream makes both iterators equal at once.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates and writes in binary mode; the temporary stream is closed at the end of the statement,
// so the bytes are on disk before the next step reads them.
void WriteFile(const std::string& path, std::string_view bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Encodes a one-colour GIF of the given size; a failed encode fails the test with the encoder's
// message but still returns whatever bytes were produced.
std::string GifOf(int width, int height)
{
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_TRUE(EncodeGif(TUVApicture(PictureFormat::Gif, width, height, 0xFF0000FF), out, error)) << error;
    return {out.begin(), out.end()};
}

class OutsideEdit : public ::testing::Test {
protected:
    // doc is declared before store, so it is fully built when store is constructed from it.
    OutsideEdit() : store(doc)
    {
        auto f = TUVAoggetto::CreateCleared(&doc, genLink);
        f->MarkInUse();
        f->SetFileName("notes.txt");
        f->SetContentBytes({'o', 'l', 'd'});
        file = doc.Register(std::move(f));
        // Clearing the flag after setup lets each test see whether the edit itself marked the
        // document modified.
        doc.SetModified(false);
    }
    TUVAset doc;
    PictureStore store;
    TUVAoggetto* file = nullptr;
};

TEST_F(OutsideEdit, AnEditedFileIsCopiedInAndItsEditFileGoesOnlyAfterwards)
{
    // The edit file is made in the document's folder and starts with the object's current content.
    const std::string edit = MakeEditFile(store, *file);
    ASSERT_FALSE(edit.empty());
    EXPECT_TRUE(doc.Folder().Contains(edit));
    EXPECT_NE(edit, file->ExternalFile());   // a second copy: the program edits that one
    EXPECT_EQ(ReadFile(edit), "old");

    WriteFile(edit, "new text");
    // Apply while the program still runs: taken in, edit file kept.
    EditTakeIn r = TakeEditIn(store, *file, edit, false);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(fs::exists(edit));
    EXPECT_FALSE(file->HasContent());   // the next save reads the unpacked file
    EXPECT_EQ(ReadFile(file->ExternalFile()), "new text");
    // Expected to be 8, the byte count of "new text".
    EXPECT_EQ(file->I32(85), 8);
    EXPECT_TRUE(doc.Modified());

    // The program ended: taken in again, then the edit file goes.
    WriteFile(edit, "final");
    // Passing true says the program ended, so after taking the content in the edit file is
    // removed.
    r = TakeEditIn(store, *file, edit, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(ReadFile(file->ExternalFile()), "final");
    EXPECT_FALSE(fs::exists(edit));

    // Once more (a late end after the file went): a failure, reported.
    r = TakeEditIn(store, *file, edit, true);
    EXPECT_FALSE(r.ok);
    // The failure comes with a message for the user, and the content taken in before is kept.
    EXPECT_NE(r.message.find("could not be taken in"), std::string::npos);
    EXPECT_EQ(ReadFile(file->ExternalFile()), "final");
}

TEST_F(OutsideEdit, AFileOfTheUsersIsNeverOverwritten)
{
    // A file outside the document's folder, made unique by the process id so parallel runs do not
    // collide.
    const fs::path users = fs::temp_directory_path() / ("quor-edit-users-" + std::to_string(::getpid()) + ".txt");
    WriteFile(users.string(), "mine");
    file->FreeContent();
    file->SetExternalFile(users.string());   // a pasted object may name any file
    const std::string edit = MakeEditFile(store, *file);
    WriteFile(edit, "edited");
    // Taking in must write a new file inside the document's folder instead of writing into the
    // user's file.
    ASSERT_TRUE(TakeEditIn(store, *file, edit, true).ok);
    EXPECT_EQ(ReadFile(users.string()), "mine");
    EXPECT_TRUE(doc.Folder().Contains(file->ExternalFile()));
    EXPECT_EQ(ReadFile(file->ExternalFile()), "edited");
    fs::remove(users);
}

TEST_F(OutsideEdit, AnEditedPictureReplacesTheImageKeepingItsNames)
{
    const std::string original = doc.MakeTempFileName("photo.gif");
    WriteFile(original, GifOf(4, 3));
    TUVAoggetto* image = store.AddPicture(original);
    ASSERT_NE(image, nullptr);
    // Both names are saved before the edit, since replacing the picture must keep them.
    const std::string name = image->GetName(), fileName = image->GetFileName();

    const std::string edit = MakeEditFile(store, *image);
    ASSERT_FALSE(edit.empty());
    EXPECT_NE(fs::path(edit).filename().string(), fileName);   // the copy has a temporary name
    WriteFile(edit, GifOf(8, 6));
    // Taking in a picture decodes the edit file and replaces the image's size and content;
    // r.changed reports that the image differs.
    const EditTakeIn r = TakeEditIn(store, *image, edit, true);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(image->I16(ImageRecord::kWidth), 8);
    EXPECT_EQ(image->I16(ImageRecord::kHeight), 6);
    EXPECT_EQ(image->GetName(), name);
    EXPECT_EQ(image->GetFileName(), fileName);
    ASSERT_TRUE(image->HasContent());
    // Encoding the same size and colour again gives the same bytes, so the size check matches what
    // was written to the edit file.
    EXPECT_EQ(image->Content()->Size(), GifOf(8, 6).size());
    EXPECT_FALSE(fs::exists(edit));
}

TEST_F(OutsideEdit, AnUnreadablePictureLeavesTheImageAsItWas)
{
    const std::string original = doc.MakeTempFileName("photo.gif");
    WriteFile(original, GifOf(4, 3));
    TUVAoggetto* image = store.AddPicture(original);
    const std::string edit = MakeEditFile(store, *image);
    // Bytes that do not decode as a picture must fail the take-in.
    WriteFile(edit, "this is no picture");
    const EditTakeIn r = TakeEditIn(store, *image, edit, true);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    // The width is still 4 from the original picture: nothing of the failed decode reached the
    // record.
    EXPECT_EQ(image->I16(ImageRecord::kWidth), 4);
    EXPECT_TRUE(fs::exists(edit));   // kept: nothing was taken in
}

} // namespace
} // namespace quor
