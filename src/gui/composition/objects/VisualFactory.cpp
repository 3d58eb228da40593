// VisualFactory.cpp: object kind and sub-kind to control.
#include "gui/composition/objects/VisualFactory.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/TZarTable.h"
#include "gui/composition/objects/TZarVisual.h"
#include "gui/textengine/TUVAbox.h"
// The controls of the other kinds.
#include "gui/composition/objects/TZarBelPanel.h"
#include "gui/composition/objects/TZarButton.h"
#include "gui/composition/objects/TZarCheckBox.h"
#include "gui/composition/objects/TZarComboBox.h"
#include "gui/composition/objects/TZarEdit.h"
#include "gui/composition/objects/TZarFloating.h"
#include "gui/composition/objects/TZarImage.h"
#include "gui/composition/objects/TZarInizioForm.h"
#include "gui/composition/objects/TZarListBox.h"
#include "gui/composition/objects/TZarMemo.h"
#include "gui/composition/objects/TZarMultimedia.h"
#include "gui/composition/objects/TZarRadioButton.h"

namespace quor {

namespace {

// Tables: a box of cell boxes, registered with the page's controls.
IPageObjectControl* CreateTable(TUVAoggetto& table, TUVApage& page, TUVAbox& parent)
{
    // Unlike the other kinds, the table's control is attached to the page after it is created
    // instead of receiving the page in its constructor.
    TZarTable* t = CreateTableVisual(table, parent);
    t->AttachPage(&page);
    return t;
}

TZarVisual* CreateFormInput(TUVAoggetto& o, TUVApage& page, TUVAbox& parent)
{
    // Sub-kinds 1, 2 and 3 share the single-line edit. An unknown sub-kind falls to a marker, so
    // the object keeps its place and is not lost.
    switch (o.SubKind()) {
    case 1:
    case 2:
    case 3: return new TZarEdit(o, &page, &parent);
    case 4: return new TZarMemo(o, &page, &parent);
    case 6: return new TZarRadioButton(o, &page, &parent);
    case 7: return new TZarCheckBox(o, &page, &parent);
    case 8: return new TZarListBox(o, &page, &parent);
    case 9: return new TZarComboBox(o, &page, &parent);
    case 18: return new TZarFloating(o, &page, &parent);
    default: return new TZarBelPanel(o, &page, &parent);   // 5, a hidden field, and any other
    }
}

TZarVisual* CreateDynamicInput(TUVAoggetto& o, TUVApage& page, TUVAbox& parent)
{
    // Sub-kind numbers here differ from those of form inputs. For example, 6 is a list box here
    // but a radio button in CreateFormInput, and 7 is a combo box here but a check box there.
    switch (o.SubKind()) {
    case 2: return new TZarMemo(o, &page, &parent);
    case 6: return new TZarListBox(o, &page, &parent);
    case 7: return new TZarComboBox(o, &page, &parent);
    default: return new TZarBelPanel(o, &page, &parent);   // 11, 12, and any other
    }
}

} // namespace

// Each call makes a new control. Only the text kind gives null, so callers must handle a null
// result.
IPageObjectControl* CreateVisual(TUVAoggetto& object, TUVApage& page, TUVAbox& parent)
{
    switch (object.Kind()) {
    case testoHtml:
        // The error is reported only when the page belongs to a frame-set document; without one
        // the request fails silently. Either way, null is returned.
        if (TUVAset* set = page.FrameSetDocument())
            set->Messages().Error(kPageAskedForControl);
        return nullptr;
    case tabellaHtml:
        return CreateTable(object, page, parent);
    case dbloc:
    // Database elements and multimedia objects share one control.
    case multiMedia:
        return new TZarMultimedia(object, &page, &parent);
    case immagineNew:
        return new TZarImage(object, &page, &parent);
    case inputStat:
        return CreateFormInput(object, page, parent);
    case inputDin:
        return CreateDynamicInput(object, page, parent);
    case bottoneCGI:
        return new TZarButton(object, &page, &parent);
    case inizioForm:
        return new TZarInizioForm(object, &page, &parent);
    default:
        // Short objects, and anything else that stands in text, as markers.
        return new TZarBelPanel(object, &page, &parent);
    }
}

} // namespace quor
