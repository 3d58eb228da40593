// TZarZona.cpp: click areas of pictures.
#include "gui/composition/objects/TZarZona.h"

#include "core/model/TUVAoggetto.h"
#include "gui/base/ScreenText.h"
#include "gui/composition/TDragBorderGroup.h"
#include "gui/composition/frames/TUVACustomFrameSet.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/TZarImage.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>

namespace quor {

TZarZona::TZarZona(TZarImage* image, const ClickArea& area) : TDragCustomControl(image), m_image(image), m_link(area.link)
{
    setObjectName(QStringLiteral("ZarZona"));
    // The area is a child of the picture, placed in picture coordinates with the area's rectangle.
    setGeometry(area.left, area.top, area.width, area.height);
    setMouseTracking(true);
    // Copies the picture's modes at construction; later changes arrive through ModesChanged.
    SetReadOnly(image->ReadOnly());
    SetInactive(image->Inactive());
    OnEditStart = [this](TDragCustomControl*) {
        if (TUVACustomFrameSet* fs = m_image->FrameSet())
            fs->ControlEditStart(this);
    };
    OnEditStop = [this](TDragCustomControl*) {
        if (TUVACustomFrameSet* fs = m_image->FrameSet())
            fs->ControlEditStop(this);
    };
    UpdateCursor();
    show();
}

ClickArea TZarZona::Area() const
{
    // Built from the current geometry, so moves and resizes show here without any extra
    // bookkeeping.
    return ClickArea{m_link, x(), y(), width(), height()};
}

void TZarZona::UpdateCursor()
{
    // Read-only: pointing hand. Edit mode: move cursor when selected, otherwise cross.
    if (!EditMode())
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(Selected() ? Qt::SizeAllCursor : Qt::CrossCursor);
}

void TZarZona::ModesChanged()
{
    if (!EditMode()) {
        m_pressed = false;
        m_moving = false;
    }
    UpdateCursor();
}

void TZarZona::Activate()
{
    // An area without a link leads to page 0.
    m_image->PostLink(m_link == -1 ? 0 : m_link);
}

void TZarZona::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_ignoreNext)
        return;
    // The picture records every press, whatever the button, in its own coordinates, before the
    // button check.
    m_image->SetLastPress(mapTo(m_image, event->position().toPoint()));
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_moved = false;
    m_pressGlobal = event->globalPosition().toPoint();
    m_startPos = pos();
    if (EditMode()) {
        setFocus(Qt::MouseFocusReason);
        UpdateCursor();
    }
}

void TZarZona::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_hintSet) {
        // The hint is the link's description, looked up when first needed.
        m_hintSet = true;
        TUVApage* page = m_image->Page();
        const TUVAoggetto* link = page ? page->LinkObject(m_link) : nullptr;
        const QString hint = link ? screen::FromDoc(link->GetDescription()) : QString();
        // Only the text before the first '|' becomes the hint.
        setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    }
    if (!m_pressed || !EditMode())
        return;
    const QPoint d = event->globalPosition().toPoint() - m_pressGlobal;
    // A move starts once the pointer passes kMoveThreshold on either axis. The undo step is
    // recorded once, before the first move. grabMouse keeps events coming when the pointer leaves
    // the small area.
    if (!m_moving && (std::abs(d.x()) > kMoveThreshold || std::abs(d.y()) > kMoveThreshold)) {
        m_moving = true;
        m_image->MakeUndoRecord("Clic area move", m_image->SlotOf(this));
        setCursor(Qt::SizeAllCursor);
        grabMouse();
    }
    if (m_moving) {
        // The area follows the pointer; its handles are shown again where it stops.
        Borders()->Select(false);
        // The new position is the start position plus the global delta. Global coordinates are
        // used because moving the widget would shift local ones.
        move(m_startPos + d);
        m_moved = true;
    }
}

void TZarZona::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_ignoreNext) {
        m_ignoreNext = false;
        return;
    }
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (m_moving) {
        // Ends the move: drops the grab and selects the area again, which shows its handles.
        m_moving = false;
        releaseMouse();
        SetSelected(true);
        UpdateCursor();
    }
    // A right release in edit mode selects the area and shows the MapZone popup. No left press is
    // needed for it.
    if (event->button() == Qt::RightButton && EditMode()) {
        setFocus(Qt::MouseFocusReason);
        if (TUVACustomFrameSet* fs = m_image->FrameSet()) {
            fs->ObjectSelected(this);
            fs->ShowPopup(FramePopup::MapZone, this, event->globalPosition().toPoint());
        }
        return;
    }
    if (event->button() != Qt::LeftButton || !wasPressed)
        return;
    if (!EditMode()) {
        Activate();
        return;
    }
    // A plain click on an already selected area reports it as the selection; a click that moved
    // the area does not.
    if (Selected() && !m_moved)
        if (TUVACustomFrameSet* fs = m_image->FrameSet())
            fs->ObjectSelected(this);
    m_moved = false;
}

void TZarZona::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The press and release that follow a double click are not a click.
    m_pressed = false;
    m_ignoreNext = true;
    Activate();
}

void TZarZona::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (!EditMode() || event->modifiers() != Qt::NoModifier)
        return;
    // Deletion is handed to the picture; the area does not remove itself.
    if (event->key() == Qt::Key_Delete)
        m_image->PostDeleteArea(this);
}

void TZarZona::BeforeResize()
{
    // While moving, no resize step is recorded; the move already recorded its own step.
    if (!m_moving)
        m_image->MakeUndoRecord("Clic area resize", m_image->SlotOf(this));
}

void TZarZona::AfterResize()
{
    // After a resize, the frame set is told the area is the selection again.
    if (TUVACustomFrameSet* fs = m_image->FrameSet())
        fs->ObjectSelected(this);
}

} // namespace quor
