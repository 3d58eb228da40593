// TUVApage.h: the view of one page inside a frame: a scroll area holding the
// page's text box and the controls of the page's objects. It opens a working
// copy of the page (never the page itself), creates a control for every
// object of the copy (and of its header and footer) and registers it in its
// control registry, whose numbers the markup's object tags carry, loads the
// box from the copy's markup; on StorePage each control stores its changes
// into its object, the box's text goes into the copy, and the copy is stored
// back at the page's index.
#pragma once

#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAundoIndiciList.h"
#include "core/model/styles/DocumentStyleSource.h"
#include "core/services/spelling/ISpellCheckHost.h"
#include "core/textengine/EmbeddedControl.h"
#include "core/textengine/IObjectLayout.h"
#include "core/textengine/IUndoObjects.h"
#include "core/textengine/IUndoRecorder.h"
#include "gui/network/QtUiPoster.h"
#include "core/textengine/PageRenumbering.h"
#include "core/textengine/UndoListRecorder.h"
#include "gui/textengine/BoxUndoEntry.h"
#include "gui/textengine/IBoxObjects.h"

#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class IPageObjectControl;
class TParInfoForThread;
class TUVACustomFrameSet;
class TUVApar;
class TZuSpellThread;
class TUVAbox;
class TUVAset;
class TUVAoggetto;

class TUVApage : public QScrollArea,
                 public IRegistryEntry,
                 private IUndoObjects,
                 private IUndoRecorder,
                 private IControlRegistry,
                 private IObjectLayout,
                 private IBoxObjects,
                 private ISpellCheckHost {
    Q_OBJECT
public:
    TUVApage(TUVACustomFrameSet* frameSet, QWidget* parent = nullptr);
    ~TUVApage() override;

    // Opens the live page `index` in a working copy and shows it; any other
    // index opens a new, empty page. A copy already open is stored or dropped
    // by the caller first (an open copy is discarded here).
    void OpenPage(int index);
    // Has every control store its changes into its object, writes the box's
    // text into the working copy and stores it back; does nothing when
    // nothing is open. A page whose slot was taken meanwhile is stored as a
    // new page, so the edits are never lost. The box and the controls are
    // then dropped: the objects belong to the document now.
    PageWorkingCopy::StoreResult StorePage();
    // Drops the working copy, the box and the controls without storing.
    void DiscardPage();

    bool IsOpen() const { return m_copy && m_copy->IsOpen(); }
    // Index of the page shown: its source index, or -1 for a page never stored.
    int PageIndex() const { return m_copy && m_copy->IsOpen() && !m_copy->IsNewPage() ? m_copy->SourceIndex() : m_storedIndex; }
    bool IsNewPage() const { return m_copy && m_copy->IsOpen() && m_copy->IsNewPage(); }
    bool Modified() const { return m_modified; }
    void SetModified(bool on) { m_modified = on; }
    // The page's title (its description).
    std::string Description() const;

    TUVAbox* Box() const { return m_box; }
    TUVACustomFrameSet* FrameSet() const { return m_frameSet; }
    TUVAset* FrameSetDocument() const { return m_set; }
    PageWorkingCopy* WorkingCopy() const { return m_copy.get(); }
    // Changes each time a page is opened here: link values and control
    // numbers of copied text mean the same only within one opening.
    std::uint64_t TextSerial() const { return m_textSerial; }

    void SetReadOnly(bool on);
    bool ReadOnly() const { return m_readOnly; }

    // The object a link value of the shown text designates: a local link of
    // the working copy (0x6F...), an object shown on the page (0xFF...), a
    // page (0x00...), an attached file (0x03...).
    TUVAoggetto* LinkObject(int link) const;

    // --- the controls of the page's objects ---
    TUVAundoIndiciList& Registry() { return m_registry; }
    // The control registered under `number`, or null.
    IPageObjectControl* Control(int number) const;
    // Every control of an object standing in the page's own text, header and
    // footer and in table cells, in text order.
    std::vector<IPageObjectControl*> ControlsInTextOrder() const;
    // Creates the control of `object` (owned by the working copy under the
    // number returned) in `parent` and registers it; -1 when it has none.
    int ShowObject(std::unique_ptr<TUVAoggetto> object, TUVAbox& parent);
    // A control being freed gives its number back.
    void ReleaseControl(IPageObjectControl* control);
    // The undo gateway of the page's objects: records the step (made by the
    // control, see TZarVisual::MakeUndoRecord) and marks the page modified.
    void RecordObjectStep(const UndoStep& step, const TUVAbox* box);
    // Height of the visible part (sizes of objects in percent of it).
    int ClientHeight() const;

    // --- finds (search options: stWholeWord, stMatchCase) ---
    // The box whose paragraphs are `list`: the main box or a table cell at
    // any depth; null when none of this page's boxes holds it.
    TUVAbox* BoxOfParagraphs(const ParagraphList* list) const;
    // Whether `box` is the main box or a cell inside it.
    bool HoldsBox(const TUVAbox* box) const;
    // Looks for `word` from the page start (cells before the paragraph that
    // holds their table; header and footer text never matches). Found: the
    // match becomes the selection of the box holding it, which takes the
    // focus when it can and shows the caret, and that box is returned. Not
    // found: the caret goes to the start of the main box's last own
    // paragraph and the result is null.
    TUVAbox* FindFromStart(std::string_view word, int options);
    // The same from the selection end of `from` (a box of this page; null or
    // another: the main box), whose selection is cleared first.
    TUVAbox* FindAfterSelection(std::string_view word, int options, TUVAbox* from);
    // --- spelling ---
    // Background check: a request (re)starts the pause timer (the frame set's
    // SpellCheckDelay); when it fires, a run checks the paragraphs without
    // marks, or every paragraph for a full request. A full request is not
    // lost to plain ones made before its run is over.
    void RequestSpellCheck(bool full);
    // Stops the timer and a running check; no mark is written after this.
    void StopSpellCheck();
    // A request is waiting for its pause to end: -1 none, 0 plain, 1 full.
    int PendingSpellCheck() const { return m_spellTimer.isActive() ? m_spellTag : -1; }
    bool SpellCheckRunning() const { return m_spellThread != nullptr; }
    // Interactive check: a new walk over the page (its header and footer
    // included), optionally placed at a character of one of its boxes; the
    // speller then reaches the page through SpellHost.
    void PrepareSpellCheck();
    bool PlaceSpellCheck(TUVAbox* box, int paragraph, int index);
    ISpellCheckHost& SpellHost() { return *this; }
    // --- undo ---
    // The view numbers its box, objects and cells; it shows its page.
    TUVAundoIndiciList* SubRegistry() override { return &m_registry; }
    int ShownPage() const override { return PageIndex(); }
    // The box's number in the registry (-1 while nothing is open).
    int BoxNumber() const { return m_boxNumber; }
    // The numbers of the page shown now, and those the last store wrote.
    PageNumbers OpenedNumbers() const;
    const PageNumbers& StoredNumbers() const { return m_stored; }
    // The next page opened gives out no number below `next` (undo records
    // of the page shown before may still name them).
    void ReserveNumbers(int next) { m_reserve = next; }
    // An undo record changed the page.
    void MarkModified();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // IUndoRecorder
    void Record(const UndoStep& step, const TUVAboxModel& box) override;
    // IControlRegistry
    IEmbeddedControl* FindControl(std::uint32_t number) override;
    // IObjectLayout
    ObjectMeasure FitObject(const EmbeddedObject& object, int availableWidth) override;
    // IBoxObjects
    IControlRegistry* Controls() override { return this; }
    IUndoObjects* UndoObjects() override { return this; }
    // IUndoObjects
    IControlRegistry* UndoControls() override { return this; }
    bool SaveObject(std::uint32_t number, std::string& out) override;
    bool RecreateObject(std::uint32_t number, std::string_view state, IUndoBox& box) override;
    bool ResetObject(std::uint32_t number, std::string_view state) override;
    void FreeObject(std::uint32_t number) override;
    // The chain of the box showing `model` (box, page view, frame set).
    bool UndoChain(const TUVAboxModel& model, std::vector<int>& chain, int& page);
    // Captures the numbers a store gave (before the copy goes).
    void KeepStoredNumbers();
    IObjectLayout* ObjectLayout() override { return this; }
    bool ShowsControl(const EmbeddedObject& object) const override;
    void ObjectFreed(const EmbeddedObject& object) override;
    int DuplicateObject(std::uint32_t number) override;
    // ISpellCheckHost
    bool GetPar(SpellParagraph& paragraph) override;
    void Misspelling(int status, int length, int position) override;
    void ChangeText(int position, int mode, const std::string& newText, int oldLength) override;
    void End() override;

    void StartSpellCheck();
    void SpellRunFinished();
    // Threads told to end are kept until they have; those that ended are joined.
    void ReapSpellThreads();
    // The box and index of the paragraph the interactive check holds, or null.
    TUVAbox* CheckedBox(int* paragraph) const;
    void ClearHighlight();

    TUVAbox* Find(std::string_view word, int options, TUVAbox* from);
    void ApplyPageLook();
    void FitBox();
    // Controls forget the page and their objects; the registry empties.
    void DetachControls();
    // Frees the controls whose characters were deleted and not taken back.
    void FreeReleasedControls();
    void ApplyModes();

    TUVACustomFrameSet* m_frameSet;
    TUVAset* m_set = nullptr;
    std::unique_ptr<PageWorkingCopy> m_copy;
    std::unique_ptr<DocumentStyleSource> m_styles;
    TUVAbox* m_box = nullptr;
    TUVAundoIndiciList m_registry;
    std::set<int> m_released;   // numbers whose characters were deleted in this event
    bool m_freeQueued = false;
    bool m_modified = false;
    bool m_readOnly = false;
    int m_storedIndex = -1;   // where the last store put the page

    // Background spelling.
    QTimer m_spellTimer;
    int m_spellTag = -1;
    bool m_spellRunFull = false;
    QtUiPoster m_spellPoster{this};
    std::unique_ptr<TParInfoForThread> m_spellInfo;
    std::unique_ptr<TZuSpellThread> m_spellThread;
    std::vector<std::unique_ptr<TZuSpellThread>> m_spellEnding;
    // Interactive check.
    std::unique_ptr<TUVApar> m_checkWalk;
    struct CheckPlace {
        const ParagraphList* list = nullptr;
        int paragraph = 0;
        int character = 0;
    };
    std::optional<CheckPlace> m_checkPlace;
    // The paragraph handed out last: its box, its index there and its address
    // (compared before it is used).
    QPointer<TUVAbox> m_checkBox;
    int m_checkIndex = -1;
    const TUVAparag* m_checkParagraph = nullptr;
    QPointer<TUVAbox> m_highlighted;
    std::uint64_t m_textSerial = 0;
    BoxUndoEntry m_boxEntry;
    int m_boxNumber = -1;
    int m_reserve = 0;
    PageNumbers m_stored;
    std::unique_ptr<UndoListRecorder> m_recorder;
};

} // namespace quor
