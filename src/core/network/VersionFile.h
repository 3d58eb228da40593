// VersionFile.h: the small HTML file, kept beside a published site, that
// records which revision of the hypertext the site was published from.
//
// Compatibility: the name, the content and the "<!--VER=n-->" marker are read
// back by every earlier release; keep them byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quor {

// Lower-cased export prefix + "_ver.html".
std::string VersionFileName(std::string_view exportPrefix);

// The file's bytes for revision `revision` of the hypertext kept at `hypertextPath`.
std::string VersionFileText(std::string_view hypertextPath, int revision);

// The revision recorded in a downloaded version file: the first line holding
// "<!--VER=" whose text up to the next "-->" is a whole number; nullopt when none.
std::optional<int> ParseVersionFile(std::string_view text);

} // namespace quor
