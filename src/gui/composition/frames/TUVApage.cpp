// TUVApage.cpp: one page view: working copy in, controls and text box, working copy out.
#include "gui/composition/frames/TUVApage.h"

#include "core/base/ByteReader.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/textengine/PageFind.h"
#include "core/services/spelling/TParInfoForThread.h"
#include "core/services/spelling/TZuSpellChecker.h"
#include "core/services/spelling/TZuSpellThread.h"
#include "core/textengine/TUVApar.h"
#include "gui/composition/frames/TUVACustomFrameSet.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/MarkupWriter.h"
#include "gui/composition/objects/IPageObjectControl.h"
#include "gui/composition/objects/TZarTable.h"
#include "gui/composition/objects/VisualFactory.h"
#include "gui/textengine/TUVAbox.h"
#include "gui/textengine/WinColour.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QWidget>

#include <chrono>
#include <thread>

namespace quor {

namespace {

// The controls of the objects in `pars`, in text order, table cells included.
void CollectControls(const ParagraphList& pars, std::vector<IPageObjectControl*>& out, int depth)
{
    // Walks each character of each paragraph and takes the object at that position; tables are
    // descended only while depth is below 8, so cell lists more than eight levels down are not
    // scanned.
    for (const auto& par : pars) {
        for (int i = 0; i < par->Length(); ++i) {
            const EmbeddedObject* obj = par->ObjectAt(i);
            if (!obj || !obj->control)
                continue;
            // A control that is not a page object control is not collected, but its cells are
            // still searched below.
            if (auto* c = dynamic_cast<IPageObjectControl*>(obj->control))
                out.push_back(c);
            if (depth < 8)
                for (int cell = 0; cell < obj->control->CellCount(); ++cell)
                    if (const ParagraphList* list = obj->control->CellParagraphs(cell))
                        CollectControls(*list, out, depth + 1);
        }
    }
}

// The box among the cells of the tables in `pars` (at any depth) whose
// paragraphs are `list`.
TUVAbox* CellBoxOf(const ParagraphList& pars, const ParagraphList* list, int depth)
{
    // Depth-first: the first cell box whose paragraph list is `list` (compared by address) is
    // returned, and nesting deeper than TUVApar::kMaxDepth gives null.
    if (depth > static_cast<int>(TUVApar::kMaxDepth))
        return nullptr;
    for (const auto& par : pars) {
        if (!par)
            continue;
        for (const auto& obj : par->Objects()) {
            if (!obj.control)
                continue;
            for (int cell = 0; cell < obj.control->CellCount(); ++cell) {
                TUVAbox* box = obj.control->CellBox(cell);
                if (!box)
                    continue;
                if (&box->Model().Paragraphs() == list)
                    return box;
                if (TUVAbox* inner = CellBoxOf(box->Model().Paragraphs(), list, depth + 1))
                    return inner;
            }
        }
    }
    return nullptr;
}

} // namespace

// Without a frame set `m_set` is null, and then neither the style source nor the undo recorder is
// made; the recorder gets UndoChain to find where each box sits.
TUVApage::TUVApage(TUVACustomFrameSet* frameSet, QWidget* parent)
    : QScrollArea(parent), m_frameSet(frameSet), m_set(frameSet ? frameSet->LinkedUVAset() : nullptr)
{
    setObjectName(QStringLiteral("UVApage"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    if (m_set) {
        m_styles = std::make_unique<DocumentStyleSource>(*m_set);
        m_recorder = std::make_unique<UndoListRecorder>(
            m_set->UndoList(), m_set, static_cast<IUndoObjects*>(this), [this](const TUVAboxModel& model, std::vector<int>& chain, int& page) {
                return UndoChain(model, chain, page);
            });
    }
    // Applying a change through the box entry marks the page modified.
    m_boxEntry.OnApplied = [this] { MarkModified(); };
    // The single-shot timer debounces spell requests: each RequestSpellCheck restarts it, so a run
    // begins one delay after the last request.
    m_spellTimer.setSingleShot(true);
    connect(&m_spellTimer, &QTimer::timeout, this, [this] { StartSpellCheck(); });
}

// DiscardPage stops the running check first; the threads still ending are then told to stop before
// the vector releases them.
TUVApage::~TUVApage()
{
    DiscardPage();
    for (auto& t : m_spellEnding)
        t->Stop();
    m_spellEnding.clear();   // joins: each ends after the verification it may be in
}

// Drops any page shown before, then opens a working copy of page `index`; when that fails the copy
// opens a new empty page instead, so with a set present a copy is always open afterwards.
void TUVApage::OpenPage(int index)
{
    DiscardPage();
    if (!m_set)
        return;
    // Numbers that undo records of the page shown before may still name are
    // never given out again.
    m_registry.ReserveBelow(m_reserve);
    m_reserve = 0;
    m_copy = std::make_unique<PageWorkingCopy>(*m_set);
    if (!m_copy->Open(index))
        m_copy->OpenNew();
    // A new page has no stored index yet and reports -1.
    m_storedIndex = m_copy->IsNewPage() ? -1 : m_copy->SourceIndex();
    m_modified = false;
    // The counter is shared by all pages, so each opening gets its own serial (1, 2, 3, ...), even
    // when the same page is opened again.
    static std::uint64_t openings = 0;
    m_textSerial = ++openings;

    // The box is made before the objects' controls because CreateVisual takes it as their parent.
    auto* box = new TUVAbox();
    box->setObjectName(QStringLiteral("UVAbox"));
    box->SetSelectOnFocus(false);
    box->SetHost(m_frameSet);
    box->SetUndo(this, m_set ? &m_set->Messages() : nullptr);
    box->SetObjects(this);
    m_box = box;

    // Every object of the copy, its header and its footer gets its control;
    // the copy's tags then carry the controls' numbers.
    m_copy->ShowObjects([this, box](TUVAoggetto& object) -> int {
        IPageObjectControl* control = CreateVisual(object, *this, *box);
        if (!control)
            return -1;
        const int number = m_registry.Add(control);
        control->SetRegistryNumber(number);
        return number;
    });
    m_boxEntry.SetBox(box, this);
    // The box entry is registered after the objects, so its number follows theirs.
    m_boxNumber = m_registry.Add(&m_boxEntry);
    TUVAtesto* copy = m_copy->Copy();
    // A missing header or footer page loads as empty text.
    const std::string header = copy->HeaderPage ? copy->HeaderPage->Text() : std::string();
    const std::string footer = copy->FooterPage ? copy->FooterPage->Text() : std::string();
    box->LoadText(copy->Text(), m_styles.get(), header, footer);
    setWidget(box);
    // Order matters: the look is set, SetReadOnly hands the mode to every control, the box is
    // fitted to the viewport, and only then is a plain spell check scheduled.
    ApplyPageLook();
    SetReadOnly(m_readOnly);
    FitBox();
    RequestSpellCheck(false);
}

// With no open copy nothing is stored. An unchanged existing page only keeps its opened numbers as
// the stored ones and is discarded. Otherwise the box text goes into the copy and Store asks each
// control to write its state into its object; a result other than Stored leaves the page open.
PageWorkingCopy::StoreResult TUVApage::StorePage()
{
    StopSpellCheck();
    if (!m_copy || !m_copy->IsOpen())
        return PageWorkingCopy::StoreResult::NothingToStore;
    if (!m_modified && !m_copy->IsNewPage()) {
        // Nothing changed: the stored page already is the copy.
        m_stored = OpenedNumbers();
        m_storedIndex = m_copy->SourceIndex();
        DiscardPage();
        return PageWorkingCopy::StoreResult::Stored;
    }
    if (m_box)
        m_copy->Copy()->SetText(m_box->SaveText());
    TUVAtesto* stored = m_copy->Copy();   // the object the document adopts
    const auto storeState = [this](int number, TUVAoggetto&) {
        if (IPageObjectControl* c = Control(number))
            c->StoreObject();
    };
    // When the source slot now holds another object, the copy is detached and stored once more,
    // this time as a new page.
    auto result = m_copy->Store(m_modified, storeState);
    if (result == PageWorkingCopy::StoreResult::SourceReplaced) {
        // The page's slot holds another object now: keep the edits as a new page.
        m_copy->DetachFromSource();
        result = m_copy->Store(m_modified, storeState);
    }
    if (result == PageWorkingCopy::StoreResult::Stored) {
        // The index is read from the adopted object after Store, so a new page reports the slot
        // the document gave it.
        m_storedIndex = stored->Index();
        KeepStoredNumbers();
        // The set is marked modified only when there were edits; a new unedited page is stored
        // without marking it.
        if (m_modified && m_set)
            m_set->SetModified(true);
        m_modified = false;
        // The objects belong to the document now: nothing may touch them from here.
        const int kept = m_storedIndex;
        DiscardPage();
        m_storedIndex = kept;
    }
    return result;
}

// The spell thread is stopped first because it reads the box's paragraphs; the controls are
// detached and the registry cleared before the copy is discarded, and the box goes last.
void TUVApage::DiscardPage()
{
    StopSpellCheck();
    End();
    m_boxEntry.SetBox(nullptr, nullptr);
    m_boxNumber = -1;
    DetachControls();
    if (m_copy)
        m_copy->Discard();
    m_copy.reset();
    if (m_box) {
        // The box may still be running one of its own handlers: it goes later,
        // hidden and cut off from the page and the frame set.
        takeWidget();
        m_box->hide();
        m_box->SetHost(nullptr);
        m_box->SetObjects(nullptr);
        m_box->deleteLater();
        m_box = nullptr;
    }
    m_modified = false;
}

// Entries that are not page object controls are skipped. Clearing `m_released` leaves a queued
// FreeReleasedControls with nothing to free.
void TUVApage::DetachControls()
{
    for (std::size_t n = 0; n < m_registry.Size(); ++n)
        if (auto* c = dynamic_cast<IPageObjectControl*>(m_registry.Get(static_cast<int>(n))))
            c->Detach();
    m_registry.Clear();
    m_released.clear();
}

// Empty when no page is open.
std::string TUVApage::Description() const
{
    if (m_copy && m_copy->IsOpen())
        return m_copy->Copy()->Title();
    return {};
}

// The flag is kept even without a box, so the next OpenPage applies it. Only a change from
// read-only to edit requests a full check; edit to edit asks for none.
void TUVApage::SetReadOnly(bool on)
{
    const bool was = m_readOnly;
    m_readOnly = on;
    if (!m_box)
        return;
    // Read-only pages are not checked; back in edit mode every paragraph is.
    if (on)
        StopSpellCheck();
    else if (was)
        RequestSpellCheck(true);
    m_box->SetReadOnly(on);
    ApplyModes();
}

// Each control's hidden state is compared before and after SetModes; the box is laid out again
// only if at least one control changed.
void TUVApage::ApplyModes()
{
    bool changed = false;
    for (std::size_t n = 0; n < m_registry.Size(); ++n) {
        auto* c = dynamic_cast<IPageObjectControl*>(m_registry.Get(static_cast<int>(n)));
        if (!c)
            continue;
        const bool hidden = c->HiddenInMode();
        c->SetModes(m_readOnly, false);
        changed = changed || hidden != c->HiddenInMode();
    }
    // Objects hidden in one mode and shown in the other change the lines.
    if (changed && m_box) {
        m_box->Model().LayOutBox();
        m_box->Refresh();
    }
}

// Link -1 or no set gives null. Local links index the copy's LocalLinks with a bounds check, local
// objects come from the copy's shown objects, and any other link is resolved by the set, where
// deleted objects give null.
TUVAoggetto* TUVApage::LinkObject(int link) const
{
    if (link == -1 || !m_set)
        return nullptr;
    const int kind = RefKind(link);
    const int index = RefIndex(link);
    if (kind == kLocalLinkKind) {
        if (!m_copy || !m_copy->IsOpen())
            return nullptr;
        const auto& links = m_copy->Copy()->LocalLinks;
        if (index < 0 || index >= static_cast<int>(links.size()))
            return nullptr;
        return links[static_cast<std::size_t>(index)].get();
    }
    if (kind == kLocalObjectKind)   // an object of the page itself (an anchor followed)
        return m_copy && m_copy->IsOpen() ? m_copy->ShownObject(index) : nullptr;
    TUVAoggetto* o = m_set->GetObjectByRef(link);
    return o && !o->IsDeleted() ? o : nullptr;
}

// ---- controls ----

IPageObjectControl* TUVApage::Control(int number) const
{
    // Null when the number is unused or its entry is not a page object control.
    return dynamic_cast<IPageObjectControl*>(m_registry.Get(number));
}

// Empty when no box is shown.
std::vector<IPageObjectControl*> TUVApage::ControlsInTextOrder() const
{
    std::vector<IPageObjectControl*> out;
    if (m_box)
        CollectControls(m_box->Model().Paragraphs(), out, 0);
    return out;
}

// The copy takes the object only after a control was made; when CreateVisual fails, the object is
// destroyed on return and -1 comes back. The new control gets the page's current read-only mode at
// once.
int TUVApage::ShowObject(std::unique_ptr<TUVAoggetto> object, TUVAbox& parent)
{
    if (!object || !m_copy || !m_copy->IsOpen())
        return -1;
    IPageObjectControl* control = CreateVisual(*object, *this, parent);
    if (!control)
        return -1;
    const int number = m_registry.Add(control);
    control->SetRegistryNumber(number);
    m_copy->PutShownObject(number, std::move(object));
    control->SetModes(m_readOnly, false);
    return number;
}

// Unknown controls are ignored; a pending free of this number is cancelled, and the widget itself
// is left to the caller.
void TUVApage::ReleaseControl(IPageObjectControl* control)
{
    const int number = m_registry.NumberOf(control);
    if (number < 0)
        return;
    m_registry.Remove(number);
    m_released.erase(number);
}

// Only the low 24 bits name the registry entry: 0x01000005 looks up number 5.
IEmbeddedControl* TUVApage::FindControl(std::uint32_t number)
{
    const int n = static_cast<int>(number & 0xFFFFFF);
    auto* control = dynamic_cast<IEmbeddedControl*>(m_registry.Get(n));
    if (control)
        m_released.erase(n);   // a moved character takes its control back
    return control;
}

// Controls that are not page object controls keep their own width and height; an object without a
// control measures 0 by 0.
ObjectMeasure TUVApage::FitObject(const EmbeddedObject& object, int availableWidth)
{
    if (auto* c = dynamic_cast<IPageObjectControl*>(object.control))
        return c->Fit(availableWidth);
    ObjectMeasure m;
    m.width = object.control ? object.control->Width() : 0;
    m.height = object.control ? object.control->Height() : 0;
    return m;
}

// Only page object controls can be hidden in a mode; any other or missing control counts as shown.
bool TUVApage::ShowsControl(const EmbeddedObject& object) const
{
    auto* c = dynamic_cast<IPageObjectControl*>(object.control);
    return !c || !c->HiddenInMode();
}

// The widget is hidden at once, but freeing waits for a queued call; `m_freeQueued` makes several
// frees in one event-loop pass share a single call. A control taken back through FindControl
// before then leaves `m_released` and survives.
void TUVApage::ObjectFreed(const EmbeddedObject& object)
{
    auto* c = dynamic_cast<IPageObjectControl*>(object.control);
    if (!c)
        return;
    const int number = m_registry.NumberOf(c);
    if (number < 0)
        return;
    c->Widget()->hide();
    m_released.insert(number);
    if (m_freeQueued)
        return;
    m_freeQueued = true;
    QMetaObject::invokeMethod(this, [this] { FreeReleasedControls(); }, Qt::QueuedConnection);
}

// The flag is reset first so a free during this pass queues a new call. The set is moved out and
// then cleared, because a moved-from set only has to be valid, not empty. Numbers whose control is
// already gone are skipped.
void TUVApage::FreeReleasedControls()
{
    m_freeQueued = false;
    const std::set<int> released = std::move(m_released);
    m_released.clear();
    for (int number : released) {
        IPageObjectControl* c = Control(number);
        if (!c)
            continue;
        m_registry.Remove(number);
        c->Detach();
        c->Widget()->deleteLater();
    }
}

// The source control first writes its state into its object, so the duplicate shows what is on
// screen. The copy is unregistered, is not in a header or footer, and is always shown in the main
// box; the result is its new number, or -1.
int TUVApage::DuplicateObject(std::uint32_t number)
{
    const int n = static_cast<int>(number & 0xFFFFFF);
    IPageObjectControl* source = Control(n);
    TUVAoggetto* object = m_copy ? m_copy->ShownObject(n) : nullptr;
    if (!source || !object || !m_box || !m_set)
        return -1;
    source->StoreObject();   // the copy takes what the control shows now
    auto copy = TUVAoggetto::CreateOfKind(m_set, object->Kind());
    copy->Assign(*object);
    copy->SetRegistered(false);
    copy->SetInHeaderFooter(false);
    return ShowObject(std::move(copy), *m_box);
}

// ---- undo and modified ----

void TUVApage::Record(const UndoStep& step, const TUVAboxModel& box)
{
    if (m_recorder)
        m_recorder->Record(step, box);
    // Every change of the box or of an object records its step first: the page is modified.
    const bool was = m_modified;
    m_modified = true;
    if (!was && m_frameSet)
        m_frameSet->PageModifiedChanged(this);
    RequestSpellCheck(false);
}

// A null box means the main box; with no box at all the step is dropped.
void TUVApage::RecordObjectStep(const UndoStep& step, const TUVAbox* box)
{
    if (!box)
        box = m_box;
    if (!box)
        return;
    Record(step, box->Model());
}

int TUVApage::ClientHeight() const { return viewport()->height(); }

// A background value of -1 gives light grey (192, 192, 192); any other value is converted from a
// Windows colour.
void TUVApage::ApplyPageLook()
{
    if (!m_box || !m_copy || !m_copy->IsOpen())
        return;
    const TUVAtesto* copy = m_copy->Copy();
    const std::int32_t colour = copy->I32(page::kBackgroundColour);
    m_box->SetBackgroundColour(colour == -1 ? QColor(0xC0, 0xC0, 0xC0) : WinColourToQColor(colour));
}

// The text width is the viewport width minus 16 when it is wider than 40, otherwise 24: 600 gives
// 584 and 30 gives 24. The requested height follows the viewport height.
void TUVApage::FitBox()
{
    if (!m_box)
        return;
    const int width = viewport()->width();
    m_box->SetTextWidth(width > 40 ? width - 16 : 24);
    m_box->SetRequestedHeight(viewport()->height());
}

void TUVApage::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    FitBox();
}

// ---- finds ----

TUVAbox* TUVApage::BoxOfParagraphs(const ParagraphList* list) const
{
    if (!m_box || !list)
        return nullptr;
    if (&m_box->Model().Paragraphs() == list)
        return m_box;
    return CellBoxOf(m_box->Model().Paragraphs(), list, 0);
}

// True for the main box or any widget below it.
bool TUVApage::HoldsBox(const TUVAbox* box) const
{
    return box && m_box && (box == m_box || m_box->isAncestorOf(box));
}

// With the selection cleared and no start box, Find searches from the start of the page.
TUVAbox* TUVApage::FindFromStart(std::string_view word, int options)
{
    if (m_box) {
        m_box->Editor().ClearSelection();
        m_box->update();
    }
    return Find(word, options, nullptr);
}

// A box that does not belong to this page falls back to the main box.
TUVAbox* TUVApage::FindAfterSelection(std::string_view word, int options, TUVAbox* from)
{
    if (!HoldsBox(from))
        from = m_box;
    return Find(word, options, from);
}

// Resumes at the end of the selection in `from`. When there is no match, or the match's box cannot
// be found, the caret goes to the start of the last own paragraph and null is returned; otherwise
// the match is selected and scrolled into view.
TUVAbox* TUVApage::Find(std::string_view word, int options, TUVAbox* from)
{
    if (!m_box)
        return nullptr;
    ParagraphList* main = &m_box->Model().Paragraphs();
    std::optional<PageFind::Place> place;
    if (from) {
        // Resumes in the box that holds the selection, whether or not it
        // could take the focus.
        const TCaretPos end = from->Editor().SelectionEnd();
        place = PageFind::Place{&from->Model().Paragraphs(), end.paragraph, end.index};
        from->Editor().ClearSelection();
        from->update();
    }
    const auto match = PageFind::Find(main, word, options, place);
    TUVAbox* box = match ? BoxOfParagraphs(match->list) : nullptr;
    if (!box) {
        // With own paragraphs 2 to 5 the caret goes to (5, 0); when LastOwn is below FirstOwn
        // there are none and the caret stays where it is.
        const int last = m_box->Model().LastOwn();
        if (last >= m_box->Model().FirstOwn())
            m_box->Editor().SetCaret(last, 0);
        m_box->SelectionSetFromOutside();
        return nullptr;
    }
    box->Editor().Select(match->paragraph, match->position, match->paragraph, match->position + match->length);
    box->SelectionSetFromOutside();
    // Reported even when the box could not take the focus: it is the one a
    // replace acts on and the next find resumes in.
    if (m_frameSet)
        m_frameSet->SelectionChanged(box);
    box->ScrollCaretIntoView();
    return box;
}

// ---- background spelling ----

void TUVApage::RequestSpellCheck(bool full)
{
    // Tag values: 1 full, 0 plain, -1 nothing waiting. Without a frame set the delay is 2000 ms.
    int tag = full ? 1 : 0;
    // A full request waiting, or a full run not over yet, is not made plain.
    if ((m_spellTimer.isActive() && m_spellTag == 1) || (m_spellThread && m_spellRunFull))
        tag = 1;
    m_spellTag = tag;
    m_spellTimer.start(m_frameSet ? m_frameSet->SpellCheckDelay : 2000);
}

void TUVApage::StartSpellCheck()
{
    // The tag is read before it is reset, and the old run, if any, is moved to the ending list
    // rather than joined here.
    const bool full = m_spellTag == 1;
    m_spellTimer.stop();
    m_spellTag = -1;
    m_spellRunFull = false;
    if (!m_box)
        return;
    // A run still going is told to end; it writes nothing more.
    if (m_spellThread) {
        m_spellThread->Stop();
        m_spellEnding.push_back(std::move(m_spellThread));
    }
    m_spellInfo.reset();
    ReapSpellThreads();
    TZuSpellChecker* checker = m_frameSet ? m_frameSet->LinkedSpellChecker() : nullptr;
    // A run starts only with a frame set that checks automatically, neither the page nor the set
    // read-only, and an open checker.
    if (!m_frameSet || !m_frameSet->AutoSpellCheck || m_readOnly || m_frameSet->ReadOnly() || !checker
        || !checker->IsOpen())
        return;
    m_spellInfo = std::make_unique<TParInfoForThread>(&m_box->Model().Paragraphs(), full);
    m_spellRunFull = full;
    TZuSpellThread::Callbacks callbacks;
    // An empty string is returned once the run's info is gone.
    callbacks.nextParagraph = [this] { return m_spellInfo ? m_spellInfo->NextParagraph() : std::string(); };
    callbacks.paragraphChecked = [this](const std::vector<SpellFinding>& findings) {
        TUVAparag* par = m_spellInfo ? m_spellInfo->ParagraphChecked(findings) : nullptr;
        if (!par || !par->Box())
            return;
        TUVAbox* box = par->Box();
        // Only the checked paragraph's band is repainted, bounds included: topY 40 and bottomY 59
        // give a height of 20.
        box->update(0, par->topY, box->width(), par->bottomY - par->topY + 1);
    };
    callbacks.finished = [this] { SpellRunFinished(); };
    m_spellThread = std::make_unique<TZuSpellThread>(checker->WorkerEngines(), m_spellPoster, std::move(callbacks),
                                                     m_frameSet->SpellPacing);
}

// The reap is posted with a zero delay so a thread is never joined from inside its own callback.
void TUVApage::SpellRunFinished()
{
    // Called from the run's own callback: the thread object is kept until it has ended.
    m_spellInfo.reset();
    m_spellRunFull = false;
    if (m_spellThread)
        m_spellEnding.push_back(std::move(m_spellThread));
    QTimer::singleShot(0, this, [this] { ReapSpellThreads(); });
}

void TUVApage::StopSpellCheck()
{
    m_spellTimer.stop();
    m_spellTag = -1;
    m_spellRunFull = false;
    if (m_spellThread) {
        m_spellThread->Stop();
        // No callback runs after Stop; the worker ends after the verification
        // it may be in. Up to 41 waits of 50 ms, then it is only forgotten.
        for (int i = 0; i < 41 && !m_spellThread->Ended(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Ended or not, the thread goes to the ending list; the reap below joins it only if it has
        // ended.
        m_spellEnding.push_back(std::move(m_spellThread));
    }
    m_spellInfo.reset();
    ReapSpellThreads();
}

// Only threads that report Ended are joined, so the join does not wait long; the rest stay listed
// for a later reap.
void TUVApage::ReapSpellThreads()
{
    std::erase_if(m_spellEnding, [](const std::unique_ptr<TZuSpellThread>& t) {
        if (!t->Ended())
            return false;
        t->Join();
        return true;
    });
}

// ---- interactive spelling ----

void TUVApage::PrepareSpellCheck()
{
    // End clears any earlier interactive check; without a box the walk gets a null list.
    End();
    m_checkPlace.reset();
    m_checkWalk = std::make_unique<TUVApar>(m_box ? &m_box->Model().Paragraphs() : nullptr);
}

// Paragraphs out of range are refused. If the walk cannot be placed there, it starts again from
// the page start and false is returned. The character is clamped to 0 through the paragraph
// length.
bool TUVApage::PlaceSpellCheck(TUVAbox* box, int paragraph, int index)
{
    if (!m_checkWalk || !box || paragraph < 0 || paragraph >= box->Model().Count())
        return false;
    const ParagraphList* list = &box->Model().Paragraphs();
    if (!m_checkWalk->PlaceAt(list, paragraph)) {
        m_checkWalk = std::make_unique<TUVApar>(m_box ? &m_box->Model().Paragraphs() : nullptr);
        return false;
    }
    m_checkPlace = CheckPlace{list, paragraph, std::clamp(index, 0, box->Model().At(paragraph).Length())};
    return true;
}

// Resets the checked paragraph on each call and skips empty paragraphs. `m_checkBox` is set only
// for an editable paragraph. When the walk runs out it is dropped, so later calls return false
// until PrepareSpellCheck runs again.
bool TUVApage::GetPar(SpellParagraph& out)
{
    m_checkParagraph = nullptr;
    m_checkBox = nullptr;
    m_checkIndex = -1;
    if (!m_checkWalk)
        return false;
    while (auto step = m_checkWalk->Next()) {
        TUVAparag* par = step->paragraph;
        if (par->Length() == 0)
            continue;
        out.text = par->Text();
        out.skip = 0;
        // Header and footer belong to other pages: shown, never changed here.
        out.readOnly = par->Kind() != ParagraphKind::Own;
        TUVAbox* box = par->Box();
        if (!box || &box->Model().Paragraphs() != step->list)
            out.readOnly = true;
        else
            m_checkBox = box;
        m_checkIndex = step->index;
        m_checkParagraph = par;
        if (m_checkPlace && m_checkPlace->list == step->list && m_checkPlace->paragraph == step->index) {
            // Start at the word holding the placed character.
            int i = std::min(m_checkPlace->character, par->Length());
            // Steps back to the start of the word. In "ab cd" with character 4, i stops at 3
            // because text[2] is a space, so skip is 2; at a paragraph start skip becomes -1.
            while (i > 0 && out.text[static_cast<std::size_t>(i - 1)] != ' ')
                --i;
            out.skip = i - 1;
        }
        // The placed start applies only to the first paragraph returned.
        m_checkPlace.reset();
        return true;
    }
    m_checkWalk.reset();
    return false;
}

// The box and index are accepted only while that index still holds the same paragraph object;
// `*paragraph` is written only then.
TUVAbox* TUVApage::CheckedBox(int* paragraph) const
{
    TUVAbox* box = m_checkBox.data();
    if (!box || m_checkIndex < 0 || m_checkIndex >= box->Model().Count()
        || box->Model().Paragraphs()[static_cast<std::size_t>(m_checkIndex)].get() != m_checkParagraph)
        return nullptr;
    *paragraph = m_checkIndex;
    return box;
}

void TUVApage::ClearHighlight()
{
    if (m_highlighted) {
        m_highlighted->Editor().ClearSelection();
        m_highlighted->update();
    }
    m_highlighted = nullptr;
}

void TUVApage::Misspelling(int, int length, int position)
{
    ClearHighlight();
    int p = 0;
    TUVAbox* box = CheckedBox(&p);
    if (!box)
        return;
    const int len = box->Model().At(p).Length();
    // Written as `position > len - length` so the check cannot overflow; the range must end within
    // the paragraph.
    if (position < 0 || length < 0 || position > len - length)
        return;
    box->Editor().Select(p, position, p, position + length);
    box->UpdateCaretRect();
    box->ScrollCaretIntoView();
    // Focus is taken only when the box is visible.
    if (box->isVisible())
        box->setFocus();
    box->update();
    m_highlighted = box;
}

void TUVApage::ChangeText(int position, int, const std::string& newText, int oldLength)
{
    ClearHighlight();
    int p = 0;
    TUVAbox* box = CheckedBox(&p);
    if (!box)
        return;
    const int len = box->Model().At(p).Length();
    if (position < 0 || oldLength < 0 || position > len - oldLength)
        return;
    // Replacing nothing with nothing changes nothing. A zero old length inserts by typing each
    // character at the position.
    if (oldLength == 0 && newText.empty())
        return;
    if (oldLength == 0) {
        box->Editor().SetCaret(p, position);
        for (char c : newText)
            box->Editor().TypeChar(c);
    } else {
        box->Editor().Select(p, position, p, position + oldLength);
        // An empty change deletes the range (the replacement refuses empty text).
        if (newText.empty())
            box->Editor().DeleteSelection();
        else
            box->Editor().ReplaceSelection(newText);
    }
    box->Editor().ClearSelection();
    box->Refresh();
}

// Clears every piece of interactive check state, including the highlight.
void TUVApage::End()
{
    ClearHighlight();
    m_checkWalk.reset();
    m_checkPlace.reset();
    m_checkParagraph = nullptr;
    m_checkBox = nullptr;
    m_checkIndex = -1;
}

} // namespace quor

// ---- undo records ----

namespace quor {

namespace {

// Little-endian: 258 is written as bytes 02 01 00 00.
void PutI32(std::string& out, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

// With fewer than 4 bytes it fails and leaves `in` untouched; otherwise it consumes 4 bytes.
bool GetI32(std::string_view& in, std::int32_t& v)
{
    if (in.size() < 4)
        return false;
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[static_cast<std::size_t>(i)])) << (8 * i);
    v = static_cast<std::int32_t>(u);
    in.remove_prefix(4);
    return true;
}

// A paragraph holding only the object, for writing a table with its cell texts.
TUVAparag ScratchFor(const EmbeddedObject& object)
{
    // One space character that carries the object.
    TUVAparag par;
    par.AppendChar(' ', 0, 0, 0, -1);
    par.Records()[0].object = par.AddObject(object);
    return par;
}

// Where an object stands: the paragraph list, the paragraph and the object's
// index in its object list; searched through table cells.
struct ObjectPlace {
    TUVAparag* paragraph = nullptr;
    int objectIndex = -1;
};

// Compares the low 24 bits of each stored number; cells are searched up to depth 8. An empty place
// means the object was not found.
ObjectPlace FindObject(ParagraphList& pars, std::uint32_t number, int depth)
{
    for (auto& par : pars) {
        auto& objects = par->Objects();
        for (std::size_t k = 0; k < objects.size(); ++k) {
            if ((objects[k].number & 0xFFFFFF) == number)
                return {par.get(), static_cast<int>(k)};
            IEmbeddedControl* c = objects[k].control;
            if (!c || depth >= 8)
                continue;
            for (int cell = 0; cell < c->CellCount(); ++cell)
                if (ParagraphList* list = c->CellParagraphs(cell))
                    if (ObjectPlace found = FindObject(*list, number, depth + 1); found.paragraph)
                        return found;
        }
    }
    return {};
}

} // namespace

// Like Record, but without an undo step or a spell request.
void TUVApage::MarkModified()
{
    const bool was = m_modified;
    m_modified = true;
    if (!was && m_frameSet)
        m_frameSet->PageModifiedChanged(this);
}

// Empty when no page is open.
PageNumbers TUVApage::OpenedNumbers() const
{
    if (!m_copy || !m_copy->IsOpen())
        return {};
    return PageRenumbering::FromOpened(m_copy->OpenedLinks(), m_copy->ShownSources(), m_boxNumber,
                                       m_registry.NextNumber(), PageIndex());
}

// Needs an open copy; StorePage calls it after a successful Store and before DiscardPage.
void TUVApage::KeepStoredNumbers()
{
    m_stored = PageNumbers{};
    m_stored.links = m_copy->StoredLinks();
    m_stored.objects = m_copy->StoredObjects();
    m_stored.boxNumber = m_boxNumber;
    m_stored.nextNumber = m_registry.NextNumber();
    m_stored.page = m_storedIndex;
    m_stored.valid = true;
}

// The box number is the main box's own number, or else the registry number of the undo box whose
// editor holds `model`. The chain is box, view, set; any negative part gives false.
bool TUVApage::UndoChain(const TUVAboxModel& model, std::vector<int>& chain, int& page)
{
    if (!m_frameSet)
        return false;
    int boxNumber = -1;
    if (m_box && &m_box->Model() == &model) {
        boxNumber = m_boxNumber;
    } else {
        for (std::size_t n = 0; n < m_registry.Size() && boxNumber < 0; ++n) {
            auto* entry = dynamic_cast<IUndoBox*>(m_registry.Get(static_cast<int>(n)));
            if (entry && entry->UndoEditor() && &entry->UndoEditor()->Box() == &model)
                boxNumber = static_cast<int>(n);
        }
    }
    const int view = m_frameSet->UndoViewNumber(this);
    const int set = m_frameSet->UndoSetNumber();
    if (boxNumber < 0 || view < 0 || set < 0)
        return false;
    chain = {boxNumber, view, set};
    page = PageIndex();
    return true;
}

// Layout: kind (4 bytes), transfer size (4 bytes), the transfer bytes, then for tables the markup
// of a scratch paragraph holding the table. A 10-byte transfer puts the cell markup at byte 18.
bool TUVApage::SaveObject(std::uint32_t number, std::string& out)
{
    const int n = static_cast<int>(number & 0xFFFFFF);
    IPageObjectControl* control = Control(n);
    TUVAoggetto* object = m_copy ? m_copy->ShownObject(n) : nullptr;
    if (!control || !object)
        return false;
    control->StoreObject();   // the object takes what the control shows now
    const std::vector<std::uint8_t> transfer = object->SaveToStream();
    out.clear();
    PutI32(out, object->Kind());
    PutI32(out, static_cast<std::int32_t>(transfer.size()));
    out.append(reinterpret_cast<const char*>(transfer.data()), transfer.size());
    // A table keeps its cells' texts (with the numbers of the objects in them).
    if (control->ObjectKind() == kObjectKindTable) {
        const TUVAparag scratch = ScratchFor(EmbeddedObject{control, number & 0xFFFFFF, kObjectKindTable});
        MarkupWriter::WriteParagraph(scratch, out, mwWhole);
    }
    return true;
}

bool TUVApage::RecreateObject(std::uint32_t number, std::string_view state, IUndoBox& host)
{
    const int n = static_cast<int>(number & 0xFFFFFF);
    // A number that still has a control counts as already recreated.
    if (Control(n))
        return true;
    if (!m_copy || !m_copy->IsOpen() || !m_set)
        return false;
    // The host may be a box or a box entry; the new control's parent is that box.
    TUVAbox* parent = dynamic_cast<TUVAbox*>(&host);
    if (!parent)
        if (auto* entry = dynamic_cast<BoxUndoEntry*>(&host))
            parent = entry->Box();
    if (!parent)
        return false;
    std::int32_t kind = 0, size = 0;
    // Rejects a short header, a negative size or one larger than what follows, and any kind
    // outside 0 up to `none`.
    if (!GetI32(state, kind) || !GetI32(state, size) || size < 0 || static_cast<std::size_t>(size) > state.size() ||
        kind < 0 || kind >= none)
        return false;
    const std::string_view transfer = state.substr(0, static_cast<std::size_t>(size));
    const std::string_view cells = state.substr(static_cast<std::size_t>(size));
    auto object = TUVAoggetto::CreateOfKind(m_set, kind);
    ByteReader in(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(transfer.data()), transfer.size()));
    if (!object->LoadFromStream(in))
        return false;
    object->SetRegistered(false);
    IPageObjectControl* control = CreateVisual(*object, *this, *parent);
    if (!control)
        return false;
    // Put reuses the number `n`, so undo records naming it reach the new control.
    m_registry.Put(n, control);
    control->SetRegistryNumber(n);
    m_copy->PutShownObject(n, std::move(object));
    control->SetModes(m_readOnly, false);
    if (control->ObjectKind() == kObjectKindTable && !cells.empty()) {
        // Reading the table's paragraph in whole mode fills its cells.
        MarkupReadOptions opts;
        opts.styles = m_styles.get();
        opts.metrics = &parent->Model().Metrics();
        opts.controls = this;
        opts.mode = 0;
        MarkupReader::ReadAll(cells, opts);
        if (auto* table = dynamic_cast<TZarTable*>(control))
            table->CellTextsRead();
    }
    return true;
}

// The place and the parent are found before the old control is freed; the recreated control is
// then put into the same slot of the paragraph's object list and shown.
bool TUVApage::ResetObject(std::uint32_t number, std::string_view state)
{
    const int n = static_cast<int>(number & 0xFFFFFF);
    IPageObjectControl* old = Control(n);
    if (!old || !m_box)
        return false;
    // The control is made again from the saved state and takes the old one's
    // place in the text.
    ObjectPlace place = FindObject(m_box->Model().Paragraphs(), static_cast<std::uint32_t>(n), 0);
    if (!place.paragraph)
        return false;
    auto* parent = dynamic_cast<TUVAbox*>(old->Widget()->parentWidget());
    if (!parent)
        parent = m_box;
    BoxUndoEntry host;
    host.SetBox(parent, this);
    FreeObject(static_cast<std::uint32_t>(n));
    if (!RecreateObject(static_cast<std::uint32_t>(n), state, host))
        return false;
    IPageObjectControl* made = Control(n);
    place.paragraph->Objects()[static_cast<std::size_t>(place.objectIndex)].control = made;
    if (made)
        made->Widget()->show();
    return made != nullptr;
}

// Unlike ObjectFreed, the control leaves the registry at once; only the widget's deletion waits
// for the event loop.
void TUVApage::FreeObject(std::uint32_t number)
{
    const int n = static_cast<int>(number & 0xFFFFFF);
    IPageObjectControl* c = Control(n);
    if (!c)
        return;
    m_registry.Remove(n);
    m_released.erase(n);
    c->Widget()->hide();
    c->Detach();
    c->Widget()->deleteLater();
}

} // namespace quor
