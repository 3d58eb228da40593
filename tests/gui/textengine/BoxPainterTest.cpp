// Painting a laid-out box without a widget: on an image at an offset and a
// scale, on a PDF, in a band of line tops (as a printed page takes them), and
// with embedded objects handed to a hook.
#include "gui/textengine/BoxPainter.h"

#include "core/model/styles/ParagraphStyle.h"
#include "core/textengine/LineRuns.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/TUVAboxEditor.h"
#include "core/textengine/TUVAboxModel.h"
#include "gui/textengine/QtFontMetrics.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace quor {
namespace {

class BoxPainterTest : public ::testing::Test {
protected:
    void Load(std::string_view markup, int width = 400)
    {
        MarkupReadOptions opts;
        opts.styles = &styles;
        opts.metrics = &metrics;
        opts.mode = 1;
        MarkupCursor cursor{markup, 0};
        MarkupReader::BoxText text = MarkupReader::LoadBoxText({}, cursor, {}, nullptr, opts);
        model.SetTextWidth(width);
        model.SetParagraphs(std::move(text.paragraphs), static_cast<int>(text.headerCount),
                            static_cast<int>(text.footerCount));
    }

    // An image of the box's laid-out size on white, painted with `o`.
    QImage Paint(BoxPaintOptions o, QSize size = {}) const
    {
        if (size.isEmpty())
            size = QSize(model.TextWidth(), model.ContentHeight());
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        if (o.area.isNull())
            o.area = QRect(0, 0, model.TextWidth(), model.ContentHeight());
        o.background.colour = Qt::white;
        BoxPainter(model, metrics).Paint(p, o);
        return img;
    }

    // Pixels in `r` (clipped to the image) within 60 of `c` in every channel.
    static int Count(const QImage& img, const QRect& r, const QColor& c)
    {
        int n = 0;
        const QRect in = r.intersected(img.rect());
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x) {
                const QColor p = img.pixelColor(x, y);
                if (std::abs(p.red() - c.red()) < 60 && std::abs(p.green() - c.green()) < 60 &&
                    std::abs(p.blue() - c.blue()) < 60)
                    ++n;
            }
        return n;
    }
    static int Ink(const QImage& img, const QRect& r)
    {
        int n = 0;
        const QRect in = r.intersected(img.rect());
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x)
                if (img.pixelColor(x, y).lightness() < 160)
                    ++n;
        return n;
    }

    // Box rectangle of characters from..to-1 of a paragraph (on one line).
    QRect CharsRect(int para, int from, int to) const
    {
        const TCaretPos a = model.CaretAt(para, from);
        const TCaretPos b = model.CaretAt(para, to);
        return QRect(a.x, a.y, b.x - a.x, a.height);
    }

    QtFontMetrics metrics{96};
    StyleTable styles;
    TUVAboxModel model{metrics};
};

TEST_F(BoxPainterTest, RunsShowInTheirColoursAndDecorationsWhereverTheBoxIsPlaced)
{
    // Style bit 4 underlines, 8 strikes out.
    Load("<Z S0 s14 ><Y cFF0000 >red<Y c0000FF >blue<Y c000000 > plain <Y y4 >under<Y y8 >struck");
    const QRect red = CharsRect(0, 0, 3);
    const QRect blue = CharsRect(0, 3, 7);
    const QRect under = CharsRect(0, 14, 19);
    const QRect struck = CharsRect(0, 19, 25);
    const QRect line(0, red.top(), model.TextWidth(), red.height());
    const int baseline = red.top() + model.At(0).Lines()[0].ascent;
    struct Case { QPointF origin; qreal scale; } cases[] = {{{0, 0}, 1.0}, {{50, 30}, 1.0}, {{20, 10}, 2.0}};
    for (const Case& c : cases) {
        BoxPaintOptions o;
        o.origin = c.origin;
        o.scale = c.scale;
        const QImage img = Paint(o, QSize(900, 200));
        const auto placed = [&](const QRect& r) {
            return QRectF(c.origin + QPointF(r.topLeft()) * c.scale, QSizeF(r.size()) * c.scale).toAlignedRect();
        };
        const auto placedY = [&](int y) { return static_cast<int>(c.origin.y() + y * c.scale); };
        const int area = placed(red).width() * placed(red).height();
        EXPECT_GT(Count(img, placed(red), Qt::red), area / 20) << c.scale;
        EXPECT_EQ(Count(img, placed(red), Qt::blue), 0) << c.scale;
        EXPECT_GT(Count(img, placed(blue), Qt::blue), area / 20) << c.scale;
        EXPECT_EQ(Count(img, placed(blue), Qt::red), 0) << c.scale;
        // Nothing, decorations included, lands outside the line's place.
        const int total = Ink(img, img.rect());
        EXPECT_GT(total, 0);
        EXPECT_EQ(Ink(img, placed(line)), total) << c.scale;
        // A row below the baseline is inked across the underlined word, and a
        // row above it across the struck word: the lines stand under and
        // through their own text.
        const auto ruled = [&](const QRect& word, int fromY, int toY) {
            const QRect r = placed(word);
            for (int y = fromY; y <= toY; ++y)
                if (Ink(img, QRect(r.left(), y, r.width(), 1)) >= r.width() * 9 / 10)
                    return true;
            return false;
        };
        EXPECT_TRUE(ruled(under, placedY(baseline) + 1, placedY(under.bottom()))) << c.scale;
        EXPECT_FALSE(ruled(struck, placedY(baseline) + 1, placedY(struck.bottom()))) << c.scale;
        EXPECT_TRUE(ruled(struck, placedY(baseline - 8), placedY(baseline) - 1)) << c.scale;
        EXPECT_FALSE(ruled(under, placedY(baseline - 8), placedY(baseline) - 1)) << c.scale;
    }
}

TEST_F(BoxPainterTest, CharactersStandWhereLayoutPutThem)
{
    // A stored width is the character's advance plus its kerning against the
    // one before: narrower moves the glyph left by as much; a wider place
    // (widths that drifted from the font) keeps the glyph at its start. Either
    // way each glyph follows its own place, not the font's advances. Two
    // spaces keep the glyphs apart, so that each one's ink can be found.
    struct Case { int change; int glyphShift; } cases[] = {{0, 0}, {-3, -3}, {+26, 0}};
    const int letters[] = {0, 3, 6};
    Load("<Z S0 s14 >H  H  H");
    const int advance = model.At(0).Records()[0].width;
    std::vector<int> plainInk;   // first inked column of each glyph, from its place's start
    for (const Case& c : cases) {
        TUVAparag& par = model.At(0);
        for (const int i : letters)
            par.Records()[static_cast<std::size_t>(i)].width = advance + c.change;
        model.LayOutBox();
        const QImage img = Paint({}, QSize(400, 60));
        for (std::size_t k = 0; k < std::size(letters); ++k) {
            const QRect place = CharsRect(0, letters[k], letters[k] + 1);
            ASSERT_EQ(place.width(), advance + c.change);
            int first = place.left() - 4;
            while (first < place.left() + advance && Ink(img, QRect(first, place.top(), 1, place.height())) == 0)
                ++first;
            first -= place.left();
            ASSERT_LT(first, advance) << c.change << " " << k;
            if (c.change == 0)
                plainInk.push_back(first);
            else
                EXPECT_EQ(first, plainInk[k] + c.glyphShift) << c.change << " " << k;
            if (c.change > 0)   // nothing in the rest of a wide place
                EXPECT_EQ(Ink(img, QRect(place.left() + advance + 1, place.top(), c.change - 1, place.height())), 0) << k;
        }
    }
}

TEST_F(BoxPainterTest, OnPaperOnlyLinesWhoseTopLiesInTheBandArePainted)
{
    // A numbered paragraph broken into several lines, then one more paragraph.
    Load("<Z S0 s14 N6 >alpha beta gamma delta epsilon zeta eta theta<Z S0 s14 >omega", 120);
    const TUVAparag& par = model.At(0);
    ASSERT_GE(par.Lines().size(), 3u);
    const TCaretPos line1 = model.CaretAt(0, par.Lines()[1].start);
    const TCaretPos line2 = model.CaretAt(0, par.Lines()[2].start);
    // The band starts one pixel below the second line's top and ends at the third line's top.
    BoxPaintOptions o;
    o.band = BoxBand::LineTops;
    o.area = QRect(0, line1.y + 1, model.TextWidth(), line2.y - line1.y);
    const QImage img = Paint(o);
    const int w = model.TextWidth();
    EXPECT_EQ(Ink(img, QRect(0, 0, w, line2.y)), 0);                       // number, first and second line
    EXPECT_GT(Ink(img, QRect(0, line2.y, w, line2.height)), 10);           // the line whose top is in the band
    EXPECT_EQ(Ink(img, QRect(0, line2.y + line2.height, w, 1000)), 0);     // later lines and paragraphs

    // On the screen the same area paints every paragraph it meets, whole.
    o.band = BoxBand::Meets;
    const QImage screen = Paint(o);
    EXPECT_GT(Ink(screen, QRect(0, 0, w, line1.y)), 10);
    const TCaretPos omega = model.CaretAt(1, 0);
    EXPECT_EQ(Ink(screen, QRect(0, omega.y, w, omega.height)), 0);
}

TEST_F(BoxPainterTest, EmbeddedObjectsGoToTheHookElseShowTheirPlace)
{
    Load("<Z S0 s14 >ab cd");
    TUVAboxEditor editor(model, nullptr, nullptr);
    editor.SetCaret(0, 2);
    ASSERT_TRUE(editor.InsertObject(EmbeddedObject{nullptr, 7, kObjectKindPicturePlacement}, 30, 20));
    const TUVAparag& par = model.At(0);
    const TCharRec& rec = par.Records()[2];
    const TCaretPos at = model.CaretAt(0, 2);
    const QRect expected(at.x, at.y + par.Lines()[0].ascent - rec.ascent, 30, 20);

    struct Seen { std::uint32_t number; QRect rect; bool selected; };
    for (const bool drawn : {true, false}) {
        std::vector<Seen> seen;
        BoxPaintOptions o;
        o.selection = BoxSelection{model.CaretAt(0, 1), model.CaretAt(0, 4)};
        o.objects = [&](QPainter&, const EmbeddedObject& obj, const QRect& r, bool selected) {
            seen.push_back({obj.number, r, selected});
            return drawn;
        };
        const QImage img = Paint(o);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].number, 7u);
        EXPECT_EQ(seen[0].rect, expected);
        EXPECT_TRUE(seen[0].selected);
        // What the hook drew stays as it left it; else the painter shows the place.
        const int white = Count(img, expected, Qt::white);
        if (drawn)
            EXPECT_EQ(white, 30 * 20);
        else
            EXPECT_LT(white, 30 * 20 / 10);
    }
}

TEST_F(BoxPainterTest, APdfPageHoldsTheText)
{
    // Windows-1252 bytes beyond ASCII: 0xE8 is "è", 0x80 the euro sign.
    Load("<Z S0 s12 >Quor prints caff\xE8 for 3 \x80<Z S0 s12 ><Y y1 >second paragraph");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("box.pdf"));
    {
        QPdfWriter writer(file);
        writer.setResolution(300);
        QPainter p(&writer);
        BoxPaintOptions o;
        o.area = QRect(0, 0, model.TextWidth(), model.ContentHeight());
        o.background.painted = false;
        o.editMode = false;
        o.origin = QPointF(100, 100);
        o.scale = 300.0 / metrics.PixelsPerInch();   // box pixels to printer dots
        BoxPainter(model, metrics).Paint(p, o);
    }
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 1000);

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed: the PDF's text is not checked";
    QProcess extract;
    extract.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(30000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Quor prints caff\u00E8 for 3 \u20AC"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("second paragraph"))) << text.toStdString();
}

} // namespace
} // namespace quor
