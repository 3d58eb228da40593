// VisualFactory.cpp: object kind and sub-kind to control.
#include "gui/composition/objects/VisualFactory.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/TablePlaceholder.h"
#include "gui/composition/objects/TZarVisual.h"
#include "gui/textengine/TUVAbox.h"

namespace quor {

namespace {

// Tables. TZarTable (gui/composition/objects/TZarTable.h) provides
//   TZarTable* CreateTableVisual(TUVAoggetto& table, TUVAbox& parent);
// and takes this place; until then the placeholder keeps the table and the
// texts of its cells.
IPageObjectControl* CreateTable(TUVAoggetto& table, TUVApage& page, TUVAbox& parent)
{
    return new TablePlaceholder(table, &page, &parent);
}

} // namespace

IPageObjectControl* CreateVisual(TUVAoggetto& object, TUVApage& page, TUVAbox& parent)
{
    switch (object.Kind()) {
    case testoHtml:
        if (TUVAset* set = page.FrameSetDocument())
            set->Messages().Error(kPageAskedForControl);
        return nullptr;
    case tabellaHtml:
        return CreateTable(object, page, parent);
    default:
        return new TZarVisual(object, &page, &parent);
    }
}

} // namespace quor
