// TZuDirTree.h: a folder tree of all drives (mounted volumes), filled lazily:
// a node's sub-folders are read the first time it is filled, and filling a
// node also fills its children one level down so that expand buttons show
// rightly. Links to folders and the kernel's pseudo file systems are left
// out, so no walk through the tree ever loops. Renaming a node renames the
// folder (never over another entry).
#pragma once

#include <QHash>
#include <QString>
#include <QTreeWidget>

#include <functional>

namespace quor {

class TZuFileListView;

class TZuDirTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kPathRole = Qt::UserRole;      // full path, ending in "/"
    static constexpr int kFilledRole = Qt::UserRole + 1;
    static constexpr int kRootRole = Qt::UserRole + 2;  // a drive's root

    explicit TZuDirTree(QWidget* parent = nullptr);
    ~TZuDirTree() override;

    void SetLinkedFileList(TZuFileListView* list);
    TZuFileListView* LinkedFileList() const { return m_list; }
    // May leave a folder (or a drive root) out by clearing `allow`.
    std::function<void(TZuDirTree*, const QString& path, bool& allow)> OnAddDir;
    std::function<void(TZuDirTree*)> OnDirectoryChanged;

    // Rebuilds the drives and selects the folder selected before (or its drive).
    void Refresh();
    // Walks from the drive down, filling on the way, and selects the last
    // folder of `path` found; `tellList` also moves the linked view. False
    // when no drive holds the path.
    bool SelectPath(const QString& path, bool tellList = true);
    QString SelectedPath() const;
    // Makes "name", "name (1)", ... in the selected folder, selects it and
    // starts editing its caption; the new path or empty.
    QString NewFolder(const QString& name);
    // The node of a folder already in the tree, or nullptr.
    QTreeWidgetItem* NodeOf(const QString& path) const;

private:
    void Build();
    void FillNode(QTreeWidgetItem* node, int depth);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& caption, const QString& path);
    void NodeChosen(QTreeWidgetItem* node);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void SetPathBelow(QTreeWidgetItem* node, const QString& oldPrefix, const QString& newPrefix);

    TZuFileListView* m_list = nullptr;
    QHash<QString, QString> m_lastByDrive;   // drive root -> folder last selected on it
    bool m_filling = false;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace quor
