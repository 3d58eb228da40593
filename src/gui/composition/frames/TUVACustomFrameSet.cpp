// TUVACustomFrameSet.cpp: showing pages and their frames, following links,
// the history, frameset layouts, and the events of the page editor.
#include "gui/composition/frames/TUVACustomFrameSet.h"

#include "gui/base/ScreenText.h"
#include "core/composition/frames/FrameLayoutFile.h"
#include "gui/composition/frames/ClipboardPicture.h"
#include "gui/composition/frames/TUVAFrame.h"
#include "gui/composition/frames/TUVApage.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/FrameMapRecord.h"
#include "core/model/records/SpecialLinkRecord.h"
#include "core/model/pictures/PictureStore.h"
#include "gui/composition/objects/TZarVisual.h"
#include "gui/textengine/TUVAbox.h"

#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace quor {

namespace {
// The map record field holding the size of one frame record. It is written with the map bytes and
// passed back when the map is read.
constexpr std::size_t kFrameRecordSizeField = records::FrameMapRecord::kFrameRecordSize;
}

TUVACustomFrameSet::TUVACustomFrameSet(QWidget* parent) : TUVAFramePanel(parent)
{
    setObjectName(QStringLiteral("UVACustomFrameSet"));
    setFocusPolicy(Qt::StrongFocus);
    m_autoAdvance.setSingleShot(true);
    // When the single-shot timer fires, the current page goes onto the history and the target is
    // followed as a link from the frame set itself, with no page view.
    connect(&m_autoAdvance, &QTimer::timeout, this, [this] {
        // A target of -1 means StartAutoAdvance found no next slide.
        if (m_autoAdvanceTarget < 0)
            return;
        PushHistory(m_mainPage);
        FollowLink(this, m_autoAdvanceTarget, nullptr);
    });
}

TUVACustomFrameSet::~TUVACustomFrameSet()
{
    // Only a non-nested frame set installs the document's OnDropPages hook, so only it clears the
    // hook.
    if (m_set && m_set->OnDropPages && !m_nested)
        m_set->OnDropPages = nullptr;
    // The undo steps of this frame set are released. The registry entry is removed only if it
    // still names this editor.
    if (m_set && m_undoNumber >= 0) {
        m_set->UndoList().ReleaseFrameSet(m_undoNumber);
        if (m_set->EditorRegistry().Get(m_undoNumber) == this)
            m_set->EditorRegistry().Remove(m_undoNumber);
    }
    // On destruction, pages are discarded, not stored.
    if (m_root) {
        for (TUVApage* p : PageViews())
            p->DiscardPage();
    }
}

void TUVACustomFrameSet::SetLinkedUVAset(TUVAset* set)
{
    // The pages of the old document are dropped before the switch, so nothing of it stays shown.
    DropPages();
    if (m_set && !m_nested)
        m_set->OnDropPages = nullptr;
    if (m_set && m_undoNumber >= 0 && m_set->EditorRegistry().Get(m_undoNumber) == this)
        m_set->EditorRegistry().Remove(m_undoNumber);
    m_undoNumber = -1;
    // A new picture store of its own is made for the new document. A shared store, if one was set,
    // still wins in Pictures().
    m_pictures.reset();
    m_set = set;
    if (m_set) {
        // Nested frame sets leave the document's OnDropPages hook to the outer one.
        if (!m_nested)
            m_set->OnDropPages = [this] { DropPages(); };
        m_pictures = std::make_unique<PictureStore>(*m_set);
    }
}

PictureStore* TUVACustomFrameSet::Pictures() const
{
    // A store set by SetSharedPictures takes precedence over this frame set's own store.
    return m_sharedPictures ? m_sharedPictures : m_pictures.get();
}

void TUVACustomFrameSet::SetSharedPictures(PictureStore* pictures)
{
    m_sharedPictures = pictures;
}

std::vector<TUVAFrame*> TUVACustomFrameSet::ChildFrames() const
{
    // Only the root frame is returned; the deeper frames are reached through it.
    if (m_root)
        return {m_root};
    return {};
}

std::vector<TUVApage*> TUVACustomFrameSet::PageViews() const
{
    std::vector<TUVApage*> out;
    if (!m_root)
        return out;
    std::vector<TUVAFrame*> leaves;
    // Views come in CollectLeaves order, and leaves without a page are skipped. LeavePage and
    // EndReentry match held records to views by this order.
    m_root->CollectLeaves(leaves);
    for (TUVAFrame* f : leaves)
        if (f->Page())
            out.push_back(f->Page());
    return out;
}

TUVApage* TUVACustomFrameSet::PageOfBox(const TUVAbox* box) const
{
    if (!box)
        return nullptr;
    for (TUVApage* p : PageViews())
        if (p->Box() == box)
            return p;
    return nullptr;
}

TUVApage* TUVACustomFrameSet::CurrentPageView() const
{
    // Order of choice: the page of the current box, then the main page's view, then the first
    // view.
    if (TUVApage* p = PageOfBox(m_currentBox))
        return p;
    const auto views = PageViews();
    // The master page's own view, else the first one.
    for (TUVApage* p : views)
        if (p->PageIndex() == m_mainPage)
            return p;
    return views.empty() ? nullptr : views.front();
}

TUVAbox* TUVACustomFrameSet::CurrentBox() const
{
    TUVApage* p = CurrentPageView();
    return p ? p->Box() : nullptr;
}

bool TUVACustomFrameSet::PageModified() const
{
    for (TUVApage* p : PageViews())
        if (p->Modified())
            return true;
    // Also true when only the frame layout changed and no page did.
    return m_framesChanged;
}

void TUVACustomFrameSet::DropPages()
{
    // Bumping the generation makes link, go-to-page and delete calls posted before this point
    // ignore themselves when they run.
    ++m_generation;
    m_autoAdvance.stop();
    // A save reloads the document between storing the pages and showing them
    // again: their undo steps wait for them.
    if (!m_reentry) {
        m_held.clear();
        ReleaseUndoViews();
    }
    if (m_root) {
        for (TUVApage* p : PageViews())
            p->DiscardPage();
        m_root->hide();
        m_root->setParent(nullptr);
        // deleteLater defers destruction to the event loop, so code already running inside the
        // frames finishes first.
        m_root->deleteLater();
        m_root = nullptr;
    }
    // A main page of -1 means no page is shown. The history and every current pointer go with it.
    m_mainPage = -1;
    m_history.clear();
    m_currentBox = nullptr;
    m_currentControl = nullptr;
    m_popupControl = nullptr;
    m_framesChanged = false;
}

void TUVACustomFrameSet::LeavePage()
{
    m_autoAdvance.stop();
    if (!m_root)
        return;
    const auto views = PageViews();
    for (TUVApage* p : views) {
        // SaveOnExit decides whether each page is stored or discarded.
        if (SaveOnExit)
            p->StorePage();
        else
            p->DiscardPage();
    }
    if (m_reentry) {
        // The pages come back: their records wait for the new numbers.
        m_held.clear();
        // Each view's undo number and stored numbers are kept by position. m_reentryNext keeps the
        // highest next number, so views opened again reserve numbers past it.
        for (TUVApage* p : views) {
            const int number = m_views.NumberOf(p);
            m_held.push_back(HeldView{number, p->StoredNumbers()});
            m_reentryNext = std::max(m_reentryNext, p->StoredNumbers().nextNumber);
            if (number >= 0)
                m_views.Remove(number);
        }
    } else {
        ReleaseUndoViews();
    }
    // The frame map is written while m_root still holds the layout, after the pages are stored.
    if (SaveOnExit && m_framesChanged && m_set)
        WriteBackFrameMap(m_mainPage);
    // Nothing of the document stays with the frames that go later.
    for (TUVApage* p : views)
        p->DiscardPage();
    m_root->hide();
    m_root->setParent(nullptr);
    m_root->deleteLater();
    m_root = nullptr;
    m_currentBox = nullptr;
    m_currentControl = nullptr;
    m_popupControl = nullptr;
    m_framesChanged = false;
}

void TUVACustomFrameSet::WriteBackFrameMap(int masterIndex)
{
    TUVAoggetto* master = m_set->GetPage(masterIndex);
    if (!master) {
        m_set->Messages().Error(kNoMasterForMap);
        return;
    }
    TUVAoggetto* map = m_set->GetPageFrameSet(masterIndex);
    // For a single leaf, an existing map is cleared and the master's frame hosting is set to -1.
    // No map is written.
    if (m_root->IsLeaf()) {
        if (map) {
            map->Clear();   // leaves a deleted placeholder
            if (!map->IsDeleted())
                m_set->Messages().Information(kMapFreeProblem);
            master->SetI32(page::kFrameHosting, -1);
            m_set->SetModified(true);
        }
        return;
    }
    // Frame ids are numbered from 1 as the tree is converted, here in mode 1.
    int nextId = 1;
    const auto tree = m_root->ToNonVis(1, nextId);
    if (!map) {
        // A new map is created cleared, marked in use and registered. If registration fails, the
        // master is left unchanged.
        auto obj = TUVAoggetto::CreateCleared(m_set, mappaFrame);
        obj->MarkInUse();
        map = m_set->Register(std::move(obj));
        if (!map)
            return;
    }
    map->SetContentBytes(tree->MapBytes());
    // The record size is stored next to the bytes, and ReadMap takes it back when the map is read.
    map->SetI32(kFrameRecordSizeField, FrameRecord::kSize);
    master->SetI32(page::kFrameHosting, map->Index());
    m_set->SetModified(true);
}

void TUVACustomFrameSet::ShowRoot(TUVAFrame* root)
{
    m_root = root;
    // The root fills the whole panel. Its children are laid out only after it is shown.
    root->setGeometry(rect());
    root->show();
    root->LayoutChildren();
}

void TUVACustomFrameSet::SetMainPageNumber(int page)
{
    // m_busy refuses nested calls while a page switch is under way, for example a link followed
    // from inside OpenPage.
    if (m_busy)
        return;
    // When the same page is already shown, the call only refocuses.
    if (page == m_mainPage && m_root) {
        FocusCurrent();
        return;
    }
    m_busy = true;
    // The old page is left before any check, so a page of -1 or a missing page leaves nothing
    // shown.
    LeavePage();
    m_mainPage = -1;
    if (page < 0 || !m_set) {
        m_busy = false;
        return;
    }
    if (!m_set->GetPage(page)) {
        // Only the document makes pages: the host hears of the number.
        m_busy = false;
        // The signal is emitted after m_busy is reset, so the host may call back into
        // SetMainPageNumber.
        emit OnUnknownPage(page);
        return;
    }

    auto* root = new TUVAFrame(this, this, this);
    root->CopyViewProperties(*this);
    bool framed = false;
    // A frame map is used only with ShowNested. An empty or unreadable map, or one with a single
    // leaf, warns and falls back to one frame.
    if (ShowNested) {
        if (TUVAoggetto* map = m_set->GetPageFrameSet(page)) {
            const std::vector<std::uint8_t>* bytes = map->Content() ? map->Content()->Bytes() : nullptr;
            std::unique_ptr<TNonVisCornice> tree;
            if (bytes && !bytes->empty())
                tree = TNonVisCornice::ReadMap(*bytes, map->I32(kFrameRecordSizeField));
            if (tree && !tree->IsLeaf()) {
                root->BuildFrom(*tree);
                framed = true;
            } else {
                m_set->Messages().Warning(kMapProblem);
            }
        }
    }
    if (!framed) {
        // The fallback is one borderless frame named after the page and showing it.
        FrameRecord r;
        r.name = PageFrameName(page);
        r.page = page;
        r.border = 0;
        TNonVisCornice single;
        single.record = r;
        root->BuildFrom(single);
    }
    root->SetBars(ShowNested ? BarMode::Both : BarMode::None);
    root->CreatePageViews();
    ShowRoot(root);
    std::vector<TUVAFrame*> leaves;
    root->CollectLeaves(leaves);
    for (TUVAFrame* leaf : leaves) {
        const std::int32_t ref = leaf->Record().page;
        // Only references of kind testoHtml open a page; any other leaf opens with -1.
        const int index = (ref >= 0 && RefKind(ref) == testoHtml) ? RefIndex(ref) : -1;
        // During reentry, each view reserves numbers above those held, so fresh numbers do not
        // collide with them.
        if (m_reentry)
            leaf->Page()->ReserveNumbers(m_reentryNext);
        leaf->Page()->OpenPage(index);
        leaf->Page()->SetReadOnly(ReadOnly());
        if (TUVAbox* box = leaf->Page()->Box()) {
            box->OnEditStart = [this](TDragCustomControl* c) { emit OnEditStart(c); };
            box->OnEditStop = [this](TDragCustomControl* c) { emit OnEditStop(c); };
        }
    }
    // The main page is set only after every view is open. The layout was just loaded, so it counts
    // as unchanged.
    m_mainPage = page;
    m_framesChanged = false;
    m_busy = false;
    emit OnPageChanged();
    FocusCurrent();
    StartAutoAdvance(page);
}

void TUVACustomFrameSet::CommitPages()
{
    const int page = m_mainPage;
    if (page < 0)
        return;
    // Keep the caret where it was.
    int para = -1, index = 0;
    if (TUVAbox* box = CurrentBox()) {
        para = box->Editor().Caret().paragraph;
        index = box->Editor().Caret().index;
    }
    const bool keep = SaveOnExit;
    // The reload goes through SetMainPageNumber twice, so the history is copied here and put back
    // afterwards.
    const auto history = m_history;
    // Leaving must store the pages for the reload. The caller's SaveOnExit is restored afterwards.
    SaveOnExit = true;
    BeginReentry();
    // Passing -1 first keeps the second call from stopping early at "same page already shown".
    SetMainPageNumber(-1);
    SetMainPageNumber(page);
    EndReentry();
    SaveOnExit = keep;
    m_history = history;
    // The caret returns only if its paragraph still exists in the reloaded box.
    if (TUVAbox* box = CurrentBox(); box && para >= 0 && para < box->Model().Count()) {
        box->Editor().SetCaret(para, index);
        box->UpdateCaretRect();
    }
}

int TUVACustomFrameSet::UndoSetNumber()
{
    if (!m_set)
        return -1;
    // A number is registered again when there is none, or when the registry entry now names
    // another editor.
    if (m_undoNumber < 0 || m_set->EditorRegistry().Get(m_undoNumber) != this)
        m_undoNumber = m_set->EditorRegistry().Add(this);
    return m_undoNumber;
}

int TUVACustomFrameSet::UndoViewNumber(TUVApage* view)
{
    if (!view)
        return -1;
    const int number = m_views.NumberOf(view);
    // A view is numbered on first request and keeps that number afterwards.
    return number >= 0 ? number : m_views.Add(view);
}

void TUVACustomFrameSet::ReleaseUndoViews()
{
    if (m_set && m_undoNumber >= 0)
        m_set->UndoList().ReleaseFrameSet(m_undoNumber);
    m_views.Clear();
    m_reentryNext = 0;
}

void TUVACustomFrameSet::BeginReentry()
{
    m_reentry = true;
    m_held.clear();
    m_reentryNext = 0;
}

void TUVACustomFrameSet::EndReentry()
{
    if (!m_reentry)
        return;
    m_reentry = false;
    const auto views = PageViews();
    // held[i] is paired with views[i], relying on the views coming back in the order LeavePage saw
    // them.
    for (std::size_t i = 0; i < m_held.size(); ++i) {
        const HeldView& held = m_held[i];
        if (held.number < 0 || !m_set)
            continue;
        TUVApage* view = i < views.size() ? views[i] : nullptr;
        RefTranslation links, controls;
        int page = -1;
        // Records follow a page shown again in the same frame; any other go
        // (empty maps renumber nothing).
        if (view && view->IsOpen() && held.stored.valid) {
            const PageNumbers now = view->OpenedNumbers();
            // A stored page of -1 counts as a match.
            if (held.stored.page == now.page || held.stored.page < 0) {
                PageRenumbering::Maps(held.stored, now, links, controls);
                page = now.page;
                // The view takes back its held number if it has none yet.
                if (m_views.NumberOf(view) < 0)
                    m_views.Put(held.number, view);
            }
        }
        // Renumber runs for every held number. When the number does not belong to this view, it
        // gets page -1 and empty maps.
        if (m_views.Get(held.number) != view)
            links = controls = RefTranslation{};
        if (m_undoNumber >= 0)
            m_set->UndoList().Renumber(m_undoNumber, held.number, page, links, controls);
    }
    m_held.clear();
    m_reentryNext = 0;
}

void TUVACustomFrameSet::FocusCurrent()
{
    // Only a visible box takes focus.
    if (TUVAbox* box = CurrentBox(); box && box->isVisible())
        box->setFocus();
}

void TUVACustomFrameSet::StartAutoAdvance(int page)
{
    m_autoAdvance.stop();
    m_autoAdvanceTarget = -1;
    // Only a read-only frame set in active preview advances on its own.
    if (!ReadOnly() || !ActivePreview || !m_set)
        return;
    const TUVAtesto* p = m_set->GetPage(page);
    if (!p)
        return;
    const std::int32_t next = p->I32(page::kNextSlide);
    // The next-slide reference must be a testoHtml reference to an existing page.
    if (next < 0 || RefKind(next) != testoHtml || !m_set->GetPage(RefIndex(next)))
        return;
    // The delay is in seconds, with a floor of 100 ms. For example, 0 gives 100 ms and 3 gives
    // 3000 ms.
    int interval = p->I16(page::kSlideDelay) * 1000;
    if (interval < 100)
        interval = 100;
    m_autoAdvanceTarget = RefIndex(next);
    m_autoAdvance.start(interval);
}

void TUVACustomFrameSet::SetReadOnly(bool on)
{
    // The panel and every page view follow. Turning read-only on may start auto-advance; turning
    // it off stops it.
    TUVAFramePanel::SetReadOnly(on);
    for (TUVApage* p : PageViews())
        p->SetReadOnly(on);
    if (on)
        StartAutoAdvance(m_mainPage);
    else
        m_autoAdvance.stop();
}

int TUVACustomFrameSet::HistoryShowTop()
{
    m_autoAdvance.stop();
    // Shows the top of the history without popping it.
    if (!m_history.empty())
        SetMainPageNumber(m_history.back());
    return m_mainPage;
}

int TUVACustomFrameSet::HistoryGoBack()
{
    m_autoAdvance.stop();
    if (!m_history.empty()) {
        const int page = m_history.back();
        m_history.pop_back();
        // The entry is popped even when its page no longer exists; the main page then stays as it
        // was.
        if (m_set && m_set->GetPage(page))
            SetMainPageNumber(page);
    }
    return m_mainPage;
}

void TUVACustomFrameSet::PostLinkActivation(QWidget* source, int link)
{
    // A QPointer, so a source deleted before the queued call runs becomes null, and the frame set
    // stands in as the source.
    QPointer<QWidget> src(source);
    QMetaObject::invokeMethod(
        this,
        [this, src, link, generation = m_generation] {
            if (generation != m_generation)
                return;   // the pages it came from were dropped
            QWidget* s = src.data();
            // The page view the source stands in (a box, a cell or an object).
            TUVApage* page = nullptr;
            for (QWidget* w = s; w && !page; w = w->parentWidget())
                page = qobject_cast<TUVApage*>(w);
            // A page view no longer among the current views is ignored, so the link is looked up
            // in the document instead.
            if (page && !PageViewsContain(page))
                page = nullptr;
            FollowLink(s ? s : this, link, page);
        },
        Qt::QueuedConnection);
}

void TUVACustomFrameSet::PostGoToPage(int page)
{
    QMetaObject::invokeMethod(
        this,
        [this, page, generation = m_generation] {
            if (generation == m_generation)
                SetMainPageNumber(page < 0 ? m_mainPage : page);
        },
        Qt::QueuedConnection);
}

void TUVACustomFrameSet::FollowLink(QWidget* source, int link, TUVApage* page)
{
    // Links arriving during a page switch are ignored.
    if (!m_set || m_busy)
        return;
    // With a page view, the link is resolved through that view; without one, it is resolved as a
    // document reference.
    TUVAoggetto* obj = page ? page->LinkObject(link) : m_set->GetObjectByRef(link);
    if (!obj || obj->IsDeleted())
        return;
    // A copy outlives the working copy the link may belong to.
    auto kept = TUVAoggetto::CreateOfKind(m_set, obj->Kind());
    kept->Assign(*obj);
    kept->SetIndex(obj->Index());
    int target = -1;
    bool jump = false;
    // A plain page link jumps only with AutoJump on and a source other than the frame set itself.
    if (obj->Kind() == testoHtml && AutoJump && source != this) {
        target = obj->Index();
        jump = target >= 0;
    } else if (obj->Kind() == speclink && AutoJump) {
        // Previous and next are taken relative to the page the link came from, or else the main
        // page.
        const int sourcePage = page ? page->PageIndex() : m_mainPage;
        switch (obj->SubKind()) {
        case records::SpecialLinkRecord::kJump: {
            const std::int32_t ref = obj->I32(records::SpecialLinkRecord::kTarget);
            if (ref >= 0 && RefKind(ref) == testoHtml)
                target = RefIndex(ref);
            break;
        }
        case records::SpecialLinkRecord::kPreviousPage: target = m_set->PreviousPage(sourcePage); break;
        case records::SpecialLinkRecord::kNextPage: target = m_set->NextPage(sourcePage); break;
        default: break;
        }
        // Only targets from 1 to 0xFFFFFF jump, so -1 and 0 never do.
        jump = target >= 1 && target <= 0xFFFFFF;
    }
    if (jump) {
        PushHistory(m_mainPage);
        SetMainPageNumber(target);
    }
    // OnDoLink fires whether or not a jump happened. The copy is freed when this method returns,
    // so it lives only through the emit.
    emit OnDoLink(source, kept.get());
}

bool TUVACustomFrameSet::SaveFrameLayout(std::vector<std::uint8_t>& out, int pageMode)
{
    if (!m_root) {
        if (m_set)
            m_set->Messages().Error(kFrameSaveError);
        return false;
    }
    int nextId = 1;
    // Frame ids are numbered from 1, and pageMode is passed through to the conversion.
    out = FrameLayoutFile::Write(*m_root->ToNonVis(pageMode, nextId));
    return true;
}

bool TUVACustomFrameSet::LoadFrameLayout(std::span<const std::uint8_t> bytes, int mode)
{
    FrameLayoutRead r = FrameLayoutFile::Read(bytes);
    // Empty input fails silently; a parse error is reported to the user.
    if (r.empty)
        return false;
    if (!r.root) {
        if (m_set)
            m_set->Messages().Error(r.error);
        return false;
    }
    // Mode 1 clears every leaf's page, so the layout loads without pages.
    if (mode == 1) {
        for (TNonVisCornice* leaf : r.root->Leaves())
            leaf->record.page = -1;
    }
    // The master page stays in the root's place when the layout has a single frame.
    if (r.root->IsLeaf())
        r.root->record.page = m_mainPage;
    const int master = m_mainPage;
    // The old pages are stored (if SaveOnExit) and discarded before the root is replaced. Unlike
    // LeavePage, undo views are kept and the main page number stays.
    for (TUVApage* p : PageViews()) {
        if (SaveOnExit)
            p->StorePage();
        p->DiscardPage();
    }
    if (m_root) {
        m_root->hide();
        m_root->setParent(nullptr);
        m_root->deleteLater();
        m_root = nullptr;
    }
    auto* root = new TUVAFrame(this, this, this);
    root->CopyViewProperties(*this);
    root->BuildFrom(*r.root);
    root->SetBars(ShowNested ? BarMode::Both : BarMode::None);
    root->CreatePageViews();
    ShowRoot(root);
    std::vector<TUVAFrame*> leaves;
    root->CollectLeaves(leaves);
    for (TUVAFrame* leaf : leaves) {
        const std::int32_t ref = leaf->Record().page;
        leaf->Page()->OpenPage(ref >= 0 && RefKind(ref) == testoHtml ? RefIndex(ref) : -1);
    }
    m_mainPage = master;
    // Marking the frames changed makes LeavePage write the map back when SaveOnExit is set.
    FramesChanged();
    return true;
}

bool TUVACustomFrameSet::SplitFrame(TUVAFrame* frame, bool rows, int size)
{
    if (!frame || ReadOnly() || !m_set)
        return false;
    if (!frame->Split(rows, size)) {
        m_set->Messages().Error("?");
        return false;
    }
    // A split creates new page views, so the edit handlers are attached again on every box.
    for (TUVApage* p : PageViews()) {
        if (TUVAbox* box = p->Box()) {
            box->OnEditStart = [this](TDragCustomControl* c) { emit OnEditStart(c); };
            box->OnEditStop = [this](TDragCustomControl* c) { emit OnEditStop(c); };
        }
    }
    FocusCurrent();
    FramesChanged();
    return true;
}

void TUVACustomFrameSet::PostDeleteFrame(TUVAFrame* frame)
{
    // If the frame is deleted before the queued call runs, the pointer becomes null and the delete
    // is skipped.
    QPointer<TUVAFrame> f(frame);
    QMetaObject::invokeMethod(
        this,
        [this, f, generation = m_generation] {
            if (f && generation == m_generation)
                DeleteFrame(f);
        },
        Qt::QueuedConnection);
}

bool TUVACustomFrameSet::DeleteFrame(TUVAFrame* frame)
{
    TUVAFrame* parent = frame ? frame->ParentFrame() : nullptr;
    if (!parent || !m_set)
        return false;
    // Instead of deleting, this shrinks the frame to 60 pixels, tells the user why, and returns
    // false.
    auto keepSmall = [this](TUVAFrame* f, std::string_view message) {
        f->Record().sizeKind = fsPixels;
        f->Record().pixels = 60;
        f->resize(60, 60);
        f->ParentFrame()->LayoutChildren();
        m_set->Messages().Information(message);
        return false;
    };
    // A frame that still has children is only shrunk.
    if (!frame->IsLeaf())
        return keepSmall(frame, kDeleteChildrenFirst);
    const auto& siblings = parent->Children();
    // A leaf whose only sibling has children is kept small instead of being removed.
    if (siblings.size() == 2) {
        TUVAFrame* other = siblings[0] == frame ? siblings[1] : siblings[0];
        if (!other->IsLeaf())
            return keepSmall(frame, kModifyAnotherFrame);
    }
    // A page that is not new is always stored. A new modified page is stored only if the user
    // agrees. Either way the page is discarded.
    if (TUVApage* page = frame->Page()) {
        if (!page->IsNewPage())
            page->StorePage();
        else if (page->Modified() && m_set->Messages().AskYesNo(kSaveDeletedFrame))
            page->StorePage();
        page->DiscardPage();
    }
    // The current box is forgotten if it lies inside the removed frame, so CurrentPageView falls
    // back to another view.
    if (m_currentBox && frame->isAncestorOf(m_currentBox))
        m_currentBox = nullptr;
    parent->RemoveChild(frame);
    FocusCurrent();
    FramesChanged();
    return true;
}

void TUVACustomFrameSet::FramesChanged()
{
    m_framesChanged = true;
    emit OnFrameSetChanged();
}

void TUVACustomFrameSet::PageModifiedChanged(TUVApage* page)
{
    emit OnSelectionChange(page ? static_cast<QWidget*>(page->Box()) : nullptr);
}

void TUVACustomFrameSet::SelectionChanged(TUVAbox* box)
{
    // A null box keeps the current box, but the signal still fires.
    if (box) {
        m_currentBox = box;
        m_currentControl = box;
    }
    emit OnSelectionChange(box);
}

// ---- the controls of objects ----

bool TUVACustomFrameSet::PageViewsContain(const TUVApage* page) const
{
    for (TUVApage* p : PageViews())
        if (p == page)
            return true;
    return false;
}

void TUVACustomFrameSet::ControlEditStart(QWidget* control)
{
    m_currentControl = control;
    emit OnEditStart(control);
}

void TUVACustomFrameSet::ControlEditStop(QWidget* control)
{
    emit OnEditStop(control);
}

void TUVACustomFrameSet::ObjectSelected(QWidget* control)
{
    if (control)
        m_currentControl = control;
    emit OnSelectionChange(control);
}

void TUVACustomFrameSet::RaiseProperties(QWidget* control)
{
    emit OnProperties(control);
}

void TUVACustomFrameSet::RaiseImageFromClip(QWidget* control)
{
    emit OnImageFromClip(control);
}

bool TUVACustomFrameSet::CopyBackgroundToClipboard()
{
    TUVApage* page = CurrentPageView();
    return page && ClipboardPicture::CopyBackground(*page);
}

QMenu* TUVACustomFrameSet::PopupMenu(FramePopup popup)
{
    // One menu is built per kind and cached, with the frame set as its parent.
    auto it = m_popups.find(popup);
    if (it != m_popups.end())
        return it->second;
    auto* menu = new QMenu(this);
    FillPopup(popup, *menu);
    m_popups[popup] = menu;
    return menu;
}

void TUVACustomFrameSet::ShowPopup(FramePopup popup, QWidget* control, const QPoint& globalPos)
{
    // Actions read the remembered control when triggered, so one cached menu serves any control.
    m_popupControl = control;
    QMenu* menu = PopupMenu(popup);
    // An empty menu, as for Inactive, is not shown.
    if (!menu->isEmpty())
        menu->popup(globalPos);
}

void TUVACustomFrameSet::FillPopup(FramePopup popup, QMenu& menu)
{
    auto visual = [this] { return qobject_cast<TZarVisual*>(m_popupControl.data()); };
    if (popup == FramePopup::Inactive)
        return;
    QAction* properties = menu.addAction(tr("&Properties..."));
    properties->setObjectName(QStringLiteral("ObjectProperties"));
    connect(properties, &QAction::triggered, this, [this] {
        if (m_popupControl)
            RaiseProperties(m_popupControl);
    });
    QAction* copy = menu.addAction(tr("&Copy"));
    copy->setObjectName(QStringLiteral("ObjectCopy"));
    connect(copy, &QAction::triggered, this, [visual] {
        TZarVisual* v = visual();
        // Copies only when the control allows it and the character it stands in is selected; the
        // box then copies that selection.
        if (v && v->CanCopy() && v->SelectCharacter())
            v->Box()->CopyToClipboard();
    });
}

void TUVACustomFrameSet::CaretMoved(TUVAbox* box)
{
    emit OnCaretMoved(box);
}

void TUVACustomFrameSet::RulerPosChanged(TUVAbox* box)
{
    emit OnRulerPosChanged(box);
}

void TUVACustomFrameSet::DoLink(TUVAbox* box, int link)
{
    if (!isEnabled())
        return;
    // The link is followed from the event loop after this call returns, and only while the same
    // pages are shown.
    PostLinkActivation(box, link);
}

void TUVACustomFrameSet::DropFiles(TUVAbox* box, const QStringList& files)
{
    // In wrapper mode, dropped files raise no signal.
    if (!Wrapper)
        emit OnDropFile(files, box);
}

void TUVACustomFrameSet::OpenHypertextFiles(TUVAbox* box, const QStringList& files)
{
    // Opened files are sent with no box, unlike files dropped into a box.
    if (!Wrapper)
        emit OnDropFile(files, nullptr);
}

void TUVACustomFrameSet::ImageFromClip(TUVAbox* box)
{
    emit OnImageFromClip(box);
}

void TUVACustomFrameSet::StylesAdded(TUVAbox*)
{
    emit OnAddStyle();
}

void TUVACustomFrameSet::Clicked(TUVAbox* box)
{
    if (box)
        m_currentBox = box;
}

void TUVACustomFrameSet::RememberBox(TUVAbox* box)
{
    // The previous box's selection is cleared and repainted when another box becomes current.
    if (m_currentBox && m_currentBox != box) {
        m_currentBox->Editor().ClearSelection();
        m_currentBox->update();
    }
    m_currentBox = box;
}

int TUVACustomFrameSet::LinkKind(int link) const
{
    TUVApage* p = CurrentPageView();
    const TUVAoggetto* o = p ? p->LinkObject(link) : nullptr;
    return o ? o->Kind() : -1;
}

QString TUVACustomFrameSet::LinkDescription(int link) const
{
    TUVApage* p = CurrentPageView();
    const TUVAoggetto* o = p ? p->LinkObject(link) : nullptr;
    return o ? screen::FromDoc(o->GetDescription().c_str()) : QString();
}

void TUVACustomFrameSet::resizeEvent(QResizeEvent* event)
{
    TUVAFramePanel::resizeEvent(event);
    // The root frame follows the panel's size.
    if (m_root)
        m_root->setGeometry(rect());
}

void TUVACustomFrameSet::keyPressEvent(QKeyEvent* event)
{
    TUVApage* p = CurrentPageView();
    if (!p) {
        TUVAFramePanel::keyPressEvent(event);
        return;
    }
    QScrollBar* v = p->verticalScrollBar();
    QScrollBar* h = p->horizontalScrollBar();
    // Arrow keys scroll the current page view by 20; every other key goes to the panel.
    switch (event->key()) {
    case Qt::Key_Up: v->setValue(v->value() - 20); break;
    case Qt::Key_Down: v->setValue(v->value() + 20); break;
    case Qt::Key_Left: h->setValue(h->value() - 20); break;
    case Qt::Key_Right: h->setValue(h->value() + 20); break;
    default: TUVAFramePanel::keyPressEvent(event); return;
    }
}

// ---- search in the current page ----

TUVAbox* TUVACustomFrameSet::SearchBox() const
{
    TUVApage* view = CurrentPageView();
    if (!view)
        return nullptr;
    // The current box is used if any page view holds it, for example a cell in another frame;
    // otherwise the search uses the view's main box.
    if (view->HoldsBox(m_currentBox))
        return m_currentBox;
    // The last box may be a cell of another frame's page.
    for (TUVApage* p : PageViews())
        if (p->HoldsBox(m_currentBox))
            return m_currentBox;
    return view->Box();
}

bool TUVACustomFrameSet::FindNext(std::string_view word)
{
    TUVAbox* from = SearchBox();
    // The search runs after the selection in the page holding the box; false if no page holds it.
    for (TUVApage* p : PageViews())
        if (p->HoldsBox(from))
            return p->FindAfterSelection(word, SearchOptions, from) != nullptr;
    return false;
}

bool TUVACustomFrameSet::FindFromPageStart(std::string_view word)
{
    TUVApage* view = CurrentPageView();
    return view && view->FindFromStart(word, SearchOptions) != nullptr;
}

bool TUVACustomFrameSet::ReplaceFound(std::string_view text)
{
    TUVAbox* box = SearchBox();
    if (ReadOnly() || !box || !box->Editor().HasSelection())
        return false;
    // An empty replacement deletes the selection.
    const bool done = text.empty() ? box->Editor().DeleteSelection() : box->Editor().ReplaceSelection(text);
    box->Refresh();
    return done;
}

bool TUVACustomFrameSet::ShowPageWithWord(int page, std::string_view word)
{
    SetMainPageNumber(page);
    // False when the page could not be shown, for example during a switch or for an unknown page.
    if (m_mainPage != page)
        return false;
    return FindFromPageStart(word);
}

} // namespace quor
