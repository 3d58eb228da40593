// TRtfStateList.cpp: the bounded state stack.
#include "core/conversion/rtf/TRtfStateList.h"

namespace quor {

// Past kMaxDepth saved states a group is only counted, so the state in force is not saved and
// formatting set inside the group stays after it closes.
void TRtfStateList::Push()
{
    if (m_saved.size() >= kMaxDepth) {
        ++m_overflow;
        return;
    }
    m_saved.push_back(m_current);
}

bool TRtfStateList::Pop()
{
    // Counted groups close first and restore nothing; only a pop that reaches the saved stack
    // brings back an earlier state.
    if (m_overflow > 0) {
        --m_overflow;
        return true;
    }
    if (m_saved.empty())
        return false;
    m_current = m_saved.back();
    m_saved.pop_back();
    return true;
}

void TRtfStateList::Reset()
{
    m_current = TRtfState{};
    m_saved.clear();
    m_overflow = 0;
}

} // namespace quor
