// TUVAboxModel.cpp: box layout, paragraph placement, hit testing.
#include "core/textengine/TUVAboxModel.h"

#include <algorithm>

namespace quor {

TUVAboxModel::TUVAboxModel(const IFontMetrics& metrics) : m_metrics(metrics), m_measurer(metrics) {}

void TUVAboxModel::SetParagraphs(ParagraphList paragraphs, int headerCount, int footerCount)
{
    m_paragraphs = std::move(paragraphs);
    const int n = Count();
    // The header count is cut to the paragraph count and the footer count to what the header
    // leaves, so the two never overlap: with 5 paragraphs, header 7 and footer 2 become 5 and 0.
    m_headerCount = std::clamp(headerCount, 0, n);
    m_footerCount = std::clamp(footerCount, 0, n - m_headerCount);
    LayOutBox();
}

void TUVAboxModel::SetTextWidth(int width)
{
    // Widths are held between 20 and kLayoutLimit; an unchanged width returns before any layout,
    // so repeated calls with the same width cost nothing.
    width = std::clamp(width, 20, kLayoutLimit);
    if (width == m_state.textWidth)
        return;
    m_state.textWidth = width;
    LayOutBox();
}

int TUVAboxModel::ContentHeight() const
{
    // bottomY is the last pixel row a paragraph covers, so the height is one more than the last
    // paragraph's bottom; an empty box has height 0.
    return m_paragraphs.empty() ? 0 : m_paragraphs.back()->bottomY + 1;
}

void TUVAboxModel::SetCellPadding(int padding)
{
    m_state.cellPadding = std::clamp(padding, 0, 32767);
    // Giving a padding marks the box as a table cell for good; from then on FirstTop adds the
    // padding instead of using the default gap of 8.
    m_inTable = true;
}

int TUVAboxModel::FirstTop() const
{
    if (m_paragraphs.empty())
        return 0;
    const int t = m_paragraphs.front()->Style().SpaceAbove();
    if (m_inTable)
        return t + m_state.cellPadding;
    // Outside a table a first paragraph without space above still starts 8 pixels down.
    return t == 0 ? 8 : t;
}

int TUVAboxModel::LayOutParagraph(int index, int top)
{
    return LayOutNumbered(index, top, ParagraphNumber(index));
}

int TUVAboxModel::LayOutNumbered(int index, int top, int number)
{
    // Counts every paragraph layout, including those of a full LayOutBox.
    ++m_layoutCount;
    return ParagraphLayout::LayOut(At(index), top, m_state, m_objects, MarkerShift(index, number));
}

void TUVAboxModel::LayOutRange(int first, int last, int startY, int oldEndY)
{
    if (first < 0 || last >= Count() || first > last)
        return;
    const int oldWidest = m_state.widestNeeded;
    int y = startY;
    // Numbering continues from the run of numbered paragraphs just above `first`; `next` adds one
    // after a numbered paragraph and restarts at 1 after any other.
    int number = ParagraphNumber(first);
    auto next = [this](int i, int number) {
        return At(i).Style().Numbering() == kNumberingNumbered ? number + 1 : 1;
    };
    for (int i = first; i <= last; ++i) {
        y = LayOutNumbered(i, y, number);
        number = next(i, number);
    }
    // The edit may have renumbered the numbered paragraphs that follow: those
    // whose number now needs another room before the text are laid out again
    // (with the ones between them, which only move).
    int renumbered = last;
    // Scans only the unbroken run of numbered paragraphs after the range, comparing each stored
    // markerShift with the one its new number needs; `renumbered` ends at the last that differs,
    // or stays at `last`.
    for (int i = last + 1, n = number; i < Count() && At(i).Style().Numbering() == kNumberingNumbered; ++i) {
        if (At(i).markerShift != MarkerShift(i, n))
            renumbered = i;
        n = next(i, n);
    }
    for (int i = last + 1; i <= renumbered; ++i) {
        // Read before the paragraph is laid out again, so after the loop oldEndY is the old end of
        // the last paragraph relaid, which the new y is compared with.
        oldEndY = At(i).bottomY + 1;
        y = LayOutNumbered(i, y, number);
        number = next(i, number);
    }
    const int delta = y - oldEndY;
    if (delta != 0)
        ShiftParagraphs(last + 1, delta);
    if (m_view) {
        // Scroll ranges are reported only when the widest line or the total height changed; the
        // band from startY to the new end is always invalidated.
        if (m_state.widestNeeded != oldWidest || delta != 0)
            m_view->ScrollRangesChanged(HorizontalRange(), ContentHeight());
        m_view->InvalidateBand(startY, y);
    }
}

void TUVAboxModel::Relayout(int first, int last)
{
    if (first < 0 || last >= Count() || first > last)
        return;
    // A range starts one row below the previous paragraph's bottom, or at FirstTop for the first
    // paragraph; the old end is read before anything is laid out again.
    const int start = first == 0 ? FirstTop() : At(first - 1).bottomY + 1;
    const int oldEnd = At(last).bottomY + 1;
    LayOutRange(first, last, start, oldEnd);
}

void TUVAboxModel::ShiftParagraphs(int from, int delta)
{
    if (from >= Count())
        return;
    for (int i = std::max(from, 0); i < Count(); ++i) {
        // Sums are taken in 64 bits and clamped, so a large shift cannot overflow the int
        // positions.
        At(i).topY = LayoutClamp(std::int64_t{At(i).topY} + delta);
        At(i).bottomY = LayoutClamp(std::int64_t{At(i).bottomY} + delta);
    }
    if (m_view) {
        m_view->ParagraphsShifted(from);
        m_view->ScrollRangesChanged(HorizontalRange(), ContentHeight());
        // With a positive delta the band starts at the old top (new top minus delta) so the
        // vacated rows are repainted too.
        m_view->InvalidateBand(At(std::max(from, 0)).topY - std::max(delta, 0), ContentHeight());
    }
}

void TUVAboxModel::LayOutBox()
{
    // A full layout starts the widest measure from the text width, so a box whose lines got
    // narrower shrinks its horizontal range again.
    m_state.widestNeeded = m_state.textWidth;
    int y = FirstTop();
    int number = 1;
    for (int i = 0; i < Count(); ++i) {
        const bool numbered = At(i).Style().Numbering() == kNumberingNumbered;
        // Paragraphs that are not numbered get number 0; after one, numbering restarts: numbered,
        // numbered, plain, numbered gives 1, 2, 0, 1.
        y = LayOutNumbered(i, y, numbered ? number : 0);
        number = numbered ? number + 1 : 1;
    }
    if (m_view) {
        m_view->ScrollRangesChanged(HorizontalRange(), ContentHeight());
        m_view->InvalidateBand(0, ContentHeight());
    }
}

std::vector<int> TUVAboxModel::ParagraphNumbers() const
{
    // Same numbering as LayOutBox, as a list; non-numbered paragraphs keep 0.
    std::vector<int> numbers(m_paragraphs.size(), 0);
    int counter = 1;
    for (std::size_t i = 0; i < m_paragraphs.size(); ++i) {
        if (m_paragraphs[i]->Style().Numbering() == kNumberingNumbered)
            numbers[i] = counter++;
        else
            counter = 1;
    }
    return numbers;
}

int TUVAboxModel::ParagraphNumber(int index) const
{
    if (index < 0 || index >= Count() || At(index).Style().Numbering() != kNumberingNumbered)
        return 0;
    int number = 1;
    // Counts the unbroken numbered run above: if paragraphs 1 and 2 are numbered and 0 is not,
    // paragraph 3 gets 3.
    for (int i = index - 1; i >= 0 && At(i).Style().Numbering() == kNumberingNumbered; --i)
        ++number;
    return number;
}

NumberMarker TUVAboxModel::HangingMarker(int index, int number) const
{
    NumberMarker marker;
    const TUVAparag& par = At(index);
    const ParagraphMeasures m = ParagraphMeasures::Of(par, m_state.cellPadding);
    std::int64_t x = 0;
    if (m.numbering == kNumberingNumbered) {
        marker.present = true;
        marker.text = std::to_string(number) + ". ";
        marker.width = m_metrics.TextWidth(par.Style().EffectiveFont().ToFontSpec(), marker.text);
        // A negative first indent hangs the number into it; a first indent narrower than the
        // number puts the number its width left of the margin; otherwise it sits at the margin.
        // Left 10, first indent 5, width 20 gives x = -10.
        x = m.firstIndent < 0 ? std::int64_t{m.left} + m.firstIndent
            : m.firstIndent < marker.width ? std::int64_t{m.left} - marker.width
                                           : m.left;
    } else if (m.numbering == kNumberingBullet) {
        marker.present = true;
        marker.bullet = true;
        marker.text.assign(1, 'w');
        // A bullet always takes kBulletRoom, and only a first indent above 9 keeps it at the
        // margin.
        marker.width = kBulletRoom;
        x = m.firstIndent < 0 ? std::int64_t{m.left} + m.firstIndent
            : m.firstIndent > 9 ? m.left
                                : std::int64_t{m.left} - kBulletRoom;
    }
    marker.x = LayoutClamp(x);
    return marker;
}

int TUVAboxModel::MarkerShift(int index, int number) const
{
    const NumberMarker hanging = HangingMarker(index, number);
    // How far the marker sticks out left of 0 (x = -10 gives 10); layout uses this to move the
    // text right.
    return hanging.present && hanging.x < 0 ? -hanging.x : 0;
}

NumberMarker TUVAboxModel::MarkerOf(int index, int number) const
{
    NumberMarker marker = HangingMarker(index, number);
    // For drawing, a marker never starts left of 0.
    marker.x = std::max(marker.x, 0);
    return marker;
}

int TUVAboxModel::LinkAt(int para, int index) const
{
    if (para < 0 || para >= Count())
        return -1;
    const TUVAparag& par = At(para);
    if (par.Length() == 0)
        return -1;
    // An index at or past the end reads the last character's link; out of range paragraphs, empty
    // paragraphs and table objects give -1.
    const int i = std::clamp(index, 0, par.Length() - 1);
    const EmbeddedObject* obj = par.ObjectAt(i);
    if (obj && obj->kind == kObjectKindTable)
        return -1;
    return par.Records()[static_cast<std::size_t>(i)].link;
}

int TUVAboxModel::LineEnd(int para, int line) const
{
    const TUVAparag& par = At(para);
    const auto& lines = par.Lines();
    // The last line, or a paragraph without lines, ends at the paragraph length.
    if (lines.empty() || line >= static_cast<int>(lines.size()) - 1)
        return par.Length();
    const TUVAline& l = lines[static_cast<std::size_t>(line)];
    return l.start + l.count;
}

int TUVAboxModel::LineOf(int para, int index, int lineHint) const
{
    const auto& lines = At(para).Lines();
    if (lines.empty())
        return 0;
    const int n = static_cast<int>(lines.size());
    if (lineHint >= 0 && lineHint < n) {
        const TUVAline& h = lines[static_cast<std::size_t>(lineHint)];
        // The end of a wrapped line equals the next line's start, so the hint decides on which of
        // the two lines such a caret is shown.
        if (index >= h.start && index <= LineEnd(para, lineHint))
            return lineHint;
    }
    // Last line starting at or before index.
    int lo = 0;
    int hi = n - 1;
    while (lo < hi) {
        // Rounding up makes lo advance when mid matches, so the search always ends.
        const int mid = (lo + hi + 1) / 2;
        if (lines[static_cast<std::size_t>(mid)].start <= index)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

int TUVAboxModel::XOf(int para, int line, int index) const
{
    const TUVAparag& par = At(para);
    const auto& lines = par.Lines();
    if (lines.empty())
        return 0;
    const TUVAline& l = lines[static_cast<std::size_t>(std::clamp(line, 0, static_cast<int>(lines.size()) - 1))];
    int x = l.indentOffset + l.alignOffset;
    const int end = std::min(index, par.Length());
    // Widths are summed from the line start, so an index before the start just gives the line's
    // offsets.
    for (int k = l.start; k < end; ++k)
        x += par.Records()[static_cast<std::size_t>(k)].width;
    return x;
}

int TUVAboxModel::IndexAtX(int para, int line, int x) const
{
    const TUVAparag& par = At(para);
    const auto& lines = par.Lines();
    if (lines.empty())
        return 0;
    const TUVAline& l = lines[static_cast<std::size_t>(line)];
    const int end = LineEnd(para, line);
    int cx = l.indentOffset + l.alignOffset;
    for (int k = l.start; k < end; ++k) {
        // Returns the first character whose left edge is at or past x, so a point inside a
        // character gives the index after it; past the line end gives the line end.
        if (cx >= x)
            return k;
        cx += par.Records()[static_cast<std::size_t>(k)].width;
    }
    return end;
}

TCaretPos TUVAboxModel::CaretAt(int para, int index, int lineHint) const
{
    TCaretPos pos;
    // An out of range paragraph gives a default TCaretPos.
    if (para < 0 || para >= Count())
        return pos;
    const TUVAparag& par = At(para);
    pos.paragraph = para;
    pos.index = std::clamp(index, 0, par.Length());
    pos.line = LineOf(para, pos.index, lineHint);
    const int contentTop = par.topY + par.Style().SpaceAbove();
    if (!par.Lines().empty()) {
        const TUVAline& l = par.Lines()[static_cast<std::size_t>(pos.line)];
        pos.y = contentTop + l.y;
        pos.height = l.height;
    } else {
        pos.y = contentTop;
        pos.height = ParagraphLayout::FallbackLineHeight(par);
    }
    pos.x = XOf(para, pos.line, pos.index);
    // rightX spans the character after the caret; at the paragraph end it equals x.
    pos.rightX = pos.x + (pos.index < par.Length() ? par.Records()[static_cast<std::size_t>(pos.index)].width : 0);
    return pos;
}

TCaretPos TUVAboxModel::HitTest(int x, int y, HitScope scope) const
{
    // OwnText limits the search to FirstOwn..LastOwn; an empty range gives a default TCaretPos.
    int first = scope == HitScope::OwnText ? FirstOwn() : 0;
    int last = scope == HitScope::OwnText ? LastOwn() : Count() - 1;
    if (first > last)
        return TCaretPos{};
    // The first paragraph whose bottom is at or below y (the last when none is).
    int lo = first;
    int hi = last;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (At(mid).bottomY < y)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int para = lo;
    const TUVAparag& par = At(para);
    const auto& lines = par.Lines();
    if (lines.empty())
        return CaretAt(para, 0);
    const int rel = y - (par.topY + par.Style().SpaceAbove());
    int line = 0;
    for (int i = 1; i < static_cast<int>(lines.size()); ++i) {
        if (lines[static_cast<std::size_t>(i)].y <= rel)
            line = i;
        else
            break;
    }
    const TUVAline& l = lines[static_cast<std::size_t>(line)];
    const bool lastLine = line == static_cast<int>(lines.size()) - 1;
    int cx = l.indentOffset + l.alignOffset;
    int index = l.start;
    const int stop = l.start + l.count;
    while (index < stop) {
        const int w = par.Records()[static_cast<std::size_t>(index)].width;
        // Any x inside a character gives its own index, so the caret goes before it; x left of the
        // line gives the line start.
        if (x < cx + w)
            break;
        cx += w;
        ++index;
    }
    if (index == stop && !lastLine && l.count > 0)
        index = stop - 1; // past the end of a wrapped line: its last character
    return CaretAt(para, index, line);
}

} // namespace quor
