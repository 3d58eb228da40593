/*
 * Decides, from the arguments and the environment alone, whether the program should start its
 * editor and whether a Qt platform can show it. EditorAcceptsArguments checks the file system with
 * lstat to accept names that exist. DisplayAvailable walks the semicolon-separated platform list
 * and accepts the first platform that needs no display, whose display variable is set, or that it
 * does not judge. Neither function keeps any state.
 */
#include "StartChecks.h"

#include <cctype>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

namespace quor::app {

namespace {

// There is something under this name, even a link that leads nowhere.
bool Present(const std::string& name)
{
    // lstat, not stat, is used so a dangling symbolic link still counts as present. An empty name
    // never does.
    struct stat st {};
    return !name.empty() && ::lstat(name.c_str(), &st) == 0;
}

bool EndsWithUva(const std::string& name)
{
    if (name.size() < 4)
        return false;
    // The comparison ignores case, so "BOOK.UVA" and "book.Uva" both pass. A name shorter than
    // four characters never does.
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".uva";
}

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Qt platforms that draw without a display server.
bool Displayless(std::string_view platform)
{
    // Options after ':' are dropped before matching.
    const std::string_view name = platform.substr(0, platform.find(':'));   // "offscreen:opt=..."
    for (std::string_view p : {"offscreen", "minimal", "minimalegl", "eglfs", "linuxfb", "vnc", "vkkhrdisplay"}) {
        if (name == p)
            return true;
    }
    return false;
}

} // namespace

bool EditorAcceptsArguments(const std::vector<std::string>& args)
{
    if (args.empty())
        return true;
    const std::string& first = args.front();
    // A leading "/" covers both the editor's switches such as /PRINT and absolute paths. A leading
    // "-" is rejected, and main does not call this function when a -platform value was found.
    if (first.starts_with("/"))
        return true;
    if (first.starts_with("-"))
        return false;
    std::string joined;
    for (const auto& a : args)
        joined += (joined.empty() ? "" : " ") + a;
    // For example, the arguments "my" and "book.uva" join to "my book.uva", which matches a file
    // name with a blank that the shell split.
    return Present(first) || Present(joined) || EndsWithUva(joined);
}

bool DisplayAvailable(const std::string& platformArgument)
{
    const bool x11 = !Env("DISPLAY").empty();
    const bool wayland = !Env("WAYLAND_DISPLAY").empty();
    // QT_QPA_PLATFORM may list platforms to try in turn ("wayland;xcb").
    const std::string platforms = platformArgument.empty() ? Env("QT_QPA_PLATFORM") : platformArgument;
    if (platforms.empty())
        return x11 || wayland;
    std::string_view rest = platforms;
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view platform = rest.substr(0, semicolon);
        if (Displayless(platform))
            return true;
        // Empty entries, as in "xcb;;", are skipped. For "wayland;xcb" with only DISPLAY set,
        // wayland fails and xcb succeeds.
        if (platform.starts_with("xcb") ? x11 : platform.starts_with("wayland") ? wayland : !platform.empty())
            return true;   // its display is there, or a platform not judged here
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    }
    return false;
}

} // namespace quor::app
