/*
 * Turns object kinds and lists of damaged objects into the English text of load warnings.
 * DamageMessage builds one sentence from the list, naming each object by KindNameForPeople, its
 * index and, when it has one, its quoted name.
 */
#include "core/model/file/LoadResult.h"

#include "core/model/ObjectKind.h"

namespace quor {

namespace {

// At most this many damaged objects are named in the message; the others only add to the closing
// count.
constexpr std::size_t kNamedInMessage = 10;

} // namespace

std::string KindNameForPeople(int kind)
{
    switch (kind) {
    case testoHtml: return "page";
    case internetLink: return "address link";
    // Both attached-file kinds read as "attached file", so messages do not tell them apart.
    case zipLink:
    case genLink: return "attached file";
    case keyword: return "keyword";
    case immagine: return "picture";
    case mappaClic: return "click map";
    case programma: return "program";
    case tabellaHtml: return "table";
    case mappaFrame: return "frame map";
    case speclink: return "special link";
    case shortObj: return "short object";
    case custom: return "prototype";
    case dbloc: return "database object";
    case immagineNew: return "picture placement";
    case stileParagrafo: return "paragraph style";
    case fontFace: return "font face";
    case formato: return "format";
    case inputStat: return "form field";
    case inputDin: return "dynamic form field";
    case bottoneCGI: return "button";
    case inizioForm: return "form start";
    case multiMedia: return "multimedia object";
    // Any other value still gets a text: 99 reads "object of kind 99".
    default: return "object of kind " + std::to_string(kind);
    }
}

std::string DamageMessage(const std::vector<DamagedObject>& damaged)
{
    const std::size_t n = damaged.size();
    // The count picks the grammar: 1 gives "1 object opens without its data", 3 gives "3 objects
    // open without their data".
    std::string text = "The file is damaged: " + std::to_string(n) +
                       (n == 1 ? " object opens without its data, which lies"
                               : " objects open without their data, which lies") +
                       " beyond the end of the file or cannot be read: ";
    for (std::size_t i = 0; i < n && i < kNamedInMessage; ++i) {
        const DamagedObject& d = damaged[i];
        if (i > 0)
            text += ", ";
        text += KindNameForPeople(d.kind) + " " + std::to_string(d.index);
        if (!d.name.empty())
            text += " \"" + d.name + "\"";
    }
    // With 13 damaged objects, the first 10 are listed and the sentence ends "and 3 more."
    if (n > kNamedInMessage)
        text += " and " + std::to_string(n - kNamedInMessage) + " more";
    text += ".";
    return text;
}

} // namespace quor
