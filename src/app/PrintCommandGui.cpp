// PrintCommandGui.cpp: quor print.
#include "PrintCommandGui.h"

#include "CommandLineMessages.h"

#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/printing/PrintJob.h"
#include "gui/printing/QtPrintCanvas.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace quor::app {

namespace {

int Usage(const std::string& error)
{
    std::fprintf(stderr, "quor: %s\nUsage: quor %s\n", error.c_str(), kPrintUsage);
    return 2;
}

std::optional<int> Number(std::string_view s)
{
    int v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

// "L,T,R,B" in millimetres (decimals allowed) to hundredths of a millimetre.
std::optional<PrintMargins> ParseMargins(const std::string& text)
{
    double v[4];
    std::size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', pos);
        if ((i < 3) != (comma != std::string::npos))
            return std::nullopt;
        const std::string item = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        char* end = nullptr;
        v[i] = std::strtod(item.c_str(), &end);
        if (item.empty() || !end || *end != '\0' || !std::isfinite(v[i]) || v[i] < 0 || v[i] > 10000)
            return std::nullopt;
        pos = comma + 1;
    }
    PrintMargins m;
    m.left = static_cast<int>(std::lround(v[0] * 100));
    m.top = static_cast<int>(std::lround(v[1] * 100));
    m.right = static_cast<int>(std::lround(v[2] * 100));
    m.bottom = static_cast<int>(std::lround(v[3] * 100));
    return m;
}

const char* OutcomeText(PrintOutcome o)
{
    switch (o) {
    case PrintOutcome::Printed: return "printed";
    case PrintOutcome::NoPage: return "no such page";
    case PrintOutcome::Version1Text: return "text in the old form, not printed";
    case PrintOutcome::NoRoom: return "no room inside the margins";
    case PrintOutcome::DeviceFailed: return "the device refused it";
    }
    return "";
}

} // namespace

int RunPrint(const std::vector<std::string>& args, bool answerYes)
{
    std::vector<std::string> paths;
    std::string queue;
    bool toPrinter = false;
    std::optional<std::vector<int>> pages;
    PrintChoices choices;
    int ppi = 1200;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (a == "--printer") {
            const auto v = value();
            if (!v || v->empty())
                return Usage("--printer needs a queue name");
            queue = *v;
            toPrinter = true;
        } else if (a == "--pages") {
            const auto v = value();
            pages = v ? PrintJob::ParsePageList(*v) : std::nullopt;
            if (!pages)
                return Usage("--pages needs a list of page numbers such as 3,0,2 or 1-4");
        } else if (a == "--backgrounds") {
            choices.backgrounds = true;
        } else if (a == "--table-backgrounds") {
            choices.tableBackgrounds = true;
        } else if (a == "--image-scale") {
            const auto v = value();
            const auto n = v ? Number(*v) : std::nullopt;
            if (!n)
                return Usage("--image-scale needs a number (20 to 20000)");
            choices.imageScale = ClampImageScale(*n);
        } else if (a == "--margins") {
            const auto v = value();
            const auto m = v ? ParseMargins(*v) : std::nullopt;
            if (!m)
                return Usage("--margins needs four lengths in millimetres: L,T,R,B");
            choices.margins = *m;
        } else if (a == "--ppi") {
            const auto v = value();
            const auto n = v ? Number(*v) : std::nullopt;
            if (!n || *n < 36 || *n > 4800)
                return Usage("--ppi needs a resolution from 36 to 4800");
            ppi = *n;
        } else if (a.starts_with("--")) {
            return Usage("unknown option " + a);
        } else {
            paths.push_back(a);
        }
    }
    if (paths.size() != (toPrinter ? 1u : 2u))
        return Usage(toPrinter ? "FILE.uva is needed" : "FILE.uva and OUT.pdf are needed");

    // Fonts and painting need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quor";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    if (!doc.LoadFromFile(paths[0])) {
        for (const auto& line : doc.Errors())
            std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(line).c_str());
        std::fprintf(stderr, "quor: cannot load %s\n", paths[0].c_str());
        return 1;
    }
    const std::vector<int> list = pages ? *pages : PrintJob::DefaultPages(doc);
    if (list.empty()) {
        std::fprintf(stderr, "quor: the hypertext has no page to print\n");
        return 1;
    }

    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QtPrintCanvas> canvas;
    if (toPrinter) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(queue));
        if (info.isNull()) {
            std::fprintf(stderr, "quor: no printer queue named %s\n", queue.c_str());
            return 1;
        }
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer->setResolution(ppi);
        canvas = std::make_unique<QtPrintCanvas>(*printer);
    } else {
        writer = std::make_unique<QPdfWriter>(QString::fromStdString(paths[1]));
        writer->setResolution(ppi);
        writer->setPageSize(QPageSize(QPageSize::A4));
        writer->setCreator(QStringLiteral("Quor"));
        canvas = std::make_unique<QtPrintCanvas>(*writer);
    }

    const PrintJobResult result =
        PrintJob::Run(doc, *canvas, messages, list, choices, [&](const PageOutcome& o) {
            const TUVAtesto* page = doc.GetPage(o.page);
            const std::string title = page && !page->IsDeleted() ? CommandLineMessages::OneLine(page->Title()) : "";
            if (o.outcome == PrintOutcome::Printed)
                std::printf("page %d \"%s\": %d sheet%s\n", o.page, title.c_str(), o.sheets, o.sheets == 1 ? "" : "s");
            else
                std::printf("page %d: %s\n", o.page, OutcomeText(o.outcome));
            std::fflush(stdout);
        });
    if (!result.started) {
        std::fprintf(stderr, "quor: nothing printed\n");
        return 1;
    }
    if (!result.ok)
        return 1;
    return 0;
}

} // namespace quor::app
