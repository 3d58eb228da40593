// SpellTypingBench.cpp: key-to-repaint time in a 200-paragraph page while the
// background spelling check runs over it, against the same page with no check.
// Each sample is one key press (a letter, then Backspace) sent to the text box
// and the events it causes (the repaint included) processed. Reported: the
// median and the 99th percentile in microseconds, and the difference of the
// 99th percentiles (the goal: within 1 ms).
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/services/spelling/TZuSpellChecker.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/textengine/TUVAbox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace quor;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "SpellTypingBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

std::string PageMarkup()
{
    static const char* const kWords[] = {"the", "house", "stands", "near", "river", "and", "every", "morning",
                                         "children", "walk", "along", "water", "hosue", "wlak", "dogs"};
    std::mt19937 rng(5);
    std::string out;
    for (int p = 0; p < 200; ++p) {
        out += "<Z S0 >";
        for (int w = 0; w < 30; ++w) {
            out += kWords[rng() % std::size(kWords)];
            out += ' ';
        }
    }
    return out;
}

struct Page {
    TUVAset doc;
    TZuSpellChecker checker;
    std::unique_ptr<TInsiemeCornici> editor;

    Page()
    {
        App();
        doc.NewDocument();
        auto page = std::make_unique<TUVAtesto>(&doc);
        page->Clear();
        page->MarkInUse();
        page->SetText(PageMarkup());
        doc.Register(std::move(page));
        checker.SetLanguage(1033);
        checker.Open();
        editor = std::make_unique<TInsiemeCornici>();
        editor->resize(800, 600);
        editor->SetLinkedUVAset(&doc);
        editor->SetLinkedSpellChecker(&checker);
        editor->SpellCheckDelay = 2000;
        editor->SpellPacing = {std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
        editor->show();
        editor->SetMainPageNumber(0);
        QApplication::processEvents();
    }
    ~Page() { editor.reset(); }
};

double Percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// Microseconds per key, `samples` keys.
std::vector<double> Type(Page& page, bool checking, int samples)
{
    page.editor->AutoSpellCheck = checking;
    TUVApage* view = page.editor->CurrentPageView();
    TUVAbox* box = view->Box();
    box->setFocus();
    box->Editor().SetCaret(100, 10);
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(samples));
    QElapsedTimer clock;
    for (int i = 0; i < samples; ++i) {
        if (checking && !view->SpellCheckRunning()) {
            // Keep a full check going over the page; the keys' own requests
            // wait for their pause, as in use, and do not restart it.
            page.editor->SpellCheckDelay = 0;
            view->RequestSpellCheck(true);
            while (!view->SpellCheckRunning())
                QApplication::processEvents();
            page.editor->SpellCheckDelay = 2000;
        }
        const bool letter = i % 2 == 0;
        QKeyEvent press(QEvent::KeyPress, letter ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                        letter ? QStringLiteral("a") : QString());
        clock.start();
        QApplication::sendEvent(box, &press);
        box->repaint();
        QApplication::processEvents();
        out.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
    }
    view->StopSpellCheck();
    return out;
}

void BM_TypingLatency(benchmark::State& state)
{
    Page page;
    if (!page.checker.IsOpen()) {
        state.SkipWithError("no en_US dictionary");
        return;
    }
    std::vector<double> idle;
    std::vector<double> checking;
    for (auto _ : state) {
        auto a = Type(page, false, 400);
        auto b = Type(page, true, 400);
        idle.insert(idle.end(), a.begin(), a.end());
        checking.insert(checking.end(), b.begin(), b.end());
    }
    state.counters["idle_p50_us"] = Percentile(idle, 0.5);
    state.counters["idle_p99_us"] = Percentile(idle, 0.99);
    state.counters["check_p50_us"] = Percentile(checking, 0.5);
    state.counters["check_p99_us"] = Percentile(checking, 0.99);
    state.counters["p99_diff_us"] = Percentile(checking, 0.99) - Percentile(idle, 0.99);
}
BENCHMARK(BM_TypingLatency)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
