// TZarBelPanel.cpp: markers of invisible items.
#include "gui/composition/objects/TZarBelPanel.h"

#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/FormInputRecord.h"
#include "gui/base/ScreenText.h"
#include "gui/composition/frames/TUVACustomFrameSet.h"
#include "gui/composition/objects/MarkerIcons.h"

#include <QPainter>

namespace quor {

namespace {

// Kinds not listed get a default MarkerLook, and so does an unknown sub-kind through value_or.
MarkerLook LookOf(const TUVAoggetto& o)
{
    switch (o.Kind()) {
    case shortObj:
        return ShortObjectLook(o.SubKind()).value_or(MarkerLook{});
    case inputDin:
        return DynamicInputLook(o.SubKind()).value_or(MarkerLook{});
    case inizioForm:
        return FormStartLook();
    case inputStat:
        return HiddenFieldLook();
    default:
        return MarkerLook{};
    }
}

} // namespace

TZarBelPanel::TZarBelPanel(TUVAoggetto& object, TUVApage* page, QWidget* parent) : TZarVisual(object, page, parent)
{
    setObjectName(QStringLiteral("ZarBelPanel"));
    SetUndoCaption("Modify object");
    TZarBelPanel::Rebuild();
}

// With no object, the marker keeps whatever look, icon and hint it already had.
void TZarBelPanel::Rebuild()
{
    if (!m_object)
        return;
    m_look = LookOf(*m_object);
    m_icon = MarkerIcon(m_look.icon);
    resize(m_look.width, m_look.height);
    // Parameters take their hint from the frame set's host.
    QString hint;
    TUVACustomFrameSet* fs = FrameSet();
    // Sub-kind 28 asks the host through OnGetHint. Without a frame set or that callback, it falls
    // back to the description like every other marker.
    if (m_object->Kind() == shortObj && m_object->SubKind() == 28 && fs && fs->OnGetHint)
        hint = fs->OnGetHint(*m_object);
    else
        hint = screen::FromDoc(m_object->GetDescription());
    // Text before the first '|' is both the tooltip and the painted m_hint, and everything after
    // it is the status tip. For example, "Name: city|Where you live" gives tooltip "Name: city"
    // and status tip "Where you live". With no '|', the status tip is empty.
    m_hint = hint.section(QLatin1Char('|'), 0, 0);
    setToolTip(m_hint);
    setStatusTip(hint.section(QLatin1Char('|'), 1));
    update();
}

// Outside read-only mode nothing is hidden. In read-only mode every kind except shortObj is
// hidden, and a shortObj's sub-kind decides, together with the frame set's AnchorPreview flag
// (false without a frame set).
bool TZarBelPanel::HiddenIn(bool readOnly) const
{
    if (!readOnly || !m_object)
        return false;
    if (m_object->Kind() != shortObj)
        return true;
    const TUVACustomFrameSet* fs = FrameSet();
    return !ShortObjectShownInPreview(m_object->SubKind(), fs && fs->AnchorPreview);
}

FramePopup TZarBelPanel::OwnPopup() const
{
    if (!m_object)
        return FramePopup::Comment;
    switch (m_object->Kind()) {
    case inputDin: return FramePopup::Din;
    case inizioForm: return FramePopup::FormStart;
    case inputStat: return FramePopup::Input;
    default: return FramePopup::Comment;
    }
}

// Only sub-kind 14 does anything. The link it posts refers to this object's own number.
void TZarBelPanel::Activate()
{
    // An anchor in read-only mode is followed as a link to itself.
    if (m_object && m_object->Kind() == shortObj && m_object->SubKind() == 14)
        PostLink(LocalObjectRef(Number()));
}

QString TZarBelPanel::FormValue() const
{
    // Only inputStat objects carry a value here. Every other kind, and a missing object, gives an
    // empty string.
    if (!m_object || m_object->Kind() != inputStat)
        return {};
    return screen::FromDoc(m_object->Counted(records::FormInputRecord::kValue, records::FormInputRecord::kValueCap));
}

void TZarBelPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Without an icon, a grey box stands in. The rectangle is shrunk by one pixel because drawRect
    // with a pen covers width + 1 pixels.
    if (m_icon.isNull()) {
        p.fillRect(rect(), QColor(0xE8, 0xE8, 0xE8));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        p.drawPixmap(0, 0, m_icon);
    }
    // Markers 36 pixels wide or less show only the icon.
    if (width() <= 36)
        return;
    // Wide template fields write what they stand for.
    const QRect text(18, 0, width() - 18, height());
    p.fillRect(text, Qt::white);
    p.setPen(Qt::blue);
    p.drawLine(text.topLeft(), text.topRight());
    QFont f = font();
    f.setPointSize(8);
    p.setFont(f);
    p.setPen(Qt::black);
    // The text is what follows the first ": ". "Field: title" draws "title", and a hint without ":
    // " is drawn whole.
    const int colon = m_hint.indexOf(QStringLiteral(": "));
    p.drawText(text.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               colon >= 0 ? m_hint.mid(colon + 2) : m_hint);
}

} // namespace quor
