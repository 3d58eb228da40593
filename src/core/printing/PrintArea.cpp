// PrintArea.cpp: margins on a sheet.
#include "core/printing/PrintArea.h"

#include <algorithm>
#include <cstdint>

namespace quor {

// The checks come first because a sheet with no size would divide by zero when the scale is worked
// out.
std::optional<PrintArea> PrintArea::Of(const SheetInfo& sheet, const PrintMargins& margins, int screenPpi)
{
    if (sheet.widthPixels <= 0 || sheet.heightPixels <= 0 || sheet.widthHundredths <= 0 ||
        sheet.heightHundredths <= 0)
        return std::nullopt;
    PrintArea a;
    // The scale on each axis is printer pixels over hundredths of a millimetre. For example, 4960
    // pixels across 21000 hundredths gives about 0.236 pixels per hundredth.
    a.scale = PrintScale(static_cast<double>(sheet.widthPixels) / sheet.widthHundredths,
                         static_cast<double>(sheet.heightPixels) / sheet.heightHundredths, screenPpi);
    // A margin smaller than the printer's minimum for that edge is raised to the minimum before it
    // is converted.
    const int l = std::max(margins.left, sheet.minLeft);
    const int t = std::max(margins.top, sheet.minTop);
    const int r = std::max(margins.right, sheet.minRight);
    const int b = std::max(margins.bottom, sheet.minBottom);
    a.left = a.scale.FromHundredthsX(l);
    a.top = a.scale.FromHundredthsY(t);
    // The sums are done in 64 bits so that subtracting large margins cannot overflow before the
    // sign is checked.
    const std::int64_t w = static_cast<std::int64_t>(sheet.widthPixels) - a.left - a.scale.FromHundredthsX(r);
    const std::int64_t h = static_cast<std::int64_t>(sheet.heightPixels) - a.top - a.scale.FromHundredthsY(b);
    // Refuses the area when the margins leave no width or height, or when the area's corner would
    // lie off the sheet.
    if (w <= 0 || h <= 0 || a.left < 0 || a.top < 0)
        return std::nullopt;
    a.width = static_cast<int>(w);
    a.height = static_cast<int>(h);
    return a;
}

} // namespace quor
