// Document lifecycle, header of a new document, object registry and styles.
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/AnsiCase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quor {
namespace {

using namespace header;

// Returns a live, titled page that is not yet registered. Callers pass it to Register.
std::unique_ptr<TUVAoggetto> LivePage(TUVAset& doc, std::string_view title)
{
    auto p = TUVAoggetto::CreateCleared(&doc, testoHtml);
    p->MarkInUse();
    static_cast<TUVAtesto*>(p.get())->SetTitle(title);
    return p;
}

TEST(NewDocument, HeaderHoldsTheDefaults)
{
    TUVAset doc;
    const HeaderBytes& h = doc.Header();
    EXPECT_EQ(GetMagic(h), "MORV");
    EXPECT_EQ(Title(h), "Untitled");
    EXPECT_EQ(LastKind(h), 26);
    EXPECT_EQ(Version(h), 2);
    EXPECT_EQ(Revision(h), 2);
    EXPECT_EQ(ReadOnly(h), 0);
    EXPECT_EQ(NoCoverButton(h), 1);
    EXPECT_EQ(NoButtons(h), 1);
    // h[1640] is checked alongside the three button flags, and all four are expected to be 0.
    EXPECT_EQ(ContentsButton(h) + SearchButton(h) + HelpButton(h) + h[1640], 0);
    EXPECT_EQ(FixedFont(h), "Courier New");
    EXPECT_EQ(ProportionalFont(h), "Times New Roman");
    // The pixel density and author name depend on the machine running the test, so they are
    // compared with the same static queries.
    EXPECT_EQ(PixelsPerInch(h), TUVAset::ScreenPixelsPerInch());
    EXPECT_EQ(Authors(h), TUVAset::LoggedOnUserName());
    // The author name fits the 79-byte field.
    EXPECT_LE(Authors(h).size(), 79u);
    EXPECT_EQ(Password(h), "");
    EXPECT_EQ(ExportPrefix(h), "");
    EXPECT_EQ(GlobalHeaderPage(h), -1);
    EXPECT_EQ(GlobalFooterPage(h), -1);
    EXPECT_EQ(PageTreeObject(h), 0);
    EXPECT_EQ(CustomTreeObject(h), 0);
    EXPECT_EQ(BackgroundColour(h), 0xC0C0C0u);
    EXPECT_EQ(TextColour(h), 0u);
    EXPECT_EQ(LinkColour(h), 0xFF0000u);
    EXPECT_EQ(VisitedLinkColour(h), 0x0000FFu);
    EXPECT_EQ(BackgroundImage(h), -1);
    EXPECT_EQ(Language(h), 1033);
    EXPECT_EQ(GetInformation(h), "");
    // Every byte from the reserved area to the end of the header is zero.
    for (std::size_t i = kReserved.offset; i < kHeaderSize; ++i)
        ASSERT_EQ(h[i], 0) << i;
}

// Counting across all kinds shows that the two default styles are the only objects in a new
// document. They differ in the values at offsets 86 and 88, which are 10 for the plain style and 0
// for the table style.
TEST(NewDocument, HasExactlyTheTwoDefaultStylesAndIsUnmodified)
{
    TUVAset doc;
    int total = 0;
    for (int k = 0; k < kKindCount; ++k)
        total += static_cast<int>(doc.List(k).size());
    EXPECT_EQ(total, 2);
    ASSERT_EQ(doc.ObjectCount(stileParagrafo), 2);
    TUVAoggetto* plain = doc.GetObject(stileParagrafo, 0);
    TUVAoggetto* intab = doc.GetObject(stileParagrafo, 1);
    EXPECT_EQ(plain->GetName(), "[no style]");
    EXPECT_EQ(intab->GetName(), "[no style intab]");
    EXPECT_EQ(plain->SubKind(), 1);
    EXPECT_EQ(intab->SubKind(), 1);
    EXPECT_EQ(plain->I16(86), 10);
    EXPECT_EQ(plain->I16(88), 10);
    EXPECT_EQ(intab->I16(86), 0);
    EXPECT_EQ(intab->I16(88), 0);
    EXPECT_EQ(doc.DefaultStyle(), plain);
    EXPECT_EQ(doc.DefaultTableStyle(), intab);
    EXPECT_FALSE(doc.Modified());
}

TEST(NewDocument, FiresHooksAroundTheReset)
{
    TUVAset doc;
    std::vector<std::string> calls;
    // Each hook records the page count at the moment it fires. The before hook still sees the
    // registered page, and the after hook sees the emptied document.
    doc.OnBeforeNew = [&] { calls.push_back("before:" + std::to_string(doc.ObjectCount(testoHtml))); };
    doc.OnAfterNew = [&] { calls.push_back("after:" + std::to_string(doc.ObjectCount(testoHtml))); };
    doc.Register(LivePage(doc, "p"));
    doc.NewDocument();
    EXPECT_EQ(calls, (std::vector<std::string>{"before:1", "after:0"}));
}

// Registering with -1 fills the first deleted slot, 1 before 3, and appends only when no deleted
// slot is left. A successful registration takes the pointer, leaving the caller's copy null.
TEST(Registry, AppendsThenReusesTheFirstDeletedSlot)
{
    TUVAset doc;
    for (int i = 0; i < 5; ++i)
        doc.Register(LivePage(doc, "p" + std::to_string(i)));
    doc.GetObject(testoHtml, 3)->Clear();
    doc.GetObject(testoHtml, 1)->Clear();
    std::unique_ptr<TUVAoggetto> p = LivePage(doc, "new");
    EXPECT_EQ(doc.RegisterObject(testoHtml, -1, p), 1);
    EXPECT_EQ(p, nullptr);
    p = LivePage(doc, "next");
    // An index past the end of the list behaves like -1 and picks the remaining deleted slot 3.
    EXPECT_EQ(doc.RegisterObject(testoHtml, 0x1000000, p), 3);
    p = LivePage(doc, "last");
    EXPECT_EQ(doc.RegisterObject(testoHtml, -1, p), 5);
    TUVAoggetto* o = doc.GetObject(testoHtml, 5);
    EXPECT_TRUE(o->Registered());
    EXPECT_EQ(o->Index(), 5);
    EXPECT_EQ(o->Owner(), &doc);
}

TEST(Registry, EveryRegistrationMarksTheDocumentModified)
{
    TUVAset doc;
    ASSERT_FALSE(doc.Modified());
    doc.Register(LivePage(doc, "appended"));
    EXPECT_TRUE(doc.Modified());
    doc.SetModified(false);
    // Replacing an existing slot also marks the document modified.
    doc.Register(LivePage(doc, "replacing"), 0);
    EXPECT_TRUE(doc.Modified());
}

TEST(Registry, ReplacingASlotDestroysTheOldObjectAndAnEmptySlotRefuses)
{
    TUVAset doc;
    doc.Register(LivePage(doc, "old"));
    doc.Register(LivePage(doc, "second"));
    std::unique_ptr<TUVAoggetto> p = LivePage(doc, "replacement");
    EXPECT_EQ(doc.RegisterObject(testoHtml, 0, p), 0);
    EXPECT_EQ(static_cast<TUVAtesto*>(doc.GetObject(testoHtml, 0))->Title(), "replacement");

    // EmptySlot hands the object back unregistered and leaves nullptr in its place. A later
    // registration at that exact index returns -1.
    std::unique_ptr<TUVAoggetto> emptied = doc.EmptySlot(testoHtml, 1);
    ASSERT_NE(emptied, nullptr);
    EXPECT_FALSE(emptied->Registered());
    EXPECT_EQ(doc.GetObject(testoHtml, 1), nullptr);
    p = LivePage(doc, "refused");
    EXPECT_EQ(doc.RegisterObject(testoHtml, 1, p), -1);
    EXPECT_NE(p, nullptr);  // the caller keeps a refused object
    p = LivePage(doc, "beyond");
    // Index 40 is past the end, and the nullptr slot does not count as deleted, so the page is
    // appended at 2.
    EXPECT_EQ(doc.RegisterObject(testoHtml, 40, p), 2);
}

TEST(Registry, LookupsOfInvalidReferencesGiveNothing)
{
    TUVAset doc;
    doc.Register(LivePage(doc, "p"));
    // Out-of-range kinds have no objects.
    EXPECT_EQ(doc.ObjectCount(26), 0);
    EXPECT_EQ(doc.ObjectCount(25), 0);
    EXPECT_EQ(doc.ObjectCount(-1), 0);
    auto stray = std::make_unique<TUVAoggetto>(&doc, none);
    doc.List(none).push_back(std::move(stray));  // even when a list exists
    // Lookups by kind none fail even though its list now holds an object.
    EXPECT_EQ(doc.GetObject(none, 0), nullptr);
    EXPECT_EQ(doc.GetObject(testoHtmlRtf, 0), nullptr);
    EXPECT_EQ(doc.GetObject(testoHtml, 1), nullptr);
    EXPECT_EQ(doc.GetObject(testoHtml, -1), nullptr);
    EXPECT_EQ(doc.GetObject(testoHtml, 0x1000000), nullptr);
    EXPECT_EQ(doc.GetObjectByRef(kNoRef), nullptr);
    EXPECT_EQ(doc.GetObjectByRef(MakeRef(stileParagrafo, 1)), doc.GetObject(stileParagrafo, 1));
    // Reference 0 resolves to the first page.
    EXPECT_EQ(doc.GetObjectByRef(0), doc.GetObject(testoHtml, 0));
}

TEST(Registry, LegacyKindsResolveThroughTheTranslationLists)
{
    TUVAset doc;
    auto image = TUVAoggetto::CreateCleared(&doc, immagine);
    image->MarkInUse();
    TUVAoggetto* img = doc.Register(std::move(image));
    auto file = TUVAoggetto::CreateCleared(&doc, genLink);
    file->MarkInUse();
    TUVAoggetto* att = doc.Register(std::move(file));
    // Translations map references of the legacy kinds mappaClic and zipLink to current objects. A
    // legacy reference with no translation, such as mappaClic index 0, resolves to nothing.
    doc.AddTranslation(MakeRef(mappaClic, 4), img->GetRef());
    doc.AddTranslation(MakeRef(zipLink, 2), att->GetRef());
    EXPECT_EQ(doc.GetObjectByRef(MakeRef(mappaClic, 4)), img);
    EXPECT_EQ(doc.GetObject(zipLink, 2), att);
    EXPECT_EQ(doc.GetObject(mappaClic, 0), nullptr);
}

TEST(Registry, FindEqualByNameAndPageName)
{
    TUVAset doc;
    auto link = TUVAoggetto::CreateCleared(&doc, internetLink);
    link->MarkInUse();
    link->SetName("http://a.example/");
    TUVAoggetto* a = doc.Register(std::move(link));
    TUVAoggetto probe(&doc, internetLink);
    probe.Clear();
    probe.MarkInUse();
    probe.SetName("http://a.example/");
    // FindEqual matches the name exactly, while FindByName lower-cases both sides. A deleted
    // object is found by neither.
    EXPECT_EQ(doc.FindEqual(probe), a);
    probe.SetName("HTTP://A.EXAMPLE/");
    EXPECT_EQ(doc.FindEqual(probe), nullptr);  // exact comparison
    EXPECT_EQ(doc.FindByName(probe), a);       // lower-case comparison
    a->Clear();
    EXPECT_EQ(doc.FindByName(probe), nullptr);

    auto page = LivePage(doc, "t");
    const std::string name = "Intro";
    // The page name is "Intro", stored after a 4-byte length of 5 in the properties block.
    // FindPageByName matches it without regard to case.
    std::vector<std::uint8_t> props = {9, 0, 0, 0, 5, 0, 0, 0};
    props.insert(props.end(), name.begin(), name.end());
    page->SetPropertiesBytes(props);
    TUVAoggetto* p = doc.Register(std::move(page));
    EXPECT_EQ(doc.FindPageByName("INTRO"), p);
    EXPECT_EQ(doc.FindPageByName("intro"), p);
    EXPECT_EQ(doc.FindPageByName("outro"), nullptr);
}

TEST(Registry, PasswordDependsOnVersionAndReadOnlyFlag)
{
    TUVAset doc;
    SetPassword(doc.Header(), "secret");
    // A version-2 document that is not read-only reports "." instead of the stored password, a
    // read-only one reports the stored password, and version 1 reports none.
    EXPECT_EQ(doc.GetPassword(), ".");
    SetReadOnly(doc.Header(), 1);
    EXPECT_EQ(doc.GetPassword(), "secret");
    SetVersion(doc.Header(), 1);
    EXPECT_EQ(doc.GetPassword(), "");
}

TEST(Registry, TreeObjectsAreMadeOnceAndRecordedInTheHeader)
{
    TUVAset doc;
    // The first call creates a shortObj with sub-kind 10 and writes its reference to the header.
    // Later calls return the same object.
    TUVAoggetto* tree = doc.PageTreeObject();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Kind(), shortObj);
    EXPECT_EQ(tree->SubKind(), 10);
    EXPECT_EQ(header::PageTreeObject(doc.Header()), tree->GetRef());
    EXPECT_EQ(doc.PageTreeObject(), tree);
    TUVAoggetto* custom = doc.CustomTreeObject();
    EXPECT_NE(custom, tree);
    EXPECT_EQ(header::CustomTreeObject(doc.Header()), custom->GetRef());
    // A header naming a missing object gets a new one.
    header::SetPageTreeObject(doc.Header(), MakeRef(shortObj, 77));
    TUVAoggetto* again = doc.PageTreeObject();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(header::PageTreeObject(doc.Header()), again->GetRef());
}

// The two default styles take indices 0 and 1, so the first style added here is at index 2.
class Styles : public ::testing::Test {
protected:
    TUVAoggetto* AddStyle(std::string_view name)
    {
        auto s = TUVAoggetto::CreateCleared(&doc, stileParagrafo);
        s->MarkInUse();
        s->SetName(name);
        return doc.Register(std::move(s));
    }
    TUVAset doc;
};

TEST_F(Styles, LookupsCompareNamesIgnoringCase)
{
    TUVAoggetto* title = AddStyle("Title");
    EXPECT_EQ(doc.StyleIndex("TITLE"), 2);
    EXPECT_TRUE(doc.StyleExists("title"));
    EXPECT_EQ(doc.FindStyle("tItLe"), title);
    title->Clear();
    EXPECT_EQ(doc.StyleIndex("Title"), -1);
    EXPECT_EQ(doc.FindStyle("Title"), nullptr);
}

TEST_F(Styles, UniqueNamesTakeTheSmallestFreeNumber)
{
    AddStyle("Body");
    AddStyle("Body 1");
    EXPECT_EQ(doc.UniqueStyleName("Free"), "Free");
    // "body" clashes with "Body" without regard to case, and "Body 1" is taken, so the number 2 is
    // appended.
    EXPECT_EQ(doc.UniqueStyleName("body"), "body 2");
}

TEST_F(Styles, NamesAreSortedAndDuplicatesFixed)
{
    AddStyle("b");
    AddStyle("A");
    AddStyle("a");
    AddStyle("b");
    // Names are sorted by byte value, so '[' falls between upper and lower case. Duplicates are
    // listed twice.
    EXPECT_EQ(doc.StyleNames(), (std::vector<std::string>{"A", "[no style intab]", "[no style]", "a", "b", "b"}));
    // The later duplicate gets a numeric suffix. "A" at index 3 and "b" at index 2 keep their
    // names, while "a" and the second "b" become "a 1" and "b 1".
    doc.FixStyleNames();
    EXPECT_EQ(doc.GetObject(stileParagrafo, 3)->GetName(), "A");
    EXPECT_EQ(doc.GetObject(stileParagrafo, 4)->GetName(), "a 1");
    EXPECT_EQ(doc.GetObject(stileParagrafo, 5)->GetName(), "b 1");
}

// A duplicate that already fills all 32 bytes must be shortened to fit a suffix. It stays distinct
// without regard to case and can still be found by StyleIndex.
TEST_F(Styles, FixedNamesStayWithinTheField)
{
    const std::string full(32, 'x');
    AddStyle(full);
    TUVAoggetto* dup = AddStyle(full);
    doc.FixStyleNames();
    const std::string fixed = dup->GetName();
    EXPECT_LE(fixed.size(), 32u);
    EXPECT_NE(AnsiLower(fixed), AnsiLower(full));
    EXPECT_EQ(doc.StyleIndex(fixed), dup->Index());
}

struct BrowseCase {
    // Each page gets a browse group and an order. current, previous and next are page indices.
    std::vector<std::pair<int, int>> pages;  // (group, order) per page
    int current;
    int previous;
    int next;
};

class BrowseSequence : public ::testing::TestWithParam<BrowseCase> {};

TEST_P(BrowseSequence, FindsNeighboursInTheSameGroup)
{
    TUVAset doc;
    for (auto [group, order] : GetParam().pages) {
        auto p = LivePage(doc, "p");
        p->SetI16(page::kBrowseGroup, static_cast<std::int16_t>(group));
        p->SetI16(page::kBrowseOrder, static_cast<std::int16_t>(order));
        doc.Register(std::move(p));
    }
    EXPECT_EQ(doc.PreviousPage(GetParam().current), GetParam().previous);
    EXPECT_EQ(doc.NextPage(GetParam().current), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowseSequence, ::testing::Values(
    BrowseCase{{{1, 10}, {1, 20}, {1, 30}}, 1, 0, 2},
    BrowseCase{{{1, 30}, {1, 5}, {1, 20}, {1, 10}}, 2, 3, 0},     // nearest orders, not index order
    BrowseCase{{{1, 10}, {2, 15}, {1, 20}}, 0, 0, 2},             // other groups ignored; none below
    BrowseCase{{{1, 10}, {1, -1}, {1, 20}}, 1, 1, 1},             // negative order leads to itself
    BrowseCase{{{1, 10}, {1, 11}, {1, 12}}, 2, 1, 2}));           // last page: next is itself

TEST(BrowseSequenceDeleted, SkipsDeletedPages)
{
    TUVAset doc;
    for (int order : {1, 2, 3}) {
        auto p = LivePage(doc, "p");
        p->SetI16(page::kBrowseGroup, 0);
        p->SetI16(page::kBrowseOrder, static_cast<std::int16_t>(order));
        doc.Register(std::move(p));
    }
    // With page 1 deleted, pages 0 and 2 become direct neighbours.
    doc.GetObject(testoHtml, 1)->Clear();
    EXPECT_EQ(doc.NextPage(0), 2);
    EXPECT_EQ(doc.PreviousPage(2), 0);
}

// Each document gets its own folder directly under the system temp directory. Destroying the
// document removes the folder along with its files and subfolders.
TEST(WorkingFolders, DifferPerDocumentAndAreRemovedWithIt)
{
    std::filesystem::path a, b;
    {
        TUVAset first, second;
        a = first.WorkingFolderPath();
        b = second.WorkingFolderPath();
        ASSERT_FALSE(a.empty());
        EXPECT_NE(a, b);
        EXPECT_TRUE(std::filesystem::equivalent(a.parent_path(), std::filesystem::temp_directory_path()));
        EXPECT_TRUE(std::filesystem::is_directory(a));
        std::ofstream(a / "unpacked.gif") << "x";
        std::filesystem::create_directories(a / "tmpa");
        std::ofstream(a / "tmpa" / "scratch.tmp") << "y";
    }
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_FALSE(std::filesystem::exists(b));
}

TEST(WorkingFolders, ClearDocumentDeletesFilesButKeepsSubfolders)
{
    TUVAset doc;
    const std::filesystem::path w = doc.WorkingFolderPath();
    std::ofstream(w / "picture.gif") << "x";
    std::filesystem::create_directories(w / "tmpa");
    std::ofstream(w / "tmpa" / "thefile0.tmp") << "y";
    // ClearDocument deletes the files at the top level of the working folder but leaves subfolders
    // and their files in place.
    doc.ClearDocument();
    EXPECT_FALSE(std::filesystem::exists(w / "picture.gif"));
    EXPECT_TRUE(std::filesystem::exists(w / "tmpa" / "thefile0.tmp"));
}

TEST(WorkingFolders, TempFileNamesAvoidExistingFiles)
{
    TUVAset doc;
    const std::string w = doc.WorkingFolderPath();
    // Only the leaf of the source path is kept, and it goes into the working folder.
    const std::string first = doc.MakeTempFileName("/some/where/photo.jpg");
    EXPECT_EQ(first, w + "/photo.jpg");
    std::ofstream(first) << "x";
    // When that name already exists, a new leaf is built: "re" plus six characters, keeping the
    // ".jpg" extension, for 12 characters in all.
    const std::string second = doc.MakeTempFileName("photo.jpg");
    EXPECT_NE(second, first);
    EXPECT_EQ(std::filesystem::path(second).parent_path().generic_string(), w);
    const std::string leaf = std::filesystem::path(second).filename().string();
    EXPECT_EQ(leaf.substr(0, 2), "re");
    EXPECT_EQ(leaf.size(), 2u + 6u + 4u);
    EXPECT_EQ(leaf.substr(8), ".jpg");
}

} // namespace
} // namespace quor
