// The private object stream: copied text with its links, styles, pictures and
// objects pasted into another hypertext, equal support objects reused, and
// streams that lie about themselves changing nothing.
#include "core/base/ByteWriter.h"
#include "core/base/RecordingMessages.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/clipboard/ObjectStream.h"
#include "core/model/clipboard/WorkingCopyStreamSide.h"
#include "core/model/styles/ParagraphStyle.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quor {
namespace {

// Gathers the object reference of each tag that FindTags reports in the text, in the order it
// reports them.
std::vector<ObjectRef> Refs(std::string_view text)
{
    std::vector<ObjectRef> refs;
    for (const auto& t : PageRefRewriter::FindTags(text))
        refs.push_back(t.ref);
    return refs;
}

// One hypertext with one page open in a shown working copy.
struct Hypertext {
    Hypertext()
    {
        // The recorder is set before NewDocument, so messages from making the new document are
        // recorded too.
        doc.SetMessages(&messages);
        doc.NewDocument();
    }

    // Returns the pointer the document gives back on registering, so the document holds the
    // object. A negative subKind keeps the sub-kind the cleared object already has.
    TUVAoggetto* Add(int kind, int subKind = -1)
    {
        auto o = TUVAoggetto::CreateCleared(&doc, kind);
        o->MarkInUse();
        if (subKind >= 0)
            o->SetSubKind(subKind);
        return doc.Register(std::move(o));
    }
    TUVAoggetto* AddImage(std::vector<std::uint8_t> bytes, const std::string& name)
    {
        TUVAoggetto* image = Add(immagine, 1);
        image->SetContentBytes(std::move(bytes));
        image->SetName(name);
        // The 40 and 20 set here come back as fields 19 and 21 of the placement made when the
        // picture is pasted alone.
        image->SetI16(85, 40);
        image->SetI16(87, 20);
        return image;
    }
    int AddStyle(const std::string& name, int size)
    {
        auto style = TUVAoggetto::CreateCleared(&doc, stileParagrafo);
        // The style record is decoded, edited and encoded back in place over its first
        // kStyleRecordSize bytes, so registering the object stores the edited style.
        ParagraphStyle s = ParagraphStyle::Decode(std::span<const std::uint8_t>(style->Record().data(), kStyleRecordSize));
        s.state = 1;
        s.name = name;
        s.fontName = "Arial";
        s.fontSize = static_cast<std::int16_t>(size);
        s.Encode(std::span<std::uint8_t>(style->Record().data(), kStyleRecordSize));
        style->MarkInUse();
        return doc.Register(std::move(style))->Index();
    }
    // Opens page `text` (a new page when empty) and shows its objects.
    void Open(const std::string& text)
    {
        // The page is registered before it is opened, because the working copy opens it by index.
        auto* page = static_cast<TUVAtesto*>(Add(testoHtml));
        page->SetText(text);
        ASSERT_TRUE(copy.Open(page->Index()));
        copy.ShowObjects({});
    }
    std::vector<std::uint8_t> CopyAll()
    {
        const std::string text = copy.Copy()->Text();
        // Serialises the whole text of the working copy, together with the objects its tags refer
        // to.
        return ObjectStream::WriteSelection(text, 1, side);
    }
    // Pastes at the end of the open page's text; false when the stream is refused.
    bool Paste(const std::vector<std::uint8_t>& bytes, PastedMarkup* out = nullptr)
    {
        // A refused stream returns before Apply, so the document and the working copy stay as they
        // were.
        auto parsed = ObjectStream::Parse(bytes, doc);
        if (!parsed)
            return false;
        PastedMarkup pasted = ObjectStream::Apply(*parsed, side);
        std::string text = copy.Copy()->Text();
        // The text is cut to the length PageRefRewriter gives for its markup, so the pasted markup
        // is joined to the markup itself and not to anything stored after it.
        text.resize(PageRefRewriter::MarkupLength(text));
        copy.Copy()->SetText(text + pasted.markup);
        if (out)
            *out = std::move(pasted);
        return true;
    }
    int Live(int kind) const
    {
        int n = 0;
        // Slots can be null or hold deleted objects, and neither is counted.
        for (const auto& o : doc.List(kind))
            n += o && !o->IsDeleted();
        return n;
    }

    // Members are built in the order they are declared, so messages and doc exist before copy and
    // side take them.
    RecordingMessages messages;
    TUVAset doc;
    PageWorkingCopy copy{doc};
    WorkingCopyStreamSide side{doc, copy};
};

// A page with a styled paragraph, an address link, a special link leading to
// a second address, and a picture whose click area links to that second one.
class ObjectStreamPaste : public ::testing::Test {
protected:
    void SetUp() override
    {
        heading = from.AddStyle("Heading", 18);
        TUVAoggetto* site = from.Add(internetLink);
        site->SetName("http://example.org/");
        TUVAoggetto* target = from.Add(internetLink);
        target->SetName("http://target.example/");
        // A special link of sub-kind 2 whose field 13 holds the ref of the second address. This is
        // a link that reaches another object only through its own record.
        TUVAoggetto* jump = from.Add(speclink, 2);
        jump->SetI32(13, target->GetRef());
        picture = from.AddImage({1, 2, 3, 4, 5}, "logo.gif");
        TUVAoggetto* placement = from.Add(immagineNew, 1);
        placement->SetI32(0, picture->Index());
        placement->SetI32(5, -1);
        placement->SetI32(9, -1);
        // Thirty click areas of 16 bytes each start at offset 73 (73, 89, ... 537), and all of
        // them are emptied with -1. Only the first is then linked to the target, so a correct
        // paste must renumber a ref found inside the placement record.
        for (int z = 0; z < 30; ++z)
            placement->SetI32(73 + 16 * static_cast<std::size_t>(z), -1);
        placement->SetI32(73, target->GetRef());
        placement->SetI32(77, 0);
        placement->SetI16(81, 2);
        placement->SetI16(83, 3);
        placement->SetI16(85, 10);
        placement->SetI16(87, 10);
        // The page has a paragraph in the new style, the site link around "there", the special
        // link around "go", and the placement tag. That makes three referenced objects.
        from.Open("<Z S" + std::to_string(heading) + " >Hi " + RefTag(site->GetRef()) + "there<%> " +
                  RefTag(jump->GetRef()) + "go<%>" + RefTag(placement->GetRef()));
    }

    Hypertext from;
    Hypertext to;
    int heading = -1;
    TUVAoggetto* picture = nullptr;
};

TEST_F(ObjectStreamPaste, CarriesLinksStylesPicturesAndObjectsIntoAnotherHypertext)
{
    // The destination already has other objects under the same numbers.
    to.Add(internetLink)->SetName("http://unrelated.example/");
    to.AddImage({9, 9}, "other.gif");
    to.Open("<Z S0 >start");
    PastedMarkup pasted;
    ASSERT_TRUE(to.Paste(from.CopyAll(), &pasted));
    EXPECT_TRUE(pasted.stylesAdded);
    ASSERT_EQ(pasted.shownObjects.size(), 1u);

    // Store, save and load again: everything must be in the file.
    ASSERT_EQ(to.copy.Store(true), PageWorkingCopy::StoreResult::Stored);
    const auto file = std::filesystem::temp_directory_path() / "ObjectStreamPaste.uva";
    ASSERT_TRUE(to.doc.SaveToFile(file.string()));
    TUVAset back;
    ASSERT_EQ(back.LoadFromFile(file.string()).status, LoadStatus::Ok);
    std::filesystem::remove(file);
    // SaveToFile can leave a .bak beside the file. Removing a file that does not exist returns
    // false and does not fail the test.
    std::filesystem::remove(file.string() + ".bak");

    // The pasted page is the one added last, so it has the highest page number.
    TUVAtesto* page = back.GetPage(back.ObjectCount(testoHtml) - 1);
    const std::string text = page->Text();
    const auto refs = Refs(text);
    ASSERT_EQ(refs.size(), 3u);
    TUVAoggetto* site = back.GetObjectByRef(refs[0]);
    TUVAoggetto* jump = back.GetObjectByRef(refs[1]);
    TUVAoggetto* placement = back.GetObjectByRef(refs[2]);
    ASSERT_TRUE(site && jump && placement);
    EXPECT_EQ(site->GetName(), "http://example.org/");
    ASSERT_EQ(jump->Kind(), speclink);
    TUVAoggetto* target = back.GetObjectByRef(jump->I32(13));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetName(), "http://target.example/");
    ASSERT_EQ(placement->Kind(), immagineNew);
    EXPECT_EQ(back.GetObjectByRef(placement->I32(73)), target);   // the click area keeps its link
    TUVAoggetto* image = back.GetObject(immagine, placement->I32(0));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->HasContent());
    EXPECT_EQ(*image->Content()->Bytes(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(image->GetName(), "logo.gif");
    // The paragraph took the copied style, now under the destination's number.
    const std::size_t second = text.find("<Z S", 1);
    ASSERT_NE(second, std::string::npos);
    const int id = std::stoi(text.substr(second + 4));
    ASSERT_NE(back.GetObject(stileParagrafo, id), nullptr);
    EXPECT_EQ(back.GetObject(stileParagrafo, id)->Counted(StyleOffset::kName, kStyleNameCapacity), "Heading");
}

TEST_F(ObjectStreamPaste, EqualStylesAndPicturesAreReused)
{
    to.AddStyle("Heading", 18);
    to.AddImage({1, 2, 3, 4, 5}, "logo.gif");
    to.Open("");
    // The count is taken after setup, so any growth can only come from the two pastes below.
    const int styles = to.Live(stileParagrafo);
    PastedMarkup pasted;
    ASSERT_TRUE(to.Paste(from.CopyAll(), &pasted));
    ASSERT_TRUE(to.Paste(from.CopyAll()));
    EXPECT_FALSE(pasted.stylesAdded);
    EXPECT_EQ(to.Live(stileParagrafo), styles);
    EXPECT_EQ(to.Live(immagine), 1);
    // The local links are not shared between pastes, even though the style and the picture are.
    EXPECT_EQ(to.copy.Copy()->LocalLinks.size(), 6u);   // each paste brings its three links
}

TEST_F(ObjectStreamPaste, AStyleOfTheSameNameButOtherLooksIsAddedUnderAFreeName)
{
    // The same name with a size of 10 instead of 18 does not match. The copied style is then added
    // under "Heading 1", and the existing "Heading" is left alone.
    to.AddStyle("Heading", 10);
    to.Open("");
    PastedMarkup pasted;
    ASSERT_TRUE(to.Paste(from.CopyAll(), &pasted));
    EXPECT_TRUE(pasted.stylesAdded);
    EXPECT_TRUE(to.doc.StyleExists("Heading"));
    EXPECT_TRUE(to.doc.StyleExists("Heading 1"));
}

TEST_F(ObjectStreamPaste, PastedPicturesTakeTheDocumentRevisionAndNoFileName)
{
    // The source file name must not travel with the picture. The pasted image comes out with an
    // empty ExternalFile and with the destination's revision.
    picture->SetExternalFile("/etc/passwd");
    header::SetRevision(to.doc.Header(), 12);
    to.Open("");
    ASSERT_TRUE(to.Paste(from.CopyAll()));
    TUVAoggetto* image = to.doc.GetObject(immagine, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetRevision(), 12);
    EXPECT_EQ(image->ExternalFile(), "");
}

// The image already in the destination is number 0, so the pasted one is number 1. It must take a
// file name other than "logo.gif", and the existing image keeps that name.
TEST_F(ObjectStreamPaste, APastedPictureTakesAFileNameNoOtherHas)
{
    picture->SetFileName("logo.gif");
    TUVAoggetto* other = to.AddImage({8, 8}, "other");
    other->SetFileName("logo.gif");
    to.Open("");
    ASSERT_TRUE(to.Paste(from.CopyAll()));
    ASSERT_EQ(to.Live(immagine), 2);
    EXPECT_EQ(other->GetFileName(), "logo.gif");
    EXPECT_NE(to.doc.GetObject(immagine, 1)->GetFileName(), "logo.gif");
}

TEST_F(ObjectStreamPaste, IntoTheSameTextKeepsItsLinkValues)
{
    const std::vector<std::uint8_t> bytes = from.CopyAll();
    auto parsed = ObjectStream::Parse(bytes, from.doc);
    ASSERT_TRUE(parsed);
    // With sameText the two links come back with the same values as in the copied markup, and no
    // local link is added, so there are still three. The placement still becomes a new shown
    // object.
    const PastedMarkup pasted = ObjectStream::Apply(*parsed, from.side, {.sameText = true});
    EXPECT_EQ(from.copy.Copy()->LocalLinks.size(), 3u);
    const auto refs = Refs(pasted.markup);
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0], 0x6F000000);
    EXPECT_EQ(refs[1], 0x6F000001);
    EXPECT_EQ(refs[2], LocalObjectRef(pasted.shownObjects.at(0)));
    EXPECT_NE(pasted.shownObjects[0], 0);   // a copy of the object, not the object
}

TEST(ObjectStreamTags, NotCoveredByTheStreamAreDropped)
{
    Hypertext to;
    to.Add(internetLink);
    to.Open("<Z S0 >" + RefTag(MakeRef(internetLink, 0)) + "own<%>");
    // Header 1, no links, no support entries and no embedded entries, then the int written before
    // the markup. So no tag in the markup is covered by the stream.
    ByteWriter w;
    w.I32(1);
    w.I32(0);
    w.I32(0);
    w.I32(0);
    w.I32(1);
    // A local link, an object number, a placement and a page of whoever reads it;
    // style 7 that the stream brings no style for.
    w.Text("<Z S7 >a<$6f000000>b<%><$ff000000><$10000000><$00000001>p<%>");
    // The markup ends with a NUL byte.
    w.U8(0);
    PastedMarkup pasted;
    ASSERT_TRUE(to.Paste(w.Data(), &pasted));
    EXPECT_EQ(pasted.markup, "<Z S0 >ab<%><$00000001>p<%>");
    EXPECT_EQ(to.copy.Copy()->LocalLinks.size(), 1u);
}

TEST(ObjectStreamTags, TextConverterStreamsPasteTheirFields)
{
    Hypertext to;
    to.Open("");
    TUVAtoTxt txt;
    txt.LinkedUVAset = &to.doc;
    std::string stream;
    ASSERT_TRUE(txt.ConvertToMarkup("x !RefI:05000002 y\r\nz", stream, true, 0));
    PastedMarkup pasted;
    ASSERT_TRUE(to.Paste(std::vector<std::uint8_t>(stream.begin(), stream.end()), &pasted));
    // The CR LF in the converted text gives two paragraphs, and the !RefI marker becomes one shown
    // short object.
    EXPECT_EQ(pasted.paragraphs, 2);
    ASSERT_EQ(pasted.shownObjects.size(), 1u);
    EXPECT_EQ(to.copy.ShownObject(pasted.shownObjects[0])->Kind(), shortObj);
    EXPECT_EQ(Refs(pasted.markup), (std::vector<ObjectRef>{LocalObjectRef(pasted.shownObjects[0])}));
}

TEST(ObjectStreamPicture, AnImageTravelsWithANewPlacement)
{
    Hypertext from;
    TUVAoggetto* image = from.AddImage({7, 7, 7}, "photo.jpg");
    // A link is not a picture, so nothing is written, and a single message is recorded.
    EXPECT_TRUE(ObjectStream::WritePicture(*from.Add(internetLink), nullptr, false).empty());
    EXPECT_EQ(from.messages.Messages().size(), 1u);
    const auto bytes = ObjectStream::WritePicture(*image, nullptr, true);
    EXPECT_EQ(ObjectStream::Header(bytes), ObjectStream::kPicture);

    Hypertext to;
    to.Open("");
    PastedMarkup pasted;
    ASSERT_TRUE(to.Paste(bytes, &pasted));
    EXPECT_EQ(pasted.markup, "<Z S0 >" + RefTag(LocalObjectRef(pasted.shownObjects.at(0))));
    TUVAoggetto* placement = to.copy.ShownObject(pasted.shownObjects[0]);
    ASSERT_EQ(placement->Kind(), immagineNew);
    // The placement takes the image name followed by "=", and the 40 and 20 that AddImage stored
    // at 85 and 87.
    EXPECT_EQ(placement->Counted(28, 32), "photo.jpg=");
    EXPECT_EQ(placement->I16(19), 40);
    EXPECT_EQ(placement->I16(21), 20);
    TUVAoggetto* pasteImage = to.doc.GetObject(immagine, placement->I32(0));
    ASSERT_NE(pasteImage, nullptr);
    EXPECT_EQ(*pasteImage->Content()->Bytes(), (std::vector<std::uint8_t>{7, 7, 7}));
}

// ---- streams that lie ----

// A valid stream of one support entry of `kind` and one embedded entry of
// `embeddedKind` whose transfer record says `recordKind`.
std::vector<std::uint8_t> Stream(int supportKind, int embeddedKind, int recordKind, std::int32_t count = 1)
{
    // The layout is: header, link count, support count, support kind, support record, embedded
    // count, embedded kind, control number, embedded record, one more int, markup and NUL. The
    // objects come from a scratch document, so the target document is never touched while the
    // stream is built.
    TUVAset scratch;
    auto support = TUVAoggetto::CreateCleared(&scratch, supportKind);
    support->MarkInUse();
    auto embedded = TUVAoggetto::CreateCleared(&scratch, recordKind);
    embedded->MarkInUse();
    ByteWriter w;
    w.I32(1);
    w.I32(0);
    w.I32(1);
    w.I32(supportKind);
    w.Bytes(support->SaveToStream());
    w.I32(count);
    w.I32(embeddedKind);
    w.I32(4);
    w.Bytes(embedded->SaveToStream());
    w.I32(1);
    w.Text("<Z S0 >x<$ff000004>");
    w.U8(0);
    return std::move(w.Data());
}

TEST(ObjectStreamRefused, CutShortAnywhereBeforeTheMarkupChangesNothing)
{
    const std::vector<std::uint8_t> whole = Stream(immagine, tabellaHtml, tabellaHtml);
    Hypertext to;
    to.Open("<Z S0 >keep");
    to.doc.SetModified(false);
    // Parsing the whole stream succeeds, yet the object counts checked below stay at zero. Parse
    // alone therefore registers nothing.
    ASSERT_TRUE(ObjectStream::Parse(whole, to.doc));
    // The markup starts after the int written before it. So its start is the total size, less the
    // markup, its NUL and those 4 bytes.
    const std::size_t markupStart = whole.size() - std::string_view("<Z S0 >x<$ff000004>").size() - 1 - 4;
    for (std::size_t n = 0; n < markupStart; ++n) {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(ObjectStream::Parse(cut, to.doc)) << "cut at " << n;
    }
    EXPECT_EQ(to.doc.ObjectCount(immagine), 0);
    EXPECT_EQ(to.doc.ObjectCount(tabellaHtml), 0);
    EXPECT_FALSE(to.doc.Modified());
    EXPECT_EQ(to.messages.Messages().size(), 0u);
}

TEST(ObjectStreamRefused, LiesAboutCountsKindsAndNumbers)
{
    TUVAset doc;
    auto patched = [](std::vector<std::uint8_t> b, std::size_t at, std::int32_t v) {
        // Writes v as four little-endian bytes at the given offset, in a copy of the stream.
        for (int k = 0; k < 4; ++k)
            b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
        return b;
    };
    const std::vector<std::uint8_t> good = Stream(immagine, tabellaHtml, tabellaHtml);
    auto cleared = TUVAoggetto::CreateCleared(&doc, immagine);
    // The embedded count sits after 16 bytes (header, link count, support count and support kind)
    // and the support record. The check below proves the offset, because writing 1 there changes
    // nothing.
    const std::size_t embeddedCount = 16 + cleared->SaveToStream().size();
    ASSERT_EQ(patched(good, embeddedCount, 1), good);
    // Each entry changes one field of a stream that is otherwise valid, or builds a stream whose
    // parts disagree, and every one must be refused.
    const std::vector<std::vector<std::uint8_t>> lies = {
        patched(good, 0, 2),                                    // header neither 1 nor 3
        patched(good, 4, -1),                                   // negative link count
        patched(good, 8, 0x7FFFFFFF),                           // more supports than bytes
        patched(good, embeddedCount, 2),                        // a second embedded entry that is not there
        patched(good, embeddedCount + 8, -5),                   // negative control number
        patched(good, embeddedCount + 8, 0xFFFFFF),             // the number no control has
        Stream(immagine, tabellaHtml, immagineNew),             // the record is of another kind
        Stream(immagine, 40, tabellaHtml),                      // no such kind
    };
    for (std::size_t i = 0; i < lies.size(); ++i)
        EXPECT_FALSE(ObjectStream::Parse(lies[i], doc)) << "lie " << i;
    EXPECT_EQ(doc.ObjectCount(immagine), 0);
}

TEST(ObjectStreamRefused, KindsATextDoesNotHoldAreLeftOut)
{
    Hypertext to;
    to.Open("");
    // A page offered as a support object and as an embedded object.
    PastedMarkup pasted;
    // The page is dropped in both places. The text keeps "x" without the tag, and only the open
    // page is live.
    ASSERT_TRUE(to.Paste(Stream(testoHtml, testoHtml, testoHtml), &pasted));
    EXPECT_EQ(to.messages.Messages().size(), 1u);   // the support entry: "Errore leggendo dati da stream!"
    EXPECT_TRUE(pasted.shownObjects.empty());
    EXPECT_EQ(pasted.markup, "<Z S0 >x");
    EXPECT_EQ(to.Live(testoHtml), 1);
}

} // namespace
} // namespace quor
