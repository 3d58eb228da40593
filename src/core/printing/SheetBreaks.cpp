// SheetBreaks.cpp: breaking a text into sheets before the first unit that does not fit.
#include "core/printing/SheetBreaks.h"

#include <algorithm>
#include <cstdint>

namespace quor {

std::vector<int> SheetBreaks::Starts(std::span<const SheetUnit> units, int height, int start)
{
    const std::int64_t h = std::max(height, 1);
    std::vector<int> starts{start};
    std::int64_t s = start;
    for (const SheetUnit& u : units) {
        const std::int64_t top = u.top;
        const std::int64_t bottom = std::max<std::int64_t>(u.bottom, u.top);
        if (bottom <= s + h)
            continue;
        // The unit reaches below this sheet: it starts the next one, unless
        // it began on this sheet's first line already (then it is cut).
        s = top > s ? top : s + h;
        starts.push_back(static_cast<int>(s));
        while (bottom > s + h) {
            s += h;
            starts.push_back(static_cast<int>(s));
        }
    }
    return starts;
}

} // namespace quor
