/*
 * Shows the mounted volumes as a folder tree filled lazily: each node holds its folder path with a
 * final slash and a mark telling whether its sub-folders were listed. Expanding a node lists its
 * children's sub-folders too, so each child shows whether it can expand. The tree and a
 * TZuFileListView are linked both ways: choosing a node sets the list's folder, and SelectPath
 * walks down to a given folder, filling on the way. Editing a node's caption renames the folder on
 * disk, and m_filling keeps the tree's own text changes from being taken as such edits.
 * m_lastByDrive remembers the last folder chosen on each drive, for Refresh.
 */
#include "gui/shell/files/TZuDirTree.h"

#include "core/shell/FileOperations.h"
#include "core/shell/PseudoFileSystems.h"
#include "gui/base/ScreenText.h"
#include "gui/shell/files/FileBrowsing.h"
#include "gui/shell/files/TZuFileListView.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QKeyEvent>

#include <algorithm>

namespace quor {

namespace {

// The real sub-folders of a folder, by name: no links, no pseudo file systems.
QStringList SubFolders(const QString& folder, const PseudoFileSystems& pseudo)
{
    // Skips names starting with a dot and links to folders, so that no loop through a link can be
    // walked.
    QStringList names;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (pseudo.IsPseudoPath(screen::ToPath(it.filePath())))
            continue;
        names << name;
    }
    // Sorted without regard to case: "apps", "Bin", "docs".
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return names;
}

} // namespace

TZuDirTree::TZuDirTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Depth 1 lists each new child's own sub-folders, so the expand arrows are right one level
    // down.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { FillNode(item, 1); });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { NodeChosen(item); });
    connect(this, &QTreeWidget::itemChanged, this, &TZuDirTree::OnItemChanged);
    // Only the current node shows an open folder icon.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (before)
            before->setIcon(0, FolderIcon(false));
        if (now)
            now->setIcon(0, FolderIcon(true));
    });
    Build();
}

TZuDirTree::~TZuDirTree()
{
    // Clears the list's pointer back to this tree only when it still points here, so a list
    // relinked elsewhere keeps its tree.
    if (m_list && m_list->LinkedDirTree() == this)
        m_list->m_tree = nullptr;
}

void TZuDirTree::SetLinkedFileList(TZuFileListView* list)
{
    // Relinking the same list returns at once, so the destroyed handler is not connected twice.
    if (m_list == list)
        return;
    m_list = list;
    if (!list)
        return;
    // Forgets the list when it is destroyed first, unless another list has been linked since.
    connect(list, &QObject::destroyed, this, [this, list] {
        if (m_list == list)
            m_list = nullptr;
    });
    list->SetLinkedDirTree(this);
    // The tree follows the list's folder without telling the list back, which would set the same
    // folder again.
    if (!list->Directory().isEmpty())
        SelectPath(list->Directory(), false);
}

QTreeWidgetItem* TZuDirTree::AddNode(QTreeWidgetItem* parent, const QString& caption, const QString& path)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, caption);
    node->setIcon(0, FolderIcon(false));
    // The final slash makes the prefix tests compare whole names: "/home/a/" is no prefix of
    // "/home/ab/".
    node->setData(0, kPathRole, WithSlash(path));
    node->setData(0, kFilledRole, false);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    return node;
}

void TZuDirTree::Build()
{
    m_filling = true;
    clear();
    for (const Volume& v : MountedVolumes()) {
        bool allow = true;
        // OnAddDir may leave out a volume by clearing allow.
        if (OnAddDir)
            OnAddDir(this, v.root, allow);
        if (!allow)
            continue;
        QTreeWidgetItem* root = AddNode(nullptr, v.root == QLatin1String("/") || v.name == v.root ? v.root : v.name, v.root);
        root->setIcon(0, DriveIcon(v.type));
        root->setData(0, kRootRole, true);
        // A drive keeps its name.
        root->setFlags(root->flags() & ~Qt::ItemIsEditable);
        m_filling = false;
        // Roots are filled two levels down: their sub-folders and those folders' own.
        FillNode(root, 1);
        m_filling = true;
    }
    m_filling = false;
}

void TZuDirTree::FillNode(QTreeWidgetItem* node, int depth)
{
    if (!node || depth < 0)
        return;
    const bool wasFilling = m_filling;
    m_filling = true;
    // A node's folder is read once; later calls only walk its children.
    if (!node->data(0, kFilledRole).toBool()) {
        node->setData(0, kFilledRole, true);
        static const PseudoFileSystems pseudo;
        const QString path = node->data(0, kPathRole).toString();
        for (const QString& name : SubFolders(path, pseudo)) {
            const QString child = path + name + QLatin1Char('/');
            bool allow = true;
            if (OnAddDir)
                OnAddDir(this, child, allow);
            if (allow)
                AddNode(node, name, child);
        }
    }
    // One level further, so that the children show whether they can expand.
    if (depth > 0)
        for (int i = 0; i < node->childCount(); ++i)
            FillNode(node->child(i), depth - 1);
    // The flag is restored, not cleared, so a nested call leaves the caller's state alone.
    m_filling = wasFilling;
}

QTreeWidgetItem* TZuDirTree::NodeOf(const QString& path) const
{
    // The volume with the longest matching mount point is the start: for "/mnt/usb/x", "/mnt/usb/"
    // wins over "/".
    const QString wanted = WithSlash(QDir::cleanPath(path));
    QTreeWidgetItem* best = nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = topLevelItem(i);
        const QString rootPath = root->data(0, kPathRole).toString();
        if (wanted.startsWith(rootPath) &&
            (!best || rootPath.size() > best->data(0, kPathRole).toString().size()))
            best = root;
    }
    QTreeWidgetItem* node = best;
    while (node && node->data(0, kPathRole).toString() != wanted) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i)
            if (wanted.startsWith(node->child(i)->data(0, kPathRole).toString()))
                next = node->child(i);
        // Only nodes already filled are walked, so a folder not yet listed gives null.
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

bool TZuDirTree::SelectPath(const QString& path, bool tellList)
{
    // Only a folder that exists can be selected.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    const QString wanted = WithSlash(QDir::cleanPath(path));
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = topLevelItem(i);
        const QString rootPath = root->data(0, kPathRole).toString();
        if (wanted.startsWith(rootPath) && (!node || rootPath.size() > node->data(0, kPathRole).toString().size()))
            node = root;
    }
    if (!node)
        return false;
    // Folder by folder from the drive down, filling on the way.
    for (;;) {
        FillNode(node, 1);
        const QString here = node->data(0, kPathRole).toString();
        if (here == wanted)
            break;
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i)
            if (wanted.startsWith(node->child(i)->data(0, kPathRole).toString()))
                next = node->child(i);
        // A folder that is hidden or left out of the tree ends the walk; its nearest ancestor is
        // selected and true is still returned.
        if (!next)
            break;
        node = next;
    }
    setCurrentItem(node);
    scrollToItem(node);
    QTreeWidgetItem* root = node;
    while (root->parent())
        root = root->parent();
    // Remembers the folder for its drive, which Refresh falls back on.
    m_lastByDrive[root->data(0, kPathRole).toString()] = node->data(0, kPathRole).toString();
    if (tellList && m_list)
        m_list->SetDirectory(node->data(0, kPathRole).toString());
    if (OnDirectoryChanged)
        OnDirectoryChanged(this);
    return true;
}

QString TZuDirTree::SelectedPath() const
{
    const QTreeWidgetItem* node = currentItem();
    return node ? node->data(0, kPathRole).toString() : QString();
}

void TZuDirTree::Refresh()
{
    const QString selected = SelectedPath();
    QString drive;
    if (QTreeWidgetItem* node = currentItem()) {
        while (node->parent())
            node = node->parent();
        drive = node->data(0, kPathRole).toString();
    }
    Build();
    // When the old folder is gone, the last folder remembered on its drive is tried, and otherwise
    // the drive itself.
    if (!selected.isEmpty() && !SelectPath(selected, false) && !drive.isEmpty())
        SelectPath(m_lastByDrive.value(drive, drive), false);
}

void TZuDirTree::NodeChosen(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const QString path = node->data(0, kPathRole).toString();
    QTreeWidgetItem* root = node;
    while (root->parent())
        root = root->parent();
    m_lastByDrive[root->data(0, kPathRole).toString()] = path;
    if (m_list)
        m_list->SetDirectory(path);
    if (OnDirectoryChanged)
        OnDirectoryChanged(this);
}

void TZuDirTree::keyReleaseEvent(QKeyEvent* event)
{
    QTreeWidget::keyReleaseEvent(event);
    // Choosing on release lets arrow keys move the selection; held keys repeat and are skipped,
    // and keys while editing a name change no folder.
    if (state() != QAbstractItemView::EditingState && !event->isAutoRepeat())
        NodeChosen(currentItem());
}

QString TZuDirTree::NewFolder(const QString& name)
{
    const QString parent = SelectedPath();
    if (parent.isEmpty())
        return {};
    std::string error;
    // MakeNewFolder gives the path made, or empty when it failed.
    const std::string made = MakeNewFolder(screen::ToPath(parent), screen::ToPath(name), error);
    if (made.empty())
        return {};
    const QString path = WithSlash(screen::FromPath(made));
    // The tree is rebuilt so the new folder appears, then selected and opened for editing its
    // name.
    Build();
    SelectPath(path, false);
    if (QTreeWidgetItem* node = currentItem(); node && node->data(0, kPathRole).toString() == path)
        editItem(node, 0);
    return path;
}

void TZuDirTree::SetPathBelow(QTreeWidgetItem* node, const QString& oldPrefix, const QString& newPrefix)
{
    const QString path = node->data(0, kPathRole).toString();
    // The prefix is swapped at every level below: "/a/old/x/" becomes "/a/new/x/" when "/a/old/"
    // is renamed "/a/new/".
    if (path.startsWith(oldPrefix))
        node->setData(0, kPathRole, newPrefix + path.mid(oldPrefix.size()));
    for (int i = 0; i < node->childCount(); ++i)
        SetPathBelow(node->child(i), oldPrefix, newPrefix);
}

void TZuDirTree::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Changes the tree makes itself, other columns and drive nodes are not renames.
    if (m_filling || column != 0 || !item || item->data(0, kRootRole).toBool())
        return;
    const QString oldPath = item->data(0, kPathRole).toString();
    // The final slash is dropped first, otherwise the file name of the path would be empty.
    const QString oldName = QFileInfo(oldPath.left(oldPath.size() - 1)).fileName();
    const QString newName = item->text(0);
    if (newName == oldName)
        return;
    std::string error;
    // Set before the rename, because the paths set below and the restored caption raise
    // itemChanged again.
    m_filling = true;
    if (RenameEntry(screen::ToPath(oldPath.left(oldPath.size() - 1)), screen::ToPath(newName), error)) {
        const QString newPath = ParentFolder(oldPath) + newName + QLatin1Char('/');
        SetPathBelow(item, oldPath, newPath);
        m_filling = false;
        if (OnDirectoryChanged)
            OnDirectoryChanged(this);
        return;
    }
    // The caption goes back to the folder's name on disk, since the rename failed.
    item->setText(0, oldName);   // the old caption stays
    m_filling = false;
}

} // namespace quor
