// TUVACustomFrameSet.h: the page editor: the root frame, the linked hypertext,
// the master page and its frame map, the history of visited pages, and the
// events through which everything that happens is published. Boxes report to
// it (ITextBoxHost); it never calls the main window.
#pragma once

#include "gui/composition/frames/TUVAFramePanel.h"
#include "core/model/ObjectRef.h"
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
#include <vector>

class QMenu;

namespace quor {

class PictureStore;
class TUVAFrame;
class TUVApage;
class TUVAbox;
class TUVAoggetto;
class TUVAset;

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
    // The popup menu for `popup` (made on first use with the commands that
    // act on the control it is shown for); the host may add entries.
    QMenu* PopupMenu(FramePopup popup);
    // Shows that menu for `control` at a screen point; the menu's commands act
    // on that control (PopupControl) until another popup is shown.
    void ShowPopup(FramePopup popup, QWidget* control, const QPoint& globalPos);
    QWidget* PopupControl() const { return m_popupControl; }

    // ITextBoxHost
    void SelectionChanged(TUVAbox* box) override;
    void CaretMoved(TUVAbox* box) override;
    void RulerPosChanged(TUVAbox* box) override;
    void DoLink(TUVAbox* box, int link) override;
    void DropFiles(TUVAbox* box, const QStringList& files) override;
    void OpenHypertextFiles(TUVAbox* box, const QStringList& files) override;
    void ImageFromClip(TUVAbox* box) override;
    void Clicked(TUVAbox* box) override;
    void RememberBox(TUVAbox* box) override;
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
