// TableRepair.cpp: completing the tables of a page's markup.
#include "core/conversion/htmlimport/TableRepair.h"

#include "core/conversion/htmlimport/ImportObjects.h"
#include "core/conversion/htmlimport/THt2TabUVAoggetto.h"
#include "core/conversion/htmlimport/TTabOgg.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/TableRecord.h"
#include "core/markup/MarkupLexer.h"

#include <vector>

namespace quor::htmlimport {

namespace {

// The paragraph header put before and after each table reference and after each cell separator,
// unless a header is already there.
constexpr std::string_view kCellParagraph = "<Z S1 >";

// True when `out` ends with a paragraph header, font tags and control
// characters after it aside.
bool EndsWithHeader(const std::string& out)
{
    // Walks back from the end: control characters are skipped, then the last tag is examined. A
    // "<Y" tag is passed over and the walk repeats, a "<Z" tag gives true, and anything else gives
    // false. So "<Z S1 ><Y F2>\r" is true, but "abc<Y F2>" is false because text stands before the
    // "<Y".
    std::size_t end = out.size();
    while (true) {
        while (end > 0 && static_cast<unsigned char>(out[end - 1]) < 32)
            --end;
        if (end == 0 || out[end - 1] != '>')
            return false;
        const std::size_t lt = out.rfind('<', end - 1);
        if (lt == std::string::npos)
            return false;
        if (out.compare(lt, 2, "<Z") == 0)
            return true;
        if (out.compare(lt, 2, "<Y") != 0)
            return false;
        end = lt;
    }
}

void StoreTable(THt2TabUVAoggetto& t)
{
    TUVAoggetto& table = *t.table;
    table.SetU8(records::TableRecord::kRows, static_cast<std::uint8_t>(t.rows));
    table.SetU8(records::TableRecord::kColumns, static_cast<std::uint8_t>(t.columns));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(t.backgrounds.size() * 4);
    // Each background becomes four bytes, lowest first: -1 is stored as four 0xFF bytes, and a 2 x
    // 3 table gets 24 bytes.
    for (const std::int32_t v : t.backgrounds) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
    }
    table.SetContentBytes(std::move(bytes));
    records::TableRecord(table.Record().data()).SetCellFormat(2);
}

} // namespace

std::string TableRepair::Run(std::string_view markup, const std::unordered_map<int, THt2TabUVAoggetto*>& tables,
                             ImportObjects& objects)
{
    std::string out;
    out.reserve(markup.size() + 64);
    // A header is put in front only when the markup has none anywhere.
    if (markup.find("<Z S") == std::string_view::npos)
        out = "<Z S0 >";
    const MarkupLexer lex(markup, markup.size());
    // Skips control characters, so a header on the next line still counts as following.
    auto after = [&](std::size_t p) {
        while (p < markup.size() && static_cast<unsigned char>(markup[p]) < 32)
            ++p;
        return p;
    };
    auto headerAt = [&](std::size_t p) { return markup.compare(after(p), 4, "<Z S") == 0; };

    std::vector<TTabOgg> open;
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            const std::size_t lt = markup.find('<', i);
            const std::size_t stop = lt == std::string_view::npos ? markup.size() : lt;
            out.append(markup, i, stop - i);
            i = stop;
            continue;
        }
        std::uint32_t value = 0;
        // The top byte of the reference gives its kind; the low bits give the table's index in
        // `tables`.
        if (lex.IsRefTag(i, &value) && (value >> 24) == tabellaHtml) {
            const auto found = tables.find(static_cast<int>(value & kIndexMask));
            // Tables of other pages, or entries without an object, are copied unchanged and open
            // nothing.
            if (found == tables.end() || !found->second->table) {
                out.append(markup, i, MarkupLexer::kRefTagLength);
                i += MarkupLexer::kRefTagLength;
                continue;
            }
            THt2TabUVAoggetto& t = *found->second;
            // A table with columns but no completed row counts as one row. With 3 columns and 2
            // rows, 6 cells are to come, and the backgrounds become exactly 6 entries, padded with
            // -1 or cut.
            if (t.columns > 0 && t.rows == 0)
                t.rows = 1;
            const int cells = t.columns > 0 ? t.rows * t.columns : 0;
            t.backgrounds.resize(static_cast<std::size_t>(cells), -1);
            if (!EndsWithHeader(out))
                out += kCellParagraph;
            if (cells > 0) {
                out.append(markup, i, MarkupLexer::kRefTagLength);
                StoreTable(t);
                open.push_back(TTabOgg{&t, cells});
            } else {
                // The reference becomes as many tabs as it had bytes. The object is emptied, and
                // its index, read before Clear, is reported as freed.
                out.append(MarkupLexer::kRefTagLength, '\t');
                const int index = t.table->Index();
                t.table->Clear();
                objects.Freed(tabellaHtml, index);
            }
            i += MarkupLexer::kRefTagLength;
            if (!headerAt(i))
                out += kCellParagraph;
            continue;
        }
        if (markup.compare(i, 3, "<T>") == 0) {
            i += 3;
            if (open.empty()) {
                // A separator outside every table becomes three tabs, the same length as the
                // separator.
                out += "\t\t\t";
                continue;
            }
            out += "<T>";
            TTabOgg& top = open.back();
            // This is checked before the count drops. On the last cell, a directly following "<T>"
            // belongs to an enclosing table, so no paragraph goes between the two.
            const bool last = top.cellsToCome == 1;
            if (!headerAt(i) && !(last && markup.compare(after(i), 3, "<T>") == 0))
                out += kCellParagraph;
            // Once its last cell is read, the table leaves the stack, and later separators count
            // for the table that encloses it.
            if (--top.cellsToCome <= 0)
                open.pop_back();
            continue;
        }
        const std::size_t end = lex.AfterClose(i + 1);
        out.append(markup, i, end - i);
        i = end;
    }
    while (!open.empty()) {
        // Unclosed tables are completed innermost first: 2 cells to come give "<Z S1 ><T><Z S1
        // ><T>" and then a closing "<Z S1 >".
        for (int k = 0; k < open.back().cellsToCome; ++k) {
            out += kCellParagraph;
            out += "<T>";
        }
        out += kCellParagraph;
        open.pop_back();
    }
    return out;
}

} // namespace quor::htmlimport
