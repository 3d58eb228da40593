// PrintBench.cpp: printing to PDF at 1200 pixels per inch.
//  - Many one-sheet pages of formatted text with a picture and a table, in
//    sheets per second; 100 and 1,000 pages should run at the same rate.
//  - One page 1,000 sheets long (one long paragraph): the rate must not fall
//    with its length (compare 100 and 1,000 sheets), so nothing rescans the
//    paragraph per sheet.
//  - The anchor: QPdfWriter drawing the same texts at the same places in the
//    same fonts with plain drawText calls (recorded from a run of ours), so
//    that the ratio shows what layout and pagination add to the PDF writer.
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/TUVApicture.h"
#include "core/model/records/TableRecord.h"
#include "core/base/RecordingMessages.h"
#include "core/printing/PrintJob.h"
#include "gui/base/ScreenText.h"
#include "gui/printing/QtPrintCanvas.h"

#include <QDir>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace quor;

// Used both for the PDF writers and for the anchor's QtFontMetrics, so the replayed texts are
// measured and placed at the same resolution as the real run.
constexpr int kPpi = 1200;

// A QGuiApplication is enough because everything draws to QPdfWriter and no widgets are made. The
// offscreen platform is set only if none is already chosen.
QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "PrintBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

// Each word is 2 + (0..8) = 2 to 10 lowercase letters followed by a space, about 7 bytes on
// average. The same generator state always gives the same text.
std::string Words(std::mt19937& rng, int count)
{
    std::string t;
    for (int w = 0; w < count; ++w) {
        const int len = 2 + static_cast<int>(rng() % 9);
        for (int k = 0; k < len; ++k)
            t.push_back(static_cast<char>('a' + rng() % 26));
        t.push_back(' ');
    }
    return t;
}

// Creates a cleared object of `kind`, marks it in use and sets its sub-kind. Returns the pointer
// that Register gives back, which is the one later code must use.
TUVAoggetto* Add(TUVAset& doc, int kind, int sub)
{
    auto obj = TUVAoggetto::CreateCleared(&doc, kind);
    obj->MarkInUse();
    obj->SetSubKind(sub);
    return doc.Register(std::move(obj));
}

// Formats a reference as the kind in 2 hex digits and the index in 6. Example: Ref(5, 300) gives
// "<$0500012c>", 11 characters plus the terminator, well within 16.
std::string Ref(int kind, int index)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "<$%02x%06x>", kind, index);
    return buf;
}

// `pages` pages of about one sheet each: headings, bold and italic runs, a
// picture and a 3 x 3 table.
std::unique_ptr<TUVAset> OneSheetPages(int pages)
{
    auto doc = std::make_unique<TUVAset>();
    doc->NewDocument();
    // A fixed seed makes the 100-page and 1,000-page documents start with the same text, so their
    // rates compare like for like.
    std::mt19937 rng(11);
    TUVApicture pic(PictureFormat::Gif, 64, 48, 0x3060C0FF);
    std::vector<std::uint8_t> gif;
    std::string error;
    EncodeGif(pic, gif, error);
    // A single stored picture holds the GIF bytes. Every page's placement points back to it
    // through image->Index().
    TUVAoggetto* image = Add(*doc, immagine, 0);
    image->SetFileName("p.gif");
    image->SetI16(85, 64);
    image->SetI16(87, 48);
    image->SetContentBytes(gif);
    for (int p = 0; p < pages; ++p) {
        TUVAoggetto* place = Add(*doc, immagineNew, 1);
        place->SetI32(0, image->Index());
        place->SetI32(5, -1);
        place->SetI32(9, -1);
        place->SetU8(13, 4);
        place->SetI16(15, 64);
        place->SetI16(17, 48);
        place->SetI16(19, 64);
        place->SetI16(21, 48);
        place->SetU8(23, 0);
        TUVAoggetto* table = Add(*doc, tabellaHtml, 2);
        // Given a pointer to the table's own record bytes, so its setters and the SetU8/SetI32
        // calls on `table` edit the same record.
        records::TableRecord tr(table->Record().data());
        tr.SetWidthMode(1);
        table->SetU8(89, 90);
        table->SetU8(90, 2);
        table->SetU8(91, 2);
        table->SetU8(93, 3);
        table->SetU8(94, 3);
        table->SetI32(207, -1);
        for (std::size_t c = 0; c < 3; ++c) {
            tr.SetColumnKind(c, 0);
            tr.SetColumnWidth(c, 33);
        }
        table->FreeContent();
        std::string m = "<Z S0 s16 y1 >Page " + std::to_string(p);
        // Six paragraphs of 30 + 4 + 6 + 20 = 60 words each, switching between <Y> runs along the
        // way.
        for (int k = 0; k < 6; ++k)
            m += "<Z S0 >" + Words(rng, 30) + "<Y y1 >" + Words(rng, 4) + "<Y y2 >" + Words(rng, 6) + "<Y y0 >" +
                 Words(rng, 20);
        m += "<Z S0 >" + Ref(immagineNew, place->Index()) + Words(rng, 10);
        m += "<Z S0 >" + Ref(tabellaHtml, table->Index());
        // Nine cells, each opened with "<Z S1 >" and closed with "<T>", fill the 3 x 3 table
        // referenced just above.
        for (int c = 0; c < 9; ++c)
            m += "<Z S1 >" + Words(rng, 3) + "<T>";
        auto page = std::make_unique<TUVAtesto>(doc.get());
        page->Clear();
        page->MarkInUse();
        page->SetText(m);
        page->SetTitle("Page " + std::to_string(p));
        page->SetI32(231, -2);
        page->SetI32(235, -2);
        doc->Register(std::move(page));
    }
    return doc;
}

// One page whose single paragraph fills about `sheets` sheets.
std::unique_ptr<TUVAset> LongPage(int sheets)
{
    auto doc = std::make_unique<TUVAset>();
    doc->NewDocument();
    std::mt19937 rng(5);
    // About 50 lines of 14 words a sheet.
    const std::string m = "<Z S0 >" + Words(rng, sheets * 50 * 14);
    auto page = std::make_unique<TUVAtesto>(doc.get());
    page->Clear();
    page->MarkInUse();
    page->SetText(m);
    page->SetTitle("Long");
    page->SetI32(231, -2);
    page->SetI32(235, -2);
    doc->Register(std::move(page));
    return doc;
}

// Every print and anchor run writes over this same file in the temporary folder.
QString OutFile()
{
    return QDir::temp().filePath(QStringLiteral("quor-printbench.pdf"));
}

// Prints pages 0 to ObjectCount(testoHtml) - 1 with default choices and returns the number of
// sheets the job reports.
int PrintAll(TUVAset& doc)
{
    QPdfWriter writer(OutFile());
    writer.setResolution(kPpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QtPrintCanvas canvas(writer);
    RecordingMessages messages;
    std::vector<int> pages;
    for (int i = 0; i < doc.ObjectCount(testoHtml); ++i)
        pages.push_back(i);
    PrintChoices c;
    return PrintJob::Run(doc, canvas, messages, pages, c).sheets;
}

void Report(benchmark::State& state, std::int64_t sheets)
{
    // Sheets per iteration. With Iterations(1) this is the sheet count of a single print.
    state.counters["sheets"] = static_cast<double>(sheets) / static_cast<double>(state.iterations());
    // kIsRate makes the library divide the total by the elapsed seconds, which gives sheets per
    // second.
    state.counters["sheets_per_s"] = benchmark::Counter(static_cast<double>(sheets), benchmark::Counter::kIsRate);
}

void BM_PrintOneSheetPages(benchmark::State& state)
{
    App();
    auto doc = OneSheetPages(static_cast<int>(state.range(0)));
    std::int64_t sheets = 0;
    for (auto _ : state)
        sheets += PrintAll(*doc);
    Report(state, sheets);
}
BENCHMARK(BM_PrintOneSheetPages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrintLongPage(benchmark::State& state)
{
    App();
    auto doc = LongPage(static_cast<int>(state.range(0)));
    std::int64_t sheets = 0;
    for (auto _ : state)
        sheets += PrintAll(*doc);
    Report(state, sheets);
}
BENCHMARK(BM_PrintLongPage)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// What our run draws, for the anchor to draw the plain way.
struct Recorded {
    int sheet;
    FontSpec font;
    int x;
    int baseline;
    QString text;
};

// Draws nothing. Only DrawText is kept, together with the sheet it fell on. Starting at -1 means
// the first NewSheet makes the sheet index 0.
class RecordingTexts : public QtPrintCanvas {
public:
    using QtPrintCanvas::QtPrintCanvas;
    void NewSheet() override { ++sheet; }
    bool BeginJob(std::string_view) override { return true; }
    bool EndJob() override { return true; }
    void SetClip(const PrintRect&) override {}
    void ClearClip() override {}
    void FillRect(const PrintRect&, std::int32_t) override {}
    void TilePicture(const TUVApicture&, const PrintRect&, int, int, int, int) override {}
    void DrawPicture(const TUVApicture&, const PrintRect&) override {}
    void DrawMarker(const PrintMarker&) override {}
    void DrawText(const PrintTextRun& run) override
    {
        // The text is converted to a QString here, during the recording, so the timed replay does
        // not pay for the conversion.
        texts.push_back(Recorded{sheet, run.font, run.x, run.baseline, screen::FromDoc(run.text)});
    }
    int sheet = -1;
    std::vector<Recorded> texts;
};

// First runs the real print job once, outside the timing, through RecordingTexts. Each iteration
// then replays only the recorded texts into a fresh QPdfWriter.
void Anchor(benchmark::State& state, TUVAset& doc)
{
    QPdfWriter probe(OutFile());
    probe.setResolution(kPpi);
    probe.setPageSize(QPageSize(QPageSize::A4));
    RecordingTexts rec(probe);
    RecordingMessages messages;
    std::vector<int> pages;
    for (int i = 0; i < doc.ObjectCount(testoHtml); ++i)
        pages.push_back(i);
    PrintJob::Run(doc, rec, messages, pages, PrintChoices{});
    // Sheet indexes start at 0, so three NewSheet calls leave rec.sheet at 2, which is 3 sheets.
    const int sheetCount = rec.sheet + 1;
    std::int64_t sheets = 0;
    for (auto _ : state) {
        QPdfWriter writer(OutFile());
        writer.setResolution(kPpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // With zero margins the painter's origin is the page corner, so the recorded positions are
        // used exactly as given.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QtFontMetrics metrics(kPpi);
        QPainter p(&writer);
        int sheet = 0;
        for (const Recorded& t : rec.texts) {
            // Only moves forward, so the replay depends on the texts arriving in ascending sheet
            // order, which is the order the recording stores them in.
            while (sheet < t.sheet) {
                writer.newPage();
                ++sheet;
            }
            p.setFont(metrics.FontFor(t.font));
            p.drawText(QPoint(t.x, t.baseline), t.text);
        }
        p.end();
        // Counts the same number of sheets that the real job produced, so Report gives a rate that
        // compares with PrintAll.
        sheets += sheetCount;
    }
    Report(state, sheets);
}

void BM_AnchorOneSheetPages(benchmark::State& state)
{
    App();
    // Built with the same generator and seed as BM_PrintOneSheetPages, so the anchor replays
    // exactly the document that was printed.
    auto doc = OneSheetPages(static_cast<int>(state.range(0)));
    Anchor(state, *doc);
}
BENCHMARK(BM_AnchorOneSheetPages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AnchorLongPage(benchmark::State& state)
{
    App();
    auto doc = LongPage(static_cast<int>(state.range(0)));
    Anchor(state, *doc);
}
BENCHMARK(BM_AnchorLongPage)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
