// TUVAundoList.cpp: the bounded undo stack.
#include "core/model/TUVAundoList.h"

#include <algorithm>

namespace quor {

void TUVAundoList::Add(std::unique_ptr<TUVAbackup> record)
{
    if (!record)
        return;
    m_redo.clear();
    // The list trims only when more than m_depth records are already held, so it keeps up to
    // m_depth + 1 after the push. With depth 10, the 11th push keeps all 11, and the 12th drops
    // the oldest first.
    if (static_cast<int>(m_undo.size()) > m_depth)
        m_undo.erase(m_undo.begin());
    m_undo.push_back(std::move(record));
    Changed();
}

UndoFocus TUVAundoList::Undo()
{
    if (m_undo.empty() || m_busy)
        return {};
    // The record leaves the stack before Restore runs, so anything Restore triggers sees the list
    // without it.
    std::unique_ptr<TUVAbackup> record = std::move(m_undo.back());
    m_undo.pop_back();
    // A record restoring a box must not record its own change as a new step.
    m_busy = true;
    // While m_busy is set, a nested Undo returns at once through the check above.
    const UndoFocus focus = record->Restore();
    m_busy = false;
    // The record is freed before Changed, so OnChanged sees the final count.
    record.reset();
    Changed();
    return focus;
}

void TUVAundoList::SetDepth(int n)
{
    if (n < 2)
        return;
    m_depth = n;
    if (static_cast<int>(m_undo.size()) > n) {
        // This keeps the newest n: with 15 held and n = 10, the first 5 (oldest) are erased.
        m_undo.erase(m_undo.begin(), m_undo.end() - n);
        Changed();
    }
}

void TUVAundoList::Clear()
{
    const bool had = !m_undo.empty() || !m_redo.empty();
    m_undo.clear();
    m_redo.clear();
    // OnChanged is skipped when both stacks were already empty.
    if (had)
        Changed();
}

std::vector<std::string> TUVAundoList::Captions() const
{
    std::vector<std::string> out;
    // Walking backwards from the back gives newest first.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
        out.push_back((*it)->Caption());
    return out;
}

void TUVAundoList::DropIf(const std::function<bool(const TUVAbackup&)>& drop)
{
    const auto before = m_undo.size() + m_redo.size();
    std::erase_if(m_undo, [&](const auto& r) { return drop(*r); });
    std::erase_if(m_redo, [&](const auto& r) { return drop(*r); });
    // OnChanged fires only when at least one record was actually dropped.
    if (m_undo.size() + m_redo.size() != before)
        Changed();
}

void TUVAundoList::ReleaseFrameSet(int frameSetNumber)
{
    DropIf([frameSetNumber](const TUVAbackup& r) { return r.FrameSetNumber() == frameSetNumber; });
}

void TUVAundoList::Renumber(int frameSetNumber, int pageViewNumber, int page, const RefTranslation& links,
                            const RefTranslation& controls)
{
    DropIf([&](const TUVAbackup& r) {
        if (r.FrameSetNumber() != frameSetNumber || r.PageViewNumber() != pageViewNumber)
            return false;
        // DropIf hands out const references, but the records are held as non-const objects by the
        // vectors, so the predicate renumbers them in place.
        auto& record = const_cast<TUVAbackup&>(r);
        // A record that cannot follow the new numbers returns true here and is dropped; the others
        // take the new page and stay.
        if (!record.Renumber(links, controls))
            return true;
        record.SetPage(page);
        return false;
    });
}

std::size_t TUVAundoList::HeldBytes() const
{
    std::size_t n = 0;
    // Only the undo stack is summed; redo records are not counted.
    for (const auto& r : m_undo)
        n += r->HeldBytes();
    return n;
}

void TUVAundoList::Changed()
{
    if (OnChanged)
        OnChanged();
}

} // namespace quor
