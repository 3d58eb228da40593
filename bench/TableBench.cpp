// TableBench.cpp: a page holding a table of 50 columns and 200 rows (10,000
// cell boxes), in the page editor on Qt's offscreen platform.
//  - Opening the page and painting it once: time to first paint.
//  - A keystroke in a cell in the middle of the table, typed and taken back in
//    turn so the cell keeps its size: it lays out that cell only, so its time
//    must not grow with the table (the run with a 5 x 4 table is the yardstick).
//    The second variant also paints what the keystroke changed.
#include <benchmark/benchmark.h>

#if __has_include(<QApplication>)

#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/TableRecord.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/objects/TZarTable.h"
#include "gui/composition/objects/TZarTableCell.h"
#include "gui/textengine/TUVAbox.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <memory>
#include <string>

namespace {

using namespace quor;
using Rec = records::TableRecord;

QApplication& App()
{
    static int argc = 1;
    static char arg0[] = "TableBench";
    static char* argv[] = {arg0, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A document whose page 1 holds a table of `columns` x `rows` percent columns
// (2% each of a table 80 pixels per column wide) with a short text in every cell.
std::unique_ptr<TUVAset> MakeDocument(int columns, int rows)
{
    auto doc = std::make_unique<TUVAset>();
    doc->NewDocument();
    for (int i = 0; i < 2; ++i) {
        auto page = std::make_unique<TUVAtesto>(doc.get());
        page->Clear();
        page->MarkInUse();
        page->SetText("<Z S0 >Page " + std::to_string(i));
        doc->Register(std::move(page));
    }
    auto table = TUVAoggetto::CreateCleared(doc.get(), tabellaHtml);
    table->MarkInUse();
    table->SetU8(Rec::kRows, static_cast<std::uint8_t>(rows));
    table->SetU8(Rec::kColumns, static_cast<std::uint8_t>(columns));
    for (int c = 0; c < columns; ++c) {
        table->SetU8(Rec::kColumnKinds + static_cast<std::size_t>(c), 0);
        table->SetI16(Rec::kColumnWidths + 2 * static_cast<std::size_t>(c), 2);
    }
    table->SetU8(Rec::kWidthMode, 0);
    table->SetI16(Rec::kFixedWidth, static_cast<std::int16_t>(columns * 80));
    TUVAoggetto* placed = doc->Register(std::move(table));
    std::string text = "<Z S0 >Before the table<Z S0 >" + RefTag(placed->GetRef());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            text += "<Z S1 >r" + std::to_string(r) + "c" + std::to_string(c) + "<T>";
    text += "<Z S0 >After the table";
    doc->GetPage(1)->SetText(text);
    doc->SetModified(false);
    return doc;
}

std::unique_ptr<TInsiemeCornici> MakeEditor(TUVAset& doc)
{
    auto set = std::make_unique<TInsiemeCornici>();
    set->resize(1000, 700);
    set->SetLinkedUVAset(&doc);
    set->SaveOnExit = false;
    set->show();
    return set;
}

TZarTable* TableOf(TInsiemeCornici& set)
{
    TUVAbox* box = set.CurrentBox();
    if (!box || box->Model().Count() < 2)
        return nullptr;
    const EmbeddedObject* o = box->Model().At(1).ObjectAt(0);
    return o ? dynamic_cast<TZarTable*>(o->control) : nullptr;
}

void BM_OpenAndPaintTablePage(benchmark::State& state)
{
    App();
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    auto doc = MakeDocument(columns, rows);
    QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto set = MakeEditor(*doc);
        QApplication::processEvents();
        state.ResumeTiming();
        set->SetMainPageNumber(1);
        set->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        if (!TableOf(*set))
            state.SkipWithError("the page shows no table");
        set.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["cells"] = columns * rows;
}
BENCHMARK(BM_OpenAndPaintTablePage)->Args({5, 4})->Args({50, 200})->Unit(benchmark::kMillisecond)->Iterations(3);

void Keystrokes(benchmark::State& state, bool paint)
{
    App();
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    auto doc = MakeDocument(columns, rows);
    auto set = MakeEditor(*doc);
    set->SetMainPageNumber(1);
    QApplication::processEvents();
    TZarTable* table = TableOf(*set);
    if (!table) {
        state.SkipWithError("the page shows no table");
        return;
    }
    TZarTableCell* cell = table->Cell(rows / 2, columns / 2);
    table->FocusCell(*cell, true);
    QApplication::processEvents();
    const int widthBefore = table->width();
    const std::string textBefore = cell->Model().At(0).Text();
    QKeyEvent probe(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(cell, &probe);
    if (cell->Model().At(0).Text() != textBefore + "x") {
        state.SkipWithError("the keystroke typed nothing into the cell");
        return;
    }
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(cell, &undo);
    bool typed = false;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, typed ? Qt::Key_Backspace : Qt::Key_X, Qt::NoModifier,
                        typed ? QString() : QStringLiteral("x"));
        QApplication::sendEvent(cell, &press);
        typed = !typed;
        if (paint)
            QApplication::processEvents();
    }
    if (typed) {
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(cell, &back);
    }
    if (table->width() != widthBefore)
        state.SkipWithError("the table changed its width: the cell did not keep its size");
    state.counters["cells"] = columns * rows;
}

void BM_KeystrokeInCell(benchmark::State& state) { Keystrokes(state, false); }
void BM_KeystrokeInCellAndPaint(benchmark::State& state) { Keystrokes(state, true); }
BENCHMARK(BM_KeystrokeInCell)->Args({5, 4})->Args({50, 200})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeInCellAndPaint)->Args({5, 4})->Args({50, 200})->Unit(benchmark::kMicrosecond);

} // namespace

#endif
