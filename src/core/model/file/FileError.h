// FileError.h: a file that could not be opened, read or written, with the
// system's reason, for callers that report it in their own words (the command
// line prints "cannot open NAME: reason"; the windows keep their own texts).
#pragma once

#include <string>

namespace quor {

struct FileError {
    std::string path;     // the file concerned
    std::string reason;   // strerror text, or what else was wrong with the file

    bool Failed() const { return !reason.empty(); }
};

// The system's text for an errno value ("No space left on device").
std::string SystemReason(int errorNumber);

} // namespace quor
