// PicturePageBench.cpp: a page holding 200 pictures (one stored picture
// placed 200 times, 20 to a paragraph, each with a click area), in the page
// editor on Qt's offscreen platform: opening the page and painting it once
// (time to first paint), in edit mode and in preview. A page of 10 pictures
// is the yardstick.
#include <benchmark/benchmark.h>

#if __has_include(<QApplication>)

#include "core/composition/objects/ClickAreas.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/pictures/TUVApicture.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/objects/TZarImage.h"

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace quor;
namespace fs = std::filesystem;

// Returns the one QApplication of the process, built on the first call. argc and argv are static
// because QApplication keeps referring to them for as long as it lives.
QApplication& App()
{
    static int argc = 1;
    static char arg0[] = "PicturePageBench";
    static char* argv[] = {arg0, nullptr};
    // The platform is picked when QApplication is constructed, so the variable must be set before
    // the first call builds it. A platform already set in the environment is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A 64 x 48 GIF (a gradient) written to a temporary file.
fs::path WritePicture()
{
    const int w = 64, h = 48;
    TUVApicture pic(PictureFormat::Gif, w, h, 0);
    auto& px = pic.Frames().front().rgba;
    // rgba holds 4 bytes per pixel in row order, so i / 4 is the pixel number. Example: i = 260 is
    // pixel 65, so x = 1 and y = 1, giving red 4 and green 5. The largest values are 4 * 63 = 252
    // and 5 * 47 = 235, so both fit in a byte.
    for (std::size_t i = 0; i < px.size(); i += 4) {
        const int x = static_cast<int>((i / 4) % w), y = static_cast<int>((i / 4) / w);
        px[i] = static_cast<std::uint8_t>(4 * x);
        px[i + 1] = static_cast<std::uint8_t>(5 * y);
        px[i + 2] = 160;
        px[i + 3] = 255;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    EncodeGif(pic, bytes, error);
    const fs::path file = fs::temp_directory_path() / ("quor-bench-picture-" + std::to_string(::getpid()) + ".gif");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // its path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// A document whose page 1 shows `count` placements of one picture.
std::unique_ptr<TUVAset> MakeDocument(int count)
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
    const fs::path file = WritePicture();
    PictureStore store(*doc);
    TUVAoggetto* image = store.AddPicture(file.string());
    fs::remove(file);
    std::string text = "<Z S0 >Pictures";
    // If AddPicture returned null, no placement is made. The benchmark's child count check then
    // reports an error for every size above zero.
    for (int i = 0; i < count && image; ++i) {
        // Opens a new paragraph before placements 0, 20, 40 and so on. For 200 pictures that gives
        // 10 paragraphs after the leading "Pictures" one.
        if (i % 20 == 0)
            text += "<Z S0 >";
        TUVAoggetto* placed = doc->Register(store.AddImmagineNew(image));
        const ClickArea area{0, 4, 4, 20, 20};
        WriteClickAreas(*placed, std::span(&area, 1));
        text += RefTag(placed->GetRef()) + " ";
    }
    doc->GetPage(1)->SetText(text);
    doc->SetModified(false);
    return doc;
}

// Building, linking and showing the editor happen outside the timing, as do the check and the
// teardown. Only switching to page 1 and one render into `shot` are measured.
void BM_OpenAndPaintPicturePage(benchmark::State& state)
{
    App();
    const int count = static_cast<int>(state.range(0));
    // A nonzero second argument opens the editor read-only, which is the preview case.
    const bool preview = state.range(1) != 0;
    auto doc = MakeDocument(count);
    // Allocated once and reused by every iteration. It has the editor's own size, so the render
    // fills it.
    QImage shot(1000, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto set = std::make_unique<TInsiemeCornici>();
        set->resize(1000, 700);
        set->SetLinkedUVAset(doc.get());
        set->SaveOnExit = false;
        set->SetReadOnly(preview);
        set->show();
        // Handles the events queued by show() before the timing resumes, so they are not counted
        // as part of the first paint.
        QApplication::processEvents();
        state.ResumeTiming();
        set->SetMainPageNumber(1);
        set->render(&shot);
        // Keeps the rendered pixels observable, so the render cannot be dropped as unused work.
        benchmark::DoNotOptimize(shot.constBits());
        state.PauseTiming();
        if (set->findChildren<TZarImage*>().size() != static_cast<qsizetype>(count))
            state.SkipWithError("the page does not show every picture");
        set.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pictures"] = count;
}
// Ten pictures in edit mode are the yardstick. Two hundred pictures are measured in edit mode and
// in preview, five iterations each.
BENCHMARK(BM_OpenAndPaintPicturePage)
    ->ArgNames({"pictures", "preview"})
    ->Args({10, 0})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

#endif
