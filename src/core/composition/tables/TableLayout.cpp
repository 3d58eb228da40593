// TableLayout.cpp: column widths, cell places and resize arithmetic of tables.
#include "core/composition/tables/TableLayout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quor {

namespace {

// Keeps sums of widths far from overflowing; no real table comes near it.
constexpr int kWidthLimit = 1 << 24;

// Narrows a 64-bit sum to an int within plus or minus 2^24.
int Clamp(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, -kWidthLimit, kWidthLimit));
}

// Pixel and rest columns get their width by measuring their cells; only percent columns are left
// to share the remainder.
bool IsSized(ColumnKind k)
{
    return k == ColumnKind::Pixels || k == ColumnKind::Rest;
}

} // namespace

TableGeometry TableLayout::LayOut(const TableSpec& spec, int width, const CellMeasure& measure)
{
    TableGeometry g;
    const int rows = std::max(spec.rows, 0);
    const int cols = std::max(spec.columns, 0);
    const int s = std::max(spec.spacing, 0);
    std::vector<ColumnSpec> col(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c)
        col[static_cast<std::size_t>(c)] = spec.Column(c);

    // 1. The free width.
    int free = Clamp(std::int64_t{width} - std::int64_t{cols + 1} * s);
    if (free < 0)
        free = 10;
    g.freeWidth = free;

    // 2. Pixel and rest columns: the widest their cells need at their start width.
    std::vector<int> minimum(static_cast<std::size_t>(cols), 0);
    std::int64_t sized = 0;
    bool anyPercent = false;
    std::int64_t percentSum = 0;
    int percentColumns = 0;
    for (int c = 0; c < cols; ++c) {
        const ColumnSpec& cs = col[static_cast<std::size_t>(c)];
        if (!IsSized(cs.kind)) {
            anyPercent = true;
            percentSum += cs.value;
            ++percentColumns;
            continue;
        }
        // Pixel widths are capped at the limit; the result is never below the start width even
        // when every cell needs less.
        const int start = cs.kind == ColumnKind::Pixels ? std::min(cs.value, kWidthLimit) : kRestColumnStart;
        int widest = start;
        for (int r = 0; r < rows; ++r)
            widest = std::max(widest, measure(r, c, start).width);
        minimum[static_cast<std::size_t>(c)] = widest;
        sized += widest;
    }

    // 3. Shares of the percent columns (the same in every row), then every cell
    //    laid out at its width.
    std::vector<int> given(static_cast<std::size_t>(cols), 0);
    const std::int64_t rest = std::max<std::int64_t>(free - sized, 0);
    // All percent values 0: each percent column counts as 1, sharing evenly.
    const bool even = percentSum == 0;
    // p is 0 only when there are no percent columns, and then the division below never runs, since
    // every column takes the sized branch.
    const std::int64_t p = even ? percentColumns : percentSum;
    std::int64_t remainders = 0;
    for (int c = 0; c < cols; ++c) {
        const ColumnSpec& cs = col[static_cast<std::size_t>(c)];
        if (IsSized(cs.kind)) {
            given[static_cast<std::size_t>(c)] = minimum[static_cast<std::size_t>(c)];
            continue;
        }
        const std::int64_t value = even ? 1 : cs.value;
        // R = 10 over four columns of value 1 (P = 4): each share is 2 with remainder 2; the
        // running sum reaches 6 at the third column, which gets 3, so the widths are 2, 2, 3, 2.
        std::int64_t share = rest * value / p;
        remainders += rest * value % p;
        if (remainders > p) {
            ++share;
            remainders -= p;
        }
        given[static_cast<std::size_t>(c)] = Clamp(share);
    }
    std::vector<CellFit> fit(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    auto at = [cols](int r, int c) { return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            fit[at(r, c)] = measure(r, c, given[static_cast<std::size_t>(c)]);

    // 4. The rest column, only without percent columns: the last of kind 2.
    if (!anyPercent)
        for (int c = cols - 1; c >= 0 && g.restColumn < 0; --c)
            if (col[static_cast<std::size_t>(c)].kind == ColumnKind::Rest)
                g.restColumn = c;

    // 5. Columns made even: the widest cell of each gives its width.
    g.columnWidths.assign(static_cast<std::size_t>(cols), 0);
    std::int64_t others = 0;
    for (int c = 0; c < cols; ++c) {
        // With no rows no cell measures a column, so it keeps the width given in step 3.
        int w = rows > 0 ? 0 : given[static_cast<std::size_t>(c)];
        for (int r = 0; r < rows; ++r)
            w = std::max(w, fit[at(r, c)].width);
        g.columnWidths[static_cast<std::size_t>(c)] = w;
        if (c != g.restColumn)
            others += w;
    }
    // 6. The rest column takes what is left of F when that is more.
    if (g.restColumn >= 0) {
        int& w = g.columnWidths[static_cast<std::size_t>(g.restColumn)];
        const std::int64_t left = free - others;
        // E.g. F = 492, others 300, rest column measured at 40: it widens to 192; a rest column
        // already wider than what is left keeps its width.
        if (w < left)
            w = Clamp(left);
    }

    // 7. Cells whose width changed are laid out again; rows take their tallest cell.
    g.rowHeights.assign(static_cast<std::size_t>(rows), 0);
    for (int r = 0; r < rows; ++r) {
        int h = 0;
        for (int c = 0; c < cols; ++c) {
            const int w = g.columnWidths[static_cast<std::size_t>(c)];
            CellFit& f = fit[at(r, c)];
            // Only cells whose column width differs from the width they were measured at are
            // measured again.
            if (w != given[static_cast<std::size_t>(c)])
                f = measure(r, c, w);
            h = std::max(h, f.height);
        }
        g.rowHeights[static_cast<std::size_t>(r)] = h;
    }

    // Spacing 2 and widths 100 and 50 give columnX 2 and 104, and a total width of 2 + 100 + 2 +
    // 50 + 2 = 156.
    std::int64_t x = s;
    g.columnX.resize(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) {
        g.columnX[static_cast<std::size_t>(c)] = Clamp(x);
        x += std::int64_t{g.columnWidths[static_cast<std::size_t>(c)]} + s;
    }
    std::int64_t y = s;
    g.rowY.resize(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        g.rowY[static_cast<std::size_t>(r)] = Clamp(y);
        y += std::int64_t{g.rowHeights[static_cast<std::size_t>(r)]} + s;
    }
    g.width = Clamp(x);
    g.height = Clamp(y);
    return g;
}

int TableLayout::FitWidth(const TableSpec& spec, int currentWidth, int available, bool inCell)
{
    // E.g. a current width of 20 is below 30, so the stored fixed width is used instead.
    if (!spec.percentMode)
        return currentWidth >= kSmallestCurrentWidth ? currentWidth : spec.fixedWidth;
    available = std::max(available, 0);
    if (inCell && spec.percent > 100)
        return available;
    // Available 600 at 50% gives 300; outside a cell a percent above 100 is kept, so 150% gives
    // 900.
    return Clamp(std::int64_t{available} * spec.percent / 100);
}

std::vector<std::string> TableLayout::HeaderCaptions(const TableSpec& spec, const TableGeometry& geometry)
{
    std::vector<std::string> captions;
    // One caption per column; a rest column shows 0 when the geometry has fewer widths than the
    // spec has columns.
    for (int c = 0; c < spec.columns; ++c) {
        const ColumnSpec cs = spec.Column(c);
        switch (cs.kind) {
        case ColumnKind::Percent: captions.push_back(std::to_string(cs.value) + "%"); break;
        case ColumnKind::Pixels: captions.push_back(std::to_string(cs.value)); break;
        case ColumnKind::Rest: {
            const int w = c < static_cast<int>(geometry.columnWidths.size())
                              ? geometry.columnWidths[static_cast<std::size_t>(c)]
                              : 0;
            captions.push_back("* (" + std::to_string(w) + ")");
            break;
        }
        }
    }
    return captions;
}

std::optional<TableResize> ResizeColumn(const TableSpec& spec, int tableWidth, int column, int change,
                                        int sectionWidth, bool inCell)
{
    if (column < 0 || column >= spec.columns || tableWidth <= 0)
        return std::nullopt;
    const std::int64_t t = std::int64_t{tableWidth} + change;
    if (t < kSmallestTableWidth)
        return std::nullopt;
    TableResize out{spec, Clamp(t)};
    TableSpec& s = out.spec;
    if (s.percentMode) {
        // The percent scales with the width: old width 400, change +100, percent 50 gives 500 x 50
        // / 400 = 62; clamped to 1..255 so it fits the record's byte.
        std::int64_t pct = t * spec.percent / tableWidth;
        if (inCell)
            pct = std::min<std::int64_t>(pct, 100);
        s.percent = static_cast<int>(std::clamp<std::int64_t>(pct, 1, 255));
    } else {
        // Capped at the largest i16 because the record stores the fixed width in two bytes.
        s.fixedWidth = std::min(out.width, static_cast<int>(std::numeric_limits<std::int16_t>::max()));
    }
    ColumnSpec cs = spec.Column(column);
    switch (cs.kind) {
    case ColumnKind::Pixels:
        cs.value = std::max(Clamp(std::int64_t{cs.value} + change), 0);
        break;
    case ColumnKind::Rest:
        cs.kind = ColumnKind::Pixels;
        // Section 110, change +20, spacing 10 gives a pixel column of 120.
        cs.value = std::max(Clamp(std::int64_t{sectionWidth} + change - spec.spacing), 0);
        break;
    case ColumnKind::Percent: {
        std::int64_t sum = 0;
        for (int c = 0; c < spec.columns; ++c)
            if (spec.Column(c).kind == ColumnKind::Percent)
                sum += spec.Column(c).value;
        // Old width 400, change +100 (T = 500), percents 30 and 70: the 30 column becomes 500 x
        // 100 / 400 + 30 - 100 = 55; a result of 0 or less leaves the value unchanged.
        const std::int64_t value = t * sum / tableWidth + cs.value - sum;
        if (value > 0)
            cs.value = Clamp(value);
        break;
    }
    }
    // SetColumn clamps a negative value to 0 and ignores a column outside the slots.
    s.SetColumn(column, cs);
    return out;
}

std::optional<TableResize> ResizeTable(const TableSpec& spec, int newWidth, int available, bool inCell)
{
    if (newWidth <= 0)
        return std::nullopt;
    TableResize out{spec, newWidth};
    if (spec.percentMode) {
        if (available <= 0)
            return std::nullopt;
        std::int64_t pct = std::int64_t{newWidth} * 100 / available;
        if (inCell)
            pct = std::min<std::int64_t>(pct, 100);
        out.spec.percent = static_cast<int>(std::clamp<std::int64_t>(pct, 1, 255));
        out.width = Clamp(std::int64_t{available} * out.spec.percent / 100);
    } else {
        // The stored width is capped at the i16 maximum, but the layout width keeps the full
        // newWidth.
        out.spec.fixedWidth = std::min(newWidth, static_cast<int>(std::numeric_limits<std::int16_t>::max()));
        out.width = newWidth;
    }
    return out;
}

} // namespace quor
