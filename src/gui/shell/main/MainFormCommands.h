// MainFormCommands.h: the tables the main window builds its menus and toolbars
// from. Flags: "e" an editing entry (hidden in preview mode), "p" shown in
// preview mode only, "c" checkable, "a" always shown. An entry runs its
// handler, or is a formatting row (what it does is data: FormatCommand); an
// entry with neither is shown disabled: its work is not part of this build. A
// name beginning with "@" places the submenu of that name; "-" is a separator.
#pragma once

#include <cstdint>
#include <vector>

namespace quor {

class TMainForm;

// What a formatting row changes in the current box.
enum class FormatTarget {
    None,
    StyleBit,    // a FontStyleBits bit: set while the row is checked, else cleared
    Position,    // the FontPosition of the selection
    Alignment,   // the ParagraphAlignment of the selected paragraphs
    Numbering,   // kNumberingNumbered or kNumberingBullet while checked, else kNumberingNone
    Indent,      // millimetres added to the left indent; a negative step stops at 0
                 // and drops a first-line indent the left one no longer covers
};

struct FormatCommand {
    FormatTarget target = FormatTarget::None;
    int value = 0;
};

// The caret's formatting, as the checkable rows show it.
struct FormatState {
    std::uint8_t style = 0;   // FontStyleBits
    int alignment = 0;
    int numbering = 0;
};

// Whether a checkable formatting row shows checked for `state`.
bool FormatShownChecked(const FormatCommand& command, const FormatState& state);

struct MenuDef {
    const char* name;
    const char* designed;
    const char* flags;
};

struct CommandDef {
    const char* menu;
    const char* name;
    const char* designed;
    const char* shortcut;
    void (TMainForm::*handler)();
    const char* flags;
    FormatCommand format{};
};

struct ToolbarDef {
    const char* name;
    const char* designed;
    std::vector<CommandDef> buttons;
};

const std::vector<MenuDef>& MainFormMenus();
const std::vector<CommandDef>& MainFormCommands();
const std::vector<ToolbarDef>& MainFormToolbars();

} // namespace quor
