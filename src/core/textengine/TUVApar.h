// TUVApar.h: the walk over a page's paragraphs that search and spelling use:
// the paragraphs of one box in order, with the cells of every table a
// paragraph holds (row by row, left to right, nested tables the same way)
// handed out before that paragraph.
#pragma once

#include "core/textengine/TUVAparag.h"

#include <optional>
#include <vector>

namespace quor {

class TUVApar {
public:
    // One paragraph handed out: the list it is in and its index there.
    struct Step {
        TUVAparag* paragraph = nullptr;
        ParagraphList* list = nullptr;
        int index = 0;
    };

    // A walk over `paragraphs` (not owned; null gives an empty walk).
    explicit TUVApar(ParagraphList* paragraphs);

    // The next paragraph, or nothing once the walk has ended. The cells of a
    // table come from its control (IEmbeddedControl::CellParagraphs); tables
    // nested deeper than kMaxDepth are passed over, so a control that hands
    // out its own holder cannot make the walk endless.
    std::optional<Step> Next();

    // Moves the walk so that the next paragraph handed out is `index` of
    // `list` (the main list or any cell reachable from it). Returns false,
    // and leaves the walk ended, when the walk never reaches it.
    bool PlaceAt(const ParagraphList* list, int index);

    static constexpr std::size_t kMaxDepth = 32;

private:
    struct Level {
        ParagraphList* list = nullptr;
        std::size_t index = 0;
        bool childrenBuilt = false;
        std::vector<ParagraphList*> children;
        std::size_t nextChild = 0;
    };
    static Level MakeLevel(ParagraphList* list);
    std::vector<Level> m_levels;
};

} // namespace quor
