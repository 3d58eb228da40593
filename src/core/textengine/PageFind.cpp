// PageFind.cpp
#include "core/textengine/PageFind.h"

#include "core/textengine/TextFind.h"

#include <span>
#include <string>

namespace quor {

// The word must already be prepared with the same options as the text. A match that covers any
// embedded object is skipped; non-Own paragraphs and a negative `from` give -1.
int PageFind::FindInParagraph(const TUVAparag& par, std::string_view preparedWord, int options, int from)
{
    if (par.Kind() != ParagraphKind::Own || from < 0)
        return -1;
    const std::string text = TextFind::Prepared(par.Text(), options);
    const auto& records = par.Records();
    std::size_t pos = TextFind::FindPrepared(text, preparedWord, static_cast<std::size_t>(from), options);
    while (pos != TextFind::npos) {
        bool coversObject = false;
        // Bounded by the record count as well, so a match reaching past the records is checked
        // only as far as they go.
        for (std::size_t i = pos; i < pos + preparedWord.size() && i < records.size(); ++i) {
            if (records[i].object >= 0) {
                coversObject = true;
                break;
            }
        }
        if (!coversObject)
            return static_cast<int>(pos);
        // Retrying one character on keeps overlapping matches next to a rejected one.
        pos = TextFind::FindPrepared(text, preparedWord, pos + 1, options);
    }
    return -1;
}

std::optional<PageFind::Match> PageFind::Find(ParagraphList* main, std::string_view word, int options,
                                              std::optional<Place> from)
{
    if (word.empty() || !main)
        return std::nullopt;
    const std::string w = TextFind::Prepared(word, options);
    TUVApar walk(main);
    int startChar = 0;
    if (from) {
        // A starting place that cannot be found gives no match rather than a search from the top.
        if (!walk.PlaceAt(from->list, from->paragraph))
            return std::nullopt;
        startChar = from->character < 0 ? 0 : from->character;
    }
    while (const auto step = walk.Next()) {
        const int pos = FindInParagraph(*step->paragraph, w, options, startChar);
        // Only the first paragraph searched starts at the given character; each later one starts
        // at 0.
        startChar = 0;
        if (pos >= 0)
            return Match{step->list, step->index, pos, static_cast<int>(w.size())};
    }
    return std::nullopt;
}

std::vector<PageFind::Match> PageFind::FindAll(ParagraphList* main, std::string_view word, int options)
{
    std::vector<Match> all;
    if (word.empty() || !main)
        return all;
    const std::string w = TextFind::Prepared(word, options);
    TUVApar walk(main);
    while (const auto step = walk.Next()) {
        int pos = FindInParagraph(*step->paragraph, w, options, 0);
        while (pos >= 0) {
            all.push_back(Match{step->list, step->index, pos, static_cast<int>(w.size())});
            // Resuming after the match end keeps matches from overlapping: "aa" in "aaaa" is found
            // at 0 and 2.
            pos = FindInParagraph(*step->paragraph, w, options, pos + static_cast<int>(w.size()));
        }
    }
    return all;
}

int PageFind::ReplaceAll(ParagraphList* main, std::string_view word, std::string_view replacement, int options)
{
    if (word.empty() || !main)
        return 0;
    const std::string w = TextFind::Prepared(word, options);
    const int wordLength = static_cast<int>(w.size());
    const int replacementLength = static_cast<int>(replacement.size());
    int replaced = 0;
    TUVApar walk(main);
    while (const auto step = walk.Next()) {
        TUVAparag& par = *step->paragraph;
        int pos = FindInParagraph(par, w, options, 0);
        while (pos >= 0) {
            // Inserted first, so that a run starting on the match's first
            // character moves to the replacement's first character before
            // the match is erased and the text after it keeps its font.
            if (replacementLength > 0) {
                // The replacement stays inside a link the match was in.
                const TCharRec old = par.Records()[static_cast<std::size_t>(pos)];
                std::vector<TCharRec> records(replacement.size());
                for (auto& r : records)
                    r.link = old.link;
                // Only the first inserted character carries the run font.
                records[0].runFont = old.runFont;
                par.InsertChars(pos, replacement, records);
            }
            // The match has moved right by the replacement's length, e.g. pos 3, replacement 2,
            // word 4 erases 5 up to 9.
            par.EraseChars(pos + replacementLength, pos + replacementLength + wordLength);
            par.spellMarks.clear();   // the new text is spell-checked again
            ++replaced;
            // Resuming after the replacement keeps a replacement that contains the word from being
            // matched again.
            pos = FindInParagraph(par, w, options, pos + replacementLength);
        }
    }
    return replaced;
}

} // namespace quor
