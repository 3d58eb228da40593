// TZuFTPComboBox.h: the path of the remote view as a drop-down: the host
// name, then one item per folder down to the current one, which is selected.
// Choosing an item moves the remote view to that folder.
#pragma once

#include <QComboBox>

namespace quor {

class TZuFtpTxRxBar;
class TZuFTPlistView;

class TZuFTPComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TZuFTPComboBox(QWidget* parent = nullptr);

    TZuFTPlistView* LinkedFTPList = nullptr;
    TZuFtpTxRxBar* LinkedFTPbar = nullptr;

    // Rebuilt from `host` and a folder path such as "/www/site/".
    void Rebuild(const QString& host, const QString& directory);
    // The folder of item `i`: the prefix of the path up to its (i+1)-th "/".
    QString DirectoryOfItem(int i) const;

private:
    QString m_directory;
    bool m_rebuilding = false;
};

} // namespace quor
