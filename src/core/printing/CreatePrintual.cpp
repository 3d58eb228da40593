// CreatePrintual.cpp: choosing an object's counterpart on paper.
#include "core/printing/CreatePrintual.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/printing/TZarImageP.h"
#include "core/printing/TZarRectangleP.h"
#include "core/printing/TZarTableP.h"
#include "core/textengine/ParagraphLayout.h"

#include <cstdint>

namespace quor {

namespace {

// Lists the kind and sub-kind pairs that get a place-keeping rectangle, which is built with true
// and no size. Any kind not listed gets false.
bool KeepsPlace(int kind, int sub)
{
    switch (kind) {
    case shortObj:
        return sub == 5 || (sub >= 10 && sub <= 15);
    case inputStat:
        return (sub >= 1 && sub <= 4) || (sub >= 6 && sub <= 9) || sub == 18;
    case inputDin:
        return sub == 2 || sub == 6 || sub == 7 || sub == 11 || sub == 12;
    case bottoneCGI:
    case inizioForm:
    case multiMedia:
        return true;
    default:
        return false;
    }
}

} // namespace

// The order of the checks matters. KeepsPlace also answers true for shortObj sub-kind 15, so the
// sized rectangle for that case must be chosen before it.
std::unique_ptr<TZarPrintual> CreatePrintual(TUVAoggetto& object, const PrintContext& context,
                                             IObjectLayout* objects)
{
    const int kind = object.Kind();
    const int sub = object.SubKind();
    if (kind == tabellaHtml)
        return std::make_unique<TZarTableP>(object, context, objects);
    if (kind == immagineNew)
        return std::make_unique<TZarImageP>(object, context);
    if (kind == shortObj && sub == 15) {
        // The product is formed in 64 bits before LayoutClamp, so a large scale cannot overflow
        // int. With imageScaleX 200, w is 105 * 200 / 100 = 210.
        const int w = LayoutClamp(static_cast<std::int64_t>(105) * context.imageScaleX / 100);
        const int h = LayoutClamp(static_cast<std::int64_t>(105) * context.imageScaleY / 100);
        return std::make_unique<TZarRectangleP>(object, context, false, w, h);
    }
    if (KeepsPlace(kind, sub))
        return std::make_unique<TZarRectangleP>(object, context, true);
    // Every other object still gets a rectangle sized 0 by 0, so the function never returns null.
    return std::make_unique<TZarRectangleP>(object, context, false, 0, 0);
}

} // namespace quor
