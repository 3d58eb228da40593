// HtmlImportBench.cpp: speed of the HTML import.
//  - Imports a generated site of linked pages (about 20 KB of HTML each:
//    navigation links, headings, paragraphs with inline formatting, entities
//    and UTF-8 text, lists, a table every tenth paragraph, a shared picture
//    and style sheet) into a new hypertext, joining the links: megabytes of
//    HTML per second at three sizes, so that the growth with the site can be
//    read (the rate must stay about the same).
//  - In the same run, pandoc (when installed) converts the same files of the
//    largest site to plain text: its megabytes per second.
// The default sizes are 500, 1,000 and 2,000 pages (about 40 MB).
#include "core/conversion/htmlimport/HtmlImporter.h"
#include "core/model/TUVAset.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/pictures/TUVApicture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace quor;

// One generated site, made once per size and kept until exit; `files` holds page0.html first, in
// page order, and `bytes` counts only the HTML, not the style sheet or picture, so the rates below
// are HTML megabytes.
struct Site {
    fs::path folder;
    std::vector<std::string> files;   // the start page first
    std::size_t bytes = 0;
};

std::string PageHtml(int i, int pages)
{
    // Wraps any page number, even a negative one, into 0..pages-1: with pages = 500, k = 503 gives
    // page3.html. The link target i * 7 + j can run far past the last page, so the wrap is needed.
    auto page = [&](int k) { return "page" + std::to_string(((k % pages) + pages) % pages) + ".html"; };
    std::string h;
    // Room for the whole page up front, which comes to about 20 KB, so the string is not grown
    // again and again while appending.
    h.reserve(24000);
    h += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Page " + std::to_string(i) +
         " \xE2\x80\x94 generated</title>\n<meta name=\"keywords\" content=\"bench, page " + std::to_string(i) +
         "\">\n<link rel=\"stylesheet\" href=\"site.css\">\n<script>var page = " + std::to_string(i) +
         ";</script>\n</head>\n<body>\n<header><nav>\n";
    // Ten navigation links to the following pages, wrapping at the end: page 498 of 500 links
    // pages 499, 0, 1, … 8.
    for (int k = 1; k <= 10; ++k)
        h += "  <a href=\"" + page(i + k) + "\">Page " + std::to_string((i + k) % pages) + "</a> |\n";
    h += "</nav></header>\n<main>\n<h1>Page " + std::to_string(i) + "</h1>\n";
    // Per page: 48 paragraphs, a 3 x 3 table after paragraphs 9, 19, 29 and 39, a list after 6,
    // 13, 20, 27, 34 and 41, and the shared picture after 14, 29 and 44.
    for (int j = 0; j < 48; ++j) {
        h += "<p>Paragraph " + std::to_string(j) + " of page " + std::to_string(i) +
             ": <b>bold words</b>, <i>italic words</i>, <a href=\"" + page(i * 7 + j) +
             "\">a link to another page</a>, caf&eacute; &amp; cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e, "
             "\xE2\x80\x9Cquoted words\xE2\x80\x9D, <span style=\"color:#c00\">coloured text</span> and more "
             "ordinary words to make the paragraph as long as real ones are,\n    running over a line break in the "
             "source and on to its end.</p>\n";
        if (j % 10 == 9) {
            h += "<table border=\"1\" width=\"80%\">\n";
            for (int r = 0; r < 3; ++r) {
                h += "<tr>";
                for (int c = 0; c < 3; ++c)
                    h += "<td>cell " + std::to_string(r) + "," + std::to_string(c) + "</td>";
                h += "</tr>\n";
            }
            h += "</table>\n";
        }
        // The first list item leaves out its end tag, which HTML allows, so the importer must
        // close it itself.
        if (j % 7 == 6)
            h += "<ul>\n  <li>First point of the list\n  <li>Second point, with <em>emphasis</em></li>\n</ul>\n";
        if (j % 15 == 14)
            h += "<p><img src=\"logo.gif\" alt=\"logo\" width=\"40\" height=\"30\"></p>\n";
    }
    h += "</main>\n<footer><p>Footer &copy; 2024 <a href=\"http://example.org/\">example.org</a></p></footer>\n"
         "</body>\n</html>\n";
    return h;
}

// Keyed by page count, so each size is generated once and shared: BM_ImportSite and
// BM_PandocPlainText both read the 2,000-page site.
std::map<int, Site>& Sites()
{
    static std::map<int, Site> sites;
    return sites;
}

// std::map keeps its nodes in place when others are added, so references returned earlier stay
// valid.
const Site& GeneratedSite(int pages)
{
    std::map<int, Site>& sites = Sites();
    auto it = sites.find(pages);
    if (it != sites.end())
        return it->second;
    Site s;
    std::random_device rd;
    // The random suffix keeps separate runs, or sizes made in the same run, from writing into the
    // same folder.
    s.folder = fs::temp_directory_path() / ("quor-bench-import-" + std::to_string(pages) + "-" + std::to_string(rd()));
    fs::create_directories(s.folder);
    for (int i = 0; i < pages; ++i) {
        const std::string html = PageHtml(i, pages);
        const fs::path file = s.folder / ("page" + std::to_string(i) + ".html");
        std::ofstream(file, std::ios::binary) << html;
        s.files.push_back(file.string());
        s.bytes += html.size();
    }
    std::ofstream(s.folder / "site.css") << "body { font-family: sans-serif; }\np { margin: 0 0 1em; }\n";
    // An 8 x 6 picture of one colour, saved as the logo.gif that the pages' img tags name.
    TUVApicture logo(PictureFormat::None, 8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            logo.SetPixel(x, y, 0x3366CCFF);
    std::vector<std::uint8_t> gif;
    std::string error;
    EncodeGif(logo, gif, error);
    std::ofstream(s.folder / "logo.gif", std::ios::binary).write(reinterpret_cast<const char*>(gif.data()),
                                                                  static_cast<std::streamsize>(gif.size()));
    return sites.emplace(pages, std::move(s)).first->second;
}

// The sites this run made.
void RemoveSites()
{
    // The error_code overload, so a folder that cannot be removed at exit does not throw.
    std::error_code ec;
    for (const auto& [pages, site] : Sites())
        fs::remove_all(site.folder, ec);
}

// Only ImportFiles is timed: making the empty hypertext and picture store before it, and
// destroying them after it, run with the timer paused.
void BM_ImportSite(benchmark::State& state)
{
    const Site& site = GeneratedSite(static_cast<int>(state.range(0)));
    std::size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<TUVAset>();
        doc->NewDocument();
        auto pictures = std::make_unique<PictureStore>(*doc);
        htmlimport::HtmlImporter importer(*doc, *pictures);
        importer.Options.reportProblems = false;
        state.ResumeTiming();
        const htmlimport::HtmlImportResult result = importer.ImportFiles(site.files, true);
        made = result.pages.size();
        state.PauseTiming();
        // The picture store goes first, before the hypertext it was made from.
        pictures.reset();
        doc.reset();
        state.ResumeTiming();
    }
    // Checks only the page count of the last run.
    if (made != site.files.size())
        state.SkipWithError("not every page was made");
    const double runs = static_cast<double>(state.iterations());
    // kIsRate divides by the elapsed time: 40 MB imported 3 times in 6 s gives 20 MB per second.
    state.counters["MB_per_second"] =
        benchmark::Counter(static_cast<double>(site.bytes) / 1e6 * runs, benchmark::Counter::kIsRate);
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(site.files.size()) * runs, benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(site.bytes) / 1e6;
}

void BM_PandocPlainText(benchmark::State& state)
{
    // The shell's command -v exits nonzero when pandoc is not on the path.
    if (std::system("command -v pandoc >/dev/null 2>&1") != 0) {
        state.SkipWithError("pandoc is not installed");
        return;
    }
    const Site& site = GeneratedSite(static_cast<int>(state.range(0)));
    // One pandoc process per 100 files, each converting its files to plain text.
    std::vector<std::string> commands;
    // Batches of 100 files: 2,000 pages give 20 commands; std::min cuts a shorter last batch.
    for (std::size_t first = 0; first < site.files.size(); first += 100) {
        std::string command = "pandoc -f html -t plain -o /dev/null";
        for (std::size_t k = first; k < std::min(first + 100, site.files.size()); ++k)
            command += " '" + site.files[k] + "'";
        commands.push_back(command + " 2>/dev/null");
    }
    for (auto _ : state) {
        for (const std::string& command : commands) {
            if (std::system(command.c_str()) != 0) {
                state.SkipWithError("pandoc failed");
                return;
            }
        }
    }
    state.counters["MB_per_second"] = benchmark::Counter(
        static_cast<double>(site.bytes) / 1e6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(site.bytes) / 1e6;
}

// Registered during static initialisation; pandoc runs only on the largest site and once. The
// generated folders are removed at exit, after every benchmark has run.
const bool kRegistered = [] {
    for (int n : {500, 1000, 2000})
        benchmark::RegisterBenchmark("BM_ImportSite", BM_ImportSite)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_PandocPlainText", BM_PandocPlainText)
        ->Arg(2000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    std::atexit(RemoveSites);
    return true;
}();

} // namespace
