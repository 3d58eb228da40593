/*
 * Lists either the mounted volumes or one folder's entries as sortable rows, and keeps them in
 * step with the disk, a linked combo and a linked folder tree. m_directory changes only in
 * SetDirectory, which normalises the path, refills through Fill and rewatches the folder. It then
 * moves the tree, refreshes the combo and raises OnDirectoryChanged. Fill clears and rebuilds,
 * while FolderChanged and NewFolder remove vanished rows and add only missing ones through
 * AddNewEntries. The m_filling and m_cancelling flags mark item changes made by the code, so
 * OnItemChanged treats only caption edits by the user as renames.
 */
#include "gui/shell/files/TZuFileListView.h"

#include "core/shell/FileMask.h"
#include "core/shell/FileOperations.h"
#include "gui/base/ScreenText.h"
#include "gui/model/FileTypeIcons.h"
#include "gui/shell/files/FileBrowsing.h"
#include "gui/shell/files/TZuDirTree.h"
#include "gui/shell/files/TZuFileComboBox.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>

namespace quor {

namespace {

// A row ordered first by its kind text ("dir" < "drive" < "file"), then by
// the view's sort column; the same column clicked again keeps the order.
class FileRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // Rows compare by kind text first, so under the ascending sort folder rows come before drive
    // rows, which come before file rows.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const QString kind = data(0, TZuFileListView::kKindRole).toString();
        const QString otherKind = other.data(0, TZuFileListView::kKindRole).toString();
        if (kind != otherKind)
            return kind < otherKind;
        // This is the column SortRows passed to sortItems. Ties on size, suffix or date fall back
        // to case-insensitive name order.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const bool drives = kind == QLatin1String("drive");
        auto byName = [&] {
            return QString::compare(text(0), other.text(0), Qt::CaseInsensitive) < 0;
        };
        switch (column) {
        case 1: {
            const qint64 a = data(0, TZuFileListView::kSizeRole).toLongLong();
            const qint64 b = other.data(0, TZuFileListView::kSizeRole).toLongLong();
            return a != b ? a < b : byName();
        }
        case 2: {
            // The suffix of the caption is compared: "b.tar.gz" gives "gz", and names without a
            // dot have an empty suffix, which sorts first.
            const QString a = QFileInfo(text(0)).suffix(), b = QFileInfo(other.text(0)).suffix();
            const int c = QString::compare(a, b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : byName();
        }
        case 3: {
            // Drive rows keep free bytes in kDateRole, so in this column drives order by free
            // space, smallest first.
            if (drives) {
                const qint64 a = data(0, TZuFileListView::kDateRole).toLongLong();
                const qint64 b = other.data(0, TZuFileListView::kDateRole).toLongLong();
                return a != b ? a < b : byName();
            }
            const QDateTime a = data(0, TZuFileListView::kDateRole).toDateTime();
            const QDateTime b = other.data(0, TZuFileListView::kDateRole).toDateTime();
            return a != b ? a > b : byName();   // newest first
        }
        default:
            return byName();
        }
    }
};

// The attributes the view filters by; known from the entry, never by opening it.
struct EntryAttributes {
    bool hidden = false;
    bool system = false;
    bool readOnly = false;
};

EntryAttributes AttributesOf(const QFileInfo& info)
{
    EntryAttributes a;
    a.hidden = info.fileName().startsWith(QLatin1Char('.'));
    a.system = !info.isFile() && !info.isDir();   // devices, FIFOs, sockets, broken links
    // Folders never count as read-only here. A file counts as read-only when its owner lacks write
    // permission.
    a.readOnly = !info.isDir() && !(info.permissions() & QFileDevice::WriteOwner);
    return a;
}

bool Admitted(const EntryAttributes& a, unsigned options)
{
    if (a.hidden && !(options & flSeeHidden))
        return false;
    if (a.system && !(options & flSeeSystem))
        return false;
    if (a.readOnly && !(options & flSeeReadOnly))
        return false;
    return true;
}

QFileInfoList EntriesOf(const QString& folder)
{
    QFileInfoList out;
    // Hidden and system entries are read too; Admitted filters them later according to the
    // options.
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        out.push_back(it.fileInfo());
    }
    return out;
}

bool Present(const QString& path)
{
    QString p = path;
    // The trailing slash is chopped, except on a lone "/", so the entry itself is looked up.
    // exists() follows links, so isSymLink() is what keeps a broken link counted as present.
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const QFileInfo info(p);
    return info.exists() || info.isSymLink();
}

} // namespace

TZuFileListView::TZuFileListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Qt's own sorting stays off. A header click stores its column in m_sortColumn, and SortRows
    // sorts through FileRow's comparison.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_sortColumn = column;
        SortRows();
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { Open(item); });
    connect(this, &QTreeWidget::itemChanged, this, &TZuFileListView::OnItemChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString&) { FolderChanged(); });
    // With no directory set yet, this shows the drive list.
    Fill();
}

TZuFileListView::~TZuFileListView() { ForgetLinks(); }

void TZuFileListView::ForgetLinks()
{
    // Unlinking the combo makes it rebuild with no view, leaving only Drives and the drive roots.
    if (m_combo && m_combo->LinkedFileList() == this)
        m_combo->SetLinkedFileList(nullptr);
    if (m_tree && m_tree->LinkedFileList() == this)
        m_tree->SetLinkedFileList(nullptr);
    m_combo = nullptr;
    m_tree = nullptr;
}

void TZuFileListView::SetLinkedCombo(TZuFileComboBox* combo)
{
    if (m_combo == combo)
        return;
    // This is stored before the combo's SetLinkedFileList calls back here, so that call stops at
    // the equality check. The combo then refreshes from this view.
    m_combo = combo;
    if (combo) {
        combo->SetLinkedFileList(this);
        connect(combo, &QObject::destroyed, this, [this, combo] {
            if (m_combo == combo)
                m_combo = nullptr;
        });
    }
}

void TZuFileListView::SetLinkedDirTree(TZuDirTree* tree)
{
    if (m_tree == tree)
        return;
    m_tree = tree;
    if (tree) {
        tree->SetLinkedFileList(this);
        connect(tree, &QObject::destroyed, this, [this, tree] {
            if (m_tree == tree)
                m_tree = nullptr;
        });
    }
}

bool TZuFileListView::SetDirectory(const QString& directory)
{
    QString dir = directory;
    if (!dir.isEmpty()) {
        if (!QFileInfo(dir).isDir())
            return false;
        // Example: "/home//user/../docs" is cleaned to "/home/docs" and passed through WithSlash.
        // Two spellings of the current folder therefore compare equal below and return false.
        dir = WithSlash(QDir::cleanPath(dir));
    }
    if (dir == m_directory)
        return false;
    m_directory = dir;
    // The view is filled and watched before the links are told, so the tree and the combo see the
    // new Directory. tellList false keeps the tree from moving this view again.
    Fill();
    Watch();
    if (m_tree && !m_directory.isEmpty())
        m_tree->SelectPath(m_directory, false);
    if (topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
    if (m_combo)
        m_combo->RefreshFromList();
    if (OnDirectoryChanged)
        OnDirectoryChanged(this);
    return true;
}

void TZuFileListView::SetMask(const QString& mask)
{
    if (mask == m_mask)
        return;
    m_mask = mask;
    Fill();
}

void TZuFileListView::SetFileSortType(TZuFileListView::TFileSortType type)
{
    m_sortType = type;
    // Clearing the clicked column lets the new type decide the order.
    m_sortColumn = -1;
    SortRows();
}

void TZuFileListView::SetOptions(unsigned options)
{
    if (options == m_options)
        return;
    m_options = options;
    Fill();
}

void TZuFileListView::Reload()
{
    Fill();
    if (topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}

void TZuFileListView::Fill()
{
    // m_filling makes OnItemChanged ignore the itemChanged signals raised while each new row's
    // text and data are set.
    m_filling = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    clear();
    if (m_directory.isEmpty())
        FillDrives();
    else
        FillFolder();
    SortRows();
    for (int c = 0; c < columnCount(); ++c)
        resizeColumnToContents(c);
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    m_filling = false;
    // This runs after m_filling is cleared, so the editor it may open for a just-made folder can
    // rename.
    StartEditingRemembered();
}

void TZuFileListView::FillDrives()
{
    setColumnCount(4);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Disksize"), QStringLiteral("Free Space")});
    headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    for (const Volume& v : MountedVolumes()) {
        auto* row = new FileRow(this);
        // Example: a volume named "Data" at "/mnt/data" reads "Data (/mnt/data)". "/" and volumes
        // whose name equals their root show just the root.
        row->setText(0, v.root == QLatin1String("/") || v.name == v.root ? v.root : v.name + QStringLiteral(" (") + v.root + QLatin1Char(')'));
        row->setIcon(0, DriveIcon(v.type));
        row->setText(1, DriveTypeName(v.type));
        row->setText(2, DriveSize(v.total));
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(3, DriveSize(v.free));
        row->setData(0, kKindRole, QStringLiteral("drive"));
        row->setData(0, kPathRole, v.root);
        row->setData(0, kSizeRole, v.total);
        // Total bytes in kSizeRole and free bytes in kDateRole feed FileRow's size and date
        // comparisons.
        row->setData(0, kDateRole, v.free);
        row->setData(0, kNameRole, v.root);
        // A drive keeps its name.
        row->setFlags(row->flags() & ~Qt::ItemIsEditable);
    }
}

void TZuFileListView::FillFolder()
{
    setColumnCount(4);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"), QStringLiteral("Modified")});
    headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    AddNewEntries();
}

void TZuFileListView::AddNewEntries()
{
    QSet<QString> shown;
    // Paths already shown are skipped, so calling this on a filled view adds only new entries.
    for (int i = 0; i < topLevelItemCount(); ++i)
        shown.insert(topLevelItem(i)->data(0, kPathRole).toString());
    const QFileInfoList entries = EntriesOf(m_directory);
    if (m_options & flSeeDir) {
        for (const QFileInfo& e : entries) {
            if (!e.isDir())
                continue;
            const QString path = WithSlash(m_directory + e.fileName());
            if (shown.contains(path) || !Admitted(AttributesOf(e), m_options | flSeeReadOnly))
                continue;
            AddDirRow(e.fileName(), path, e.isSymLink());
            shown.insert(path);
        }
    }
    if (m_options & flSeeFiles) {
        const FileMask mask(screen::ToPath(m_mask));
        // Each pattern of the mask is matched on its own. A file matching two patterns is added
        // once, under the first pattern that admits it.
        for (const std::string& pattern : mask.Patterns()) {
            // found counts the admitted matches of this pattern, already shown ones included. For
            // example, the 301st match of a pattern gets a plain row.
            int found = 0;
            for (const QFileInfo& e : entries) {
                if (e.isDir() || !FileMask::MatchOne(pattern, screen::ToPath(e.fileName())))
                    continue;
                if (!Admitted(AttributesOf(e), m_options))
                    continue;
                ++found;
                const QString path = m_directory + e.fileName();
                if (shown.contains(path))
                    continue;
                AddFileRow(e.fileName(), path, found <= kDetailedFiles);
                shown.insert(path);
            }
        }
    }
}

QTreeWidgetItem* TZuFileListView::AddDirRow(const QString& name, const QString& path, bool link)
{
    auto* row = new FileRow(this);
    row->setText(0, name);
    row->setIcon(0, FolderIcon());
    row->setText(2, FileTypeName(name, true));
    const QFileInfo info(path.left(path.size() - 1));
    row->setText(3, DateText(info.lastModified()));
    row->setData(0, kKindRole, QStringLiteral("dir"));
    row->setData(0, kPathRole, path);
    // Every folder has size 0, so sorting by size orders folders by name.
    row->setData(0, kSizeRole, qint64(0));
    row->setData(0, kDateRole, info.lastModified());
    row->setData(0, kNameRole, name);
    row->setData(0, kLinkRole, link);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    return row;
}

QTreeWidgetItem* TZuFileListView::AddFileRow(const QString& name, const QString& path, bool detailed)
{
    // lstat-like facts only: the size of a link is its target's, a FIFO's 0.
    const QFileInfo info(path);
    const qint64 size = info.isFile() ? info.size() : 0;
    auto* row = new FileRow(this);
    row->setText(0, name);
    row->setText(1, SizeText(size));
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    if (detailed) {
        row->setIcon(0, FileIcon(name));
        row->setText(2, FileTypeName(name, false));
        row->setText(3, DateText(info.lastModified()));
        row->setData(0, kDateRole, info.lastModified());
    } else {
        // Large folders fill quickly: past the first files a pattern finds,
        // only the name, the size and a plain icon.
        row->setIcon(0, FixedIcon(0));
        row->setData(0, kDateRole, QDateTime());
    }
    row->setData(0, kKindRole, QStringLiteral("file"));
    row->setData(0, kPathRole, path);
    row->setData(0, kSizeRole, size);
    row->setData(0, kNameRole, name);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    return row;
}

void TZuFileListView::SortRows()
{
    // With no clicked column, the sort type is the column. fsName 0 to fsDate 3 line up with Name,
    // Size, Type and Modified in the folder layout.
    const int column = m_sortColumn >= 0 ? m_sortColumn : static_cast<int>(m_sortType);
    sortItems(column, Qt::AscendingOrder);
}

void TZuFileListView::Open(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString kind = item->data(0, kKindRole).toString();
    const QString path = item->data(0, kPathRole).toString();
    if (kind == QLatin1String("dir")) {
        if (!item->data(0, kLinkRole).toBool())   // a link to a folder is never followed
            SetDirectory(path);
    } else if (kind == QLatin1String("drive")) {
        // A drive whose root is no longer a folder is not entered.
        if (QFileInfo(path).isDir())
            SetDirectory(path);
    } else if (OnFileActivated) {
        OnFileActivated(this, path);
    }
}

void TZuFileListView::GoUp()
{
    if (m_directory.isEmpty())
        return;
    // From a drive root the view goes back to the drive list.
    for (const Volume& v : MountedVolumes())
        if (v.root == m_directory) {
            SetDirectory(QString());
            return;
        }
    QString parent = ParentFolder(m_directory);
    // This climbs past parents that no longer exist; an empty result shows the drive list.
    while (!parent.isEmpty() && !QFileInfo(parent).isDir())
        parent = ParentFolder(parent);
    SetDirectory(parent);
}

QString TZuFileListView::FilePathOf(const QTreeWidgetItem* item) const
{
    if (!item || item->data(0, kKindRole).toString() != QLatin1String("file"))
        return {};
    return item->data(0, kPathRole).toString();
}

QTreeWidgetItem* TZuFileListView::RowNamed(const QString& name) const
{
    // Returns the first row with that on-disk name, found by a linear search.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, kNameRole).toString() == name)
            return topLevelItem(i);
    return nullptr;
}

QString TZuFileListView::NewFolder(const QString& name)
{
    if (m_directory.isEmpty())
        return {};
    std::string error;
    const std::string made = MakeNewFolder(screen::ToPath(m_directory), screen::ToPath(name), error);
    // An empty result means no folder was made; error is not passed on.
    if (made.empty())
        return {};
    const QString path = screen::FromPath(made);
    // Only the new row is added, not a full refill. m_filling keeps the row's setup away from
    // OnItemChanged.
    m_newFolder = QFileInfo(path).fileName();
    m_filling = true;
    AddNewEntries();
    SortRows();
    m_filling = false;
    // If the row is not shown, for example when Options leave out folders, m_newFolder stays set.
    // The next fill or folder change that shows the row then opens its editor.
    StartEditingRemembered();
    return path;
}

void TZuFileListView::StartEditingRemembered()
{
    if (m_newFolder.isEmpty())
        return;
    if (QTreeWidgetItem* row = RowNamed(m_newFolder)) {
        // This is cleared before editing, so a later fill does not start editing the row again.
        m_newFolder.clear();
        setCurrentItem(row);
        scrollToItem(row);
        editItem(row, 0);
    }
}

void TZuFileListView::CancelCaptionEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // Keeps OnItemChanged from renaming while the editor closes and the caption is put back.
    m_cancelling = true;
    // The caption editor is a child of the viewport (focused or not).
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (editor->isVisible() || editor == QApplication::focusWidget())
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    if (QTreeWidgetItem* item = currentItem())
        item->setText(0, item->data(0, kNameRole).toString());
    m_cancelling = false;
}

void TZuFileListView::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_filling || m_cancelling || column != 0 || !item)
        return;
    const QString oldName = item->data(0, kNameRole).toString();
    const QString newName = item->text(0);
    if (newName == oldName)
        return;
    const QString kind = item->data(0, kKindRole).toString();
    const QString oldPath = item->data(0, kPathRole).toString();
    std::string error;
    const bool folder = kind == QLatin1String("dir");
    // Folder paths end in "/"; the rename is given the path without it.
    const QString from = folder ? oldPath.left(oldPath.size() - 1) : oldPath;
    // Setting the row's data or text below raises itemChanged again. Without this flag, that
    // signal would re-enter this method.
    m_filling = true;
    if (kind != QLatin1String("drive") && RenameEntry(screen::ToPath(from), screen::ToPath(newName), error)) {
        // Example: renaming "old" to "new" in "/home/user/" gives the folder row the path
        // "/home/user/new/".
        const QString path = m_directory + newName + (folder ? QStringLiteral("/") : QString());
        item->setData(0, kNameRole, newName);
        item->setData(0, kPathRole, path);
    } else {
        item->setText(0, oldName);   // a failed rename keeps the old caption
    }
    m_filling = false;
}

void TZuFileListView::Watch()
{
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    // Earlier paths are dropped first, so at most one folder is watched, and only while the view
    // is shown. The path is given without its trailing slash, except for "/".
    if (isVisible() && !m_directory.isEmpty() && QFileInfo(m_directory).isDir())
        m_watcher.addPath(m_directory.size() > 1 ? m_directory.left(m_directory.size() - 1) : m_directory);
}

void TZuFileListView::FolderChanged()
{
    if (m_directory.isEmpty())
        return;
    if (!QFileInfo(m_directory).isDir()) {
        // Our folder went away: up to the nearest one still there.
        QString parent = ParentFolder(m_directory);
        while (!parent.isEmpty() && !QFileInfo(parent).isDir())
            parent = ParentFolder(parent);
        SetDirectory(parent);
        return;
    }
    m_filling = true;
    // The loop walks from the end, so taking a row does not shift the rows still to be checked.
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        if (!Present(topLevelItem(i)->data(0, kPathRole).toString()))
            delete takeTopLevelItem(i);
    AddNewEntries();
    SortRows();
    m_filling = false;
    StartEditingRemembered();
    Watch();   // a folder replaced under the same name is watched again
}

void TZuFileListView::keyPressEvent(QKeyEvent* event)
{
    // While a caption is being edited, Enter and Backspace go to the editor instead.
    if (state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            Open(currentItem());
            return;
        }
        if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
            GoUp();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void TZuFileListView::showEvent(QShowEvent* event)
{
    QTreeWidget::showEvent(event);
    Watch();
}

void TZuFileListView::hideEvent(QHideEvent* event)
{
    QTreeWidget::hideEvent(event);
    // A hidden view watches nothing; showEvent starts watching again.
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
}

} // namespace quor
