// HtmlBodyWriter.h: one body pass of the HTML export: the BODY tag and the
// page's markup turned into HTML text: paragraphs as DIV elements, runs with
// their fonts and inline formatting, links and anchors, comments, raw HTML and
// window scripts. The other objects in the text are written by their own
// writers: tables (HtmlTableWriter), forms (HtmlFormWriter), images, form
// fields, buttons, multimedia and custom objects (HtmlObjectWriter).
//
// The writer walks the stored page markup itself (it needs the raw tags, not
// laid-out paragraphs) and never looks beyond the end of the text. It cuts
// tags, attribute values and references with MarkupLexer, as the markup
// reader does, so a page exports with the fonts and text the editor shows. What the
// pass uses (frame documents, resources, roll-over pictures, scripts) is
// collected in the file context.
#pragma once

#include "core/conversion/HtmlFileContext.h"
#include "core/conversion/HtmlFormWriter.h"
#include "core/conversion/HtmlObjectWriter.h"
#include "core/conversion/HtmlTableWriter.h"
#include "core/conversion/THt2State.h"
#include "core/model/styles/TMyFont.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quor {

class TUVAoggetto;
class TUVAset;
class TUVAtesto;
class TUVAtoHtml;

// Body pass modes.
enum BodyMode : int {
    kBodyContent = 0,       // content only (header page, or the page after one)
    kBodyTagAndContent = 1,
    kBodyFooter = 2,        // content only of a footer page
    kBodyTagOnly = 6,
};

class HtmlBodyWriter {
public:
    HtmlBodyWriter(TUVAtoHtml& converter, HtmlFileContext& context);
    HtmlBodyWriter(const HtmlBodyWriter&) = delete;
    HtmlBodyWriter& operator=(const HtmlBodyWriter&) = delete;

    // Writes one pass for `page` (nothing for a missing page).
    void WriteBody(std::string& out, BodyMode mode, TUVAtesto* page);

    // The size code of the FONT tag for a point size ("-2" .. "+4").
    static std::string FontSizeCode(int points);

    // --- the text around table cells (HtmlTableWriter) ---
    // A table begins: the run of spaces and the list numbering end, the inline
    // formatting is closed and the cells get a state of their own. True when
    // a paragraph holds the table.
    bool BeginTableText(std::string& out);
    // A cell's text begins with a fresh state and no paragraph open.
    void BeginCellText();
    // A cell's text ends: its last paragraph is closed.
    void EndCellText(std::string& out);
    // A table has ended: the text goes on in the state from before it, with
    // nothing inline open, and the paragraph that held the table ends.
    void EndTableText(std::string& out, bool paragraphWasOpen);

private:
    // --- text walk ---
    void Walk(std::string& out, std::string_view text);
    std::size_t CopyEntity(std::string& out, std::string_view text, std::size_t i);
    std::size_t Paragraph(std::string& out, std::string_view text, std::size_t i);
    std::size_t FontChange(std::string_view text, std::size_t i);
    void WritePending(std::string& out);
    void CloseInline(std::string& out);
    // "</LI>" after a bullet and "</DIV>" when `open`; the line ends either way.
    void ParagraphEnd(std::string& out, bool open);
    std::string FontStartTag() const;
    std::string Length(std::int32_t pixels) const;

    // --- objects in the text ---
    void Object(std::string& out, std::int32_t ref);
    void Link(std::string& out, TUVAoggetto* target);
    std::string LinkStartTag(TUVAoggetto* target);
    // Comments, raw HTML, window scripts and anchors.
    void ShortObject(std::string& out, TUVAoggetto& obj);

    TUVAtoHtml& m_conv;
    HtmlFileContext& m_ctx;
    TUVAset* m_doc = nullptr;
    HtmlObjectWriter m_objects;
    HtmlFormWriter m_forms;
    HtmlTableWriter m_tables;

    // --- per-pass state ---
    TUVAtesto* m_page = nullptr;
    THt2StateList m_states;
    TMyFont m_styleFont;
    TMyFont m_font;
    bool m_pending = false;
    int m_styleIndex = 0;
    std::int32_t m_styleLinkSize = -1;
    std::int32_t m_styleLinkColour = 0xFF0000;
    std::uint8_t m_styleLinkStyle = 4;
    int m_listCounter = 1;
    bool m_paragraphOpen = false;
    bool m_previousSpace = false;
    TUVAoggetto* m_openLink = nullptr;
};

} // namespace quor
