// RtfTextCommands.cpp: export-rtf, export-text, import-rtf, import-text.
#include "RtfTextCommands.h"

#include "CommandLineMessages.h"

#include "core/conversion/rtf/TUVAtortf.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "core/model/HeaderLayout.h"
#include "core/model/ObjectKind.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace quor::app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kExportRtfUsage = "export-rtf FILE.uva OUT.rtf [--per-page DIR]";
constexpr const char* kExportTextUsage = "export-text FILE.uva OUT.txt";
constexpr const char* kImportRtfUsage = "import-rtf IN.rtf... OUT.uva [--split-headings]";
constexpr const char* kImportTextUsage = "import-text IN.txt... OUT.uva";

// The command line's messages, with the large-file question answered Yes:
// an unattended export goes on with every page.
class ExportMessages : public CommandLineMessages {
public:
    using CommandLineMessages::CommandLineMessages;
    Answer Show(MessageKind kind, std::string_view text) override
    {
        if (kind == MessageKind::YesNo && text == kLargeRtfQuestion) {
            QueueAnswer(Answer::Yes);
            return RecordingMessages::Show(kind, text);
        }
        return CommandLineMessages::Show(kind, text);
    }
};

int Usage(const std::string& error, const char* usage)
{
    std::fprintf(stderr, "quor: %s\nUsage: quor %s\n", error.c_str(), usage);
    return 2;
}

bool HasExtension(const std::string& path, std::string_view ext)
{
    std::string e = fs::path(path).extension().string();
    for (char& c : e)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == ext;
}

// Every page of the hypertext, in index order, brought to the current markup
// first (the export dialog's phase 0).
std::vector<int> AllPages(TUVAset& doc)
{
    std::vector<int> pages;
    for (int i = 0; i < doc.ObjectCount(testoHtml); ++i) {
        if (TUVAtesto* p = doc.GetPage(i); p && !p->IsDeleted()) {
            UpgradeLegacyPageText(*p);
            pages.push_back(i);
        }
    }
    return pages;
}

bool Load(TUVAset& doc, const std::string& file)
{
    if (doc.LoadFromFile(file))
        return true;
    for (const auto& line : doc.Errors())
        std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(line).c_str());
    std::fprintf(stderr, "quor: cannot load %s\n", file.c_str());
    return false;
}

int PixelsPerInch(const TUVAset& doc)
{
    const int ppi = header::PixelsPerInch(doc.Header());
    return ppi > 0 ? ppi : 96;
}

void PrintFiles(const std::vector<std::string>& files)
{
    for (const auto& f : files)
        std::printf("%s\n", f.c_str());
    std::fflush(stdout);
}

bool HasErrors(const RecordingMessages& messages)
{
    for (const auto& m : messages.Messages())
        if (m.kind == MessageKind::Error || m.kind == MessageKind::Warning)
            return true;
    return false;
}

struct ImportArgs {
    std::vector<std::string> inputs;
    std::string output;
    bool splitHeadings = false;
};

std::optional<ImportArgs> ParseImport(const std::vector<std::string>& args, bool rtf, std::string& error)
{
    ImportArgs a;
    std::vector<std::string> paths;
    for (const auto& arg : args) {
        if (rtf && arg == "--split-headings") {
            a.splitHeadings = true;
        } else if (arg.starts_with("--")) {
            error = "unknown option " + arg;
            return std::nullopt;
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() < 2) {
        error = "input files and OUT.uva are needed";
        return std::nullopt;
    }
    a.output = paths.back();
    paths.pop_back();
    a.inputs = std::move(paths);
    return a;
}

// Makes a new hypertext from the inputs with `import` and saves it.
template <class ImportFn>
int RunImport(const ImportArgs& a, bool answerYes, ImportFn import)
{
    std::error_code ec;
    if (fs::exists(a.output, ec) && !answerYes) {
        std::fprintf(stderr, "quor: %s exists; use --yes to replace it\n", a.output.c_str());
        return 1;
    }
    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    doc.NewDocument();
    const std::vector<int> created = import(doc);
    if (!doc.SaveToFile(a.output, 2)) {
        for (const auto& line : doc.Errors())
            std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(line).c_str());
        return 1;
    }
    for (const int page : created)
        std::printf("%s page %d\n", a.output.c_str(), page);
    std::fflush(stdout);
    return created.empty() || HasErrors(messages) ? 1 : 0;
}

} // namespace

int RunExportRtf(const std::vector<std::string>& args, bool answerYes)
{
    std::vector<std::string> paths;
    std::string perPage;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--per-page" || args[i].starts_with("--per-page=")) {
            if (const std::size_t eq = args[i].find('='); eq != std::string::npos)
                perPage = args[i].substr(eq + 1);
            else if (i + 1 < args.size())
                perPage = args[++i];
            if (perPage.empty())
                return Usage("--per-page needs a folder", kExportRtfUsage);
        } else if (args[i].starts_with("--")) {
            return Usage("unknown option " + args[i], kExportRtfUsage);
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.empty() || paths.size() > 2 || (paths.size() == 1 && perPage.empty()))
        return Usage("FILE.uva and OUT.rtf (or --per-page DIR) are needed", kExportRtfUsage);

    ExportMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    if (!Load(doc, paths[0]))
        return 1;
    TUVAtortf conv;
    conv.LinkedUVAset = &doc;
    conv.PixelsPerInch = PixelsPerInch(doc);
    const std::vector<int> pages = AllPages(doc);
    bool ok = true;
    if (paths.size() == 2) {
        const std::string& out = paths[1];
        conv.ExportPath = fs::path(out).parent_path().string();
        conv.ExportFileName = out;
        ok = HasExtension(out, ".doc") ? conv.ExportDoc(out, pages) : conv.ExportPages(pages);
        PrintFiles(conv.WrittenFiles());
    }
    if (!perPage.empty()) {
        std::error_code ec;
        fs::create_directories(perPage, ec);
        conv.ExportPath = perPage;
        ok = conv.ExportEachPage(perPage, pages) && ok;
        PrintFiles(conv.WrittenFiles());
    }
    return ok ? 0 : 1;
}

int RunExportText(const std::vector<std::string>& args, bool answerYes)
{
    for (const auto& a : args)
        if (a.starts_with("--"))
            return Usage("unknown option " + a, kExportTextUsage);
    if (args.size() != 2)
        return Usage("FILE.uva and OUT.txt are needed", kExportTextUsage);
    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    if (!Load(doc, args[0]))
        return 1;
    TUVAtoTxt conv;
    conv.LinkedUVAset = &doc;
    conv.ExportPath = fs::path(args[1]).parent_path().string();
    conv.ExportFileName = args[1];
    const bool ok = conv.ExportPages(AllPages(doc));
    PrintFiles(conv.WrittenFiles());
    return ok ? 0 : 1;
}

int RunImportRtf(const std::vector<std::string>& args, bool answerYes)
{
    std::string error;
    const auto a = ParseImport(args, true, error);
    if (!a)
        return Usage(error, kImportRtfUsage);
    return RunImport(*a, answerYes, [&a](TUVAset& doc) {
        TUVAtortf conv;
        conv.LinkedUVAset = &doc;
        conv.PixelsPerInch = PixelsPerInch(doc);
        conv.SplitByHeadings = a->splitHeadings;
        std::vector<std::string> rtf, docs;
        for (const auto& in : a->inputs)
            (HasExtension(in, ".doc") || HasExtension(in, ".wri") ? docs : rtf).push_back(in);
        std::vector<int> created;
        if (!rtf.empty()) {
            conv.ImportFiles(rtf, true);
            created = conv.CreatedPages();
        }
        if (!docs.empty()) {
            conv.ImportDocFiles(docs, true);
            created.insert(created.end(), conv.CreatedPages().begin(), conv.CreatedPages().end());
        }
        return created;
    });
}

int RunImportText(const std::vector<std::string>& args, bool answerYes)
{
    std::string error;
    const auto a = ParseImport(args, false, error);
    if (!a)
        return Usage(error, kImportTextUsage);
    return RunImport(*a, answerYes, [&a](TUVAset& doc) {
        TUVAtoTxt conv;
        conv.LinkedUVAset = &doc;
        const int before = doc.ObjectCount(testoHtml);
        conv.ImportFiles(a->inputs, false);
        std::vector<int> created;
        for (int i = before; i < doc.ObjectCount(testoHtml); ++i)
            created.push_back(i);
        return created;
    });
}

} // namespace quor::app
