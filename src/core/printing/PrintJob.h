// PrintJob.h: printing a list of hypertext pages in one job on one canvas,
// each page starting a sheet, and the page list a job takes by default.
#pragma once

#include "core/printing/TUVApageP.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

inline constexpr std::string_view kJobTitlePrefix = "Quor, pag: ";

struct PageOutcome {
    int page = -1;
    PrintOutcome outcome = PrintOutcome::Printed;
    int sheets = 0;
};

struct PrintJobResult {
    bool started = false;   // false: refused before the job (no pages, no room, device)
    std::vector<PageOutcome> pages;
    int sheets = 0;
    bool ok = false;        // every page printed and the device took the job
};

class PrintJob {
public:
    // Prints `pages` in order. The margins are checked before the job begins:
    // when they leave no room the job is refused with kNoRoomForText. A page
    // that cannot print is told and skipped. `progress` is called after each page.
    static PrintJobResult Run(TUVAset& document, IPrintCanvas& canvas, IMessages& messages,
                              const std::vector<int>& pages, const PrintChoices& choices,
                              const std::function<void(const PageOutcome&)>& progress = {});

    // The job's title: the prefix and the first page's title.
    static std::string Title(const TUVAset& document, const std::vector<int>& pages);

    // The pages of the predefined print order (the page tree, chapters
    // skipped), or, when there is none, every live page in index order.
    static std::vector<int> DefaultPages(TUVAset& document);

    // "3,0,2" or "1-4,7": page indexes in the order given. Nothing when the
    // list does not read as numbers and ranges.
    static std::optional<std::vector<int>> ParsePageList(std::string_view list);
};

} // namespace quor
