// TZarVisual.cpp: the common behaviour of visual objects.
#include "gui/composition/objects/TZarVisual.h"

#include "core/model/TUVAoggetto.h"
#include "core/textengine/IUndoRecorder.h"
#include "gui/composition/TDragBorderGroup.h"
#include "gui/composition/frames/TUVACustomFrameSet.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/textengine/TUVAbox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstdlib>

namespace quor {

namespace {

StandardMeasures& SharedMeasures()
{
    // One set of measures, shared by all visual objects and created on first use.
    static StandardMeasures measures;
    return measures;
}

} // namespace

const StandardMeasures& TZarVisual::Measures() { return SharedMeasures(); }

// Stores the Sane() form, so Measures() only ever returns sanitised values.
void TZarVisual::SetMeasures(const StandardMeasures& measures) { SharedMeasures() = measures.Sane(); }

TZarVisual::TZarVisual(TUVAoggetto& object, TUVApage* page, QWidget* parent)
    : TDragCustomControl(parent), m_object(&object), m_page(page), m_kind(object.Kind())
{
    setObjectName(QStringLiteral("ZarVisual"));
    // Starts as a kNewSide-pixel square that cannot be resized. It stays hidden until the box's
    // painting places it.
    resize(kNewSide, kNewSide);
    SetResizable(false);
    setMouseTracking(true);
    hide();   // until painting places it
    OnEditStart = [this](TDragCustomControl*) {
        // FrameSet() is null after Detach or without a page. The edit start and stop notices are
        // then dropped.
        if (TUVACustomFrameSet* fs = FrameSet())
            fs->ControlEditStart(this);
    };
    OnEditStop = [this](TDragCustomControl*) {
        if (TUVACustomFrameSet* fs = FrameSet())
            fs->ControlEditStop(this);
    };
}

TZarVisual::~TZarVisual()
{
    // Removes the control from the page's registry; after Detach there is no page and nothing is
    // released.
    if (m_page)
        m_page->ReleaseControl(this);
}

TUVACustomFrameSet* TZarVisual::FrameSet() const { return m_page ? m_page->FrameSet() : nullptr; }

PictureStore* TZarVisual::Pictures() const
{
    TUVACustomFrameSet* fs = FrameSet();
    return fs ? fs->Pictures() : nullptr;
}

TUVAbox* TZarVisual::Box() const { return qobject_cast<TUVAbox*>(parentWidget()); }

ObjectMeasure TZarVisual::Fit(int availableWidth)
{
    // Subclasses resize themselves in SetAvailableWidth. The measure then reads the resulting
    // size, so a detached object reports its current size unchanged.
    if (m_object)
        SetAvailableWidth(availableWidth);
    ObjectMeasure m;
    m.width = width();
    m.height = height();
    m.alignCode = AlignCode();
    m.hidden = HiddenInMode();
    return m;
}

void TZarVisual::SetModes(bool readOnly, bool inactive)
{
    // Skips the mode setters when nothing changed.
    if (readOnly == ReadOnly() && inactive == Inactive())
        return;
    SetReadOnly(readOnly);
    SetInactive(inactive);
}

void TZarVisual::StoreObject()
{
    if (m_object)
        StoreIntoObject();
}

void TZarVisual::Detach()
{
    // Detached runs before the pointers are cleared, so subclasses can still reach their object
    // and page there.
    Detached();
    m_object = nullptr;
    m_page = nullptr;
}

void TZarVisual::SetResizable(bool on, const std::string& caption)
{
    // Mode 2 shows resize handles and mode 1 shows handles only. The caption is kept only for mode
    // 2, so BeforeResize on a fixed-size object passes an empty caption and records nothing.
    Borders()->SetHandleMode(on ? 2 : 1);
    m_resizeCaption = on ? caption : std::string();
}

std::optional<TCaretPos> TZarVisual::CharacterPos() const
{
    const TUVAbox* box = Box();
    if (!box)
        return std::nullopt;
    const IEmbeddedControl* self = this;
    const TUVAboxModel& model = box->Model();
    // A linear scan of every paragraph of the box, skipping those with no objects. A record's
    // object index (o >= 0) points into the paragraph's Objects(), and the match is by control
    // pointer. The first match is returned.
    for (int p = 0; p < model.Count(); ++p) {
        const TUVAparag& par = model.At(p);
        if (par.Objects().empty())
            continue;
        const auto& recs = par.Records();
        for (int i = 0; i < par.Length(); ++i) {
            const int o = recs[static_cast<std::size_t>(i)].object;
            if (o >= 0 && par.Objects()[static_cast<std::size_t>(o)].control == self) {
                TCaretPos pos;
                pos.paragraph = p;
                pos.index = i;
                return pos;
            }
        }
    }
    return std::nullopt;
}

bool TZarVisual::SelectCharacter()
{
    TUVAbox* box = Box();
    const auto pos = CharacterPos();
    if (!box || !pos)
        return false;
    // Selects exactly the one character, index to index+1.
    box->Editor().Select(pos->paragraph, pos->index, pos->paragraph, pos->index + 1);
    box->SelectionSetFromOutside();
    return true;
}

void TZarVisual::MakeUndoRecord(const std::string& caption, int areaSlot)
{
    // No undo step without a page or with an empty caption.
    if (!m_page || caption.empty())
        return;
    UndoStep step;
    step.caption = caption;
    step.kind = UndoKind::VisualObject;
    step.objectNumber = m_number;
    step.areaSlot = areaSlot;
    // When the character is found, the step covers only its paragraph. Otherwise the step keeps
    // UndoStep's default range.
    if (const auto pos = CharacterPos()) {
        step.firstParagraph = pos->paragraph;
        step.lastParagraph = pos->paragraph;
    }
    m_page->RecordObjectStep(step, Box());
}

void TZarVisual::RequestLayout(bool scrollIntoView)
{
    TUVAbox* box = Box();
    const auto pos = CharacterPos();
    if (!box || !pos)
        return;
    // Only the object's own paragraph is laid out again.
    box->Model().Relayout(pos->paragraph, pos->paragraph);
    box->Refresh();
    if (!scrollIntoView || !m_page)
        return;
    // The scroll waits for the event loop, when painting may have shown the control. The QPointer
    // and the isVisible check cover deletion and hiding before the timer fires.
    QPointer<TZarVisual> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_page && self->isVisible())
            self->m_page->ensureWidgetVisible(self, 3, 3);
    });
}

void TZarVisual::ReportSelection()
{
    if (TUVACustomFrameSet* fs = FrameSet())
        fs->ObjectSelected(this);
}

void TZarVisual::ShowPopup(FramePopup popup, const QPoint& globalPos)
{
    if (TUVACustomFrameSet* fs = FrameSet())
        fs->ShowPopup(popup, this, globalPos);
}

void TZarVisual::PostLink(std::int32_t link)
{
    if (TUVACustomFrameSet* fs = FrameSet())
        fs->PostLinkActivation(this, link);
}

void TZarVisual::DoubleClicked()
{
    if (TUVACustomFrameSet* fs = FrameSet())
        fs->RaiseProperties(this);
}

// ---- inner standard controls ----

void TZarVisual::WrapInner(QWidget* inner)
{
    m_inner = inner;
    inner->installEventFilter(this);
    ApplyInnerMode();
}

void TZarVisual::ApplyInnerMode()
{
    if (!m_inner)
        return;
    // In edit mode the object is handled as a whole: the mouse reaches this
    // control through the inner one.
    const bool edit = !ReadOnly();
    // Edit mode and inactive mode let the mouse through to this control. An active read-only
    // object lets the inner control take mouse and focus.
    m_inner->setAttribute(Qt::WA_TransparentForMouseEvents, edit || Inactive());
    m_inner->setFocusPolicy(edit ? Qt::NoFocus : Qt::StrongFocus);
    m_inner->setToolTip(toolTip());
}

bool TZarVisual::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_inner && event->type() == QEvent::ContextMenu && !ReadOnly()) {
        // Outside read-only mode, the inner control's context menu is this object's popup.
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    }
    if (watched == m_inner && event->type() == QEvent::ToolTipChange)
        return false;
    return TDragCustomControl::eventFilter(watched, event);
}

// ---- mouse and keys ----

void TZarVisual::StartCharacterDrag()
{
    // Clears the press state so the release after the drag does not activate the object.
    m_pressed = false;
    m_pressedSelected = false;
    TUVAbox* box = Box();
    if (!box || !SelectCharacter())
        return;
    box->DragSelection();
}

void TZarVisual::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // After a double click, presses are ignored until the swallowed release.
    if (m_ignoreRelease)
        return;
    m_pressPoint = event->position().toPoint();
    m_pressed = true;
    // Remembers whether the object was already selected at the press, which picks the drag
    // threshold below.
    m_pressedSelected = EditMode() && Selected();
    if (EditMode() && !hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void TZarVisual::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_pressed || !EditMode() || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint d = event->position().toPoint() - m_pressPoint;
    const int ax = std::abs(d.x());
    const int ay = std::abs(d.y());
    // A selected object drags at once; an unselected one once the pointer
    // went 5 pixels one way and 2 the other.
    const bool far = m_pressedSelected ? std::max(ax, ay) >= QApplication::startDragDistance()
                                       : (ax >= 5 && ay >= 2) || (ay >= 5 && ax >= 2);
    // Unselected: a move of 6 right and 1 down does not drag, but 6 and 2 does.
    if (far)
        StartCharacterDrag();
}

void TZarVisual::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = m_pressed;
    m_pressed = false;
    m_pressedSelected = false;
    if (m_ignoreRelease) {
        m_ignoreRelease = false;
        return;
    }
    // Activation needs a press seen here, in read-only or inactive mode.
    if (wasPressed && (ReadOnly() || Inactive()))
        Activate();
}

void TZarVisual::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // The release that ends the double click must not activate the object.
    m_ignoreRelease = true;
    DoubleClicked();
}

void TZarVisual::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // A read-only active object shows no popup. An inactive one always shows the Inactive popup.
    if (ReadOnly() && !Inactive())
        return;
    ReportSelection();
    ShowPopup(Inactive() ? FramePopup::Inactive : OwnPopup(), event->globalPos());
}

void TZarVisual::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // Only unmodified keys in edit mode count. All keys are accepted, so none reaches the parent.
    if (!EditMode() || event->modifiers() != Qt::NoModifier)
        return;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
        // Selecting the character gives the text box the editing, and the box then handles the
        // following keys itself.
        SelectCharacter();
        break;
    default:
        break;
    }
}

void TZarVisual::paintEvent(QPaintEvent*)
{
    // Read-only mode paints nothing; edit mode shows a grey framed box.
    if (ReadOnly())
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0xE8, 0xE8, 0xE8));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- handles and modes ----

void TZarVisual::BeforeResize()
{
    // Records before the handles change the size. The caption is empty when the object is not
    // resizable.
    MakeUndoRecord(m_resizeCaption);
}

void TZarVisual::AfterResize()
{
    // A detached object stores nothing and lays nothing out.
    if (!m_object)
        return;
    Resized();
    RequestLayout(true);
    ReportSelection();
}

void TZarVisual::ModesChanged()
{
    ApplyInnerMode();
    // Leaving edit mode drops a pending press, so no drag can start afterwards.
    if (!EditMode())
        m_pressed = false;
    ModeChanged();
}

} // namespace quor
