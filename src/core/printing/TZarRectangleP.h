// TZarRectangleP.h: the counterpart of an object that prints nothing (form
// fields, buttons, multimedia, invisible markers): it only keeps the object's
// place in its line.
#pragma once

#include "core/printing/TZarPrintual.h"

namespace quor {

class TZarRectangleP : public TZarPrintual {
public:
    // `hidden`: the line counts it 0 wide and 10 high; otherwise it takes
    // width x height.
    TZarRectangleP(TUVAoggetto& object, const PrintContext& context, bool hidden, int width = 0, int height = 0)
        : TZarPrintual(object, context), m_hidden(hidden)
    {
        m_width = hidden ? 0 : width;
        m_height = hidden ? 10 : height;
    }

    ObjectMeasure FitToLine(int) override { return ObjectMeasure{m_width, m_height, 4, m_hidden}; }

private:
    bool m_hidden;
};

} // namespace quor
