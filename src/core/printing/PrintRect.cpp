// PrintRect.cpp: rectangles of a sheet.
#include "core/printing/IPrintCanvas.h"

#include <algorithm>

namespace quor {

// When the rectangles do not overlap, the result keeps the overlap's would-be corner but has zero
// width and height.
PrintRect PrintRect::Intersected(const PrintRect& o) const
{
    const int l = std::max(x, o.x);
    const int t = std::max(y, o.y);
    const int r = std::min(Right(), o.Right());
    const int b = std::min(Bottom(), o.Bottom());
    if (r <= l || b <= t)
        return PrintRect{l, t, 0, 0};
    return PrintRect{l, t, r - l, b - t};
}

} // namespace quor
