// Link objects, anchors and automatic-import special links in a document.
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/links/LinkOperations.h"
#include "core/model/records/ButtonRecord.h"
#include "core/model/records/ShortObjectRecord.h"
#include "core/model/records/SpecialLinkRecord.h"

#include <gtest/gtest.h>

namespace quor::links {
namespace {

// Returns the pointer Register gives back, which the tests then change in place.
TUVAoggetto* AddObject(TUVAset& doc, int kind, int subKind)
{
    auto obj = TUVAoggetto::CreateCleared(&doc, kind);
    obj->MarkInUse();
    obj->SetSubKind(subKind);
    return doc.Register(std::move(obj));
}

TUVAtesto* AddPage(TUVAset& doc, const std::string& name, const std::string& text)
{
    auto page = TUVAoggetto::CreateCleared(&doc, testoHtml);
    page->MarkInUse();
    auto* p = static_cast<TUVAtesto*>(doc.Register(std::move(page)));
    p->SetText(text);
    // Page name: i32 L = 4 + n, i32 n, the n characters.
    std::vector<std::uint8_t> props(8, 0);
    // Only the low byte of each i32 is set, so this holds for names of up to 251 characters;
    // "Intro" gives L = 9 and n = 5.
    props[0] = static_cast<std::uint8_t>(4 + name.size());
    props[4] = static_cast<std::uint8_t>(name.size());
    props.insert(props.end(), name.begin(), name.end());
    p->SetPropertiesBytes(props);
    // Called after new properties are set, so lookups by name use the name just stored.
    p->ForgetCachedName();
    return p;
}

TEST(NewInternetLink, SubKindFollowsTheAddress)
{
    TUVAset doc;
    // The expected sub-kind depends on the address scheme: 8 for mailto and 4 for ftp.
    EXPECT_EQ(NewInternetLink(doc, "mailto:me@example.org")->SubKind(), 8);
    EXPECT_EQ(NewInternetLink(doc, "ftp://example.org")->SubKind(), 4);
    // A 200-character address is cut to 127, and the new link is not yet registered in the
    // document.
    auto link = NewInternetLink(doc, std::string(200, 'h'));
    EXPECT_EQ(link->GetName(), std::string(127, 'h'));
    EXPECT_FALSE(link->Registered());
    EXPECT_FALSE(link->IsDeleted());
}

TEST(Anchors, NextNumberIsOneAboveTheLargest)
{
    TUVAset doc;
    std::string text = "<Z S0 >";
    for (int n : {0, 3, 4}) {
        TUVAoggetto* a = AddObject(doc, shortObj, records::ShortObjectRecord::kAnchor);
        a->SetI32(records::ShortObjectRecord::kValue, n);
        text += RefTag(a->GetRef());
    }
    // A short object of another sub-kind with value 40; if it counted as an anchor, the next
    // number would be 41.
    TUVAoggetto* other = AddObject(doc, shortObj, records::ShortObjectRecord::kLinkNumber);
    other->SetI32(records::ShortObjectRecord::kValue, 40);
    text += RefTag(other->GetRef());
    const auto numbers = AnchorNumbers(doc, text);
    EXPECT_EQ(numbers, (std::vector<int>{0, 3, 4}));
    // One above the largest, 4 + 1 = 5; with no anchors numbering starts at 0.
    EXPECT_EQ(NextAnchorNumber(numbers), 5);
    EXPECT_EQ(NextAnchorNumber({}), 0);
}

TEST(ResolveAutoImports, TagsAndLinkFieldsPointAtTheNamedPage)
{
    TUVAset doc;
    TUVAtesto* target = AddPage(doc, "Intro", "<Z S0 >intro");
    TUVAoggetto* autoLink = AddObject(doc, speclink, records::SpecialLinkRecord::kAutoImport);
    // The stored name "INTRO" differs in case from the page name "Intro", yet the test below
    // expects it to resolve to that page.
    autoLink->SetContentBytes({'I', 'N', 'T', 'R', 'O', 0});
    // "none" names no page, so its tag stays unchanged in the text.
    TUVAoggetto* unknown = AddObject(doc, speclink, records::SpecialLinkRecord::kAutoImport);
    unknown->SetContentBytes({'n', 'o', 'n', 'e', 0});
    TUVAoggetto* button = AddObject(doc, bottoneCGI, 1);
    button->SetI32(records::ButtonRecord::kLink, autoLink->GetRef());
    TUVAoggetto* jump = AddObject(doc, speclink, records::SpecialLinkRecord::kJump);
    // A jump to speclink 77, which does not exist; after resolving, its target is expected to be
    // -1.
    jump->SetI32(records::SpecialLinkRecord::kTarget, MakeRef(speclink, 77));   // no such link

    const std::string text = "<Z S0 >" + RefTag(autoLink->GetRef()) + "x<%>" + RefTag(unknown->GetRef()) + "y<%>" +
                             RefTag(button->GetRef()) + RefTag(jump->GetRef());
    TUVAtesto* page = AddPage(doc, "Home", text);
    TUVAtesto* empty = AddPage(doc, "Empty", "");
    // A page whose content is freed; after resolving, its text is expected to be the 8 bytes "<Z
    // S0 >" plus a NUL.
    empty->FreeContent();

    ResolveAutoImports(doc);
    const std::string after = page->Text();
    EXPECT_EQ(after.find(RefTag(autoLink->GetRef())), std::string::npos);
    EXPECT_NE(after.find(RefTag(target->GetRef()) + "x"), std::string::npos);
    EXPECT_NE(after.find(RefTag(unknown->GetRef()) + "y"), std::string::npos);
    // Link fields in records are redirected as well as tags in page text: the button now points at
    // the page itself.
    EXPECT_EQ(button->I32(records::ButtonRecord::kLink), target->GetRef());
    EXPECT_EQ(jump->I32(records::SpecialLinkRecord::kTarget), -1);
    EXPECT_EQ(empty->Text(), std::string("<Z S0 >\0", 8));
}

} // namespace
} // namespace quor::links
