// TZarPrintual.h: base of the counterparts of objects: bound to the object it
// prints, registered under a number the page's markup names it by, and sized
// for the line it stands on.
#pragma once

#include "core/printing/PrintContext.h"
#include "core/printing/TPrintual.h"
#include "core/textengine/EmbeddedControl.h"
#include "core/textengine/IObjectLayout.h"

#include <cstdint>

namespace quor {

class TUVAoggetto;

class TZarPrintual : public TPrintual, public IEmbeddedControl {
public:
    TZarPrintual(TUVAoggetto& object, const PrintContext& context);

    bool IsObject() const override { return true; }
    TUVAoggetto& Object() const { return m_object; }
    void SetRegistryNumber(std::uint32_t number) { m_number = number; }

    std::uint32_t RegistryNumber() const override { return m_number; }
    int ObjectKind() const override;
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }

    // Size and vertical alignment on a line `availableWidth` wide.
    virtual ObjectMeasure FitToLine(int availableWidth);

protected:
    TUVAoggetto& m_object;
    const PrintContext& m_context;
    std::uint32_t m_number = 0;
};

} // namespace quor
