// TZuRuler.cpp: horizontal ruler with indent markers.
#include "gui/composition/TZuRuler.h"

#include "gui/composition/TInvertFeedback.h"
#include "gui/composition/TZuHintWindow.h"
#include "core/model/styles/Units.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quor {

TZuRuler::TZuRuler(QWidget* parent) : QWidget(parent)
{
    resize(200, 20);
    setFont(QFont(QStringLiteral("Small Fonts"), 6));
    m_windowColor = palette().color(QPalette::Base);
    m_ppi = ScreenPixelsPerInch();
    m_markers = {TZuMarker(0), TZuMarker(1), TZuMarker(2), TZuMarker(1)};
    m_markers[kFirstLine].SetMayPass(true, false); // a hanging first line may start left of the window
    m_markers[kRight].SetMayPass(false, true);     // a negative right indent reaches past the window
    PlaceMarkers();
}

TZuRuler::~TZuRuler()
{
    delete m_guide.data();
    delete m_hint.data();
}

double TZuRuler::ToUnit(int pixels) const
{
    // The enum's order gives the numeric unit code that the conversion helpers take.
    return PixelsToUnit(pixels, static_cast<int>(m_unit), m_ppi);
}

int TZuRuler::ToPixels(double value) const
{
    return UnitToPixels(static_cast<float>(value), static_cast<int>(m_unit), m_ppi);
}

void TZuRuler::SetPixelsPerInch(int ppi)
{
    if (ppi < 1)
        return;
    m_ppi = ppi;
    PlaceMarkers();
}

void TZuRuler::SetWindowSize(int w)
{
    m_windowSize = std::max(0, w);
    PlaceMarkers();
}

void TZuRuler::SetUnitOfMeasure(TZuUnitOfMeasure unit)
{
    const int from = static_cast<int>(m_unit);
    const int to = static_cast<int>(unit);
    // Each value is converted to the new unit before m_unit changes, so PlaceMarkers reads them in
    // the new unit.
    m_indent = ConvertUnit(static_cast<float>(m_indent), from, to, m_ppi);
    m_margLeft = ConvertUnit(static_cast<float>(m_margLeft), from, to, m_ppi);
    m_margRight = ConvertUnit(static_cast<float>(m_margRight), from, to, m_ppi);
    m_unit = unit;
    PlaceMarkers();
}

void TZuRuler::SetIndent(double v)
{
    m_indent = v;
    PlaceMarkers();
}

void TZuRuler::SetMargLeft(double v)
{
    m_margLeft = v;
    PlaceMarkers();
}

void TZuRuler::SetMargRight(double v)
{
    m_margRight = v;
    PlaceMarkers();
}

void TZuRuler::SetMarkersVisible(bool on)
{
    m_markersVisible = on;
    for (auto& m : m_markers)
        m.SetVisible(on);
    update();
}

void TZuRuler::PlaceMarkers()
{
    // Indent is relative to the left margin: margins of 20 px left and 15 px right in a 200 px
    // window, with a 5 px indent, put the first line at 25 and the right marker at 185.
    const int left = ToPixels(m_margLeft);
    m_markers[kLeft].SetPosition(left);
    m_markers[kBox].SetPosition(left);
    m_markers[kFirstLine].SetPosition(left + ToPixels(m_indent));
    m_markers[kRight].SetPosition(m_windowSize - ToPixels(m_margRight));
    UpdateLimits();
    update();
}

void TZuRuler::UpdateLimits()
{
    // The right marker may lie outside the window; clamped into 0 .. window size, its position
    // becomes the upper limit of the three left markers.
    const int rightPos = std::clamp(m_markers[kRight].Position(), 0, std::max(0, m_windowSize));
    m_markers[kFirstLine].SetLimits(0, rightPos);
    m_markers[kLeft].SetLimits(0, rightPos);
    m_markers[kBox].SetLimits(0, rightPos);
    const int lowest = std::max(m_markers[kFirstLine].ShownPosition(), m_markers[kLeft].Position());
    m_markers[kRight].SetLimits(std::min(lowest, m_windowSize), m_windowSize);
}

void TZuRuler::ValuesFromMarkers(MarkerId moved)
{
    const int left = m_markers[kLeft].Position();
    switch (moved) {
    case kFirstLine:
        // The indent is the distance from the left marker, so a first line left of it gives a
        // negative indent.
        m_indent = ToUnit(m_markers[kFirstLine].Position() - left);
        break;
    case kLeft: {
        // The first-line marker stays where it is.
        m_markers[kBox].SetPosition(left);
        const double marg = ToUnit(left);
        // The first-line marker keeps its pixels, so the indent shrinks by the margin's growth: a
        // margin going from 10 to 15 with indent 5 gives indent 0.
        m_indent -= marg - m_margLeft;
        m_margLeft = marg;
        break;
    }
    case kBox: {
        const int box = m_markers[kBox].Position();
        m_markers[kLeft].SetPosition(box);
        m_margLeft = ToUnit(box);
        // The box moves the left and first-line markers together, so the indent value is
        // unchanged.
        m_markers[kFirstLine].SetPosition(box + ToPixels(m_indent));
        break;
    }
    case kRight:
        m_margRight = ToUnit(m_windowSize - m_markers[kRight].Position());
        break;
    default:
        break;
    }
    UpdateLimits();
}

void TZuRuler::RaiseChanged(MarkerId moved)
{
    // Moving the left marker changes both the indent and the left margin, hence the combined
    // callback; the box changes only the left margin.
    switch (moved) {
    case kFirstLine:
        if (OnIndentChangedAfterMove)
            OnIndentChangedAfterMove(this);
        break;
    case kLeft:
        if (OnIAndLChangedAfterMove)
            OnIAndLChangedAfterMove(this);
        break;
    case kBox:
        if (OnLeftChangedAfterMove)
            OnLeftChangedAfterMove(this);
        break;
    case kRight:
        if (OnRightChangedAfterMove)
            OnRightChangedAfterMove(this);
        break;
    default:
        break;
    }
}

int TZuRuler::MarkerTop(MarkerId id) const
{
    switch (id) {
    case kFirstLine: return 0;
    // The box fills the bottom six rows, the height Bounds gives shape 2, and the left and right
    // markers stand just above it.
    case kBox: return height() - 6;
    default: return height() - 6 - TZuMarker::kHeight;
    }
}

TZuRuler::MarkerId TZuRuler::MarkerAt(const QPoint& p) const
{
    if (!m_markersVisible)
        return kNoMarker;
    // The first-line marker owns the top rows where it meets the left marker.
    if (m_markers[kFirstLine].Bounds(m_windowStart, MarkerTop(kFirstLine)).contains(p) &&
        p.y() < MarkerTop(kLeft) + 2)
        return kFirstLine;
    // This order decides overlaps; the first-line marker comes last and catches points below the
    // band checked above.
    for (MarkerId id : {kBox, kRight, kLeft, kFirstLine}) {
        if (m_markers[id].Bounds(m_windowStart, MarkerTop(id)).contains(p))
            return id;
    }
    return kNoMarker;
}

QString TZuRuler::HintText() const
{
    // Values are rounded to whole units: indent 4.6, left 10.2 and right 15.5 give "5  [10:16]".
    return QStringLiteral("%1  [%2:%3]")
        .arg(std::lround(m_indent))
        .arg(std::lround(m_margLeft))
        .arg(std::lround(m_margRight));
}

void TZuRuler::UpdateGuide()
{
    if (!m_guide || !m_guideTarget || m_drag == kNoMarker)
        return;
    const int x = m_windowStart + m_markers[m_drag].ShownPosition();
    // The ruler x goes through global coordinates into the target's; a 1 px wide, full-height
    // rectangle makes the dotted-line feedback draw vertically.
    const QPoint at = m_guideTarget->mapFromGlobal(mapToGlobal(QPoint(x, 0)));
    m_guide->SetFeedbackRect(QRect(at.x(), 0, 1, m_guideTarget->height()));
}

void TZuRuler::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A second press during a drag is ignored so the drag state is not overwritten.
    if (event->button() != Qt::LeftButton || m_drag != kNoMarker)
        return;
    const MarkerId id = MarkerAt(event->position().toPoint());
    if (id == kNoMarker)
        return;
    m_drag = id;
    m_pressX = event->position().toPoint().x();
    m_startPos = m_markers[id].Position();
    // Grey copies of all four markers stay at their start places while dragging.
    m_ghosts = m_markers;
    for (auto& g : m_ghosts)
        g.SetDisabled(true);
    QWidget* target = nullptr;
    // The handler may set target to a widget for the guide line; if it is left null, no guide is
    // made.
    if (OnGetTarget)
        OnGetTarget(this, target);
    m_guideTarget = target;
    if (target) {
        m_guide = new TInvertFeedback(target, TInvertFeedback::Shape::DottedLine);
        m_guide->show();
        UpdateGuide();
    }
    if (OnMoveStart)
        OnMoveStart(this);
    // The hint is made once and reused, standing 10 px below the ruler at the marker.
    if (!m_hint)
        m_hint = new TZuHintWindow(this);
    m_hint->ShowHint(HintText(), mapToGlobal(QPoint(m_windowStart + m_markers[id].ShownPosition(), height() + 10)));
    update();
}

void TZuRuler::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_drag == kNoMarker)
        return;
    const int dx = event->position().toPoint().x() - m_pressX;
    // The marker follows the mouse relative to the press, and DragTo stops it at its limits unless
    // a pass flag allows more.
    m_markers[m_drag].DragTo(m_startPos + dx);
    ValuesFromMarkers(m_drag);
    UpdateGuide();
    if (m_hint)
        m_hint->ShowHint(HintText(),
                         mapToGlobal(QPoint(m_windowStart + m_markers[m_drag].ShownPosition(), height() + 10)));
    update();
}

void TZuRuler::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_drag == kNoMarker || event->button() != Qt::LeftButton)
        return;
    const MarkerId moved = m_drag;
    // The drag is cleared before the callbacks, so handlers see Dragging() as kNoMarker and no
    // ghosts are painted.
    m_drag = kNoMarker;
    delete m_guide.data();
    if (m_hint)
        m_hint->hide();
    update();
    RaiseChanged(moved);
    if (OnMoveStop)
        OnMoveStop(this);
}

void TZuRuler::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    const MarkerId id = MarkerAt(event->position().toPoint());
    // Only an out-of-range marker reacts, and it snaps to the nearest limit.
    if (id == kNoMarker || !m_markers[id].OutOfRange())
        return;
    m_markers[id].BringInRange();
    ValuesFromMarkers(id);
    update();
    RaiseChanged(id);
}

double TZuRuler::TickStep() const
{
    const int d = std::max(2, m_divisions);
    switch (m_unit) {
    case TZuUnitOfMeasure::umCentimetres:
    case TZuUnitOfMeasure::umMillimeters:
        // There are Divisions ticks per centimetre: 96 ppi and 10 divisions give 96 / 25.4, about
        // 3.78 px.
        return m_ppi / (2.54 * d);
    case TZuUnitOfMeasure::umInches:
    case TZuUnitOfMeasure::umPoints:
    case TZuUnitOfMeasure::umPica:
        // This is integer division, so 96 ppi and 10 divisions give 9, not 9.6.
        return static_cast<double>(m_ppi / d);
    case TZuUnitOfMeasure::umPixel:
        return static_cast<double>(100 / d);
    }
    return 1;
}

int TZuRuler::LabelFactor() const
{
    switch (m_unit) {
    // Labels show i * factor / Divisions, so millimetres with 10 divisions label tick 10 as 10 and
    // tick 20 as 20.
    case TZuUnitOfMeasure::umMillimeters: return 10;
    case TZuUnitOfMeasure::umPoints: return 72;
    case TZuUnitOfMeasure::umPica: return 12;
    case TZuUnitOfMeasure::umPixel: return 100;
    default: return 1;
    }
}

void TZuRuler::PaintScale(QPainter& p)
{
    const int h = height();
    const int d = std::max(2, m_divisions);
    // Half-unit ticks exist from 10 divisions up; below that, half equals d and they coincide with
    // the unit ticks.
    const int half = d >= 10 ? d / 2 : d;
    const double step = TickStep();
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    if (!m_windowTransparent)
        p.fillRect(QRect(m_windowStart, m_markSize, m_windowSize, h - 2 * m_markSize), m_windowColor);
    const int lastPixel = m_windowStart + m_windowSize - 1;
    const int middle = h / 2;
    const QFontMetrics fm(font());
    p.setFont(font());
    // A zero step, such as pixel units with Divisions above 100, would never advance x, so the
    // loop is skipped.
    if (step > 0) {
        for (int i = 1;; ++i) {
            const int x = m_windowStart + static_cast<int>(std::lround(i * step));
            if (x >= lastPixel)
                break;
            const bool unit = i % d == 0;
            const bool halfTick = i % half == 0;
            p.setPen(unit || halfTick ? QColor(Qt::black) : shadow);
            if (m_markKind == TZuMarkKind::posA) {
                const int y0 = h - m_markSize - 2;
                // posA ticks rise from the bottom band: unit ticks reach the top band, half ticks
                // stop 2 px above the middle and the rest at it; posB mirrors this downward.
                const int y1 = unit ? m_markSize : halfTick ? middle - 2 : middle;
                p.drawLine(x, y0, x, y1);
            } else {
                const int y0 = m_markSize + 1;
                const int y1 = unit ? h - m_markSize - 1 : halfTick ? middle + 2 : middle;
                p.drawLine(x, y0, x, y1);
            }
            if (unit) {
                const int next = m_windowStart + static_cast<int>(std::lround((i + d) * step));
                // A label is written only if the next unit tick still fits, so none starts in the
                // last unit.
                if (next <= lastPixel) {
                    const QString label = QString::number(static_cast<long long>(i) * LabelFactor() / d);
                    const int ty = m_markKind == TZuMarkKind::posA ? m_markSize
                                                                   : h - fm.height() - m_markSize - 2;
                    p.setPen(Qt::black);
                    p.drawText(QPoint(x + 2, ty + fm.ascent()), label);
                }
            }
        }
    }
    // Lowered puts the dark colour on top and left, and raised puts the light one there.
    if (m_bevel == 1 || m_bevel == 2) {
        const QColor tl = m_bevel == 1 ? shadow : light;
        const QColor br = m_bevel == 1 ? light : shadow;
        const int top = m_markSize;
        const int bottom = h - m_markSize - 1;
        const int l = m_windowStart;
        const int r = m_windowStart + m_windowSize - 1;
        p.setPen(tl);
        p.drawLine(l, top, r, top);
        p.drawLine(l, top, l, bottom);
        p.setPen(br);
        p.drawLine(l, bottom, r, bottom);
        p.drawLine(r, top, r, bottom);
    }
}

void TZuRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_backgroundTransparent) {
        if (!m_background.isNull())
            p.drawTiledPixmap(rect(), m_background);
        else
            p.fillRect(rect(), palette().color(QPalette::Button));
    }
    if (!m_showControls)
        return;
    PaintScale(p);
    // Ghosts are painted first so the live markers paint over them.
    if (m_drag != kNoMarker) {
        for (int id = 0; id < 4; ++id)
            m_ghosts[id].Paint(p, m_windowStart, MarkerTop(static_cast<MarkerId>(id)));
    }
    for (int id = 0; id < 4; ++id)
        m_markers[id].Paint(p, m_windowStart, MarkerTop(static_cast<MarkerId>(id)));
}

} // namespace quor
