// Where objects refer to each other (the usage report before a deletion) and
// the removal of those references when the object is deleted.
#include "core/base/ByteWriter.h"
#include "core/model/HeaderLayout.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/ReferenceKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/TZuPropLoader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>

namespace quor {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// A properties block: empty property list, then the attribute text.
std::vector<std::uint8_t> PropertiesBlock(std::string_view attributes)
{
    // The leading zero is read as the property count, so everything written after it comes back
    // from AttributeText(), as PropertyMarkersAndTagsGetNoneAsDigits checks.
    ByteWriter w;
    w.I32(0);
    w.Text(attributes);
    return std::move(w.Data());
}

// A properties text (definitions or values): count, then CR LF lines.
std::vector<std::uint8_t> PropText(const std::vector<std::string>& lines, int count = -1)
{
    ByteWriter w;
    // The count defaults to the number of lines; for example, {"picture", "5", "title", "x"}
    // writes 4.
    w.I32(count < 0 ? static_cast<std::int32_t>(lines.size()) : count);
    // Each line ends in CR LF, so a test can compare an object's stored bytes with PropText output
    // directly.
    for (const auto& l : lines)
        w.Text(l + "\r\n");
    return std::move(w.Data());
}

// A document with a cover page, a target page T, a host page H, an image I, an
// attached file F, a keyword K and a link L; every index is above 0 so that a
// bare index never reads as "none".
class References : public ::testing::Test {
public:
    References()
    {
        // The cover page takes the first page slot, so target and host come after it.
        AddPage("<Z S0 >cover");
        target = AddPage("<Z S0 >target");
        host = AddPage("<Z S0 >host");
        // An unnamed image is registered first so that `image` is not the first of its kind; the
        // extra genLink and the "first" keyword below do the same for `file` and `keywordObj`.
        Add(immagine);
        image = Add(immagine);
        image->SetName("picture");
        Add(genLink);
        file = Add(genLink);
        Add(keyword)->SetName("first");
        keywordObj = Add(keyword);
        keywordObj->SetName("second");
        link = Add(internetLink);
        link->SetName("http://example.org/");
        // Clearing the flag after setup means a test's Modified() check sees only the test's own
        // steps.
        doc.SetModified(false);
    }

    // Creates a cleared object, marks it in use and sets its subkind only when one is given (-1
    // leaves it alone). Register takes the object by move and returns the pointer the tests keep.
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
        // The static_cast relies on Add returning a TUVAtesto for testoHtml.
        auto* page = static_cast<TUVAtesto*>(Add(testoHtml));
        page->SetText(text);
        return page;
    }
    // Puts the object's tag into the host page's text.
    TUVAoggetto* Tagged(TUVAoggetto* obj)
    {
        // The host text ends in a NUL, as later expectations show, and tags after a NUL are not
        // searched. Dropping the last character puts the new tag before it; "<%>" follows the tag
        // as elsewhere in these pages.
        host->SetText(host->Text().substr(0, host->Text().size() - 1) + RefTag(obj->GetRef()) + "<%>");
        return obj;
    }
    TUVAoggetto* JumpTo(ObjectRef target)
    {
        // A speclink of subkind 1 keeps its target at field 13;
        // JumpsToTheRemovedObjectLoseTheirTarget shows that field turning to -1 when the target
        // goes.
        TUVAoggetto* s = Add(speclink, 1);
        s->SetI32(13, target);
        return s;
    }
    TUVAoggetto* Prototype(const std::vector<ObjectRef>& files, const std::vector<std::string>& definitions)
    {
        TUVAoggetto* p = Add(custom);
        ByteWriter w;
        // The list starts with its length in bytes, 4 per ref, followed by the refs and then the
        // definitions text. For example, files {0, f} writes 8, 0 and f.
        w.I32(static_cast<std::int32_t>(4 * files.size()));
        for (ObjectRef f : files)
            w.I32(f);
        w.Bytes(PropText(definitions));
        p->SetContentBytes(std::move(w.Data()));
        return p;
    }

    // Owns every object the fixture and the cases create; the pointer fields below point into it.
    TUVAset doc;
    TUVAtesto* target = nullptr;
    TUVAtesto* host = nullptr;
    TUVAoggetto* image = nullptr;
    TUVAoggetto* file = nullptr;
    TUVAoggetto* keywordObj = nullptr;
    TUVAoggetto* link = nullptr;
};

// One way of referring: `setup` makes the host page refer to an object and
// returns that object's reference.
struct UseCase {
    const char* name;
    std::function<ObjectRef(References&)> setup;
    // The kRef kind that host->IsReferencing must report for the returned ref.
    int expected;
};

// gtest calls this overload to print a parameter, so failures show the case name instead of raw
// bytes.
void PrintTo(const UseCase& c, std::ostream* os) { *os << c.name; }

// Each UseCase therefore starts from a freshly built document.
class ReferenceKinds : public References, public ::testing::WithParamInterface<UseCase> {};

// Each way is reported with its kind, and removing the reference leaves the
// host page referring to nothing.
TEST_P(ReferenceKinds, AreFoundAndRemoved)
{
    const ObjectRef ref = GetParam().setup(*this);
    // Reset after setup so the final Modified() check can pass only through RemoveReferences.
    doc.SetModified(false);
    EXPECT_EQ(host->IsReferencing(ref), GetParam().expected) << GetParam().name;
    // No setup touches the target page, so it must report none, even when the object asked about
    // is the target itself.
    EXPECT_EQ(target->IsReferencing(ref), kNoReference) << GetParam().name;
    host->RemoveReferences(ref);
    EXPECT_EQ(host->IsReferencing(ref), kNoReference) << GetParam().name;
    EXPECT_TRUE(doc.Modified()) << GetParam().name;
}

// The last argument builds test names by replacing every character that is not alphanumeric with
// '_', so "link tag in text" becomes link_tag_in_text.
INSTANTIATE_TEST_SUITE_P(Ways, ReferenceKinds, ::testing::Values(
    UseCase{"link tag in text", [](References& r) { return r.Tagged(r.link)->GetRef(); }, kRefInText},
    UseCase{"keyword slot", [](References& r) {
        // The keyword is stored by bare index 8 bytes past page::kKeywords. It is still reported
        // as kRefInText, the same kind as a tag.
        r.host->SetI32(page::kKeywords + 8, r.keywordObj->Index());
        return r.keywordObj->GetRef(); }, kRefInText},
    UseCase{"placement image", [](References& r) {
        // A tagged immagineNew placement holds the image's index in field 0; the host finds the
        // image through the placement's tag.
        r.Tagged(r.Add(immagineNew))->SetI32(0, r.image->Index());
        return r.image->GetRef(); }, kRefInText},
    UseCase{"placement roll-over image", [](References& r) {
        TUVAoggetto* p = r.Tagged(r.Add(immagineNew));
        // Zeroing field 0 leaves field 9 as the only place that names the image.
        p->SetI32(0, 0);
        p->SetI32(9, r.image->Index());
        return r.image->GetRef(); }, kRefInText},
    UseCase{"page background", [](References& r) {
        r.host->SetI32(page::kBackgroundImage, r.image->Index());
        return r.image->GetRef(); }, kRefTextBackground},
    UseCase{"table cell background", [](References& r) {
        ByteWriter w;
        // The cell content holds two words. The second, 0x3000000 plus the image index, is the one
        // expected to be found as a table background.
        w.I32(0x00FF00);
        w.I32(0x3000000 + r.image->Index());
        r.Tagged(r.Add(tabellaHtml))->SetContentBytes(std::move(w.Data()));
        return r.image->GetRef(); }, kRefTableBackground},
    UseCase{"table background", [](References& r) {
        // The same kind of value, at offset 207 of the table object itself, is also reported as
        // kRefTableBackground.
        r.Tagged(r.Add(tabellaHtml))->SetI32(207, 0x3000000 + r.image->Index());
        return r.image->GetRef(); }, kRefTableBackground},
    UseCase{"header page", [](References& r) {
        // Only the footer field is set, and the kind reported is kRefHeaderFooter.
        r.host->SetI32(page::kFooterPage, r.target->Index());
        return r.target->GetRef(); }, kRefHeaderFooter},
    UseCase{"next slide", [](References& r) {
        r.host->SetI32(page::kNextSlide, r.target->Index());
        return r.target->GetRef(); }, kRefNextSlide},
    UseCase{"page script", [](References& r) {
        // The ref is written in hex after the "!RefI:" marker inside the page's own attribute
        // text.
        r.host->SetPropertiesBytes(PropertiesBlock("<IMG SRC=\"!RefI:" + RefHex(r.image->GetRef()) + "\">"));
        return r.image->GetRef(); }, kRefScriptHtml},
    UseCase{"script of a tagged object, upper-case digits", [](References& r) {
        // The hex digits are upper-cased next, and the case still expects a match.
        std::string hex = RefHex(r.file->GetRef());
        for (char& c : hex)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        r.Tagged(r.Add(multiMedia, 5))->SetPropertiesBytes(PropertiesBlock("x=!RefF:" + hex));
        return r.file->GetRef(); }, kRefScriptHtml},
    UseCase{"multimedia alternative image", [](References& r) {
        // Field 21 holds a full ref from GetRef(), not the bare index that pages and placements
        // use.
        r.Tagged(r.Add(multiMedia, 3))->SetI32(21, r.image->GetRef());
        return r.image->GetRef(); }, kRefAlternativeImage},
    UseCase{"floating frame page", [](References& r) {
        // Subkind 18 of inputStat keeps a page index at 108 and an image index at 112.
        // FormFieldValuesAreNotTakenForReferences shows that subkind 1 does not.
        r.Tagged(r.Add(inputStat, 18))->SetI32(108, r.target->Index());
        return r.target->GetRef(); }, kRefFloatingFrame},
    UseCase{"floating frame image", [](References& r) {
        r.Tagged(r.Add(inputStat, 18))->SetI32(112, r.image->Index());
        return r.image->GetRef(); }, kRefFloatingFrame},
    UseCase{"button link", [](References& r) {
        // Buttons of subkind 2 hold a link ref at 181 and an image ref at 177, as the next case
        // shows.
        r.Tagged(r.Add(bottoneCGI, 2))->SetI32(181, r.target->GetRef());
        return r.target->GetRef(); }, kRefButton},
    UseCase{"button image", [](References& r) {
        r.Tagged(r.Add(bottoneCGI, 2))->SetI32(177, r.image->GetRef());
        return r.image->GetRef(); }, kRefButton},
    UseCase{"special link target", [](References& r) {
        // Only the jump is tagged. The host reaches the target through the jump's field 13 and
        // reports kRefSpecialLink.
        r.Tagged(r.JumpTo(r.target->GetRef()));
        return r.target->GetRef(); }, kRefSpecialLink},
    UseCase{"click zone", [](References& r) {
        r.Tagged(r.Add(immagineNew))->SetI32(73 + 16 * 29, r.link->GetRef());
        return r.link->GetRef(); }, kRefClickableMap},
    UseCase{"click zone through a jump", [](References& r) {
        // The zone holds the jump's ref, yet the target page is what gets reported, so the search
        // follows a jump one step.
        r.Tagged(r.Add(immagineNew))->SetI32(73 + 16 * 2, r.JumpTo(r.target->GetRef())->GetRef());
        return r.target->GetRef(); }, kRefClickableMap},
    UseCase{"open-window object", [](References& r) {
        // Field 5 of this object holds the jump's ref, and as with click zones the target behind
        // the jump is reported.
        r.Tagged(r.Add(shortObj, 13))->SetI32(5, r.JumpTo(r.target->GetRef())->GetRef());
        return r.target->GetRef(); }, kRefOpenWindow},
    UseCase{"sound file", [](References& r) {
        r.Tagged(r.Add(multiMedia, 1))->SetI32(17, r.file->GetRef());
        return r.file->GetRef(); }, kRefMultimedia},
    UseCase{"custom instance prototype", [](References& r) {
        TUVAoggetto* proto = r.Prototype({}, {});
        // Field 17 of a multiMedia subkind 6 instance names its prototype; even an empty prototype
        // counts.
        r.Tagged(r.Add(multiMedia, 6))->SetI32(17, proto->GetRef());
        return proto->GetRef(); }, kRefCustomInstance},
    UseCase{"custom instance image property", [](References& r) {
        // The definitions pair a name with a type code. The values use lower-case names, so the
        // two are matched regardless of case, and the value for "picture" is taken as the image's
        // ref.
        TUVAoggetto* proto = r.Prototype({}, {"Picture", "7", "Title", "1"});
        TUVAoggetto* inst = r.Tagged(r.Add(multiMedia, 6));
        inst->SetI32(17, proto->GetRef());
        inst->SetContentBytes(PropText({"picture", std::to_string(r.image->GetRef()), "title", "x"}));
        return r.image->GetRef(); }, kRefCustomInstance},
    UseCase{"custom instance page property", [](References& r) {
        // "Next" has type code 6; its value, the target's ref, is reported as kRefCustomInstance.
        TUVAoggetto* proto = r.Prototype({}, {"Next", "6"});
        TUVAoggetto* inst = r.Tagged(r.Add(multiMedia, 6));
        inst->SetI32(17, proto->GetRef());
        inst->SetContentBytes(PropText({"next", std::to_string(r.target->GetRef())}));
        return r.target->GetRef(); }, kRefCustomInstance},
    UseCase{"local database link", [](References& r) {
        // A dbloc object holds a link ref at 59 and an image index at 47.
        r.Tagged(r.Add(dbloc))->SetI32(59, r.link->GetRef());
        return r.link->GetRef(); }, kRefLocalDb},
    UseCase{"local database image", [](References& r) {
        r.Tagged(r.Add(dbloc))->SetI32(47, r.image->Index());
        return r.image->GetRef(); }, kRefLocalDb}),
    [](const ::testing::TestParamInfo<UseCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(References, TypesOfCustomPropertiesDecideWhatTheyName)
{
    // A page-typed property holding an image's number does not name the image.
    TUVAoggetto* proto = Prototype({}, {"Next", "6", "Size", "2"});
    TUVAoggetto* inst = Tagged(Add(multiMedia, 6));
    inst->SetI32(17, proto->GetRef());
    // The "next" value holds the image's ref and the "size" value (type 2) holds the target's ref.
    // Neither is found, so the declared type decides what a value names.
    inst->SetContentBytes(PropText({"next", std::to_string(image->GetRef()), "size", std::to_string(target->GetRef())}));
    EXPECT_EQ(host->IsReferencing(image->GetRef()), kNoReference);
    EXPECT_EQ(host->IsReferencing(target->GetRef()), kNoReference);
}

TEST_F(References, PrototypesFindTheirFileListButNotTheirTemplateMarkers)
{
    // The 0 entry names nothing and only holds a place in the list.
    TUVAoggetto* proto = Prototype({0, file->GetRef()}, {});
    // A "!RefI:" marker in a prototype's attributes is expected not to count as a reference.
    proto->SetPropertiesBytes(PropertiesBlock("!RefI:" + RefHex(image->GetRef())));
    EXPECT_EQ(proto->IsReferencing(file->GetRef()), kRefPrototype);
    EXPECT_EQ(proto->IsReferencing(image->GetRef()), kNoReference);

    proto->RemoveReferences(file->GetRef());
    // The removed entry becomes -1 in place, the 0 entry stays, and the list keeps its two
    // entries.
    EXPECT_EQ(TZuPropLoader::ReferenceListOf(*proto->Content()->Bytes()), (std::vector<ObjectRef>{0, -1}));
    EXPECT_EQ(proto->IsReferencing(file->GetRef()), kNoReference);
}

TEST_F(References, DeletedObjectsAndNoneReferToNothing)
{
    Tagged(link);
    // kNoRef asks about no object and gets kNoReference, even though the host has a tagged link.
    EXPECT_EQ(host->IsReferencing(kNoRef), kNoReference);
    // After Clear the host reports nothing, even for the link that its text named.
    host->Clear();
    EXPECT_EQ(host->IsReferencing(link->GetRef()), kNoReference);
}

// Removing an image used by a placement neutralises every tag of the placement
// and clears it, so that its slot is free again.
TEST_F(References, APlacementLeftWithoutImageIsNeutralisedAndCleared)
{
    TUVAoggetto* placement = Add(immagineNew);
    // This placement names the image through field 0.
    placement->SetI32(0, image->Index());
    TUVAoggetto* other = Add(immagineNew);
    other->SetI32(0, 0);
    // With field 0 set to 0, this placement names the image only through field 5.
    other->SetI32(5, image->Index());
    host->SetText("<Z S0 >a" + RefTag(placement->GetRef()) + "b" + RefTag(other->GetRef()) + RefTag(placement->GetRef()));

    // Both tags of `placement` become "<$ffffffff>" and the placement is deleted. The tag of
    // `other` stays, and only its field 5 changes.
    host->RemoveReferences(image->GetRef());
    // The text now ends in a NUL, although the text that was set had none.
    EXPECT_EQ(host->Text(), "<Z S0 >a<$ffffffff>b" + RefTag(other->GetRef()) + "<$ffffffff>" + std::string(1, '\0'));
    EXPECT_TRUE(placement->IsDeleted());
    EXPECT_FALSE(other->IsDeleted());
    EXPECT_EQ(other->I32(0), 0);
    EXPECT_EQ(other->I32(5), -1);
}

TEST_F(References, HeaderFieldsNamingTheObjectAreReset)
{
    HeaderBytes& h = doc.Header();
    header::SetGlobalHeaderPage(h, target->Index());
    header::SetGlobalFooterPage(h, target->Index());
    header::SetContentsPage(h, target->Index());
    header::SetCoverPage(h, target->Index());
    header::SetBackgroundImage(h, image->Index());

    // Removing the page resets the global header and footer to -1 but the contents and cover pages
    // to 0. The background image is untouched because it names a different object.
    host->RemoveReferences(target->GetRef());
    EXPECT_EQ(header::GlobalHeaderPage(h), -1);
    EXPECT_EQ(header::GlobalFooterPage(h), -1);
    EXPECT_EQ(header::ContentsPage(h), 0);
    EXPECT_EQ(header::CoverPage(h), 0);
    EXPECT_EQ(header::BackgroundImage(h), image->Index());
    host->RemoveReferences(image->GetRef());
    EXPECT_EQ(header::BackgroundImage(h), -1);
}

// A field holding a jump to the deleted page keeps the jump; the jump loses
// its target.
TEST_F(References, JumpsToTheRemovedObjectLoseTheirTarget)
{
    TUVAoggetto* jump = JumpTo(target->GetRef());
    TUVAoggetto* button = Tagged(Add(bottoneCGI, 2));
    button->SetI32(181, jump->GetRef());
    TUVAoggetto* opener = Tagged(Add(shortObj, 13));
    opener->SetI32(5, jump->GetRef());

    host->RemoveReferences(target->GetRef());
    // The jump itself survives with field 13 set to -1, while the button and the opener still
    // point at the jump.
    EXPECT_EQ(jump->I32(13), -1);
    EXPECT_EQ(button->I32(181), jump->GetRef());
    EXPECT_EQ(opener->I32(5), jump->GetRef());

    // Deleting the jump itself empties the fields that hold it.
    host->RemoveReferences(jump->GetRef());
    // Now that the jump is the removed object, the button and the opener fields become -1.
    EXPECT_EQ(button->I32(181), -1);
    EXPECT_EQ(opener->I32(5), -1);
}

TEST_F(References, PropertyMarkersAndTagsGetNoneAsDigits)
{
    const std::string hex = RefHex(link->GetRef());
    // The same hex digits appear after "!RefL:" twice and after "!RefX:" once.
    host->SetPropertiesBytes(PropertiesBlock("a=!RefL:" + hex + " b=!RefX:" + hex + " c=!RefL:" + hex));
    host->SetText("<Z S0 >" + RefTag(link->GetRef()) + "x<%>");
    host->RemoveReferences(link->GetRef());
    // Only the "!RefL:" markers change; the "!RefX:" marker keeps the original digits.
    EXPECT_EQ(host->AttributeText(), "a=!RefL:ffffffff b=!RefX:" + hex + " c=!RefL:ffffffff");
    // The length, 23, is 7 for "<Z S0 >", 11 for the tag, 4 for "x<%>" and 1 for the NUL.
    EXPECT_EQ(host->Text(), std::string("<Z S0 ><$ffffffff>x<%>\0", 23));
}

// The instance's values text is written back with the removed reference as -1,
// sorted by lower-case name.
TEST_F(References, CustomInstanceValuesAreWrittenBack)
{
    // The prototype declares "Zeta" with type 1 and "Picture" and "Back" with types 7 and 8.
    TUVAoggetto* proto = Prototype({}, {"Zeta", "1", "Picture", "7", "Back", "8"});
    TUVAoggetto* inst = Tagged(Add(multiMedia, 6));
    inst->SetI32(17, proto->GetRef());
    inst->SetContentBytes(PropText({"zeta", "z", "back", std::to_string(file->GetRef()), "picture",
                                    std::to_string(file->GetRef())}));
    // Before removal the values are in the order zeta, back, picture. Afterwards they come back as
    // back, picture, zeta; both file refs become -1 and "z" is kept.
    host->RemoveReferences(file->GetRef());
    EXPECT_EQ(*inst->Content()->Bytes(), PropText({"back", "-1", "picture", "-1", "zeta", "z"}));
}

// In form fields other than floating frames, the bytes where a floating frame
// keeps its page and image belong to the value text and are left alone.
TEST_F(References, FormFieldValuesAreNotTakenForReferences)
{
    // Subkind 1 is not a floating frame. The counted value written from offset 97 is 20 characters
    // long.
    TUVAoggetto* edit = Tagged(Add(inputStat, 1));
    edit->SetCounted(97, 79, std::string(20, 'v'));
    edit->SetI32(108, target->Index());
    edit->SetI32(112, image->Index());
    // The page index at 108 is not reported, and the removals below leave both fields as they
    // were.
    EXPECT_EQ(host->IsReferencing(target->GetRef()), kNoReference);
    host->RemoveReferences(image->GetRef());
    host->RemoveReferences(target->GetRef());
    EXPECT_EQ(edit->I32(108), target->Index());
    EXPECT_EQ(edit->I32(112), image->Index());
}

TEST_F(References, AVersionOnePageIsConvertedBeforeBeingSearched)
{
    // Format 1 marks an old-style page. Asking IsReferencing converts it to format 2 as well as
    // answering.
    host->SetU8(page::kTextFormat, 1);
    host->SetText("see <$" + RefHex(image->GetRef()) + "> here");
    EXPECT_EQ(host->IsReferencing(image->GetRef()), kRefInText);
    EXPECT_EQ(host->TextFormat(), 2);
    // The old image tag became a placement of the image.
    ASSERT_EQ(PageRefRewriter::FindTags(host->Text()).size(), 1u);
    // The single tag now names a placement of kind immagineNew instead of the image itself.
    EXPECT_EQ(RefKind(PageRefRewriter::FindTags(host->Text())[0].ref), immagineNew);
}

TEST(ReferenceKindTexts, AreTheUserInterfaceTexts)
{
    EXPECT_EQ(ReferenceKindText(kNoReference), "No references");
    EXPECT_EQ(ReferenceKindText(kRefTableBackground), "in table background");
    EXPECT_EQ(ReferenceKindText(kRefOpenWindow), "in \"open window\" object");
    EXPECT_EQ(ReferenceKindText(kRefLocalDb), "in local DB object");
    // The value 17 gives the same text as kNoReference.
    EXPECT_EQ(ReferenceKindText(17), "No references");
}

} // namespace
} // namespace quor
