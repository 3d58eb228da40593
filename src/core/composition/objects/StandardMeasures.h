// StandardMeasures.h: the measures form controls are sized by, set once at
// start from the main window's font and controls, and the sizing rules of the
// form controls that use them.
#pragma once

namespace quor {

struct ObjectSize {
    int width = 0;
    int height = 0;

    bool operator==(const ObjectSize&) const = default;
};

struct StandardMeasures {
    int letterWidth = 7;     // width of "h" in the main window's font
    int controlHeight = 22;  // height of a one-line control (the paragraph-style box)
    int lineHeight = 16;     // item height of a list box
    int listWidth = 120;     // width of a list box

    bool operator==(const StandardMeasures&) const = default;
    // Each measure at least 1, so that no control is sized from 0 or less.
    StandardMeasures Sane() const;
};

// A field that counts characters or rows takes at least one.
constexpr int AtLeastOne(int n) { return n < 1 ? 1 : n; }

// Edit box: letter width x the field width, one control high.
ObjectSize EditBoxSize(const StandardMeasures& m, int fieldWidth);
// Text area: letter width x columns, line height x rows + 4.
ObjectSize TextAreaSize(const StandardMeasures& m, int columns, int rows);
// List: the list width, line height x rows shown + 4.
ObjectSize ListBoxSize(const StandardMeasures& m, int rows);
// Drop-down list: the list width, one control high.
ObjectSize ComboBoxSize(const StandardMeasures& m);
// Button without a picture: letter width x (caption length + 2), one control high.
ObjectSize TextButtonSize(const StandardMeasures& m, int captionLength);

} // namespace quor
