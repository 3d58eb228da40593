// TUVAboxEditor.cpp: caret, selection and the text-changing commands.
#include "core/textengine/TUVAboxEditor.h"

#include "core/textengine/MarkupReader.h"
#include "core/textengine/MarkupWriter.h"
#include "core/textengine/ParagraphEdit.h"
#include "core/textengine/TUVAParaAttributes.h"
#include "core/textengine/TUVATextAttributes.h"

#include <algorithm>
#include <span>

namespace quor {

namespace {

// Clears a flag when the scope ends, whatever path leaves it.
struct FlagScope {
    // Sets the flag on entry as well as clearing it on exit. This is what makes Change, TypeChar
    // and DeleteRange refuse a second edit while one is still running, even when the running edit
    // returns early.
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    bool& m_flag;
};

// Single-byte curly quote codes that TypeChar writes in place of straight quotes while
// m_autoEngQuote is set.
constexpr unsigned char kOpenDoubleQuote = 0x93;
constexpr unsigned char kCloseDoubleQuote = 0x94;
constexpr unsigned char kOpenSingleQuote = 0x91;
constexpr unsigned char kCloseSingleQuote = 0x92;

} // namespace

// Both attribute helpers receive a reference back to this editor and are owned through unique_ptr,
// so they are destroyed together with it.
TUVAboxEditor::TUVAboxEditor(TUVAboxModel& box, IUndoRecorder* undo, IMessages* messages)
    : m_box(box), m_undo(undo), m_messages(messages), m_text(std::make_unique<TUVATextAttributes>(*this)),
      m_para(std::make_unique<TUVAParaAttributes>(*this))
{
    // When the box owns no paragraph (FirstOwn above LastOwn), the caret keeps its default value.
    if (m_box.FirstOwn() <= m_box.LastOwn())
        SetCaret(m_box.FirstOwn(), 0);
}

// Defined here because the unique_ptr members need the complete TUVATextAttributes and
// TUVAParaAttributes types where they are destroyed, and both headers are included above.
TUVAboxEditor::~TUVAboxEditor() = default;

// Anchor and caret may lie in either order, for example after shift+Left the caret comes first.
// The earlier of the two is the start. Without a selection both ends are the caret.
TCaretPos TUVAboxEditor::SelectionStart() const
{
    if (!HasSelection())
        return m_caret;
    return m_anchor.Before(m_caret) ? m_anchor : m_caret;
}

// Mirror of SelectionStart: returns the later of anchor and caret.
TCaretPos TUVAboxEditor::SelectionEnd() const
{
    if (!HasSelection())
        return m_caret;
    return m_anchor.Before(m_caret) ? m_caret : m_anchor;
}

void TUVAboxEditor::SetCaret(int para, int index, int lineHint)
{
    // Clamps the paragraph into 0..Count()-1, or to 0 in an empty box. For example, para 9 with 5
    // paragraphs becomes 4. CaretAt then resolves the index and line hint, and the anchor follows,
    // which drops any selection.
    para = std::clamp(para, 0, std::max(m_box.Count() - 1, 0));
    m_caret = m_box.CaretAt(para, index, lineHint);
    m_anchor = m_caret;
    m_hasSelection = false;
}

void TUVAboxEditor::Select(int anchorPara, int anchorIndex, int activePara, int activeIndex, SelectionOrigin origin)
{
    m_anchor = m_box.CaretAt(anchorPara, anchorIndex);
    m_caret = m_box.CaretAt(activePara, activeIndex);
    // Equal ends give no selection, but the origin is still stored. Move reads the origin to
    // decide whether shift keys extend the selection.
    m_hasSelection = !m_anchor.SamePlace(m_caret);
    m_origin = origin;
}

void TUVAboxEditor::SelectAll()
{
    const int last = m_box.LastOwn();
    // With no owned paragraph nothing is selected. Otherwise the selection runs from the start of
    // the first owned paragraph to the end of the last one.
    if (last < m_box.FirstOwn())
        return;
    Select(m_box.FirstOwn(), 0, last, m_box.At(last).Length(), SelectionOrigin::Other);
}

void TUVAboxEditor::ClearSelection()
{
    m_anchor = m_caret;
    m_hasSelection = false;
}

std::string TUVAboxEditor::SelectedText() const
{
    if (!HasSelection())
        return {};
    const TCaretPos s = SelectionStart();
    const TCaretPos e = SelectionEnd();
    std::string out;
    // The first paragraph is read from s.index, the last up to e.index, and those in between
    // whole. For example, s=(2,3) and e=(3,1) over "hello" and "world" give "lo"+"w" = "low".
    for (int p = s.paragraph; p <= e.paragraph; ++p) {
        const std::string& t = m_box.At(p).Text();
        const int from = p == s.paragraph ? s.index : 0;
        const int to = p == e.paragraph ? e.index : static_cast<int>(t.size());
        out.append(t, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    }
    return out;
}

// Uses the same walk as SelectedText, but each slice goes through MarkupWriter with its end and
// start bounds. *paragraphs is set to 0 up front, so it stays 0 when there is no selection.
std::string TUVAboxEditor::SelectedMarkup(int* paragraphs) const
{
    if (paragraphs)
        *paragraphs = 0;
    if (!HasSelection())
        return {};
    const TCaretPos s = SelectionStart();
    const TCaretPos e = SelectionEnd();
    std::string out;
    for (int p = s.paragraph; p <= e.paragraph; ++p) {
        const TUVAparag& par = m_box.At(p);
        const int from = p == s.paragraph ? s.index : 0;
        const int to = p == e.paragraph ? e.index : par.Length();
        MarkupWriter::WriteParagraph(par, out, mwWhole, to, from);
    }
    if (paragraphs)
        *paragraphs = e.paragraph - s.paragraph + 1;
    return out;
}

// Runs after paragraphs were removed or laid out again. Caret and anchor are clamped to the last
// paragraph and resolved again from their index and line. The selection flag is restored as it
// was, because the two positions are not compared again.
void TUVAboxEditor::RefreshCaret()
{
    if (m_box.Count() == 0)
        return;
    const bool had = m_hasSelection;
    const int last = m_box.Count() - 1;
    m_caret = m_box.CaretAt(std::min(m_caret.paragraph, last), m_caret.index, m_caret.line);
    m_anchor = m_box.CaretAt(std::min(m_anchor.paragraph, last), m_anchor.index, m_anchor.line);
    m_hasSelection = had;
}

// Ends typing and deletion runs but keeps the pending attributes. EndRuns clears those as well.
void TUVAboxEditor::EndEditRuns()
{
    m_typingRun = false;
    m_deletionRun = false;
}

// Navigation and structural commands call this, so attributes chosen without a selection reach
// only a character typed before the caret moves on.
void TUVAboxEditor::EndRuns()
{
    m_typingRun = false;
    m_deletionRun = false;
    m_text->ClearPending();
}

// Returns kExitNone while the caret stays in the box. Otherwise it returns the exit code from
// BoxNavigation, which tells the caller that the caret should leave this box.
int TUVAboxEditor::Move(NavKey key, bool ctrl, bool shift)
{
    EndRuns();
    if (m_box.Count() == 0)
        return kExitNone;
    const BoxNavigation nav(m_box);
    if (shift) {
        const NavResult r = nav.Move(m_caret, key, ctrl);
        // A shift movement that would leave the box is dropped entirely: neither the caret nor the
        // selection changes.
        if (r.exitCode != kExitNone)
            return kExitNone; // a selection never leaves the box
        // A selection whose origin is Other (as SelectAll, SelectWord and ReplaceSelection set it)
        // is restarted from the caret. Any other origin keeps its anchor, so the selection grows.
        const bool extend = HasSelection() && m_origin != SelectionOrigin::Other;
        if (!extend)
            m_anchor = m_caret;
        m_caret = r.pos;
        m_hasSelection = !m_anchor.SamePlace(m_caret);
        m_origin = SelectionOrigin::Keys;
        NotifySelectionChanged();
        return kExitNone;
    }
    if (HasSelection()) {
        // Without shift, an existing selection collapses: PageUp, Home, Left and Up go to its
        // start, every other key goes to its end, and the caret moves no further.
        const bool toStart = key == NavKey::PageUp || key == NavKey::Home || key == NavKey::Left || key == NavKey::Up;
        const TCaretPos target = toStart ? SelectionStart() : SelectionEnd();
        m_caret = target;
        ClearSelection();
        NotifySelectionChanged();
        return kExitNone;
    }
    const NavResult r = nav.Move(m_caret, key, ctrl);
    // When plain movement exits the box, the caret stays where it is and only the exit code is
    // returned.
    if (r.exitCode == kExitNone) {
        m_caret = r.pos;
        ClearSelection();
        NotifySelectionChanged();
    }
    return r.exitCode;
}

// Bundles paragraphs first..last with the current caret, anchor and selection flag into an undo
// step.
UndoStep TUVAboxEditor::Step(std::string caption, UndoKind kind, int first, int last) const
{
    UndoStep s;
    s.caption = std::move(caption);
    s.kind = kind;
    s.firstParagraph = first;
    s.lastParagraph = last;
    s.caret = m_caret;
    s.anchor = m_anchor;
    s.hadSelection = HasSelection();
    return s;
}

// Returns false while another edit runs. Otherwise it records the step, clears the spell marks of
// the covered paragraphs and runs the change with m_changing set.
bool TUVAboxEditor::Change(UndoStep step, const std::function<void()>& change)
{
    if (m_changing)
        return false;
    FlagScope guard(m_changing);
    // Caret, anchor and selection are taken again here so the step holds the state right before
    // the change runs.
    step.caret = m_caret;
    step.anchor = m_anchor;
    step.hadSelection = HasSelection();
    if (m_undo)
        m_undo->Record(step, m_box);
    // The paragraphs changed are spell-checked again.
    for (int p = std::max(step.firstParagraph, 0); p <= step.lastParagraph && p < m_box.Count(); ++p)
        m_box.At(p).spellMarks.clear();
    // The change runs after Record, so the recorder sees the paragraphs unchanged.
    change();
    return true;
}

void TUVAboxEditor::Rebuild(int first, int last)
{
    // Each paragraph in the range is measured before the range is laid out. RefreshCaret then
    // resolves the caret against the new lines.
    for (int p = first; p <= last; ++p)
        m_box.Measurer().Remeasure(m_box.At(p));
    m_box.Relayout(first, last);
    RefreshCaret();
}

void TUVAboxEditor::ShowError(std::string_view text)
{
    // Without a message sink, errors are dropped.
    if (m_messages)
        m_messages->Show(MessageKind::Error, text);
}

// Returns false for codes below 32, during another edit and in an empty box. Typing goes in runs:
// the first character deletes any selection and records one "Text insertion" step. Later
// characters add to that step.
bool TUVAboxEditor::TypeChar(char c)
{
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || m_changing || m_box.Count() == 0)
        return false;
    // If another step was recorded since the run began, the run ends, so one undo does not take
    // back both.
    if (m_typingRun && m_undo && m_undo->NewestStep() != m_runStep)
        m_typingRun = false; // its step is no longer the newest: a new one starts
    // Remembered so the view hears of a selection change only when a run opens or a character is
    // typed before an object.
    const bool opensRun = !m_typingRun;
    if (!m_typingRun) {
        if (HasSelection() && !DeleteSelection())
            return false;
        if (m_undo) {
            const UndoStep step = Step("Text insertion", UndoKind::TextInsertion, m_caret.paragraph, m_caret.paragraph);
            m_undo->Record(step, m_box);
            m_runStep = m_undo->NewestStep();
        }
        m_typingRun = true;
        m_deletionRun = false;
    }
    FlagScope guard(m_changing);

    // Text never enters a table's paragraph: split it off first.
    if (m_box.At(m_caret.paragraph).IsTableParagraph()) {
        // At index 0 of table paragraph 4 the caret goes to paragraph 4, which the split emptied.
        // At index 2 it goes to the start of paragraph 5.
        const int tp = m_caret.paragraph;
        const int at = m_caret.index;
        SplitAt(tp, at);
        // At the table's start the caret stays above it, in the emptied paragraph.
        SetCaret(at == 0 ? tp : tp + 1, 0);
    }

    const int p = m_caret.paragraph;
    const int i = m_caret.index;
    TUVAparag& par = m_box.At(p);
    // Read before inserting: whether the caret stands right before an embedded object.
    const bool atObject = i < par.Length() && par.ObjectAt(i) != nullptr;
    // The font the next character would take, read before the insertion. It is restored after a
    // character that got pending attributes.
    const TMyFont typingFont = par.TypingFontAt(i);
    // The new character inherits the link of the character before it, so typing at a link's end
    // extends the link. At index 0 it gets -1.
    const std::int32_t link = i > 0 ? par.Records()[static_cast<std::size_t>(i - 1)].link : -1;

    if (m_autoEngQuote && (c == '"' || c == '\'')) {
        const unsigned char before = i > 0 ? static_cast<unsigned char>(par.Text()[static_cast<std::size_t>(i - 1)]) : 0;
        // A straight quote opens at a paragraph start or after a space or a closing quote, and
        // closes anywhere else. So " typed after "say " opens, and typed after "x" closes.
        const bool opening = i == 0 || before == ' ' || before == kCloseSingleQuote || before == kCloseDoubleQuote;
        if (c == '"')
            c = static_cast<char>(opening ? kOpenDoubleQuote : kCloseDoubleQuote);
        else
            c = static_cast<char>(opening ? kOpenSingleQuote : kCloseSingleQuote);
    }

    TCharRec rec;
    rec.link = link;
    // At the paragraph's start the new character opens the run its first
    // character opened, which now simply goes on from it (pending attributes
    // give it a run of its own below instead).
    const int firstRun = i == 0 && !m_text->HasPending() ? par.Records().front().runFont : -1;
    rec.runFont = firstRun;
    ParagraphEdit::InsertChar(par, i, c, rec);
    if (firstRun >= 0)
        par.Records()[1].runFont = -1;
    // The pending font becomes a run font built on the paragraph style's base. EnsureRunFont at
    // i+1 restores typingFont, so only this one character differs, and the pending attributes are
    // then cleared so they apply once.
    if (m_text->HasPending()) {
        // The new character gets the pending attributes; the one after it
        // goes back to the previous font unless it starts a run of its own.
        TUVAFontStyle run(par.Style().Base());
        run.Assign(m_text->WithPending(typingFont));
        par.Records()[static_cast<std::size_t>(i)].runFont = par.AddRunFont(run);
        ParagraphEdit::EnsureRunFont(par, i + 1, typingFont);
        m_text->ClearPending();
    }
    // Only the new character is measured. Its size goes into its record before the paragraph is
    // laid out again.
    const CharMeasure m = m_box.Measurer().MeasureAt(par, i);
    TCharRec& r = par.Records()[static_cast<std::size_t>(i)];
    r.width = m.width;
    r.height = m.height;
    r.ascent = m.ascent;
    par.spellMarks.clear();
    m_box.Relayout(p, p);
    // SetCaret places the caret after the new character and also drops any selection.
    SetCaret(p, i + 1);
    if (opensRun || atObject)
        NotifySelectionChanged();
    return true;
}

void TUVAboxEditor::SplitAt(int para, int index)
{
    TUVAparag& par = m_box.At(para);
    // Read before the split: both halves are laid out inside the old paragraph's span, from topY
    // to one past its bottomY.
    const int oldEnd = par.bottomY + 1;
    SplitUnlaid(para, index);
    m_box.LayOutRange(para, para + 1, par.topY, oldEnd);
}

void TUVAboxEditor::SplitUnlaid(int para, int index)
{
    TUVAparag& par = m_box.At(para);
    // The new paragraph copies the style, with its font set to the font before the split point.
    // The tail from index onward moves into it with its records and run fonts. No layout happens
    // here, so callers lay out themselves.
    const TMyFont typingFont = par.FontAt(index - 1);
    auto next = std::make_unique<TUVAparag>(par.Box(), par.Kind());
    next->Style() = par.Style();
    next->Style().Assign(typingFont);
    ParagraphTail tail = ParagraphEdit::SplitOff(par, index);
    ParagraphEdit::Append(*next, std::move(tail));
    next->defaultLineHeight = m_box.Measurer().DefaultLineHeight(*next);
    par.spellMarks.clear();
    auto& list = m_box.Paragraphs();
    list.insert(list.begin() + para + 1, std::move(next));
}

bool TUVAboxEditor::SplitParagraph()
{
    // Enter key. Any selection is deleted first as its own step. A "Paragraph insertion" step is
    // then recorded and the caret goes to the start of the new paragraph. Returns false during
    // another edit, in an empty box or when the deletion fails.
    if (m_changing || m_box.Count() == 0)
        return false;
    if (HasSelection() && !DeleteSelection())
        return false;
    const bool done =
        Change(Step("Paragraph insertion", UndoKind::ParagraphInsertion, m_caret.paragraph, m_caret.paragraph), [&] {
            EndRuns();
            const int p = m_caret.paragraph;
            SplitAt(p, m_caret.index);
            SetCaret(p + 1, 0);
        });
    if (done)
        NotifySelectionChanged();
    return done;
}

bool TUVAboxEditor::DeleteSelection()
{
    // Without a selection this shows kSelectionMustExist and returns false.
    if (!HasSelection()) {
        ShowError(kSelectionMustExist);
        return false;
    }
    return DeleteRange(SelectionStart(), SelectionEnd(), true);
}

// Expects s at or before e. Successive deletions inside one paragraph form a run sharing one undo
// record. Object deletions and deletions across paragraphs open their own. m_recordOpened tells
// DeletionKey which case happened.
bool TUVAboxEditor::DeleteRange(const TCaretPos& s, const TCaretPos& e, bool recordStep)
{
    if (m_changing)
        return false;
    m_typingRun = false;
    m_text->ClearPending();
    const bool object = m_box.At(s.paragraph).ObjectAt(s.index) != nullptr && s.index < m_box.At(s.paragraph).Length();
    // A run's record holds the paragraph the run started in: a deletion that
    // joins paragraphs reaches beyond it and gets a record of its own.
    const bool acrossParagraphs = s.paragraph != e.paragraph;
    if (m_deletionRun && m_undo && m_undo->NewestStep() != m_runStep)
        m_deletionRun = false;
    // For example, a second Backspace over plain text within one paragraph records nothing new. If
    // the character is an object, an "Object deletion" step is recorded instead.
    m_recordOpened = recordStep && (!m_deletionRun || object || acrossParagraphs);
    if (m_recordOpened && m_undo) {
        const UndoStep step = Step(object ? "Object deletion" : "Selection deletion",
                                   object ? UndoKind::ObjectDeletion : UndoKind::TextDeletion, s.paragraph, e.paragraph);
        m_undo->Record(step, m_box);
        m_runStep = m_undo->NewestStep();
    }
    FlagScope guard(m_changing);
    // Deleting an object ends the run, so the next deletion records afresh.
    m_deletionRun = !object;

    auto freed = [this](const EmbeddedObject& o) {
        if (m_objectFreed)
            m_objectFreed(o);
    };
    TUVAparag& last = m_box.At(e.paragraph);
    // Read before erasing, so the text after the deleted range keeps its font.
    const TMyFont endFont = last.FontAt(e.index);

    if (s.paragraph == e.paragraph) {
        TUVAparag& par = last;
        // The text after the selection keeps its look.
        if (!(par.FontAt(s.index - 1) == endFont))
            ParagraphEdit::EnsureRunFont(par, e.index, endFont);
        ParagraphEdit::Erase(par, s.index, e.index, freed);
        m_box.Relayout(s.paragraph, s.paragraph);
        SetCaret(s.paragraph, s.index);
        return true;
    }

    // Joining paragraphs always ends a deletion run.
    m_deletionRun = false;
    TUVAparag& first = m_box.At(s.paragraph);
    // The old vertical span from top to one past bottom, read before any erasing, is what
    // LayOutRange fills again.
    const int top = first.topY;
    const int oldEnd = last.bottomY + 1;
    // Trims the first paragraph from s.index and pins endFont at e.index in the last one before
    // removing its head. Paragraphs in between are removed, and their objects are reported through
    // freed.
    ParagraphEdit::Erase(first, s.index, first.Length(), freed);
    ParagraphEdit::EnsureRunFont(last, e.index, endFont);
    ParagraphEdit::Erase(last, 0, e.index, freed);
    auto& list = m_box.Paragraphs();
    for (int p = s.paragraph + 1; p < e.paragraph; ++p)
        for (const EmbeddedObject& o : m_box.At(p).Objects())
            freed(o);
    list.erase(list.begin() + s.paragraph + 1, list.begin() + e.paragraph);
    // After the middle paragraphs are erased, the last paragraph sits right after the first.
    const int lastIndex = s.paragraph + 1;

    int laidLast = s.paragraph;
    // Three cases. With s.index > 0 and a table on either side, both paragraphs stay. With s.index
    // == 0 the emptied first paragraph goes. Otherwise the two are joined.
    const bool tableAfter = e.index == 0 && m_box.At(lastIndex).IsTableParagraph();
    const bool tableBefore = m_box.At(s.paragraph).IsTableParagraph();
    if (s.index > 0 && (tableAfter || tableBefore)) {
        laidLast = lastIndex; // a table keeps a paragraph of its own: nothing is joined to it
    } else if (s.index == 0) {
        list.erase(list.begin() + s.paragraph); // the last paragraph takes the first's place
    } else {
        JoinInto(s.paragraph, lastIndex);
    }
    // laidLast stays s.paragraph except when two paragraphs remain.
    m_box.LayOutRange(s.paragraph, laidLast, top, oldEnd);
    SetCaret(s.paragraph, s.index);
    return true;
}

// Appends all of lastPara to firstPara and removes lastPara, remeasuring first but not laying it
// out. For example, if last's style is 12pt and its first run font overrides colour to red, the
// joint run font is 12pt red on first's base.
void TUVAboxEditor::JoinInto(int firstPara, int lastPara)
{
    TUVAparag& first = m_box.At(firstPara);
    TUVAparag& last = m_box.At(lastPara);
    // The appended characters keep their fonts: a run font at the joint
    // carries the last paragraph's font, the others are restated relative to
    // the first paragraph's style.
    TMyFont joint = last.Style().EffectiveFont();
    ParagraphTail tail = ParagraphEdit::SplitOff(last, 0);
    if (!tail.records.empty() && tail.records[0].runFont >= 0) {
        const TUVAFontStyle& rf = tail.runFonts[static_cast<std::size_t>(tail.records[0].runFont)];
        if (rf.Overrides(kFontAttrColour))
            joint.colour = rf.OwnColour();
        if (rf.Overrides(kFontAttrName))
            joint.name = rf.OwnName();
        if (rf.Overrides(kFontAttrSize))
            joint.size = rf.OwnSize();
        if (rf.Overrides(kFontAttrStyle))
            joint.style = rf.OwnStyle();
        if (rf.Overrides(kFontAttrPosition))
            joint.position = rf.OwnPosition();
    }
    // Restates every moved run font against the first paragraph's style base.
    for (TUVAFontStyle& f : tail.runFonts)
        ParagraphEdit::Rebase(f, first.Style().Base());
    TUVAFontStyle jointFont(first.Style().Base());
    jointFont.Assign(joint);
    if (!tail.records.empty()) {
        // The joint font is appended at the end of the run-font list, so existing indices stay
        // valid. It is added only when something was moved.
        tail.records[0].runFont = static_cast<int>(tail.runFonts.size());
        tail.runFonts.push_back(jointFont);
    }
    ParagraphEdit::Append(first, std::move(tail));
    m_box.Measurer().Remeasure(first);
    auto& list = m_box.Paragraphs();
    list.erase(list.begin() + lastPara);
}

bool TUVAboxEditor::Backspace() { return DeletionKey(&TUVAboxEditor::BackspaceKey); }

// m_recordOpened is reset so that, after the key runs, it shows only whether this key opened a new
// deletion record.
bool TUVAboxEditor::DeletionKey(bool (TUVAboxEditor::*key)())
{
    if (m_changing || m_box.Count() == 0)
        return false;
    m_recordOpened = false;
    const bool done = (this->*key)();
    if (done && m_recordOpened)
        NotifySelectionChanged(); // a new deletion record was opened
    return done;
}

bool TUVAboxEditor::BackspaceKey()
{
    // Deletes the selection, else the character before the caret. At a paragraph start it joins
    // with the previous paragraph by deleting from that paragraph's end to the caret.
    if (HasSelection())
        return DeleteSelection();
    const int p = m_caret.paragraph;
    const int i = m_caret.index;
    if (i > 0)
        return DeleteRange(m_box.CaretAt(p, i - 1), m_caret, true);
    // Nothing happens at the first owned paragraph.
    if (p <= m_box.FirstOwn())
        return false;
    // Text is never joined into a table's paragraph.
    if (m_box.At(p - 1).IsTableParagraph())
        return false;
    return DeleteRange(m_box.CaretAt(p - 1, m_box.At(p - 1).Length()), m_caret, true);
}

bool TUVAboxEditor::Delete() { return DeletionKey(&TUVAboxEditor::DeleteKey); }

bool TUVAboxEditor::DeleteKey()
{
    // Forward mirror of BackspaceKey: at a paragraph's end it joins the next paragraph, except at
    // the last owned one.
    if (HasSelection())
        return DeleteSelection();
    const int p = m_caret.paragraph;
    const int i = m_caret.index;
    if (i < m_box.At(p).Length())
        return DeleteRange(m_caret, m_box.CaretAt(p, i + 1), true);
    if (p >= m_box.LastOwn())
        return false;
    return DeleteRange(m_caret, m_box.CaretAt(p + 1, 0), true);
}

// Replaces a selection inside one paragraph as a snapshot step. A selection across paragraphs
// shows an information message and returns false, and so does empty text.
bool TUVAboxEditor::ReplaceSelection(std::string_view text)
{
    if (!HasSelection() || m_changing)
        return false;
    const TCaretPos s = SelectionStart();
    const TCaretPos e = SelectionEnd();
    if (s.paragraph != e.paragraph) {
        if (m_messages)
            m_messages->Show(MessageKind::Information, kReplaceAcrossParagraphs);
        return false;
    }
    if (text.empty())
        return false;
    const int p = s.paragraph;
    return Change(Step("Replace selection with: " + std::string(text), UndoKind::Snapshot, p, p), [&] {
        EndRuns();
        auto freed = [this](const EmbeddedObject& o) {
            if (m_objectFreed)
                m_objectFreed(o);
        };
        TUVAparag& par = m_box.At(p);
        const int oldLen = e.index - s.index;
        const int newLen = static_cast<int>(text.size());
        // Characters up to the shorter length are replaced in place. For example, "abcde" replaced
        // by "xy": two are replaced, then c..e are erased after pinning the font at e.index.
        // Replaced by "vwxyzq": five are replaced and "q" is inserted with the link of the last
        // selected character.
        const int common = std::min(oldLen, newLen);
        for (int k = 0; k < common; ++k)
            ParagraphEdit::ReplaceChar(par, s.index + k, text[static_cast<std::size_t>(k)], freed);
        if (newLen < oldLen) {
            const TMyFont after = par.FontAt(e.index);
            ParagraphEdit::EnsureRunFont(par, e.index, after);
            ParagraphEdit::Erase(par, s.index + newLen, e.index, freed);
        } else {
            TCharRec rec;
            rec.link = par.Records()[static_cast<std::size_t>(e.index - 1)].link;
            const std::vector<TCharRec> records(static_cast<std::size_t>(newLen - common), rec);
            par.InsertChars(s.index + common, text.substr(static_cast<std::size_t>(common)), records);
        }
        // The whole paragraph is measured again because replaced and inserted characters need new
        // metrics.
        m_box.Measurer().Remeasure(par);
        m_box.Relayout(p, p);
        // The replacement stays selected with origin Other, so a later shift movement starts a
        // fresh selection.
        Select(p, s.index, p, s.index + newLen, SelectionOrigin::Other);
    });
}

void TUVAboxEditor::NotifySelectionChanged()
{
    // Nothing is notified when the box has no view.
    if (IBoxView* view = m_box.View())
        view->SelectionChanged();
}

void TUVAboxEditor::NotifyRulerMoved()
{
    if (IBoxView* view = m_box.View())
        view->RulerPosChanged();
}

// Clears runs and pending attributes. The caret goes to the first owned paragraph, or to paragraph
// 0 when the box owns none, and the view hears of both selection and ruler.
void TUVAboxEditor::TextLoaded()
{
    EndRuns();
    if (m_box.FirstOwn() <= m_box.LastOwn())
        SetCaret(m_box.FirstOwn(), 0);
    else
        SetCaret(0, 0);
    NotifySelectionChanged();
    NotifyRulerMoved();
}

// Returns false when the caret is not in an owned paragraph. The markup is parsed with the caret
// paragraph's style source before anything changes, so a result without paragraphs leaves both the
// text and the selection untouched.
bool TUVAboxEditor::InsertMarkup(std::string_view markup, std::string_view caption, const MarkupInsertion& where)
{
    if (m_changing || m_box.Count() == 0 || !m_box.IsOwn(m_caret.paragraph))
        return false;
    // Parse first: markup that holds no paragraph changes nothing.
    MarkupReadOptions opts;
    opts.styles = m_box.At(m_caret.paragraph).Style().Base().source;
    opts.metrics = &m_box.Metrics();
    opts.messages = m_messages;
    opts.controls = where.controls;
    opts.linkMap = where.linkMap;
    opts.objectMap = where.objectMap;
    opts.mode = 0;
    ParagraphList inserted = MarkupReader::ReadAll(markup, opts);
    if (inserted.empty())
        return false;
    EndRuns();
    // Deleting the selection records its own step before the insertion step.
    if (HasSelection() && !DeleteSelection())
        return false;
    EndRuns();
    const int p = m_caret.paragraph;
    const bool done = Change(Step(std::string(caption), UndoKind::Snapshot, p, p), [&] {
        TUVAparag& target = m_box.At(p);
        const int top = target.topY;
        const int oldEnd = target.bottomY + 1;
        // Taken before the split, which would leave the first half empty at index 0 anyway.
        const bool wasEmpty = target.Length() == 0;
        const int count = static_cast<int>(inserted.size());
        for (auto& par : inserted) {
            par->SetBox(target.Box());
            par->SetKind(target.Kind());
        }
        // Styles: the first inserted paragraph takes the caret paragraph's
        // style, except that an empty caret paragraph takes a proper style
        // (id above 1) of the inserted text.
        if (wasEmpty && inserted.front()->Style().Base().id > 1)
            target.Style() = inserted.front()->Style();

        // first half (p), inserted paragraphs (p+1 .. p+count), second half.
        SplitUnlaid(p, m_caret.index);
        auto& list = m_box.Paragraphs();
        list.insert(list.begin() + p + 1, std::make_move_iterator(inserted.begin()),
                    std::make_move_iterator(inserted.end()));
        for (int k = p + 1; k <= p + count; ++k)
            m_box.Measurer().Remeasure(m_box.At(k));
        int first = p + 1;
        int last = p + count;
        int second = last + 1;

        // A table paragraph is never joined: an empty first half before it is removed. Otherwise X
        // joins "abc" and every index drops by one, giving first=p, last=p+1, second=p+2.
        if (m_box.At(first).IsTableParagraph()) {
            if (m_box.At(p).Length() == 0) {
                list.erase(list.begin() + p); // an empty first half goes
                --first;
                --last;
                --second;
            }
        } else if (!m_box.At(p).IsTableParagraph()) {
            JoinInto(p, first); // the first inserted paragraph continues the first half
            --first;
            --last;
            --second;
            first = p;
            if (last < first)
                last = first;
        }
        // The caret ends after the inserted text.
        int caretPara = last;
        int caretIndex = m_box.At(last).Length();
        // Before a table, an empty last inserted paragraph (never the first half) is removed, and
        // the caret moves to the end of the previous paragraph.
        if (m_box.At(second).IsTableParagraph()) {
            if (m_box.At(last).Length() == 0 && last > p) {
                list.erase(list.begin() + last); // an empty last paragraph goes
                --second;
                caretPara = last - 1;
                caretIndex = m_box.At(caretPara).Length();
                last = caretPara;
            }
        } else if (!m_box.At(last).IsTableParagraph()) {
            JoinInto(last, second); // the text after the caret continues the last inserted paragraph
            second = last;
        }
        // Lays out from p through the later of second and last, inside the old span of the caret
        // paragraph.
        const int laidLast = std::max(second, last);
        m_box.LayOutRange(p, laidLast, top, oldEnd);
        SetCaret(caretPara, caretIndex);
    });
    if (done)
        NotifySelectionChanged();
    return done;
}

void TUVAboxEditor::SelectWord(int para, int index)
{
    // An out-of-range paragraph is ignored. The anchor goes at the word's end and the caret at its
    // start, with origin Other.
    if (para < 0 || para >= m_box.Count())
        return;
    const WordBounds w = BoxNavigation(m_box).WordAt(para, index);
    EndRuns();
    Select(w.end.paragraph, w.end.index, w.start.paragraph, w.start.index, SelectionOrigin::Other);
    NotifySelectionChanged();
}

// Inserts the object as one space character with the given size, after deleting any selection.
// Returns the position before it, or nullopt when refused.
std::optional<TCaretPos> TUVAboxEditor::InsertObject(const EmbeddedObject& object, int width, int height)
{
    if (m_changing || m_box.Count() == 0)
        return std::nullopt;
    EndRuns();
    if (HasSelection() && !DeleteSelection())
        return std::nullopt;
    EndRuns();
    if (m_caret.paragraph < 0 || m_caret.paragraph >= m_box.Count()) {
        ShowError(kInternalError);
        return std::nullopt;
    }
    TCaretPos placed;
    // The step covers the caret's paragraph; every split below happens inside
    // it, so that undoing the insertion joins the paragraph again.
    const bool done = Change(Step("Object insertion", UndoKind::Snapshot, m_caret.paragraph, m_caret.paragraph), [&] {
        if (object.kind == kObjectKindTable) {
            // A table stands in a paragraph of its own: split before and after the caret.
            int tp = m_caret.paragraph;
            if (m_caret.index > 0) {
                SplitAt(tp, m_caret.index);
                ++tp;
                SetCaret(tp, 0);
            }
            if (m_box.At(tp).Length() > 0) {
                SplitAt(tp, 0);
                SetCaret(tp, 0); // up into the emptied paragraph
            }
        }
        int p = m_caret.paragraph;
        int i = m_caret.index;
        // A caret in a table paragraph splits it. At i > 0 the object starts the tail paragraph,
        // and at i == 0 it goes into the emptied one.
        if (m_box.At(p).IsTableParagraph()) {
            // No object joins a table's paragraph.
            SplitAt(p, i);
            if (i > 0)
                ++p;
            i = 0;
        }
        TUVAparag& par = m_box.At(p);
        TCharRec rec;
        // The object takes the link of the character before it, or of character 0 at a paragraph
        // start.
        rec.link = par.Records()[static_cast<std::size_t>(std::max(i - 1, 0))].link;
        rec.width = width;
        rec.height = height;
        rec.ascent = ParagraphLayout::ObjectAscent(4, height);
        rec.object = par.AddObject(object);
        par.InsertChars(i, " ", std::span<const TCharRec>(&rec, 1));
        par.spellMarks.clear();
        m_box.Relayout(p, p);
        // placed points before the object and the caret goes after it.
        placed = m_box.CaretAt(p, i);
        SetCaret(p, i + 1);
    });
    if (!done)
        return std::nullopt;
    return placed;
}

} // namespace quor
