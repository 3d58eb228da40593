// SpellBench.cpp: words per second of the spelling engine checking generated
// paragraphs (tokenizing, lists, options and the Windows-1252 conversion
// included) against the Hunspell library spelling the same words, tokenized
// and converted beforehand, outside its timing. The ratio run times both in
// one process and reports engine / library (the goal is at least 0.4).
#include "core/base/Cp1252.h"
#include "core/services/spelling/TZuSpellChecker.h"

#include <benchmark/benchmark.h>
#include <hunspell.hxx>

#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace quor;

// 10,000 pages of three paragraphs, about 2% of the words misspelt.
std::vector<std::string> MakeParagraphs(int count)
{
    static const char* const kWords[] = {
        "the", "house", "stands", "near", "river", "and", "every", "morning", "children", "walk",
        "along", "water", "with", "their", "dogs", "while", "old", "men", "read", "newspapers",
        "quietly", "under", "trees", "don't", "it's", "caf\xE9", "summer", "winter", "bright",
        "yellow", "flowers", "grow", "beside", "narrow", "paths", "people", "often", "remember",
        "stories", "about", "journeys", "across", "mountains", "teacher", "explains", "difficult",
        "questions", "patiently", "because", "students", "want", "learn", "more", "Rome", "1999"};
    // A fixed seed makes every run check the same paragraphs and the same misspellings, so runs
    // can be compared.
    std::mt19937 rng(11);
    std::vector<std::string> out;
    for (int p = 0; p < count; ++p) {
        std::string text;
        // Each paragraph gets 10 to 49 words.
        const int words = 10 + static_cast<int>(rng() % 40);
        for (int w = 0; w < words; ++w) {
            std::string word = kWords[rng() % std::size(kWords)];
            // About one pick in 50 of a word longer than three letters has its second and third
            // letters swapped, so "house" becomes "huose"; shorter words are never altered.
            if (rng() % 50 == 0 && word.size() > 3)
                std::swap(word[1], word[2]);
            text += word;
            // The last word ends with a full stop; about one word in ten elsewhere is followed by
            // ". " so a paragraph holds several sentences.
            text += (w + 1 == words) ? "." : (rng() % 10 == 0 ? ". " : " ");
        }
        out.push_back(std::move(text));
    }
    return out;
}

struct Setup {
    std::vector<std::string> paragraphs = MakeParagraphs(30000);
    std::unique_ptr<TZuSpellChecker> engine;
    std::unique_ptr<Hunspell> library;
    // Filled once in the constructor, so spelling these words measures the library alone, with no
    // tokenizing or conversion.
    std::vector<std::string> words;   // UTF-8, as the library takes them
    std::filesystem::path userFolder;

    Setup()
    {
        // A fixed name under the temporary folder, shared by every run and not removed here.
        userFolder = std::filesystem::temp_directory_path() / "quor-spell-bench";
        TZuSpellChecker::Config config;
        config.userFolder = userFolder.string();
        engine = std::make_unique<TZuSpellChecker>(config);
        // If the engine cannot load language 1033, the constructor returns with `library` still
        // null, and each benchmark checks for that and skips.
        if (!engine->SetLanguage(1033) || !engine->Open())
            return;
        const auto lang = SpellLanguages().Find(1033);
        // The library is built from the same affix and dictionary files the engine found, so both
        // spell against one word list.
        library = std::make_unique<Hunspell>(lang->affPath.c_str(), lang->dicPath.c_str());
        // The engine's own word spans pick the words, so the library spells exactly what the
        // engine tokenizes; each word is converted to UTF-8 here, outside any timing.
        for (const auto& p : paragraphs)
            for (const auto& span : engine->Words(p))
                words.push_back(Cp1252ToUtf8(p.substr(span.position, span.length)));
    }
};

Setup& Shared()
{
    // A function-local static: built by whichever benchmark calls first, before its timing loop,
    // and then shared by all three.
    static Setup setup;
    return setup;
}

std::size_t RunEngine(Setup& s)
{
    // Returned so DoNotOptimize keeps the checking work from being dropped.
    std::size_t findings = 0;
    for (const auto& p : s.paragraphs)
        findings += s.engine->CheckParagraph(p).size();
    return findings;
}

std::size_t RunLibrary(Setup& s)
{
    std::size_t wrong = 0;
    for (const auto& w : s.words)
        wrong += s.library->spell(w) ? 0 : 1;
    return wrong;
}

void BM_Engine(benchmark::State& state)
{
    auto& s = Shared();
    if (!s.library) {
        state.SkipWithError("no en_US dictionary");
        return;
    }
    // The argument is passed straight to SetOptions as a bit mask: 0, 15, or 15 | 16 | 64 | 128 =
    // 223.
    s.engine->SetOptions(static_cast<std::uint16_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RunEngine(s));
    // Items are the library's word count for both benchmarks, so their rates share one
    // denominator.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.words.size()));
}
BENCHMARK(BM_Engine)->Arg(0)->Arg(15)->Arg(15 | 16 | 64 | 128)->Unit(benchmark::kMillisecond);

void BM_HunspellLibrary(benchmark::State& state)
{
    auto& s = Shared();
    if (!s.library) {
        state.SkipWithError("no en_US dictionary");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RunLibrary(s));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.words.size()));
}
BENCHMARK(BM_HunspellLibrary)->Unit(benchmark::kMillisecond);

// Both in turn, same words: the engine's speed as a share of the library's.
void BM_EngineToLibraryRatio(benchmark::State& state)
{
    auto& s = Shared();
    if (!s.library) {
        state.SkipWithError("no en_US dictionary");
        return;
    }
    // Bit mask 15, the middle variant of BM_Engine.
    s.engine->SetOptions(15);
    // Processor time of this thread: other programs on the machine do not count.
    const auto now = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    double engineSeconds = 0;
    double librarySeconds = 0;
    // Each iteration times the engine and then the library over the same words, back to back.
    for (auto _ : state) {
        const double t0 = now();
        benchmark::DoNotOptimize(RunEngine(s));
        const double t1 = now();
        benchmark::DoNotOptimize(RunLibrary(s));
        const double t2 = now();
        engineSeconds += t1 - t0;
        librarySeconds += t2 - t1;
    }
    const double words = static_cast<double>(s.words.size()) * static_cast<double>(state.iterations());
    state.counters["engine_words_per_s"] = words / engineSeconds;
    state.counters["library_words_per_s"] = words / librarySeconds;
    // Both sides spell the same number of words, so library time over engine time equals the
    // engine's rate over the library's: engine 2 s against library 1 s gives 0.5.
    state.counters["ratio"] = librarySeconds / engineSeconds;
    state.counters["words"] = static_cast<double>(s.words.size());
}
BENCHMARK(BM_EngineToLibraryRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
