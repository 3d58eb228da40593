// TtaBackup.h: undo record of a table's change: its properties, its size and
// its columns' widths, rows or columns added or deleted. The table's state
// holds its data and every cell with its text and number, so undoing takes
// added rows away and brings deleted ones back with their text.
#pragma once

#include "core/textengine/TimBackup.h"

namespace quor {

class TtaBackup : public TimBackup {
public:
    using TimBackup::TimBackup;
};

} // namespace quor
