// MarkupTables.h: checks that every table in a stored page text is followed
// by exactly rows x columns cell texts, each ended by "<T>", with nested
// tables inside their cells, and that each table's cell backgrounds are
// rows x columns entries. Used by the tests and the HTML reader's fuzzer.
#pragma once

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/records/TableRecord.h"
#include "core/markup/MarkupLexer.h"

#include <string>
#include <string_view>
#include <vector>

namespace quor::testing {

// Empty when the tables are sound; otherwise what is wrong.
inline std::string CheckMarkupTables(const TUVAset& doc, std::string_view markup)
{
    if (const std::size_t nul = markup.find('\0'); nul != std::string_view::npos)
        markup = markup.substr(0, nul);
    const MarkupLexer lex(markup, markup.size());
    std::vector<int> open; // cells still to come, innermost last
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        std::uint32_t value = 0;
        if (lex.IsRefTag(i, &value) && (value >> 24) == tabellaHtml) {
            const TUVAoggetto* t = doc.GetObject(tabellaHtml, static_cast<int>(value & 0xFFFFFF));
            if (!t || t->IsDeleted())
                return "reference to a missing table at " + std::to_string(i);
            const records::ConstTableRecord rec(t->Record().data());
            const int cells = rec.Rows() * rec.Columns();
            if (cells <= 0 || rec.Columns() > 50)
                return "table " + std::to_string(t->Index()) + " has " + std::to_string(rec.Rows()) + " x " +
                       std::to_string(rec.Columns()) + " cells";
            const ObjectContent* content = t->Content();
            const std::size_t bytes = content ? content->Size() : 0;
            if (bytes != static_cast<std::size_t>(cells) * 4)
                return "table " + std::to_string(t->Index()) + " has " + std::to_string(bytes / 4) +
                       " cell backgrounds for " + std::to_string(cells) + " cells";
            open.push_back(cells);
            i += MarkupLexer::kRefTagLength;
            continue;
        }
        if (markup.compare(i, 3, "<T>") == 0) {
            if (open.empty())
                return "cell end outside a table at " + std::to_string(i);
            if (--open.back() == 0)
                open.pop_back();
            i += 3;
            continue;
        }
        i = lex.AfterClose(i + 1);
    }
    if (!open.empty())
        return std::to_string(open.back()) + " cells missing at the end";
    return {};
}

} // namespace quor::testing
