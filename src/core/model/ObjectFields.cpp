// ObjectFields.cpp: link and picture fields of embedded objects.
#include "core/model/ObjectFields.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/ButtonRecord.h"
#include "core/model/records/LocalDbRecord.h"
#include "core/model/records/PlacementRecord.h"

namespace quor {

bool IsTextLinkKind(int kind) { return kind == internetLink || kind == speclink; }

bool IsTextObjectKind(int kind)
{
    // The range takes every kind from inputStat through multiMedia in enumeration order.
    return kind == tabellaHtml || kind == shortObj || kind == dbloc || kind == immagineNew ||
           (kind >= inputStat && kind <= multiMedia);
}

std::vector<std::size_t> LinkFieldOffsets(const TUVAoggetto& obj)
{
    switch (obj.Kind()) {
    case speclink: return {13};
    case shortObj:
        // Short objects of sub-kind 14 have no link field; the others have one at offset 5.
        if (obj.SubKind() == 14)
            return {};
        return {5};
    case dbloc: return {51, 55, 59, 63};
    case immagineNew: {
        // A placement has 30 zones of 16 bytes starting at 73, with one link field per zone: 73,
        // 89, 105, and so on up to 537.
        std::vector<std::size_t> zones;
        for (std::size_t z = 0; z < 30; ++z)
            zones.push_back(73 + 16 * z);
        return zones;
    }
    case bottoneCGI: return {181};
    default: return {};
    }
}

std::vector<PictureField> PictureFieldOffsets(const TUVAoggetto& obj)
{
    using records::PlacementRecord;
    switch (obj.Kind()) {
    case immagineNew:
        return {{PlacementRecord::kImage, false},
                {PlacementRecord::kLowResImage, false},
                {PlacementRecord::kRollOverImage, false}};
    // Only the button stores its picture as a full ObjectRef; the placement and local database
    // fields hold a bare index.
    case bottoneCGI: return {{records::ButtonRecord::kImage, true}};
    case dbloc: return {{records::LocalDbRecord::kImage, false}};
    default: return {};
    }
}

} // namespace quor
