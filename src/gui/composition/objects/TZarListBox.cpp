// TZarListBox.cpp: lists of form options.
#include "gui/composition/objects/TZarListBox.h"

#include "core/composition/objects/FormItems.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/FormInputRecord.h"
#include "gui/base/ScreenText.h"

#include <QListWidget>

namespace quor {

namespace {
using FR = records::FormInputRecord;
}

// The list is a child of this widget, which wraps it.
TZarListBox::TZarListBox(TUVAoggetto& input, TUVApage* page, QWidget* parent)
    : TZarVisual(input, page, parent), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("ZarListBox"));
    m_list->setObjectName(QStringLiteral("ZarList"));
    SetUndoCaption("Modify list");
    WrapInner(m_list);
    TZarListBox::Rebuild();
}

void TZarListBox::Rebuild()
{
    if (!m_object)
        return;
    // Byte 1 of kMultiple allows several selections; any other value allows one.
    const bool multiple = m_object->U8(FR::kMultiple) == 1;
    m_list->clear();
    // m_values runs parallel to the rows: the value of row i is at index i.
    m_values.clear();
    m_list->setSelectionMode(multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    for (const FormItem& item : ReadFormItems(m_object->ContentText(), m_object->U8(FR::kRows))) {
        auto* row = new QListWidgetItem(screen::FromDoc(item.shown), m_list);
        m_values.push_back(item.value);
        if (item.selected)
            row->setSelected(true);
    }
    // The tooltip is the description up to its first '|', set on both this widget and the list.
    const QString hint = screen::FromDoc(m_object->GetDescription()).section(QLatin1Char('|'), 0, 0);
    setToolTip(hint);
    m_list->setToolTip(hint);
    ApplySize();
}

void TZarListBox::ApplySize()
{
    const ObjectSize s = ListBoxSize(Measures(), m_object->U8(FR::kWidth));
    // Resizes only when the size changed; the list then fills the whole widget.
    if (size() != QSize(s.width, s.height))
        resize(s.width, s.height);
    m_list->setGeometry(rect());
}

void TZarListBox::SetAvailableWidth(int width)
{
    TZarVisual::SetAvailableWidth(width);
    if (m_object)
        ApplySize();
}

FramePopup TZarListBox::OwnPopup() const
{
    // Objects of kind inputDin get the Din popup; all others, and a missing object, get the input
    // popup.
    return m_object && m_object->Kind() == inputDin ? FramePopup::Din : FramePopup::Input;
}

QString TZarListBox::FormValue() const
{
    // With multiple selection there is no single value, so the result is empty.
    if (m_list->selectionMode() == QAbstractItemView::MultiSelection)
        return {};
    const int row = m_list->currentRow();
    const auto selected = m_list->selectedItems();
    const int chosen = selected.isEmpty() ? -1 : m_list->row(selected.front());
    // The first selected row wins, then the current row. For example, no selection with current
    // row 2 gives m_values[2]. An index out of range gives an empty value.
    const int at = chosen >= 0 ? chosen : row;
    if (at < 0 || at >= static_cast<int>(m_values.size()))
        return {};
    return screen::FromDoc(m_values[static_cast<std::size_t>(at)]);
}

} // namespace quor
