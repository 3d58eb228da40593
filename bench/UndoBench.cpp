// UndoBench.cpp: what undo costs on large pages.
//  - Bytes an undo record holds per step, over 1,000 random steps on a page of
//    5,000 paragraphs (about 1 MB), depth 1,000: only the paragraphs a step
//    touches are kept, never a copy of the page (counter bytes_per_step, and
//    largest_step).
//  - Undoing one typed character on a 100 KB and on a 1 MB page: the same
//    time on both (the record restores one paragraph).
//  - Undoing select all plus bold: the paragraph layouts it costs, in pages
//    (counter page_layouts; at most 2).
//  - Typing into one 1 MB paragraph and undoing it.
#include "core/base/IFontMetrics.h"
#include "core/model/TUVAset.h"
#include "core/model/styles/ParagraphStyle.h"
#include "core/textengine/IUndoBox.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/TUVATextAttributes.h"
#include "core/textengine/TUVAboxEditor.h"
#include "core/textengine/TUVAboxModel.h"
#include "core/textengine/UndoListRecorder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace quor;

// An undo registry level whose children are added to its own sub-list, so Page can chain frame
// set, page view and box.
class Entry : public IRegistryEntry {
public:
    TUVAundoIndiciList* SubRegistry() override { return &registry; }
    // Always page 0.
    int ShownPage() const override { return 0; }
    TUVAundoIndiciList registry;
};

// A page view of one box over a hypertext, without objects.
class Page : public IUndoBox {
public:
    Page(std::size_t bytes, std::size_t paragraphs, int depth)
    {
        // The depth caps how many steps the undo list keeps.
        set.UndoList().SetDepth(depth);
        // Registers three levels: the frame set in the hypertext's editor registry, the page view
        // under it, this box under the view; the indices feed the recorder's chain.
        fs = set.EditorRegistry().Add(&frameSet);
        view = frameSet.registry.Add(&pageView);
        box = pageView.registry.Add(this);
        std::mt19937 rng(11);
        // Each paragraph gets bytes / paragraphs bytes, at least 1: 1,048,576 / 5,000 gives 209.
        const std::size_t each = std::max<std::size_t>(bytes / paragraphs, 1);
        std::string markup;
        for (std::size_t p = 0; p < paragraphs; ++p) {
            markup += "<Z S0 >";
            std::string t;
            // Random lowercase words of 2 to 10 letters, each followed by a space, until the
            // paragraph is long enough; resize then cuts it to exactly `each` bytes.
            while (t.size() < each) {
                const int len = 2 + static_cast<int>(rng() % 9);
                for (int k = 0; k < len; ++k)
                    t.push_back(static_cast<char>('a' + rng() % 26));
                t.push_back(' ');
            }
            t.resize(each);
            markup += t;
        }
        MarkupReadOptions opts;
        opts.styles = &styles;
        opts.metrics = &metrics;
        model.SetTextWidth(800);
        model.SetParagraphs(MarkupReader::ReadAll(markup, opts));
        // The callback tells the undo list where the edited box sits: the chain box, view, frame
        // set, and page 0.
        recorder = std::make_unique<UndoListRecorder>(
            set.UndoList(), &set, nullptr, [this](const TUVAboxModel&, std::vector<int>& chain, int& page) {
                chain = {box, view, fs};
                page = 0;
                return true;
            });
        // Built after the model is filled and the recorder exists, since the editor works on the
        // model and records every edit through the recorder.
        editor = std::make_unique<TUVAboxEditor>(model, recorder.get(), nullptr);
    }
    // Runs before any member is destroyed, so the list is emptied while the model, recorder and
    // editor are still alive.
    ~Page() override { set.UndoList().Clear(); }

    TUVAboxEditor* UndoEditor() override { return editor.get(); }
    IUndoObjects* UndoObjects() override { return nullptr; }

    void Click(int para, int index)
    {
        editor->EndRuns();
        editor->SetCaret(para, index);
    }

    // Declaration order matters: `model` is initialized from `metrics`, so `metrics` must come
    // before it.
    TUVAset set;
    FixedMetrics metrics{7, 11, 3};
    StyleTable styles;
    Entry frameSet, pageView;
    int fs = -1, view = -1, box = -1;
    TUVAboxModel model{metrics};
    std::unique_ptr<UndoListRecorder> recorder;
    std::unique_ptr<TUVAboxEditor> editor;
};

// 1,048,576 bytes.
constexpr std::size_t kMegabyte = 1 << 20;

void BM_BytesHeldPerStep(benchmark::State& state)
{
    std::size_t held = 0, steps = 0, largest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The page is built with timing paused; depth 1,000 equals the number of steps, so the
        // list can keep every step.
        Page page(kMegabyte, 5000, 1000);
        std::mt19937 rng(5);
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            // The paragraph count is read on every step because Enter steps add paragraphs.
            const int p = static_cast<int>(rng() % static_cast<unsigned>(page.model.Count()));
            const int len = page.model.At(p).Length();
            // Held bytes before the step, so the difference after it gives this step's own record
            // size.
            const std::size_t before = page.set.UndoList().HeldBytes();
            switch (rng() % 4) {
            case 0: // a typed word
                // The caret goes anywhere from 0 to len inclusive, the end of the paragraph
                // included.
                page.Click(p, static_cast<int>(rng() % static_cast<unsigned>(len + 1)));
                for (char c : std::string("word"))
                    page.editor->TypeChar(c);
                break;
            case 1: // Backspace twice
                page.Click(p, static_cast<int>(rng() % static_cast<unsigned>(len + 1)));
                page.editor->Backspace();
                page.editor->Backspace();
                break;
            case 2: // Enter
                page.Click(p, static_cast<int>(rng() % static_cast<unsigned>(len + 1)));
                page.editor->SplitParagraph();
                break;
            default: { // bold over a few words
                page.editor->EndRuns();
                const int from = static_cast<int>(rng() % static_cast<unsigned>(len + 1));
                // The selection runs up to 20 characters, cut at the paragraph end; when `from`
                // equals len it is empty, HasSelection is false and the step changes nothing.
                page.editor->Select(p, from, p, std::min(len, from + 20));
                if (page.editor->HasSelection())
                    page.editor->TextAttributes().ChangeStyle(1, 0);
                break;
            }
            }
            largest = std::max(largest, page.set.UndoList().HeldBytes() - before);
        }
        held = page.set.UndoList().HeldBytes();
        steps = page.set.UndoList().Count();
    }
    state.counters["steps"] = static_cast<double>(steps);
    // Guards the division when no step was kept.
    state.counters["bytes_per_step"] = steps ? static_cast<double>(held) / static_cast<double>(steps) : 0;
    state.counters["largest_step"] = static_cast<double>(largest);
    state.counters["page_bytes"] = static_cast<double>(kMegabyte);
}
BENCHMARK(BM_BytesHeldPerStep)->Iterations(1)->Unit(benchmark::kMillisecond);

// One typed character undone, on a page of range(0) paragraphs of 200 bytes.
void BM_UndoOneCharacter(benchmark::State& state)
{
    const auto paragraphs = static_cast<std::size_t>(state.range(0));
    // Paragraphs of 200 bytes: 500 make 100,000 bytes, 5,000 make 1,000,000.
    Page page(paragraphs * 200, paragraphs, 20);
    const int p = static_cast<int>(paragraphs / 2);
    for (auto _ : state) {
        // The middle paragraph at index 10, the same place on every iteration.
        page.Click(p, 10);
        page.editor->TypeChar('x');
        // Undo puts the page back, so every iteration starts from the same text.
        page.set.UndoList().Undo();
    }
    // Integer division: 500 × 200 / 1024 gives 97.
    state.counters["page_kb"] = static_cast<double>(paragraphs * 200 / 1024);
}
BENCHMARK(BM_UndoOneCharacter)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_UndoSelectAllBold(benchmark::State& state)
{
    Page page(kMegabyte, 5000, 20);
    double layouts = 0;
    for (auto _ : state) {
        page.editor->EndRuns();
        page.editor->SelectAll();
        page.editor->TextAttributes().ChangeStyle(1, 0);
        // Layouts counted before the undo, so the difference is what undo alone costs.
        const auto before = page.model.LayoutCount();
        page.set.UndoList().Undo();
        // Divided by the paragraph count to give whole-page layouts: 10,000 layouts over 5,000
        // paragraphs give 2. Only the last iteration's value is reported.
        layouts = static_cast<double>(page.model.LayoutCount() - before) / page.model.Count();
    }
    state.counters["page_layouts"] = layouts;
}
BENCHMARK(BM_UndoSelectAllBold)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_UndoInOneMegabyteParagraph(benchmark::State& state)
{
    // A single paragraph holding the whole megabyte.
    Page page(kMegabyte, 1, 20);
    for (auto _ : state) {
        page.Click(0, 5000);
        page.editor->TypeChar('x');
        page.set.UndoList().Undo();
    }
    state.counters["bytes_held"] = static_cast<double>(kMegabyte);
}
BENCHMARK(BM_UndoInOneMegabyteParagraph)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
