// RtfBench.cpp: speed of the RTF converter, with pandoc in the same run.
//  - Import: a generated RTF document of 20 MB (QUOR_RTF_BENCH_MB sets the
//    size) with a font, colour and style table, formatted runs, escaped and
//    Unicode characters, a table every 40 paragraphs and a heading every 100,
//    read into pages with the import dialog's defaults (split, 100 paragraphs
//    per page): bytes per second. pandoc reads the same file to plain text.
//  - Export: 10,000 pages of formatted text with links and a table on every
//    tenth page written to one RTF file: pages per second. pandoc writes RTF
//    from the same text given as Markdown.
// pandoc runs once per measure (it is slow); its benchmarks are skipped when
// it is not installed.
#include "core/conversion/rtf/TRtfImp.h"
#include "core/conversion/rtf/TUVAtortf.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/TableRecord.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace quor;

constexpr int kExportPages = 10000;

// The run's scratch folder, removed when the program ends.
struct ScratchFolder {
    ScratchFolder()
    {
        std::random_device rd;
        path = fs::temp_directory_path() / ("quor-rtf-bench-" + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

fs::path Folder()
{
    // Created on the first call and removed at program exit. Every benchmark shares this one
    // folder.
    static const ScratchFolder folder;
    return folder.path;
}

// `command -v` exits with 0 only when the shell finds the program.
bool HavePandoc() { return std::system("command -v pandoc >/dev/null 2>&1") == 0; }

std::size_t ImportBytes()
{
    const char* mb = std::getenv("QUOR_RTF_BENCH_MB");
    const long n = mb ? std::strtol(mb, nullptr, 10) : 20;
    // Values that are not numbers or are at most zero fall back to 20. The shift by 20 turns
    // megabytes into bytes, so "5" gives 5 << 20 = 5,242,880.
    return static_cast<std::size_t>(n > 0 ? n : 20) << 20;
}

// The generated document, also written to a file for pandoc.
const std::string& ImportDocument()
{
    // Built once, on the first call. That first call also writes import.rtf, and the pandoc read
    // benchmark relies on that file.
    static const std::string doc = [] {
        static const char* kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit",
                                       "sed", "eiusmod", "tempor", "incididunt", "labore", "dolore", "magna", "aliqua"};
        std::mt19937 rng(7);
        std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                        "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fmodern Courier New;}}"
                        "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                        "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\f0\\fs24 Normal;}{\\s1\\ql\\b\\f1\\fs32\\sbasedon0 "
                        "heading 1;}{\\s2\\ql\\b\\i\\f1\\fs28\\sbasedon0 heading 2;}}\r\n"
                        "{\\info{\\title Generated}}\\paperw11905\\paperh16837\r\n";
        const std::size_t target = ImportBytes();
        // Stops once the size reaches the target, so the result overshoots by at most one
        // paragraph.
        for (int p = 0; s.size() < target; ++p) {
            if (p % 100 == 0) {
                s += "\\pard\\plain\\s1\\ql\\b\\f1\\fs32 Chapter " + std::to_string(p / 100) + "\\par\r\n";
                continue;
            }
            // The heading test comes first. At p = 100, 300, 500 and so on, where both tests
            // match, a heading is written and the table is left out.
            if (p % 40 == 20) {
                for (int r = 0; r < 3; ++r) {
                    s += "\\trowd\\trgaph108\\clcfpat2\\cellx2000\\cellx4000\\cellx6000\r\n";
                    for (int c = 0; c < 3; ++c)
                        s += "\\pard\\plain\\intbl\\f0\\fs20 cell " + std::to_string(r) + std::to_string(c) + "\\cell ";
                    s += "\\row\r\n";
                }
                s += "\\pard\\plain\\f0\\fs24\\par\r\n";
                continue;
            }
            s += "\\pard\\plain\\s0\\qj\\li0\\ri0\\sa120\\f0\\fs24 ";
            for (int w = 0; w < 60; ++w) {
                const char* word = kWords[rng() % 16];
                switch (rng() % 16) {
                case 0: s += "{\\b "; s += word; s += "}"; break;
                case 1: s += "{\\i\\cf2 "; s += word; s += "}"; break;
                case 2: s += "caf\\'e9"; break;
                case 3: s += "\\u8364?"; break;
                case 4: s += "{\\f2\\fs20 "; s += word; s += "}"; break;
                default: s += word; break;
                }
                s += ' ';
            }
            s += "\\par\r\n";
        }
        // Closes the group opened by "{\rtf1" at the start.
        s += "}";
        std::ofstream(Folder() / "import.rtf", std::ios::binary) << s;
        return s;
    }();
    return doc;
}

// A fresh empty document is made outside the timing each round. Reading and Finish are timed, and
// freeing the document is not. `pages` keeps the count from the last iteration.
void BM_ImportRtf(benchmark::State& state)
{
    const std::string& rtf = ImportDocument();
    std::size_t pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<TUVAset>();
        doc->NewDocument();
        state.ResumeTiming();
        RtfImportSettings settings;
        settings.read.split = true;
        TRtfImp imp(*doc, settings, nullptr, false);
        if (!imp.ImportData(rtf))
            state.SkipWithError("not read");
        imp.Finish();
        pages = imp.CreatedPages().size();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    // Bytes read across all iterations. The library turns this into bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(rtf.size()) * state.iterations());
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["MB"] = static_cast<double>(rtf.size()) / (1 << 20);
}

void BM_PandocReadRtf(benchmark::State& state)
{
    if (!HavePandoc()) {
        state.SkipWithError("pandoc is not installed");
        return;
    }
    // Called even though the string itself is unused here, because it makes sure import.rtf has
    // been written before pandoc reads it.
    const std::string& rtf = ImportDocument();
    const std::string command = "pandoc -f rtf -t plain '" + (Folder() / "import.rtf").string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("pandoc failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(rtf.size()) * state.iterations());
}

std::string Ref(int kind, int index)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "<$%02x%06x>", kind, index);
    return buf;
}

// Page i links to page (i + 1) % kExportPages, so page 9999 links back to page 0. A table index of
// 0 or more adds the table reference and its nine cells.
std::string PageText(int i, int table)
{
    std::string t = "<Z S0 >Page " + std::to_string(i) + ": <Y y1 >bold words<Y > and <Y y2 >italic words<Y > "
                    "in a paragraph of ordinary length, with a link to " + Ref(testoHtml, (i + 1) % kExportPages) +
                    "the next page<%> and &amp; an escaped character caf\xE9.";
    t += "<Z S0 A2 >A second paragraph with an " + Ref(internetLink, 0) +
         "address link<%>, <Y c0000FF >coloured text<Y > and some more words to read.";
    if (table >= 0) {
        t += "<Z S0 >" + Ref(tabellaHtml, table);
        for (int c = 0; c < 9; ++c)
            t += "<Z S1 >cell " + std::to_string(c) + "<T>";
        t += "<Z S0 >After the table.";
    }
    return t;
}

const TUVAset& ExportDocument()
{
    // Built once and shared by every iteration, so BM_ExportRtf times only the writing.
    static const std::unique_ptr<TUVAset> doc = [] {
        auto d = std::make_unique<TUVAset>();
        d->NewDocument();
        auto add = [&](int kind) {
            auto obj = TUVAoggetto::CreateCleared(d.get(), kind);
            obj->MarkInUse();
            return d->Register(std::move(obj), d->ObjectCount(kind));
        };
        TUVAoggetto* web = add(internetLink);
        web->SetCounted(5, 127, "http://example.org/");
        int tables = 0;
        for (int i = 0; i < kExportPages; ++i) {
            int table = -1;
            if (i % 10 == 0) {
                TUVAoggetto* t = add(tabellaHtml);
                records::TableRecord rec(t->Record().data());
                t->SetU8(records::TableRecord::kRows, 3);
                t->SetU8(records::TableRecord::kColumns, 3);
                for (std::size_t c = 0; c < 3; ++c) {
                    rec.SetColumnKind(c, 0);
                    rec.SetColumnWidth(c, 33);
                }
                // Tables are numbered in the order they are made, so page i with i % 10 == 0
                // refers to table i / 10. Example: page 30 refers to table 3, and 1,000 tables are
                // made in all.
                table = tables++;
            }
            // The cast expects CreateCleared to make a TUVAtesto for testoHtml.
            auto* page = static_cast<TUVAtesto*>(add(testoHtml));
            page->SetText(PageText(i, table));
        }
        return d;
    }();
    return *doc;
}

void BM_ExportRtf(benchmark::State& state)
{
    // The shared document is built as const, but the converter's LinkedUVAset takes a pointer to a
    // non-const document.
    TUVAset& doc = const_cast<TUVAset&>(ExportDocument());
    std::vector<int> pages(kExportPages);
    for (int i = 0; i < kExportPages; ++i)
        pages[static_cast<std::size_t>(i)] = i;
    // Set up once. Every iteration writes all 10,000 pages to the same export.rtf.
    TUVAtortf conv;
    conv.LinkedUVAset = &doc;
    conv.ExportFileName = (Folder() / "export.rtf").string();
    for (auto _ : state) {
        if (!conv.ExportPages(pages))
            state.SkipWithError("export failed");
    }
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(kExportPages) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_PandocWriteRtf(benchmark::State& state)
{
    if (!HavePandoc()) {
        state.SkipWithError("pandoc is not installed");
        return;
    }
    // The same pages written as Markdown: bold and italic runs, a link to the next page, an
    // address link, a 3 x 3 table on every tenth page and \newpage between pages.
    const fs::path md = Folder() / "export.md";
    {
        std::ofstream out(md);
        for (int i = 0; i < kExportPages; ++i) {
            out << "Page " << i << ": **bold words** and *italic words* in a paragraph of ordinary length, with a link "
                << "to [the next page](#p" << (i + 1) % kExportPages << ") and &amp; an escaped character café.\n\n"
                << "A second paragraph with an [address link](http://example.org/), coloured text and some more "
                   "words to read.\n\n";
            if (i % 10 == 0)
                out << "| cell 0 | cell 1 | cell 2 |\n|---|---|---|\n| cell 3 | cell 4 | cell 5 |\n"
                       "| cell 6 | cell 7 | cell 8 |\n\nAfter the table.\n\n";
            out << "\\newpage\n\n";
        }
    }
    const std::string command = "pandoc -s -f markdown -t rtf -o '" + (Folder() / "pandoc.rtf").string() + "' '" +
                                md.string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("pandoc failed");
    }
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(kExportPages) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// Registers the benchmarks during static initialization. The converter benchmarks repeat for at
// least 2 seconds, while each pandoc benchmark runs once.
const bool kRegistered = [] {
    benchmark::RegisterBenchmark("BM_ImportRtf", BM_ImportRtf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
    benchmark::RegisterBenchmark("BM_PandocReadRtf", BM_PandocReadRtf)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark("BM_ExportRtf", BM_ExportRtf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
    benchmark::RegisterBenchmark("BM_PandocWriteRtf", BM_PandocWriteRtf)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    return true;
}();

} // namespace
