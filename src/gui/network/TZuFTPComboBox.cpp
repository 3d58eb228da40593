/*
 * Shows a remote folder path as a drop-down of indented entries, one per folder, and maps a chosen
 * entry back to a path prefix. Choosing an entry asks the linked list view to change to that
 * folder, except while Rebuild is refilling the items.
 */
#include "gui/network/TZuFTPComboBox.h"

#include "gui/network/TZuFTPlistView.h"

#include <QApplication>
#include <QStyle>

namespace quor {

TZuFTPComboBox::TZuFTPComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int i) {
        if (m_rebuilding || !LinkedFTPList)
            return;
        LinkedFTPList->SetDirectory(DirectoryOfItem(i));
    });
}

void TZuFTPComboBox::Rebuild(const QString& host, const QString& directory)
{
    m_rebuilding = true;
    m_directory = directory;
    clear();
    const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QStringList parts = directory.split(QLatin1Char('/'));
    int level = 0;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0 && parts[i].isEmpty())
            continue;
        // The first part is empty for a path starting with "/", so the root entry shows the host:
        // "/www/site/" gives host, "  www", "    site", and the trailing empty part is skipped.
        const QString text = i == 0 ? (parts[i].isEmpty() ? host : parts[i]) : parts[i];
        addItem(closed, QString(level * 2, QLatin1Char(' ')) + text);
        ++level;
    }
    if (count() > 0) {
        setItemIcon(count() - 1, open);
        setCurrentIndex(count() - 1);
    }
    m_rebuilding = false;
}

QString TZuFTPComboBox::DirectoryOfItem(int i) const
{
    // For "/www/site/" and item 1, the second slash is at index 4, which gives "/www/".
    int slashes = 0;
    for (int p = 0; p < m_directory.size(); ++p) {
        if (m_directory[p] == QLatin1Char('/') && ++slashes == i + 1)
            return m_directory.left(p + 1);
    }
    return m_directory;
}

} // namespace quor
