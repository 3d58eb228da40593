// The picture store of a document: adding pictures and files under unique names,
// placements, lazy loading from the open file, and the picture cache.
#include "PictureFixtures.h"

#include "core/base/RecordingMessages.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/pictures/BmpCodec.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/JpegCodec.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/records/ImageRecord.h"
#include "core/model/records/PlacementRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace quor {
namespace {

using records::ImageRecord;
using records::PlacementRecord;
using test::Pattern;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

// Colours are 0xRRGGBBAA, as in the codec tests.
constexpr std::uint32_t kRed = 0xFF0000FF, kBlue = 0x0000FFFF, kWhite = 0xFFFFFFFF;

// Encodes a w x h picture of one colour. With transparentCorner, pixel (0, 0) is set to 0, which
// is fully clear. A failed encode is recorded by EXPECT_TRUE, which does not stop the test, and
// the bytes are still returned.
std::vector<std::uint8_t> Gif(std::uint32_t colour, int w = 3, int h = 2, bool transparentCorner = false)
{
    TUVApicture pic(PictureFormat::None, w, h, colour);
    if (transparentCorner)
        pic.SetPixel(0, 0, 0);
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_TRUE(EncodeGif(pic, out, error)) << error;
    return out;
}

// Members are built in declaration order: messages and doc must exist before store, which takes
// doc in its initializer. The constructor then routes doc's messages into the recorder checked by
// the tests.
class PictureStoreTest : public ::testing::Test {
protected:
    PictureStoreTest() { doc.SetMessages(&messages); }

    RecordingMessages messages;
    TUVAset doc;
    PictureStore store{doc};
    test::ScratchDir dir;
};

TEST_F(PictureStoreTest, AddPictureStoresTheFileAsARegisteredImage)
{
    const auto bytes = Gif(kRed, 3, 2, true);
    // The file sits in a subfolder of the scratch folder. Only its last component is kept as the
    // stored file name.
    TUVAoggetto* image = store.AddPicture(dir.Write("folder/Logo.GIF", bytes));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Registered());
    EXPECT_EQ(image->Kind(), immagine);
    // The file name keeps the extension and its case, the name drops the extension, and the size
    // comes from the decoded picture.
    EXPECT_EQ(image->GetFileName(), "Logo.GIF");
    EXPECT_EQ(image->GetName(), "Logo");
    EXPECT_EQ(image->SubKind(), ImageRecord::kGif);
    // The transparent corner gives -1 in the transparency field. The transparency test further
    // down shows the same value after switching transparency on.
    EXPECT_EQ(image->I32(ImageRecord::kTransparency), -1);
    EXPECT_EQ(image->I16(ImageRecord::kWidth), 3);
    EXPECT_EQ(image->I16(ImageRecord::kHeight), 2);
    ASSERT_NE(image->Content(), nullptr);
    // The stored content is the file's bytes unchanged, with no re-encoding.
    EXPECT_EQ(*image->Content()->Bytes(), bytes);
}

// File names on disk are UTF-8; the hypertext keeps its names in Windows-1252,
// so a picture or an attached file named with accents keeps them, and a
// character the code page lacks becomes "_".
TEST_F(PictureStoreTest, NamesFromTheDiskAreKeptInTheDocumentsCodePage)
{
    TUVAoggetto* image = store.AddPicture(dir.Write("caf\xc3\xa9.gif", Gif(kRed)));
    ASSERT_NE(image, nullptr);
    // The two-byte UTF-8 sequence becomes the single code-page byte, in both the file name and the
    // name.
    EXPECT_EQ(image->GetFileName(), "caf\xe9.gif");
    EXPECT_EQ(image->GetName(), "caf\xe9");

    // AddPictureObject returns a NewImage, which tests true when it holds an image. Its image
    // member is the object itself.
    NewImage placed = store.AddPictureObject(dir.Write("\xc3\x9c" "ber.gif", Gif(kBlue)), false, 2, 3);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed.image->GetFileName(), "\xdc" "ber.gif");

    TUVAoggetto* file = store.AddExternalFile(dir.Write("na\xc3\xafve \xe2\x98\x83.txt", {'x'}));
    ASSERT_NE(file, nullptr);
    // The last character has no code-page form and becomes one "_". The rest of the name keeps its
    // accented letter.
    EXPECT_EQ(file->GetFileName(), "na\xefve _.txt");
}

TEST_F(PictureStoreTest, SamePictureTwiceIsStoredOnce)
{
    const auto bytes = Gif(kRed);
    TUVAoggetto* first = store.AddPicture(dir.Write("a/pic.gif", bytes));
    // Displaying it moves its content into an unpacked file; it must still be found.
    ASSERT_NE(store.GetPicture(*first), nullptr);
    // Identical bytes under a different path and name find the existing image rather than adding a
    // second one.
    TUVAoggetto* second = store.AddPicture(dir.Write("b/copy.gif", bytes));
    EXPECT_EQ(first, second);
    EXPECT_EQ(doc.ObjectCount(immagine), 1);
}

TEST_F(PictureStoreTest, SecondFileOfTheSameNameGetsAGeneratedName)
{
    TUVAoggetto* first = store.AddPicture(dir.Write("a/a.gif", Gif(kRed)));
    // "A.gif" clashes with "a.gif", so names are compared without case. The newcomer gets "ed",
    // six uppercase hex digits and the original extension.
    TUVAoggetto* second = store.AddPicture(dir.Write("b/A.gif", Gif(kBlue)));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetFileName(), "a.gif");
    EXPECT_THAT(second->GetFileName(), MatchesRegex("ed[0-9A-F]{6}\\.gif"));
    // Attached files share the name space with pictures.
    TUVAoggetto* file = store.AddExternalFile(dir.Write("c/a.gif", {1, 2, 3}));
    ASSERT_NE(file, nullptr);
    EXPECT_THAT(file->GetFileName(), MatchesRegex("ed[0-9A-F]{6}\\.gif"));
}

TEST_F(PictureStoreTest, NameTooLongForTheFieldGetsTheShortForm)
{
    const std::string longName = std::string(80, 'n') + ".jpg";
    // The 84-character name does not fit in 75 characters, so it is replaced by the short
    // generated form, "ed" plus six hex digits plus ".jpg". A name that fits is kept as it is.
    EXPECT_THAT(store.UniqueEmbeddedName("/x/" + longName, 75), MatchesRegex("ed[0-9A-F]{6}\\.jpg"));
    EXPECT_EQ(store.UniqueEmbeddedName("/x/short.jpg", 75), "short.jpg");
}

TEST_F(PictureStoreTest, BitmapIsConvertedToGif)
{
    // Pattern(4, 3) with three colours puts colours[1], blue, at (1, 0). The check at the end of
    // the test relies on this.
    TUVApicture pic = Pattern(4, 3, {kRed, kBlue, kWhite});
    std::vector<std::uint8_t> bmp;
    std::string error;
    ASSERT_TRUE(EncodeBmp(pic, bmp, error));
    TUVAoggetto* image = store.AddPicture(dir.Write("pic.bmp", bmp));
    ASSERT_NE(image, nullptr);
    // The bitmap is stored as a GIF: the extension in the name changes and the content starts with
    // the GIF signature.
    EXPECT_EQ(image->GetFileName(), "pic.gif");
    EXPECT_EQ(image->SubKind(), ImageRecord::kGif);
    // The converted file was only a step on the way.
    EXPECT_FALSE(std::filesystem::exists(doc.WorkingFolderPath() + "/pic.gif"));
    const auto* content = image->Content()->Bytes();
    ASSERT_NE(content, nullptr);
    ASSERT_GE(content->size(), 4u);
    EXPECT_EQ(std::string(content->begin(), content->begin() + 4), "GIF8");
    PicturePtr shown = store.GetPicture(*image);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Pixel(1, 0), kBlue);
}

struct RefusedCase {
    const char* what;
    const char* name;
    std::vector<std::uint8_t> bytes;
};

class AddPictureRefuses : public PictureStoreTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AddPictureRefuses, GivesNothingAndAddsNothing)
{
    const RefusedCase& c = GetParam();
    // With no bytes, the file is never written, so the "missing" case points at a path that does
    // not exist.
    const std::string path = c.bytes.empty() ? dir.File(c.name) : dir.Write(c.name, c.bytes);
    // Every refused file must give a null object, add no image and post no message: a refusal here
    // is silent.
    EXPECT_EQ(store.AddPicture(path), nullptr);
    EXPECT_EQ(doc.ObjectCount(immagine), 0);
    EXPECT_TRUE(messages.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, AddPictureRefuses,
                         ::testing::Values(RefusedCase{"missing", "none.gif", {}},
                                           RefusedCase{"other_extension", "pic.png", {1, 2, 3}},
                                           RefusedCase{"not_a_picture", "fake.gif", {'G', 'I', 'F', '8', '9', 'a'}},
                                           RefusedCase{"bad_bitmap", "bad.bmp", {'B', 'M', 0, 0}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PictureStoreTest, PlacementWithoutImageIsHundredByHundred)
{
    // The cast picks the TUVAoggetto* overload, since AddImmagineNew also takes a NewImage.
    auto placement = store.AddImmagineNew(static_cast<TUVAoggetto*>(nullptr));
    ASSERT_NE(placement, nullptr);
    PlacementRecord rec(placement->Record().data());
    EXPECT_EQ(rec.Image(), -1);
    EXPECT_EQ(rec.Width(), 100);
    EXPECT_EQ(rec.Height(), 100);
    EXPECT_EQ(rec.NaturalWidth(), 100);
    EXPECT_EQ(rec.NaturalHeight(), 100);
    // Without an image, the placement falls back to 100 x 100 for both its size and natural size,
    // alignment 4, no border and image index -1. It is created but not registered.
    EXPECT_EQ(rec.Alignment(), 4);
    EXPECT_FALSE(rec.Border());
    EXPECT_FALSE(placement->Registered());
    EXPECT_FALSE(placement->IsDeleted());
}

TEST_F(PictureStoreTest, PlacementTakesTheImagesSizeNameAndZones)
{
    // The base name is 38 characters long, so the placement's name is expected to be its first 32
    // characters.
    TUVAoggetto* image = store.AddPicture(dir.Write("picture-with-a-rather-long-name-indeed.gif", Gif(kRed, 7, 5)));
    ASSERT_NE(image, nullptr);
    image->SetI32(ImageRecord::kZones, 0x01000002);   // first zone targets link 2
    auto placement = store.AddImmagineNew(image);
    ASSERT_NE(placement, nullptr);
    PlacementRecord rec(placement->Record().data());
    EXPECT_EQ(rec.Image(), image->Index());
    // The placement copies the image's 7 x 5 size, its index and its first zone target.
    EXPECT_EQ(rec.Width(), 7);
    EXPECT_EQ(rec.Height(), 5);
    EXPECT_EQ(rec.Name(), image->GetName().substr(0, 32));
    EXPECT_EQ(rec.ZoneTarget(0), 0x01000002);

    // With AutoAlt off, a new placement of the same image gets an empty name instead of the
    // image's name.
    doc.AutoAlt = false;
    EXPECT_EQ(PlacementRecord(store.AddImmagineNew(image)->Record().data()).Name(), "");
}

TEST_F(PictureStoreTest, PlacementRegistersANewImage)
{
    NewImage image = store.AddPictureObject(dir.Write("n.gif", Gif(kBlue)), false, 2, 3);
    ASSERT_TRUE(image.created);
    // Placing a NewImage registers its image first, so the placement can refer to the image's
    // index.
    auto placement = store.AddImmagineNew(image);
    ASSERT_NE(placement, nullptr);
    EXPECT_TRUE(image.image->Registered());
    EXPECT_EQ(PlacementRecord(placement->Record().data()).Image(), image.image->Index());
}

TEST_F(PictureStoreTest, PlacementOfAnotherDocumentsImageIsRefused)
{
    TUVAset other;
    PictureStore otherStore(other);
    TUVAoggetto* foreign = otherStore.AddPicture(dir.Write("f.gif", Gif(kRed)));
    ASSERT_NE(foreign, nullptr);
    // An image owned by another document is refused, with one message and no placement.
    EXPECT_EQ(store.AddImmagineNew(foreign), nullptr);
    EXPECT_THAT(messages.Texts(), ElementsAre("Different UVAset in AddImmagineNew!"));

    // Copying it over is the way in; an identical image is not copied twice.
    NewImage copy = store.CopyImage(*foreign);
    // The copy is owned by doc but not yet registered. Registering it moves the ownership into doc
    // and gives back the registered object.
    ASSERT_TRUE(copy.created);
    EXPECT_EQ(copy.image->Owner(), &doc);
    TUVAoggetto* registered = doc.Register(std::move(copy.created));
    // A second copy of the same image finds the registered one instead of creating another.
    EXPECT_EQ(store.CopyImage(*foreign).image, registered);
}

// --- cache ---

TEST_F(PictureStoreTest, CacheKeepsTheNewestAdditionsInOrder)
{
    // Room for two pictures. Each GetPicture of an image not yet cached adds it, and the oldest
    // entry leaves first.
    doc.MaxCacheImg = 2;
    std::vector<TUVAoggetto*> images;
    for (std::uint32_t colour : {kRed, kBlue, kWhite})
        images.push_back(store.AddPicture(dir.Write(std::to_string(colour) + ".gif", Gif(colour))));
    for (TUVAoggetto* image : images)
        ASSERT_NE(store.GetPicture(*image), nullptr);
    // The list runs from oldest to newest. images[0] was dropped when images[2] came in.
    EXPECT_THAT(store.Cache().Images(), ElementsAre(images[1], images[2]));
    // A look-up does not refresh: the next addition still drops images[1].
    EXPECT_NE(store.CachedPicture(*images[1]), nullptr);
    // images[0] goes back in as the newest entry, pushing out images[1], the oldest, even though
    // it was just looked up.
    ASSERT_NE(store.GetPicture(*images[0]), nullptr);
    EXPECT_THAT(store.Cache().Images(), ElementsAre(images[2], images[0]));
    // A placement finds its image's picture.
    auto placement = store.AddImmagineNew(images[2]);
    // CachedPicture and UncachePicture accept a placement and act on its image's entry. Removing
    // through the placement therefore drops images[2].
    EXPECT_EQ(store.CachedPicture(*placement), store.CachedPicture(*images[2]));
    store.UncachePicture(*placement);
    EXPECT_THAT(store.Cache().Images(), ElementsAre(images[0]));
    store.FlushPictureCache();
    EXPECT_EQ(store.Cache().Count(), 0);
}

TEST_F(PictureStoreTest, PictureOnScreenOutlivesEviction)
{
    // Room for one picture, so showing b evicts a.
    doc.MaxCacheImg = 1;
    TUVAoggetto* a = store.AddPicture(dir.Write("a.gif", Gif(kRed)));
    TUVAoggetto* b = store.AddPicture(dir.Write("b.gif", Gif(kBlue)));
    PicturePtr shown = store.GetPicture(*a);
    // The weak pointer tracks the picture's lifetime without keeping it alive.
    std::weak_ptr<TUVApicture> watch = shown;
    ASSERT_NE(store.GetPicture(*b), nullptr);   // evicts a's picture from the cache
    EXPECT_EQ(store.CachedPicture(*a), nullptr);
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(shown->Pixel(0, 0), kRed);
    shown.reset();
    // Once the only outside holder lets go, the picture is freed, so the cache kept no other
    // reference to it.
    EXPECT_TRUE(watch.expired());
    // Shown again: loaded again from the unpacked file.
    PicturePtr again = store.GetPicture(*a);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Pixel(0, 0), kRed);
}

TEST_F(PictureStoreTest, CachingANonImageIsRefused)
{
    TUVAoggetto* file = store.AddExternalFile(dir.Write("x.txt", {'x'}));
    // Caching a picture under an attached file is refused: nothing enters the cache and a message
    // is posted instead.
    store.CachePicture(*file, std::make_shared<TUVApicture>());
    EXPECT_EQ(store.Cache().Count(), 0);
    EXPECT_THAT(messages.Texts(), ElementsAre("What happens? Image cache bug?"));
}

TEST_F(PictureStoreTest, ReplacedContentIsNotServedFromTheCache)
{
    TUVAoggetto* image = store.AddPicture(dir.Write("r.gif", Gif(kRed)));
    ASSERT_EQ(store.GetPicture(*image)->Pixel(0, 0), kRed);
    NewImage blue = store.AddPictureObject(dir.Write("other/b.gif", Gif(kBlue)), false, 2, 3);
    ASSERT_TRUE(blue.created);
    // ReplaceContent takes the other image's content. The red picture cached before must not be
    // handed out afterwards.
    ASSERT_TRUE(store.ReplaceContent(*image, *blue.image));
    EXPECT_EQ(store.GetPicture(*image)->Pixel(0, 0), kBlue);

    // Replacing the content of an attached file fails with its own message.
    EXPECT_FALSE(store.ReplaceContent(*store.AddExternalFile(dir.Write("t.txt", {'t'})), *image));
    EXPECT_THAT(messages.Texts(), ElementsAre("ReplaceContent called improperly..."));
}

// --- lazy content ---

class CountingSource : public IContentSource {
public:
    explicit CountingSource(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    std::string Name() const override { return "open.uva"; }
    // Counts every call, failed ones included. The range is checked as offset first, then length
    // against what remains, so offset + length is never computed past the end.
    bool Read(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out) override
    {
        ++reads;
        if (offset > m_bytes.size() || length > m_bytes.size() - offset)
            return false;
        out.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                   m_bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
        return true;
    }
    int reads = 0;

private:
    std::vector<std::uint8_t> m_bytes;
};

TEST_F(PictureStoreTest, PictureBytesAreReadFromTheOpenFileOnlyWhenShown)
{
    const auto gif = Gif(kBlue, 5, 4);
    // One hundred filler bytes come before the GIF, so the content must be read from offset 100
    // and not from the start of the source.
    std::vector<std::uint8_t> file(100, 0xEE);
    file.insert(file.end(), gif.begin(), gif.end());
    auto source = std::make_shared<CountingSource>(file);

    auto image = TUVAoggetto::CreateCleared(&doc, immagine);
    image->MarkInUse();
    image->SetFileName("lazy.gif");
    // The content is a block of the source: offset 100, length gif.size(). Nothing is read when it
    // is set or registered.
    image->SetContent(ObjectContent::OnDisk(source, 100, gif.size()));
    TUVAoggetto* registered = doc.Register(std::move(image));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(source->reads, 0);

    doc.MaxCacheImg = 1;
    PicturePtr pic = store.GetPicture(*registered);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->Pixel(4, 3), kBlue);
    // Showing the picture reads the block once and fills in the width, which was left unset before
    // the read.
    EXPECT_EQ(source->reads, 1);
    EXPECT_EQ(registered->I16(ImageRecord::kWidth), 5);
    // Still a block of the open file (the next save copies it from there).
    ASSERT_NE(registered->Content(), nullptr);
    EXPECT_TRUE(registered->Content()->IsOnDisk());

    // Evicted and shown again: the unpacked file serves, the open file is not read again.
    store.FlushPictureCache();
    ASSERT_NE(store.GetPicture(*registered), nullptr);
    // After the cache is flushed, the picture comes back without touching the source: the count
    // stays at 1.
    EXPECT_EQ(source->reads, 1);
}

TEST_F(PictureStoreTest, DamagedImageContentGivesNoPicture)
{
    auto image = TUVAoggetto::CreateCleared(&doc, immagine);
    image->MarkInUse();
    image->SetFileName("broken.gif");
    // The bytes start like a GIF but end after a few header bytes. The text beside the case below
    // does not describe these bytes; they simply cannot decode.
    image->SetContentBytes({'G', 'I', 'F', '8', '9', 'a', 0x10, 0, 0x10, 0, 0x80});
    TUVAoggetto* registered = doc.Register(std::move(image));
    // A failed decode gives a null picture and leaves nothing in the cache.
    EXPECT_EQ(store.GetPicture(*registered), nullptr);
    EXPECT_EQ(store.Cache().Count(), 0);
}

// --- attached files ---

TEST_F(PictureStoreTest, AttachedFileIsCopiedIntoTheWorkingFolder)
{
    const std::string source = dir.Write("docs/Report.PDF", {'%', 'P', 'D', 'F'});
    TUVAoggetto* file = store.AddExternalFile(source);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Registered());
    EXPECT_EQ(file->Kind(), genLink);
    // An attached file is a genLink object of sub-kind 4. The name keeps the source's case.
    EXPECT_EQ(file->SubKind(), 4);
    EXPECT_EQ(file->GetFileName(), "Report.PDF");
    EXPECT_NE(file->ExternalFile(), source);
    // rfind with position 0 tests whether the copy's path starts with the working folder.
    EXPECT_EQ(file->ExternalFile().rfind(doc.WorkingFolderPath(), 0), 0u);
    EXPECT_EQ(test::ReadAll(file->ExternalFile()), test::ReadAll(source));

    // Replacing the stored file: the old copy goes, the object stays in its slot.
    const std::string oldCopy = file->ExternalFile();
    const int index = file->Index();
    // Passing the existing object as the second argument reuses its slot: the same pointer and
    // index come back with the new name.
    TUVAoggetto* again = store.AddExternalFile(dir.Write("v2/new.txt", {'2'}), file);
    ASSERT_EQ(again, file);
    EXPECT_EQ(file->Index(), index);
    EXPECT_EQ(file->GetFileName(), "new.txt");
    EXPECT_FALSE(std::filesystem::exists(oldCopy));
}

TEST_F(PictureStoreTest, MissingFileLeavesTheAttachedFileAsItWas)
{
    TUVAoggetto* file = store.AddExternalFile(dir.Write("keep.txt", {'k'}));
    ASSERT_NE(file, nullptr);
    const std::string copy = file->ExternalFile();
    // A missing source gives null and leaves the given object untouched: the same name, the same
    // copy, and the copy still on disk.
    EXPECT_EQ(store.AddExternalFile(dir.File("gone.txt"), file), nullptr);
    EXPECT_FALSE(file->IsDeleted());
    EXPECT_EQ(file->GetFileName(), "keep.txt");
    EXPECT_EQ(file->ExternalFile(), copy);
    EXPECT_TRUE(std::filesystem::exists(copy));
}

// --- picture operations ---

TEST_F(PictureStoreTest, TransparencySwitchIsStoredInTheImage)
{
    // A white picture with a red bottom-left pixel. Red is the colour that becomes clear once
    // transparency is switched on.
    TUVApicture pic = Pattern(3, 3, {kWhite});
    pic.SetPixel(0, 2, kRed);
    std::vector<std::uint8_t> gif;
    std::string error;
    ASSERT_TRUE(EncodeGif(pic, gif, error));
    TUVAoggetto* image = store.AddPicture(dir.Write("t.gif", gif));
    ASSERT_NE(image, nullptr);
    // IsOpaque is static and inspects the decoded picture itself.
    EXPECT_TRUE(PictureStore::IsOpaque(*store.GetPicture(*image)));

    // Switching transparency rewrites the stored file. The picture shown next is decoded from the
    // new bytes, so the red pixel comes back as 0.
    ASSERT_TRUE(store.SetImageTransparent(*image, true));
    EXPECT_EQ(image->I32(ImageRecord::kTransparency), -1);
    PicturePtr shown = store.GetPicture(*image);
    EXPECT_FALSE(PictureStore::IsOpaque(*shown));
    EXPECT_EQ(shown->Pixel(0, 2), 0u);
    // The next save stores the rewritten file.
    std::vector<std::uint8_t> stored;
    // WriteContent gives what the next save stores, which must be the rewritten, transparent GIF.
    image->WriteContent(stored, false);
    TUVApicture reread;
    ASSERT_TRUE(DecodeGif(stored, reread, error));
    EXPECT_TRUE(reread.Transparent());
}

TEST_F(PictureStoreTest, ExportAsBitmapDrawsOnWhite)
{
    TUVAoggetto* image = store.AddPicture(dir.Write("e.gif", Gif(kRed, 3, 2, true)));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(store.GetPicture(*image), nullptr);
    // The requested name ends in .gif, but the bitmap appears under the same name with .bmp. The
    // export also drops the image's cache entry.
    ASSERT_TRUE(store.ExportAsBitmap(*image, dir.File("e-export.gif")));
    EXPECT_EQ(store.CachedPicture(*image), nullptr);
    TUVApicture bmp;
    ASSERT_TRUE(bmp.LoadFromFile(dir.File("e-export.bmp")));
    EXPECT_EQ(bmp.Format(), PictureFormat::Bmp);
    // The transparent corner lands on white in the bitmap, and the opaque pixels keep their red.
    EXPECT_EQ(bmp.Pixel(0, 0), kWhite);
    EXPECT_EQ(bmp.Pixel(1, 0), kRed);
}

} // namespace
} // namespace quor
