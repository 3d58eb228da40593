// HtmlPageReaderTables.cpp: tables: TABLE, TR, TD and TH tags, the table
// objects they make and the cell separators they write, legacy table
// comments, and the closing of tables still open at the end of a file.
//
// The markup of a table is its reference followed by rows x columns cell
// texts, each ended by "<T>". Columns are the cells of the first row (at most
// 50); a later row with fewer cells is completed with empty cells, a cell
// beyond the last column joins the last cell of its row, and a row beyond the
// 255th starts a new table with the same attributes.
#include "core/conversion/htmlimport/HtmlPageReader.h"

#include "core/conversion/htmlimport/HtmlColour.h"
#include "core/conversion/htmlimport/HtmlTag.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/TableRecord.h"

#include <algorithm>

namespace quor::htmlimport {

namespace {

// Strips every byte of value 32 or less, which covers space and control characters, from both
// ends. The result is still a view into the caller's buffer.
std::string_view Trim(std::string_view v)
{
    while (!v.empty() && static_cast<unsigned char>(v.front()) <= 32)
        v.remove_prefix(1);
    while (!v.empty() && static_cast<unsigned char>(v.back()) <= 32)
        v.remove_suffix(1);
    return v;
}

// Accepts an optional sign followed by decimal digits only, so "12px", "3.5" or a lone "-" give
// nullopt. The magnitude is capped at 1000000000 at each step, so long digit runs never overflow.
// For example, "99999999999" yields 1000000000 and " -42 " yields -42.
std::optional<long long> WholeNumber(std::string_view v)
{
    v = Trim(v);
    bool negative = false;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    if (v.empty())
        return std::nullopt;
    long long n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = std::min<long long>(n * 10 + (c - '0'), 1000000000LL);
    }
    return negative ? -n : n;
}

// Clamps to the target type's range before the cast, so 300 becomes 255 and -5 becomes 0 instead
// of wrapping.
std::uint8_t Byte(long long v) { return static_cast<std::uint8_t>(std::clamp<long long>(v, 0, 255)); }
std::int16_t Short(long long v) { return static_cast<std::int16_t>(std::clamp<long long>(v, -32768, 32767)); }

using records::TableRecord;
// Offsets into the table record, passed to SetU8 and SetI32.
constexpr std::size_t kPercentWidth = TableRecord::kWidthPercent, kPadding = TableRecord::kCellPadding,
                      kSpacing = TableRecord::kCellSpacing, kBorder = TableRecord::kBorder,
                      kBackground = TableRecord::kBackground;
// A picture background is stored as this base plus the index returned by LoadPicture, in the same
// field that otherwise holds a parsed colour.
constexpr std::int32_t kPictureBackground = 3 << 24;

} // namespace

// BACKGROUND wins only if its picture loads; otherwise BGCOLOR is used, with an unparsable colour
// giving 0xFFFFFF. With neither attribute the caller's fallback is returned: the row's background
// for cells, -1 for rows.
std::int32_t HtmlPageReader::CellBackground(const HtmlTag& tag, std::int32_t otherwise)
{
    if (const auto raw = tag.Raw("BACKGROUND")) {
        if (const auto picture = LoadPicture(*raw))
            return kPictureBackground + *picture;
    }
    if (const auto raw = tag.Raw("BGCOLOR"))
        return HtmlColour::Parse(*raw).value_or(0xFFFFFF);
    return otherwise;
}

// Records where "<T>" starts so that RejoinLastCell can later remove exactly this separator.
void HtmlPageReader::Separator(THt2TabUVAoggetto& t, std::string_view before)
{
    DropTrailing();
    Emit(before);
    t.lastSeparator = m_markup.size();
    Emit("<T>");
    m_count = -1;
}

// Takes one of three paths. The tag is suppressed when tables nest too deep or no object can be
// made. The first TABLE after a legacy table comment adopts that table. Otherwise a new table
// object is created and its reference is emitted.
void HtmlPageReader::TableStart(HtmlTag& tag)
{
    tag.ReadAttributes();
    // Once a table is suppressed, every table nested in it is counted as well, so each matching
    // TableEnd only decrements the counter.
    if (m_suppressedTables > 0 || m_tableDepth >= kMaxTableNesting) {
        // Nested too deep: the table's text stays in the cell that holds it.
        ++m_suppressedTables;
        BreakPending();
        return;
    }
    // An adopted legacy table keeps the rows and columns from its comment; only width, padding and
    // spacing come from the tag. Here values are clamped to 0..255 rather than filtered to 0..19
    // as for a new table.
    if (m_legacyTable && !m_legacyTable->opened) {
        THt2TabUVAoggetto* t = m_legacyTable;
        m_legacyTable = nullptr;
        t->opened = true;
        m_states.Push(StateLevel::Table);
        TakeStyle(1);
        m_states.Current().byClass = false;
        m_states.Current().table = t;
        if (const auto width = tag.Raw("WIDTH")) {
            const std::size_t percent = width->find('%');
            const auto n = WholeNumber(width->substr(0, percent));
            // "50%" sets percent mode with 50, a bare "%" gives 100, "640" sets a fixed width of
            // 640, and an unparsable value leaves the width untouched.
            if (percent != std::string_view::npos) {
                records::TableRecord(t->table->Record().data()).SetWidthMode(1);
                t->table->SetU8(kPercentWidth, Byte(n.value_or(100)));
            } else if (n) {
                records::TableRecord(t->table->Record().data()).SetWidthMode(0);
                records::TableRecord(t->table->Record().data()).SetFixedWidth(Short(*n));
            }
        }
        if (const auto v = tag.Raw("CELLPADDING"); v && WholeNumber(*v))
            t->table->SetU8(kPadding, Byte(*WholeNumber(*v)));
        if (const auto v = tag.Raw("CELLSPACING"); v && WholeNumber(*v))
            t->table->SetU8(kSpacing, Byte(*WholeNumber(*v)));
        // No reference is emitted here: LegacyTable already wrote it with WriteObjectRef.
        ++m_tableDepth;
        m_count = -1;
        m_pre = false;
        return;
    }
    // A failed creation is counted as suppressed so that the matching TableEnd stays balanced.
    if (!CanCreate()) {
        ++m_suppressedTables;
        BreakPending();
        return;
    }
    auto obj = m_context.objects.New(tabellaHtml);
    records::TableRecord rec(obj->Record().data());
    obj->SetU8(records::TableRecord::kRows, 0);
    obj->SetU8(records::TableRecord::kColumns, 0);
    const auto width = tag.Raw("WIDTH");
    const std::string_view w = width ? Trim(*width) : std::string_view();
    // Only digits and '-' count. So "640" gives fixed width 640, "50%" gives 50 percent, and
    // "640px", "auto" or "*" fall back to 100 percent.
    const bool digitsOnly = !w.empty() && w.find_first_not_of("0123456789-") == std::string_view::npos;
    if (width && w.find('%') != std::string_view::npos) {
        rec.SetWidthMode(1);
        obj->SetU8(kPercentWidth, Byte(WholeNumber(w.substr(0, w.find('%'))).value_or(100)));
    } else if (!width || w == "*" || !digitsOnly || !WholeNumber(w)) {
        rec.SetWidthMode(1);
        obj->SetU8(kPercentWidth, 100);
    } else {
        rec.SetWidthMode(0);
        rec.SetFixedWidth(Short(*WholeNumber(w)));
    }
    // A BORDER with no usable number gives 1; the value is clamped to 0..20.
    if (const auto border = tag.Raw("BORDER"))
        obj->SetU8(kBorder, static_cast<std::uint8_t>(std::clamp<long long>(WholeNumber(*border).value_or(1), 0, 20)));
    if (const auto colour = tag.Raw("BGCOLOR"))
        obj->SetI32(kBackground, HtmlColour::Parse(*colour).value_or(0xFFFFFF));
    // Read after BGCOLOR so that a loaded picture overrides the colour.
    if (const auto picture = tag.Raw("BACKGROUND")) {
        if (const auto index = LoadPicture(*picture))
            obj->SetI32(kBackground, kPictureBackground + *index);
    }
    // Values outside 0..19, or that are not numbers, are ignored and leave the record's value as
    // created.
    for (const auto& [name, offset] : {std::pair<std::string_view, std::size_t>{"CELLSPACING", kSpacing},
                                       std::pair<std::string_view, std::size_t>{"CELLPADDING", kPadding}}) {
        const auto raw = tag.Raw(name);
        const auto n = raw ? WholeNumber(*raw) : std::nullopt;
        if (n && *n >= 0 && *n <= 19)
            obj->SetU8(offset, static_cast<std::uint8_t>(*n));
    }
    // If registration fails, the tag is handled like a suppressed table.
    TUVAoggetto* table = Register(std::move(obj));
    if (!table) {
        ++m_suppressedTables;
        BreakPending();
        return;
    }
    m_states.Push(StateLevel::Table);
    // The reference gets a paragraph of its own unless the markup already ends with a paragraph
    // tag.
    if (!EndsWithParagraphTag())
        NewParagraph();
    Emit(RefTag(table->GetRef()));
    m_hasContent = true;
    auto t = std::make_unique<THt2TabUVAoggetto>();
    t->table = table;
    // Kept so that ContinueTable can reopen a table with the same attributes.
    t->startTag = std::string(tag.Text());
    TakeStyle(1);
    m_states.Current().byClass = false;
    m_states.Current().table = t.get();
    // m_tables owns the table state; the state stack only holds a raw pointer to it.
    m_tables.push_back(std::move(t));
    ++m_tableDepth;
    m_count = -1;
    m_pre = false;
}

// A legacy table is filled up to its declared rows x columns with "<Z S1 ><patchm>" separators. An
// HTML table closes its open cell and pads its open row.
void HtmlPageReader::TableEnd()
{
    if (m_suppressedTables > 0) {
        --m_suppressedTables;
        BreakPending();
        return;
    }
    THt2TabUVAoggetto* t = m_states.Current().table;
    if (!t)
        return;
    if (t->legacy) {
        while (t->expected > 0) {
            Separator(*t, "<Z S1 ><patchm>");
            --t->expected;
        }
    } else {
        if (m_states.CellOpen())
            CellEnd();
        if (t->rowOpen) {
            t->rowOpen = false;
            // Only rows after the first are padded. An open first row that produced columns just
            // becomes row 1.
            if (t->rows >= 1) {
                for (int c = t->currentColumn; c < t->columns; ++c) {
                    Separator(*t, "<Z S1 ><patchc>");
                    t->backgrounds.push_back(-1);
                }
                ++t->rows;
            } else if (t->columns > 0) {
                t->rows = 1;
            }
        }
        t->currentColumn = t->columns;
    }
    m_states.PopTable();
    --m_tableDepth;
    // A table without cells gets one cell, so it is never left 1x0 or 0x0.
    if (!t->legacy && t->columns == 0) {
        // A table without cells gets one empty cell.
        Separator(*t, "");
        t->rows = 1;
        t->columns = 1;
    }
    // Back outside every table, the style returns to level 0.
    if (!m_states.Current().table) {
        TakeStyle(0);
        m_states.Current().byClass = false;
        m_count = -1;
    }
}

void HtmlPageReader::ContinueTable()
{
    // Copied before TableEnd pops the state that points to this table. TableStart then re-reads
    // the same tag and makes a new table with the same attributes.
    const std::string startTag = m_states.Current().table->startTag;
    TableEnd();
    HtmlTag again(startTag, 0);
    TableStart(again);
}

// Legacy tables ignore TR. Otherwise the open cell and row are closed, and at kMaxRows the rest
// continues in a new table.
void HtmlPageReader::RowStart(HtmlTag& tag)
{
    THt2TabUVAoggetto* t = m_states.Current().table;
    if (m_suppressedTables > 0 || !t) {
        BreakPending();
        return;
    }
    if (t->legacy)
        return;
    if (m_states.CellOpen())
        CellEnd();
    if (t->rowOpen)
        RowEnd();
    if (t->rows >= THt2TabUVAoggetto::kMaxRows) {
        ContinueTable();
        t = m_states.Current().table;
        if (!t || m_suppressedTables > 0)
            return;
    }
    tag.ReadAttributes();
    t->rowOpen = true;
    t->currentColumn = 0;
    // A row without a background stores -1, which its cells inherit through CellBackground.
    t->rowBackground = CellBackground(tag, -1);
}

// Rows after the first are padded with "<Z S0 ><patchtr>" cells. For example, with 3 columns and
// one cell written, currentColumn is 1, so two separators are added, each with background -1.
void HtmlPageReader::RowEnd()
{
    THt2TabUVAoggetto* t = m_states.Current().table;
    if (m_suppressedTables > 0 || !t || t->legacy)
        return;
    if (m_states.CellOpen())
        CellEnd();
    if (!t->rowOpen)
        return;
    t->rowOpen = false;
    // In the first row, CellEnd has already turned each cell into a column.
    if (t->rows == 0) {
        if (t->columns == 0)
            return; // an empty first row makes no columns and counts no row
    } else {
        for (int c = t->currentColumn; c < t->columns; ++c) {
            Separator(*t, "<Z S0 ><patchtr>");
            t->backgrounds.push_back(-1);
        }
    }
    t->currentColumn = t->columns;
    ++t->rows;
    m_count = -1;
}

// Does nothing unless the remembered separator is still "<T>" at that position. Decrementing the
// count cancels the next CellEnd's increment. In row 2 of a 3-column table, a 4th cell moves
// currentColumn from 3 to 2; CellEnd raises it to 3, and since 3 <= 3 it writes the separator
// again. If the check fails, nothing changes and CellEnd writes no separator for that cell.
void HtmlPageReader::RejoinLastCell(THt2TabUVAoggetto& t)
{
    // The cell joins the last cell of its row: that cell's separator goes.
    if (t.lastSeparator == std::string::npos || t.lastSeparator + 3 > m_markup.size() ||
        m_markup.compare(t.lastSeparator, 3, "<T>") != 0)
        return;
    Settle();
    m_markup.erase(t.lastSeparator, 3);
    t.lastSeparator = std::string::npos;
    if (t.rows == 0)
        --t.columns;
    else
        --t.currentColumn;
}

void HtmlPageReader::CellStart(HtmlTag& tag)
{
    THt2TabUVAoggetto* t = m_states.Current().table;
    if (m_suppressedTables > 0 || !t) {
        BreakPending();
        return;
    }
    if (t->legacy)
        return;
    if (m_states.CellOpen())
        CellEnd();
    // A new table is started here only for a cell with no open row, since RowStart handles TR.
    if (!t->rowOpen && t->rows >= THt2TabUVAoggetto::kMaxRows) {
        ContinueTable();
        t = m_states.Current().table;
        if (!t || m_suppressedTables > 0)
            return;
    }
    if (!t->rowOpen) {
        // A cell without its TR starts a row.
        t->rowOpen = true;
        t->currentColumn = 0;
        t->rowBackground = -1;
    }
    tag.ReadAttributes();
    // A cell is extra in the first row once 50 columns exist, and in later rows once the row
    // already has every column.
    const bool extra = t->rows == 0 ? t->columns >= THt2TabUVAoggetto::kMaxColumns : t->currentColumn >= t->columns;
    if (extra)
        RejoinLastCell(*t);
    m_states.Push(StateLevel::Cell);
    TakeStyle(1);
    m_states.Current().byClass = false;
    m_count = -1;
    m_pre = false;
    // Marks where this cell's markup begins, for CellHasParagraph.
    t->cellStart = m_markup.size();
    if (extra)
        return;
    // Column widths come only from the first row. With no WIDTH or with "*", the kind is 2 and the
    // width 100. "25%" gives kind 0 with width 25, and "120" gives kind 1 with width 120.
    if (t->rows == 0) {
        records::TableRecord rec(t->table->Record().data());
        const auto k = static_cast<std::size_t>(t->columns);
        const auto raw = tag.Raw("WIDTH");
        const std::string_view w = raw ? Trim(*raw) : std::string_view();
        if (!raw || w == "*") {
            rec.SetColumnKind(k, 2);
            rec.SetColumnWidth(k, 100);
        } else if (w.find('%') != std::string_view::npos) {
            rec.SetColumnKind(k, 0);
            rec.SetColumnWidth(k, Short(WholeNumber(w.substr(0, w.find('%'))).value_or(100)));
        } else {
            rec.SetColumnKind(k, 1);
            rec.SetColumnWidth(k, Short(WholeNumber(w).value_or(100)));
        }
    }
    // Extra cells returned earlier, so there is exactly one background entry per real cell.
    t->backgrounds.push_back(CellBackground(tag, t->rowBackground));
}

void HtmlPageReader::CellEnd()
{
    THt2TabUVAoggetto* t = m_states.Current().table;
    if (m_suppressedTables > 0 || !t)
        return;
    // In a legacy table each cell end writes one separator while cells remain expected; further
    // ones add nothing.
    if (t->legacy) {
        if (t->expected > 0) {
            Separator(*t, "");
            --t->expected;
        }
        return;
    }
    // If PopCell fails, there was no cell state to close.
    if (!m_states.PopCell())
        return;
    t->expected = 0;
    bool separator = false;
    // The first row counts columns up to the maximum. In later rows the separator is written only
    // while currentColumn stays within the column count.
    if (t->rows == 0) {
        separator = t->columns < THt2TabUVAoggetto::kMaxColumns;
        if (separator)
            ++t->columns;
    } else {
        ++t->currentColumn;
        separator = t->currentColumn <= t->columns;
    }
    if (m_count == -1 && !CellHasParagraph(*t))
        NewParagraph(); // a cell without text still has its paragraph
    if (separator)
        Separator(*t, "");
}

bool HtmlPageReader::CellHasParagraph(const THt2TabUVAoggetto& t) const
{
    // A paragraph begun in the cell and not ended by a nested table's cell
    // separator still holds the cell's text: a block closed in the cell
    // ("</DIV></TD>") ends that paragraph, it does not ask for another.
    const std::size_t header = m_markup.rfind("<Z");
    // True only if the last "<Z" lies inside this cell and no "<T>" follows it.
    return header != std::string::npos && header >= t.cellStart && m_markup.find("<T>", header) == std::string::npos;
}

void HtmlPageReader::LegacyTable(std::size_t lt, std::size_t end)
{
    HtmlTag tag(m_text, lt);
    // Attributes are read from six bytes after lt, but never past end.
    tag.ReadAttributes(std::min(lt + 6, end));
    if (!CanCreate())
        return;
    auto number = [&tag](std::string_view name, long long otherwise) {
        const auto raw = tag.Raw(name);
        return raw ? WholeNumber(*raw).value_or(otherwise) : otherwise;
    };
    // Both R and C default to 1 and are clamped to 1..max. Each column's W<n> defaults to 30, and
    // its P<n> defaults to 0 and is clamped to 0..2.
    const int rows = static_cast<int>(std::clamp<long long>(number("R", 1), 1, THt2TabUVAoggetto::kMaxRows));
    const int columns = static_cast<int>(std::clamp<long long>(number("C", 1), 1, THt2TabUVAoggetto::kMaxColumns));
    auto obj = m_context.objects.New(tabellaHtml);
    records::TableRecord rec(obj->Record().data());
    obj->SetU8(records::TableRecord::kRows, static_cast<std::uint8_t>(rows));
    obj->SetU8(records::TableRecord::kColumns, static_cast<std::uint8_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const std::string n = std::to_string(c);
        rec.SetColumnWidth(static_cast<std::size_t>(c), Short(number("W" + n, 30)));
        rec.SetColumnKind(static_cast<std::size_t>(c), static_cast<std::uint8_t>(std::clamp<long long>(number("P" + n, 0), 0, 2)));
    }
    obj->SetU8(kBorder, 1);
    TUVAoggetto* table = Register(std::move(obj));
    if (!table)
        return;
    WriteObjectRef(table->GetRef());
    m_count = 0;
    auto t = std::make_unique<THt2TabUVAoggetto>();
    t->table = table;
    t->legacy = true;
    t->rows = rows;
    t->columns = columns;
    // Legacy cells are counted down from rows x columns by CellEnd and TableEnd.
    t->expected = rows * columns;
    // The table waits here until the next TABLE tag adopts it.
    m_legacyTable = t.get();
    m_tables.push_back(std::move(t));
}

void HtmlPageReader::CloseOpenTables()
{
    // The counter is cleared so that each TableEnd closes a real table. The guard caps the loop at
    // one more call than the number of tables created.
    m_suppressedTables = 0;
    for (std::size_t guard = 0; m_states.Current().table && guard <= m_tables.size(); ++guard)
        TableEnd();
}

} // namespace quor::htmlimport
