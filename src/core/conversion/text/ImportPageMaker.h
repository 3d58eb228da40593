// ImportPageMaker.h: the pages an import adds to a hypertext. Each is a new
// page in the first free slot of the page list (a deleted placeholder, else
// the end), in use, with the import's background colour and picture.
//
// The search for a free slot resumes where the previous one ended: no slot is
// freed during an import, so an import of n pages stays linear in n.
#pragma once

#include <cstdint>
#include <string_view>

namespace quor {

class TUVAset;
class TUVAtesto;

class ImportPageMaker {
public:
    ImportPageMaker(TUVAset& doc, std::int32_t backgroundColour, std::int32_t backgroundPicture);

    // A registered page holding `markup` (a NUL is added); nullptr when the
    // page list is full.
    TUVAtesto* NewPage(std::string_view markup);

private:
    TUVAset& m_doc;
    std::int32_t m_colour;
    std::int32_t m_picture;
    int m_searchFrom = 0;
};

} // namespace quor
