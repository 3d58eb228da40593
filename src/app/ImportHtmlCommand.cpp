// ImportHtmlCommand.cpp: quor import-html.
#include "ImportHtmlCommand.h"

#include "CommandLineMessages.h"

#include "core/base/Cp1252.h"
#include "core/conversion/htmlimport/HtmlImporter.h"
#include "core/model/TUVAset.h"
#include "core/model/pictures/PictureStore.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace quor::app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "import-html START.html OUT.uva [--follow-links] [--levels N] [--into EXISTING.uva]";

void PrintLines(const std::vector<std::string>& lines)
{
    for (const auto& line : lines)
        std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(line).c_str());
}

} // namespace

std::optional<ImportHtmlOptions> ParseImportHtmlArgs(const std::vector<std::string>& args, std::string& error)
{
    ImportHtmlOptions o;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--follow-links") {
            o.followLinks = true;
            continue;
        }
        const bool levels = a == "--levels" || a.starts_with("--levels=");
        const bool into = a == "--into" || a.starts_with("--into=");
        if (levels || into) {
            std::string value;
            if (const std::size_t eq = a.find('='); eq != std::string::npos) {
                value = a.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                error = a + " needs a value";
                return std::nullopt;
            }
            if (into) {
                if (value.empty()) {
                    error = "--into needs a file";
                    return std::nullopt;
                }
                o.into = value;
            } else {
                int n = 0;
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                if (ec != std::errc() || end != value.data() + value.size() || n < 0 ||
                    n > htmlimport::HtmlImportOptions::kMaxLevels) {
                    error = "bad number of levels: " + value;
                    return std::nullopt;
                }
                o.levels = n;
            }
            continue;
        }
        if (a.starts_with("--")) {
            error = "unknown option " + a;
            return std::nullopt;
        }
        paths.push_back(a);
    }
    if (paths.size() != 2) {
        error = "START.html and OUT.uva are needed";
        return std::nullopt;
    }
    o.start = paths[0];
    o.out = paths[1];
    return o;
}

int RunImportHtml(const std::vector<std::string>& args, bool answerYes)
{
    std::string error;
    const auto options = ParseImportHtmlArgs(args, error);
    if (!options) {
        std::fprintf(stderr, "quor: %s\nUsage: quor %s\n", error.c_str(), kUsage);
        return 2;
    }
    std::error_code ec;
    const bool outExists = fs::exists(options->out, ec);
    const bool outIsInto = options->into && outExists && fs::equivalent(*options->into, options->out, ec);
    if (outExists && !answerYes && !outIsInto) {
        std::fprintf(stderr, "quor: %s exists; give --yes to replace it\n", options->out.c_str());
        return 1;
    }
    if (!fs::is_regular_file(options->start, ec)) {
        std::fprintf(stderr, "quor: cannot read %s\n", options->start.c_str());
        return 1;
    }

    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    if (options->into) {
        if (!doc.LoadFromFile(*options->into)) {
            PrintLines(doc.Errors());
            std::fprintf(stderr, "quor: cannot load %s\n", options->into->c_str());
            return 1;
        }
    } else {
        doc.NewDocument();
    }

    PictureStore pictures(doc);
    htmlimport::HtmlImporter importer(doc, pictures);
    importer.Messages = &messages;
    importer.Options.levels = options->levels;
    importer.Options.reportProblems = false;
    const htmlimport::HtmlImportResult result =
        options->followLinks ? importer.ImportSite(options->start) : importer.ImportFiles({options->start});
    PrintLines(result.problems);
    if (result.lostCharacters > 0)
        std::fprintf(stderr, "%d characters could not be kept in Windows-1252 and became \"?\"\n", result.lostCharacters);
    if (result.pages.empty()) {
        std::fprintf(stderr, "quor: no page imported from %s\n", options->start.c_str());
        return 1;
    }
    if (!doc.SaveToFile(options->out, 2)) {
        PrintLines(doc.Errors());
        std::fprintf(stderr, "quor: cannot save %s\n", options->out.c_str());
        return 1;
    }
    for (const auto& page : result.pages)
        std::printf("%d %s\n", page.index, Cp1252ToUtf8(page.file).c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace quor::app
