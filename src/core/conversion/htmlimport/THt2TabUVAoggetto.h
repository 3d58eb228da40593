// THt2TabUVAoggetto.h: a table object (kind 8) the HTML reader is building,
// with its bookkeeping.
//
// The reader keeps the cell count of the markup it writes equal to
// rows x columns: at most kMaxColumns columns (the cells of the first row)
// and kMaxRows rows; a cell beyond the last column of its row joins that
// row's last cell, and a row beyond the last continues in a new table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quor {
class TUVAoggetto;
}

namespace quor::htmlimport {

struct THt2TabUVAoggetto {
    static constexpr int kMaxColumns = 50;
    static constexpr int kMaxRows = 255;

    TUVAoggetto* table = nullptr;            // registered, kind 8
    int columns = 0;                          // cells of the first row
    int rows = 0;                             // completed rows
    int currentColumn = 0;                    // cells closed in the current row (after the first)
    int expected = 0;                         // cells still expected (legacy tables)
    std::int32_t rowBackground = -1;          // -1 none, colour, or (3 << 24) + picture index
    std::vector<std::int32_t> backgrounds;    // one per cell, in reading order
    bool legacy = false;                      // defined by a legacy table comment
    bool opened = false;                      // a TABLE start tag has taken it (legacy tables)
    bool rowOpen = false;                     // a row has started and not ended
    std::size_t lastSeparator = std::string::npos;   // markup position of the last "<T>" written for it
    std::size_t cellStart = 0;                // markup position where the open cell's text begins
    std::string startTag;                     // the TABLE tag, for a continuation table
};

} // namespace quor::htmlimport
