// TParInfoForThread.h: the page's side of one background spelling run. It
// hands out the paragraphs that need a check (those without marks, or every
// one once in a full run) and writes a paragraph's marks when its check ends.
// The author may type, delete paragraphs or whole tables while the worker
// checks a copy of a text, so nothing is kept between two calls but
// paragraph addresses and copies of texts: each call walks the page afresh,
// an address is only ever compared, and findings for a paragraph that is gone
// or whose text changed meanwhile are dropped. A run checks only what needed
// a check when it started and is unchanged since: a paragraph being typed in
// waits for the next run, which the typing asked for, after its pause.
#pragma once

#include "core/services/spelling/TZuSpellChecker.h"
#include "core/textengine/TUVAparag.h"

#include <map>
#include <string>
#include <vector>

namespace quor {

class TParInfoForThread {
public:
    // `main` (not owned) is the main box's paragraphs, header and footer
    // included; it must outlive the run, which the page ensures by stopping
    // the run before its box goes.
    TParInfoForThread(ParagraphList* main, bool full);

    bool Full() const { return m_full; }

    // The text of the next paragraph to check, or "" when the walk found none.
    // Empty paragraphs are passed over.
    std::string NextParagraph();
    // Marks of the paragraph handed out last: a blank per character, "!" on
    // the characters of each finding (findings reaching past the text are
    // left out). Returns the paragraph marked, or null when the report was
    // dropped.
    TUVAparag* ParagraphChecked(const std::vector<SpellFinding>& findings);

    // The marks a paragraph of `length` characters gets from `findings`.
    static std::string MarksFor(int length, const std::vector<SpellFinding>& findings);

private:
    bool NeedsCheck(const TUVAparag& par, bool full) const;
    // The paragraph at that address if it is still in the page.
    TUVAparag* Find(const TUVAparag* address) const;

    ParagraphList* m_main;
    bool m_full;
    // What this run checks: the texts the paragraphs had when it started.
    std::map<const TUVAparag*, std::string> m_todo;   // addresses compared, never followed
    const TUVAparag* m_current = nullptr;   // compared, never followed
    std::string m_currentText;
};

} // namespace quor
