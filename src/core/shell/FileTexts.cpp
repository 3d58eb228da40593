/*
 * Formats byte counts for file rows and drive sizes, and shortens long paths for narrow lists.
 * Sizes use binary units of 1024. FileSizeText and DriveSizeText round through ThreeDigits, and
 * WithSeparator puts the locale's separator in place of the '.' that snprintf writes.
 */
#include "core/shell/FileTexts.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace quor {

namespace {

constexpr std::uint64_t kKB = 1024;
constexpr std::uint64_t kMB = kKB * 1024;
constexpr std::uint64_t kGB = kMB * 1024;

std::string WithSeparator(std::string text, char decimal)
{
    for (char& c : text)
        if (c == '.')
            c = decimal;
    return text;
}

} // namespace

std::string ThreeDigits(double value, char decimal)
{
    // Zero, negative values and NaN all give "0", because every comparison with NaN is false;
    // log10 below needs a positive value.
    if (!(value > 0))
        return "0";
    // Round to three significant digits first, so 9.996 becomes 10.0 and then "10".
    const int magnitude = static_cast<int>(std::floor(std::log10(value)));
    const double scale = std::pow(10.0, 2 - magnitude);
    // Example: 1023 has magnitude 3 and scale 0.1, so round(102.3) = 102 gives 1020.
    double rounded = std::round(value * scale) / scale;
    // Taken again after rounding: 9.996 has magnitude 0 but rounds to 10.0, magnitude 1, which
    // leaves one decimal instead of two.
    const int roundedMagnitude = static_cast<int>(std::floor(std::log10(rounded)));
    const int decimals = std::max(0, 2 - roundedMagnitude);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    std::string text = buf;
    // Only a fraction has zeros to trim; "1020" has no dot and keeps its zero.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return WithSeparator(text, decimal);
}

std::string FileSizeText(std::uint64_t bytes, char decimal)
{
    if (bytes == 0)
        return "0 KB";
    if (bytes < kKB)
        return "1 KB";
    // Whole KB by integer division, so 1536 bytes gives "1 KB".
    if (bytes < kMB)
        return std::to_string(bytes / kKB) + " KB";
    if (bytes < kGB)
        return ThreeDigits(static_cast<double>(bytes) / kMB, decimal) + " MB";
    char buf[64];
    // Always two decimals, so 1.5 GB gives "1.50"; the width of 4 never pads, since such a value
    // already has at least four characters.
    std::snprintf(buf, sizeof buf, "%4.2f", static_cast<double>(bytes) / kGB);
    return WithSeparator(buf, decimal) + " GB";
}

std::string DriveSizeText(std::uint64_t bytes, char decimal)
{
    if (bytes < kKB)
        return std::to_string(bytes) + " Byte(s)";
    if (bytes < kMB)
        return ThreeDigits(static_cast<double>(bytes) / kKB, decimal) + " KByte";
    // GB is checked before MB, so the last return covers only 1 MB up to just below 1 GB.
    if (bytes >= kGB)
        return ThreeDigits(static_cast<double>(bytes) / kGB, decimal) + " GByte";
    return ThreeDigits(static_cast<double>(bytes) / kMB, decimal) + " MByte";
}

std::string ShortPathText(std::string_view path)
{
    // Byte offsets where each UTF-8 character starts (continuation bytes are 10xxxxxx).
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < path.size(); ++i)
        if ((static_cast<unsigned char>(path[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    if (starts.size() <= 30)
        return std::string(path);
    // starts[3] is where the fourth character begins, so the head holds three characters, and
    // starts[size - 26] opens the last 26: a 31-character path keeps characters 0 to 2 and 5 to
    // 30.
    const std::size_t headEnd = starts[3];
    const std::size_t tailStart = starts[starts.size() - 26];
    return std::string(path.substr(0, headEnd)) + "..." + std::string(path.substr(tailStart));
}

} // namespace quor
