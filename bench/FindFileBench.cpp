// FindFileBench: finding "*.uva" in a generated tree of 100,000 files in
// 1,000 folders (10 of each folder's 100 files end in ".uva" or ".UVA"), warm
// cache: the search alone (TFindFile), the find-file window until every
// result is listed, and `find DIR -iname '*.uva'` on the same tree in the
// same run. The window's counter "max_gap_ms" is the longest time its event
// loop went without running a 5 ms timer during the search (responsiveness).
//
// QUOR_BENCH_DIR chooses the folder (default: the system temporary folder);
// the tree is removed at exit.
#include "core/shell/TFindFile.h"
#include "gui/shell/files/TFTrovaFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace quor;

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 100;
constexpr int kUvaPerFolder = 10;

struct Tree {
    fs::path root;
    Tree()
    {
        const char* base = std::getenv("QUOR_BENCH_DIR");
        root = fs::path(base ? base : fs::temp_directory_path().string()) /
               ("quor-findbench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // Ten folders of a hundred folders each, so the walk goes two levels down.
        for (int f = 0; f < kFolders; ++f) {
            const fs::path folder = root / ("group" + std::to_string(f / 100)) / ("folder" + std::to_string(f));
            fs::create_directories(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                std::string name = "file" + std::to_string(i);
                if (i < kUvaPerFolder)
                    name += i % 2 ? ".UVA" : ".uva";
                else
                    name += ".txt";
                std::ofstream(folder / name) << 'x';
            }
        }
    }
    ~Tree() { fs::remove_all(root); }
};

const Tree& Generated()
{
    static const Tree tree;
    return tree;
}

void BM_TFindFile(benchmark::State& state)
{
    const Tree& tree = Generated();
    std::uint64_t found = 0;
    for (auto _ : state) {
        TFindFile find;
        find.Directory = tree.root.string();
        find.Filter = "*.uva";
        find.Recurse = true;
        find.KeepFiles = false;
        find.OnFind = [](const std::string& path) { benchmark::DoNotOptimize(path.data()); };
        find.Execute();
        found = find.FilesFound;
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_TFindFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindCommand(benchmark::State& state)
{
    const Tree& tree = Generated();
    const std::string command = "find '" + tree.root.string() + "' -iname '*.uva'";
    std::uint64_t found = 0;
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("find cannot be started");
            return;
        }
        char line[4096];
        found = 0;
        while (std::fgets(line, sizeof line, pipe))
            ++found;
        ::pclose(pipe);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindWindow(benchmark::State& state)
{
    const Tree& tree = Generated();
    static int argc = 1;
    static char name[] = "FindFileBench";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        new QApplication(argc, argv);
    }
    TFTrovaFile window;
    window.SetSearchFolder(QString::fromStdString(tree.root.string()));
    window.show();
    qint64 maxGap = 0;
    int listed = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            maxGap = std::max(maxGap, sinceTick.restart());
        });
        tick.start();
        window.SearchOrStop();
        while (window.Searching())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        tick.stop();
        listed = window.Results().size();
    }
    state.counters["found"] = listed;
    state.counters["max_gap_ms"] = static_cast<double>(maxGap);
}
BENCHMARK(BM_FindWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
