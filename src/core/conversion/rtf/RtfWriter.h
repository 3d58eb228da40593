// RtfWriter.h: page markup as Rich Text Format. The writer collects the font,
// colour and style tables while bodies are converted, so the document header
// is written afterwards from what the bodies used:
//
//   document  = header body "}"
//   header    = "{\rtf1\ansi\deff0" fonttbl colortbl stylesheet [info] page
//   fonttbl   = "{\fonttbl" {"{\f" n family pitch " " face ";}"} "}"
//   colortbl  = "{\colortbl;" {"\red" r "\green" g "\blue" b ";"} "}"   (black is 1)
//   stylesheet= "{\stylesheet" {"{\s" n " \widctlpar " formatting name ";}"} "}"
//   info      = "{\info{\title ..}{\author ..}{\operator ..}{\*\copyright ..}
//                {\company ..}{\version n}{\revtim\yr..\mo..\dy..\hr..\min..}}\widowctrl"
//   page      = "\paperw11905\paperh16837\margt1417\margb1417\margl1417\margr1417 "
//
// The output is 7-bit: a backslash and the braces are escaped, characters
// from "~" upwards are written as "\'" and two hexadecimal digits, control
// characters are dropped. Lengths (pixels in the hypertext) become twips at
// the writer's resolution.
#pragma once

#include "core/model/styles/ParagraphStyle.h"
#include "core/model/styles/TMyFont.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quor {

class MarkupLexer;
class TUVAoggetto;
class TUVAset;

class RtfWriter {
public:
    // The fixed page: A4 with 25 mm margins, in twips.
    static constexpr int kPaperWidth = 11905, kPaperHeight = 16837, kMargin = 1417;

    // `clipboard`: no info group and no annotations.
    RtfWriter(TUVAset& doc, int pixelsPerInch, bool clipboard);

    // Finds the object of a "<$" tag by its 32-bit value; by default the
    // document's object with that reference.
    std::function<TUVAoggetto*(std::uint32_t value)> Lookup;
    // Called before each picture is written.
    std::function<void()> OnBeforePicture;

    // Appends the body of `markup` (ended by its first NUL or its end):
    // paragraphs, runs, tables, pictures and annotations, then the final
    // paragraph mark. A table the markup leaves open is closed.
    void WriteBody(std::string& out, std::string_view markup);

    // The header from the tables collected so far. The info group is left out
    // for the clipboard.
    struct Info {
        std::string title, author, operatorName, copyright, company;
        int version = 0;
        std::tm time{};
    };
    std::string Header(const Info& info);

    // Table numbers (fonts from 0, colours and styles from 1), assigned on
    // first use.
    int FontNumber(std::string_view face);
    int ColourNumber(std::int32_t colour);
    int StyleNumber(int styleIndex);

    int Twips(int pixels) const;
    // Text escaped for RTF.
    static std::string Escape(std::string_view text);
    static void AppendEscaped(std::string& out, unsigned char c);
    // The family and pitch control words of a face, e.g. "\froman\fprq2".
    static std::string FontFamily(std::string_view face);

    // Right edges, in twips from the row's left, of the columns of `table`
    // placed between paragraph indents of `left` and `right` twips.
    std::vector<int> ColumnEdges(TUVAoggetto& table, int left, int right) const;

private:
    struct Paragraph {
        TMyFont font;
        int alignment = 0;
        int numbering = 0;
        int firstIndent = 0;
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        int lineHeight = -32000;
    };
    struct Table {
        TUVAoggetto* object = nullptr;
        int columns = 0;
        int cells = 0;
        int remaining = 0;
        std::vector<int> edges;   // outermost table only
    };

    // The style index that markup's style id stands for: style 0 when no live
    // style has that id.
    int ResolveStyle(int styleIndex) const;
    const ParagraphStyle& Style(int styleIndex);
    static Paragraph FromStyle(const ParagraphStyle& s);
    void AppendParagraphFormatting(std::string& out, const Paragraph& p, bool numberingText);
    void AppendCharFormatting(std::string& out);

    std::size_t ParagraphTag(std::string& out, const MarkupLexer& lex, std::size_t lt);
    std::size_t RunTag(std::string& out, const MarkupLexer& lex, std::size_t lt);
    void Object(std::string& out, std::uint32_t value);
    void OpenTable(std::string& out, TUVAoggetto& table);
    void RowDefinition(std::string& out, const Table& t, int row);
    void CellEnd(std::string& out);
    void Picture(std::string& out, TUVAoggetto& object);
    void Annotation(std::string& out, TUVAoggetto& comment);

    TUVAset& m_doc;
    int m_ppi;
    bool m_clipboard;

    std::vector<std::string> m_fonts;
    std::vector<std::uint32_t> m_colours;   // 0xRRGGBB
    std::vector<int> m_styles;
    std::unordered_map<std::string, int> m_fontNumbers;
    std::unordered_map<std::uint32_t, int> m_colourNumbers;
    std::unordered_map<int, int> m_styleNumbers;
    std::vector<std::optional<ParagraphStyle>> m_styleCache;
    int m_listCounter = 1;

    // --- one body ---
    bool m_firstParagraph = true;
    bool m_afterCell = false;
    TMyFont m_styleFont;
    TMyFont m_paragraphFont;
    TMyFont m_font;
    TMyFont m_written;
    bool m_writtenValid = false;
    int m_paragraphLeft = 0;    // twips
    int m_paragraphRight = 0;
    std::vector<Table> m_tables;
};

} // namespace quor
