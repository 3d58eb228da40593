// CommandLine.cpp: the start-up command line.
#include "core/shell/navigation/CommandLine.h"

#include <cctype>

namespace quor {

// Empty args give the default request: no action, no file.
CommandLineRequest ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLineRequest r;
    if (args.empty())
        return r;
    // Only a first argument longer than "/" and beginning with it can be a switch. It is compared
    // case-insensitively: "/print" and "/PRINT" both give Print.
    std::string sw = args[0].size() > 1 && args[0][0] == '/' ? args[0].substr(1) : std::string();
    for (char& c : sw)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Paths begin with "/" here too: only the four switch names are switches.
    if (sw == "PRINT" || sw == "PQUOR" || sw == "PFTP" || sw == "INIT") {
        if (sw == "PRINT")
            r.action = StartAction::Print;
        else if (sw == "PQUOR")
            r.action = StartAction::PublishQuor;
        else if (sw == "PFTP")
            r.action = StartAction::PublishFtp;
        else if (sw == "INIT")
            r.init = true;
        // A switch takes just the next argument as its file. Any further arguments are ignored.
        if (args.size() > 1)
            r.file = args[1];
        return r;
    }
    // With no switch, all arguments are joined with single spaces, rebuilding a path split at its
    // spaces: {"/home/x", "y"} gives "/home/x y".
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            r.file += ' ';
        r.file += args[i];
    }
    return r;
}

} // namespace quor
