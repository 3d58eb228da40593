// StoredObjectControl.h: the stand-in control of an object on a page read
// without a view (a replace run from the command line). It keeps the object's
// registry number and kind so that the markup reads and writes back
// unchanged, and for a table one paragraph list per cell, filled by the
// markup reader from the cell texts that follow the table's tag.
#pragma once

#include "core/textengine/EmbeddedControl.h"

#include <cstdint>
#include <vector>

namespace quor {

class TUVAoggetto;

class StoredObjectControl : public IEmbeddedControl {
public:
    // `object` is read once (its kind, and a table's row and column counts).
    StoredObjectControl(const TUVAoggetto& object, std::uint32_t number);

    std::uint32_t RegistryNumber() const override { return m_number; }
    int ObjectKind() const override { return m_kind; }
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    int CellCount() const override { return static_cast<int>(m_cells.size()); }
    ParagraphList* CellParagraphs(int cell) override;

private:
    std::uint32_t m_number;
    int m_kind;
    std::vector<ParagraphList> m_cells;
};

} // namespace quor
