// SpellCheckLoop.h: the interactive check that the spelling dialog shows. It
// takes paragraphs from its host, verifies them with the program's checker
// and stops at each finding the author must decide on; the dialog's buttons
// are its operations, each of which moves the loop on. A change-always word
// (status 2) is replaced without a stop. The loop keeps its own copy of the
// paragraph, changed in step with the host's, so positions never drift.
#pragma once

#include "core/services/spelling/ISpellCheckHost.h"
#include "core/services/spelling/TZuSpellChecker.h"

#include <optional>
#include <string>
#include <vector>

namespace quor {

// One finding as the dialog shows it, with what it allows.
struct SpellProblem {
    int status = kSpellOk;
    int position = 0;              // in the paragraph
    int length = 0;
    std::string word;              // the characters of the finding
    std::string line;              // the paragraph's line that holds it (between line breaks)
    int positionInLine = 0;
    std::vector<std::string> suggestions;
    bool readOnly = false;         // in a paragraph the host cannot change
    bool canChange = false;        // Change (with a suggestion or an edited text)
    bool canChangeAll = false;
    bool canSkipAll = false;
    bool canAdd = false;
    bool canDelete = false;        // a repeated word: Delete stands for Change
    bool onlySkip = false;         // no suggestion and nothing but Skip
};

class SpellCheckLoop {
public:
    SpellCheckLoop(TZuSpellChecker& checker, ISpellCheckHost& host);

    // Asks for the first paragraph and checks up to the first finding to show;
    // nothing when the check ended at once (the host's End was raised).
    std::optional<SpellProblem> Start();
    const std::optional<SpellProblem>& Current() const { return m_problem; }
    bool Ended() const { return m_ended; }
    // Close was pressed (a check over several pages stops).
    bool Cancelled() const { return m_cancelled; }
    // Verifications so far (the dialog's progress).
    int Steps() const { return m_steps; }

    // The buttons. Each returns the next finding to show, or nothing when the
    // check ended. They do nothing once the check ended.
    std::optional<SpellProblem> Change(const std::string& replacement);
    std::optional<SpellProblem> ChangeAll(const std::string& replacement);
    std::optional<SpellProblem> Skip();
    std::optional<SpellProblem> SkipAll();
    // `error` receives why the user dictionary could not be written.
    std::optional<SpellProblem> Add(std::string* error = nullptr);
    std::optional<SpellProblem> Delete();
    void Close();
    void SkipPage();

private:
    bool NextParagraph(bool first);
    std::optional<SpellProblem> Run();
    SpellProblem MakeProblem(const SpellFinding& f) const;
    void Replace(int position, int length, const std::string& text, int mode);
    void End();

    TZuSpellChecker& m_checker;
    ISpellCheckHost& m_host;
    std::string m_text;
    bool m_readOnly = false;
    std::size_t m_pos = 0;
    SpellState m_state = SpellState::StartsSentence;
    std::optional<SpellProblem> m_problem;
    bool m_ended = false;
    bool m_cancelled = false;
    int m_steps = 0;
};

} // namespace quor
