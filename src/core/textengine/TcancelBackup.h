// TcancelBackup.h: undo record of a deletion (a selection, a run of Delete or
// Backspace presses, an object at the caret). Besides the paragraphs it keeps
// every object the deletion frees, so that undo brings each back under its
// old number, with its click areas, cells and cell texts.
#pragma once

#include "core/textengine/ParagraphRangeBackup.h"

namespace quor {

class TcancelBackup : public ParagraphRangeBackup {
public:
    using ParagraphRangeBackup::ParagraphRangeBackup;
};

} // namespace quor
