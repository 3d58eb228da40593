// TUVAboxP.h: a printable text box (a page with its header and footer, or a
// table cell): its paragraphs laid out with the printer's metrics by the same
// line layout as the screen, and printed line by line.
#pragma once

#include "core/printing/PrintContext.h"
#include "core/printing/SheetBreaks.h"
#include "core/printing/TPrintual.h"
#include "core/textengine/TUVAboxModel.h"

#include <memory>
#include <vector>

namespace quor {

class TUVAboxP : public TPrintual {
public:
    explicit TUVAboxP(const PrintContext& context);

    TUVAboxModel& Model() { return *m_model; }
    const TUVAboxModel& Model() const { return *m_model; }

    // Paragraph measures (indents, spacing, fixed line heights) are kept in
    // screen pixels: this turns those of `paragraphs` into printer pixels,
    // before they are laid out.
    static void ScaleMeasures(ParagraphList& paragraphs, const PrintScale& scale);

    // The pieces a sheet must not cut, in box coordinates: every line, and for
    // a line holding a table each of the table's rows instead.
    std::vector<SheetUnit> Units() const;

    // Text (and numbers and bullets) whose top lies in the band, and every
    // object that reaches into it.
    void Print(IPrintCanvas& canvas, int originX, int originY, int bandTop, int bandBottom) const override;

private:
    void PrintParagraph(IPrintCanvas& canvas, int index, int number, int originX, int originY, int bandTop,
                        int bandBottom) const;

    const PrintContext& m_context;
    std::unique_ptr<TUVAboxModel> m_model;
};

} // namespace quor
