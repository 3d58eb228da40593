// The clipboard on a real X server (Xvfb): what one quor process copies another
// pastes, and other programs (xclip) see and offer the formats they expect.
// The processes are this test program itself, run in a role (QUOR_CLIP_ROLE)
// on the X server; a test skips when Xvfb, or xclip for its part, is missing.
#include "core/base/RecordingMessages.h"
#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/pictures/TUVApicture.h"
#include "core/model/records/TableRecord.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/model/PictureImage.h"
#include "gui/textengine/TUVAbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>

namespace quor {
namespace {

using Rec = records::TableRecord;

// The directory shared between the test and the role processes it starts. Env sets QUOR_CLIP_DIR
// to the test's temporary directory, and the roles report back only through files there.
QString RoleDir() { return qEnvironmentVariable("QUOR_CLIP_DIR"); }

// Writes one result or signal file into the shared directory. If the file cannot be opened nothing
// is written, so the parent sees a missing file rather than an error.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile f(RoleDir() + '/' + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Builds a picture whose left half (x < w/2) is red and right half blue. With w = 8, columns 0–3
// are red and 4–7 blue.
QImage TwoColours(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

// Compares only the RGB part of each pixel, masking away alpha, so a PNG decoded with an alpha
// channel can still match the RGB32 source. A null first image or a size mismatch fails at once.
bool SamePixels(const QImage& a, const QImage& b)
{
    if (a.isNull() || a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// Handles pending events several times, so that paints, focus changes and clipboard requests
// queued by the previous step are processed before the next check.
void Settle(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i)
        QApplication::processEvents();
}

// ---- the roles ----

struct RolePage {
    // Sets up a fresh document with one empty text page, registered and marked in use. The text is
    // only stored here and applied in Show, so a role can first register objects and then build
    // the markup that refers to them.
    explicit RolePage(const std::string& text)
    {
        doc.NewDocument();
        doc.SetMessages(&messages);
        auto page = std::make_unique<TUVAtesto>(&doc);
        page->Clear();
        page->MarkInUse();
        doc.Register(std::move(page));
        pageText = text;
    }
    // Puts the stored markup on page 0, links the frame set to the document and shows it.
    // SetMainPageNumber comes after show, and Settle lets the box lay out before any caret or
    // selection call.
    void Show()
    {
        doc.GetPage(0)->SetText(pageText);
        set.resize(400, 300);
        set.SetLinkedUVAset(&doc);
        set.SaveOnExit = true;
        set.show();
        set.SetMainPageNumber(0);
        Settle();
    }
    // Copies the source pixels into the first frame as RGBA bytes, encodes them as a GIF into
    // source.gif in the shared directory, and imports that file through PictureStore. For an 8×4
    // source, index i = 13 reads pixel (13 % 8, 13 / 8) = (5, 1) and writes bytes 52–55.
    TUVAoggetto* AddPicture(const QImage& source)
    {
        TUVApicture pic(PictureFormat::Gif, source.width(), source.height(), 0);
        auto& px = pic.Frames().front().rgba;
        for (int i = 0; i < source.width() * source.height(); ++i) {
            const QRgb c = source.pixel(i % source.width(), i / source.width());
            const auto at = static_cast<std::size_t>(4 * i);
            px[at] = static_cast<std::uint8_t>(qRed(c));
            px[at + 1] = static_cast<std::uint8_t>(qGreen(c));
            px[at + 2] = static_cast<std::uint8_t>(qBlue(c));
            px[at + 3] = 255;
        }
        std::vector<std::uint8_t> bytes;
        std::string error;
        EncodeGif(pic, bytes, error);
        const std::string file = (RoleDir() + "/source.gif").toStdString();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        PictureStore store(doc);
        TUVAoggetto* image = store.AddPicture(file);
        // Returns the registered placement, or null when the import yields no picture object; the
        // caller puts the placement's reference into the page text.
        return image ? doc.Register(store.AddImmagineNew(image)) : nullptr;
    }

    RecordingMessages messages;
    TUVAset doc;
    std::string pageText;
    TInsiemeCornici set;
};

// Copies, says "ready", and serves the clipboard until "done" appears.
void CopyAndServe(RolePage& page)
{
    page.Show();
    TUVAbox* box = page.set.CurrentBox();
    box->Editor().SelectAll();
    box->CopyToClipboard();
    Settle();
    // "ready" is written only after the copy and a Settle, so the parent's Copy does not go on
    // before this process has copied.
    WriteFile("ready", "1");
    QElapsedTimer timer;
    timer.start();
    // The process keeps running its event loop after copying, so requests for the clipboard it set
    // are handled. The loop ends when the done file appears, or after 60 s.
    while (!QFile::exists(RoleDir() + "/done") && timer.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

void RoleCopyText()
{
    // Builds a 2×2 table at 100 % width with columns of 50 each. The page text is then a first
    // paragraph holding one byte, a paragraph with the table reference followed by the cells a1,
    // a2, b1 and b2, each closed by <T>, and an empty last paragraph.
    RolePage page("");
    auto table = TUVAoggetto::CreateCleared(&page.doc, tabellaHtml);
    table->MarkInUse();
    table->SetU8(Rec::kRows, 2);
    table->SetU8(Rec::kColumns, 2);
    table->SetU8(Rec::kWidthMode, 1);
    table->SetU8(Rec::kWidthPercent, 100);
    for (std::size_t c = 0; c < 2; ++c)
        table->SetI16(Rec::kColumnWidths + 2 * c, 50);
    const ObjectRef ref = page.doc.Register(std::move(table))->GetRef();
    page.pageText = "<Z S0 >\xe9<Z S0 >" + RefTag(ref) + "<Z S1 >a1<T><Z S1 >a2<T><Z S1 >b1<T><Z S1 >b2<T><Z S0 >";
    CopyAndServe(page);
}

void RoleCopyPicture()
{
    // Copies a page that holds only the placement of an 8×4 two-colour picture, which the PNG test
    // reads back through xclip.
    RolePage page("");
    TUVAoggetto* placement = page.AddPicture(TwoColours(8, 4));
    page.pageText = "<Z S0 >" + RefTag(placement->GetRef());
    CopyAndServe(page);
}

// Pastes at the end of a page, stores it, and writes what came: the own
// paragraphs' texts (one a line), the number of tables and pictures, and the
// first picture added.
void RolePaste()
{
    // The page holds "start" and the caret goes to index 5, its end, so the pasted text joins that
    // paragraph. The checks therefore expect "start…" and "starta".
    RolePage page("<Z S0 >start");
    page.Show();
    // When the frame set emits OnImageFromClip, this handler inserts the clipboard's image data as
    // a bitmap into the box that sent it.
    QObject::connect(&page.set, &TUVACustomFrameSet::OnImageFromClip, &page.set, [](QWidget* control) {
        if (auto* box = qobject_cast<TUVAbox*>(control))
            box->InsertBitmap(qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData()));
    });
    TUVAbox* box = page.set.CurrentBox();
    box->Editor().SetCaret(0, 5);
    // Another program's clipboard arrives when the event loop asks for it.
    QElapsedTimer timer;
    timer.start();
    // A missing mime object, or one with no formats, counts as not yet arrived. The loop waits up
    // to 5 s, then pastes regardless.
    auto empty = [] {
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        return !mime || mime->formats().isEmpty();
    };
    while (empty() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    box->PasteFromClipboard();
    Settle();
    // Only Own paragraphs are recorded, one text per line ending in '\n', so splitting one
    // recorded paragraph gives at least two entries.
    QByteArray texts;
    for (const auto& p : box->Model().Paragraphs())
        if (p->Kind() == ParagraphKind::Own)
            texts += QByteArray::fromStdString(p->Text()) + '\n';
    WriteFile("texts", texts);
    page.set.CommitPages();
    int tables = 0;
    for (const auto& o : page.doc.List(tabellaHtml))
        tables += o && !o->IsDeleted();
    // Only the first picture object is checked. gif=1 means it exists with SubKind 0. Its picture,
    // if any, is saved as pasted.png for the parent to compare.
    TUVAoggetto* image = page.doc.GetObject(immagine, 0);
    WriteFile("counts", "tables=" + QByteArray::number(tables) + " gif=" +
                            QByteArray::number(image && image->SubKind() == 0 ? 1 : 0));
    if (image)
        if (PicturePtr picture = page.set.Pictures()->GetPicture(*image))
            ToQImage(*picture).save(RoleDir() + "/pasted.png");
}

TEST(ClipboardX11Role, Run)
{
    // Without QUOR_CLIP_ROLE this test skips, as in an ordinary run. An unknown role does nothing,
    // so the parent then finds no result files.
    const QString role = qEnvironmentVariable("QUOR_CLIP_ROLE");
    if (role.isEmpty())
        GTEST_SKIP() << "a role of the X server tests";
    if (role == "copy-text")
        RoleCopyText();
    else if (role == "copy-picture")
        RoleCopyPicture();
    else if (role == "paste")
        RolePaste();
}

// ---- the tests ----

class ClipboardX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        // A missing Xvfb skips every test of the fixture.
        if (xvfb.isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(dir.isValid());
        // The server picks a display nobody holds and writes its number to
        // stdout, so tests running side by side never race for one.
        server.start(xvfb, {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        // Reads stdout until a newline arrives, the server stops or 20 s pass. The trimmed text is
        // the display number, e.g. "7\n" gives ":7". A failed start leaves display empty, and the
        // assertion below stops the test.
        if (server.waitForStarted(10000)) {
            QByteArray out;
            QElapsedTimer timer;
            timer.start();
            while (!out.contains('\n') && timer.elapsed() < 20000 && server.state() == QProcess::Running) {
                server.waitForReadyRead(200);
                out += server.readAllStandardOutput();
            }
            bool ok = false;
            const int n = out.trimmed().toInt(&ok);
            if (ok)
                display = QStringLiteral(":%1").arg(n);
        }
        ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";
    }
    void TearDown() override
    {
        // The copier and the xclip input are killed first. The server is terminated last, with a
        // kill if it has not ended within 5 s.
        for (QProcess* p : {&copier, &xclipIn}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(5000)) {
                server.kill();
                server.waitForFinished();
            }
        }
    }
    // Each child gets the Xvfb display under the xcb platform, its role and the shared directory.
    // xclip gets an empty role.
    QProcessEnvironment Env(const QString& role) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display);
        env.insert("QUOR_CLIP_ROLE", role);
        env.insert("QUOR_CLIP_DIR", dir.path());
        return env;
    }
    void StartRole(QProcess& p, const QString& role)
    {
        p.setProcessEnvironment(Env(role));
        // Starts this same executable filtered to the role test, so the child runs only
        // ClipboardX11Role.Run.
        p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ClipboardX11Role.Run"});
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    // Starts a copying process and waits until its clipboard is set.
    void Copy(const QString& role)
    {
        StartRole(copier, role);
        QElapsedTimer timer;
        timer.start();
        // Polls for "ready" and stops early if the copier exits. On failure the copier's output is
        // printed.
        while (!QFile::exists(dir.path() + "/ready") && timer.elapsed() < 30000 && copier.state() == QProcess::Running)
            QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(dir.path() + "/ready")) << copier.readAllStandardOutput().toStdString();
    }
    void Paste()
    {
        QProcess paster;
        StartRole(paster, "paste");
        // Blocks until the paster exits. "texts" is written once pasting is done, so its absence
        // means the paste role did not get that far.
        ASSERT_TRUE(paster.waitForFinished(60000));
        ASSERT_TRUE(QFile::exists(dir.path() + "/texts")) << paster.readAllStandardOutput().toStdString();
    }
    QByteArray Read(const char* name) const
    {
        QFile f(dir.path() + '/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs xclip on the clipboard selection; its output.
    QByteArray XclipOut(const QString& target)
    {
        QProcess xclip;
        xclip.setProcessEnvironment(Env(QString()));
        // "-o -t target" reads the given target from the clipboard selection. "TARGETS" lists the
        // formats on offer.
        xclip.start(xclipPath, {"-selection", "clipboard", "-o", "-t", target});
        EXPECT_TRUE(xclip.waitForFinished(20000));
        return xclip.readAllStandardOutput();
    }
    // Offers `bytes` as `target` on the clipboard through xclip, which keeps
    // serving it until the test ends.
    void XclipIn(const QString& target, const QByteArray& bytes)
    {
        xclipIn.setProcessEnvironment(Env(QString()));
        xclipIn.start(xclipPath, {"-quiet", "-selection", "clipboard", "-t", target, "-i"});
        ASSERT_TRUE(xclipIn.waitForStarted(10000));
        // QProcess writes only from an event loop or a wait: without this the
        // bytes never reach xclip and it never takes the selection.
        xclipIn.write(bytes);
        ASSERT_TRUE(xclipIn.waitForBytesWritten(10000));
        xclipIn.closeWriteChannel();
        // xclip takes the selection once its input ends.
        QElapsedTimer timer;
        timer.start();
        // Polls TARGETS until the target appears, for up to 10 s. There is no assertion here, so a
        // timeout only shows in the later checks.
        while (!XclipOut("TARGETS").contains(target.toUtf8()) && timer.elapsed() < 10000)
            QThread::msleep(100);
    }
    bool NeedXclip()
    {
        // Also stores the path used by XclipOut and XclipIn, so it must be called before either.
        xclipPath = QStandardPaths::findExecutable(QStringLiteral("xclip"));
        return !xclipPath.isEmpty();
    }
    // Tells the copier to stop serving, then waits up to 20 s for it to exit.
    void Done() { WriteDone(); copier.waitForFinished(20000); }
    void WriteDone()
    {
        // An empty file is enough, because the copier only checks that "done" exists.
        QFile f(dir.path() + "/done");
        f.open(QIODevice::WriteOnly);
    }

    QTemporaryDir dir;
    QString display;
    QString xclipPath;
    QProcess server;
    QProcess copier;
    QProcess xclipIn;
};

TEST_F(ClipboardX11, WhatOneProcessCopiesAnotherPastes)
{
    Copy("copy-text");
    Paste();
    Done();
    const QList<QByteArray> texts = Read("texts").split('\n');
    ASSERT_GE(texts.size(), 2);
    // The first copied paragraph joins "start" at the caret.
    EXPECT_EQ(texts[0], QByteArray("start\xe9"));
    // left(8) compares only the table count and ignores the gif count after it.
    EXPECT_EQ(Read("counts").left(8), QByteArray("tables=1"));
}

TEST_F(ClipboardX11, OtherProgramsSeeTheFormatsAndReadableTextAndHtml)
{
    if (!NeedXclip())
        GTEST_SKIP() << "xclip is not installed";
    Copy("copy-text");
    const QByteArray targets = XclipOut("TARGETS");
    // The five targets the copy must offer, the program's own object format among them.
    for (const char* t : {"application/x-quor30-objects", "text/plain", "text/html", "text/rtf", "UTF8_STRING"})
        EXPECT_TRUE(targets.contains(t)) << t << " in " << targets.toStdString();
    const QByteArray text = XclipOut("UTF8_STRING");
    EXPECT_TRUE(text.startsWith("\xc3\xa9")) << text.toStdString();
    EXPECT_TRUE(text.contains("a1\ta2\nb1\tb2")) << text.toStdString();
    // Lines in UTF8_STRING are separated by '\n' alone.
    EXPECT_FALSE(text.contains('\r'));
    const QByteArray html = XclipOut("text/html");
    EXPECT_TRUE(html.contains("&eacute;")) << html.toStdString();
    Done();
    // tidy checks the copied HTML after the copier has finished. An exit code below 2 allows
    // warnings but not errors.
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        GTEST_SKIP() << "tidy is not installed";
    QProcess check;
    QFile file(dir.path() + "/copied.html");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html);
    file.close();
    check.start(tidy, {"-e", "-q", file.fileName()});
    ASSERT_TRUE(check.waitForFinished(20000));
    EXPECT_LT(check.exitCode(), 2) << check.readAllStandardError().toStdString();
}

TEST_F(ClipboardX11, TextFromAnotherProgramPastesAsParagraphs)
{
    if (!NeedXclip())
        GTEST_SKIP() << "xclip is not installed";
    XclipIn("UTF8_STRING", "a\r\nb\tc & <d>");
    Paste();
    // The CR LF pair gives one paragraph break, the tab arrives as eight spaces, and & and <d>
    // stay literal text; the first line joins "start".
    EXPECT_EQ(Read("texts"), QByteArray("starta\nb        c & <d>\n"));
}

TEST_F(ClipboardX11, PngPicturesKeepTheirPixelsBothWays)
{
    if (!NeedXclip())
        GTEST_SKIP() << "xclip is not installed";
    Copy("copy-picture");
    // The copier offers the picture as image/png, and it must match the 8×4 source pixel for
    // pixel.
    const QImage out = QImage::fromData(XclipOut("image/png"), "PNG");
    Done();
    EXPECT_TRUE(SamePixels(out, TwoColours(8, 4)));

    {
        // The inner scope closes the file, so the PNG is complete before it is opened again below.
        QFile f(dir.path() + "/in.png");
        ASSERT_TRUE(TwoColours(6, 3).save(&f, "PNG"));
    }
    QFile in(dir.path() + "/in.png");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    XclipIn("image/png", in.readAll());
    Paste();
    EXPECT_TRUE(SamePixels(QImage(dir.path() + "/pasted.png"), TwoColours(6, 3)));
    // The pasted picture has two colours, and the paste role reports gif=1 when the stored object
    // has SubKind 0.
    EXPECT_TRUE(Read("counts").contains("gif=1"));   // few colours: stored as a GIF
}

} // namespace
} // namespace quor
