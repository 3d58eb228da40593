// SearchBench.cpp: the search across a hypertext (HypertextSearch::Run, the
// query behind `quor search` and the search dialog's lists) over generated
// hypertexts of 10,000 pages holding 100 MB and 1 GB of page text: a rare and
// a common word, case ignored and matched, MB/s of page text, warm. In the
// same run grep -c (and rg -c when installed) count the same words over the
// pages' plain texts dumped to 10,000 files (page cache warm after the first
// run). Sizes come from QUOR_SEARCH_BENCH_MB (default "100,1000").
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/shell/HypertextSearch.h"
#include "core/shell/SearchQuery.h"
#include "core/textengine/MarkupText.h"
#include "core/textengine/TextFind.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace quor;
namespace fs = std::filesystem;

constexpr int kPages = 10000;
constexpr const char* kRare = "zanzibar";     // a few times in the whole hypertext
constexpr const char* kCommon = "the";        // several times in every paragraph

struct Corpus {
    std::unique_ptr<TUVAset> doc;
    std::size_t textBytes = 0;   // page text (markup) held by the pages
    fs::path dumpFolder;         // this process's own, removed with the corpus
    ~Corpus()
    {
        std::error_code ec;
        fs::remove_all(dumpFolder, ec);
    }
};

// Pages of paragraphs of ordinary words with a little markup (runs, an
// entity); the rare word stands in every 997th page.
std::unique_ptr<Corpus> MakeCorpus(std::size_t megabytes)
{
    static const char* const kWords[] = {
        "the", "house", "stands", "near", "river", "and", "every", "morning", "children", "walk",
        "along", "water", "with", "their", "dogs", "while", "old", "men", "read", "newspapers",
        "quietly", "under", "trees", "The", "caf\xE9", "summer", "winter", "bright", "yellow",
        "flowers", "grow", "beside", "narrow", "paths", "people", "often", "remember", "stories"};
    auto corpus = std::make_unique<Corpus>();
    corpus->doc = std::make_unique<TUVAset>();
    corpus->doc->NewDocument();
    const std::size_t perPage = megabytes * 1000 * 1000 / kPages;
    std::mt19937 rng(7);
    corpus->dumpFolder = fs::temp_directory_path() /
                         ("quor-search-bench-" + std::to_string(::getpid()) + "-" + std::to_string(megabytes));
    fs::create_directories(corpus->dumpFolder);
    for (int p = 0; p < kPages; ++p) {
        std::string text;
        text.reserve(perPage + 200);
        while (text.size() < perPage) {
            text += "<Z S0 >";
            const int words = 40 + static_cast<int>(rng() % 80);
            for (int w = 0; w < words; ++w) {
                if (w == 7 && rng() % 5 == 0)
                    text += "<Y B1 >bold words<Y >";
                else if (w == 11 && rng() % 7 == 0)
                    text += "salt &amp; pepper";
                else
                    text += kWords[rng() % std::size(kWords)];
                text += w + 1 == words ? "." : " ";
            }
        }
        if (p % 997 == 0)
            text += "<Z S0 >far away in Zanzibar.";
        auto page = std::make_unique<TUVAtesto>(corpus->doc.get());
        page->Clear();
        page->MarkInUse();
        page->SetTitle("Page " + std::to_string(p));
        page->SetText(text);
        corpus->textBytes += text.size();
        std::ofstream(corpus->dumpFolder / (std::to_string(p) + ".txt"), std::ios::binary)
            << MarkupText::PlainText(text);
        corpus->doc->Register(std::move(page));
    }
    return corpus;
}

std::vector<std::size_t> Sizes()
{
    std::vector<std::size_t> sizes;
    const char* env = std::getenv("QUOR_SEARCH_BENCH_MB");
    std::stringstream in(env ? env : "100,1000");
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty())
            sizes.push_back(std::stoul(part));
    return sizes;
}

Corpus& CorpusOf(std::size_t megabytes)
{
    static std::map<std::size_t, std::unique_ptr<Corpus>> corpora;
    auto& c = corpora[megabytes];
    if (!c) {
        // One corpus at a time in memory.
        corpora.clear();
        auto& fresh = corpora[megabytes];
        fresh = MakeCorpus(megabytes);
        return *fresh;
    }
    return *c;
}

void BM_HypertextSearch(benchmark::State& state, std::size_t megabytes, const char* word, int options)
{
    Corpus& corpus = CorpusOf(megabytes);
    SearchQuery query;
    query.Parse(word);
    std::size_t pages = 0;
    for (auto _ : state) {
        const auto hits = HypertextSearch::Run(*corpus.doc, query, options);
        pages = hits.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.textBytes));
}

// grep -c (or rg -c) over the dumped files; the plain texts are a little
// smaller than the markup, so the rate is counted on the same page-text bytes.
void BM_Tool(benchmark::State& state, std::size_t megabytes, std::string tool, const char* word, bool ignoreCase)
{
    Corpus& corpus = CorpusOf(megabytes);
    if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError((tool + " is not installed").c_str());
        return;
    }
    const std::string flags = tool == "rg" ? (ignoreCase ? "-c -i --no-messages" : "-c --no-messages")
                                           : (ignoreCase ? "-r -c -i" : "-r -c");
    const std::string command = tool + " " + flags + " " + word + " '" + corpus.dumpFolder.string() + "' >/dev/null";
    std::system(command.c_str());   // warms the page cache
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.textBytes));
}

const bool kRegistered = [] {
    for (std::size_t mb : Sizes()) {
        const std::string size = std::to_string(mb) + "MB";
        for (const char* word : {kRare, kCommon}) {
            const std::string w = word == kRare ? "rare" : "common";
            benchmark::RegisterBenchmark(("Search/" + size + "/" + w + "/ignore_case").c_str(), BM_HypertextSearch, mb,
                                         word, 0)
                ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
            benchmark::RegisterBenchmark(("Search/" + size + "/" + w + "/match_case").c_str(), BM_HypertextSearch, mb,
                                         word, stMatchCase)
                ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
            for (const char* tool : {"grep", "rg"}) {
                benchmark::RegisterBenchmark((std::string(tool) + "/" + size + "/" + w + "/ignore_case").c_str(), BM_Tool,
                                             mb, std::string(tool), word, true)
                    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
                benchmark::RegisterBenchmark((std::string(tool) + "/" + size + "/" + w + "/match_case").c_str(), BM_Tool,
                                             mb, std::string(tool), word, false)
                    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
            }
        }
    }
    return true;
}();

} // namespace
