// TRtfPage.h: the body reader of an RTF import. A single pass over the
// document after "{\rtf1" turns paragraphs, character runs, tables, pictures,
// annotations, footnotes and header and footer groups into markup, and hands
// each completed text to an IRtfImportTarget.
//
// Texts being read form a stack: the page text at the bottom, and above it the
// group being read as a text of its own (a header or footer, a footnote, an
// annotation or its author). A text ends with the group that opened it.
//
// Markup written: "<Z S" style " " attributes ">" at each paragraph start and
// "<Y " attributes ">" at each change of character formatting, the attributes
// being those that differ from the hypertext paragraph style. Text is escaped
// like literal text whatever form it had in the RTF ("\'hh", "\uN", control
// words); control characters never reach the markup.
//
// Tables: the cells of a row are collected and written when the row ends, so
// that every table holds exactly rows x columns cell texts, each beginning with
// a paragraph tag and ended by "<T>": cells beyond the columns join the row's
// last cell, missing ones are added empty, a table left open is closed, and a
// table reaching 255 rows is ended so that the next row starts a new one.
// Columns are those of the first row (at most 50): of its definition when one
// was given for this table, else as many as the row has cells. A row definition opens
// nothing by itself: the table opens with its first cell, or takes the place
// of an empty paragraph that holds only a row definition.
#pragma once

#include "core/conversion/rtf/IRtfImportTarget.h"
#include "core/conversion/rtf/TRtfStateList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class RtfScanner;
class TRtfHeader;

struct RtfReadOptions {
    // Page breaks, the paragraph limit and headings end page texts; without it
    // the whole body is one text.
    bool split = false;
    int maxParagraphs = 100;
    bool splitByHeadings = false;
    int maxHeadingLevel = 4;
};

class TRtfPage {
public:
    static constexpr int kMaxColumns = 50;
    static constexpr int kMaxRows = 255;
    static constexpr std::size_t kMaxTexts = 32;                       // nested texts
    static constexpr std::size_t kMaxPictureBytes = std::size_t{128} << 20;
    static constexpr int kImplicitColumnWidth = 96;                    // pixels

    TRtfPage(TRtfHeader& header, IRtfImportTarget& target, const RtfReadOptions& options);

    // Reads from after "{\rtf1" to the "}" that closes the document, or to the
    // end of the data, then hands over the last page text (possibly empty).
    void Read(RtfScanner& in);

private:
    enum class Kind { Page, Separate, Footnote, Annotation, Author };

    struct FontKey {
        int font = 0;
        std::int32_t colour = 0;
        std::int32_t size = 12;
        std::uint8_t style = 0;
        std::uint8_t position = 0;
        bool operator==(const FontKey&) const = default;
    };

    // The row properties in force: set by "\trowd" and the cell edges after
    // it, they stay until the next "\trowd".
    struct RowDefinition {
        bool given = false;                      // "\cellx" seen
        bool fresh = false;                      // given since the last table ended
        std::vector<int> widths;                 // pixels, at most kMaxColumns
        std::vector<std::int32_t> backgrounds;   // per cell: a colour or -1
        std::int64_t previousEdge = 0;
        std::int32_t pendingBackground = -1;     // "\clcfpat" for the next cell
    };

    struct Table {
        bool open = false;
        bool flat = false;                       // no table object: cells become paragraphs
        int handle = -1;
        int rows = 0;
        int columns = 0;                         // fixed when the first row ends
        std::vector<int> widths;                 // pixels
        std::vector<std::int32_t> backgrounds;   // rows x columns
        std::vector<std::string> rowCells;       // cells of the row being read
        std::string cell;                        // the cell being read
    };

    struct Text {
        Kind kind = Kind::Page;
        std::size_t depth = 0;        // state depth of the group that opened it
        std::string markup;
        bool open = false;            // a paragraph is open
        int styleIndex = 0;           // of the open paragraph
        FontKey written;
        int paragraphs = 0;
        Table table;
        RowDefinition row;
        bool rowDefinedAlone = false;  // a row was defined since the last paragraph
        int headingLevel = 0;
        std::string headingText;
        bool capturing = false;       // the heading paragraph is being read
        std::size_t headerAt = 0;     // the open paragraph's header in Out()
        std::size_t headerLength = 0;
        FontKey headerFont;
    };

    // --- groups ---
    void OpenGroup();
    void CloseGroup();
    bool Destination(RtfScanner& in);
    void PopAfterGroup();
    void PushText(Kind kind, RtfScanner& in);
    void FinishText();
    void Finish();

    // --- tokens ---
    bool SkipFallback(int token, RtfScanner& in);
    void ControlWord(RtfScanner& in);
    void ControlSymbol(char c);
    void Unicode(std::int32_t value);
    void AppendText(std::string_view text);
    void AppendChar(unsigned char c) { AppendText(std::string_view(reinterpret_cast<const char*>(&c), 1)); }
    void AppendTag(const std::string& tag);

    // --- paragraphs and pages ---
    static bool IsMarkup(const Text& t) { return t.kind == Kind::Page || t.kind == Kind::Separate || t.kind == Kind::Footnote; }
    static std::string& Out(Text& t) { return t.table.open ? t.table.cell : t.markup; }
    FontKey CurrentFont() const;
    void EnsureParagraph(Text& t);
    void StartParagraph(Text& t, bool forceCell);
    void WriteParagraphHeader(Text& t);
    void AppendParagraphHeader(std::string& out, int styleIndex, const FontKey& font);
    void UpdateParagraphHeader(Text& t);
    void AppendFontAttributes(std::string& out, const FontKey& k, int styleIndex);
    void EndParagraph(Text& t);
    void ParagraphMark();
    void PageBreak();
    int HeadingLevel() const;
    void SplitBeforeParagraph(Text& t, bool headingAllowed);
    void ClosePageText(Text& t, RtfPageEnd end);
    void ResetParagraph(bool leaveTable);

    // --- tables ---
    void OpenTable(Text& t);
    void DefineRow();
    void CellEdge(std::int32_t edge);
    void CellEnd();
    void RowEnd();
    void EndCell(Table& tb);
    void EmitRow(Text& t);
    void CloseTable(Text& t);

    // --- pictures ---
    void ReadPicture(RtfScanner& in);

    TRtfHeader& m_header;
    IRtfImportTarget& m_target;
    RtfReadOptions m_opt;
    TRtfStateList m_states;
    std::vector<Text> m_texts;
    bool m_groupStart = false;
    bool m_starred = false;
    bool m_ended = false;
    int m_unicodeSkip = 0;
    int m_footnotes = 0;
    std::string m_footnoteMarkup;
    int m_footnoteParagraphs = 0;
    std::string m_author;
};

} // namespace quor
