// TableRepair.h: the pass that completes the tables of a page's markup after
// the HTML reader has written it.
//
//   - Markup without a paragraph header gets "<Z S0 >" in front.
//   - A table reference whose table has columns opens that table with
//     rows x columns cells to come (a table without rows counts one); one
//     without columns is blanked with tab characters (the markup reader drops
//     them) and the table object cleared. Either way its cell backgrounds are
//     made exactly rows x columns entries (-1 added, extra ones dropped) and
//     stored as the table's content, with its rows and columns.
//   - A table reference stands in a paragraph of its own: "<Z S1 >" before it
//     unless a paragraph header precedes it (font tags and control characters
//     aside), and after it unless one follows.
//   - Each "<T>" ends one cell of the innermost open table and is followed by
//     "<Z S1 >" unless a paragraph header follows, or a "<T>" follows the last
//     cell; a table whose cells are all read closes. A "<T>" outside every
//     table is blanked.
//   - Tables still open at the end get "<Z S1 ><T>" for each missing cell,
//     then "<Z S1 >".
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace quor::htmlimport {

class ImportObjects;
struct THt2TabUVAoggetto;

class TableRepair {
public:
    // `tables`: the tables of this page by index (kind 8); references to
    // other tables are copied as they are.
    static std::string Run(std::string_view markup, const std::unordered_map<int, THt2TabUVAoggetto*>& tables,
                           ImportObjects& objects);
};

} // namespace quor::htmlimport
