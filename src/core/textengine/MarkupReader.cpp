// MarkupReader.cpp: the markup parser. Every look at the data goes through
// At(), which reads '\0' at and beyond the end of the markup, so no input can
// make the reader touch memory outside it.
#include "core/textengine/MarkupReader.h"

#include "core/textengine/EmbeddedControl.h"
#include "core/markup/MarkupEntities.h"
#include "core/markup/MarkupLexer.h"

#include <algorithm>

namespace quor {

namespace {

// Tables nest through their cells; deeper nesting (only seen in damaged or
// hostile markup) reads the inner table's cell texts as ordinary paragraphs.
constexpr int kMaxTableDepth = 32;

// One ReadState is shared by every nested read of a top-level call. Its stack of tables whose
// cells are open lets ReadRefTag skip reading a table's cells again while they are being read.
struct ReadState {
    std::vector<const IEmbeddedControl*> openTables; // tables whose cells are being read
};

// These are declared ahead because a table reference reads its cells' paragraphs through them, and
// they in turn recurse back into the paragraph reader.
bool ReadParagraphImpl(TUVAparag& par, MarkupCursor& cur, const MarkupReadOptions& opts, ReadState& state);
void ReadParagraphsImpl(ParagraphList& out, MarkupCursor& cur, ParagraphKind kind, TUVAbox* box,
                        const MarkupReadOptions& opts, ReadState& state);

// Holds the font that widths and heights are measured with, plus its vertical position, which
// Select turns into extra height or ascent.
struct MeasureFont {
    FontSpec spec;
    int position = 0;
};

// Reads one paragraph from its opening tag up to m_end, the first '\0' after the cursor. It fills
// the paragraph's records, run fonts, objects and single line, and leaves the cursor where the
// next paragraph's read starts.
class ParagraphReader {
public:
    ParagraphReader(TUVAparag& par, MarkupCursor& cur, std::size_t end, const MarkupReadOptions& opts,
                    ReadState& state)
        : m_par(par), m_cur(cur), m_end(end), m_opts(opts), m_state(state), m_lex(cur.data, end, opts.messages)
    {
    }

    bool Run(std::size_t lt);

private:
    char At(std::size_t i) const { return m_lex.At(i); }
    std::size_t AfterClose(std::size_t from) const { return m_lex.AfterClose(from); }
    std::optional<std::int32_t> Decimal(std::size_t& pos, char letter) const { return m_lex.Decimal(pos, letter); }
    std::optional<std::int32_t> Colour(std::size_t& pos, char letter) const { return m_lex.Colour(pos, letter); }
    std::optional<std::string> FontName(std::size_t& pos) const { return m_lex.FontName(pos); }

    void ReadHeader(std::size_t& pos);
    void ReadRunTag(std::size_t& pos);
    void ReadRefTag(std::size_t& pos);

    void Select(const MeasureFont& f);
    void SelectScratch();
    void SelectLinkFont();
    void AppendText(char c);
    int Measure(char c);
    void Finish();

    TUVAparag& m_par;
    MarkupCursor& m_cur;
    std::size_t m_end;
    const MarkupReadOptions& m_opts;
    ReadState& m_state;
    MarkupLexer m_lex;          // the markup up to m_end; says "Truncated line!"

    TMyFont m_styleFont;        // the style object's own font
    std::int32_t m_link = -1;   // link in force
    MeasureFont m_measure;
    int m_height = 0;
    int m_ascent = 0;
    bool m_hasPrev = false;
    char m_prev = 0;
};

void ParagraphReader::Select(const MeasureFont& f)
{
    // Each font change ends kerning, so the next character is measured alone rather than against
    // the last one of the previous font.
    m_measure = f;
    m_hasPrev = false;
    if (!m_opts.metrics) {
        m_height = 0;
        m_ascent = 0;
        return;
    }
    const int h = m_opts.metrics->Height(f.spec);
    m_height = h;
    m_ascent = m_opts.metrics->Ascent(f.spec);
    // Half the font's height is added below (subscript) or above (superscript) the text. Example:
    // height 20 and ascent 16 give 30 and 16 for subscript, or 20 and 26 for superscript.
    if (f.position == kPositionSubscript)
        m_height += h / 2;
    else if (f.position == kPositionSuperscript)
        m_ascent += h / 2;
}

void ParagraphReader::SelectScratch()
{
    const TUVAFontStyle& s = m_par.Style().Font();
    Select(MeasureFont{FontSpec{s.Name(), s.Size(), s.Style()}, s.Position()});
}

void ParagraphReader::SelectLinkFont()
{
    const TUVAFontStyle& s = m_par.Style().Font();
    const TUVAParaStyle& ps = m_par.Style();
    // A link size of -1 keeps the paragraph font's size. The link style is applied by XOR, so a
    // bit already set in the font is cleared.
    const int linkSize = ps.LinkSize();
    Select(MeasureFont{FontSpec{s.Name(), linkSize != -1 ? linkSize : s.Size(), s.Style() ^ ps.LinkStyle()},
                       s.Position()});
}

int ParagraphReader::Measure(char c)
{
    int w = 0;
    if (m_opts.metrics) {
        // The width a character adds is the pair's width minus the previous character's width, so
        // kerning between the two goes to the new one. Example: "AV" 15 and "A" 9 wide give the V
        // a width of 6. Without metrics every width is 0.
        if (m_hasPrev) {
            const char pair[2] = {m_prev, c};
            w = m_opts.metrics->TextWidth(m_measure.spec, std::string_view(pair, 2)) -
                m_opts.metrics->TextWidth(m_measure.spec, std::string_view(&m_prev, 1));
        } else {
            w = m_opts.metrics->TextWidth(m_measure.spec, std::string_view(&c, 1));
        }
    }
    m_prev = c;
    m_hasPrev = true;
    return w;
}

void ParagraphReader::AppendText(char c)
{
    const int w = Measure(c);
    // Records are appended under the current height, ascent and link. While reading, the paragraph
    // has one line, which grows in count and height with each character.
    m_par.AppendChar(c, w, m_height, m_ascent, m_link);
    TUVAline& line = m_par.Lines().front();
    ++line.count;
    line.height = std::max(line.height, m_height);
}

void ParagraphReader::ReadHeader(std::size_t& pos)
{
    // Header attributes are tried in this fixed order; one that is absent leaves the value the
    // style got from its base.
    TUVAParaStyle& st = m_par.Style();
    if (auto v = Colour(pos, 'c'))
        st.SetColour(*v);
    if (auto v = FontName(pos))
        st.SetName(*v);
    if (auto v = Decimal(pos, 's'))
        st.SetSize(*v);
    if (auto v = Decimal(pos, 'y'))
        st.SetStyle(static_cast<std::uint8_t>(*v));
    if (auto v = Decimal(pos, 'p'))
        st.SetPosition(static_cast<std::uint8_t>(*v));
    if (auto v = Decimal(pos, 'P'))
        st.SetReserved(static_cast<std::uint8_t>(*v));
    if (auto v = Decimal(pos, 'A'))
        st.SetAlignment(static_cast<std::uint8_t>(*v));
    if (auto v = Decimal(pos, 'N'))
        st.SetNumbering(static_cast<std::uint8_t>(*v));
    if (auto v = Decimal(pos, 'M'))
        st.SetUnit(static_cast<std::uint8_t>(*v));
    if (auto v = Decimal(pos, 'L'))
        st.SetLineHeight(*v);
    if (auto v = Decimal(pos, 'I'))
        st.SetFirstIndent(*v);
    if (auto v = Decimal(pos, 'l'))
        st.SetLeftIndent(*v);
    if (auto v = Decimal(pos, 'r'))
        st.SetRightIndent(*v);
    if (auto v = Decimal(pos, 't'))
        st.SetSpaceAbove(*v);
    if (auto v = Decimal(pos, 'b'))
        st.SetSpaceBelow(*v);
    if (auto v = Colour(pos, 'C'))
        st.SetLinkColour(*v);
    if (auto v = Decimal(pos, 'S'))
        st.SetLinkSize(*v);
    if (auto v = Decimal(pos, 'Y'))
        st.SetLinkStyle(static_cast<std::uint8_t>(*v));
}

void ParagraphReader::ReadRunTag(std::size_t& pos)
{
    // pos is at "<Y".
    std::size_t p = m_lex.RunAttributes(pos);
    TUVAFontStyle& scratch = m_par.Style().Font();
    TCharRec& rec = m_par.EndRecord();
    // A run tag right after another, with no character between them, changes the run font the
    // first tag created instead of adding a second one.
    const bool merge = rec.runFont >= 0;
    if (!merge) {
        // A run tag states its font relative to the style's own font.
        scratch.SetColour(m_styleFont.colour);
        scratch.SetName(m_styleFont.name);
        scratch.SetSize(m_styleFont.size);
        scratch.SetStyle(m_styleFont.style);
        scratch.SetPosition(m_styleFont.position);
    }
    if (auto v = Colour(p, 'c'))
        scratch.SetColour(*v);
    if (auto v = FontName(p))
        scratch.SetName(*v);
    if (auto v = Decimal(p, 's'))
        scratch.SetSize(*v);
    // 'i' and 'g' each set (value 1) or clear one style bit; a later 'y' replaces all the bits.
    if (auto v = Decimal(p, 'i')) {
        const auto bits = scratch.Style();
        scratch.SetStyle(static_cast<std::uint8_t>(*v == 1 ? (bits | kFontItalic) : (bits & ~kFontItalic)));
    }
    if (auto v = Decimal(p, 'g')) {
        const auto bits = scratch.Style();
        scratch.SetStyle(static_cast<std::uint8_t>(*v == 1 ? (bits | kFontBold) : (bits & ~kFontBold)));
    }
    if (auto v = Decimal(p, 'y'))
        scratch.SetStyle(static_cast<std::uint8_t>(*v));
    if (auto v = Decimal(p, 'p'))
        scratch.SetPosition(static_cast<std::uint8_t>(*v));

    if (merge)
        m_par.RunFonts()[static_cast<std::size_t>(rec.runFont)] = scratch;
    else
        rec.runFont = m_par.AddRunFont(scratch);

    const TUVAParaStyle& ps = m_par.Style();
    // Outside a link, the new run font measures the following text. Inside a link, the link's
    // style is still applied to it, but only while the link has no size of its own; otherwise the
    // link font already selected stays.
    if (m_link == -1) {
        SelectScratch();
    } else if (ps.LinkSize() == -1) {
        Select(MeasureFont{FontSpec{scratch.Name(), scratch.Size(), scratch.Style() ^ ps.LinkStyle()},
                           m_measure.position});
    }
    pos = AfterClose(p);
}

void ParagraphReader::ReadRefTag(std::size_t& pos)
{
    // pos is at "<$".
    const std::uint32_t value = m_lex.RefValue(pos);
    // The top byte of the value selects what the reference is; 0xFF is an embedded object whose
    // registry number is the low 24 bits.
    const std::uint32_t top = value >> 24;
    std::size_t after = AfterClose(pos + 2);

    if (top == 0xFF) {
        std::uint32_t number = value & 0xFFFFFF;
        if (m_opts.objectMap)
            number = static_cast<std::uint32_t>(m_opts.objectMap->Map(static_cast<std::int32_t>(number))) & 0xFFFFFF;
        IEmbeddedControl* ctrl = m_opts.controls ? m_opts.controls->FindControl(number) : nullptr;
        if (ctrl) {
            const int kind = ctrl->ObjectKind();
            // A table read in mode 0 is followed either by "<@>", meaning no cell text, or by the
            // texts of its cells. The cells are read in order with one cursor, and each cell's
            // paragraph list is cleared first.
            if (kind == kObjectKindTable && m_opts.mode == 0) {
                if (At(after) == '<' && At(after + 1) == '@' && At(after + 2) == '>') {
                    after += 3;
                } else {
                    const bool open = std::find(m_state.openTables.begin(), m_state.openTables.end(), ctrl) !=
                                      m_state.openTables.end();
                    // A table named inside its own cells would replace the cell being read.
                    if (!open && static_cast<int>(m_state.openTables.size()) < kMaxTableDepth) {
                        m_state.openTables.push_back(ctrl);
                        MarkupCursor cellCur{m_cur.data, after};
                        const int cells = ctrl->CellCount();
                        for (int c = 0; c < cells; ++c) {
                            ParagraphList* list = ctrl->CellParagraphs(c);
                            if (!list)
                                continue;
                            list->clear();
                            ReadParagraphsImpl(*list, cellCur, ParagraphKind::Own, ctrl->CellBox(c), m_opts, m_state);
                        }
                        m_state.openTables.pop_back();
                        // The markup after the cells continues where the last cell ended, but
                        // never beyond this paragraph's end.
                        after = std::min(cellCur.pos, m_end);
                    }
                }
            }
            TCharRec& rec = m_par.EndRecord();
            rec.link = m_link;
            // The object occupies one space character as wide and high as its control, with ascent
            // 0 and the link in force. The next character is measured without a kerning pair.
            rec.object = m_par.AddObject(EmbeddedObject{ctrl, number, kind});
            m_par.AppendChar(' ', ctrl->Width(), ctrl->Height(), 0, m_link);
            TUVAline& line = m_par.Lines().front();
            ++line.count;
            line.height = std::max(line.height, ctrl->Height());
            m_hasPrev = false;
        } else {
            // A number with no control still takes up one ordinary space under the link in force.
            m_par.EndRecord().link = m_link;
            AppendText(' ');
        }
        pos = after;
        return;
    }
    // Tops 0x00, 0x03 and 0x6F start a link whose value is the whole reference, and only 0x6F
    // values go through the link map. Any other top byte just marks the end record with the link
    // in force.
    if (top == 0x00 || top == 0x03 || top == 0x6F) {
        std::int32_t link = static_cast<std::int32_t>(value);
        if (top == 0x6F && m_opts.linkMap)
            link = m_opts.linkMap->Map(link);
        m_link = link;
        SelectLinkFont();
    }
    m_par.EndRecord().link = m_link;
    pos = after;
}

void ParagraphReader::Finish()
{
    // An empty paragraph still measures with the style's effective font.
    if (m_par.Length() == 0) {
        const TMyFont f = m_par.Style().EffectiveFont();
        Select(MeasureFont{f.ToFontSpec(), f.position});
    }
    TUVAline& line = m_par.Lines().front();
    // A line with no height takes the paragraph's default line height, or 20 when metrics gave
    // none.
    if (line.height <= 0)
        line.height = m_par.defaultLineHeight > 0 ? m_par.defaultLineHeight : 20;
}

bool ParagraphReader::Run(std::size_t lt)
{
    // lt is the '<' of the paragraph tag, and its attributes begin with the style id, which the
    // style map may translate.
    std::size_t pos = m_lex.HeaderAttributes(lt);

    // Header: style id first.
    std::int32_t styleId = 0;
    const auto id = Decimal(pos, 'S');
    if (id) {
        styleId = *id;
        if (m_opts.styleMap)
            styleId = m_opts.styleMap->Map(styleId);
    }
    StyleBase base{m_opts.styles, styleId};
    // An unknown style (no style table, or an empty record) falls back to style 0.
    if (!m_opts.styles || m_opts.styles->StyleRecord(styleId).empty())
        base.id = 0;
    m_par.Style() = TUVAParaStyle(base);
    m_par.Lines().assign(1, TUVAline{});
    m_par.Lines().front().paragraph = &m_par;
    // A paragraph tag without a style id leaves an empty paragraph; the cursor moves past the tag
    // and the list goes on.
    if (!id) {
        m_cur.pos = AfterClose(lt + 1);
        return false;
    }

    // m_styleFont is what each run tag resets to. The scratch font is set from the header's values
    // through Assign, and text is measured with it until a run or link tag.
    m_styleFont = TUVAFontStyle(base).Effective();
    ReadHeader(pos);
    m_par.Style().Font().Assign(m_par.Style());
    SelectScratch();
    // The default line height is the header font's height (0 without metrics), which Finish uses
    // for a line with no height.
    m_par.defaultLineHeight = m_opts.metrics ? m_opts.metrics->Height(m_measure.spec) : 0;
    pos = AfterClose(pos);

    for (;;) {
        const char c = At(pos);
        // At() reads '\0' at the chunk's end, so the paragraph and the list end there.
        if (c == '\0') {
            m_cur.pos = m_end;
            Finish();
            return true;
        }
        if (c == '<') {
            const char t = At(pos + 1);
            if (t == '$') {
                ReadRefTag(pos);
            } else if (t == '%') {
                // "<%" ends the link in force and goes back to the scratch font.
                m_link = -1;
                m_par.EndRecord().link = -1;
                SelectScratch();
                pos = AfterClose(pos + 1);
            } else if (t == 'Y') {
                ReadRunTag(pos);
            } else if (MarkupLexer::IsSkippedBlockLetter(t)) {
                // Tags with the skipped-block letters are passed over together with their whole
                // block, so nothing inside them reaches the text.
                pos = m_lex.SkipBlock(pos);
            } else if (t == 'T') {
                // "<T" ends both the paragraph and the list; returning true tells the callers to
                // stop.
                m_cur.pos = AfterClose(pos + 1);
                Finish();
                return true;
            } else if (t == 'Z') {
                // "<Z" opens the next paragraph. The cursor stays on it so the next read begins
                // there, and returning false lets the list go on.
                m_cur.pos = pos;
                Finish();
                return false;
            } else {
                // Any other tag is dropped up to its close.
                pos = AfterClose(pos + 1);
            }
            continue;
        }
        if (c == '&') {
            // An entity is decoded from the rest of the chunk; one that decodes below 0x20 is
            // consumed but adds nothing.
            const auto d = MarkupEntities::Decode(m_cur.data.substr(pos, m_end - pos));
            pos += d.consumed;
            if (d.ch >= 0x20)
                AppendText(static_cast<char>(d.ch));
            continue;
        }
        ++pos;
        // Other bytes below 0x20 are skipped.
        if (static_cast<unsigned char>(c) >= 0x20)
            AppendText(c);
    }
}

bool ReadParagraphImpl(TUVAparag& par, MarkupCursor& cur, const MarkupReadOptions& opts, ReadState& state)
{
    // A chunk ends at the first '\0' from the cursor, or at the data's end.
    std::size_t end = cur.data.find('\0', std::min(cur.pos, cur.data.size()));
    if (end == std::string_view::npos)
        end = cur.data.size();
    // With nothing left, or with no '<' in the chunk, the cursor stays where it was, and the
    // callers stop when they see no progress.
    if (cur.pos >= end)
        return false;
    const std::size_t lt = cur.data.substr(0, end).find('<', cur.pos);
    if (lt == std::string_view::npos)
        return false;
    par.Clear();
    // Clearing first means a reused paragraph keeps nothing from earlier reads.
    ParagraphReader reader(par, cur, end, opts, state);
    return reader.Run(lt);
}

void ReadParagraphsImpl(ParagraphList& out, MarkupCursor& cur, ParagraphKind kind, TUVAbox* box,
                        const MarkupReadOptions& opts, ReadState& state)
{
    while (!cur.AtEnd()) {
        auto par = std::make_unique<TUVAparag>(box, kind);
        const std::size_t before = cur.pos;
        const bool done = ReadParagraphImpl(*par, cur, opts, state);
        // A read that leaves the cursor in place adds nothing and ends the loop, so a read that
        // makes no progress cannot repeat.
        if (cur.pos == before)
            break;
        out.push_back(std::move(par));
        // A paragraph whose read returned true is still kept, and the list ends after it.
        if (done)
            break;
    }
}

} // namespace

std::int32_t RefTranslation::Map(std::int32_t v) const
{
    // Pairs are matched by index over the shorter list; the first match wins, and an unmatched
    // value maps to itself. Example: from {5, 7} and to {50, 70} map 7 to 70 and 9 to 9.
    const std::size_t n = std::min(from.size(), to.size());
    for (std::size_t i = 0; i < n; ++i)
        if (from[i] == v)
            return to[i];
    return v;
}

bool MarkupReader::ReadParagraph(TUVAparag& par, MarkupCursor& cur, const MarkupReadOptions& opts)
{
    // Each public call starts with no open tables.
    ReadState state;
    return ReadParagraphImpl(par, cur, opts, state);
}

void MarkupReader::ReadParagraphs(ParagraphList& out, MarkupCursor& cur, ParagraphKind kind, TUVAbox* box,
                                  const MarkupReadOptions& opts)
{
    ReadState state;
    ReadParagraphsImpl(out, cur, kind, box, opts, state);
}

ParagraphList MarkupReader::ReadAll(std::string_view markup, const MarkupReadOptions& opts)
{
    ParagraphList out;
    MarkupCursor cur{markup, 0};
    ReadState state;
    // Unlike ReadParagraphs, this loop goes on past a "<T" end tag. It reads until the cursor
    // reaches the end or a read makes no progress, and its paragraphs have no box.
    while (!cur.AtEnd()) {
        auto par = std::make_unique<TUVAparag>();
        const std::size_t before = cur.pos;
        ReadParagraphImpl(*par, cur, opts, state);
        if (cur.pos == before)
            break;
        out.push_back(std::move(par));
    }
    return out;
}

MarkupReader::BoxText MarkupReader::LoadBoxText(std::string_view header, MarkupCursor& own, std::string_view footer,
                                                TUVAbox* box, const MarkupReadOptions& opts)
{
    BoxText text;
    MarkupCursor headerCur{header, 0};
    ReadParagraphs(text.paragraphs, headerCur, ParagraphKind::Header, box, opts);
    // Header, own and footer paragraphs go into one list in that order; headerCount and
    // footerCount mark the two ends of the own part.
    text.headerCount = text.paragraphs.size();
    ReadParagraphs(text.paragraphs, own, ParagraphKind::Own, box, opts);
    if (text.paragraphs.size() == text.headerCount) {
        // An empty own text still has one paragraph to type into: empty, style 0.
        MarkupReadOptions plain = opts;
        // Without the style map, the 0 in the fallback tag stays style 0.
        plain.styleMap = nullptr;
        MarkupCursor empty{"<Z S0 >", 0};
        ReadParagraphs(text.paragraphs, empty, ParagraphKind::Own, box, plain);
    }
    const std::size_t beforeFooter = text.paragraphs.size();
    MarkupCursor footerCur{footer, 0};
    ReadParagraphs(text.paragraphs, footerCur, ParagraphKind::Footer, box, opts);
    text.footerCount = text.paragraphs.size() - beforeFooter;
    return text;
}

} // namespace quor
