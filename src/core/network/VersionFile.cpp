/*
 * Builds and reads back the version file kept beside a published site. VersionFileName and
 * VersionFileText produce its name and bytes. ParseVersionFile scans downloaded text line by line
 * for the revision marker that VersionFileText writes.
 */
#include "core/network/VersionFile.h"

#include "core/model/AnsiCase.h"

#include <charconv>

namespace quor {

std::string VersionFileName(std::string_view exportPrefix)
{
    return AnsiLower(exportPrefix) + "_ver.html";
}

std::string VersionFileText(std::string_view hypertextPath, int revision)
{
    // The revision appears twice: once in the readable "Version" line and once in the marker,
    // which is what ParseVersionFile reads back. Revision 7 gives "<!--VER=7-->".
    const std::string r = std::to_string(revision);
    return "<HTML><HEAD><TITLE>Version</TITLE></HEAD>\r\n<BODY>QUOR. Please don't delete.<BR>\r\nHypertext :" +
           std::string(hypertextPath) + "<BR>\r\n" + "Version   :" + r + "<BR>\r\n" + "<!--VER=" + r +
           "--><BR>\r\n" + "</BODY>";
}

std::optional<int> ParseVersionFile(std::string_view text)
{
    constexpr std::string_view kMarker = "<!--VER=";
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without '\n' is still scanned. A '\r' left on a line falls after "-->", so
        // it does not reach the number.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t at = line.find(kMarker);
        if (at == std::string_view::npos)
            continue;
        const std::string_view rest = line.substr(at + kMarker.size());
        const std::size_t close = rest.find("-->");
        if (close == std::string_view::npos)
            continue;
        const std::string_view number = rest.substr(0, close);
        int value = 0;
        const auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // For example, "<!--VER=12-->" returns 12. "<!--VER=1a-->" or "<!--VER=-->" is skipped,
        // and the scan goes on to the next line.
        if (ec == std::errc() && p == number.data() + number.size() && !number.empty())
            return value;
    }
    return std::nullopt;
}

} // namespace quor
