// SpellCheckLoop.cpp: the verify, show, decide cycle of the spelling dialog.
#include "core/services/spelling/SpellCheckLoop.h"

#include "core/services/spelling/SpellWordLists.h"

#include <algorithm>

namespace quor {
namespace {

// Characters that end a line when MakeProblem cuts out the line holding a finding: CR, LF and
// 0x0B.
bool IsLineBreak(char c) { return c == '\r' || c == '\n' || c == 0x0B; }

// Guards against a host that keeps handing out paragraphs that never end.
constexpr int kMaxEmptyParagraphs = 1000000;

} // namespace

SpellCheckLoop::SpellCheckLoop(TZuSpellChecker& checker, ISpellCheckHost& host)
    : m_checker(checker), m_host(host)
{
}

// Clears the end and cancel flags and the finding, so the loop can be started again; Steps is not
// reset. With a closed checker or no first paragraph, the host's End is raised at once.
std::optional<SpellProblem> SpellCheckLoop::Start()
{
    m_ended = false;
    m_cancelled = false;
    m_problem.reset();
    if (!m_checker.IsOpen() || !NextParagraph(true)) {
        End();
        return std::nullopt;
    }
    return Run();
}

bool SpellCheckLoop::NextParagraph(bool first)
{
    SpellParagraph par;
    if (!m_host.GetPar(par) || par.text.empty())
        return false;
    m_text = std::move(par.text);
    m_readOnly = par.readOnly;
    m_pos = 0;
    m_state = SpellState::StartsSentence;
    // Only the first paragraph honours skip. A skip of 3 blanks characters 0 to 3 instead of
    // erasing them, so positions still match the host's paragraph. Either sign of skip keeps the
    // first word from starting a sentence.
    if (first && par.skip != 0) {
        m_state = SpellState::NoInformation;
        if (par.skip > 0) {
            // The host keeps the count inside the paragraph; a count past it skips all of it.
            const std::size_t n = std::min(static_cast<std::size_t>(par.skip) + 1, m_text.size());
            std::fill_n(m_text.begin(), n, ' ');
        }
    }
    return true;
}

std::optional<SpellProblem> SpellCheckLoop::Run()
{
    m_problem.reset();
    int emptyParagraphs = 0;
    while (!m_ended) {
        if (m_pos >= m_text.size()) {
            if (++emptyParagraphs > kMaxEmptyParagraphs || !NextParagraph(false)) {
                End();
                return std::nullopt;
            }
            continue;
        }
        ++m_steps;
        // Verify sees the rest of the paragraph from m_pos and reports a position relative to it.
        // The state set before this call is used once and then dropped.
        const SpellFinding f = m_checker.Verify(std::string_view(m_text).substr(m_pos), m_state);
        m_state = SpellState::NoInformation;
        if (f.status == kSpellOk) {
            m_pos = m_text.size();
            continue;
        }
        SpellFinding at = f;
        // Converts back to paragraph positions: m_pos 10 and a finding at 3 give 13. The length is
        // at least 1, so Skip always moves on, and it is cut at the text's end.
        at.position += static_cast<int>(m_pos);
        at.length = std::max(at.length, 1);
        if (at.position + at.length > static_cast<int>(m_text.size()))
            at.length = static_cast<int>(m_text.size()) - at.position;
        if (at.status == kSpellChangeAlways) {
            // Replaced without a stop; a paragraph the host cannot change is left as it is.
            if (m_readOnly) {
                m_pos = static_cast<std::size_t>(at.position + at.length);
            } else {
                Replace(at.position, at.length, at.change, 1);
                m_pos = static_cast<std::size_t>(at.position) + at.change.size();
            }
            m_state = SpellState::Continues;
            continue;
        }
        // Any other status stops the loop: the host shows it, and the buttons then act on
        // m_problem.
        m_host.Misspelling(at.status, at.length, at.position);
        m_problem = MakeProblem(at);
        return m_problem;
    }
    return std::nullopt;
}

SpellProblem SpellCheckLoop::MakeProblem(const SpellFinding& f) const
{
    SpellProblem p;
    p.status = f.status;
    p.position = f.position;
    p.length = f.length;
    p.word = m_text.substr(static_cast<std::size_t>(f.position), static_cast<std::size_t>(f.length));
    p.readOnly = m_readOnly;
    // Example: in "ab\ncd ef", a finding at 6 of length 2 gives the line "cd ef" (from 3 to 8) and
    // positionInLine 3.
    std::size_t lineStart = static_cast<std::size_t>(f.position);
    while (lineStart > 0 && !IsLineBreak(m_text[lineStart - 1]))
        --lineStart;
    std::size_t lineEnd = static_cast<std::size_t>(f.position + f.length);
    while (lineEnd < m_text.size() && !IsLineBreak(m_text[lineEnd]))
        ++lineEnd;
    p.line = m_text.substr(lineStart, lineEnd - lineStart);
    p.positionInLine = f.position - static_cast<int>(lineStart);

    switch (f.status) {
    case kSpellUnknownWord:
    case kSpellChangeOnce:
    case 4:
    case 5:
        p.suggestions = m_checker.Suggest(p.word);
        // The checker's own change for a change-once word goes first, listed once, ahead of the
        // other suggestions.
        if (f.status == kSpellChangeOnce && !f.change.empty()) {
            std::erase(p.suggestions, f.change);
            p.suggestions.insert(p.suggestions.begin(), f.change);
        }
        break;
    case kSpellNoSentenceCap:
    case kSpellExtraSpaces:
        if (!f.change.empty())
            p.suggestions.push_back(f.change);
        break;
    default:
        break;
    }
    // A read-only paragraph blocks only the buttons that change text; Skip All and Add work on the
    // checker's lists, so they stay.
    const bool editable = !m_readOnly;
    p.onlySkip = f.status == kSpellMissingSpace || f.status == kSpellInitialNumeral;
    p.canDelete = editable && f.status == kSpellRepeatedWord;
    p.canChange = editable && !p.onlySkip && f.status != kSpellRepeatedWord;
    p.canSkipAll = f.status == kSpellUnknownWord;
    p.canAdd = f.status == kSpellUnknownWord;
    p.canChangeAll = editable && f.status == kSpellUnknownWord && !p.suggestions.empty();
    return p;
}

void SpellCheckLoop::Replace(int position, int length, const std::string& text, int mode)
{
    // The host and the local copy get the same edit, so later positions agree in both.
    m_host.ChangeText(position, mode, text, length);
    m_text.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(length), text);
}

std::optional<SpellProblem> SpellCheckLoop::Change(const std::string& replacement)
{
    // A button that does not apply returns the current finding unchanged. Once the check has
    // ended, m_problem is empty, so nothing is returned.
    if (m_ended || !m_problem || !m_problem->canChange)
        return m_problem;
    const SpellProblem p = *m_problem;
    // Only an unknown word is recorded as a pair here; ChangeAll records it with true instead of
    // false.
    if (p.status == kSpellUnknownWord)
        m_checker.AddChange(p.word, replacement, false);
    Replace(p.position, p.length, replacement, 0);
    m_pos = static_cast<std::size_t>(p.position);   // the replacement is checked too
    m_state = SpellState::NoInformation;
    return Run();
}

std::optional<SpellProblem> SpellCheckLoop::ChangeAll(const std::string& replacement)
{
    if (m_ended || !m_problem || !m_problem->canChangeAll)
        return m_problem;
    const SpellProblem p = *m_problem;
    m_checker.AddChange(p.word, replacement, true);
    Replace(p.position, p.length, replacement, 1);
    // Unlike Change, checking resumes after the replacement, which is not verified again.
    m_pos = static_cast<std::size_t>(p.position) + replacement.size();
    m_state = SpellState::NoInformation;
    return Run();
}

std::optional<SpellProblem> SpellCheckLoop::Skip()
{
    // Needs only a current finding; checking resumes right after it with the state Continues.
    if (m_ended || !m_problem)
        return std::nullopt;
    m_pos = static_cast<std::size_t>(m_problem->position + m_problem->length);
    m_state = SpellState::Continues;
    return Run();
}

std::optional<SpellProblem> SpellCheckLoop::SkipAll()
{
    if (m_ended || !m_problem)
        return std::nullopt;
    // Only an unknown word goes to the ignore list; any other finding is simply skipped.
    if (m_problem->canSkipAll)
        m_checker.IgnoreAlways(m_problem->word);
    return Skip();
}

std::optional<SpellProblem> SpellCheckLoop::Add(std::string* error)
{
    if (m_ended || !m_problem || !m_problem->canAdd)
        return m_problem;
    // On failure, `error` says why and the finding stays. On success, checking restarts at the
    // word, so it is verified again.
    if (!m_checker.AddToUserDictionary(m_problem->word, error))
        return m_problem;   // not written: the finding stays
    m_pos = static_cast<std::size_t>(m_problem->position);   // examined again
    m_state = SpellState::NoInformation;
    return Run();
}

std::optional<SpellProblem> SpellCheckLoop::Delete()
{
    if (m_ended || !m_problem || !m_problem->canDelete)
        return m_problem;
    const SpellProblem p = *m_problem;
    // The word goes with the blank before it.
    const int from = p.position > 0 ? p.position - 1 : 0;
    // Example: in "the the cat", the second "the" (at 4, length 3) gives from 3 and length 4,
    // leaving "the cat" with checking at 3. At position 0, only the word itself goes.
    Replace(from, p.position + p.length - from, std::string(), 0);
    m_pos = static_cast<std::size_t>(from);
    m_state = SpellState::NoInformation;
    return Run();
}

void SpellCheckLoop::Close()
{
    if (m_ended)
        return;
    // The check is marked cancelled, so a check over several pages stops; SkipPage ends only this
    // page.
    m_cancelled = true;
    End();
}

void SpellCheckLoop::SkipPage()
{
    if (!m_ended)
        End();
}

void SpellCheckLoop::End()
{
    // Ends only once: later calls do not raise the host's End again.
    if (m_ended)
        return;
    m_ended = true;
    m_problem.reset();
    m_host.End();
}

} // namespace quor
