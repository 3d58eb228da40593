// FormItems.cpp: item tables of lists.
#include "core/composition/objects/FormItems.h"

namespace quor {

std::vector<FormItem> ReadFormItems(std::string_view content, int count)
{
    std::vector<FormItem> items;
    std::size_t pos = 0;
    // Reads one line-feed-ended text from `pos` and drops a single trailing '\r'. Text with no
    // line feed after it fails and leaves `pos` where it was, so an unterminated tail is never
    // read.
    auto next = [&](std::string& out) {
        const std::size_t lf = content.find('\n', pos);
        if (lf == std::string_view::npos)
            return false;
        std::string_view text = content.substr(pos, lf - pos);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        out.assign(text);
        pos = lf + 1;
        return true;
    };
    for (int i = 0; i < count; ++i) {
        FormItem item;
        std::string mark;
        // Stops at the first item missing any of its three texts; the items read before it are
        // kept.
        if (!next(item.shown) || !next(item.value) || !next(mark))
            break;
        // The mark is compared whole, so "no" or "0" counts as selected.
        item.selected = !mark.empty() && mark != "n" && mark != "N";
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace quor
