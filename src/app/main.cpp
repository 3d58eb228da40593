// main.cpp: the quor program. Headless commands run without a display; anything
// else starts the editor.
#include "HeadlessCommands.h"
#include "StartChecks.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef QUOR_HAVE_GUI
int RunGui(int argc, char** argv);   // GuiMain.cpp
#endif

namespace {

void PrintUsage(std::FILE* to)
{
    // The command lines come from the Commands() table, so every command listed there appears in
    // the help.
    std::fprintf(to, "Usage: quor [FILE.uva | /PRINT FILE | /PQUOR FILE | /PFTP FILE | /INIT]\n");
    std::fprintf(to, "       quor COMMAND [--yes] ARGS...\n\nCommands:\n");
    for (const auto& c : quor::app::Commands())
        std::fprintf(to, "  %s %s\n", c.name, c.usage);
    std::fprintf(to, "  --version\n  --help\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2) {
        const std::string first = argv[1];
        // --version and --help are checked before the command table is searched, so they win over
        // any command with the same name.
        if (first == "--version" || first == "-v") {
            std::printf("Quor %s\n", QUOR_VERSION);
            return 0;
        }
        if (first == "--help" || first == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        // --yes is removed from the arguments wherever it stands. Commands see only their own
        // arguments plus the answerYes flag.
        if (const auto* cmd = quor::app::FindCommand(first)) {
            std::vector<std::string> args;
            bool yes = false;
            for (int i = 2; i < argc; ++i) {
                if (std::strcmp(argv[i], "--yes") == 0)
                    yes = true;
                else
                    args.emplace_back(argv[i]);
            }
            return cmd->run(args, yes);
        }
    }
#ifdef QUOR_HAVE_GUI
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string platform;
    // The last -platform that has a value wins. Qt still receives it, because RunGui gets the
    // unchanged argv.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "-platform")
            platform = args[i + 1];
    }
    // When -platform is given the arguments are not checked, since EditorAcceptsArguments rejects
    // anything starting with "-". args is never empty here because an empty list is always
    // accepted.
    if (platform.empty() && !quor::app::EditorAcceptsArguments(args)) {
        std::fprintf(stderr, "quor: \"%s\" is no command and no file.\n", args.front().c_str());
        PrintUsage(stderr);
        return 2;
    }
    // This is checked before RunGui so that a missing display gives this message and exit 1,
    // instead of Qt aborting the process.
    if (!quor::app::DisplayAvailable(platform)) {
        std::fprintf(stderr, "quor: cannot open the editor: no display to show it on (set DISPLAY or "
                             "WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen). The commands of quor --help need "
                             "no display.\n");
        return 1;
    }
    return RunGui(argc, argv);
#else
    std::fprintf(stderr, "quor: this build has no editor; use a command.\n");
    PrintUsage(stderr);
    return 2;
#endif
}
