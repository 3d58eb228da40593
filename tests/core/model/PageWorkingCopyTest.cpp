// Reference tags in page markup, and pages copied out for editing and stored back.
#include "core/model/PageRefRewriter.h"
#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAset.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

std::vector<ObjectRef> Refs(std::string_view text)
{
    // Collects the ref of each tag that FindTags returns, in text order.
    std::vector<ObjectRef> refs;
    for (const auto& t : PageRefRewriter::FindTags(text))
        refs.push_back(t.ref);
    return refs;
}

TEST(RefTags, FoundOutsideSkippedBlocksAndBeforeTheNul)
{
    // Only the first tag counts. Tags inside "<D ...>", between "<D ...>" and "<d>", between "<F>"
    // and "<f>", after "<R>" and after the NUL are all skipped; the explicit length 12 keeps that
    // NUL in the string.
    const std::string text = std::string("<Z S0 >a<$01000002>b<%><D x<$10000001>><$08000000><d>"
                                         "<F><$10000003><f><R><$10000004>") +
                             std::string("\0<$10000005>", 12);
    EXPECT_EQ(Refs(text), (std::vector<ObjectRef>{0x01000002}));
    // Hex digits are read in either case, while "zz" and a seven-digit tag are not taken as tags.
    EXPECT_EQ(Refs("<$0100000A><$0a00000b><$zz000000><$0100000>"),
              (std::vector<ObjectRef>{0x0100000A, 0x0A00000B}));
    // A "<Y ...>" run tag does not start a skipped block. The cast is needed because 0xFF000003
    // does not fit the signed range that holds refs such as -1.
    EXPECT_EQ(Refs("<Y c000000 ><$FF000003>"), (std::vector<ObjectRef>{static_cast<ObjectRef>(0xFF000003)}));
}

TEST(RefTags, RewrittenInPlaceInLowerCase)
{
    std::string text = "x<$0100000A>y";
    // Every tag gets the same new ref. The digits are written in lower case and the tag keeps its
    // length.
    PageRefRewriter::RewriteAll(text, [](const RefTagSite&) { return static_cast<ObjectRef>(0x6F00ABCD); });
    EXPECT_EQ(text, "x<$6f00abcd>y");
    EXPECT_FALSE(PageRefRewriter::RewriteTag(text, 0, 1));
}

TEST(RefTags, DoubledRunTagsAreBlanked)
{
    std::string text = "<Z S0 ><Y s10 ><Y s12 >a<Y y1 >b";
    // The "<Y s10 >" directly followed by "<Y s12 >" is overwritten by eight '\3' bytes, its own
    // length, so later text keeps its positions. "<Y y1 >" comes after "a" and is kept.
    PageRefRewriter::BlankDoubledRunTags(text);
    EXPECT_EQ(text, "<Z S0 >" + std::string(8, '\3') + "<Y s12 >a<Y y1 >b");
}

struct TitleCase {
    std::string markup;
    std::string title;
};

class AutomaticTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(AutomaticTitle, IsMadeFromTheStartOfTheText)
{
    EXPECT_EQ(PageWorkingCopy::AutomaticTitle(GetParam().markup), GetParam().title);
}

// In these cases leading blanks go and only "Hello" remains; three segments are joined by spaces
// and the fourth dropped; "&amp;" becomes a space and the apostrophe and quotes become bytes 0x92
// and 0x94; tags vanish and '#' becomes a space; 50 x's are cut to 36.
INSTANTIATE_TEST_SUITE_P(Cases, AutomaticTitle, ::testing::Values(
    TitleCase{"<Z S0 >  Hello   world", "Hello"},
    TitleCase{"<Z S0 >Ab<Z S0 >cd<Z S0 >ef<Z S0 >gh", "Ab cd ef"},
    TitleCase{"<Z S0 >Tom&amp;Jerry's \"show\"", "Tom Jerry\x92s \x94show\x94"},
    TitleCase{"<Z S0 >a<$01000000>b<%>c#1", "abc 1"},
    TitleCase{"<Z S0 >" + std::string(50, 'x'), std::string(36, 'x')}));

class WorkingCopy : public ::testing::Test {
protected:
    TUVAoggetto* Add(int kind, int subKind = -1)
    {
        auto o = TUVAoggetto::CreateCleared(&doc, kind);
        o->MarkInUse();
        if (subKind >= 0)
            o->SetSubKind(subKind);
        return doc.Register(std::move(o));
    }
    TUVAtesto* AddPage(const std::string& text)
    {
        auto* page = static_cast<TUVAtesto*>(Add(testoHtml));
        page->SetText(text);
        return page;
    }
    // Returns the stored page's text, which includes its trailing NUL.
    std::string StoredText(int index) { return doc.GetPage(index)->Text(); }

    TUVAset doc;
};

TEST_F(WorkingCopy, OpeningLocalisesLinksAndObjects)
{
    TUVAoggetto* link = Add(internetLink);
    link->SetName("http://example.org/");
    TUVAoggetto* table = Add(tabellaHtml);
    TUVAoggetto* file = Add(genLink);
    const std::string text = "<Z S0 >" + RefTag(link->GetRef()) + "a<%>" + RefTag(table->GetRef()) +
                             RefTag(link->GetRef()) + "b<%>" + RefTag(file->GetRef()) + "f<%>";
    AddPage(text);
    PageWorkingCopy copy(doc);
    ASSERT_TRUE(copy.Open(0));
    TUVAtesto* c = copy.Copy();
    // The working copy lives outside the document's registry.
    EXPECT_FALSE(c->Registered());
    // Both link tags share one local link, 0x6F000000, and the table tag becomes 0xFF000000. The
    // attached file keeps its real ref.
    EXPECT_EQ(Refs(c->Text()), (std::vector<ObjectRef>{0x6F000000, static_cast<ObjectRef>(0xFF000000), 0x6F000000,
                                                       file->GetRef()}));
    ASSERT_EQ(c->LocalLinks.size(), 1u);
    EXPECT_EQ(c->LocalLinks[0]->LocalRef(), 0x6F000000);
    EXPECT_EQ(c->LocalLinks[0]->GetName(), "http://example.org/");
    ASSERT_EQ(c->LocalObjects.size(), 1u);
    EXPECT_EQ(c->LocalObjects[0]->Kind(), tabellaHtml);
    // The local table is a separate object, not the registered one.
    EXPECT_NE(c->LocalObjects[0].get(), table);
    EXPECT_EQ(StoredText(0), text + '\0');  // the stored page is untouched
}

TEST_F(WorkingCopy, ShowingRenumbersObjectTagsByRegistryNumber)
{
    TUVAoggetto* t1 = Add(tabellaHtml);
    TUVAoggetto* t2 = Add(tabellaHtml);
    AddPage("<Z S0 >" + RefTag(t1->GetRef()) + RefTag(t2->GetRef()));
    PageWorkingCopy copy(doc);
    ASSERT_TRUE(copy.Open(0));
    int next = 7;
    // The callback hands out 7 and then 8, and the table tags are renumbered with those values.
    copy.ShowObjects([&](TUVAoggetto&) { return next++; });
    EXPECT_EQ(Refs(copy.Copy()->Text()),
              (std::vector<ObjectRef>{static_cast<ObjectRef>(0xFF000007), static_cast<ObjectRef>(0xFF000008)}));
    EXPECT_NE(copy.ShownObject(7), nullptr);
    // The shown objects are taken out of LocalObjects.
    EXPECT_TRUE(copy.Copy()->LocalObjects.empty());
}

TEST_F(WorkingCopy, StoringRegistersObjectsAndReusesEqualLinks)
{
    TUVAoggetto* link = Add(internetLink);
    link->SetName("http://example.org/");
    TUVAoggetto* table = Add(tabellaHtml);
    AddPage("<Z S0 >" + RefTag(link->GetRef()) + "a<%>" + RefTag(table->GetRef()));
    // The header revision, 5, is the one the stored page should take on.
    header::SetRevision(doc.Header(), 5);
    PageWorkingCopy copy(doc);
    ASSERT_TRUE(copy.Open(0));
    copy.ShowObjects({});
    // The editor adds a second link to the same address.
    auto second = TUVAoggetto::CreateCleared(&doc, internetLink);
    second->MarkInUse();
    second->SetName("http://example.org/");
    copy.Copy()->LocalLinks.push_back(std::move(second));
    // "<$6f000001>" names the second local link, since the first is 0x6F000000.
    copy.Copy()->SetText(copy.Copy()->Text().substr(0, copy.Copy()->Text().size() - 1) + "<$6f000001>b<%>");
    int stateCalls = 0;
    // The callback runs once and the copy closes after storing.
    EXPECT_EQ(copy.Store(true, [&](int, TUVAoggetto&) { ++stateCalls; }), PageWorkingCopy::StoreResult::Stored);
    EXPECT_EQ(stateCalls, 1);
    EXPECT_FALSE(copy.IsOpen());
    // Both local links match the existing link by address, so no new link is registered.
    EXPECT_EQ(doc.ObjectCount(internetLink), 1);       // both links are the existing one
    EXPECT_EQ(doc.ObjectCount(tabellaHtml), 1);        // the old table's slot was reused
    const TUVAtesto* stored = doc.GetPage(0);
    EXPECT_EQ(Refs(doc.GetPage(0)->Text()),
              (std::vector<ObjectRef>{link->GetRef(), MakeRef(tabellaHtml, 0), link->GetRef()}));
    EXPECT_FALSE(doc.GetObject(tabellaHtml, 0)->IsDeleted());
    // The page stores the document header's revision, 5, together with format 2.
    EXPECT_EQ(stored->GetRevision(), 5);
    EXPECT_EQ(stored->TextFormat(), 2);
    EXPECT_TRUE(doc.Modified());
}

TEST_F(WorkingCopy, UnchangedPagesKeepTheirRevision)
{
    TUVAtesto* page = AddPage("<Z S0 >x");
    page->SetRevision(3);
    header::SetRevision(doc.Header(), 8);
    PageWorkingCopy copy(doc);
    ASSERT_TRUE(copy.Open(0));
    // Storing an unchanged page keeps its revision of 3 rather than the header's 8. The next Store
    // finds nothing to store.
    copy.Store(false);
    EXPECT_EQ(doc.GetPage(0)->GetRevision(), 3);
    EXPECT_EQ(copy.Store(false), PageWorkingCopy::StoreResult::NothingToStore);
}

TEST_F(WorkingCopy, LinksHeldByObjectsAreLocalisedAndStoredWithThem)
{
    TUVAoggetto* special = Add(speclink, 2);
    TUVAoggetto* opener = Add(shortObj, 13);
    opener->SetI32(5, special->GetRef());
    AddPage("<Z S0 >" + RefTag(opener->GetRef()));
    PageWorkingCopy copy(doc);
    ASSERT_TRUE(copy.Open(0));
    ASSERT_EQ(copy.Copy()->LocalLinks.size(), 1u);
    // Inside the local opener, field 5 now holds the local link number instead of the speclink's
    // ref.
    EXPECT_EQ(copy.Copy()->LocalObjects[0]->I32(5), 0x6F000000);
    EXPECT_EQ(copy.Store(true), PageWorkingCopy::StoreResult::Stored);
    const auto refs = Refs(doc.GetPage(0)->Text());
    ASSERT_EQ(refs.size(), 1u);
    // The stored page's single tag leads to the stored opener, and its field 5 leads back to a
    // single speclink of subkind 2.
    TUVAoggetto* storedOpener = doc.GetObjectByRef(refs[0]);
    ASSERT_NE(storedOpener, nullptr);
    TUVAoggetto* storedSpecial = doc.GetObjectByRef(storedOpener->I32(5));
    ASSERT_NE(storedSpecial, nullptr);
    EXPECT_EQ(storedSpecial->Kind(), speclink);
    EXPECT_EQ(storedSpecial->SubKind(), 2);
    EXPECT_EQ(doc.ObjectCount(speclink), 1);
}

TEST_F(WorkingCopy, HeaderAndFooterComeFromThePageOrTheDocument)
{
    AddPage("<Z S0 >main");
    AddPage("<Z S0 >own header");
    AddPage("<Z S0 >global footer");
    // The page names its own header, page 1. Its footer value of -1 sends it to the global footer,
    // page 2.
    doc.GetPage(0)->SetI32(page::kHeaderPage, 1);
    doc.GetPage(0)->SetI32(page::kFooterPage, -1);
    header::SetGlobalFooterPage(doc.Header(), 2);
    PageWorkingCopy copy(doc);
    ASSERT_TRUE(copy.Open(0));
    ASSERT_NE(copy.HeaderCopy(), nullptr);
    ASSERT_NE(copy.FooterCopy(), nullptr);
    EXPECT_TRUE(copy.HeaderCopy()->InHeaderFooter());
    // The footer copy holds page 2's text, with its NUL counted in the 21 bytes.
    EXPECT_EQ(copy.FooterCopy()->Text(), std::string("<Z S0 >global footer\0", 21));
    // With -2 there is no footer at all, even though a global one exists; reopening picks up the
    // change.
    doc.GetPage(0)->SetI32(page::kFooterPage, -2);
    ASSERT_TRUE(copy.Open(0));
    EXPECT_EQ(copy.FooterCopy(), nullptr);
}

TEST_F(WorkingCopy, NewPagesGoToTheFirstFreeSlotWithAnAutomaticTitle)
{
    AddPage("<Z S0 >zero");
    AddPage("<Z S0 >one");
    // Clearing page 0 frees the first slot.
    doc.GetPage(0)->Clear();
    doc.SetModified(false);
    PageWorkingCopy copy(doc);
    copy.OpenNew();
    EXPECT_TRUE(copy.IsNewPage());
    copy.Copy()->SetText("<Z S0 >  Hello   world");
    // The new page lands in slot 0, and AutomaticTitle turns its text into the title "Hello".
    EXPECT_EQ(copy.Store(true), PageWorkingCopy::StoreResult::Stored);
    EXPECT_EQ(doc.GetPage(0)->Title(), "Hello");
    EXPECT_TRUE(doc.Modified());
}

TEST_F(WorkingCopy, AReplacedSourceIsNotOverwrittenAndTheEditsAreKept)
{
    AddPage("<Z S0 >original");
    PageWorkingCopy first(doc), second(doc);
    ASSERT_TRUE(first.Open(0));
    ASSERT_TRUE(second.Open(0));
    first.Copy()->SetText("<Z S0 >first edit");
    second.Copy()->SetText("<Z S0 >second edit");
    EXPECT_EQ(first.Store(true), PageWorkingCopy::StoreResult::Stored);
    // The first Store replaced the page this copy was opened from. This copy keeps its edits and
    // stays open instead of overwriting.
    EXPECT_EQ(second.Store(true), PageWorkingCopy::StoreResult::SourceReplaced);
    EXPECT_TRUE(second.IsOpen());
    EXPECT_EQ(StoredText(0), std::string("<Z S0 >first edit\0", 18));
    // Once detached, the copy is stored as a new page in the next free slot, 1.
    second.DetachFromSource();
    EXPECT_EQ(second.Store(true), PageWorkingCopy::StoreResult::Stored);
    EXPECT_EQ(StoredText(1), std::string("<Z S0 >second edit\0", 19));
}

TEST_F(WorkingCopy, OpeningAMissingOrDeletedPageFails)
{
    PageWorkingCopy copy(doc);
    // An empty document has no page 0; a cleared page fails to open in the same way.
    EXPECT_FALSE(copy.Open(0));
    AddPage("<Z S0 >x")->Clear();
    EXPECT_FALSE(copy.Open(0));
    EXPECT_FALSE(copy.IsOpen());
}

} // namespace
} // namespace quor
