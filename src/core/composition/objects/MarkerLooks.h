// MarkerLooks.h: how markers of items that have no look of their own (anchors,
// notes, form starts, hidden fields, template fields, database elements...)
// stand on a page in edit mode: which icon they show and how wide they are.
// The icons are the program's own 18 x 18 pictures, found by name.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quor {

// Every icon a marker or a multimedia object can show.
inline constexpr std::array<std::string_view, 28> kMarkerIconNames = {
    "notepad", "binary", "html",    "lancia",  "ancora",  "hidden",  "dinhtml", "dinlist", "iniziof", "nota",
    "foglio",  "fogliolk", "imagelk", "fond",   "xcoord",  "ycoord",  "triang",  "par",     "dbdb",    "dbquery",
    "dbbegin", "dbend",   "dbcount", "dbfirst", "dblast",  "dbtesto", "dbrep",   "dbsalto"};

inline constexpr int kMarkerSide = 18;

struct MarkerLook {
    std::string_view icon;   // empty: no icon (a plain box)
    int width = kMarkerSide;
    int height = kMarkerSide;
};

// Short objects (kind 11) shown as markers: sub-kinds 5, 10..15 and 21..28.
// Sub-kinds 21 to 26 are 36 wide, 27 and 28 are 90 wide. Nothing for the others.
std::optional<MarkerLook> ShortObjectLook(int subKind);
// Server-filled inputs (kind 21) shown as markers: 11 "dinlist", 12 "dinhtml".
std::optional<MarkerLook> DynamicInputLook(int subKind);
// A form start marker ("iniziof") and a hidden field of a form ("hidden").
MarkerLook FormStartLook();
MarkerLook HiddenFieldLook();
// Local database elements (kind 13) by the element kind of record byte 46;
// kind 18 shows the element's own picture (no icon). Nothing for kinds that
// have no marker.
std::optional<MarkerLook> DatabaseElementLook(int elementKind);
// Whether a database element of that kind is hidden in read-only mode.
bool DatabaseElementHiddenInPreview(int elementKind);

// Whether a short-object marker shows in read-only mode: "triang" markers
// always, anchors when anchors are previewed, other markers never.
bool ShortObjectShownInPreview(int subKind, bool anchorPreview);

} // namespace quor
