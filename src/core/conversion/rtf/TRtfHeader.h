// TRtfHeader.h: the header tables of an RTF document being read: the font
// table (number -> face; an unknown number gives "Times New Roman"), the
// colour table (index -> colour; an entry without "\red" is the automatic
// colour), the default font, and the style sheet, whose paragraph styles
// become paragraph styles of the hypertext (equal ones are reused).
//
// The tables are read wherever their groups stand, so a document whose body
// begins before them, or that repeats them, is read all the same. Every table
// is bounded (kMaxFonts, kMaxColours, kMaxStyles entries; names cut to the
// 32 characters a style record holds).
//
// Also here: the formatting control words shared by the style sheet and the
// body, and the conversion of RTF lengths (twips) to pixels.
#pragma once

#include "core/conversion/rtf/TRtfState.h"
#include "core/model/styles/ParagraphStyle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quor {

class IMessages;
class RtfScanner;
class TUVAset;

// Shown when a reader is asked to read a second header.
inline constexpr std::string_view kHeaderReadTwice = "Mi sa che non stai usando l'oggetto correttamente.";

class TRtfHeader {
public:
    static constexpr std::size_t kMaxFonts = 4096;
    static constexpr std::size_t kMaxColours = 4096;
    static constexpr std::size_t kMaxStyles = 1024;
    static constexpr std::size_t kMaxNameLength = 32;

    TRtfHeader(TUVAset& doc, int pixelsPerInch);

    // True when `data` starts (after blanks) with "{\rtf1".
    static bool IsRtf(std::string_view data);
    // Reads "{\rtf1" from the scanner. False when the data is not RTF; a second
    // call shows "Mi sa che non stai usando l'oggetto correttamente." and reads
    // nothing.
    bool ReadStart(RtfScanner& in);

    // The rest of a "\fonttbl", "\colortbl" or "\stylesheet" group whose "{"
    // and destination word were read.
    void ReadFontTable(RtfScanner& in);
    void ReadColourTable(RtfScanner& in);
    void ReadStyleSheet(RtfScanner& in);
    // The rest of a "\pn" group: 6 (decimal) when it holds "\pnlvlbody", -1
    // (numbering unchanged) when it holds "\pnlvlcont", else 10 (bullet).
    static int ReadNumbering(RtfScanner& in);

    void SetDefaultFont(int number) { m_defaultFont = number; }
    // Index in FontNames() of font `number` (-1: the default font); fonts not
    // in the table share one entry, "Times New Roman".
    int FontIndex(int number) const;
    const std::string& FontName(int index) const { return m_names[static_cast<std::size_t>(index)]; }
    // The colour of colour-table entry `index`; the automatic colour (and an
    // index outside the table) gives `automatic`.
    std::int32_t Colour(int index, std::int32_t automatic) const;

    // The hypertext style an RTF style number maps to. An unknown number takes
    // style 0's mapping; when the style sheet defined no style at all, a style
    // "Normal" with default attributes is registered first.
    int StyleIndex(int rtfStyle);
    // The RTF name of a style number ("" when unknown).
    std::string_view StyleName(int rtfStyle) const;
    // The decoded record of a hypertext style (style 0's for an unknown index).
    const ParagraphStyle& HypertextStyle(int styleIndex);
    // The paragraph attributes of a hypertext style as a reading state.
    void ApplyParagraphStyle(TRtfState& s, int styleIndex);

    // Applies a formatting control word (characters and paragraphs) to `s`;
    // false when the word is not one of them.
    bool ApplyFormatting(TRtfState& s, std::string_view word, bool hasValue, std::int32_t value) const;

    int Pixels(std::int64_t twips) const;
    // 3 mm at the reader's resolution, plus one half, rounded (12 at 96).
    int DefaultMargin() const { return m_defaultMargin; }
    // The indents a paragraph is written with: a left indent from "\li" of 0,
    // or equal to minus the first-line indent, and a right indent below 3
    // pixels, are taken from the default margin on.
    int LeftIndent(const TRtfState& s) const;
    int RightIndent(const TRtfState& s) const;
    // The paragraph style a state describes, named `name`.
    ParagraphStyle StyleOf(const TRtfState& s, std::string_view name) const;

private:
    struct StyleEntry {
        int index = 0;          // hypertext style
        std::string name;       // RTF name
        TRtfState state;        // for "\sbasedon"
    };
    struct Word {
        std::string name;
        bool hasValue;
        std::int32_t value;
    };

    void ReadStyleEntry(RtfScanner& in);
    int RegisterStyle(const ParagraphStyle& style, std::string_view rtfName);
    static bool SameAttributes(const ParagraphStyle& a, const ParagraphStyle& b);

    TUVAset& m_doc;
    int m_ppi;
    int m_defaultMargin;
    bool m_started = false;
    int m_defaultFont = 0;
    std::vector<std::string> m_names;                   // [0] "Times New Roman"
    std::unordered_map<int, int> m_fonts;               // number -> index in m_names
    std::vector<std::int32_t> m_colours;                // -1 automatic
    std::unordered_map<int, StyleEntry> m_styles;
    std::vector<ParagraphStyle> m_styleCache;
    std::vector<bool> m_styleCached;
};

} // namespace quor
