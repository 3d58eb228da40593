// PrintArea.h: the part of a sheet text is printed in: the paper less the
// margins, which count from the paper's edge and never come closer to it than
// the printer can print.
#pragma once

#include "core/printing/IPrintCanvas.h"
#include "core/printing/PrintScale.h"

#include <optional>
#include <string_view>

namespace quor {

// Margins in hundredths of a millimetre.
struct PrintMargins {
    int left = 2500;
    int top = 2500;
    int right = 2500;
    int bottom = 2500;
    bool operator==(const PrintMargins&) const = default;
};

inline constexpr std::string_view kNoRoomForText =
    "The margins leave no room to print on this paper: make them smaller.";

struct PrintArea {
    int left = 0;     // printer pixels from the paper's left edge
    int top = 0;
    int width = 0;    // printable width and height
    int height = 0;
    PrintScale scale; // of this paper

    // The scale of the sheet (its pixels over its size) and the area inside
    // `margins` (each raised to the printer's minimum). Nothing when the
    // margins leave no width or height, or the sheet has no size.
    static std::optional<PrintArea> Of(const SheetInfo& sheet, const PrintMargins& margins, int screenPpi);
};

} // namespace quor
