// TZarEdit.cpp: one-line form fields.
#include "gui/composition/objects/TZarEdit.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/FormInputRecord.h"
#include "gui/base/ScreenText.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace quor {

namespace {

using FR = records::FormInputRecord;

// Password fields mask every character with "#".
class HashMaskStyle : public QProxyStyle {
public:
    // Any style query other than these two is answered by the wrapped base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '#';
        // A delay of 0 masks each character at once, so the last typed character is never shown in
        // plain text.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TZarEdit::TZarEdit(TUVAoggetto& input, TUVApage* page, QWidget* parent)
    : TZarVisual(input, page, parent), m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("ZarEdit"));
    m_edit->setObjectName(QStringLiteral("ZarEditField"));
    SetUndoCaption("Modify edit box");
    WrapInner(m_edit);
    TZarEdit::Rebuild();
}

void TZarEdit::Rebuild()
{
    if (!m_object)
        return;
    if (m_object->SubKind() == 2) {
        // The proxy style is installed only once, so repeated rebuilds do not stack styles.
        // Parenting it to the field ties its lifetime to the field.
        if (!m_edit->style()->inherits("QProxyStyle")) {
            auto* style = new HashMaskStyle;
            style->setParent(m_edit);
            m_edit->setStyle(style);
        }
        m_edit->setEchoMode(QLineEdit::Password);
    } else {
        // A field that is no longer a password goes back to plain echo. Any proxy style it kept
        // then has no visible effect.
        m_edit->setEchoMode(QLineEdit::Normal);
    }
    // Without the show flag, the field starts empty.
    const bool show = m_object->U8(FR::kShowValue) == 1;
    m_edit->setText(show ? screen::FromDoc(m_object->Counted(FR::kValue, FR::kValueCap)) : QString());
    const QString hint = screen::FromDoc(m_object->GetDescription()).section(QLatin1Char('|'), 0, 0);
    setToolTip(hint);
    m_edit->setToolTip(hint);
    ApplySize();
}

void TZarEdit::ApplySize()
{
    // The width follows the field-width byte through EditBoxSize, and the height is one control.
    const ObjectSize s = EditBoxSize(Measures(), m_object->U8(FR::kWidth));
    if (size() != QSize(s.width, s.height))
        resize(s.width, s.height);
    m_edit->setGeometry(rect());
}

void TZarEdit::SetAvailableWidth(int width)
{
    TZarVisual::SetAvailableWidth(width);
    if (m_object)
        ApplySize();
}

FramePopup TZarEdit::OwnPopup() const
{
    return m_object && m_object->Kind() == inputDin ? FramePopup::Din : FramePopup::Input;
}

// The value is exactly what is typed. A password field returns its real text, not the "#" mask.
QString TZarEdit::FormValue() const { return m_edit->text(); }

void TZarEdit::SetFormValue(const QString& value) { m_edit->setText(value); }

} // namespace quor
