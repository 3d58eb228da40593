// LinkDialogBench: the link dialog on a 10,000-page hypertext: from show to
// the first paint, one search keystroke (select and preview), and listing a
// 10,000-page other hypertext chosen on its tab.
//
// QUOR_BENCH_DIR chooses where the other hypertext is written (default: the
// system temporary folder); it is removed at exit.
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "gui/model/TUVAListView.h"
#include "gui/shell/linking/TFCollega.h"

#include <QApplication>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace quor;

constexpr int kPages = 10000;

// Creates a single QApplication on the first call, offscreen unless QT_QPA_PLATFORM is already
// set; argc and argv are static because QApplication keeps references to them.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "LinkDialogBench";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        new QApplication(argc, argv);
    }
}

void Fill(TUVAset& doc)
{
    doc.NewDocument();
    // AddNewPage gives the new page's index; a negative index ends the loop. The break after index
    // kPages - 1 stops before the loop adds one more page past it.
    for (int i = doc.AddNewPage(); i < kPages && i >= 0; i = doc.AddNewPage()) {
        TUVAtesto* page = doc.GetPage(i);
        page->SetTitle("Title " + std::to_string(i));
        page->SetText("<Z S0 >Page " + std::to_string(i) + " of the benchmark hypertext");
        if (i + 1 >= kPages)
            break;
    }
}

// `open` is the hypertext the dialogs work on; `other` is a second 10,000-page hypertext saved to
// disk for the other-hypertext tab. The folder is removed when the static instance in Generated is
// destroyed at exit.
struct Hypertexts {
    TUVAset open;
    fs::path folder;
    std::string other;
    Hypertexts()
    {
        Fill(open);
        const char* base = std::getenv("QUOR_BENCH_DIR");
        folder = fs::path(base ? base : fs::temp_directory_path().string()) /
                 ("quor-linkbench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        other = (folder / "other.uva").string();
        TUVAset doc;
        Fill(doc);
        doc.SetModified(true);
        doc.SaveToFile(other);
    }
    ~Hypertexts() { fs::remove_all(folder); }
};

Hypertexts& Generated()
{
    static Hypertexts h;
    return h;
}

// The timed part is show, an immediate repaint and one pass of the event loop; hiding the dialog
// is kept out of the time.
void BM_ShowToFirstPaint(benchmark::State& state)
{
    EnsureApplication();
    Hypertexts& h = Generated();
    TFCollega dialog(h.open);
    dialog.SetMode(0);
    for (auto _ : state) {
        dialog.show();
        dialog.repaint();
        QApplication::processEvents();
        state.PauseTiming();
        dialog.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchKeystroke(benchmark::State& state)
{
    EnsureApplication();
    Hypertexts& h = Generated();
    TFCollega dialog(h.open);
    dialog.SetMode(0);
    dialog.show();
    QApplication::processEvents();
    // Even values of n search for "Title 1", odd ones for "Title 9999".
    int n = 0;
    for (auto _ : state) {
        // Far apart titles, so each search walks most of the list.
        dialog.SearchPage(QStringLiteral("Title %1").arg(n++ % 2 ? 9999 : 1));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration loads and lists the saved file again; a list shorter than kPages marks the run as
// failed.
void BM_ListOtherHypertext(benchmark::State& state)
{
    EnsureApplication();
    Hypertexts& h = Generated();
    TFCollega dialog(h.open);
    dialog.SetMode(0);
    dialog.show();
    dialog.SelectTab(CollegaTab::OtherHypertext);
    QApplication::processEvents();
    for (auto _ : state) {
        dialog.ChooseOtherFile(QString::fromStdString(h.other));
        QApplication::processEvents();
        if (dialog.OtherPages()->topLevelItemCount() < kPages)
            state.SkipWithError("the other hypertext was not listed");
    }
}
BENCHMARK(BM_ListOtherHypertext)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
