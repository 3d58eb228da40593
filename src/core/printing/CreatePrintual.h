// CreatePrintual.h: the printable counterpart of an object standing in a page's
// text: tables, pictures, and an empty place for what paper does not show.
#pragma once

#include "core/printing/PrintContext.h"

#include <memory>

namespace quor {

class IObjectLayout;
class TUVAoggetto;
class TZarPrintual;

// Tables (kind 8) print their cells, image placements (16) their picture;
// short objects of sub-kinds 5 and 10 to 15, form fields, dynamic fields,
// buttons, form starts and multimedia keep a place 0 wide and 10 high (short
// objects of sub-kind 15 keep 105 x 105 at the image scale); any other object
// takes no room. Never null.
std::unique_ptr<TZarPrintual> CreatePrintual(TUVAoggetto& object, const PrintContext& context,
                                             IObjectLayout* objects);

} // namespace quor
