// The clipboard between two hypertexts shown in page editors: copied text
// brings its picture, click areas and table along, other programs get plain
// text, HTML, RTF and the picture; plain text pastes as paragraphs; a stream
// that lies changes nothing; bitmaps and click areas paste onto pages and
// pictures.
#include "core/base/RecordingMessages.h"
#include "core/composition/objects/ClickAreas.h"
#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/PageRefRewriter.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/pictures/TUVApicture.h"
#include "core/model/records/PageRecord.h"
#include "core/model/records/TableRecord.h"
#include "core/model/styles/ParagraphStyle.h"
#include "gui/composition/frames/ClipboardPicture.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/TZarImage.h"
#include "gui/composition/objects/TZarZona.h"
#include "gui/model/PictureImage.h"
#include "gui/textengine/TUVAbox.h"
#include "gui/textengine/TZuClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace quor {
namespace {

using Rec = records::TableRecord;

// A hypertext of one page shown in its own page editor.
struct Shown {
    // The page is registered before anything is shown, so tests can add objects and rewrite the
    // page's text before calling Show.
    Shown()
    {
        doc.NewDocument();
        doc.SetMessages(&messages);
        auto page = std::make_unique<TUVAtesto>(&doc);
        page->Clear();
        page->MarkInUse();
        page->SetText("<Z S0 >start");
        doc.Register(std::move(page));
    }
    void Show()
    {
        // Show builds a 500 by 400 frame set on the document and opens page 0; the box and page
        // accessors need Show to have run first.
        set = std::make_unique<TInsiemeCornici>();
        set->resize(500, 400);
        set->SetLinkedUVAset(&doc);
        set->SaveOnExit = true;
        set->show();
        set->SetMainPageNumber(0);
        Settle();
    }
    static void Settle()
    {
        // One pass of events can queue more work, so three passes let deferred layout and repaint
        // steps finish.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    TUVAbox* Box() const { return set->CurrentBox(); }
    TUVApage* Page() const { return set->CurrentPageView(); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& p : Box()->Model().Paragraphs())
            if (p->Kind() == ParagraphKind::Own)
                out.push_back(p->Text());
        return out;
    }
    int Live(int kind) const
    {
        int n = 0;
        // A null entry or an object marked deleted does not count; the bool adds 0 or 1 to n.
        for (const auto& o : doc.List(kind))
            n += o && !o->IsDeleted();
        return n;
    }
    TUVAoggetto* Find(int kind) const
    {
        // Returns the first live object of the kind in list order, or nullptr when none is live.
        for (const auto& o : doc.List(kind))
            if (o && !o->IsDeleted())
                return o.get();
        return nullptr;
    }

    RecordingMessages messages;
    TUVAset doc;
    std::unique_ptr<TInsiemeCornici> set;
};

// A picture of two colours: left half red, right half blue.
QImage TwoColours(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Columns below w / 2 are red and the rest blue: for a width of 40, columns 0 to 19 are red
    // and 20 to 39 are blue.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

// The picture file of an image, wherever it is kept now.
std::vector<std::uint8_t> ContentOf(TUVAoggetto& image)
{
    std::vector<std::uint8_t> bytes;
    // The content is gathered into a vector so that two images' picture files can be compared byte
    // for byte.
    image.WriteContent(bytes, false);
    return bytes;
}

bool SamePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Clearing the clipboard keeps data left by an earlier test from being pasted.
        QApplication::clipboard()->clear();
    }
    // A registered picture (the two-colour image as a GIF) placed with two click areas.
    TUVAoggetto* AddPlacement(Shown& s, int w, int h)
    {
        const QImage source = TwoColours(w, h);
        TUVApicture pic(PictureFormat::Gif, w, h, 0);
        auto& px = pic.Frames().front().rgba;
        // Pixel i sits at column i % w and row i / w and fills four bytes of the first frame; for
        // a width of 40, i = 45 is (5, 1). Alpha 255 makes every pixel opaque.
        for (int i = 0; i < w * h; ++i) {
            const QRgb c = source.pixel(i % w, i / w);
            px[static_cast<std::size_t>(4 * i)] = static_cast<std::uint8_t>(qRed(c));
            px[static_cast<std::size_t>(4 * i + 1)] = static_cast<std::uint8_t>(qGreen(c));
            px[static_cast<std::size_t>(4 * i + 2)] = static_cast<std::uint8_t>(qBlue(c));
            px[static_cast<std::size_t>(4 * i + 3)] = 255;
        }
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(EncodeGif(pic, bytes, error)) << error;
        const std::string file = (dir.path() + "/picture.gif").toStdString();
        // The GIF goes through a file because the picture store adds pictures by path.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        PictureStore store(s.doc);
        TUVAoggetto* image = store.AddPicture(file);
        EXPECT_TRUE(image);
        TUVAoggetto* placement = s.doc.Register(store.AddImmagineNew(image));
        // The second area is the one copied and pasted in the click-area test.
        const std::vector<ClickArea> areas = {{0, 2, 2, 10, 8}, {0, 20, 10, 10, 8}};
        EXPECT_TRUE(WriteClickAreas(*placement, areas));
        return placement;
    }
    TUVAoggetto* AddTable(Shown& s)
    {
        // A 2 by 2 table: both columns of kind 0 and width 50, width mode 1 at 100 percent, border
        // 1.
        auto table = TUVAoggetto::CreateCleared(&s.doc, tabellaHtml);
        table->MarkInUse();
        table->SetU8(Rec::kRows, 2);
        table->SetU8(Rec::kColumns, 2);
        for (std::size_t c = 0; c < 2; ++c) {
            table->SetU8(Rec::kColumnKinds + c, 0);
            table->SetI16(Rec::kColumnWidths + 2 * c, 50);
        }
        table->SetU8(Rec::kWidthMode, 1);
        table->SetU8(Rec::kWidthPercent, 100);
        table->SetU8(Rec::kBorder, 1);
        return s.doc.Register(std::move(table));
    }
    static const QMimeData* Held() { return QApplication::clipboard()->mimeData(); }

    QTemporaryDir dir;
};

TEST_F(Clipboard, CopiedTextTakesItsPictureAreasAndTableIntoAnotherHypertext)
{
    Shown from;
    TUVAoggetto* placement = AddPlacement(from, 40, 20);
    TUVAoggetto* table = AddTable(from);
    auto heading = TUVAoggetto::CreateCleared(&from.doc, stileParagrafo);
    // The style is decoded from the first kStyleRecordSize bytes of the record, changed, and
    // encoded back in place.
    ParagraphStyle style = ParagraphStyle::Decode(std::span<const std::uint8_t>(heading->Record().data(), kStyleRecordSize));
    style.state = 1;
    style.name = "Heading";
    style.fontName = "Arial";
    style.fontSize = 20;
    style.Encode(std::span<std::uint8_t>(heading->Record().data(), kStyleRecordSize));
    heading->MarkInUse();
    const int headingId = from.doc.Register(std::move(heading))->Index();
    // The last paragraph uses the new style's index, so the copied text carries a style the target
    // document lacks; "\xe9" is the page's one-byte é, which plain text must give as UTF-8.
    from.doc.GetPage(0)->SetText("<Z S0 >\xe9t\xe9 " + RefTag(placement->GetRef()) + "<Z S0 >" + RefTag(table->GetRef()) +
                                 "<Z S1 >a1<T><Z S1 >a2<T><Z S1 >b1<T><Z S1 >b2<T><Z S" + std::to_string(headingId) +
                                 " >end");
    from.Show();
    from.Box()->Editor().SelectAll();
    // Select-all takes in the picture, the table and the styled paragraph in one copy.
    from.Box()->CopyToClipboard();

    const QMimeData* mime = Held();
    ASSERT_TRUE(mime);
    for (const QString& f : {TZuClipboard::ObjectsFormat(), QStringLiteral("text/plain"), QStringLiteral("text/html"),
                             QStringLiteral("text/rtf")})
        EXPECT_TRUE(mime->hasFormat(f)) << f.toStdString();
    EXPECT_TRUE(mime->hasImage());
    // Other programs: UTF-8, "\n" line ends, cells separated by tabs.
    const QString text = mime->text();
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("\xc3\xa9t\xc3\xa9"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("a1\ta2\nb1\tb2"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    EXPECT_TRUE(mime->html().contains(QStringLiteral("&eacute;t&eacute;"))) << mime->html().toStdString();
    EXPECT_FALSE(mime->html().contains(QStringLiteral("@charset")));
    EXPECT_TRUE(mime->html().contains(QStringLiteral("<TABLE"), Qt::CaseInsensitive));
    EXPECT_TRUE(SamePixels(qvariant_cast<QImage>(mime->imageData()), TwoColours(40, 20)));

    Shown to;
    to.Show();
    int stylesAdded = 0;
    // Exactly one style addition is expected, for Heading; S0 and S1 already exist in the target.
    QObject::connect(to.set.get(), &TUVACustomFrameSet::OnAddStyle, [&] { ++stylesAdded; });
    TUVAbox* box = to.Box();
    // Index 5 is the end of "start", so the pasted text follows it directly.
    box->Editor().SetCaret(0, 5);
    ASSERT_TRUE(box->PasteFromClipboard());
    Shown::Settle();
    EXPECT_EQ(to.Texts().front(), "start\xe9t\xe9  ");   // the picture stands as a space
    EXPECT_EQ(to.Texts().back(), "end");
    EXPECT_EQ(stylesAdded, 1);
    EXPECT_TRUE(to.doc.StyleExists("Heading"));
    // Committing writes the page text and its objects into the document, so they can be checked
    // there.
    to.set->CommitPages();
    Shown::Settle();

    ASSERT_EQ(to.Live(immagine), 1);
    ASSERT_EQ(to.Live(immagineNew), 1);
    EXPECT_EQ(to.Live(tabellaHtml), 1);
    TUVAoggetto* pasted = to.Find(immagineNew);
    // The placement's I32(0) is the index of the picture it shows; the same field changes when a
    // bitmap is put onto a picture below.
    TUVAoggetto* image = to.doc.GetObject(immagine, pasted->I32(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(ContentOf(*image), ContentOf(*from.Find(immagine)));
    const std::vector<ClickArea> areas = ReadClickAreas(*pasted);
    EXPECT_EQ(areas, ReadClickAreas(*placement));
    const std::string stored = to.doc.GetPage(0)->Text();
    EXPECT_NE(stored.find("<Z S1 >b2<T>"), std::string::npos);
    // Every reference tag left in the stored page must resolve to an object of the target
    // document, none to the source's.
    for (const RefTagSite& site : PageRefRewriter::FindTags(stored))
        EXPECT_NE(to.doc.GetObjectByRef(site.ref), nullptr) << RefHex(site.ref);
}

TEST_F(Clipboard, PlainTextLinesBecomeParagraphs)
{
    Shown to;
    to.Show();
    // "\r\n" splits the text into two paragraphs; the tab becomes spaces, and & and < stay literal
    // characters, not markup.
    QApplication::clipboard()->setText(QStringLiteral("a\r\nb\tc & <d>"));
    to.Box()->Editor().SetCaret(0, 5);
    ASSERT_TRUE(to.Box()->PasteFromClipboard());
    EXPECT_EQ(to.Texts(), (std::vector<std::string>{"starta", "b        c & <d>"}));
}

TEST_F(Clipboard, AStreamThatLiesChangesNothing)
{
    Shown to;
    to.Show();
    // The modified flag is cleared first, so a later modified state can only come from the paste.
    to.doc.SetModified(false);
    // After setMimeData the clipboard owns this object.
    auto* mime = new QMimeData;
    // Header 1, no links, then far more support objects than bytes.
    mime->setData(TZuClipboard::ObjectsFormat(), QByteArray("\1\0\0\0\0\0\0\0\xff\xff\xff\x7f", 12));
    mime->setText(QStringLiteral("not this"));
    QApplication::clipboard()->setMimeData(mime);
    // The paste fails as a whole: the plain text also present is not used instead.
    EXPECT_FALSE(to.Box()->PasteFromClipboard());
    EXPECT_EQ(to.Texts(), (std::vector<std::string>{"start"}));
    EXPECT_FALSE(to.Page()->Modified());
    EXPECT_EQ(to.doc.ObjectCount(immagine), 0);
}

TEST_F(Clipboard, BitmapsArePastedAsStoredPicturesAndOntoPictures)
{
    Shown to;
    TUVAoggetto* placement = AddPlacement(to, 8, 4);
    to.doc.GetPage(0)->SetText("<Z S0 >start" + RefTag(placement->GetRef()));
    to.Show();
    // The handler picks by the control the paste happened in: a box inserts the bitmap as a new
    // picture, a picture control shows it. Passing the frame set as context drops the connection
    // when the set is destroyed.
    QObject::connect(to.set.get(), &TUVACustomFrameSet::OnImageFromClip, to.set.get(), [](QWidget* control) {
        const QImage bitmap = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
        if (auto* box = qobject_cast<TUVAbox*>(control))
            box->InsertBitmap(bitmap);
        else if (auto* image = qobject_cast<TZarImage*>(control))
            ClipboardPicture::PutOnImage(*image, bitmap);
    });
    const QImage bitmap = TwoColours(6, 3);
    QApplication::clipboard()->setImage(bitmap);
    to.Box()->Editor().SetCaret(0, 0);
    ASSERT_TRUE(to.Box()->PasteFromClipboard());
    Shown::Settle();
    // Stored as an added bitmap is: a GIF of the same pixels.
    ASSERT_EQ(to.Live(immagine), 2);
    TUVAoggetto* stored = to.doc.GetObject(immagine, 1);
    EXPECT_EQ(stored->SubKind(), 0);
    PicturePtr picture = to.set->Pictures()->GetPicture(*stored);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(SamePixels(ToQImage(*picture), bitmap));
    // The page holds two controls, the original placement and the inserted picture.
    EXPECT_EQ(to.Page()->ControlsInTextOrder().size(), 2u);

    // Onto a picture: the picture shows the bitmap.
    const std::vector<TZarImage*> images = [&] {
        const QList<TZarImage*> found = to.set->findChildren<TZarImage*>();
        return std::vector<TZarImage*>(found.begin(), found.end());
    }();
    TZarImage* old = nullptr;
    // The original placement is the image whose picture index is 0.
    for (TZarImage* i : images)
        if (i->Object()->I32(0) == 0)
            old = i;
    ASSERT_TRUE(old);
    ASSERT_TRUE(old->Paste(QApplication::clipboard()->mimeData()));
    EXPECT_EQ(old->Object()->I32(0), 1);   // the picture stored above, reused
}

TEST_F(Clipboard, ClickAreasPasteInsideTheImage)
{
    Shown s;
    TUVAoggetto* placement = AddPlacement(s, 40, 20);
    s.doc.GetPage(0)->SetText("<Z S0 >" + RefTag(placement->GetRef()));
    s.Show();
    TZarImage* image = s.set->findChild<TZarImage*>();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Areas().size(), 2u);
    // With one of its areas focused, Copy puts the area on the clipboard; with the image itself
    // focused, further on, it copies the picture.
    image->Areas()[1]->setFocus();
    image->Copy();
    ASSERT_TRUE(Held()->hasFormat(TZuClipboard::ZoneFormat()));
    ASSERT_TRUE(image->Paste(Held()));
    // The copy of the second area is placed 5 pixels right and below it; the check after this
    // shows x going from 20 to 25 and y coming back to 12, inside the picture's 20-pixel height.
    ASSERT_EQ(image->Areas().size(), 3u);
    // 5 pixels right and below, then moved back inside the 40 x 20 picture.
    EXPECT_EQ(image->Areas()[2]->Area(), (ClickArea{0, 25, 12, 10, 8}));

    // The picture itself, with its areas, into another hypertext.
    image->setFocus();
    image->Copy();
    ASSERT_TRUE(Held()->hasFormat(TZuClipboard::PictureFormat()));
    EXPECT_TRUE(SamePixels(qvariant_cast<QImage>(Held()->imageData()), TwoColours(40, 20)));
    Shown to;
    to.Show();
    // Pasting the picture format into another document's box brings one placement carrying all
    // three areas and a single picture.
    ASSERT_TRUE(to.Box()->PasteFromClipboard());
    to.set->CommitPages();
    ASSERT_EQ(to.Live(immagineNew), 1);
    EXPECT_EQ(ReadClickAreas(*to.Find(immagineNew)).size(), 3u);
    EXPECT_EQ(to.Live(immagine), 1);
}

TEST_F(Clipboard, TheBackgroundPictureOfAPageIsCopied)
{
    Shown none;
    none.Show();
    // A page with no background picture copies nothing and reports false.
    EXPECT_FALSE(none.set->CopyBackgroundToClipboard());
    Shown s;
    // The placement is added only for the picture it stores, which gets index 0.
    AddPlacement(s, 6, 2);
    // The page's background points at picture index 0, the one just stored.
    s.doc.GetPage(0)->SetI32(records::PageRecord::kBackgroundImage, 0);
    s.Show();
    EXPECT_TRUE(s.set->CopyBackgroundToClipboard());
    EXPECT_TRUE(SamePixels(qvariant_cast<QImage>(Held()->imageData()), TwoColours(6, 2)));
}

} // namespace
} // namespace quor
