// MarkupWriter.cpp: paragraph headers, run tags, links, objects and escaped text.
#include "core/textengine/MarkupWriter.h"

#include "core/textengine/EmbeddedControl.h"
#include "core/markup/MarkupEntities.h"
#include "core/markup/MarkupLexer.h"

#include <algorithm>
#include <vector>

namespace quor {

namespace {

// Tables whose cells are being written; a table found inside its own cells is
// written as its tag only instead of recursing for ever.
constexpr int kMaxTableDepth = 32;

// One per top-level write; the stack is pushed and popped only by WriteCells and is passed through
// the recursion into cell paragraphs, so a table already being written is seen at any depth.
struct WriteState {
    std::vector<const IEmbeddedControl*> openTables;
};

// Declared ahead because WriteCells and WriteParagraphImpl call each other.
void WriteParagraphImpl(const TUVAparag& par, std::string& out, MarkupWriteMode mode, int end, int start,
                        WriteState& state);

// Writes exactly `digits` digits, most significant first; bits above 4*digits are dropped, e.g.
// 0x123 with 6 digits gives "000123".
void Hex(std::string& out, std::uint32_t v, int digits, const char* alphabet)
{
    for (int i = digits - 1; i >= 0; --i)
        out.push_back(alphabet[(v >> (4 * i)) & 0xF]);
}

constexpr const char* kLower = "0123456789abcdef";

// Letter, value and a trailing space: the letter-value-space form the reader matches attribute by
// attribute.
void Colour(std::string& out, char letter, std::int32_t colour)
{
    out.push_back(letter);
    out += MarkupWriter::ColourHex(colour);
    out.push_back(' ');
}

void Number(std::string& out, const char* letters, std::int64_t v)
{
    out += letters;
    out += std::to_string(v);
    out.push_back(' ');
}

void Name(std::string& out, const std::string& name)
{
    out += "F\"";
    out += name;
    out += "\" ";
}

// The overridden font attributes c, F, s, y, p of a run font.
void RunAttributes(std::string& out, const TUVAFontStyle& f)
{
    // Only overridden attributes are written, so the run inherits the rest; the order c, F, s, y,
    // p must follow the reader's fixed order, since it looks for each attribute only at the
    // current position.
    if (f.Overrides(kFontAttrColour))
        Colour(out, 'c', f.OwnColour());
    if (f.Overrides(kFontAttrName))
        Name(out, f.OwnName());
    if (f.Overrides(kFontAttrSize))
        Number(out, "s", f.OwnSize());
    if (f.Overrides(kFontAttrStyle))
        Number(out, "y", f.OwnStyle());
    if (f.Overrides(kFontAttrPosition))
        Number(out, "p", f.OwnPosition());
}

// Unlike RunAttributes, restates all five attributes, so the tag does not depend on what font the
// reader had before it.
void FullRunTag(std::string& out, const TMyFont& f)
{
    out += "<Y ";
    Colour(out, 'c', f.colour);
    Name(out, f.name);
    Number(out, "s", f.size);
    Number(out, "y", f.style);
    Number(out, "p", f.position);
    out += ">";
}

// The style id is always written; the other attributes only when overridden, in the reader's fixed
// order. The masked values keep their low 7 bits, e.g. 130 & 127 gives 2.
void Header(std::string& out, const TUVAParaStyle& st)
{
    out += "<Z S";
    out += std::to_string(st.StyleId());
    out.push_back(' ');
    if (st.Overrides(kParaColour))
        Colour(out, 'c', st.OwnInt(kParaColour));
    if (st.Overrides(kParaName))
        Name(out, st.OwnName());
    if (st.Overrides(kParaSize))
        Number(out, "s", st.OwnInt(kParaSize));
    if (st.Overrides(kParaStyle))
        Number(out, "y", st.OwnInt(kParaStyle));
    if (st.Overrides(kParaPosition))
        Number(out, "p", st.OwnInt(kParaPosition) & 127);
    if (st.Overrides(kParaReserved))
        Number(out, "P", st.OwnInt(kParaReserved) & 127);
    if (st.Overrides(kParaAlignment))
        Number(out, "A", st.OwnInt(kParaAlignment) & 127);
    if (st.Overrides(kParaNumbering))
        Number(out, "N", st.OwnInt(kParaNumbering) & 127);
    if (st.Overrides(kParaUnit))
        Number(out, "M", st.OwnInt(kParaUnit) & 127);
    if (st.Overrides(kParaLineHeight))
        Number(out, "L", st.OwnInt(kParaLineHeight));
    if (st.Overrides(kParaFirstIndent))
        Number(out, "I", st.OwnInt(kParaFirstIndent));
    if (st.Overrides(kParaLeftIndent))
        Number(out, "l", st.OwnInt(kParaLeftIndent));
    if (st.Overrides(kParaRightIndent))
        Number(out, "r", st.OwnInt(kParaRightIndent));
    if (st.Overrides(kParaSpaceAbove))
        Number(out, "t", st.OwnInt(kParaSpaceAbove));
    if (st.Overrides(kParaSpaceBelow))
        Number(out, "b", st.OwnInt(kParaSpaceBelow));
    if (st.Overrides(kParaLinkColour))
        Colour(out, 'C', st.OwnInt(kParaLinkColour));
    if (st.Overrides(kParaLinkSize))
        Number(out, "S", st.OwnInt(kParaLinkSize));
    if (st.Overrides(kParaLinkStyle))
        Number(out, "Y", st.OwnInt(kParaLinkStyle));
    out += ">";
}

void WriteCells(IEmbeddedControl& table, std::string& out, WriteState& state)
{
    // A table already open would recurse for ever; the depth cap also bounds a long chain of
    // distinct nested tables. Either way only the object tag is written.
    const bool open =
        std::find(state.openTables.begin(), state.openTables.end(), &table) != state.openTables.end();
    if (open || static_cast<int>(state.openTables.size()) >= kMaxTableDepth)
        return;
    // Popped after the cells, so a sibling table written later is not taken for an open one.
    state.openTables.push_back(&table);
    const int cells = table.CellCount();
    for (int c = 0; c < cells; ++c) {
        const ParagraphList* list = table.CellParagraphs(c);
        bool wrote = false;
        if (list) {
            for (const auto& p : *list) {
                if (p) {
                    // Cell paragraphs are always written whole and with their own cells, whatever
                    // mode the outer write uses.
                    WriteParagraphImpl(*p, out, mwWhole, -1, 0, state);
                    wrote = true;
                }
            }
        }
        // A bare "<T>" would read back as a header and pull the following text
        // into the cell; a cell without paragraphs is written as an empty one.
        if (!wrote)
            out += "<Z S1 >";
        // Each cell ends with "<T>", which makes the reader's paragraph read return at the cell
        // end.
        out += "<T>";
    }
    state.openTables.pop_back();
}

void WriteParagraphImpl(const TUVAparag& par, std::string& out, MarkupWriteMode mode, int end, int start,
                        WriteState& state)
{
    // Example: length 10, end -1 gives 10; start 15 is then clamped to 10, so nothing is written
    // after the header.
    const int len = par.Length();
    if (end < 0 || end > len)
        end = len;
    start = std::clamp(start, 0, end);
    // Snapshots write the whole paragraph; start..end only selects the tables
    // that carry their cell texts.
    const int tableStart = start;
    const int tableEnd = end;
    // The caller's range was saved above; the snapshot now covers every character.
    if (mode == mwSnapshot) {
        start = 0;
        end = len;
    }

    const TUVAParaStyle& st = par.Style();
    // Table paragraphs always need a header; a continuation fragment otherwise restates the
    // paragraph font as a run tag, as it is appended to the preceding paragraph.
    if (par.IsTableParagraph() || mode != mwContinue) {
        Header(out, st);
    } else {
        FullRunTag(out, st.EffectiveFont());
    }

    const auto& recs = par.Records();
    const auto& fonts = par.RunFonts();
    // Tracked from character 0, so that at `start` the font in effect can be restated.
    TMyFont current = st.EffectiveFont();
    std::int32_t prevLink = -1;
    std::size_t lastRunTag = std::string::npos; // where the loop's last run tag starts, while nothing follows it

    // Starts at 0 rather than `start` so that the run font and link in effect before the range are
    // known.
    for (int i = 0; i < end; ++i) {
        const TCharRec& rec = recs[static_cast<std::size_t>(i)];
        if (rec.runFont >= 0 && rec.runFont < static_cast<int>(fonts.size())) {
            const TUVAFontStyle& rf = fonts[static_cast<std::size_t>(rec.runFont)];
            current = rf.Effective();
            if (i >= start) {
                // Two run tags with nothing between them: the earlier one is cut off, so only the
                // later one is kept.
                if (lastRunTag != std::string::npos)
                    out.erase(lastRunTag);
                lastRunTag = out.size();
                out += "<Y ";
                RunAttributes(out, rf);
                out += ">";
            }
        } else if (i > 0 && i == start) {
            lastRunTag = out.size();
            FullRunTag(out, current);
        }
        // prevLink stays -1 until `start`, so a range starting inside a link reopens it with its
        // own tag.
        if (rec.link != prevLink && i >= start) {
            if (rec.link == -1) {
                out += "<%>";
            } else {
                out += "<$";
                Hex(out, static_cast<std::uint32_t>(rec.link), 8, kLower);
                out += ">";
            }
            prevLink = rec.link;
        }
        if (i < start)
            continue;
        lastRunTag = std::string::npos;
        if (const EmbeddedObject* obj = par.ObjectAt(i)) {
            // A live control's registry number is preferred to the stored one; the top byte is cut
            // off to fit the six digits after "FF".
            const std::uint32_t number = obj->control ? obj->control->RegistryNumber() : obj->number;
            out += "<$FF";
            Hex(out, number & 0xFFFFFF, 6, kLower);
            out += ">";
            if (obj->kind == kObjectKindTable && obj->control) {
                // mwWhole always writes the cells; a snapshot writes them only for tables inside
                // the saved range and marks the others with "<@>"; the other modes write the tag
                // alone.
                if (mode == mwWhole || (mode == mwSnapshot && i >= tableStart && i < tableEnd))
                    WriteCells(*obj->control, out, state);
                else if (mode == mwSnapshot)
                    out += "<@>";
            }
            continue;
        }
        const char c = par.Text()[static_cast<std::size_t>(i)];
        if (c == '\0')
            continue; // a NUL would end the stored markup and lose everything after it
        MarkupEntities::AppendEscaped(out, c);
    }
    // An open link is closed here so it does not carry into whatever markup is appended next.
    if (prevLink != -1)
        out += "<%>";
}

} // namespace

std::string MarkupWriter::ColourHex(std::int32_t colour)
{
    return MarkupLexer::ColourHex(colour);
}

void MarkupWriter::WriteParagraph(const TUVAparag& par, std::string& out, MarkupWriteMode mode, int end, int start)
{
    WriteState state;
    WriteParagraphImpl(par, out, mode, end, start, state);
}

void MarkupWriter::WriteParagraphs(const ParagraphList& pars, std::string& out, std::size_t first, std::size_t last)
{
    // The default `last` means to the end; a `first` at or past `last` writes nothing.
    last = std::min(last, pars.size());
    for (std::size_t i = first; i < last; ++i)
        if (pars[i])
            WriteParagraph(*pars[i], out, mwWhole);
}

std::string MarkupWriter::SaveBoxText(const ParagraphList& pars, std::size_t headerCount, std::size_t footerCount)
{
    std::string out;
    const std::size_t n = pars.size();
    const std::size_t first = std::min(headerCount, n);
    // Avoids unsigned underflow: with 5 paragraphs, 1 header and 2 footers, first is 1 and last is
    // 3; with 4 or more footers last equals first and nothing is written.
    const std::size_t last = footerCount >= n - first ? first : n - footerCount;
    WriteParagraphs(pars, out, first, last);
    // The NUL ends the markup for the reader.
    out.push_back('\0');
    return out;
}

} // namespace quor
