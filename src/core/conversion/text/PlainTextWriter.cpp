// PlainTextWriter.cpp: the text writer walk.
#include "core/conversion/text/PlainTextWriter.h"

#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/ShortObjectRecord.h"
#include "core/model/records/TableRecord.h"
#include "core/markup/MarkupEntities.h"
#include "core/markup/MarkupLexer.h"

namespace quor {

namespace {

constexpr std::string_view kCrLf = "\r\n";

} // namespace

PlainTextWriter::PlainTextWriter(ObjectLookup lookup) : m_lookup(std::move(lookup)) {}

std::string PlainTextWriter::FieldMarker(TUVAoggetto& object)
{
    using records::ShortObjectRecord;
    if (object.Kind() != shortObj || object.IsDeleted())
        return {};
    const int sub = object.SubKind();
    // The array is indexed by sub-kind minus kImageField, so its eight entries follow the
    // sub-kinds in order from kImageField to kFile.
    static constexpr std::string_view kMarkers[] = {"!RefI:", "!RefL:", "!RefP:", "!RefF:",
                                                    "!RefX:", "!RefY:", "!ReCP:", "!ReCF:"};
    if (sub < ShortObjectRecord::kImageField || sub > ShortObjectRecord::kFile)
        return {};
    std::string out(kMarkers[sub - ShortObjectRecord::kImageField]);
    // A parameter field writes the marker, the field's text and a closing "!" instead of a
    // hexadecimal value.
    if (sub == ShortObjectRecord::kParameter)
        return out + object.ContentText() + "!";
    return out + RefHex(records::ConstShortObjectRecord(object.Record().data()).Value());
}

void PlainTextWriter::Write(std::string_view markup, std::string& out)
{
    if (const std::size_t nul = markup.find('\0'); nul != std::string_view::npos)
        markup = markup.substr(0, nul);
    const MarkupLexer lex(markup, markup.size());
    // Text before the first tag is never written, and markup with no "<" at all writes nothing.
    std::size_t i = markup.find('<');
    if (i == std::string_view::npos)
        return;
    while (i < markup.size()) {
        const char c = markup[i];
        if (c == '&') {
            const auto d = MarkupEntities::Decode(markup.substr(i));
            // An entity that decodes to a control character is dropped, but its whole length is
            // still skipped.
            if (d.ch >= 0x20)
                out += static_cast<char>(d.ch);
            i += d.consumed;
            continue;
        }
        if (c != '<') {
            if (static_cast<unsigned char>(c) >= 0x20)
                out += c;
            ++i;
            continue;
        }
        const char letter = lex.At(i + 1);
        if (MarkupLexer::IsSkippedBlockLetter(letter)) {
            i = lex.SkipBlock(i);
            continue;
        }
        // A "T" tag ends a table cell. It is taken as three bytes without looking for ">", and the
        // step is clamped to the markup's end.
        if (letter == 'T') {
            CellEnd(out);
            i = std::min(i + 3, markup.size());
            continue;
        }
        // Every other tag runs to its ">"; one that has none ends the text.
        if (lex.Find('>', i + 1) == std::string_view::npos)
            break;
        // The first paragraph writes no line end. Each later one writes CR LF, unless a table is
        // open; there the cell ends supply the separators.
        if (letter == 'Z') {
            if (m_firstParagraph)
                m_firstParagraph = false;
            else if (m_tables.empty())
                out += kCrLf;
        } else if (letter == '$') {
            Object(lex.RefValue(i), out);
        }
        i = lex.AfterClose(i + 1);
    }
}

void PlainTextWriter::Object(std::uint32_t value, std::string& out)
{
    TUVAoggetto* obj = m_lookup ? m_lookup(value) : nullptr;
    if (!obj || obj->IsDeleted())
        return;
    if (obj->Kind() == tabellaHtml) {
        const records::ConstTableRecord rec(obj->Record().data());
        const int columns = rec.Columns();
        const int cells = rec.Rows() * columns;
        // A table without cells has no cell ends to close it: it is not opened.
        if (cells <= 0)
            return;
        // Opening an outermost table resets m_firstParagraph, and so does every cell end. The
        // first paragraph after a table therefore adds no CR LF after the one its last cell
        // already wrote.
        if (m_tables.empty())
            m_firstParagraph = true;
        m_tables.push_back(OpenTable{columns, cells, cells});
        return;
    }
    out += FieldMarker(*obj);
}

void PlainTextWriter::CellEnd(std::string& out)
{
    // A cell end outside any table writes nothing.
    if (m_tables.empty())
        return;
    m_firstParagraph = true;
    OpenTable& t = m_tables.back();
    // k counts the ended cells of the innermost table from 0. In a table of 2 rows by 3 columns,
    // cells 0 and 1 end with a tab and cell 2 with CR LF; 3 and 4 take tabs, and cell 5 writes CR
    // LF and closes the table.
    const int k = t.cells - t.remaining;
    out += (k % t.columns == t.columns - 1) ? kCrLf : std::string_view("\t");
    if (--t.remaining == 0)
        m_tables.pop_back();
}

} // namespace quor
