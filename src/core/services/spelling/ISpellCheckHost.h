// ISpellCheckHost.h: what an interactive check asks of the text it checks (a
// page, with its tables, header and footer): paragraphs one after the other,
// and the changes the author chooses applied to the paragraph handed out last.
#pragma once

#include <string>

namespace quor {

struct SpellParagraph {
    std::string text;
    // Characters before the first word to check: n > 0 skips n + 1 of them,
    // 0 starts at the paragraph's start (a sentence starts there), below 0
    // starts there too but in the middle of a sentence.
    int skip = 0;
    // A paragraph the host cannot change (a shared header or footer): its
    // findings are shown, but nothing is changed in it.
    bool readOnly = false;
};

class ISpellCheckHost {
public:
    virtual ~ISpellCheckHost() = default;
    // The next paragraph; false (or an empty text) when none is left.
    virtual bool GetPar(SpellParagraph& paragraph) = 0;
    // A finding is shown: characters [position, position + length).
    virtual void Misspelling(int status, int length, int position) = 0;
    // Replaces characters [position, position + oldLength) by `newText`; an
    // empty text deletes them. Mode 0 change once, 1 change always.
    virtual void ChangeText(int position, int mode, const std::string& newText, int oldLength) = 0;
    // The check ended (finished, closed or the page skipped).
    virtual void End() = 0;
};

} // namespace quor
