// ObjectStream.h: the private stream in which formatted text travels with the
// objects it needs: through the clipboard ("Quor30 objects", "Quor30
// picture"), in drags between boxes, and from the text and RTF converters.
//
// Layout (little-endian; a transfer record is TUVAoggetto::SaveToStream):
//   i32 header                 1 a text selection, 3 a single picture
//   i32 n, n x                 local links: i32 kind (1, 10), i32 old link
//                              value (0x6F000000 + i), transfer record
//   i32 n, n x                 support objects: i32 kind (5, 6, 17), transfer
//                              record (its index is the old reference)
//   i32 n, n x                 embedded objects: i32 kind, i32 old control
//                              number (the markup's "<$FF" tags), transfer record
//   i32 p, markup, u8 0        p paragraphs of markup (mode mwWhole)
//
// Reading never trusts the stream: Parse reads it whole into unregistered
// objects, checking every count, length, kind and number, before Apply
// changes anything; a stream Parse refuses changes nothing. Apply maps every
// old reference to its new one; a link value or object tag the stream's own
// maps do not cover is dropped (its words stay), so pasted text never points
// at whatever the destination happens to hold under that number.
#pragma once

#include "core/model/ObjectRef.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class IStreamSource;
class IStreamTarget;
class TUVAoggetto;
class TUVAset;

// Shown when a support object of a kind the stream may not carry is skipped.
inline constexpr std::string_view kStreamReadError = "Errore leggendo dati da stream!";
// Shown when a picture copy is asked for an object that is no picture.
inline constexpr std::string_view kOnlyPictures = "Allowed only for immagine";

struct StreamEntry {
    int kind = 0;
    std::int32_t oldValue = -1;   // link value, support reference or control number
    std::unique_ptr<TUVAoggetto> object;
};

struct ParsedObjectStream {
    int header = 0;
    std::vector<StreamEntry> links;
    std::vector<StreamEntry> supports;
    std::vector<StreamEntry> embedded;
    int paragraphs = 0;
    std::string markup;             // up to its NUL
    int skippedSupports = 0;        // entries of a kind the block may not hold
};

struct StreamPasteOptions {
    // The stream comes from the very text it goes into: its link values and
    // style ids are the text's own and stay as they are (no local links are
    // added).
    bool sameText = false;
};

struct PastedMarkup {
    std::string markup;             // tags and style ids of the destination
    int paragraphs = 0;
    bool stylesAdded = false;       // a new paragraph style was registered
    std::vector<int> shownObjects;  // control numbers of the embedded objects
};

class ObjectStream {
public:
    static constexpr std::int32_t kTextSelection = 1;
    static constexpr std::int32_t kPicture = 3;

    // The selection's stream: the local links, embedded objects, paragraph
    // styles and pictures its markup uses. `withSupport` false leaves the
    // styles and pictures out (a drag within one hypertext).
    static std::vector<std::uint8_t> WriteSelection(std::string_view markup, int paragraphs, IStreamSource& source,
                                                    bool withSupport = true);
    // The stream of one picture: an image (kind 5, shown through a new
    // placement) or a placement (kind 16, with its click areas' links when
    // `source` knows them). Empty, after kOnlyPictures, for other kinds.
    static std::vector<std::uint8_t> WritePicture(TUVAoggetto& object, IStreamSource* source, bool copyNames);

    // The header of a stream (1 or 3); nothing for any other or a short one.
    static std::optional<std::int32_t> Header(std::span<const std::uint8_t> bytes);
    // Reads the whole stream into objects owned by the result (owner `doc`,
    // none registered). Nothing for a header other than 1 or 3, a count,
    // length or number out of range, an entry whose record has another kind
    // than declared, or a stream cut short. A support entry of another kind
    // than 5, 6 or 17 is skipped and shows kStreamReadError once.
    static std::optional<ParsedObjectStream> Parse(std::span<const std::uint8_t> bytes, TUVAset& doc);
    // Puts the parsed objects into the target's text and document and gives
    // the markup to insert: local links attached anew (special links' targets
    // remapped), support objects reused when an equal one exists (SameAs) or
    // registered with the document's revision, embedded objects remapped and
    // shown. Consumes the objects of `parsed`.
    static PastedMarkup Apply(ParsedObjectStream& parsed, IStreamTarget& target,
                              const StreamPasteOptions& options = {});

    // The paragraph style ids ("<Z S" id " ") a markup uses, each once.
    static std::vector<int> StyleIds(std::string_view markup);
};

} // namespace quor
