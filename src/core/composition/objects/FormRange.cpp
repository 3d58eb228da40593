// FormRange.cpp: the run of objects a form holds.
#include "core/composition/objects/FormRange.h"

#include "core/model/ObjectKind.h"

namespace quor {

FormRange FormOf(std::span<const int> kinds, int position)
{
    const int n = static_cast<int>(kinds.size());
    if (position < 0 || position >= n)
        return {};
    // Starts from the whole page and narrows both ends. For kinds [1, 23, 5, 7, 23, 4] and
    // position 3, the backward search finds index 1 and the forward one finds index 4, giving
    // 1..3.
    FormRange r{0, n - 1};
    for (int i = position; i >= 0; --i) {
        if (kinds[static_cast<std::size_t>(i)] == inizioForm) {
            r.first = i;
            break;
        }
    }
    // The forward search starts after `position`, so an object that is itself a form start opens
    // its own form instead of closing one.
    for (int i = position + 1; i < n; ++i) {
        if (kinds[static_cast<std::size_t>(i)] == inizioForm) {
            r.last = i - 1;
            break;
        }
    }
    return r;
}

} // namespace quor
