// TZarComboBox.cpp: drop-down lists of form options.
#include "gui/composition/objects/TZarComboBox.h"

#include "core/composition/objects/FormItems.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/FormInputRecord.h"
#include "gui/base/ScreenText.h"

#include <QComboBox>

namespace quor {

namespace {
using FR = records::FormInputRecord;
}

TZarComboBox::TZarComboBox(TUVAoggetto& input, TUVApage* page, QWidget* parent)
    : TZarVisual(input, page, parent), m_combo(new QComboBox(this))
{
    setObjectName(QStringLiteral("ZarComboBox"));
    m_combo->setObjectName(QStringLiteral("ZarCombo"));
    SetUndoCaption("Modify combo list");
    WrapInner(m_combo);
    TZarComboBox::Rebuild();
}

// Both lists are cleared together so that combo entry i always matches m_values[i].
void TZarComboBox::Rebuild()
{
    if (!m_object)
        return;
    m_combo->clear();
    m_values.clear();
    // Only inputStat objects fill the list. Other kinds keep an empty combo.
    if (m_object->Kind() == inputStat) {
        int selected = -1;
        for (const FormItem& item : ReadFormItems(m_object->ContentText(), m_object->U8(FR::kRows))) {
            m_combo->addItem(screen::FromDoc(item.shown));
            m_values.push_back(item.value);
            // If several items are marked selected, the first one wins. If none is, the combo
            // stays on the first entry it was given.
            if (item.selected && selected < 0)
                selected = static_cast<int>(m_values.size()) - 1;
        }
        if (selected >= 0)
            m_combo->setCurrentIndex(selected);
    }
    const QString hint = screen::FromDoc(m_object->GetDescription()).section(QLatin1Char('|'), 0, 0);
    setToolTip(hint);
    m_combo->setToolTip(hint);
    ApplySize();
}

void TZarComboBox::ApplySize()
{
    // The size is fixed from the measures alone, so the available width does not change it.
    const ObjectSize s = ComboBoxSize(Measures());
    if (size() != QSize(s.width, s.height))
        resize(s.width, s.height);
    // The combo always fills the widget.
    m_combo->setGeometry(rect());
}

void TZarComboBox::SetAvailableWidth(int width)
{
    TZarVisual::SetAvailableWidth(width);
    if (m_object)
        ApplySize();
}

FramePopup TZarComboBox::OwnPopup() const
{
    return m_object && m_object->Kind() == inputDin ? FramePopup::Din : FramePopup::Input;
}

QString TZarComboBox::FormValue() const
{
    // The value returned is the stored value, not the shown text. No selection (-1), or an index
    // beyond the values, gives an empty string.
    const int at = m_combo->currentIndex();
    if (at < 0 || at >= static_cast<int>(m_values.size()))
        return {};
    return screen::FromDoc(m_values[static_cast<std::size_t>(at)]);
}

} // namespace quor
