// StandardMeasures.cpp: sizes of form controls.
#include "core/composition/objects/StandardMeasures.h"

#include <algorithm>
#include <cstdint>

namespace quor {

namespace {
// Products of stored counts and measures stay far below what an int holds.
int Product(int a, int b) { return static_cast<int>(std::min<std::int64_t>(std::int64_t{a} * b, 1 << 20)); }
} // namespace

// Passes each of the four measures through AtLeastOne. Every size function below works on this
// copy.
StandardMeasures StandardMeasures::Sane() const
{
    return {AtLeastOne(letterWidth), AtLeastOne(controlHeight), AtLeastOne(lineHeight), AtLeastOne(listWidth)};
}

// The width is the letter width times the field width in letters: 7 x 20 gives 140. Product caps
// each product at 1 << 20.
ObjectSize EditBoxSize(const StandardMeasures& m, int fieldWidth)
{
    const StandardMeasures s = m.Sane();
    return {Product(s.letterWidth, AtLeastOne(fieldWidth)), s.controlHeight};
}

// Four pixels are added to the rows' height: a line height of 15 and 5 rows give 79.
ObjectSize TextAreaSize(const StandardMeasures& m, int columns, int rows)
{
    const StandardMeasures s = m.Sane();
    return {Product(s.letterWidth, AtLeastOne(columns)), Product(s.lineHeight, AtLeastOne(rows)) + 4};
}

ObjectSize ListBoxSize(const StandardMeasures& m, int rows)
{
    const StandardMeasures s = m.Sane();
    return {s.listWidth, Product(s.lineHeight, AtLeastOne(rows)) + 4};
}

ObjectSize ComboBoxSize(const StandardMeasures& m)
{
    const StandardMeasures s = m.Sane();
    return {s.listWidth, s.controlHeight};
}

// Two letters are added to the caption length, and a negative length counts as 0. An empty caption
// with a letter width of 7 is therefore 14 wide.
ObjectSize TextButtonSize(const StandardMeasures& m, int captionLength)
{
    const StandardMeasures s = m.Sane();
    return {Product(s.letterWidth, std::max(captionLength, 0) + 2), s.controlHeight};
}

} // namespace quor
