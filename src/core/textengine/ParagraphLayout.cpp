// ParagraphLayout.cpp: line breaking. Words are never split: a word wider than
// the line overflows it and widens the box's needed width instead.
#include "core/textengine/ParagraphLayout.h"

#include <algorithm>

namespace quor {

ParagraphMeasures ParagraphMeasures::Of(const TUVAparag& par, int cellPadding)
{
    const TUVAParaStyle& s = par.Style();
    ParagraphMeasures m;
    // Cell padding is added to both indents, so text in a cell keeps clear of its borders.
    m.left = s.LeftIndent() + cellPadding;
    m.right = s.RightIndent() + cellPadding;
    m.firstIndent = s.FirstIndent();
    m.numbering = s.Numbering();
    // A negative first indent is a hanging indent. With numbering on, the number fills that space,
    // so the first line starts at the left indent. For example, numbering 6 with indent -12 gives
    // 0, and numbering 0 with -12 keeps -12.
    m.effectiveFirst = (m.numbering != 0 && m.firstIndent < 0) ? 0 : m.firstIndent;
    m.spaceAbove = s.SpaceAbove();
    m.spaceBelow = s.SpaceBelow();
    m.lineHeight = s.LineHeight();
    m.alignment = s.Alignment();
    return m;
}

int ParagraphLayout::ObjectAscent(int alignCode, int height)
{
    if (alignCode == 3)
        return 0;
    if (alignCode == 4)
        return height / 2;
    return height;
}

int ParagraphLayout::FallbackLineHeight(const TUVAparag& par)
{
    // Used when the paragraph has never been measured or its font gave no height.
    return par.defaultLineHeight > 0 ? par.defaultLineHeight : 20;
}

namespace {

// Form object kinds 20 to 22 inclusive are made 2 pixels taller than their control reports.
constexpr int kFormInputKind = 20;
constexpr int kFormButtonKind = 22;

// The line being filled and the state of the break search.
class LineBuilder {
public:
    // Holds references into the paragraph's records and text. The records must not be reallocated
    // while the builder lives; FitObject only writes to them in place.
    LineBuilder(TUVAparag& par, const ParagraphMeasures& m, BoxLayoutState& box)
        : m_par(par), m_recs(par.Records()), m_text(par.Text()), m_m(m), m_box(box)
    {
    }

    // y is relative to the paragraph's first line. m_break = -1 means the line has no break point
    // yet.
    void Begin(int start, int indent, int available, int y)
    {
        m_line = TUVAline{};
        m_line.paragraph = &m_par;
        m_line.start = start;
        m_line.indentOffset = indent;
        m_line.y = y;
        m_available = available;
        m_remaining = available;
        m_break = -1;
        m_remainingAtBreak = 0;
        m_ascentSinceBreak = 0;
    }

    // Adds character i whatever its width.
    void Add(int i)
    {
        const TCharRec& r = m_recs[static_cast<std::size_t>(i)];
        SetRemaining(std::int64_t{m_remaining} - r.width);
        m_line.ascent = std::max(m_line.ascent, r.ascent);
        m_ascentSinceBreak = std::max(m_ascentSinceBreak, r.ascent);
        ++m_line.count;
        if (m_text[static_cast<std::size_t>(i)] == ' ') {
            m_break = i + 1;
            m_remainingAtBreak = m_remaining;
            m_ascentSinceBreak = 0;
        }
    }

    // A negative remaining width means the line needs more than textWidth. For example, textWidth
    // 300 with remaining -40 raises widestNeeded to at least 340.
    void SetRemaining(std::int64_t remaining)
    {
        m_remaining = LayoutClamp(remaining);
        if (m_remaining < 0)
            m_box.widestNeeded = std::max(m_box.widestNeeded, LayoutClamp(std::int64_t{m_box.textWidth} - m_remaining));
    }

    // Closes the line with the given remaining width (negative counts as 0) and
    // returns the y of the line after it.
    int Finish(int remaining)
    {
        remaining = std::max(remaining, 0);
        int ascent = 0;
        int descent = 0;
        for (int i = m_line.start; i < m_line.start + m_line.count; ++i) {
            const TCharRec& r = m_recs[static_cast<std::size_t>(i)];
            ascent = std::max(ascent, r.ascent);
            descent = std::max(descent, r.height - r.ascent);
        }
        m_line.ascent = std::max(m_line.ascent, ascent);
        int height = m_line.count > 0 ? m_line.ascent + descent : 0;
        if (height <= 0)
            height = ParagraphLayout::FallbackLineHeight(m_par);
        if (m_m.lineHeight > 0)
            height = m_m.lineHeight;
        m_line.height = height;
        m_line.alignOffset = m_m.alignment == 1 ? remaining : m_m.alignment == 2 ? remaining / 2 : 0;
        m_line.usedWidth = LayoutClamp(std::int64_t{m_available} - remaining);
        m_lines.push_back(m_line);
        return LayoutClamp(std::int64_t{m_line.y} + height);
    }

    TUVAline& Line() { return m_line; }
    int Remaining() const { return m_remaining; }
    int Break() const { return m_break; }
    void SetBreak(int at)
    {
        m_break = at;
        m_remainingAtBreak = m_remaining;
        m_ascentSinceBreak = 0;
    }
    int RemainingAtBreak() const { return m_remainingAtBreak; }
    int AscentSinceBreak() const { return m_ascentSinceBreak; }
    std::vector<TUVAline>& Lines() { return m_lines; }

private:
    TUVAparag& m_par;
    std::vector<TCharRec>& m_recs;
    const std::string& m_text;
    const ParagraphMeasures& m_m;
    BoxLayoutState& m_box;
    std::vector<TUVAline> m_lines;
    TUVAline m_line;
    int m_available = 0;
    int m_remaining = 0;
    int m_break = -1;
    int m_remainingAtBreak = 0;
    int m_ascentSinceBreak = 0;
};

// Without an object layout the record keeps its width and height, and only its ascent is set,
// centred. A hidden object takes no width and 10 pixels of height.
void FitObject(TUVAparag& par, int i, int available, IObjectLayout* objects)
{
    TCharRec& r = par.Records()[static_cast<std::size_t>(i)];
    const EmbeddedObject* obj = par.ObjectAt(i);
    if (!obj)
        return;
    if (!objects) {
        r.ascent = ParagraphLayout::ObjectAscent(4, r.height);
        return;
    }
    const ObjectMeasure m = objects->FitObject(*obj, available);
    if (m.hidden) {
        r.width = 0;
        r.height = 10;
    } else {
        r.width = m.width;
        r.height = m.height;
        if (obj->kind >= kFormInputKind && obj->kind <= kFormButtonKind)
            r.height += 2;
    }
    // Only picture placements use their own vertical alignment code; every other object is centred
    // on the baseline.
    const int code = obj->kind == kObjectKindPicturePlacement ? m.alignCode : 4;
    r.ascent = ParagraphLayout::ObjectAscent(code, r.height);
}

} // namespace

int ParagraphLayout::LayOut(TUVAparag& par, int top, BoxLayoutState& box, IObjectLayout* objects, int markerShift)
{
    const ParagraphMeasures m = ParagraphMeasures::Of(par, box.cellPadding);
    top = LayoutClamp(top);
    markerShift = std::max(markerShift, 0);
    par.topY = top;
    par.bottomY = top;
    par.layoutWidth = box.textWidth;
    par.markerShift = markerShift;
    const std::int64_t sides = std::int64_t{m.left} + m.right;
    // Only the first line loses the first indent and the marker shift. For example, textWidth 400,
    // left 20, right 10 and first indent 15 give 355 for the first line and 370 for the rest.
    const int firstAvailable = LayoutClamp(box.textWidth - sides - m.effectiveFirst - markerShift);
    const int restAvailable = LayoutClamp(box.textWidth - sides);

    LineBuilder b(par, m, box);
    b.Begin(0, LayoutClamp(std::int64_t{m.left} + m.effectiveFirst + markerShift), firstAvailable, 0);
    int available = firstAvailable;
    const int n = par.Length();
    const std::string& text = par.Text();
    const auto& recs = par.Records();
    for (int i = 0; i < n; ++i) {
        // Objects are fitted before their width is read, against the width of the line now being
        // filled.
        if (recs[static_cast<std::size_t>(i)].object >= 0)
            FitObject(par, i, available, objects);
        const int w = recs[static_cast<std::size_t>(i)].width;
        // The test is strictly greater than zero, so a character that would use up the last pixel
        // goes to the break handling below.
        if (b.Remaining() - w > 0) {
            b.Add(i);
            continue;
        }
        if (b.Line().count > 0) {
            // Characters carried to a new line are counted without Add, so a carried space does
            // not set the break. A space just before i still allows a break here.
            if (b.Break() < 0 && text[static_cast<std::size_t>(i - 1)] == ' ')
                b.SetBreak(i);
            if (b.Break() < 0) {
                b.Add(i); // the line overflows: words are never split
                continue;
            }
            const int breakAt = b.Break();
            const int carriedAscent = b.AscentSinceBreak();
            // The line is cut at the break, and the remaining width noted there is what alignment
            // uses.
            b.Line().count = breakAt - b.Line().start;
            const int y = b.Finish(b.RemainingAtBreak());
            available = restAvailable;
            b.Begin(breakAt, m.left, available, y);
            // The characters from the break up to i move to the new line. Their widths are
            // subtracted again from the new available width, and the ascent gathered since the
            // break goes with them.
            std::int64_t remaining = available;
            for (int k = breakAt; k < i; ++k)
                remaining = LayoutClamp(remaining - recs[static_cast<std::size_t>(k)].width);
            b.SetRemaining(remaining);
            b.Line().count = i - breakAt;
            b.Line().ascent = carriedAscent;
            b.Add(i);
            continue;
        }
        // Alone on an empty line: the character overflows it.
        b.Add(i);
        // widestNeeded has already been raised by Add. The remaining width is set to 0 so the line
        // gets no alignment offset.
        b.SetRemaining(0);
        // The last character opens no empty line after it.
        if (i < n - 1) {
            const int y = b.Finish(0);
            available = restAvailable;
            b.Begin(i + 1, m.left, available, y);
        }
    }
    // The last line is closed even when the paragraph is empty; a line with no characters gets the
    // fallback height. So lines is never empty and back() below is valid.
    b.Finish(b.Remaining());

    std::vector<TUVAline>& lines = b.Lines();
    const TUVAline& last = lines.back();
    // Line y values exclude spaceAbove, so it is added here. For example, top 100, above 6, last
    // line y 40 with height 20, and below 4 give next 170 and a paragraph bottom of 169.
    const int next = LayoutClamp(std::int64_t{top} + m.spaceAbove + last.y + last.height + m.spaceBelow);
    par.bottomY = next - 1;
    par.Lines() = std::move(lines);
    return next;
}

} // namespace quor
