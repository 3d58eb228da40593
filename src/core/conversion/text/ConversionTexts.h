// ConversionTexts.h: the messages that the text and RTF converters share.
#pragma once

#include <string_view>

namespace quor {

// Shown, followed by the file name, when an export file cannot be written.
inline constexpr std::string_view kErrorWritingFile = "Error writing file ";
// Shown when files could not be imported; their names follow, one per line.
inline constexpr std::string_view kImportProblems =
    "Problems reading files to import. Be sure they aren't in use by another application.\r\n";
// Shown when a file to import does not fit in memory.
inline constexpr std::string_view kImportOutOfMemory =
    "Out of memory reading file. To read file, try to divide text in 2 or 3 chapter, then save it separately.";

} // namespace quor
