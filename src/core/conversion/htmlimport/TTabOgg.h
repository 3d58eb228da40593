// TTabOgg.h: a table met by the table repair pass and the number of its
// cells still to come.
#pragma once

namespace quor {
class TUVAoggetto;
}

namespace quor::htmlimport {

struct THt2TabUVAoggetto;

struct TTabOgg {
    THt2TabUVAoggetto* table = nullptr;
    int cellsToCome = 0;
};

} // namespace quor::htmlimport
