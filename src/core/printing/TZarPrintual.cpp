// TZarPrintual.cpp: the common part of the counterparts of objects.
#include "core/printing/TZarPrintual.h"

#include "core/model/TUVAoggetto.h"

namespace quor {

TZarPrintual::TZarPrintual(TUVAoggetto& object, const PrintContext& context) : m_object(object), m_context(context)
{
    m_width = 105;
    m_height = 105;
}

int TZarPrintual::ObjectKind() const
{
    return m_object.Kind();
}

ObjectMeasure TZarPrintual::FitToLine(int)
{
    return ObjectMeasure{m_width, m_height, 4, false};
}

} // namespace quor
