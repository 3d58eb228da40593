// TRtfStateList.h: the stack of formatting states of an RTF reader: "{" saves
// the state in force, "}" restores it.
//
// The stack is bounded: past kMaxDepth saved states, further groups are only
// counted, so that a text of a million nested braces costs no memory; the
// formatting set inside such groups then stays in force until the counted
// groups are closed back to the bound.
#pragma once

#include "core/conversion/rtf/TRtfState.h"

#include <cstddef>
#include <vector>

namespace quor {

class TRtfStateList {
public:
    static constexpr std::size_t kMaxDepth = 1024;

    TRtfState& Current() { return m_current; }
    const TRtfState& Current() const { return m_current; }

    void Push();
    // False (nothing changes) when no group is open.
    bool Pop();
    // Groups open, counted ones included.
    std::size_t Depth() const { return m_saved.size() + m_overflow; }
    void Reset();

private:
    TRtfState m_current;
    std::vector<TRtfState> m_saved;
    std::size_t m_overflow = 0;
};

} // namespace quor
