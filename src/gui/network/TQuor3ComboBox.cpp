/*
 * Shows the sections fetched through the linked strip's engine, and keeps the engine's selected
 * section, the folder icons and the linked list in step with the current row. Refresh empties the
 * combo, stops the engine, waits for the section list, turns the outcome into a status text passed
 * to OnStatus, and then either selects a row or clears the selection. A user's choice reaches
 * SelectSection through Chosen, which is ignored while a refresh is still filling the combo.
 */
#include "gui/network/TQuor3ComboBox.h"

#include "core/network/TQuor3Comm.h"
#include "gui/base/ScreenText.h"
#include "gui/network/TQuor3ListView.h"
#include "gui/network/TQuor3TxRxBar.h"

#include <QPointer>
#include <QStyle>

namespace quor {

TQuor3ComboBox::TQuor3ComboBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("Quor3ComboBox"));
    connect(this, &QComboBox::activated, this, &TQuor3ComboBox::Chosen);
}

void TQuor3ComboBox::Refresh(int index)
{
    if (!LinkedQuorBar)
        return;
    // This stays set while the fetch waits, so any activation delivered in the meantime is dropped
    // by Chosen.
    m_refreshing = true;
    clear();
    LinkedQuorBar->Stop();
    // Holding a shared copy keeps the engine alive across the wait even if the strip is destroyed
    // meanwhile.
    const std::shared_ptr<TQuor3Comm> comm = LinkedQuorBar->SharedComm();
    QPointer<TQuor3ComboBox> self(this);
    const std::vector<Quor3Section> sections = comm->Sections();
    if (!self)
        return;   // closed while waiting
    m_refreshing = false;
    const int status = comm->Status();
    // A loaded list decides the text before the status is checked, and an empty loaded list means
    // the user has no rights.
    if (comm->SectionsLoaded())
        m_status = sections.empty()
                       ? QStringLiteral("On remote system, selected user have no righs Please check the setup.")
                       : QStringLiteral("Rights list received.");
    else if (status == TQuor3Comm::kFailed)
        m_status = QStringLiteral("Can not contact server.\n") + screen::FromDoc(comm->Message());
    else if (status >= 1 && status <= 1000)
        m_status = QStringLiteral("Rights list not found on server.\n") + screen::FromDoc(comm->Message());
    else
        m_status = screen::FromDoc(comm->Message());
    for (const Quor3Section& s : sections)
        addItem(screen::FromDoc(s.description));
    if (OnStatus)
        OnStatus(m_status);
    // Refresh(2) with five sections selects row 2; Refresh(-1), or any index of 5 or more, leaves
    // no row current and only reloads the list.
    if (index >= 0 && index < count()) {
        SelectSection(index);
    } else {
        setCurrentIndex(-1);
        if (LinkedQuorList)
            LinkedQuorList->Reload();
    }
}

void TQuor3ComboBox::SelectSection(int index)
{
    if (!LinkedQuorBar || index < 0 || index >= count())
        return;
    setCurrentIndex(index);
    UpdateIcons();
    LinkedQuorBar->Comm().SelectSection(index);
    // The reload waits on the server, and the combo may be destroyed before OnSezChange would run.
    QPointer<TQuor3ComboBox> self(this);
    if (LinkedQuorList)
        LinkedQuorList->Reload();
    if (self && OnSezChange)
        OnSezChange();
}

void TQuor3ComboBox::Chosen(int index)
{
    if (m_refreshing)
        return;
    SelectSection(index);
}

void TQuor3ComboBox::UpdateIcons()
{
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (int i = 0; i < count(); ++i)
        setItemIcon(i, i == currentIndex() ? open : closed);
}

} // namespace quor
