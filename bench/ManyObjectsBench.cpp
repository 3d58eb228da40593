// ManyObjectsBench: opening hypertexts made of very many small objects (16-byte
// records of kind 19, the smallest record the reader accepts), and the heap the
// opened document keeps per object.
//
// By default 1 million objects (a 16 MB file); QUOR_BENCH_FULL=1 adds 4 million.
// QUOR_BENCH_DIR chooses the folder (default: the system temporary folder).
// Counters: heapPerObject and heapPerRecordByte (heap in use after the load,
// less the heap before it), fileMB.
#include "core/model/HeaderLayout.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace quor;

constexpr int kRecordSize = 16;
constexpr int kKind = formato;

void PutI32(std::vector<std::uint8_t>& out, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

// A file of `count` kind-19 records of 16 bytes, each in use, with no blocks.
std::string MakeFile(int count)
{
    const char* base = std::getenv("QUOR_BENCH_DIR");
    const fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) /
                         ("quor-bench-many-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / ("many" + std::to_string(count) + ".uva");

    HeaderBytes h{};
    std::memcpy(h.data(), "MORV", 4);
    header::SetTitle(h, "Many");
    header::SetLastKind(h, kLastStoredKind);
    header::SetVersion(h, 2);
    header::SetRevision(h, 3);
    std::vector<std::uint8_t> head(h.begin(), h.end());
    for (int k = 0; k <= kLastStoredKind; ++k) {
        PutI32(head, 0);
        PutI32(head, k == kKind ? kRecordSize : RecordSizeOf(k));
        PutI32(head, k == kKind ? count : 0);
    }
    PutI32(head, count * kRecordSize);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    std::vector<std::uint8_t> records(static_cast<std::size_t>(count) * kRecordSize, 0);
    for (int i = 0; i < count; ++i)
        records[static_cast<std::size_t>(i) * kRecordSize + 4] = 1;   // in use
    out.write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size()));
    out.close();

    static std::vector<fs::path> folders;
    if (folders.empty()) {
        std::atexit([] {
            std::error_code ec;
            for (const auto& f : folders)
                fs::remove_all(f, ec);
        });
    }
    folders.push_back(dir);
    return file.string();
}

std::size_t HeapInUse()
{
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_OpenSmallObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string file = MakeFile(count);
    double perObject = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        auto doc = std::make_unique<TUVAset>();
        if (!doc->LoadFromFile(file) || doc->ObjectCount(kKind) != count)
            std::abort();
        state.PauseTiming();
        perObject = static_cast<double>(HeapInUse() - before) / count;
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["heapPerObject"] = perObject;
    state.counters["heapPerRecordByte"] = perObject / kRecordSize;
    state.counters["fileMB"] = static_cast<double>(fs::file_size(file)) / (1 << 20);
    fs::remove(file);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1'000'000);
    if (const char* full = std::getenv("QUOR_BENCH_FULL"); full && *full == '1')
        b->Arg(4'000'000);
}
BENCHMARK(BM_OpenSmallObjects)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
