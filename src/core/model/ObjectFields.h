// ObjectFields.h: which kinds stand in page text as objects of their own, and
// the record fields through which such objects refer to links and pictures.
// Working copies localise the link fields; the clipboard stream remaps both.
#pragma once

#include <cstddef>
#include <vector>

namespace quor {

class TUVAoggetto;

// Address links and special links: the objects behind a text's local links.
bool IsTextLinkKind(int kind);
// Kinds that stand in page text as embedded objects of their own.
bool IsTextObjectKind(int kind);
// Record fields holding an ObjectRef of a link (i32 each).
std::vector<std::size_t> LinkFieldOffsets(const TUVAoggetto& obj);

// A record field that names a picture (kind 5).
struct PictureField {
    std::size_t offset;
    bool asRef;   // an ObjectRef (kind 5 in the top byte); otherwise a bare index
};
// The picture fields of an embedded object's record (placements, buttons,
// local database objects, a table's own background).
std::vector<PictureField> PictureFieldOffsets(const TUVAoggetto& obj);

} // namespace quor
