// TZuFTPlistView.h: the remote folder view of an FTP connection: one row per
// entry (name, size, kind, date), navigation (double-click, up, the path
// combo), making, renaming and deleting entries on the server. Every server
// command runs through the linked progress strip; the view is refilled when
// the result comes back.
#pragma once

#include "core/network/IFtpSession.h"

#include <QTreeWidget>

#include <functional>
#include <vector>

namespace quor {

class TZuFTPComboBox;
class TZuFtpTxRxBar;

enum TFtpSortType { fsFtpName, fsFtpSize, fsFtpType, fsFtpDate };

class TZuFTPlistView : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { colName, colSize, colType, colModified, colCount };

    explicit TZuFTPlistView(QWidget* parent = nullptr);

    TZuFTPComboBox* LinkedFTPCombo = nullptr;
    TZuFtpTxRxBar* LinkedFTPbar = nullptr;
    int FileSortType = fsFtpType;   // a negative value reverses the order
    bool ReadOnly = false;
    std::function<void(const QString&)> OnStatus;
    std::function<void()> OnReload;
    std::function<void()> OnDirectoryChange;

    // The folder shown, "/" ... "/".
    const QString& Directory() const { return m_directory; }
    // Changes to `dir` on the server (logging in first when needed), lists it,
    // and raises OnDirectoryChange; a folder the server refuses keeps the old one.
    void SetDirectory(const QString& dir);
    void Reload();
    void GoUp();
    // Makes a folder named "New folder" (or "New folder 2", ...) and starts
    // editing its name, which renames it on the server.
    void MakeDirectory();
    // Forgets the folder, stops a running command and logs out.
    void Disconnect();
    // Name of the selected row when it is a file; empty for folders and links.
    QString SelectedFileName() const;
    // Removes every selected entry on the server (files with DELE, the others
    // with RMD); only the rows the server removed leave the view.
    void DeleteSelected();
    // The rows of a listing (also for tests); sorted.
    void SetEntries(const std::vector<FtpEntry>& entries);
    void Sort();
    static QString KindText(FtpEntry::Kind kind);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Status(const QString& text);
    void Finished(const FtpResult& r);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void AddRow(const FtpEntry& e);

    QString m_directory = QStringLiteral("/");
    bool m_filling = false;
};

} // namespace quor
