// MakeIconsMain.cpp: draws the 18 x 18 marker icons that stand on a page for
// items that have no look of their own (notes, anchors, form starts, hidden
// fields, template fields, database elements, looping sounds). Each is a
// simple pictogram drawn here; the PNG files go to resources/icons.
//
// Usage: quor_make_icons DIR   (QT_QPA_PLATFORM=offscreen works)
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// Shared palette for the pictograms. Every icon is drawn on an 18 x 18 transparent image, so all
// coordinates below are pixels in that square.
const QColor kInk(0x20, 0x20, 0x20);
const QColor kPaper(0xFF, 0xFF, 0xF4);
const QColor kBlue(0x28, 0x58, 0xB8);
const QColor kGreen(0x2E, 0x8B, 0x3A);
const QColor kOrange(0xE0, 0x7A, 0x10);
const QColor kRed(0xC0, 0x28, 0x28);
const QColor kGrey(0x90, 0x90, 0x90);

// Draws a page with its top right corner folded. The outline cuts from (11.5, 1.5) to (14.5, 4.5),
// and the two lines after drawPath draw the fold. The coordinates end in .5 so that a 1 px pen,
// centred on the path, covers exactly one pixel row or column under antialiasing instead of
// spreading over two.
void Sheet(QPainter& p, const QColor& paper = kPaper)
{
    QPainterPath path;
    path.moveTo(3.5, 1.5);
    path.lineTo(11.5, 1.5);
    path.lineTo(14.5, 4.5);
    path.lineTo(14.5, 16.5);
    path.lineTo(3.5, 16.5);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(paper);
    p.drawPath(path);
    p.drawLine(QPointF(11.5, 1.5), QPointF(11.5, 4.5));
    p.drawLine(QPointF(11.5, 4.5), QPointF(14.5, 4.5));
}

// Draws horizontal lines from x 5 to 12, one every 2 px from `from` to `to` inclusive. For
// example, Lines(p, 6, 14) draws five lines, at y 6, 8, 10, 12 and 14.
void Lines(QPainter& p, int from, int to, const QColor& c = kGrey)
{
    p.setPen(QPen(c, 1));
    for (int y = from; y <= to; y += 2)
        p.drawLine(5, y, 12, y);
}

// The size is a pixel size, not a point size, so the glyphs keep the same height on the 18 px
// image. The pen is set after the font because drawText uses the pen's colour.
void Label(QPainter& p, const QString& text, const QRectF& r, const QColor& c, int px, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// Draws two overlapping rounded links, the second shifted 3.5 px right and 2.5 px down from the
// first. Together they cover about 9.5 x 6 px from `at`.
void Chain(QPainter& p, const QPointF& at)
{
    p.setPen(QPen(kBlue, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(at.x(), at.y(), 6, 3.5), 1.7, 1.7);
    p.drawRoundedRect(QRectF(at.x() + 3.5, at.y() + 2.5, 6, 3.5), 1.7, 1.7);
}

// The body path runs down the left side and along the lower half of an ellipse, because arcTo from
// 180 degrees sweeping 180 passes through the bottom. It then runs up the right side, and filling
// closes it back to the start. The top ellipse is drawn last so that its outline sits over the
// body's upper edge.
void Cylinder(QPainter& p, const QColor& body = QColor(0xD8, 0xE4, 0xF4))
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(body);
    QPainterPath side;
    side.moveTo(2.5, 4);
    side.lineTo(2.5, 14);
    side.arcTo(QRectF(2.5, 11.5, 10, 5), 180, 180);
    side.lineTo(12.5, 4);
    p.drawPath(side);
    p.drawEllipse(QRectF(2.5, 1.5, 10, 5));
}

// Draws a line with a filled head at `to`. u is the unit direction and n its normal; the head's
// base lies 4 px back along u and reaches 2.5 px to either side. For (2, 15) to (16, 15), u = (1,
// 0), n = (0, 1) and the head is (16, 15), (12, 17.5), (12, 12.5). The length is held at 1 or more
// so that equal end points do not divide by zero.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c)
{
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u(d.x() / len, d.y() / len);
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    head << to << to - u * 4 + n * 2.5 << to - u * 4 - n * 2.5;
    p.setBrush(c);
    // A 1 px outline for the head keeps it from swelling past the 1.6 px shaft.
    p.setPen(QPen(c, 1));
    p.drawPolygon(head);
}

using Draw = std::function<void(QPainter&)>;

// Maps each output file name, without .png, to the lambda that draws it. std::map iterates in name
// order, so main writes the files alphabetically. main gives each lambda a fresh painter, so no
// icon depends on pen or brush state left by another.
std::map<QString, Draw> Icons()
{
    std::map<QString, Draw> icons;
    icons["notepad"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xFF, 0xF4, 0xA0));
        p.drawRect(QRectF(2.5, 2.5, 13, 13));
        p.fillRect(QRectF(3, 3, 12, 3), QColor(0xE8, 0xB0, 0x20));
        Lines(p, 8, 14, QColor(0x80, 0x70, 0x30));
    };
    icons["binary"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0x30, 0x30, 0x40));
        p.drawRect(QRectF(1.5, 3.5, 15, 11));
        Label(p, QStringLiteral("01"), QRectF(1, 3, 16, 12), QColor(0x60, 0xF0, 0x60), 9);
    };
    icons["html"] = [](QPainter& p) {
        Sheet(p);
        Label(p, QStringLiteral("<>"), QRectF(3, 5, 12, 11), kBlue, 8);
    };
    icons["lancia"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 4.5, 11, 11));
        p.fillRect(QRectF(2, 5, 10, 2.5), kBlue);
        Arrow(p, QPointF(8, 11), QPointF(16, 3), kRed);
    };
    icons["ancora"] = [](QPainter& p) {
        p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(7, 1.5, 4, 4));
        p.drawLine(QPointF(9, 5.5), QPointF(9, 15.5));
        p.drawLine(QPointF(5.5, 8), QPointF(12.5, 8));
        // Qt arc angles are in 1/16 degree. Starting at 180 degrees and sweeping 180 draws the
        // lower half of the rectangle's ellipse.
        p.drawArc(QRectF(3, 8.5, 12, 7.5), 180 * 16, 180 * 16);
    };
    icons["hidden"] = [](QPainter& p) {
        p.setPen(QPen(kGrey, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 3.5, 15, 11));
        p.setPen(QPen(kInk, 1.2));
        // The arc from 200 degrees over 140 degrees is the lower curve of an ellipse, and the
        // diagonal line after it is drawn across it.
        p.drawArc(QRectF(4, 6, 10, 6), 200 * 16, 140 * 16);
        p.drawLine(QPointF(4, 13), QPointF(14, 5));
    };
    icons["dinhtml"] = [](QPainter& p) {
        Sheet(p, QColor(0xE4, 0xEE, 0xFF));
        Label(p, QStringLiteral("<>"), QRectF(3, 3, 12, 8), kOrange, 8);
        p.fillRect(QRectF(4, 12, 10, 3), kOrange);
    };
    icons["dinlist"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 15, 15));
        // Draws four rows 3.2 px apart, each a square and a bar. The last square ends at y 3.5 +
        // 9.6 + 2 = 15.1, inside the frame that ends at 16.5.
        for (int i = 0; i < 4; ++i) {
            p.fillRect(QRectF(3, 3.5 + 3.2 * i, 2, 2), kOrange);
            p.fillRect(QRectF(6.5, 4 + 3.2 * i, 8, 1), kBlue);
        }
    };
    icons["iniziof"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xEE, 0xEE, 0xEE));
        p.drawRect(QRectF(1.5, 1.5, 15, 15));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 4.5, 7, 3));
        p.drawRect(QRectF(7.5, 10.5, 7, 3));
        QPolygonF start;
        start << QPointF(2.5, 4) << QPointF(6.5, 9) << QPointF(2.5, 14);
        p.setBrush(kGreen);
        p.setPen(QPen(kGreen, 1));
        p.drawPolygon(start);
    };
    icons["nota"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(kInk);
        p.drawEllipse(QRectF(3, 11, 5, 4));
        p.drawEllipse(QRectF(10, 9, 5, 4));
        p.drawLine(QPointF(7.6, 13), QPointF(7.6, 3));
        p.drawLine(QPointF(14.6, 11), QPointF(14.6, 1.5));
        p.setPen(QPen(kInk, 2.4));
        p.drawLine(QPointF(7.6, 3.2), QPointF(14.6, 1.7));
    };
    icons["foglio"] = [](QPainter& p) {
        Sheet(p, Qt::white);
        Lines(p, 6, 14);
    };
    icons["fogliolk"] = [](QPainter& p) {
        Sheet(p, Qt::white);
        Lines(p, 6, 9);
        Chain(p, QPointF(4, 11));
    };
    icons["imagelk"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xA8, 0xD4, 0xF8));
        p.drawRect(QRectF(1.5, 1.5, 15, 10));
        QPolygonF hill;
        hill << QPointF(2, 11) << QPointF(7, 5) << QPointF(11, 9) << QPointF(16, 11);
        p.setBrush(kGreen);
        p.setPen(Qt::NoPen);
        p.drawPolygon(hill);
        Chain(p, QPointF(4, 12));
    };
    icons["fond"] = [](QPainter& p) {
        // Fills a 4 x 4 checkerboard of 4 px squares covering 1 to 17, where (x + y) % 2
        // alternates the two colours. The frame is then drawn over its edge.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                p.fillRect(QRectF(1 + 4 * x, 1 + 4 * y, 4, 4),
                           (x + y) % 2 ? QColor(0xC8, 0xB8, 0xE8) : QColor(0xF4, 0xF0, 0xFF));
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 16, 16));
    };
    icons["xcoord"] = [](QPainter& p) {
        Label(p, QStringLiteral("X"), QRectF(0, 0, 18, 12), kInk, 10);
        Arrow(p, QPointF(2, 15), QPointF(16, 15), kBlue);
    };
    icons["ycoord"] = [](QPainter& p) {
        Label(p, QStringLiteral("Y"), QRectF(6, 0, 12, 18), kInk, 10);
        Arrow(p, QPointF(3, 16), QPointF(3, 2), kBlue);
    };
    icons["triang"] = [](QPainter& p) {
        QPolygonF t;
        t << QPointF(9, 2) << QPointF(16, 15) << QPointF(2, 15);
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xF0, 0xC0, 0x20));
        p.drawPolygon(t);
    };
    icons["par"] = [](QPainter& p) {
        Label(p, QStringLiteral("( )"), QRectF(0, 0, 18, 18), kBlue, 10, false);
        p.fillRect(QRectF(7.5, 8, 3, 3), kOrange);
    };
    icons["dbdb"] = [](QPainter& p) { Cylinder(p); };
    icons["dbquery"] = [](QPainter& p) {
        Cylinder(p);
        Label(p, QStringLiteral("?"), QRectF(9, 5, 9, 13), kRed, 10);
    };
    icons["dbbegin"] = [](QPainter& p) {
        Cylinder(p);
        Label(p, QStringLiteral("["), QRectF(10, 5, 8, 13), kGreen, 10);
    };
    icons["dbend"] = [](QPainter& p) {
        Cylinder(p);
        Label(p, QStringLiteral("]"), QRectF(10, 5, 8, 13), kRed, 10);
    };
    icons["dbcount"] = [](QPainter& p) {
        Cylinder(p);
        Label(p, QStringLiteral("#"), QRectF(9, 6, 9, 12), kBlue, 9);
    };
    icons["dbfirst"] = [](QPainter& p) {
        Cylinder(p, QColor(0xE8, 0xE8, 0xE8));
        p.setPen(QPen(kBlue, 1.6));
        p.drawLine(QPointF(5, 8), QPointF(5, 14));
        Arrow(p, QPointF(11, 11), QPointF(6, 11), kBlue);
    };
    icons["dblast"] = [](QPainter& p) {
        Cylinder(p, QColor(0xE8, 0xE8, 0xE8));
        p.setPen(QPen(kBlue, 1.6));
        p.drawLine(QPointF(10, 8), QPointF(10, 14));
        Arrow(p, QPointF(4, 11), QPointF(9, 11), kBlue);
    };
    icons["dbtesto"] = [](QPainter& p) {
        Cylinder(p);
        Label(p, QStringLiteral("T"), QRectF(2, 5, 11, 11), kInk, 9);
    };
    icons["dbrep"] = [](QPainter& p) {
        p.setPen(QPen(kGreen, 1.6));
        p.setBrush(Qt::NoBrush);
        // Draws an open circle from 30 degrees sweeping 300, which leaves a 60 degree gap on the
        // right where the arrow head is placed.
        p.drawArc(QRectF(3, 3, 12, 12), 30 * 16, 300 * 16);
        Arrow(p, QPointF(13.5, 5), QPointF(14.2, 8.2), kGreen);
    };
    icons["dbsalto"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(1, 15.5), QPointF(17, 15.5));
        p.setPen(QPen(kOrange, 1.6));
        p.setBrush(Qt::NoBrush);
        // The arc's rectangle reaches y 23, below the image, but only the part from 15 to 165
        // degrees is drawn, so the curve stays above the line at y 15.5. The arrow then carries it
        // down to y 14.
        p.drawArc(QRectF(3, 5, 12, 18), 15 * 16, 150 * 16);
        Arrow(p, QPointF(14, 9.5), QPointF(15, 14), kOrange);
    };
    return icons;
}

} // namespace

int main(int argc, char** argv)
{
    // A QGuiApplication must exist before fonts and painters draw text. With
    // QT_QPA_PLATFORM=offscreen, no display is needed.
    QGuiApplication app(argc, argv);
    // Exits with status 2 on wrong usage, 1 when a file cannot be written, and 0 otherwise.
    if (argc != 2) {
        std::fprintf(stderr, "usage: quor_make_icons DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    int written = 0;
    for (const auto& [name, draw] : Icons()) {
        // The image is filled with transparency, so any pixel an icon does not touch stays
        // transparent in the PNG.
        QImage image(18, 18, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        // Painting is ended before saving, so the image is no longer held by an active painter.
        p.end();
        const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        // The first failed write stops the run; icons written before it stay in DIR.
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        ++written;
    }
    std::printf("%d icons\n", written);
    return 0;
}
