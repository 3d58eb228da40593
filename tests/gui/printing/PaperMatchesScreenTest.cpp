// PaperMatchesScreenTest.cpp: a page printed to PDF at 96 pixels per inch and
// rendered by pdftoppm looks like the editor showing it at the same width:
// paragraphs, a picture and a 3 x 3 table, pictures at one printer pixel per
// screen pixel (image scale 2646).
#include "core/base/RecordingMessages.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/TUVApicture.h"
#include "core/model/records/TableRecord.h"
#include "core/printing/PrintJob.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/printing/QtPrintCanvas.h"
#include "gui/textengine/TUVAbox.h"

#include <QApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace quor {
namespace {

// Builds an object reference tag: "<$", then the kind as two hex digits, then the index as six,
// then ">". Kind 0x1a and index 5 give "<$1a000005>", which is twelve bytes with the terminator
// and fits the 16-byte buffer.
std::string Ref(int kind, int index)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "<$%02x%06x>", kind, index);
    return buf;
}

TUVAoggetto* Add(TUVAset& doc, int kind, int sub)
{
    auto obj = TUVAoggetto::CreateCleared(&doc, kind);
    obj->MarkInUse();
    obj->SetSubKind(sub);
    return doc.Register(std::move(obj));
}

// Rows where ink begins after a blank row.
std::vector<int> InkStarts(const QImage& gray)
{
    // A row counts as ink when any byte in it is below 128, so the image must be 8-bit grayscale.
    // A start is recorded where an ink row follows a blank one, and row 0 counts if it is ink
    // because `before` starts false. For example, rows blank, ink, ink, blank, ink give {1, 4}.
    std::vector<int> starts;
    bool before = false;
    for (int y = 0; y < gray.height(); ++y) {
        bool ink = false;
        const uchar* row = gray.constScanLine(y);
        for (int x = 0; x < gray.width() && !ink; ++x)
            ink = row[x] < 128;
        if (ink && !before)
            starts.push_back(y);
        before = ink;
    }
    return starts;
}

class PaperMatchesScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp also skips the test body, so nothing is compared when pdftoppm
        // cannot be run.
        if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "pdftoppm is not installed";
        // The document reports through `messages`, a member declared before `doc`, so it is
        // destroyed after the document.
        doc.SetMessages(&messages);
        doc.NewDocument();
        TUVApicture red(PictureFormat::Gif, 60, 40, 0xC02020FF);
        std::vector<std::uint8_t> gif;
        std::string error;
        ASSERT_TRUE(EncodeGif(red, gif, error)) << error;
        TUVAoggetto* pic = Add(doc, immagine, 0);
        pic->SetFileName("red.gif");
        pic->SetI16(85, 60);
        pic->SetI16(87, 40);
        pic->SetContentBytes(gif);
        TUVAoggetto* place = Add(doc, immagineNew, 1);
        // The placement object names the picture by its index, so the picture is registered first.
        place->SetI32(0, pic->Index());
        place->SetI32(5, -1);
        place->SetI32(9, -1);
        place->SetU8(13, 4);
        place->SetI16(15, 60);
        place->SetI16(17, 40);
        place->SetI16(19, 60);
        place->SetI16(21, 40);
        place->SetU8(23, 0);
        for (std::size_t z = 0; z < 30; ++z)
            place->SetI32(73 + 16 * z, -1);
        TUVAoggetto* table = Add(doc, tabellaHtml, 2);
        records::TableRecord tr(table->Record().data());
        tr.SetWidthMode(1);
        table->SetU8(89, 80);
        table->SetU8(90, 2);
        table->SetU8(91, 2);
        table->SetU8(92, 0);
        table->SetU8(93, 3);
        table->SetU8(94, 3);
        table->SetU8(96, 0);
        table->SetI32(207, -1);
        // Three columns of width 33 each, to hold the nine cells written three per row in the
        // markup below.
        for (std::size_t c = 0; c < 3; ++c) {
            tr.SetColumnKind(c, 0);
            tr.SetColumnWidth(c, 33);
        }
        table->FreeContent();

        // "<Z S0 >" opens a paragraph. The table's tag is followed by nine "<Z S1 >...<T>" cells
        // and then a closing paragraph, so text, picture and table each leave their own ink rows.
        std::string m = "<Z S0 >The first paragraph of the page is long enough to wrap onto a second line "
                        "and perhaps a third one, in the font of its style.";
        m += "<Z S0 >A picture: " + Ref(immagineNew, place->Index()) + " and text after it.";
        m += "<Z S0 >" + Ref(tabellaHtml, table->Index());
        for (int i = 0; i < 9; ++i)
            m += "<Z S1 >cell " + std::to_string(i) + "<T>";
        m += "<Z S0 >The last paragraph, after the table.";
        auto page = std::make_unique<TUVAtesto>(&doc);
        page->Clear();
        page->MarkInUse();
        page->SetText(m);
        page->SetTitle("Compare");
        page->SetI32(page::kBackgroundColour, 0xFFFFFF);
        page->SetI32(231, -2);
        page->SetI32(235, -2);
        // The index is kept so the editor and the print job show the same page.
        pageIndex = doc.Register(std::move(page))->Index();
    }

    // Holds the PDF and its rendering; it is removed with the fixture unless a failure keeps it.
    QTemporaryDir dir;
    RecordingMessages messages;
    TUVAset doc;
    int pageIndex = -1;
};

TEST_F(PaperMatchesScreen, PdfAt96PpiLooksLikeTheEditorAtTheSameWidth)
{
    constexpr int kWidth = 600;
    // The editor, read-only (no caret, no grid), its box 600 pixels wide.
    TInsiemeCornici editor;
    // The window is 40 pixels wider than the box so the 600-pixel text fits. Events are pumped so
    // layout and painting run before the box is read.
    editor.resize(kWidth + 40, 900);
    editor.SetLinkedUVAset(&doc);
    editor.SetReadOnly(true);
    editor.show();
    editor.SetMainPageNumber(pageIndex);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    TUVAbox* box = editor.CurrentBox();
    ASSERT_NE(box, nullptr);
    // Wrapping at 600 pixels, the width of the paper's text area, makes lines break at the same
    // words on screen and on paper.
    box->SetTextWidth(kWidth);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const int height = box->Model().ContentHeight();
    // Only the content height is grabbed, as 8-bit gray, for the pixel sum and for InkStarts.
    const QImage screen = box->grab(QRect(0, 0, kWidth, height)).toImage().convertToFormat(QImage::Format_Grayscale8);

    // Paper: A4 at 96 ppi is 794 pixels wide; margins of 25.66 mm leave 600.
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QtPrintCanvas canvas(writer);
        PrintChoices c;
        c.imageScale = 2646;
        // Margins are in hundredths of a millimetre. A4 is 210 mm, so at 96 ppi it is 210 / 25.4 *
        // 96 = 793.7, or 794 pixels. 25.66 mm is about 97 pixels per side, leaving 794 - 2 * 97 =
        // 600.
        c.margins = PrintMargins{2566, 1000, 2566, 1000};
        const auto r = PrintJob::Run(doc, canvas, messages, {pageIndex}, c);
        // The braces end writer and canvas before pdftoppm reads the file.
        ASSERT_TRUE(r.ok);
    }
    QProcess p;
    // -singlefile renders the first page only and names the file page.ppm, with no page number.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-singlefile"),
                                         pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    QImage sheet(dir.filePath(QStringLiteral("page.ppm")));
    ASSERT_FALSE(sheet.isNull());
    ASSERT_EQ(sheet.width(), 794);
    // 29700 is A4's 297 mm in hundredths, so the 10 mm top margin is 1000/29700 of the sheet. A
    // 1123-row sheet gives 37.8, which rounds to 38.
    const int top = static_cast<int>(std::lround(1000 * sheet.height() / 29700.0));
    // Column 97 is the left margin in pixels, so the crop is the 600-pixel text area, as tall as
    // the screen grab.
    const QImage paper = sheet.copy(97, top, kWidth, height).convertToFormat(QImage::Format_Grayscale8);

    // At quarter size the two differ by under 3%.
    const QImage a = screen.scaled(kWidth / 4, height / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Smooth scaling to a quarter averages away antialiasing and glyph-edge differences, so mostly
    // layout differences remain.
    const QImage b = paper.scaled(kWidth / 4, height / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double diff = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            diff += std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]);
    // Dividing by 255 per pixel makes diff the mean gray difference in 0..1. A limit of 0.03 is
    // about 8 gray levels on average.
    diff /= 255.0 * a.width() * a.height();
    EXPECT_LT(diff, 0.03);
    // After any failure both crops are saved and the directory is kept, with its path in the
    // failure message.
    if (HasFailure() || diff >= 0.03) {
        screen.save(dir.filePath(QStringLiteral("screen.png")));
        paper.save(dir.filePath(QStringLiteral("paper.png")));
        dir.setAutoRemove(false);
        ADD_FAILURE() << "images kept in " << dir.path().toStdString();
    }

    // Lines of text begin on the same rows, within 2 pixels.
    const auto s = InkStarts(screen);
    const auto q = InkStarts(paper);
    // Equal counts mean the same number of text lines, picture and table rows start on both; at
    // least six are required.
    ASSERT_EQ(s.size(), q.size());
    ASSERT_GE(s.size(), 6u);
    for (std::size_t i = 0; i < s.size(); ++i)
        EXPECT_LE(std::abs(s[i] - q[i]), 2) << "line " << i;
}

} // namespace
} // namespace quor
