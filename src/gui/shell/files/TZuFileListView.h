// TZuFileListView.h: a folder view of the program's own: the drives (mounted
// volumes) when Directory is empty, else the folders and the files of
// Directory that Mask and Options admit, each row carrying its kind ("dir",
// "file" or "drive") and its full path. It follows the disk while shown:
// rows come and go with the entries, and when its folder disappears it goes
// up. Renaming a row's caption renames the entry (never over another one).
//
// Entries are known by their directory entries only: no file is opened to
// show it, so a device, FIFO or socket costs nothing and blocks nothing.
// Links to folders are listed but never entered.
#pragma once

#include <QFileSystemWatcher>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

namespace quor {

class TZuDirTree;
class TZuFileComboBox;

enum TAFLVviewOption : unsigned {
    flSeeHidden = 0x01,
    flSeeDir = 0x02,
    flSeeFiles = 0x04,
    flSeeSystem = 0x08,     // devices, FIFOs, sockets, broken links
    flSeeReadOnly = 0x10,
};

class TZuFileListView : public QTreeWidget {
    Q_OBJECT
public:
    // The order of the rows (within folders and within files).
    enum TFileSortType { fsName = 0, fsSize = 1, fsType = 2, fsDate = 3 };

    // Item data roles.
    static constexpr int kKindRole = Qt::UserRole;        // "dir", "file", "drive"
    static constexpr int kPathRole = Qt::UserRole + 1;    // full path (folders and drives end in "/")
    static constexpr int kSizeRole = Qt::UserRole + 2;    // bytes (drives: total)
    static constexpr int kDateRole = Qt::UserRole + 3;    // modification time (drives: free bytes)
    static constexpr int kNameRole = Qt::UserRole + 4;    // the entry's name on disk
    static constexpr int kLinkRole = Qt::UserRole + 5;    // a link to a folder: never entered
    // Files past this many per pattern show only name, size and a plain icon.
    static constexpr int kDetailedFiles = 300;

    explicit TZuFileListView(QWidget* parent = nullptr);
    ~TZuFileListView() override;

    // Empty: the drive list. Accepted when it is a drive root or an existing
    // folder and differs from the current one: fills the view, moves the
    // linked tree, selects the first row, refreshes the linked combo and
    // raises OnDirectoryChanged. False when refused.
    bool SetDirectory(const QString& directory);
    QString Directory() const { return m_directory; }
    void SetMask(const QString& mask);          // default "*.*;"
    QString Mask() const { return m_mask; }
    void SetFileSortType(TFileSortType type);
    TFileSortType FileSortType() const { return m_sortType; }
    void SetOptions(unsigned options);          // default flSeeDir | flSeeFiles | flSeeReadOnly
    unsigned Options() const { return m_options; }

    void SetLinkedCombo(TZuFileComboBox* combo);
    TZuFileComboBox* LinkedCombo() const { return m_combo; }
    void SetLinkedDirTree(TZuDirTree* tree);
    TZuDirTree* LinkedDirTree() const { return m_tree; }
    std::function<void(TZuFileListView*)> OnDirectoryChanged;
    // A file row was opened (double click or Enter).
    std::function<void(TZuFileListView*, const QString& path)> OnFileActivated;

    void Reload();
    // From a drive root to the drive list, else to the nearest existing parent.
    void GoUp();
    // The full path of a file row; empty for folders and drives.
    QString FilePathOf(const QTreeWidgetItem* item) const;
    QString SelectedFilePath() const { return FilePathOf(currentItem()); }
    // Makes "name", "name (1)", ... in Directory and starts editing its caption.
    QString NewFolder(const QString& name);
    void CancelCaptionEdit();
    bool IsEditingCaption() const { return state() == QAbstractItemView::EditingState; }
    // The row whose entry is `name` (nullptr when none).
    QTreeWidgetItem* RowNamed(const QString& name) const;

    // Called by the watcher when the folder changed on disk (public for tests).
    void FolderChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class TZuFileComboBox;
    friend class TZuDirTree;
    void Fill();
    void FillDrives();
    void FillFolder();
    // Adds the rows of entries not shown yet (all when the view is empty).
    void AddNewEntries();
    QTreeWidgetItem* AddDirRow(const QString& name, const QString& path, bool link);
    QTreeWidgetItem* AddFileRow(const QString& name, const QString& path, bool detailed);
    void SortRows();
    void Open(QTreeWidgetItem* item);
    void Watch();
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void StartEditingRemembered();
    void ForgetLinks();

    QString m_directory;
    QString m_mask = QStringLiteral("*.*;");
    TFileSortType m_sortType = fsType;
    int m_sortColumn = -1;   // a clicked column, or -1 for m_sortType
    unsigned m_options = flSeeDir | flSeeFiles | flSeeReadOnly;
    TZuFileComboBox* m_combo = nullptr;
    TZuDirTree* m_tree = nullptr;
    QFileSystemWatcher m_watcher;
    QString m_newFolder;     // name of the folder just made: its row enters editing
    bool m_filling = false;
    bool m_cancelling = false;
};

} // namespace quor
