// TZarCheckedControl.cpp: the common part of radio buttons and check boxes.
#include "gui/composition/objects/TZarCheckedControl.h"

#include "core/model/TUVAoggetto.h"
#include "core/model/records/FormInputRecord.h"
#include "gui/base/ScreenText.h"

#include <QFontMetrics>
#include <QMouseEvent>

namespace quor {

namespace {
using FR = records::FormInputRecord;
// Every radio button and check box is this many pixels wide, whatever the available width.
constexpr int kMarkWidth = 13;
} // namespace

TZarCheckedControl::TZarCheckedControl(TUVAoggetto& input, TUVApage* page, QWidget* parent)
    : TZarVisual(input, page, parent)
{
    // The constructor does not rebuild. A derived constructor, such as TZarCheckBox's, calls
    // Rebuild once the derived part exists.
    SetUndoCaption("Modify box");
}

void TZarCheckedControl::Rebuild()
{
    if (!m_object)
        return;
    // Only a stored 1 means checked. Any other byte value leaves the mark unchecked.
    m_checked = m_object->U8(FR::kChecked) == 1;
    // A press still pending when the object is reloaded is dropped, so the mark is not left drawn
    // pressed.
    m_down = false;
    setToolTip(screen::FromDoc(m_object->GetDescription()).section(QLatin1Char('|'), 0, 0));
    ApplySize();
    update();
}

void TZarCheckedControl::ApplySize()
{
    // The bounding box of "(_" covers both the parenthesis height and the underscore's descent.
    const QSize wanted(kMarkWidth, QFontMetrics(font()).boundingRect(QStringLiteral("(_")).height());
    if (size() != wanted)
        resize(wanted);
}

void TZarCheckedControl::SetAvailableWidth(int width)
{
    TZarVisual::SetAvailableWidth(width);
    ApplySize();
}

// This uses the font height, not the widget height, so the drawing sits relative to the text line.
int TZarCheckedControl::HalfHeight() const { return QFontMetrics(font()).height() / 2; }

void TZarCheckedControl::SetChecked(bool on)
{
    // The repaint is skipped when the state does not change.
    if (m_checked == on)
        return;
    m_checked = on;
    update();
}

QString TZarCheckedControl::FormValue() const
{
    if (!m_checked || !m_object)
        return {};
    return screen::FromDoc(m_object->Counted(FR::kValue, FR::kValueCap));
}

void TZarCheckedControl::SetFormValue(const QString& value)
{
    SetChecked(value.compare(QStringLiteral("checked"), Qt::CaseInsensitive) == 0);
}

void TZarCheckedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_down = true;
        update();
    }
    TZarVisual::mousePressEvent(event);
}

void TZarCheckedControl::mouseReleaseEvent(QMouseEvent* event)
{
    // The release counts only when this control saw the left press. A release outside the widget
    // clears the pressed look without calling Clicked.
    const bool wasDown = m_down && event->button() == Qt::LeftButton;
    if (wasDown) {
        m_down = false;
        if (rect().contains(event->position().toPoint()))
            Clicked();
        update();
    }
    TZarVisual::mouseReleaseEvent(event);
}

} // namespace quor
