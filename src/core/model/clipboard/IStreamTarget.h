// IStreamTarget.h: what the object stream reader asks of the text it pastes
// into: a place for the local links it brings and controls for the objects it
// embeds. Both take ownership of the object they are given.
#pragma once

#include "core/model/ObjectRef.h"

#include <memory>

namespace quor {

class TUVAoggetto;
class TUVAset;

class IStreamTarget {
public:
    virtual ~IStreamTarget() = default;
    virtual TUVAset& Document() = 0;
    // Attaches a link to the text; returns its link value (0x6F000000 + i),
    // or kNoRef when it cannot be kept.
    virtual ObjectRef AddLocalLink(std::unique_ptr<TUVAoggetto> link) = 0;
    // Shows an object in the text; returns its control number, or -1 when it
    // has none (the object is then dropped).
    virtual int ShowObject(std::unique_ptr<TUVAoggetto> object) = 0;
};

} // namespace quor
