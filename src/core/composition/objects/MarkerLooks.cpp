// MarkerLooks.cpp: icons and widths of markers.
#include "core/composition/objects/MarkerLooks.h"

namespace quor {

// Looks built without a width are 18 x 18. Sub-kind 5 is a plain box with no icon. The same "fond"
// icon serves sub-kind 24 (36 wide) and 28 (90 wide).
std::optional<MarkerLook> ShortObjectLook(int subKind)
{
    switch (subKind) {
    case 5: return MarkerLook{};
    case 10: return MarkerLook{"notepad"};
    case 11: return MarkerLook{"html"};
    case 12: return MarkerLook{"binary"};
    case 13: return MarkerLook{"lancia"};
    case 14: return MarkerLook{"ancora"};
    case 15: return MarkerLook{"triang"};
    case 21: return MarkerLook{"imagelk", 36};
    case 22: return MarkerLook{"fogliolk", 36};
    case 23: return MarkerLook{"foglio", 36};
    case 24: return MarkerLook{"fond", 36};
    case 25: return MarkerLook{"xcoord", 36};
    case 26: return MarkerLook{"ycoord", 36};
    case 27: return MarkerLook{"par", 90};
    case 28: return MarkerLook{"fond", 90};
    default: return std::nullopt;
    }
}

// Only sub-kinds 11 and 12 have a look; every other sub-kind gives nullopt.
std::optional<MarkerLook> DynamicInputLook(int subKind)
{
    if (subKind == 11)
        return MarkerLook{"dinlist"};
    if (subKind == 12)
        return MarkerLook{"dinhtml"};
    return std::nullopt;
}

// Fixed 18 x 18 look; the hidden field below is the same size.
MarkerLook FormStartLook() { return MarkerLook{"iniziof"}; }

MarkerLook HiddenFieldLook() { return MarkerLook{"hidden"}; }

// Kinds 11 and 20 give nothing. Kind 18 gets an empty icon at 18 x 18. "dbrep" is the only 27-wide
// look.
std::optional<MarkerLook> DatabaseElementLook(int elementKind)
{
    switch (elementKind) {
    case 9: return MarkerLook{"dbtesto", 36};
    case 10: return MarkerLook{"dbdb"};
    case 12: return MarkerLook{"dbquery"};
    case 13: return MarkerLook{"dbbegin"};
    case 14: return MarkerLook{"dbend"};
    case 15: return MarkerLook{"dbcount"};
    case 16: return MarkerLook{"dbfirst"};
    case 17: return MarkerLook{"dblast"};
    case 18: return MarkerLook{};
    case 19: return MarkerLook{"dbrep", 27};
    case 21: return MarkerLook{"dbsalto", 36};
    default: return std::nullopt;
    }
}

// Hides kind 1 and every kind from 9 to 19, including kind 11, which has no marker look.
bool DatabaseElementHiddenInPreview(int elementKind) { return elementKind == 1 || (elementKind >= 9 && elementKind <= 19); }

// Sub-kind 15 shows whatever `anchorPreview` says; 14 shows only with it; every other sub-kind,
// even one with a look, is hidden.
bool ShortObjectShownInPreview(int subKind, bool anchorPreview)
{
    if (subKind == 15)
        return true;
    return subKind == 14 && anchorPreview;
}

} // namespace quor
