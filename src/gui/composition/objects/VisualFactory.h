// VisualFactory.h: the control that shows an embedded object of a page (the
// object's CreateVisual), chosen by the object's kind and sub-kind:
//
//   8 table                              TZarTable
//   11 short object 5, 10..15, 21..28    TZarBelPanel (marker)
//   13 database element, 24 multimedia   TZarMultimedia
//   16 picture placement                 TZarImage
//   20 form input 1..3 / 4 / 5 / 6 / 7 / 8 / 9 / 18
//                                        TZarEdit / TZarMemo / TZarBelPanel (hidden field) /
//                                        TZarRadioButton / TZarCheckBox / TZarListBox /
//                                        TZarComboBox / TZarFloating
//   21 dynamic input 2 / 6 / 7 / 11, 12  TZarMemo / TZarListBox / TZarComboBox / TZarBelPanel
//   22 form button                       TZarButton
//   23 form start                        TZarInizioForm
//
// An embedded object of any other sub-kind gets a plain marker, so that it
// keeps its place in the text and is stored back with the page. A page
// (kind 0) is never placed in text: asking gives the error
// "Non si deve usare questo!" and no control.
#pragma once

#include <string_view>

namespace quor {

class IPageObjectControl;
class TUVAbox;
class TUVAoggetto;
class TUVApage;

inline constexpr std::string_view kPageAskedForControl = "Non si deve usare questo!";

// The control is a child of `parent` (the box the object stands in), hidden
// until painting places it; the caller registers it.
IPageObjectControl* CreateVisual(TUVAoggetto& object, TUVApage& page, TUVAbox& parent);

} // namespace quor
