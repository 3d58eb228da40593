// TUVAbox.cpp: the text box widget: caret, keys, mouse, focus; painting goes
// through BoxPainter, clipboard and drops through BoxTransfer.
#include "gui/textengine/TUVAbox.h"

#include "core/base/Cp1252.h"
#include "core/textengine/EmbeddedControl.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/MarkupWriter.h"
#include "core/textengine/TUVATextAttributes.h"
#include "gui/textengine/BoxPainter.h"
#include "gui/textengine/BoxTransfer.h"
#include "gui/textengine/IBoxObjects.h"
#include "gui/textengine/QtFontMetrics.h"
#include "gui/textengine/TUVAcursor.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace quor {

namespace {

// Right and middle buttons keep their meaning; any other button, including extra buttons or none,
// is treated as left.
BoxMouseButton ToBoxButton(Qt::MouseButton b)
{
    if (b == Qt::RightButton)
        return BoxMouseButton::Right;
    return b == Qt::MiddleButton ? BoxMouseButton::Middle : BoxMouseButton::Left;
}

// A function-local static built on first use with ppi 0, hence at the screen's resolution, and
// shared by every box given no metrics.
const QtFontMetrics& ScreenMetrics()
{
    static const QtFontMetrics metrics;
    return metrics;
}

} // namespace

// m_metrics is a reference, so caller-given metrics must outlive the box. m_model is built from
// m_metrics, which works because m_metrics is declared first. The two cursors are children of this
// widget and go with it.
TUVAbox::TUVAbox(QWidget* parent, const QtFontMetrics* metrics)
    : TDragCustomControl(parent), m_metrics(metrics ? *metrics : ScreenMetrics()), m_model(m_metrics),
      m_transfer(std::make_unique<BoxTransfer>(*this)), m_caret(new TUVAcursor(this)),
      m_dropCaret(new TUVAcursor(this))
{
    // One counter for all boxes, starting at 1, so 0 is never a box's serial.
    static std::uint64_t boxes = 0;
    m_serial = ++boxes;
    // The editor needs the model already built. SetView then routes the model's layout reports
    // (invalidated bands, shifted paragraphs, ranges, selection and ruler changes) back to this
    // box.
    MakeEditor();
    m_model.SetView(this);
    m_caret->OnTick = [this] { CaretTicked(); };
    setAcceptDrops(true);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled);
}

TUVAbox::~TUVAbox()
{
    // Detaches first, so the model cannot call back into a widget whose members are being
    // destroyed.
    m_model.SetView(nullptr);
}

// The editor takes the recorder and sink only when built, so a new one is made. Its caret is saved
// and restored only when the model has paragraphs; the selection and the mouse state are not
// carried over.
void TUVAbox::SetUndo(IUndoRecorder* undo, IMessages* messages)
{
    m_undo = undo;
    m_messages = messages;
    const TCaretPos caret = m_editor->Caret();
    MakeEditor();
    if (m_model.Count() > 0)
        m_editor->SetCaret(caret.paragraph, caret.index);
}

void TUVAbox::SetObjects(IBoxObjects* objects)
{
    m_objects = objects;
    m_model.SetObjectLayout(objects ? objects->ObjectLayout() : nullptr);
    // The lambda reads m_objects at call time, so a later SetObjects(nullptr) stops forwarding
    // freed objects. MakeEditor installs the same lambda on each editor it builds.
    m_editor->SetObjectFreed([this](const EmbeddedObject& o) {
        if (m_objects)
            m_objects->ObjectFreed(o);
    });
}

void TUVAbox::MakeEditor()
{
    // BoxMouse holds a reference to the editor, so the old mouse is dropped before its editor is
    // replaced.
    m_mouse.reset();
    m_editor = std::make_unique<TUVAboxEditor>(m_model, m_undo, m_messages);
    m_editor->SetObjectFreed([this](const EmbeddedObject& o) {
        if (m_objects)
            m_objects->ObjectFreed(o);
    });
    m_mouse = std::make_unique<BoxMouse>(*m_editor);
    // Link kinds are asked of the host at each call; without a host every link counts as kind -1.
    m_mouse->SetLinkKinds([this](int link) { return m_host ? m_host->LinkKind(link) : -1; });
}

void TUVAbox::LoadText(std::string_view own, const IStyleSource* styles, std::string_view header,
                       std::string_view footer)
{
    m_styles = styles;
    MarkupReadOptions opts;
    opts.styles = styles;
    opts.metrics = &m_metrics;
    opts.messages = m_messages;
    opts.controls = m_objects ? m_objects->Controls() : nullptr;
    opts.mode = 0;   // stored text: a table is followed by its cells' texts
    MarkupCursor cursor{own, 0};
    // The reader returns the header, own and footer paragraphs in one list, with the header and
    // footer counts that tell the model where the own text lies.
    MarkupReader::BoxText text = MarkupReader::LoadBoxText(header, cursor, footer, this, opts);
    m_model.SetParagraphs(std::move(text.paragraphs), static_cast<int>(text.headerCount),
                          static_cast<int>(text.footerCount));
    // Press and selection state from the old text would refer to paragraphs that no longer exist.
    m_mouse->Reset();
    // Size is settled before the editor's TextLoaded, and the caret rectangle is taken only after
    // that call sets the caret.
    ResizeToContent();
    m_editor->TextLoaded();
    UpdateCaretRect();
    update();
}

std::string TUVAbox::SaveText() const
{
    return MarkupWriter::SaveBoxText(m_model.Paragraphs(), static_cast<std::size_t>(m_model.HeaderCount()),
                                     static_cast<std::size_t>(m_model.FooterCount()));
}

void TUVAbox::SetTextWidth(int width)
{
    // The width is compared after the model has taken it, so an unchanged result (e.g. repeated
    // resize events of the same width) does no relayout work.
    const int before = m_model.TextWidth();
    m_model.SetTextWidth(width);
    if (m_model.TextWidth() == before)
        return;
    m_editor->RefreshCaret();
    ResizeToContent();
    UpdateCaretRect();
    // The caret is brought into view now and on each of the next three ticks,
    // while the frame settles.
    ScrollCaretIntoView();
    // CaretTicked counts this down, scrolling on each of the next three ticks.
    m_scrollTicks = 3;
    if (hasFocus())
        m_editor->NotifyRulerMoved();
}

void TUVAbox::SetRequestedHeight(int height)
{
    // A negative height counts as 0.
    m_requestedHeight = std::max(0, height);
    ResizeToContent();
}

void TUVAbox::SetBackgroundPicture(const QPixmap& picture, bool transparent, bool fixed)
{
    m_picture = picture;
    m_pictureTransparent = transparent;
    m_pictureFixed = fixed;
    update();
}

void TUVAbox::EndUpdate()
{
    // An EndUpdate with no open update does nothing; only closing the outermost level repaints.
    if (m_updateCount == 0)
        return;
    if (--m_updateCount == 0)
        update();
}

void TUVAbox::Refresh()
{
    m_editor->RefreshCaret();
    ResizeToContent();
    UpdateCaretRect();
    update();
    if (hasFocus()) {
        m_editor->NotifySelectionChanged();
        m_editor->NotifyRulerMoved();
    }
}

void TUVAbox::ChangeStyleBits(std::uint8_t setBits, std::uint8_t clearBits)
{
    m_editor->TextAttributes().ChangeStyle(setBits, clearBits);
    AfterEdit();
}

int TUVAbox::LinkAt(const TCaretPos& pos) const
{
    return m_model.LinkAt(pos.paragraph, pos.index);
}

// ---- reports ----

void TUVAbox::SelectionChanged()
{
    if (m_host)
        m_host->SelectionChanged(this);
}

void TUVAbox::RulerPosChanged()
{
    if (m_host)
        m_host->RulerPosChanged(this);
}

// The caret is made solid in edit mode so it shows at once after the action instead of mid-blink.
// CaretMoved is reported on every call, even when the selection did not change.
void TUVAbox::AfterEdit()
{
    UpdateCaretRect();
    if (EditMode())
        m_caret->Solid();
    ScrollCaretIntoView();
    update();
    if (m_host)
        m_host->CaretMoved(this);
}

void TUVAbox::FollowLink(int link)
{
    // The selection is cleared and the caret stopped even when the host is disabled or absent and
    // no link is followed.
    m_editor->ClearSelection();
    m_caret->Stop();
    update();
    if (!m_host || !m_host->Enabled())
        return;
    // Following a link may replace this very box: never inside the event.
    QPointer<TUVAbox> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, link] {
            if (self && self->m_host)
                self->m_host->DoLink(self, link);
        },
        Qt::QueuedConnection);
}

// ---- geometry ----

QAbstractScrollArea* TUVAbox::OwnerFrame() const
{
    // Only a box whose parent is the viewport of a scroll area has an owner frame. A box inside
    // another box gets null here.
    QWidget* viewport = parentWidget();
    if (!viewport)
        return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(viewport->parentWidget());
    if (area && area->viewport() == viewport)
        return area;
    return nullptr;
}

void TUVAbox::ResizeToContent()
{
    // Example: text width 400 with a widest line of 520 gives 520. In a table the height is the
    // content height alone; elsewhere it is at least the requested height.
    const int w = std::max(m_model.TextWidth(), m_model.HorizontalRange());
    const int h = m_model.InTable() ? m_model.ContentHeight() : std::max(m_model.ContentHeight(), m_requestedHeight);
    // Resizes only on a real change, which avoids resize events that change nothing.
    if (size() != QSize(w, h))
        resize(w, h);
}

void TUVAbox::UpdateCaretRect()
{
    const TCaretPos& c = m_editor->Caret();
    // With no paragraphs, or no caret paragraph (-1), the cursor keeps its last place.
    if (c.paragraph < 0 || m_model.Count() == 0)
        return;
    m_caret->Place(c.x, c.y, c.height);
}

void TUVAbox::ScrollCaretIntoView()
{
    const QRect r = m_caret->Rect();
    // An empty caret rectangle (never placed) scrolls nothing.
    if (r.isEmpty())
        return;
    auto* area = qobject_cast<QScrollArea*>(OwnerFrame());
    QPoint centre = r.center();
    if (!area) {
        // A box inside another box scrolls the page that holds it, and only
        // while it is being edited (a table laying out its cells moves none).
        if (!hasFocus())
            return;
        // Walks up to the nearest QScrollArea. Its content widget must hold this box, because
        // mapTo needs an ancestor.
        for (QWidget* w = parentWidget(); w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            return;
        centre = mapTo(area->widget(), centre);
    }
    // The margins are half the caret size plus 3. For a 2 by 16 caret, that means 4 and 11 around
    // the centre, leaving 3 pixels to the frame's edges.
    area->ensureVisible(centre.x(), centre.y(), r.width() / 2 + 3, r.height() / 2 + 3);
}

void TUVAbox::DragSelection()
{
    m_transfer->StartDrag();
}

void TUVAbox::SelectionSetFromOutside()
{
    // Drops any press state and ends the editor's runs, so the next key or click starts from the
    // selection just set.
    m_mouse->Reset();
    m_editor->EndRuns();
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    UpdateCaretRect();
    update();
    m_editor->NotifySelectionChanged();
    if (m_host)
        m_host->CaretMoved(this);
}

void TUVAbox::CaretTicked()
{
    // Set to 3 by SetTextWidth; it scrolls on three ticks and then stops.
    if (m_scrollTicks > 0) {
        --m_scrollTicks;
        ScrollCaretIntoView();
    }
}

void TUVAbox::InvalidateBand(int top, int bottom)
{
    // The band is widened by 2 pixels above and 1 below. With top 10 and bottom 30, the repainted
    // rectangle starts at y 8 with height 23.
    update(QRect(0, top - 2, width(), bottom - top + 3));
}

// A negative `from` starts at 0. Only controls that are QWidgets are hidden; paintEvent shows them
// again at their new places.
void TUVAbox::ParagraphsShifted(int from)
{
    // Controls of moved paragraphs hide until the next paint places them again.
    for (int i = std::max(from, 0); i < m_model.Count(); ++i)
        for (const EmbeddedObject& o : m_model.At(i).Objects())
            if (auto* w = dynamic_cast<QWidget*>(o.control))
                w->hide();
}

// Both ranges are ignored; the size is recomputed from the model.
void TUVAbox::ScrollRangesChanged(int, int)
{
    ResizeToContent();
}

bool TUVAbox::InSelection(const TCaretPos& pos) const
{
    return m_mouse->InSelection(pos);
}

TCaretPos TUVAbox::HitOwn(const QPoint& p) const
{
    return m_model.HitTest(p.x(), p.y(), HitScope::OwnText);
}

// ---- painting ----

void TUVAbox::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    BoxPaintOptions o;
    o.area = event->rect();
    o.width = width();
    o.background.colour = m_background;
    o.background.picture = m_picture;
    o.background.pictureTransparent = m_pictureTransparent;
    // A picture fixed to the window stays where the frame's client area is.
    if (m_pictureFixed)
        o.background.tileOrigin = -pos();
    // Hatching marks a box that is inactive but not read-only.
    o.background.hatched = Inactive() && !ReadOnly();
    o.editMode = EditMode();
    o.palette = palette();
    if (m_editor->HasSelection())
        o.selection = BoxSelection{m_editor->SelectionStart(), m_editor->SelectionEnd()};
    // Returns false only when the object's control is not a QWidget. A control the view hides in
    // the current mode is hidden, not placed, and still counts as handled.
    o.objects = [this](QPainter&, const EmbeddedObject& obj, const QRect& r, bool selected) {
        auto* w = dynamic_cast<QWidget*>(obj.control);
        if (!w)
            return false;
        if (m_objects && !m_objects->ShowsControl(obj)) {
            if (w->isVisible())
                w->hide();
            return true;
        }
        PlaceControl(*w, r.topLeft(), selected);
        return true;
    };
    // The subclass hook runs after the defaults are filled in, so it can override them. PaintOver
    // comes after the text and before both carets, which keeps the carets on top.
    PreparePaint(o);
    BoxPainter(m_model, m_metrics).Paint(p, o);
    PaintOver(p);
    m_caret->Paint(p);
    m_dropCaret->Paint(p);
}

void TUVAbox::PlaceControl(QWidget& control, const QPoint& at, bool selected)
{
    // Moves and shows only on change, so repeated paints cause no extra move or show events.
    if (control.parentWidget() != this)
        control.setParent(this);
    if (control.pos() != at)
        control.move(at);
    if (!control.isVisible())
        control.show();
    // An object is selected while its character is, or while it has the
    // focus (clicked, or tabbed to).
    if (auto* drag = dynamic_cast<TDragCustomControl*>(&control))
        drag->SetSelected(selected || drag->hasFocus());
}

// ---- keyboard ----

void TUVAbox::keyPressEvent(QKeyEvent* event)
{
    // Accepted first, so keys ignored below, such as shortcuts or keys during an update, are not
    // passed on to the parent widgets.
    event->accept();
    if (Updating())
        return;
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();

    // Outside edit mode, only the four arrows act, and only with an owner frame; every other key
    // is swallowed.
    if (!EditMode()) {
        // Browsing: the arrows scroll the frame by 10 pixels.
        QAbstractScrollArea* area = OwnerFrame();
        if (!area)
            return;
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            QScrollBar* bar = area->horizontalScrollBar();
            bar->setValue(bar->value() + (key == Qt::Key_Left ? -10 : 10));
        } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
            QScrollBar* bar = area->verticalScrollBar();
            bar->setValue(bar->value() + (key == Qt::Key_Up ? -10 : 10));
        }
        return;
    }
    // An empty model ignores every editing and navigation key.
    if (m_model.Count() == 0)
        return;

    NavKey nav{};
    bool isNav = true;
    switch (key) {
    case Qt::Key_Left: nav = NavKey::Left; break;
    case Qt::Key_Right: nav = NavKey::Right; break;
    case Qt::Key_Up: nav = NavKey::Up; break;
    case Qt::Key_Down: nav = NavKey::Down; break;
    case Qt::Key_PageUp: nav = NavKey::PageUp; break;
    case Qt::Key_PageDown: nav = NavKey::PageDown; break;
    case Qt::Key_Home: nav = NavKey::Home; break;
    case Qt::Key_End: nav = NavKey::End; break;
    default: isNav = false; break;
    }
    if (isNav) {
        // Alt or Meta with a navigation key does nothing; Ctrl selects the editor's word or
        // document moves, and Shift extends the selection.
        if (mods & (Qt::AltModifier | Qt::MetaModifier))
            return;
        const bool shift = mods.testFlag(Qt::ShiftModifier);
        const int code = m_editor->Move(nav, mods.testFlag(Qt::ControlModifier), shift);
        AfterEdit();
        // The caret is updated before the exit is reported, so the host sees the caret where Move
        // left it.
        if (code != kExitNone && m_host)
            m_host->CaretExit(this, code);
        return;
    }

    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        // Shift+Delete cuts. Any other modifier on Backspace or Delete, e.g. Ctrl+Backspace, is
        // ignored.
        if (key == Qt::Key_Delete && mods == Qt::ShiftModifier) {
            CutToClipboard();
            return;
        }
        if (mods != Qt::NoModifier)
            return;
        if (key == Qt::Key_Backspace)
            m_editor->Backspace();
        else
            m_editor->Delete();
        AfterEdit();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods != Qt::NoModifier && mods != Qt::KeypadModifier)
            return;
        m_editor->SplitParagraph();
        AfterEdit();
        return;
    // F9 follows the link under the caret; -1 means none.
    case Qt::Key_F9: {
        if (mods != Qt::NoModifier)
            return;
        const int link = LinkAt(m_editor->Caret());
        if (link != -1)
            FollowLink(link);
        return;
    }
    default:
        break;
    }

    // Keys held with Ctrl, Alt or Meta never type, so they cannot insert their text.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    const QString text = event->text();
    if (text.isEmpty())
        return;
    // Read from the host on every key, so a changed setting takes effect on the next character.
    m_editor->SetAutoEngQuote(m_host && m_host->AutoEngQuote());
    bool typed = false;
    // Each UTF-16 unit is handled on its own. Control characters below 32 are skipped, and a
    // character with no byte in the code page maps to the fallback 0 and is dropped; é is typed as
    // its single code page byte.
    for (const QChar ch : text) {
        const char32_t u = ch.unicode();
        if (u < 32)
            continue;
        const unsigned char c = UnicodeToCp1252(u, 0);
        if (c < 32)
            continue; // no such character in the document's code page
        if (m_editor->TypeChar(static_cast<char>(c)))
            typed = true;
    }
    // Without a typed character, caret, scroll and CaretMoved stay as they were.
    if (typed)
        AfterEdit();
}

// ---- mouse ----

void TUVAbox::SyncMouseModes()
{
    // Read-only, inactive and table state can change between events, so they are passed before
    // each mouse call.
    m_mouse->SetModes(ReadOnly(), Inactive(), m_model.InTable());
}

// Clicked is reported before the action. StartDrag and FollowLink return early, so rememberBox is
// not reported for them. PopupOwn keeps the default BoxPopup::Own.
void TUVAbox::CarryOut(const BoxMouseResult& result, const QPoint& globalPos)
{
    if (result.reportClick && m_host)
        m_host->Clicked(this);
    switch (result.action) {
    case BoxMouseAction::None:
        break;
    case BoxMouseAction::StartDrag:
        m_transfer->StartDrag();
        return;
    case BoxMouseAction::FollowLink:
        FollowLink(result.link);
        return;
    case BoxMouseAction::PopupGenLink:
    case BoxMouseAction::PopupSpecLink:
    case BoxMouseAction::PopupSpelling:
    case BoxMouseAction::PopupOwn:
    case BoxMouseAction::PopupInactive: {
        BoxPopup popup = BoxPopup::Own;
        if (result.action == BoxMouseAction::PopupGenLink)
            popup = BoxPopup::GenericLink;
        else if (result.action == BoxMouseAction::PopupSpecLink)
            popup = BoxPopup::SpecialLink;
        else if (result.action == BoxMouseAction::PopupSpelling)
            popup = BoxPopup::Spelling;
        else if (result.action == BoxMouseAction::PopupInactive)
            popup = BoxPopup::Inactive;
        if (m_host)
            m_host->Popup(this, popup, globalPos);
        break;
    }
    }
    if (result.rememberBox && m_host)
        m_host->RememberBox(this);
}

void TUVAbox::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (Updating() || m_model.Count() == 0)
        return;
    const QPoint p = event->position().toPoint();
    // A press outside the own text (header or footer) does nothing: no focus, no caret, no press
    // state.
    if (HitOwn(p).paragraph < 0)
        return; // no own text to put a caret in
    SyncMouseModes();
    const BoxMouseResult result = m_mouse->Press(p.x(), p.y(), ToBoxButton(event->button()));
    // Focus is taken after Press, so focusInEvent sees the caret the press set.
    setFocus(Qt::MouseFocusReason);
    if (EditMode())
        m_caret->Solid();
    UpdateCaretRect();
    update();
    CarryOut(result, event->globalPosition().toPoint());
}

void TUVAbox::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint p = event->position().toPoint();
    if (!m_mouse->Pressed()) {
        UpdateHover(p);
        return;
    }
    if (Updating())
        return;
    SyncMouseModes();
    // Scrolls only from the second selecting move on, so the move that starts the selection does
    // not jump the frame.
    const bool wasSelecting = m_mouse->Selecting();
    const BoxMouseResult result = m_mouse->Move(p.x(), p.y());
    if (m_mouse->Selecting()) {
        UpdateCaretRect();
        if (wasSelecting)
            ScrollCaretIntoView();
        update();
        if (m_host)
            m_host->CaretMoved(this);
    }
    CarryOut(result, event->globalPosition().toPoint());
}

void TUVAbox::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (Updating())
        return;
    // The double click acts at the release of its second press.
    const QPoint p = event->position().toPoint();
    SyncMouseModes();
    // Only records the press; its result comes from the following release.
    m_mouse->DoubleClickPress(p.x(), p.y(), ToBoxButton(event->button()));
}

void TUVAbox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // During an update a release still clears the press state, so no pressed state outlives the
    // update.
    if (Updating()) {
        m_mouse->Reset();
        return;
    }
    const QPoint p = event->position().toPoint();
    SyncMouseModes();
    const BoxMouseResult result = m_mouse->Release(p.x(), p.y(), ToBoxButton(event->button()));
    // Runs on every release, even when nothing changed, so the host gets CaretMoved for each
    // click.
    AfterEdit();
    CarryOut(result, event->globalPosition().toPoint());
}

void TUVAbox::UpdateHover(const QPoint& p)
{
    if (m_model.Count() == 0)
        return;
    SyncMouseModes();
    const BoxHover hover = m_mouse->Hover(p.x(), p.y());
    // The tooltip is cleared when no link is under the pointer or there is no host.
    setToolTip(hover.link != -1 && m_host ? m_host->LinkDescription(hover.link) : QString());
    switch (hover.cursor) {
    case BoxCursor::Text: setCursor(Qt::IBeamCursor); break;
    case BoxCursor::Arrow: setCursor(Qt::ArrowCursor); break;
    case BoxCursor::Link:
    case BoxCursor::LinkBrowse: setCursor(Qt::PointingHandCursor); break;
    case BoxCursor::Drag: setCursor(Qt::DragMoveCursor); break;
    }
}

// ---- focus and size ----

void TUVAbox::focusInEvent(QFocusEvent* event)
{
    // The caret blinks only in edit mode, but the ruler report goes out on every focus-in.
    TDragCustomControl::focusInEvent(event);
    UpdateCaretRect();
    if (EditMode())
        m_caret->Start();
    m_editor->NotifyRulerMoved();
}

void TUVAbox::ModesChanged()
{
    // Leaving edit mode stops the caret; entering it starts the caret only when the box has the
    // focus.
    if (!EditMode())
        m_caret->Stop();
    else if (hasFocus())
        m_caret->Start();
}

void TUVAbox::focusOutEvent(QFocusEvent* event)
{
    TDragCustomControl::focusOutEvent(event);
    m_caret->Stop();
}

void TUVAbox::resizeEvent(QResizeEvent* event)
{
    TDragCustomControl::resizeEvent(event);
}

void TUVAbox::showEvent(QShowEvent* event)
{
    TDragCustomControl::showEvent(event);
    QAbstractScrollArea* area = OwnerFrame();
    // The filter is installed once per frame; showing again in the same frame does nothing. Height
    // is set before width, so the resize in SetTextWidth already uses the new height.
    if (area && m_watchedFrame != area) {
        m_watchedFrame = area;
        area->viewport()->installEventFilter(this);
        SetRequestedHeight(area->viewport()->height());
        SetTextWidth(area->viewport()->width());
    }
}

bool TUVAbox::eventFilter(QObject* watched, QEvent* event)
{
    // Each viewport resize repeats the height and width steps. The event is passed on, not
    // consumed.
    if (m_watchedFrame && watched == m_watchedFrame->viewport() && event->type() == QEvent::Resize) {
        QWidget* viewport = m_watchedFrame->viewport();
        SetRequestedHeight(viewport->height());
        SetTextWidth(viewport->width());
    }
    return TDragCustomControl::eventFilter(watched, event);
}

// ---- clipboard, drag and drop ----

QMimeData* TUVAbox::SelectionMimeData(bool forDrag) const
{
    // The clipboard and drag entry points only forward to BoxTransfer, which works on this box's
    // editor, mouse state and caret.
    return m_transfer->SelectionMimeData(forDrag);
}

void TUVAbox::CopyToClipboard()
{
    m_transfer->Copy();
}

void TUVAbox::CutToClipboard()
{
    m_transfer->Cut();
}

bool TUVAbox::PasteFromClipboard()
{
    return m_transfer->Paste();
}

bool TUVAbox::InsertBitmap(const QImage& bitmap)
{
    return m_transfer->InsertBitmap(bitmap);
}

void TUVAbox::dragEnterEvent(QDragEnterEvent* event)
{
    m_transfer->DragEnter(event);
}

void TUVAbox::dragMoveEvent(QDragMoveEvent* event)
{
    m_transfer->DragMove(event);
}

void TUVAbox::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_transfer->DragLeave(event);
}

void TUVAbox::dropEvent(QDropEvent* event)
{
    m_transfer->Drop(event);
}

} // namespace quor
