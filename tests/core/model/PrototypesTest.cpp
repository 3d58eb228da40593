// Importing a prototype from a library hypertext with the attached files it
// lists, and the prototypes that use an object.
#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/model/Prototypes.h"
#include "core/model/TUVAset.h"
#include "core/model/TZuPropLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace quor {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path)
{
    // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TUVAoggetto* Add(TUVAset& doc, int kind)
{
    auto o = TUVAoggetto::CreateCleared(&doc, kind);
    o->MarkInUse();
    return doc.Register(std::move(o));
}

TUVAoggetto* AddFile(TUVAset& doc, const char* name, std::string_view bytes)
{
    TUVAoggetto* f = Add(doc, genLink);
    f->SetFileName(name);
    f->SetContentBytes({bytes.begin(), bytes.end()});
    return f;
}

// A prototype whose list is `list` (its length field `length`, or 4 x entries)
// followed by `data`.
TUVAoggetto* AddPrototype(TUVAset& doc, const char* name, const std::vector<ObjectRef>& list, std::string_view data,
                          int length = -1)
{
    TUVAoggetto* p = Add(doc, custom);
    p->SetName(name);
    ByteWriter w;
    // The length field defaults to 4 times the list size. A test can give a length that disagrees
    // with the list, as AListLongerThanTheContentIsCutToIt does.
    w.I32(length < 0 ? static_cast<std::int32_t>(4 * list.size()) : length);
    for (ObjectRef r : list)
        w.I32(r);
    w.Text(data);
    p->SetContentBytes(std::move(w.Data()));
    // A zero property count followed by "k=v", so AttributeText() reads "k=v" after import.
    p->SetPropertiesBytes({0, 0, 0, 0, 'k', '=', 'v'});
    return p;
}

std::string DataAfterList(TUVAoggetto& p)
{
    // DefinitionsOf returns what follows the list, given back here as text.
    const auto& bytes = *p.Content()->Bytes();
    const auto defs = TZuPropLoader::DefinitionsOf(bytes);
    return {defs.begin(), defs.end()};
}

class PrototypeImport : public ::testing::Test {
protected:
    PrototypeImport()
    {
        logo = AddFile(library, "Logo.gif", "GIF89a");
        sound = AddFile(library, "sound.wav", "RIFF");
        // A file kept only as an unpacked file, and one deleted slot.
        sound->FreeContent();
        soundFile = library.MakeTempFileName("re0A0B0C.wav");
        std::ofstream(soundFile) << "RIFF-data";
        sound->SetExternalFile(soundFile);
        // The list holds the logo, a 0, a genLink slot 40 that holds no object, and the sound.
        widget = AddPrototype(library, "Widget",
                              {logo->GetRef(), 0, MakeRef(genLink, 40), sound->GetRef()}, "DEFS");
        // The target document already has a file whose name differs from the library logo's only
        // in case.
        ownLogo = AddFile(doc, "LOGO.GIF", "older");
    }

    TUVAset library;
    TUVAset doc;
    TUVAoggetto* logo = nullptr;
    TUVAoggetto* sound = nullptr;
    TUVAoggetto* widget = nullptr;
    TUVAoggetto* ownLogo = nullptr;
    std::string soundFile;
};

TEST_F(PrototypeImport, ReusesFilesOfTheSameNameCopiesOthersAndKeepsPositions)
{
    TUVAoggetto* target = nullptr;
    // The logo maps to ownLogo because names are compared regardless of case. One reused file
    // gives kPrototypeFilesReused, even though the sound is copied.
    ASSERT_EQ(ImportPrototype(doc, *widget, target, false), kPrototypeFilesReused);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetName(), "Widget");
    EXPECT_FALSE(target->IsDeleted());
    EXPECT_EQ(target->AttributeText(), "k=v");

    const auto list = TZuPropLoader::ReferenceListOf(*target->Content()->Bytes());
    ASSERT_EQ(list.size(), 4u);   // "!ReCF:" positions are kept
    EXPECT_EQ(list[0], ownLogo->GetRef());
    EXPECT_EQ(list[1], 0);
    // Both the 0 and the empty slot 40 come out as 0.
    EXPECT_EQ(list[2], 0);        // named no attached file
    TUVAoggetto* copied = doc.GetObjectByRef(list[3]);
    ASSERT_NE(copied, nullptr);
    // The new file keeps its own name, not its temporary copy's.
    EXPECT_EQ(copied->GetFileName(), "sound.wav");
    // The copy gets its bytes from the sound's external file, not from freed content.
    EXPECT_EQ(ReadFile(copied->ExternalFile()), "RIFF-data");
    EXPECT_TRUE(doc.Folder().Contains(copied->ExternalFile()));
    EXPECT_EQ(DataAfterList(*target), "DEFS");
    EXPECT_TRUE(doc.Modified());
}

TEST_F(PrototypeImport, ANameThatExistsInAnyCaseIsKeptUnlessReplaced)
{
    TUVAoggetto* existing = AddPrototype(doc, "WIDGET", {}, "mine");
    const std::size_t files = doc.List(genLink).size();
    TUVAoggetto* target = nullptr;
    // A prototype named "WIDGET" already exists, so without replacing nothing is copied and that
    // prototype is returned.
    EXPECT_EQ(ImportPrototype(doc, *widget, target, false), kPrototypeKept);
    EXPECT_EQ(target, existing);
    EXPECT_EQ(DataAfterList(*existing), "mine");
    EXPECT_EQ(doc.List(genLink).size(), files);
    EXPECT_EQ(doc.List(custom).size(), 1u);

    // With replace set, the same object is overwritten and takes the library's spelling of the
    // name.
    EXPECT_EQ(ImportPrototype(doc, *widget, target, true), kPrototypeFilesReused);
    EXPECT_EQ(target, existing);
    EXPECT_EQ(DataAfterList(*existing), "DEFS");
    EXPECT_EQ(existing->GetName(), "Widget");
}

TEST_F(PrototypeImport, OnlyNewFilesMeanFilesAdded)
{
    // With ownLogo cleared no file is reused, so every file in the list is copied.
    ownLogo->Clear();   // no file of that name any more
    TUVAoggetto* target = nullptr;
    EXPECT_EQ(ImportPrototype(doc, *widget, target, false), kPrototypeFilesAdded);
    const auto list = TZuPropLoader::ReferenceListOf(*target->Content()->Bytes());
    EXPECT_EQ(doc.GetObjectByRef(list[0])->GetFileName(), "Logo.gif");
    EXPECT_EQ(ReadFile(doc.GetObjectByRef(list[0])->ExternalFile()), "GIF89a");
}

TEST_F(PrototypeImport, AListLongerThanTheContentIsCutToIt)
{
    // The length field says 400, but the content holds only two refs (8 bytes) and no data.
    TUVAoggetto* damaged = AddPrototype(library, "Damaged", {logo->GetRef(), logo->GetRef()}, "", 400);
    TUVAoggetto* target = nullptr;
    EXPECT_EQ(ImportPrototype(doc, *damaged, target, false), kPrototypeFilesReused);
    const auto& bytes = *target->Content()->Bytes();
    ByteReader in(bytes);
    // The length field is cut to 8, and the content is its 4 bytes plus the 8 bytes of refs, 12 in
    // all.
    EXPECT_EQ(*in.I32(), 8);
    EXPECT_EQ(bytes.size(), 12u);
}

TEST_F(PrototypeImport, APrototypeWithoutContentStillTakesItsName)
{
    TUVAoggetto* bare = Add(library, custom);
    bare->SetName("Bare");
    TUVAoggetto* target = nullptr;
    // A bare prototype still gets a named object in the target document, but no content.
    EXPECT_EQ(ImportPrototype(doc, *bare, target, false), kPrototypeCreated);
    EXPECT_EQ(target->GetName(), "Bare");
    EXPECT_FALSE(target->HasContent());
    // So the next import finds it.
    TUVAoggetto* again = nullptr;
    EXPECT_EQ(ImportPrototype(doc, *bare, again, false), kPrototypeKept);
    EXPECT_EQ(again, target);
}

TEST_F(PrototypeImport, AFileThatCannotBeReadChangesNothing)
{
    // With the sound's external file gone, the import fails and neither prototypes nor files are
    // added.
    fs::remove(soundFile);
    const std::size_t prototypes = doc.List(custom).size(), files = doc.List(genLink).size();
    TUVAoggetto* target = nullptr;
    EXPECT_EQ(ImportPrototype(doc, *widget, target, false), kImportFailed);
    EXPECT_EQ(doc.List(custom).size(), prototypes);
    EXPECT_EQ(doc.List(genLink).size(), files);
}

TEST(PrototypesUsing, ListsTheLivePrototypesThatReferToAnObject)
{
    TUVAset doc;
    TUVAoggetto* file = AddFile(doc, "a.txt", "a");
    TUVAoggetto* user = AddPrototype(doc, "User", {file->GetRef()}, "");
    AddPrototype(doc, "Other", {}, "");
    TUVAoggetto* gone = AddPrototype(doc, "Gone", {file->GetRef()}, "");
    gone->Clear();
    std::vector<TUVAoggetto*> list;
    // "Other" has an empty list and "Gone" is cleared, so only "User" is listed.
    PrototypesUsing(doc, *file, list);
    EXPECT_EQ(list, (std::vector<TUVAoggetto*>{user}));
}

} // namespace
} // namespace quor
