// StartChecks.h: what the quor program decides before it starts the editor:
// whether its arguments ask for the editor at all, and whether there is a
// display to show it on. Qt aborts the process when its platform cannot start,
// so these are decided here, with a message and an exit status.
#pragma once

#include <string>
#include <vector>

namespace quor::app {

// Arguments (after the program name) the editor accepts: none, a switch or
// an absolute path ("/..."), an existing file or folder entry (the arguments
// joined with blanks, as the editor joins them, or the first alone), or a name
// ending in ".uva" (the editor says it is not found and opens the last file).
// Anything else, a mistyped command for one, is a usage error.
bool EditorAcceptsArguments(const std::vector<std::string>& args);

// Whether Qt can show windows: one of the platforms asked for (by "-platform"
// or QT_QPA_PLATFORM) needs no display (offscreen, minimal, eglfs, ...), or
// its display is set (DISPLAY for xcb, WAYLAND_DISPLAY for wayland); with no
// platform asked for, either display. `platformArgument` is the value of a
// "-platform" argument, empty when none.
bool DisplayAvailable(const std::string& platformArgument);

} // namespace quor::app
