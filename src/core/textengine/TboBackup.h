// TboBackup.h: undo record of a box change that keeps its objects: typing,
// splitting a paragraph, pasting, dropping, replacing, character and
// paragraph attributes, styles, inserting an object.
#pragma once

#include "core/textengine/ParagraphRangeBackup.h"

namespace quor {

class TboBackup : public ParagraphRangeBackup {
public:
    using ParagraphRangeBackup::ParagraphRangeBackup;
};

} // namespace quor
