// Objects: cleared records, life states, names, blocks, equality, transfer record.
#include "core/base/ByteReader.h"
#include "core/base/RecordingMessages.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

// A content source that counts reads and can be made to fail.
class FakeSource : public IContentSource {
public:
    explicit FakeSource(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    std::string Name() const override { return "backing.uva"; }
    // Each call bumps the read counter, including calls that fail. A call fails when the fake is
    // set to fail or when the range runs past the stored bytes, and on failure it leaves out
    // untouched.
    bool Read(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out) override
    {
        ++reads;
        if (failing || offset + length > m_bytes.size())
            return false;
        out.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                   m_bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
        return true;
    }
    // The lazy-content test reads this counter to show that the backing bytes are fetched once and
    // then reused.
    int reads = 0;
    bool failing = false;

private:
    std::vector<std::uint8_t> m_bytes;
};

// A default-constructed object has kind testoHtmlRtf, no owner, -1 for all three indices, no
// registration and neither data block.
TEST(Object, CreatedEmpty)
{
    TUVAoggetto o;
    EXPECT_EQ(o.Kind(), testoHtmlRtf);
    EXPECT_EQ(o.Owner(), nullptr);
    EXPECT_EQ(o.Index(), -1);
    EXPECT_EQ(o.LocalRef(), -1);
    EXPECT_EQ(o.PrintIndex(), -1);
    EXPECT_FALSE(o.Registered());
    EXPECT_FALSE(o.HasContent());
    EXPECT_FALSE(o.HasProperties());
}

struct ClearCase {
    int kind;
    // This is the sub-kind that MarkInUse is expected to set. For -1 the case checks only that the
    // cleared object is deleted.
    int inUseSubKind;  // -1: MarkInUse leaves the sub-kind
};

class ClearedObject : public ::testing::TestWithParam<ClearCase> {};

// A cleared object is a deleted placeholder; MarkInUse makes it live.
TEST_P(ClearedObject, IsDeletedUntilMarkedInUse)
{
    TUVAset doc;
    auto o = TUVAoggetto::CreateCleared(&doc, GetParam().kind);
    EXPECT_TRUE(o->IsDeleted()) << GetParam().kind;
    o->MarkInUse();
    // For keyword and programma the test checks neither the sub-kind nor the deleted state after
    // MarkInUse.
    if (GetParam().inUseSubKind >= 0) {
        EXPECT_EQ(o->SubKind(), GetParam().inUseSubKind);
        EXPECT_FALSE(o->IsDeleted());
    }
}

// Each kind is paired with the sub-kind MarkInUse should give it. For example, dbloc becomes 7,
// internetLink and genLink become 4, and tabellaHtml and mappaFrame become 2.
INSTANTIATE_TEST_SUITE_P(Kinds, ClearedObject, ::testing::Values(
    ClearCase{testoHtml, 0}, ClearCase{internetLink, 4}, ClearCase{genLink, 4}, ClearCase{keyword, -1},
    ClearCase{immagine, 0}, ClearCase{programma, -1}, ClearCase{tabellaHtml, 2}, ClearCase{mappaFrame, 2},
    ClearCase{speclink, 1}, ClearCase{shortObj, 1}, ClearCase{custom, 1}, ClearCase{dbloc, 7},
    ClearCase{immagineNew, 1}, ClearCase{stileParagrafo, 1}, ClearCase{fontFace, 1}, ClearCase{formato, 1},
    ClearCase{inputStat, 1}, ClearCase{inputDin, 1}, ClearCase{bottoneCGI, 1}, ClearCase{inizioForm, 1},
    ClearCase{multiMedia, 1}));

// CreateCleared first fills the record with 0xFF bytes and then writes the defaults for the kind
// over that fill. Offsets with no kind default stay 0xFF.
TEST(Object, ClearFillsWithFFAndSetsKindDefaults)
{
    TUVAset doc;
    auto link = TUVAoggetto::CreateCleared(&doc, internetLink);
    // Four 0xFF bytes read as a signed 32-bit value give -1.
    EXPECT_EQ(link->I32(0), -1);
    EXPECT_EQ(link->U8(132), 0xFF);
    // A cleared internetLink has sub-kind 5, while MarkInUse later sets it to 4, as the
    // parameterised cases show.
    EXPECT_EQ(link->SubKind(), 5);

    struct NameCase { int kind; const char* name; };
    for (NameCase c : {NameCase{mappaFrame, "Map"}, NameCase{custom, "New prototype"}, NameCase{dbloc, "db"},
                       NameCase{keyword, "-"}}) {
        auto o = TUVAoggetto::CreateCleared(&doc, c.kind);
        EXPECT_EQ(o->GetName(), c.name) << c.kind;
    }
    auto special = TUVAoggetto::CreateCleared(&doc, speclink);
    // A cleared speclink carries the counted text "Zu" at offset 19. The close-window name in
    // NamesBySubKind reuses this text.
    EXPECT_EQ(special->Counted(19, 19), "Zu");
    auto db = TUVAoggetto::CreateCleared(&doc, dbloc);
    EXPECT_EQ(db->U8(46), 0);

    auto style = TUVAoggetto::CreateCleared(&doc, stileParagrafo);
    // For styles the defaults override the fill, so offset 0 reads 0 rather than -1. The font name
    // is a counted string at 39 with a 32-byte field, and the size is at 72.
    EXPECT_EQ(style->I32(0), 0);
    EXPECT_EQ(style->U8(38), 0);
    EXPECT_EQ(style->Counted(39, 32), "Times New Roman");
    EXPECT_EQ(style->I16(72), 12);
    EXPECT_EQ(style->I16(79), -1);
    EXPECT_EQ(style->I32(81), 0xFF0000);
    EXPECT_EQ(style->U8(85), 4);
    EXPECT_EQ(style->I16(94), -32000);
    EXPECT_EQ(style->U8(98), 1);
    EXPECT_EQ(style->U8(200), 0);

    auto table = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
    EXPECT_EQ(table->U8(5), 1);
    EXPECT_EQ(table->U8(54), 1);
    EXPECT_EQ(table->I16(97), 0);
    EXPECT_EQ(table->U8(55), 1);
    EXPECT_EQ(table->U8(89), 100);
    EXPECT_EQ(table->U8(93), 1);
    EXPECT_EQ(table->U8(94), 1);
    // Table defaults mix flags of 1 with other values, such as 100 at offset 89 and 2 at offset
    // 219.
    EXPECT_EQ(table->U8(219), 2);
}

// A cleared page copies the text colour, background image and revision from the document header.
// Its state byte is 3 while cleared and 0 once MarkInUse runs.
TEST(Page, NewPageTakesTheDocumentDefaults)
{
    TUVAset doc;
    header::SetTextColour(doc.Header(), 0x112233);
    header::SetBackgroundImage(doc.Header(), 4);
    header::SetRevision(doc.Header(), 9);
    auto p = TUVAoggetto::CreateCleared(&doc, testoHtml);
    auto* page = static_cast<TUVAtesto*>(p.get());
    EXPECT_EQ(page->U8(page::kState), 3);
    page->MarkInUse();
    EXPECT_EQ(page->U8(page::kState), 0);
    EXPECT_EQ(page->Title(), "Untitled");
    // The page text ends in a NUL byte, so the expected value is built with an explicit length of
    // 8.
    EXPECT_EQ(page->Text(), std::string("<Z S0 >\0", 8));
    EXPECT_EQ(page->I32(page::kTextColour), 0x112233);
    EXPECT_EQ(page->I32(page::kLinkColour), 0xFF0000);
    EXPECT_EQ(page->I32(page::kBackgroundColour), 0xC0C0C0);
    EXPECT_EQ(page->I32(page::kBackgroundImage), 4);
    EXPECT_EQ(page->U8(page::kNotInSequence), 1);
    EXPECT_EQ(page->I16(page::kLanguage), 1033);
    EXPECT_EQ(page->TextFormat(), 2);
    EXPECT_EQ(page->GetRevision(), 9);
    EXPECT_EQ(page->Counted(page::kPageId, 20), "");

    // An ownerless page has no header to copy from. After Clear it holds -1 for the background
    // image instead of a document value.
    TUVAtesto orphan;
    orphan.Clear();
    EXPECT_EQ(orphan.I32(page::kVisitedColour), 0x0000FF);
    EXPECT_EQ(orphan.I32(page::kBackgroundImage), -1);
}

// Where the revision is stored depends on the kind: offset 196 for pages, 89 for genLink and 77
// for immagine. internetLink has no such field, so SetRevision is ignored and GetRevision falls
// back to the header revision, which is 7 here.
TEST(Object, RevisionsLiveInTheKindsField)
{
    TUVAset doc;
    header::SetRevision(doc.Header(), 7);
    struct Case { int kind; std::size_t offset; };
    for (Case c : {Case{testoHtml, 196}, Case{genLink, 89}, Case{immagine, 77}}) {
        auto o = TUVAoggetto::CreateCleared(&doc, c.kind);
        o->SetRevision(12);
        EXPECT_EQ(o->I32(c.offset), 12) << c.kind;
        EXPECT_EQ(o->GetRevision(), 12);
    }
    auto link = TUVAoggetto::CreateCleared(&doc, internetLink);
    link->SetRevision(12);
    EXPECT_EQ(link->GetRevision(), 7);
}

TEST(Object, NamesBySubKind)
{
    TUVAset doc;
    auto page = TUVAoggetto::CreateCleared(&doc, testoHtml);
    page->MarkInUse();
    static_cast<TUVAtesto*>(page.get())->SetTitle("Target");
    TUVAoggetto* target = doc.Register(std::move(page));

    // For sub-kind 1 with byte 18 at 0, the name is taken from the page whose reference is stored
    // as I32 at offset 13. With byte 18 at 6, the name is "--" instead.
    TUVAoggetto special(&doc, speclink);
    special.Clear();
    special.SetSubKind(1);
    special.SetU8(18, 0);
    special.SetI32(13, target->GetRef());
    EXPECT_EQ(special.GetName(), "Target");
    special.SetU8(18, 6);
    EXPECT_EQ(special.GetName(), "--");
    special.SetSubKind(2);
    // Sub-kind 2 prefixes the counted text at offset 19 with "Close window: ". Sub-kind 5 has a
    // fixed name.
    EXPECT_EQ(special.GetName(), "Close window: Zu");
    special.SetSubKind(5);
    EXPECT_EQ(special.GetName(), "next page");

    TUVAoggetto anchor(&doc, shortObj);
    anchor.Clear();
    // For shortObj, sub-kind 14 builds an anchor name from the number at offset 5, and sub-kind 28
    // builds a file number from it.
    anchor.SetSubKind(14);
    anchor.SetI32(5, 3);
    EXPECT_EQ(anchor.GetName(), "Anchor: a3");
    anchor.SetSubKind(28);
    EXPECT_EQ(anchor.GetName(), "File #3");
    // Once content bytes exist, the name comes from the NUL-terminated content instead of the
    // number.
    anchor.SetContentBytes({'a', '.', 't', 'x', 't', 0});
    EXPECT_EQ(anchor.GetName(), "a.txt");
    // A description has the form short text|long text, and here both halves are the file label.
    EXPECT_EQ(anchor.GetDescription(), "File: a.txt|File: a.txt");

    TUVAoggetto placement(&doc, immagineNew);
    placement.Clear();
    placement.MarkInUse();
    placement.SetName(std::string(40, 'n'));
    // A 40-character name keeps only the 32 characters the name field holds.
    EXPECT_EQ(placement.GetName(), std::string(32, 'n'));  // cut to the field
}

TEST(Object, Descriptions)
{
    TUVAset doc;
    TUVAoggetto mail(&doc, internetLink);
    mail.Clear();
    // A cleared link that is not yet marked in use is described as "Undefined.".
    EXPECT_EQ(mail.GetDescription(), "Undefined.");
    mail.MarkInUse();
    mail.SetName("mailto:who@example.org");
    // A mailto: name loses its scheme in the short half and gets the e-mail label in the long
    // half. Other URLs are kept whole.
    EXPECT_EQ(mail.GetDescription(), "who@example.org|Link to e-mail: who@example.org");
    mail.SetName("http://example.org/");
    EXPECT_EQ(mail.GetDescription(), "http://example.org/|Link to: http://example.org/");

    TUVAoggetto field(&doc, inputStat);
    field.Clear();
    // An inputStat with sub-kind 5 is described from its field name, a counted string at 17, and
    // its value, a counted string at 97. The two are joined by CRLF, with the value in
    // parentheses.
    field.SetSubKind(5);
    field.SetCounted(17, 79, "hidden");
    field.SetCounted(97, 79, "v");
    EXPECT_EQ(field.GetDescription(), "Invisible: hidden\r\n(v)");
}

// What SameAs compares depends on the kind. Images compare their content bytes, so {1,2,3} matches
// {1,2,3} but not {1,2,4}.
TEST(Object, SameAsByKind)
{
    TUVAset doc;
    auto image = [&](std::vector<std::uint8_t> bytes) {
        auto o = TUVAoggetto::CreateCleared(&doc, immagine);
        o->MarkInUse();
        o->SetContentBytes(std::move(bytes));
        return o;
    };
    auto a = image({1, 2, 3});
    auto b = image({1, 2, 3});
    auto c = image({1, 2, 4});
    EXPECT_TRUE(a->SameAs(*b));
    EXPECT_FALSE(a->SameAs(*c));
    a->Clear();
    // After Clear, a is deleted and no longer equals b, even though b is unchanged.
    EXPECT_FALSE(a->SameAs(*b));  // a deleted object equals nothing

    auto s1 = TUVAoggetto::CreateCleared(&doc, stileParagrafo);
    auto s2 = TUVAoggetto::CreateCleared(&doc, stileParagrafo);
    s1->MarkInUse();
    s2->MarkInUse();
    s1->SetName("one");
    s2->SetName("two");
    EXPECT_TRUE(s1->SameAs(*s2));  // names do not count
    s2->SetCounted(39, 32, "Arial");
    EXPECT_FALSE(s1->SameAs(*s2));
    // The document's default style matches s2 despite the "Arial" font name. It stops matching
    // once the size at offset 72 changes from 12 to 14.
    EXPECT_TRUE(doc.DefaultStyle()->SameAs(*s2));  // default styles ignore the font name
    s2->SetI16(72, 14);
    EXPECT_FALSE(doc.DefaultStyle()->SameAs(*s2));

    TUVAoggetto t1(&doc, tabellaHtml), t2(&doc, tabellaHtml);
    t1.Clear();
    t2.Clear();
    t1.MarkInUse();
    // Two cleared tables differ once only one of them is marked in use.
    EXPECT_FALSE(t1.SameAs(t2));
}

// The first four bytes of the properties block are a little-endian length, here 2. That many bytes
// ("zz") are skipped, and the rest is attribute text.
TEST(Object, AttributesOfThePropertiesBlock)
{
    TUVAoggetto o(nullptr, multiMedia);
    const std::string text = "width=10 Name=\"a b\"\tid='x' flag";
    std::vector<std::uint8_t> props = {2, 0, 0, 0, 'z', 'z'};
    props.insert(props.end(), text.begin(), text.end());
    o.SetPropertiesBytes(props);
    // Keys match without regard to case. Values lose their surrounding double or single quotes,
    // and both spaces and tabs separate the attributes.
    EXPECT_EQ(o.GetAttribute("WIDTH"), "10");
    EXPECT_EQ(o.GetAttribute("name"), "a b");
    EXPECT_EQ(o.GetAttribute("id"), "x");
    // "zz" lies in the skipped property list, so it is not found as an attribute.
    EXPECT_EQ(o.GetAttribute("zz"), "");
    EXPECT_EQ(o.GetAttribute("missing"), "");
    // A property-list length beyond the block leaves no attribute text.
    o.SetPropertiesBytes({0x10, 0, 0, 0, 'a', '=', '1'});
    // The stated length of 16 exceeds the 3 bytes that follow, so no attribute text is left.
    EXPECT_EQ(o.GetAttribute("a"), "");
}

// Offsets are stored relative to the document's data area and returned as (size, absolute offset)
// pairs. The content offset is 1000 + I32(0) = 1040 with size 12 from I16(85). The properties
// offset is 1000 + I32(58) = 1060 with size 8 from I32(62).
TEST(Object, LocationsAddTheDataAreaStart)
{
    TUVAset doc;
    doc.SetDataAreaStart(1000);
    TUVAoggetto table(&doc, tabellaHtml);
    table.Clear();
    table.MarkInUse();
    table.SetI32(0, 40);
    table.SetI32(81, 1);
    table.SetI16(85, 12);
    table.SetI32(58, 60);
    table.SetI32(62, 8);
    EXPECT_EQ(table.ContentLocation(), (std::pair<std::int64_t, std::int64_t>{12, 1040}));
    EXPECT_EQ(table.PropertiesLocation(), (std::pair<std::int64_t, std::int64_t>{8, 1060}));
    // With I32(81) at 0, the content size reads 0.
    table.SetI32(81, 0);
    EXPECT_EQ(table.ContentLocation().first, 0);
    // A negative properties offset gives (0, 0).
    table.SetI32(58, -5);
    EXPECT_EQ(table.PropertiesLocation(), (std::pair<std::int64_t, std::int64_t>{0, 0}));
    table.Clear();
    // A cleared object reports no content location.
    EXPECT_EQ(table.ContentLocation(), (std::pair<std::int64_t, std::int64_t>{0, 0}));
}

TEST(Object, LazyContentIsReadOnFirstUseOnly)
{
    auto source = std::make_shared<FakeSource>(std::vector<std::uint8_t>{9, 9, 'G', 'I', 'F', 9});
    TUVAoggetto image(nullptr, immagine);
    // The content refers to bytes 2..4 of the source, "GIF". Its size is known without reading, as
    // the zero read count shows.
    image.SetContent(ObjectContent::OnDisk(source, 2, 3));
    EXPECT_EQ(image.Content()->Size(), 3u);
    EXPECT_EQ(source->reads, 0);
    std::vector<std::uint8_t> out;
    // With the flag true, an 8-byte little-endian length of 3 comes before the bytes, and the call
    // returns the content size.
    EXPECT_EQ(image.WriteContent(out, true), 3);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{3, 0, 0, 0, 0, 0, 0, 0, 'G', 'I', 'F'}));
    // The second write uses the bytes already fetched, so the source is read only once. The
    // content still reports itself as on-disk.
    image.WriteContent(out, false);
    EXPECT_EQ(source->reads, 1);
    EXPECT_TRUE(image.Content()->IsOnDisk());
}

TEST(Object, UnreadableContentIsReportedAndCountsAsEmpty)
{
    auto source = std::make_shared<FakeSource>(std::vector<std::uint8_t>{1, 2});
    source->failing = true;
    TUVAoggetto file(nullptr, genLink);
    file.SetContent(ObjectContent::OnDisk(source, 0, 2));
    std::vector<std::string> errors;
    std::vector<std::uint8_t> out;
    // A read failure writes no content and returns 0. It adds one error message naming the source.
    // The 8-byte length prefix is still written, so out has 8 bytes.
    EXPECT_EQ(file.WriteContent(out, true, &errors), 0);
    EXPECT_EQ(errors, (std::vector<std::string>{"Error in file opening: backing.uva"}));
    EXPECT_EQ(out.size(), 8u);

    TUVAoggetto external(nullptr, genLink);
    // A missing external file is reported the same way, using its path.
    external.SetExternalFile("/nonexistent/quor/file.bin");
    errors.clear();
    external.WriteContent(out, false, &errors);
    EXPECT_EQ(errors, (std::vector<std::string>{"Error in file opening: /nonexistent/quor/file.bin"}));
}

TEST(TransferRecord, RoundTripsAndHasTheStatedLength)
{
    TUVAset doc;
    TUVAoggetto src(&doc, shortObj);
    src.Clear();
    src.MarkInUse();
    src.SetIndex(6);
    src.SetExternalFile("abc");
    auto bare = src.SaveToStream();
    // The bare record adds up to 692 bytes, including the 668-byte record and the 3 bytes of
    // "abc".
    EXPECT_EQ(bare.size(), 4u + 1 + 668 + 4 + 3 + 8 + 4);

    src.SetContentBytes({'h', 'i'});
    src.SetPropertiesBytes({0, 0, 0, 0, 'p'});
    auto full = src.SaveToStream();
    // The destination starts as a different kind. A successful load replaces its kind, index,
    // record, external file and both blocks with those from the stream.
    TUVAoggetto dst(&doc, testoHtmlRtf);
    ByteReader in(full);
    ASSERT_TRUE(dst.LoadFromStream(in));
    EXPECT_EQ(dst.Kind(), shortObj);
    EXPECT_EQ(dst.Index(), 6);
    EXPECT_EQ(dst.Record(), src.Record());
    EXPECT_EQ(dst.ExternalFile(), "abc");
    EXPECT_EQ(*dst.Content()->Bytes(), (std::vector<std::uint8_t>{'h', 'i'}));
    EXPECT_EQ(*dst.Properties()->Bytes(), (std::vector<std::uint8_t>{0, 0, 0, 0, 'p'}));
}

TEST(TransferRecord, DamagedBlocksLeaveNoContentAndOtherKindsAreRefused)
{
    TUVAset doc;
    RecordingMessages messages;
    doc.SetMessages(&messages);
    TUVAoggetto src(&doc, shortObj);
    src.Clear();
    src.SetContentBytes({1, 2, 3, 4});
    auto bytes = src.SaveToStream();
    // Cutting 3 bytes off the end truncates the content block, so the load fails.
    bytes.resize(bytes.size() - 3);  // cut into the content
    TUVAoggetto dst(&doc, shortObj);
    // The content set here is dropped by the failed load, so afterwards neither block remains.
    dst.SetContentBytes({7});
    ByteReader in(bytes);
    EXPECT_FALSE(dst.LoadFromStream(in));
    EXPECT_FALSE(dst.HasContent());
    EXPECT_FALSE(dst.HasProperties());

    auto page = TUVAoggetto::CreateCleared(&doc, testoHtml);
    page->MarkInUse();
    TUVAoggetto* registered = doc.Register(std::move(page));
    auto good = src.SaveToStream();
    ByteReader again(good);
    // A registered object of another kind refuses the load. It keeps testoHtml, and exactly one
    // error message is posted.
    EXPECT_FALSE(registered->LoadFromStream(again));
    EXPECT_EQ(registered->Kind(), testoHtml);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Error);
}

// Assigning an image to a blank object turns it into an immagineNew placement in the image's
// document. Offset 0 holds the image index, the 120x80 size is copied to both 15/17 and 19/21, and
// the byte at 89 moves to 13.
TEST(Assign, AnImageBecomesAPlacementSizedLikeIt)
{
    TUVAset doc;
    auto img = TUVAoggetto::CreateCleared(&doc, immagine);
    img->MarkInUse();
    img->SetName("a-rather-long-picture-name-of-more-than-32-chars");
    img->SetI16(85, 120);
    img->SetI16(87, 80);
    img->SetU8(89, 5);
    img->SetContentBytes({1, 2, 3});
    TUVAoggetto* image = doc.Register(std::move(img));

    TUVAoggetto placement;
    placement.Assign(*image);
    EXPECT_EQ(placement.Kind(), immagineNew);
    EXPECT_EQ(placement.Owner(), &doc);
    EXPECT_EQ(placement.I32(0), image->Index());
    EXPECT_EQ(placement.SubKind(), 1);
    EXPECT_EQ(placement.U8(13), 5);
    EXPECT_EQ(placement.U8(14), 0);
    EXPECT_EQ(placement.I16(15), 120);
    EXPECT_EQ(placement.I16(17), 80);
    EXPECT_EQ(placement.I16(19), 120);
    EXPECT_EQ(placement.I16(21), 80);
    EXPECT_EQ(placement.U8(23), 0);
    EXPECT_EQ(placement.I32(24), 0xFF0000);
    // The name is cut to the 32 characters of the placement's name field.
    EXPECT_EQ(placement.GetName(), "a-rather-long-picture-name-of-mo");
    EXPECT_EQ(placement.I32(5), -1);
    EXPECT_EQ(placement.I32(9), -1);
    EXPECT_EQ(placement.I32(69), -1);
    EXPECT_EQ(placement.I32(73), -1);  // no origin: zones are 0xFF
    // The placement gets no copy of the image bytes and is live straight away.
    EXPECT_FALSE(placement.HasContent());
    EXPECT_FALSE(placement.IsDeleted());
}

TEST(Assign, OldClickMapsAreRefused)
{
    TUVAset doc;
    RecordingMessages messages;
    doc.SetMessages(&messages);
    TUVAoggetto map(&doc, mappaClic);
    TUVAoggetto target(&doc, keyword);
    // Assigning from a mappaClic is refused, so the target keeps its kind and one message is
    // recorded.
    target.Assign(map);
    EXPECT_EQ(target.Kind(), keyword);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"mappaclic presente ancora! bug!"}));
}

TEST(SetKind, ARegisteredObjectLeavesItsSlotEmpty)
{
    TUVAset doc;
    auto o = TUVAoggetto::CreateCleared(&doc, genLink);
    o->MarkInUse();
    TUVAoggetto* file = doc.Register(std::move(o));
    // SetKind on a registered object hands back ownership of that same object and unregisters it.
    std::unique_ptr<TUVAoggetto> held = file->SetKind(immagine);
    EXPECT_EQ(held.get(), file);
    EXPECT_FALSE(file->Registered());
    // The old slot stays in the genLink list as nullptr, so the count is still 1 and registering
    // under the new kind gives index 0.
    EXPECT_EQ(doc.ObjectCount(genLink), 1);
    EXPECT_EQ(doc.GetObject(genLink, 0), nullptr);
    EXPECT_EQ(doc.RegisterObject(immagine, -1, held), 0);
}

TEST(Clear, ReleasesTheSpecialLinksTheObjectOwns)
{
    TUVAset doc;
    auto sl = TUVAoggetto::CreateCleared(&doc, speclink);
    sl->MarkInUse();
    TUVAoggetto* special = doc.Register(std::move(sl));
    auto opener = TUVAoggetto::CreateCleared(&doc, shortObj);
    opener->MarkInUse();
    opener->SetSubKind(13);
    // A shortObj with sub-kind 13 refers to a special link through offset 5. Clearing it also
    // clears that link.
    opener->SetI32(5, special->GetRef());
    opener->Clear();
    EXPECT_TRUE(special->IsDeleted());
}

} // namespace
} // namespace quor
