// PageFind.h: the page view's finds over a TUVApar walk: from the page start
// or from a place (the end of a selection), with the search options.
#pragma once

#include "core/textengine/TUVApar.h"

#include <optional>
#include <string_view>
#include <vector>

namespace quor {

class PageFind {
public:
    struct Match {
        ParagraphList* list = nullptr; // the box's paragraphs holding the match
        int paragraph = 0;             // index in that list
        int position = 0;              // first character of the match
        int length = 0;
    };

    // Where a find starts: the paragraph `paragraph` of `list`, from character
    // `character` (the first character after the selection end).
    struct Place {
        const ParagraphList* list = nullptr;
        int paragraph = 0;
        int character = 0;
    };

    // The first match in walk order over `main` (cells before the paragraph
    // that holds their table), from the page start or from `from`. Header and
    // footer paragraphs are passed over; a match never covers the placeholder
    // of an embedded object, so a replace cannot delete a picture or a table.
    // Nothing for an empty word or a place the walk does not reach.
    static std::optional<Match> Find(ParagraphList* main, std::string_view word, int options,
                                     std::optional<Place> from = std::nullopt);

    // Every match in walk order, each search resuming after the previous match.
    static std::vector<Match> FindAll(ParagraphList* main, std::string_view word, int options);

    // Replaces every match in walk order with `replacement` (an empty one
    // deletes the matches) and returns how many were replaced. Each search
    // resumes after the text just inserted, in the paragraph holding it, so a
    // replacement that contains the word ("cat" by "concat") is not found
    // again and the replace always ends. Placeholders of embedded objects are
    // never covered, so no picture or table is deleted. The inserted
    // characters take the font in force before them; the paragraphs need a
    // new layout afterwards.
    static int ReplaceAll(ParagraphList* main, std::string_view word, std::string_view replacement, int options);

private:
    // First match in one paragraph at or after `from`, or -1.
    static int FindInParagraph(const TUVAparag& par, std::string_view preparedWord, int options, int from);
};

} // namespace quor
