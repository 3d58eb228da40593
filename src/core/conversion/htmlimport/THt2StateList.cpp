// THt2StateList.cpp: pushes and pops of the reader's formatting states.
#include "core/conversion/htmlimport/THt2StateList.h"

namespace quor::htmlimport {

namespace {

// Mask bit of a level, for the `passed` argument of Find.
constexpr unsigned Bit(StateLevel l) { return 1u << static_cast<unsigned>(l); }
// Levels from Block upward count against kMaxDepth; lower levels can always be pushed.
constexpr bool IsFormatting(std::uint8_t level) { return level >= static_cast<std::uint8_t>(StateLevel::Block); }

} // namespace

bool THt2StateList::Push(StateLevel level, int tag)
{
    const bool formatting = IsFormatting(static_cast<std::uint8_t>(level));
    // At the depth limit nothing is saved, and the caller learns this from false.
    if (formatting && m_formattingDepth >= kMaxDepth)
        return false;
    // Each entry saves the state from before the opening, with its tag and a fresh id. m_levels
    // runs parallel to m_entries.
    m_entries.push_back(Entry{m_current, tag, m_nextId++, 0});
    m_levels.push_back(static_cast<std::uint8_t>(level));
    if (formatting)
        ++m_formattingDepth;
    return true;
}

void THt2StateList::PushPosition(std::uint8_t position, std::int32_t size)
{
    // The Position entry saves the state before the position changes. The Inline entry is pushed
    // after the change, so it holds the new position and the old size.
    const bool saved = Push(StateLevel::Position);
    m_current.position = position;
    if (saved && Push(StateLevel::Inline)) {
        // The level-4 entry is just below the level-3 one.
        m_entries[m_entries.size() - 2].partner = m_entries.back().id;
    }
    // The size is set even when no entry could be saved.
    m_current.size = size;
}

std::ptrdiff_t THt2StateList::Find(unsigned passed) const
{
    // Searches from the top for the first entry whose level is not in `passed`, giving -1 when
    // every level is. Example: levels Cell, Block, Inline with passed Block|Inline give 0.
    for (std::size_t i = m_levels.size(); i-- > 0;) {
        if (!(passed & (1u << m_levels[i])))
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// Removes one entry from anywhere in the stack; the entries above it stay.
void THt2StateList::Erase(std::size_t i)
{
    if (IsFormatting(m_levels[i]))
        --m_formattingDepth;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    m_levels.erase(m_levels.begin() + static_cast<std::ptrdiff_t>(i));
}

// Restores the state saved at `i` and drops that entry and all above it, lowering the depth count
// for each formatting level dropped.
void THt2StateList::CutTo(std::size_t i)
{
    m_current = std::move(m_entries[i].state);
    for (std::size_t k = i; k < m_levels.size(); ++k) {
        if (IsFormatting(m_levels[k]))
            --m_formattingDepth;
    }
    m_entries.resize(i);
    m_levels.resize(i);
}

bool THt2StateList::PopTable()
{
    // Cells and formatting levels are passed over, and the state saved by the first other entry is
    // restored.
    const std::ptrdiff_t i =
        Find(Bit(StateLevel::Cell) | Bit(StateLevel::Block) | Bit(StateLevel::Inline) | Bit(StateLevel::Position));
    if (i < 0)
        return false;
    CutTo(static_cast<std::size_t>(i));
    return true;
}

bool THt2StateList::PopCell()
{
    const std::ptrdiff_t i = Find(Bit(StateLevel::Block) | Bit(StateLevel::Inline) | Bit(StateLevel::Position));
    // Fails unless the nearest entry below any formatting levels is a Cell.
    if (i < 0 || m_levels[static_cast<std::size_t>(i)] != static_cast<std::uint8_t>(StateLevel::Cell))
        return false;
    CutTo(static_cast<std::size_t>(i));
    return true;
}

bool THt2StateList::CellOpen() const
{
    const std::ptrdiff_t i = Find(Bit(StateLevel::Block) | Bit(StateLevel::Inline) | Bit(StateLevel::Position));
    return i >= 0 && m_levels[static_cast<std::size_t>(i)] == static_cast<std::uint8_t>(StateLevel::Cell);
}

int THt2StateList::BlockTag() const
{
    const std::ptrdiff_t i = Find(Bit(StateLevel::Inline) | Bit(StateLevel::Position));
    if (i < 0 || m_levels[static_cast<std::size_t>(i)] != static_cast<std::uint8_t>(StateLevel::Block))
        return -1;
    return m_entries[static_cast<std::size_t>(i)].tag;
}

bool THt2StateList::PopBlock()
{
    // The block's saved paragraph attributes come back, but the inline formatting in force is
    // kept, and inline entries above the block stay on the stack.
    const std::ptrdiff_t i = Find(Bit(StateLevel::Inline) | Bit(StateLevel::Position));
    if (i < 0 || m_levels[static_cast<std::size_t>(i)] != static_cast<std::uint8_t>(StateLevel::Block))
        return false;
    const auto k = static_cast<std::size_t>(i);
    THt2State restored = std::move(m_entries[k].state);
    restored.TakeInline(m_current);
    m_current = std::move(restored);
    Erase(k);
    return true;
}

bool THt2StateList::PopInline()
{
    // Only inline attributes are restored; the paragraph attributes stay as they are.
    const std::ptrdiff_t i = Find(Bit(StateLevel::Block) | Bit(StateLevel::Position));
    if (i < 0 || m_levels[static_cast<std::size_t>(i)] != static_cast<std::uint8_t>(StateLevel::Inline))
        return false;
    const auto k = static_cast<std::size_t>(i);
    m_current.TakeInline(m_entries[k].state);
    Erase(k);
    return true;
}

bool THt2StateList::PopPosition()
{
    const std::ptrdiff_t i = Find(Bit(StateLevel::Block) | Bit(StateLevel::Inline));
    if (i < 0 || m_levels[static_cast<std::size_t>(i)] != static_cast<std::uint8_t>(StateLevel::Position))
        return false;
    const auto k = static_cast<std::size_t>(i);
    const std::uint32_t partner = m_entries[k].partner;
    // Looks above the Position entry for its Inline partner by id.
    std::size_t p = k + 1;
    while (partner != 0 && p < m_entries.size() && m_entries[p].id != partner)
        ++p;
    if (partner != 0 && p < m_entries.size()) {
        // The partner's state carries the old size. The position is taken from the Position entry,
        // saved before the change, and the current table is kept.
        const std::uint8_t position = m_entries[k].state.position;
        THt2TabUVAoggetto* table = m_current.table;
        m_current = std::move(m_entries[p].state);
        m_current.position = position;
        m_current.table = table;
        // The partner lies above k, so it is erased first and k stays valid.
        Erase(p);
    } else {
        // The level-3 entry of this opening was closed by an inline end tag.
        m_current.TakeInline(m_entries[k].state);
    }
    Erase(k);
    return true;
}

void THt2StateList::Reset()
{
    // m_nextId is left as it is, so ids stay distinct after a reset.
    m_current = THt2State{};
    m_entries.clear();
    m_levels.clear();
    m_formattingDepth = 0;
}

} // namespace quor::htmlimport
