/*
 * Base class for the application's dialogs. Each dialog gets a languager child; its localisation
 * text is looked up by object name, and its placement is restored and saved through
 * WindowPlacement with AppSettings. Subclasses build their named controls, then call
 * FinishCreation. Placement is saved on each hide, and on destruction while still visible.
 */
#include "gui/shell/QuorDialog.h"

#include "gui/shell/AppSettings.h"
#include "gui/shell/TZuLanguager.h"
#include "gui/shell/TZuLanguagesStore.h"
#include "gui/shell/WindowPlacement.h"

namespace quor {

bool ApplyWindowLocalization(QWidget* window)
{
    // Reuses a languager that is already a direct child, such as QuorDialog's own, so a second one
    // is not added.
    auto* languager = window->findChild<TZuLanguager*>(QString(), Qt::FindDirectChildrenOnly);
    if (!languager)
        languager = new TZuLanguager(window);
    const auto text = TZuLanguagesStore::LocalizationText(window->objectName());
    // No text for this object name: returns false and the designed texts stay.
    if (!text)
        return false;
    return languager->SetLocalizationString(*text);
}

QuorDialog::QuorDialog(QWidget* parent) : QDialog(parent), m_languager(new TZuLanguager(this)) {}

QuorDialog::~QuorDialog()
{
    // hideEvent has already saved a hidden dialog; only one destroyed while shown saves here.
    if (m_placement && isVisible())
        m_placement->Save();
}

void QuorDialog::FinishCreation()
{
    // Needs the object names of the window and its controls, so it must come after they are set.
    ApplyWindowLocalization(this);
    m_placement = std::make_unique<WindowPlacement>(this, AppSettings());
    m_placement->Restore();
}

void QuorDialog::hideEvent(QHideEvent* event)
{
    if (m_placement)
        m_placement->Save();
    QDialog::hideEvent(event);
}

} // namespace quor
