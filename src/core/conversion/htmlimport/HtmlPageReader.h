// HtmlPageReader.h: reads one HTML file (already in Windows-1252) into the
// markup of a page, creating the objects it holds as it meets them.
//
// A single forward pass steered by the first characters of each tag; no
// document tree, no check that tags are balanced. Body text becomes
// paragraphs of markup; inline tags push and pop formatting states
// (THt2StateList); links, pictures, image maps, form elements, embedded
// elements, scripts and comments become objects registered at once; tables
// become table objects followed by their cell texts; the head gives the
// title, keywords, kept head HTML and style sheets.
//
// Bounds: the markup stops growing at kMaxMarkup (4999 characters in
// preview); at most kMaxObjects objects per page; at most kMaxMaps image maps;
// tables nest at most kMaxTableNesting deep (deeper tables are read as the
// text of their cell); formatting states are bounded by THt2StateList.
//
// Differences from a plain reading of old pages, each keeping text that would
// otherwise be lost or corrupted: line breaks, tabs and the indentation after
// them separate words; text decoded from references is stored escaped; a "<"
// that cannot start a tag and a lone ">" are text; an "&" that starts no
// reference is text; SPAN is inline; the sectioning and block elements of
// newer HTML (SECTION, ARTICLE, FIGURE, LI end tags, ...) separate paragraphs;
// an open P ends where the next P begins; a TD, TR or TABLE tag ends an open
// cell or row of the same table.
#pragma once

#include "core/conversion/htmlimport/ImportContext.h"
#include "core/conversion/htmlimport/StyleSheetReader.h"
#include "core/conversion/htmlimport/THt2StateList.h"
#include "core/conversion/htmlimport/THt2TabUVAoggetto.h"
#include "core/model/ObjectRef.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quor {
class TUVAoggetto;
}

namespace quor::htmlimport {

class HtmlTag;

class HtmlPageReader {
public:
    static constexpr std::size_t kMaxMarkup = std::size_t{128} << 20;
    static constexpr std::size_t kPreviewMarkup = 4999;
    static constexpr std::size_t kMaxObjects = 20000;
    static constexpr std::size_t kMaxMaps = 256;
    static constexpr int kMaxTableNesting = 32;
    static constexpr std::size_t kMaxParagraph = 1800;
    static constexpr std::size_t kMaxHeadText = std::size_t{4} << 20;
    static constexpr std::size_t kMaxKeywords = 20;

    // `file` is the canonical path of the page being read.
    HtmlPageReader(ImportContext& context, std::filesystem::path file);
    ~HtmlPageReader();

    // Reads `text` up to its first zero byte.
    void Read(std::string_view text);

    // --- results ---
    // The markup: tables still open are closed and it starts with a paragraph.
    std::string& Markup() { return m_markup; }
    const std::optional<std::string>& Title() const { return m_title; }
    const std::string& HeadText() const { return m_headText; }
    const std::vector<int>& Keywords() const { return m_keywords; }
    std::optional<std::int32_t> backgroundColour, textColour, linkColour, visitedColour;
    std::optional<int> backgroundPicture;   // index of an image (kind 5)
    // Every table the page made, by its index among tables (kind 8).
    std::unordered_map<int, THt2TabUVAoggetto*> TablesByIndex() const;
    // True when the reading stopped early (preview, bounds, a stop request).
    bool Cut() const { return m_cut; }
    bool ExportedPage() const { return m_exported; }

private:
    enum class Mode { Body, Head };
    struct Map {
        std::string name;
        std::array<std::uint8_t, 480> zones;
    };

    // --- the reading loop (HtmlPageReader.cpp) ---
    void BodyStep();
    void HeadStep();
    void Text();
    void Whitespace(unsigned char c);
    void Entity();
    void Tag();
    void StartTag(HtmlTag& tag, std::size_t& resume);
    void EndTag(HtmlTag& tag);
    void HeadTag(HtmlTag& tag);
    bool HeadMayHold(const HtmlTag& tag) const;

    // --- writing markup ---
    void Char(unsigned char c);
    void EntityChar(unsigned char c);
    void Nbsp();
    bool WriteSpace();                    // false when no space was written
    void DropTrailing();
    void BeforeVisible();
    void AfterVisible(unsigned char c);
    void NewParagraph();
    void ParagraphHeader(const std::string& header, bool fontTag);
    void FontTag();
    void Emit(std::string_view markup);   // any markup but a font tag
    void Settle();                        // a trailing font tag stays
    void WriteObjectRef(ObjectRef ref);
    void BreakPending() { m_breakPending = true; }
    bool ParagraphHasText() const { return m_count != -1 && m_hasContent; }
    bool EndsWithParagraphTag() const;
    void TextString(std::string_view s);

    // --- formatting (HtmlPageReader.cpp) ---
    void Inline(std::uint8_t styleBit);
    void Smaller();
    void Position(std::uint8_t position);
    void Font(HtmlTag& tag);
    void Span(HtmlTag& tag);
    void Heading(HtmlTag& tag, int level);
    void Paragraph(HtmlTag& tag);
    void Div(HtmlTag& tag);
    void ListItem();
    void Preformatted(int smaller);
    void Align(const HtmlTag& tag);
    void TakeStyle(int number);
    void Body(HtmlTag& tag);
    void StyleSheetLink(HtmlTag& tag);

    // --- objects (HtmlPageReaderObjects.cpp) ---
    bool CanCreate();
    TUVAoggetto* Register(std::unique_ptr<TUVAoggetto> object);
    ObjectRef LinkRef(const HtmlTag& tag);
    void LinkStart(HtmlTag& tag);
    void LinkEnd();
    std::optional<int> LoadPicture(std::string_view reference);
    void Image(HtmlTag& tag);
    std::size_t MapDefinition(HtmlTag& tag);
    void Form(HtmlTag& tag);
    void Input(HtmlTag& tag);
    std::size_t Select(HtmlTag& tag);
    std::size_t TextArea(HtmlTag& tag);
    std::size_t Embed(HtmlTag& tag);
    std::size_t BodyScript(HtmlTag& tag);
    void ProcessingInstruction(HtmlTag& tag);
    std::size_t Comment(std::size_t lt);
    void Annotation(std::string content);
    std::size_t LegacyStyleList(std::size_t lt);
    void LegacyComment(std::size_t lt, std::size_t end);
    std::size_t SkipElement(std::size_t from, std::string_view upperName) const;
    std::optional<std::string> Attribute(const HtmlTag& tag, std::string_view name);
    // m_text.find(needle, from), remembering where a search found nothing so
    // that a page of unclosed comments is not searched to its end each time.
    std::size_t FindOnce(std::string_view needle, std::size_t from);

    // --- tables (HtmlPageReaderTables.cpp) ---
    void TableStart(HtmlTag& tag);
    void TableEnd();
    void ContinueTable();
    void RowStart(HtmlTag& tag);
    void RowEnd();
    void CellStart(HtmlTag& tag);
    void CellEnd();
    void RejoinLastCell(THt2TabUVAoggetto& t);
    bool CellHasParagraph(const THt2TabUVAoggetto& t) const;
    std::string TakeHeldForm();
    void Separator(THt2TabUVAoggetto& t, std::string_view before);
    std::int32_t CellBackground(const HtmlTag& tag, std::int32_t otherwise);
    void LegacyTable(std::size_t lt, std::size_t end);
    void CloseOpenTables();

    ImportContext& m_context;
    std::filesystem::path m_file;
    std::filesystem::path m_folder;
    std::string_view m_text;
    std::size_t m_pos = 0;
    Mode m_mode = Mode::Body;
    std::string m_markup;
    std::size_t m_markupLimit = kMaxMarkup;
    bool m_cut = false;
    std::size_t m_steps = 0;
    std::size_t m_objectsAtStart = 0;
    bool m_objectsReported = false;

    THt2StateList m_states;
    int m_count = 0;                 // characters of the paragraph; -1: the next one starts a paragraph
    bool m_hasContent = false;       // the paragraph holds characters, spaces, entities or objects
    bool m_lastSpace = false;
    bool m_nbspAsSpace = true;       // the next non-breaking space is written as a space
    bool m_pre = false;
    bool m_afterBreak = false;       // whitespace since a line break: it only separates words
    std::size_t m_softSpace = std::string::npos;   // a space written for a line break, while last
    std::size_t m_breakSpace = std::string::npos;  // a line break's space just before the exporter's last one
    // A form start that began a paragraph of its own: where that paragraph
    // begins and where the form start's tag lies, until the next paragraph.
    struct HeldForm {
        std::size_t paragraph = std::string::npos, tag = 0, tagEnd = 0;
    } m_heldForm;
    bool m_breakPending = false;     // the next visible character starts a paragraph
    bool m_linkOpen = false;
    std::size_t m_fontTagStart = std::string::npos;   // the last font tag, while nothing follows it
    std::string m_pendingFont;       // that tag
    std::string m_fontInForce;       // the last font tag followed by something, in this paragraph
    bool m_exported = false;         // the exporter's page marker was seen
    bool m_generatedHead = false;    // after the page marker: the exporter's own head lines
    bool m_legacy = false;

    bool m_titleMode = false;
    std::size_t m_titleStart = 0;
    std::optional<std::string> m_title;
    std::string m_headText;
    std::vector<int> m_keywords;

    ClassList m_classes;
    std::size_t m_styleSheets = 0;
    std::vector<Map> m_maps;
    std::unordered_map<std::string_view, std::size_t> m_missing;   // needle -> 1 + first position it is missing from

    std::vector<std::unique_ptr<THt2TabUVAoggetto>> m_tables;
    THt2TabUVAoggetto* m_legacyTable = nullptr;   // defined by a comment, waiting for its TABLE tag
    int m_tableDepth = 0;
    int m_suppressedTables = 0;
};

} // namespace quor::htmlimport
