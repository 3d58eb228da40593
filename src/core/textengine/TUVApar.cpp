// TUVApar.cpp: the walk keeps one level per box entered; a level's children
// are the cell lists of the tables in its current paragraph.
#include "core/textengine/TUVApar.h"

#include "core/textengine/EmbeddedControl.h"

namespace quor {

TUVApar::Level TUVApar::MakeLevel(ParagraphList* list)
{
    Level level;
    level.list = list;
    return level;
}

TUVApar::TUVApar(ParagraphList* paragraphs)
{
    if (paragraphs)
        m_levels.push_back(MakeLevel(paragraphs));
}

std::optional<TUVApar::Step> TUVApar::Next()
{
    while (!m_levels.empty()) {
        Level& w = m_levels.back();
        if (w.index >= w.list->size()) {
            m_levels.pop_back();
            continue;
        }
        TUVAparag* par = (*w.list)[w.index].get();
        if (!w.childrenBuilt) {
            w.childrenBuilt = true;
            if (par && m_levels.size() < kMaxDepth) {
                for (const auto& obj : par->Objects()) {
                    if (obj.kind != kObjectKindTable || !obj.control)
                        continue;
                    for (int c = 0; c < obj.control->CellCount(); ++c) {
                        if (ParagraphList* cell = obj.control->CellParagraphs(c))
                            w.children.push_back(cell);
                    }
                }
            }
        }
        if (w.nextChild < w.children.size()) {
            ParagraphList* cell = w.children[w.nextChild++];
            m_levels.push_back(MakeLevel(cell)); // may reallocate: `w` is not used after this
            continue;
        }
        Step step{par, w.list, static_cast<int>(w.index)};
        ++w.index;
        w.childrenBuilt = false;
        w.children.clear();
        w.nextChild = 0;
        if (par)
            return step;
    }
    return std::nullopt;
}

bool TUVApar::PlaceAt(const ParagraphList* list, int index)
{
    // The walk as it stood before the step that hands the place out is the
    // placed walk. A table's cells come before its paragraph, so placing on
    // that paragraph goes on after them, as the text after the table should.
    while (!m_levels.empty()) {
        std::vector<Level> before = m_levels;
        const auto step = Next();
        if (!step)
            break;
        if (step->list == list && step->index == index) {
            m_levels = std::move(before);
            return true;
        }
    }
    m_levels.clear();
    return false;
}

} // namespace quor
