// PrintCommandGui.h: quor print: hypertext pages to a PDF file or a printer
// queue, laid out and paginated as the editor prints them, on Qt's offscreen
// platform.
#pragma once

#include <string>
#include <vector>

namespace quor::app {

inline constexpr const char* kPrintUsage =
    "print FILE.uva OUT.pdf|--printer QUEUE [--pages LIST] [--backgrounds] [--table-backgrounds] "
    "[--image-scale N] [--margins L,T,R,B (mm)] [--ppi N]";

int RunPrint(const std::vector<std::string>& args, bool answerYes);

} // namespace quor::app
