// HtmlImportOptions.h: the choices of an HTML import, as the import dialog
// offers them.
#pragma once

#include <cstdint>

namespace quor::htmlimport {

struct HtmlImportOptions {
    static constexpr int kMaxLevels = 200;

    // "Colore sfondo:": background colour of the pages made (0x00BBGGRR).
    std::int32_t backgroundColour = 0xFFFFFF;
    // "Usa immagine come sfondo": index of a picture (kind 5) of the
    // hypertext for the pages' background, -1 for none.
    std::int32_t backgroundPicture = -1;
    // "Esamina n°": how many levels of links a site import follows (0..200).
    int levels = 2;
    // Preview: each page keeps at most about 5000 characters of markup.
    bool preview = false;
    // Links between the imported pages become page links afterwards.
    bool joinLinks = true;
    // The problems met and the characters not kept are shown, as one
    // warning, when the import ends.
    bool reportProblems = true;
};

} // namespace quor::htmlimport
