/*
 * Shows one remote folder as sortable rows and turns user actions (double-click, header click,
 * in-place rename, the Delete key, a new folder) into FTP commands run through the linked progress
 * strip. Each command's completion callback then updates the rows. The folder shown is kept in
 * m_directory and joined directly with entry names to build server paths; it changes only after a
 * listing succeeds. m_filling is raised whenever code adds, reorders or restores rows, so the
 * itemChanged handler does not mistake those for user renames. Each row stores its kind, size and
 * server-side name in extra data roles on the name column, and sorting, deleting and renaming read
 * those instead of the visible text.
 */
#include "gui/network/TZuFTPlistView.h"

#include "gui/base/ScreenText.h"

#include "core/network/FtpPath.h"
#include "gui/network/TZuFTPComboBox.h"
#include "gui/network/TZuFtpTxRxBar.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>
#include <memory>

namespace quor {

namespace {

// Extra data roles, all on the name column. kNameRole holds the name last confirmed by the server,
// so an edited cell can be compared with it.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kSizeRole = Qt::UserRole + 2;
constexpr int kNameRole = Qt::UserRole + 3;   // the name as the server knows it


// Returns the lower-cased text after the last dot, or empty when there is none: "a.TAR.GZ" gives
// "gz" and ".bashrc" gives "bashrc".
QString Extension(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

} // namespace

TZuFTPlistView::TZuFTPlistView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(colCount);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                     QStringLiteral("Modified")});
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    header()->setSectionsClickable(true);
    // The column index is used as the sort type: colName..colModified line up with
    // fsFtpName..fsFtpDate. A click always stores a non-negative value, so clicking never reverses
    // the order.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        FileSortType = column;
        Sort();
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        // Only directories open, and not while another command runs.
        if (!item || item->data(colName, kKindRole).toInt() != FtpEntry::Directory)
            return;
        if (LinkedFTPbar && LinkedFTPbar->Busy())
            return;
        // The new path is the current folder plus the server-side name plus "/".
        SetDirectory(m_directory + item->data(colName, kNameRole).toString() + QLatin1Char('/'));
    });
    connect(this, &QTreeWidget::itemChanged, this, &TZuFTPlistView::OnItemChanged);
}

QString TZuFTPlistView::KindText(FtpEntry::Kind kind)
{
    switch (kind) {
    case FtpEntry::Directory: return QStringLiteral("Directory");
    case FtpEntry::Link: return QStringLiteral("Link");
    default: return QStringLiteral("File");
    }
}

void TZuFTPlistView::Status(const QString& text)
{
    if (OnStatus)
        OnStatus(text);
}

void TZuFTPlistView::Finished(const FtpResult& r)
{
    if (!r.Ok())
        Status(screen::FromDocLines(r.message));
}

void TZuFTPlistView::AddRow(const FtpEntry& e)
{
    const QString name = screen::FromPath(e.name);
    // A size of 0 shows as a blank cell.
    auto* item = new QTreeWidgetItem(this, {name, e.size > 0 ? QString::number(e.size) : QString(),
                                            KindText(e.kind), screen::FromPath(e.modified)});
    item->setData(colName, kKindRole, static_cast<int>(e.kind));
    item->setData(colName, kSizeRole, static_cast<qlonglong>(e.size));
    item->setData(colName, kNameRole, name);
    // Rows are editable so that an in-place edit can trigger OnItemChanged, which sends a rename.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    QStyle* style = QApplication::style();
    item->setIcon(colName, style->standardIcon(e.kind == FtpEntry::Directory ? QStyle::SP_DirClosedIcon
                                               : e.kind == FtpEntry::Link    ? QStyle::SP_FileLinkIcon
                                                                             : QStyle::SP_FileIcon));
}

void TZuFTPlistView::SetEntries(const std::vector<FtpEntry>& entries)
{
    // Keeps OnItemChanged quiet while rows are created and their data is set.
    m_filling = true;
    clear();
    for (const auto& e : entries)
        AddRow(e);
    Sort();
    for (int c = 0; c < colCount; ++c)
        resizeColumnToContents(c);
    m_filling = false;
}

void TZuFTPlistView::Sort()
{
    // Restores the caller's flag afterwards, so a call from SetEntries or MakeDirectory still has
    // the flag raised when it returns.
    const bool wasFilling = m_filling;
    m_filling = true;
    std::vector<QTreeWidgetItem*> rows;
    // Items are taken out and added back rather than recreated, so pointers held by pending rename
    // callbacks still point at live rows.
    while (topLevelItemCount() > 0)
        rows.push_back(takeTopLevelItem(0));
    // The sign picks the direction: -2 sorts by extension in reverse. Because 0 has no negative,
    // the name sort cannot be reversed this way.
    const int type = FileSortType < 0 ? -FileSortType : FileSortType;
    const bool reverse = FileSortType < 0;
    const auto less = [type](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        // Rows are grouped by kind text first. In reverse mode the whole comparison is swapped, so
        // the group order is reversed too.
        const QString ka = a->text(colType), kb = b->text(colType);
        if (ka != kb)
            return ka < kb;   // "Directory", "File", "Link"
        const QString na = a->text(colName), nb = b->text(colName);
        switch (type) {
        case fsFtpSize: {
            const auto sa = a->data(colName, kSizeRole).toLongLong(), sb = b->data(colName, kSizeRole).toLongLong();
            return sa != sb ? sa < sb : na < nb;
        }
        case fsFtpType: {
            const QString ea = Extension(na), eb = Extension(nb);
            return ea != eb ? ea < eb : na < nb;
        }
        case fsFtpDate: {
            const QString da = a->text(colModified), db = b->text(colModified);
            // Dates are compared as text, newest first, which assumes a sortable format such as
            // "yyyy-MM-dd hh:mm".
            return da != db ? da > db : na < nb;
        }
        default: return na < nb;
        }
    };
    // The stable sort keeps rows that compare equal in their previous order.
    std::stable_sort(rows.begin(), rows.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return reverse ? less(b, a) : less(a, b);
    });
    for (auto* row : rows)
        addTopLevelItem(row);
    m_filling = wasFilling;
}

void TZuFTPlistView::SetDirectory(const QString& dir)
{
    if (!LinkedFTPbar || LinkedFTPbar->Server().host.empty())
        return;
    const QString target = screen::FromPath(RemoteDir(screen::ToPath(dir)));
    // Asking again for the shown folder does nothing while connected. When disconnected, it
    // relists the folder without a CWD, since change is false.
    if (target == m_directory && LinkedFTPbar->Connected())
        return;
    const bool change = target != m_directory;
    // Shared because the worker fills the list and the done callback later reads it.
    auto entries = std::make_shared<std::vector<FtpEntry>>();
    const std::string path = screen::ToPath(target);
    const bool started = LinkedFTPbar->Run(
        [entries, path, change](IFtpSession& s, FtpTransferControl&) {
            if (!s.Connected()) {
                if (FtpResult r = s.Connect(); !r.Ok())
                    return r;
            }
            if (change) {
                if (FtpResult r = s.Cwd(path); !r.Ok())
                    return r;
            }
            return s.List(path, *entries);
        },
        [this, entries, target](const FtpResult& r) {
            // On failure the folder, the combo and the rows stay as they were; only the status
            // text reports the error.
            if (!r.Ok()) {
                Finished(r);
                return;
            }
            // The folder is committed before the combo and rows are rebuilt, so OnReload and
            // OnDirectoryChange both see the new folder.
            m_directory = target;
            if (LinkedFTPCombo)
                LinkedFTPCombo->Rebuild(screen::FromPath(LinkedFTPbar->Server().host), m_directory);
            SetEntries(*entries);
            if (OnReload)
                OnReload();
            Status(QString());
            if (OnDirectoryChange)
                OnDirectoryChange();
        });
    // Run returns false when another command is already running.
    if (!started)
        Status(QStringLiteral("Busy"));
}

void TZuFTPlistView::Reload()
{
    if (!LinkedFTPbar || LinkedFTPbar->Server().host.empty())
        return;
    auto entries = std::make_shared<std::vector<FtpEntry>>();
    // Lists the current folder again without changing to it.
    const std::string path = screen::ToPath(m_directory);
    LinkedFTPbar->Run(
        [entries, path](IFtpSession& s, FtpTransferControl&) {
            if (!s.Connected()) {
                if (FtpResult r = s.Connect(); !r.Ok())
                    return r;
            }
            return s.List(path, *entries);
        },
        [this, entries](const FtpResult& r) {
            if (!r.Ok()) {
                Finished(r);
                return;
            }
            SetEntries(*entries);
            if (LinkedFTPCombo)
                LinkedFTPCombo->Rebuild(screen::FromPath(LinkedFTPbar->Server().host), m_directory);
            if (OnReload)
                OnReload();
            Status(QString());
        });
}

void TZuFTPlistView::GoUp()
{
    // Nothing happens at the root or while a command runs.
    if (m_directory == QLatin1String("/") || (LinkedFTPbar && LinkedFTPbar->Busy()))
        return;
    SetDirectory(screen::FromPath(ParentRemoteDir(screen::ToPath(m_directory))));
}

void TZuFTPlistView::MakeDirectory()
{
    if (!LinkedFTPbar || ReadOnly)
        return;
    QString name = QStringLiteral("New folder");
    // Picks the first name not already shown: "New folder", then "New folder 2", "New folder 3",
    // and so on. Only the local rows are checked.
    for (int n = 2; !findItems(name, Qt::MatchExactly, colName).isEmpty(); ++n)
        name = QStringLiteral("New folder %1").arg(n);
    const std::string path = screen::ToPath(m_directory + name);
    LinkedFTPbar->Run([path](IFtpSession& s, FtpTransferControl&) { return s.Mkd(path); },
                      [this, name](const FtpResult& r) {
                          if (!r.Ok()) {
                              Finished(r);
                              return;
                          }
                          // Adds the new row locally instead of relisting. m_filling stops this
                          // insertion from being taken as a rename.
                          m_filling = true;
                          AddRow({FtpEntry::Directory, 0, screen::ToPath(name),
                                  screen::ToPath(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")))});
                          Sort();
                          m_filling = false;
                          // The row is looked up again after sorting. Opening its editor means a
                          // changed name goes through OnItemChanged as a server rename.
                          const auto found = findItems(name, Qt::MatchExactly, colName);
                          if (!found.isEmpty()) {
                              setCurrentItem(found.front());
                              editItem(found.front(), colName);
                          }
                      });
}

void TZuFTPlistView::Disconnect()
{
    // Resets the folder so the next SetDirectory counts as a change; the rows are left as they
    // are.
    m_directory = QStringLiteral("/");
    if (LinkedFTPbar)
        LinkedFTPbar->Disconnect();
}

QString TZuFTPlistView::SelectedFileName() const
{
    const QTreeWidgetItem* item = currentItem();
    if (!item || item->data(colName, kKindRole).toInt() != FtpEntry::File)
        return {};
    return item->data(colName, kNameRole).toString();
}

void TZuFTPlistView::DeleteSelected()
{
    if (!LinkedFTPbar || ReadOnly)
        return;
    struct Target {
        std::string path;
        bool file;
        bool removed = false;
    };
    auto targets = std::make_shared<std::vector<Target>>();
    // One target per selected row. Only rows of kind File use DELE; directories and links use RMD.
    for (QTreeWidgetItem* item : selectedItems())
        targets->push_back({screen::ToPath(m_directory + item->data(colName, kNameRole).toString()),
                            item->data(colName, kKindRole).toInt() == FtpEntry::File});
    if (targets->empty())
        return;
    LinkedFTPbar->Run(
        [targets](IFtpSession& s, FtpTransferControl& control) {
            // The worker stops at an abort request and returns the last failure. When every target
            // succeeds it returns a default FtpResult.
            FtpResult last;
            for (auto& t : *targets) {
                if (control.abort)
                    break;
                FtpResult r = t.file ? s.Delete(t.path) : s.Rmd(t.path);
                t.removed = r.Ok();
                if (!r.Ok())
                    last = r;
            }
            return last;
        },
        [this, targets](const FtpResult& r) {
            // Only rows whose removal succeeded are dropped, matched by base name against
            // kNameRole.
            for (const auto& t : *targets) {
                if (!t.removed)
                    continue;
                const QString name = screen::FromPath(RemoteBaseName(t.path));
                for (int i = 0; i < topLevelItemCount(); ++i) {
                    if (topLevelItem(i)->data(colName, kNameRole).toString() == name) {
                        delete takeTopLevelItem(i);
                        break;
                    }
                }
            }
            Finished(r);
        });
}

void TZuFTPlistView::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Changes made by the code itself, and edits to other columns, are ignored.
    if (m_filling || column != colName || !LinkedFTPbar)
        return;
    const QString oldName = item->data(colName, kNameRole).toString();
    const QString newName = item->text(colName);
    if (newName == oldName)
        return;
    // Puts the old name back with m_filling raised so this does not fire another rename.
    const auto restore = [this, item, oldName] {
        m_filling = true;
        item->setText(colName, oldName);
        m_filling = false;
    };
    // A read-only view or an empty name reverts the edit without contacting the server.
    if (ReadOnly || newName.isEmpty()) {
        restore();
        return;
    }
    const std::string from = screen::ToPath(m_directory + oldName), to = screen::ToPath(m_directory + newName);
    const bool started = LinkedFTPbar->Run(
        [from, to](IFtpSession& s, FtpTransferControl&) { return s.Rename(from, to); },
        [this, item, newName, restore](const FtpResult& r) {
            // The row may have been deleted by a relist while the rename ran, so the pointer is
            // only compared against live rows before anything reads through it.
            bool live = false;
            for (int i = 0; i < topLevelItemCount() && !live; ++i)
                live = topLevelItem(i) == item;
            if (!live)
                return;
            if (r.Ok()) {
                // Storing the new name means later renames and deletes use it.
                item->setData(colName, kNameRole, newName);
                return;
            }
            restore();   // the server refused the name
            Finished(r);
        });
    // A busy strip rejects the rename, so the edit is reverted.
    if (!started)
        restore();
}

void TZuFTPlistView::keyPressEvent(QKeyEvent* event)
{
    // A plain Delete outside an open editor deletes the selection. Any other key, including Delete
    // inside the editor, gets the default handling.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && state() != EditingState &&
        !ReadOnly) {
        DeleteSelected();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace quor
