// TUVACustomFrameSet.h: the page editor: the root frame, the linked hypertext,
// the master page and its frame map, the history of visited pages, and the
// events through which everything that happens is published. Boxes report to
// it (ITextBoxHost); it never calls the main window.
#pragma once

#include "gui/composition/frames/TUVAFramePanel.h"
#include "core/model/ObjectRef.h"
#include "core/services/spelling/TZuSpellThread.h"
#include "core/model/TUVAundoIndiciList.h"
#include "core/textengine/PageRenumbering.h"
#include "gui/composition/frames/FramePopup.h"
#include "gui/textengine/ITextBoxHost.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QMenu;

namespace quor {

class PictureStore;
class TUVAFrame;
class TUVApage;
class TUVAbox;
class TUVAoggetto;
class TUVAset;
class TZuSpellChecker;
class TZuSpellerDialog;

inline constexpr std::string_view kMapProblem = "Map problem.";
inline constexpr std::string_view kMapFreeProblem =
    "Free imprevisto di mappa cornici. Potrebbe essere possibile continuare normalmente.";
inline constexpr std::string_view kDeleteChildrenFirst = "You should delete children before!";
inline constexpr std::string_view kModifyAnotherFrame = "You should modify another frame before.";
inline constexpr std::string_view kSaveDeletedFrame =
    "Save deleted frame?\nIf you save, you shall reuse the page  in another frame set, or as a single page. If not, "
    "frame will be lost.";
inline constexpr std::string_view kNoMasterForMap = "Nessuna cornice \xe8 stata registrata come master per la mappa cornici!";

class TUVACustomFrameSet : public TUVAFramePanel, public ITextBoxHost, public IRegistryEntry {
    Q_OBJECT
public:
    explicit TUVACustomFrameSet(QWidget* parent = nullptr);
    ~TUVACustomFrameSet() override;

    // The hypertext shown; setting it shows no page.
    TUVAset* LinkedUVAset() const { return m_set; }
    void SetLinkedUVAset(TUVAset* set);
    // A frame set inside a page (a floating frame): the hypertext does not
    // call it when it drops its pages (the frame set around it does). Set
    // before linking.
    void SetNested(bool on) { m_nested = on; }
    bool Nested() const { return m_nested; }

    // The master page. -1 shows nothing. A number that names no page shows
    // nothing either and is reported by OnUnknownPage: the page editor never
    // makes pages; its host may have the document make one and show that.
    // Showing the page already shown only restores the focus.
    int MainPageNumber() const { return m_mainPage; }
    void SetMainPageNumber(int page);
    // Ends pending work (posted link activations and page changes included),
    // shows no page, empties the history, forgets the current control.
    void DropPages();
    // Stores every page shown (SaveOnExit or not) and shows them again.
    void CommitPages();

    // --- undo ---
    // Undo records name the frame set by its number in the hypertext's
    // registry and a page view by its number in the frame set's; both are
    // given on first use. Leaving the pages releases their records.
    int UndoSetNumber();
    int UndoViewNumber(TUVApage* view);
    TUVAundoIndiciList* SubRegistry() override { return &m_views; }
    // Storing the pages and showing them again (a save, a commit) keeps their
    // records: call BeginReentry before the pages are left and EndReentry
    // once they are shown; records then follow the pages' new numbers (or go,
    // for a frame that shows another page now).
    void BeginReentry();
    void EndReentry();

    bool SaveOnExit = false;
    bool ShowNested = true;
    bool AutoJump = true;
    bool ActivePreview = false;
    bool ShowBoundaries = true;
    bool Wrapper = false;
    bool AutoEngQuoteOn = false;
    // Anchor markers stay visible in read-only mode.
    bool AnchorPreview = false;
    // The hint of parameter markers (OnGetHint); unset: their description.
    std::function<QString(TUVAoggetto&)> OnGetHint;

    TUVAFrame* RootFrame() const { return m_root; }
    std::vector<TUVApage*> PageViews() const;
    // The page view of the last focused box, else the first page view.
    TUVApage* CurrentPageView() const;
    TUVAbox* CurrentBox() const;
    // Any page shown has unsaved changes.
    bool PageModified() const;
    // The frames were split, resized or loaded since the page was shown.
    bool FramesModified() const { return m_framesChanged; }
    bool Busy() const { return m_busy; }

    // History of visited pages.
    void PushHistory(int page) { m_history.push_back(page); }
    const std::vector<int>& History() const { return m_history; }
    // Shows the page on top of the history without removing it; returns the page shown.
    int HistoryShowTop();
    // Removes the top entry and shows that page when it still exists.
    int HistoryGoBack();

    // Both run after the current input event. A link value of a control of a
    // page (a box or an object) belongs to that page's working copy.
    void PostLinkActivation(QWidget* source, int link);
    void PostGoToPage(int page);

    // Frameset layouts: i32 4660, i32 58, the frame records. `pageMode` 0: a
    // page never stored writes -1; 1: every frame writes its page's index.
    // Without frames the error "Errore in salvataggio frames." is shown.
    bool SaveFrameLayout(std::vector<std::uint8_t>& out, int pageMode);
    // An empty stream changes nothing; a stream that is not a layout shows
    // "File format error!". Mode 1 takes the layout without its pages.
    bool LoadFrameLayout(std::span<const std::uint8_t> bytes, int mode);

    // Splits `frame` (edit mode): see TUVAFrame::Split; asking for the other
    // direction of a split frame shows the error "?".
    bool SplitFrame(TUVAFrame* frame, bool rows, int size);
    // Deletes a frame dragged shut (posted) or now.
    void PostDeleteFrame(TUVAFrame* frame);
    bool DeleteFrame(TUVAFrame* frame);

    // From frames and page views.
    void FramesChanged();
    void PageModifiedChanged(TUVApage* page);

    // --- spelling ---
    // The checker the boxes use (not owned; null: no spelling).
    TZuSpellChecker* LinkedSpellChecker() const { return m_speller; }
    void SetLinkedSpellChecker(TZuSpellChecker* checker);
    // Misspellings are marked while the author types (edit mode only).
    bool AutoSpellCheck = false;
    // The pause after the last edit before a background check starts (ms),
    // and the waits of the check itself.
    int SpellCheckDelay = 2000;
    TZuSpellThread::Pacing SpellPacing;
    // The spelling dialog shows its progress bar.
    bool SpellShowProgress = true;
    // Stops the background checks of every page shown (before the checker
    // closes or switches language).
    void StopSpellChecks();
    // Every page shown is checked again (the lists or the language changed).
    void RefreshSpellMarks();
    // No misspelling is shown any more (the live check was turned off).
    void ClearSpellMarks();
    // The interactive check of the page holding `box`, from a character on;
    // nothing unless the checker is open.
    void SpellCheckPage(TUVAbox* box, int paragraph, int index);
    // The page of the current box from its caret, or the page's start.
    void SpellCheckCurrentPage();
    // Every page in turn (deleted ones passed over), until the author closes
    // the dialog; then the page shown before comes back.
    void SpellCheckHypertext();
    // Runs the modal dialog (tests drive it themselves); unset: exec().
    std::function<void(TZuSpellerDialog&)> RunSpellerDialog;
    // The context menu of a misspelt word at (paragraph, index) of `box`:
    // suggestions, "&Ignore all", "&Add" and "&Spell check"; null when the
    // character is not marked misspelt.
    QMenu* MakeSpellingMenu(TUVAbox* box, int paragraph, int index);

    // --- the controls of objects ---
    // The pictures of the linked hypertext (shared with the frame sets of
    // floating frames inside this one).
    PictureStore* Pictures() const;
    void SetSharedPictures(PictureStore* pictures);
    // The last focused box or object.
    QWidget* CurrentControl() const { return m_currentControl; }
    // An object got the focus in edit mode (OnEditStart) or lost it (OnEditStop).
    void ControlEditStart(QWidget* control);
    void ControlEditStop(QWidget* control);
    // An object is the selection now (OnSelectionChange).
    void ObjectSelected(QWidget* control);
    // Double click on an object (OnProperties); a bitmap pasted on a picture (OnImageFromClip).
    void RaiseProperties(QWidget* control);
    void RaiseImageFromClip(QWidget* control);
    // "Copy background in clipboard": the background picture of the page in
    // the active frame as a bitmap; false when it has none.
    bool CopyBackgroundToClipboard();
    // The popup menu for `popup` (made on first use with the commands that
    // act on the control it is shown for); the host may add entries.
    QMenu* PopupMenu(FramePopup popup);
    // Shows that menu for `control` at a screen point; the menu's commands act
    // on that control (PopupControl) until another popup is shown.
    void ShowPopup(FramePopup popup, QWidget* control, const QPoint& globalPos);
    QWidget* PopupControl() const { return m_popupControl; }

    // --- search in the current page ---
    // stWholeWord | stMatchCase (TextFind.h), set by the search dialog
    // before each of its commands.
    int SearchOptions = 0;
    // The box finds resume in and replaces act on: the box of the last match
    // or selection, a table cell too, while it belongs to the current page
    // view (it need not have the focus); else that view's main box.
    TUVAbox* SearchBox() const;
    // The next occurrence of `word` after the selection of SearchBox, or
    // from the page start; it becomes the selection. False when none
    // (the caret then stands at the start of the main box's last own paragraph).
    bool FindNext(std::string_view word);
    bool FindFromPageStart(std::string_view word);
    // Replaces the selection of SearchBox (within one paragraph) by `text`;
    // an empty text deletes it. The replacement stays selected, so the next
    // find resumes after it. False in read-only mode or without a selection.
    bool ReplaceFound(std::string_view text);
    // Makes `page` the main page and highlights the first occurrence of
    // `word` in it; false when the page is not shown or holds no occurrence.
    bool ShowPageWithWord(int page, std::string_view word);

    // ITextBoxHost
    void SelectionChanged(TUVAbox* box) override;
    void CaretMoved(TUVAbox* box) override;
    void RulerPosChanged(TUVAbox* box) override;
    void DoLink(TUVAbox* box, int link) override;
    void DropFiles(TUVAbox* box, const QStringList& files) override;
    void OpenHypertextFiles(TUVAbox* box, const QStringList& files) override;
    void ImageFromClip(TUVAbox* box) override;
    void StylesAdded(TUVAbox* box) override;
    void Clicked(TUVAbox* box) override;
    void RememberBox(TUVAbox* box) override;
    void Popup(TUVAbox* box, BoxPopup popup, const QPoint& globalPos) override;
    bool Enabled() const override { return isEnabled(); }
    bool AutoEngQuote() const override { return AutoEngQuoteOn; }
    bool IsWrapper() const override { return Wrapper; }
    int LinkKind(int link) const override;
    QString LinkDescription(int link) const override;

    void SetReadOnly(bool on) override;

signals:
    void OnEditStart(QWidget* control);
    void OnEditStop(QWidget* control);
    void OnSelectionChange(QWidget* control);
    // Any move of a box's caret or selection (see ITextBoxHost::CaretMoved).
    void OnCaretMoved(QWidget* control);
    void OnRulerPosChanged(QWidget* control);
    void OnProperties(QWidget* control);
    void OnImageFromClip(QWidget* control);
    // Pasted text brought paragraph styles the hypertext did not have.
    void OnAddStyle();
    // `link` belongs to the document or to the source page's working copy; it
    // is valid during the call only.
    void OnDoLink(QWidget* source, TUVAoggetto* link);
    void OnClickFrame(TUVAFrame* frame);
    void OnPageChanged();
    void OnFrameSetChanged();
    void OnDropFile(const QStringList& files, TUVAbox* box);
    // SetMainPageNumber was given `page`, which names no page of the document;
    // nothing is shown.
    void OnUnknownPage(int page);

protected:
    std::vector<TUVAFrame*> ChildFrames() const override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LeavePage();
    void WriteBackFrameMap(int masterIndex);
    void ShowRoot(TUVAFrame* root);
    void FollowLink(QWidget* source, int link, TUVApage* page);
    TUVApage* PageOfBox(const TUVAbox* box) const;
    void FocusCurrent();
    void StartAutoAdvance(int page);

    void FillPopup(FramePopup popup, QMenu& menu);
    bool PageViewsContain(const TUVApage* page) const;

    // Runs the dialog over one page view; false when the author closed it.
    bool RunSpeller(TUVApage* page, bool hypertextMode);
    void ReleaseUndoViews();

    struct HeldView {
        int number;
        PageNumbers stored;
    };
    TUVAundoIndiciList m_views;
    int m_undoNumber = -1;
    bool m_reentry = false;
    std::vector<HeldView> m_held;
    int m_reentryNext = 0;

    TUVAset* m_set = nullptr;
    TZuSpellChecker* m_speller = nullptr;
    bool m_nested = false;
    std::unique_ptr<PictureStore> m_pictures;
    PictureStore* m_sharedPictures = nullptr;
    QPointer<QWidget> m_currentControl;
    QPointer<QWidget> m_popupControl;
    std::map<FramePopup, QMenu*> m_popups;
    int m_mainPage = -1;
    TUVAFrame* m_root = nullptr;
    QPointer<TUVAbox> m_currentBox;
    std::vector<int> m_history;
    bool m_framesChanged = false;
    bool m_busy = false;
    // Counts DropPages calls: work posted before one is dropped, not done.
    unsigned m_generation = 0;
    QTimer m_autoAdvance;
    int m_autoAdvanceTarget = -1;
};

} // namespace quor
