// FormItems.h: the item table of a list or drop-down list (form inputs of kind
// 20, sub-kinds 8 and 9). The object's content holds, for each item, three
// texts each ended by a line feed (byte 10): the text shown, the item's value
// and a selection mark; record byte 178 says how many items there are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quor {

struct FormItem {
    std::string shown;
    std::string value;
    bool selected = false;   // the mark is neither empty nor "n" nor "N"

    bool operator==(const FormItem&) const = default;
};

// At most `count` items (a negative count reads none). A count beyond the
// items the content holds gives only those present; a last item cut short
// (fewer than three texts) is dropped; carriage returns before a line feed
// are not part of a text.
std::vector<FormItem> ReadFormItems(std::string_view content, int count);

} // namespace quor
