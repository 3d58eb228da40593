// FormRange.h: which objects of a page belong to the same form. Forms are not
// nested: a form start marker (kind 23) opens a form that runs to the next
// marker; objects before the first marker form a form of their own.
#pragma once

#include <span>

namespace quor {

// Objects first..last (inclusive) of a page's objects in text order.
struct FormRange {
    int first = 0;
    int last = -1;

    bool Contains(int i) const { return i >= first && i <= last; }
};

// The form of the object at `position` among objects of the kinds given in
// text order: from the nearest form start at or before it (the first object
// when there is none) up to the object before the next form start after it
// (the last object when there is none). An empty range for a position that
// names no object.
FormRange FormOf(std::span<const int> kinds, int position);

} // namespace quor
