// SheetBreaks.h: where a text's printer pages (sheets) begin. The text is a
// list of pieces that must not be cut (lines, table rows), each a band of box
// y coordinates; a sheet shows a window as tall as the printable height.
#pragma once

#include <span>
#include <vector>

namespace quor {

struct SheetUnit {
    int top = 0;
    int bottom = 0;   // exclusive: a unit [top, bottom) is bottom - top high
};

class SheetBreaks {
public:
    // The top of each sheet's window, the first at `start`. A unit that does not
    // fit below the window's top begins the next sheet; a unit taller than a
    // sheet is printed in slices, each sheet one printable height below the
    // last. Every top is above the one before, so the list always ends.
    // `height` below 1 counts as 1.
    static std::vector<int> Starts(std::span<const SheetUnit> units, int height, int start = 0);
};

} // namespace quor
