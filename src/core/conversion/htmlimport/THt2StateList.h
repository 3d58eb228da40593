// THt2StateList.h: the HTML reader's formatting state and the stack of saved
// states, each saved with a level.
//
// Levels: 0 table, 1 cell, 2 block (P, DIV), 3 inline, 4 sub/superscript.
// Push saves the current state with its level and goes on with a copy. Pops:
//   table    back to the most recent level-0 entry: the stack is cut there and
//            its saved state becomes current; nothing when there is none.
//   cell     looking down past levels 2 to 4: when the entry found has level
//            1, back to it as for a table; otherwise nothing.
//   block    looking down past levels 3 and 4: when the entry found has level
//            2, that entry alone leaves the stack; its saved state becomes
//            current but keeps the current inline formatting.
//   inline   looking down until a level-3 entry or one of level 0 or 1: a
//            level-3 entry alone leaves the stack and its inline formatting
//            replaces the current one. So an inline end tag closes the most
//            recent inline opening, whatever opened it, and never reaches
//            outside the current cell.
//   position as inline, looking for level 4; the level-3 entry pushed by the
//            same opening leaves with it and the current state becomes the
//            one it saved, with the position of the level-4 entry (size and
//            position are again those from before the opening).
//
// Bounds: at most kMaxDepth entries of levels 2 to 4; a push beyond that is
// refused (the formatting change still applies, only nothing is saved).
// Table and cell entries are bounded by the reader's table nesting.
#pragma once

#include "core/conversion/htmlimport/THt2State.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quor::htmlimport {

enum class StateLevel : std::uint8_t { Table = 0, Cell = 1, Block = 2, Inline = 3, Position = 4 };

class THt2StateList {
public:
    static constexpr std::size_t kMaxDepth = 256;

    THt2State& Current() { return m_current; }
    const THt2State& Current() const { return m_current; }

    // Saves the current state; `tag` marks what opened it (the reader's own
    // numbering). False when refused.
    bool Push(StateLevel level, int tag = 0);
    // A sub- or superscript opening: saves the state (level 4), sets the
    // position, saves again (level 3) and sets the size.
    void PushPosition(std::uint8_t position, std::int32_t size);

    bool PopTable();
    bool PopCell();
    bool PopBlock();
    bool PopInline();
    bool PopPosition();

    // A cell of the innermost table is open.
    bool CellOpen() const;
    // The tag of the block entry PopBlock would take, or -1.
    int BlockTag() const;

    std::size_t Depth() const { return m_entries.size(); }
    // Back to a fresh state with an empty stack.
    void Reset();

private:
    struct Entry {
        THt2State state;
        int tag = 0;
        std::uint32_t id = 0;
        std::uint32_t partner = 0;   // level 4: id of the level-3 entry of the same opening
    };

    // Looking down from the top: the first entry whose level is not in
    // `passed`; -1 when none. `passed` is a bit set of levels.
    std::ptrdiff_t Find(unsigned passed) const;
    void Erase(std::size_t i);
    void CutTo(std::size_t i);

    THt2State m_current;
    std::vector<Entry> m_entries;
    std::vector<std::uint8_t> m_levels;   // level of each entry, kept beside for fast looking down
    std::size_t m_formattingDepth = 0;    // entries of levels 2 to 4
    std::uint32_t m_nextId = 1;
};

} // namespace quor::htmlimport
