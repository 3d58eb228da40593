// TZarMemo.cpp: text areas.
#include "gui/composition/objects/TZarMemo.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/FormInputRecord.h"
#include "gui/base/ScreenText.h"

#include <QPlainTextEdit>

namespace quor {

namespace {
using FR = records::FormInputRecord;
}

TZarMemo::TZarMemo(TUVAoggetto& input, TUVApage* page, QWidget* parent)
    : TZarVisual(input, page, parent), m_memo(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("ZarMemo"));
    m_memo->setObjectName(QStringLiteral("ZarMemoText"));
    // Both scroll bars always show and lines never wrap, so the fixed columns-by-rows box keeps
    // its size.
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    SetUndoCaption("Modify text box");
    WrapInner(m_memo);
    TZarMemo::Rebuild();
}

void TZarMemo::Rebuild()
{
    if (!m_object)
        return;
    // Server-filled text areas get their lines from the server.
    const bool show = m_object->Kind() == inputStat && m_object->U8(FR::kShowValue) == 1;
    m_memo->setPlainText(show ? screen::FromDoc(m_object->ContentText()) : QString());
    const QString hint = screen::FromDoc(m_object->GetDescription()).section(QLatin1Char('|'), 0, 0);
    setToolTip(hint);
    m_memo->setToolTip(hint);
    ApplySize();
}

void TZarMemo::ApplySize()
{
    // The size comes from the record's columns and rows; the edit then fills the widget.
    const ObjectSize s = TextAreaSize(Measures(), m_object->U8(FR::kColumns), m_object->U8(FR::kRows));
    if (size() != QSize(s.width, s.height))
        resize(s.width, s.height);
    m_memo->setGeometry(rect());
}

void TZarMemo::SetAvailableWidth(int width)
{
    TZarVisual::SetAvailableWidth(width);
    if (m_object)
        ApplySize();
}

FramePopup TZarMemo::OwnPopup() const
{
    // Objects of kind inputDin get the Din popup; all others get the input popup.
    return m_object && m_object->Kind() == inputDin ? FramePopup::Din : FramePopup::Input;
}

// The value is the whole text, as typed.
QString TZarMemo::FormValue() const { return m_memo->toPlainText(); }

void TZarMemo::SetFormValue(const QString& value) { m_memo->setPlainText(value); }

} // namespace quor
