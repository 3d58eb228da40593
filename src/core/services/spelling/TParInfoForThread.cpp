// TParInfoForThread.cpp: handing out paragraphs and writing their marks.
#include "core/services/spelling/TParInfoForThread.h"

#include "core/textengine/TUVApar.h"

namespace quor {

TParInfoForThread::TParInfoForThread(ParagraphList* main, bool full)
    : m_main(main), m_full(full)
{
    // Each paragraph that needs a check is recorded with a copy of its text as it is now. Later
    // calls hand out only paragraphs whose text still equals this copy.
    TUVApar walk(m_main);
    while (auto step = walk.Next())
        if (NeedsCheck(*step->paragraph, full))
            m_todo.emplace(step->paragraph, step->paragraph->Text());
}

bool TParInfoForThread::NeedsCheck(const TUVAparag& par, bool full) const
{
    // Empty paragraphs are never checked, even in a full run. Otherwise, marks as long as the text
    // count as done: a 12-character text with 12 marks is skipped unless the run is full.
    if (par.Length() == 0)
        return false;
    // No marks, or marks of another text: never checked, or edited since.
    return full || par.spellMarks.size() != par.Text().size();
}

std::string TParInfoForThread::NextParagraph()
{
    // Cleared first, so a ParagraphChecked after an empty answer finds no paragraph and returns
    // null.
    m_current = nullptr;
    m_currentText.clear();
    TUVApar walk(m_main);
    // The walk goes in page order and ends early once every entry is used up. Entries whose
    // paragraph has left the page stay unused, and the walk's end then yields "".
    while (!m_todo.empty()) {
        auto step = walk.Next();
        if (!step)
            break;
        const auto it = m_todo.find(step->paragraph);
        if (it == m_todo.end())
            continue;
        const bool unchanged = it->second == step->paragraph->Text();
        // The entry is erased even when the text changed, so a paragraph is handed out at most
        // once in a run.
        m_todo.erase(it);
        if (!unchanged || step->paragraph->Length() == 0)
            continue;   // edited since the run started: the next run checks it
        m_current = step->paragraph;
        m_currentText = step->paragraph->Text();
        return m_currentText;
    }
    return {};
}

TUVAparag* TParInfoForThread::Find(const TUVAparag* address) const
{
    if (!address)
        return nullptr;
    TUVApar walk(m_main);
    // The stored address is only compared against the live walk. It is never dereferenced itself.
    while (auto step = walk.Next())
        if (step->paragraph == address)
            return step->paragraph;
    return nullptr;
}

std::string TParInfoForThread::MarksFor(int length, const std::vector<SpellFinding>& findings)
{
    std::string marks(static_cast<std::size_t>(std::max(length, 0)), ' ');
    for (const auto& f : findings) {
        // Findings with a negative position, a non-positive length, or an end past the text are
        // dropped. The end test is written as position > length - f.length, so no sum is formed.
        // For a length of 5, a finding at 3 of length 3 gives 3 > 2 and is dropped.
        if (f.position < 0 || f.length <= 0 || f.position > length - f.length)
            continue;
        marks.replace(static_cast<std::size_t>(f.position), static_cast<std::size_t>(f.length),
                      static_cast<std::size_t>(f.length), '!');
    }
    return marks;
}

TUVAparag* TParInfoForThread::ParagraphChecked(const std::vector<SpellFinding>& findings)
{
    TUVAparag* par = Find(m_current);
    m_current = nullptr;
    // Both checks must pass before the marks are written: the paragraph is still in the page, and
    // its text equals the copy that was checked.
    if (!par || par->Text() != m_currentText)
        return nullptr;   // deleted or edited while it was checked
    par->spellMarks = MarksFor(par->Length(), findings);
    return par;
}

} // namespace quor
