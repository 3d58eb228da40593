// FtpListParser.h: folder listings as servers send them: machine listings
// (MLSD facts) and the human LIST formats (Unix "ls -l" and MS-DOS style).
// Input comes from the network: lines of any length or shape give entries or
// are skipped, never a crash; sizes that do not parse count as 0.
#pragma once

#include "core/network/IFtpSession.h"

#include <string_view>
#include <vector>

namespace quor {

// Parses a whole MLSD reply body; "." and ".." (cdir, pdir) are left out.
std::vector<FtpEntry> ParseMlsd(std::string_view body);
// Parses a whole LIST reply body; lines it does not understand ("total 12") are skipped.
std::vector<FtpEntry> ParseList(std::string_view body);

} // namespace quor
