// VisualFactory.cpp: object kind and sub-kind to control.
#include "gui/composition/objects/VisualFactory.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/TZarTable.h"
#include "gui/composition/objects/TZarVisual.h"
#include "gui/textengine/TUVAbox.h"

namespace quor {

namespace {

// Tables: a box of cell boxes, registered with the page's controls.
IPageObjectControl* CreateTable(TUVAoggetto& table, TUVApage& page, TUVAbox& parent)
{
    TZarTable* t = CreateTableVisual(table, parent);
    t->AttachPage(&page);
    return t;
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
