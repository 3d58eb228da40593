/*
 * Lists, in a QTreeWidget, the files an HTML export will write. Reload rebuilds the rows from the
 * linked converter's hypertext in this order: a checked style-sheet row (HTML lists only), the
 * pages (those in PagesToShow, or all of them), then the pictures and attached files named in
 * ResourcesToShow. It then sorts the rows and sizes the columns. Each row keeps its object
 * reference in a data role of the title column, which the check-mark queries and renaming read.
 * m_filling stops changes the code makes itself from being taken as user renames.
 */
#include "gui/conversion/TUVAListHtmlToTx.h"

#include "gui/base/ScreenText.h"
#include "core/base/Cp1252.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/ObjectContent.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <filesystem>

namespace quor {

namespace {

// Custom item role that holds the row's ObjectRef on the title column.
constexpr int kRefRole = Qt::UserRole + 1;

// Empty and non-numeric columns count as 0 when sorting by size or version.
long long Number(const QString& text)
{
    bool ok = false;
    const long long n = text.toLongLong(&ok);
    // For example, "2048" gives 2048, while "" and "12a" both give 0.
    return ok ? n : 0;
}

} // namespace

TUVAListHtmlToTx::TUVAListHtmlToTx(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(colCount);
    setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Size"), QStringLiteral("Type"), QStringLiteral("File"),
                     QStringLiteral("Size"), QStringLiteral("File for frame"), QStringLiteral("Version")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Renaming starts with the edit key or a click on a selected row; AddRow makes only rows with
    // an object editable.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    // A header click sets the sort key and re-sorts; clicks on the file, frame-size and frame-file
    // columns are ignored.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        switch (column) {
        case colTitle: FileSortType = fsName; break;
        case colSize: FileSortType = fsSize; break;
        case colType: FileSortType = fsType; break;
        case colVersion: FileSortType = fsVersion; break;
        default: return;   // the other columns do not sort
        }
        Sort();
    });
    // itemChanged also fires when a check box is toggled; OnItemChanged filters those out.
    connect(this, &QTreeWidget::itemChanged, this, &TUVAListHtmlToTx::OnItemChanged);
}

ObjectRef TUVAListHtmlToTx::RefOf(const QTreeWidgetItem* item)
{
    // A null item gives kNoRef, the same value the style-sheet row carries.
    return item ? item->data(colTitle, kRefRole).toInt() : kNoRef;
}

TUVAoggetto* TUVAListHtmlToTx::ObjectOf(const QTreeWidgetItem* item) const
{
    const ObjectRef ref = RefOf(item);
    // A row can only be resolved when both the converter and its hypertext are set.
    if (ref == kNoRef || !LinkedUVAtoHtml || !LinkedUVAtoHtml->LinkedUVAset)
        return nullptr;
    return LinkedUVAtoHtml->LinkedUVAset->GetObjectByRef(ref);
}

QString TUVAListHtmlToTx::FileSize(const std::string& relativeName) const
{
    // An empty name or a missing converter gives an empty size cell.
    if (relativeName.empty() || !LinkedUVAtoHtml)
        return {};
    std::error_code ec;
    // Exported names are Cp1252 paths relative to the export folder, so they are converted to
    // UTF-8 before being joined to it.
    const auto path = std::filesystem::path(LinkedUVAtoHtml->ExportPath) / Cp1252ToUtf8(relativeName);
    // The error_code overload does not throw: a file not written yet gives an empty size instead
    // of an exception.
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? QString() : QString::number(static_cast<qulonglong>(size));
}

QTreeWidgetItem* TUVAListHtmlToTx::AddRow(ObjectRef ref, const QStringList& columns)
{
    auto* item = new QTreeWidgetItem(this, columns);
    item->setData(colTitle, kRefRole, ref);
    Qt::ItemFlags flags = item->flags() | Qt::ItemIsUserCheckable;
    // The style-sheet row has no object to rename, so it stays read-only.
    if (ref != kNoRef)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    // Every row starts unchecked; Reload checks the style-sheet row afterwards.
    item->setCheckState(colTitle, Qt::Unchecked);
    return item;
}

void TUVAListHtmlToTx::Reload()
{
    // Set before clear and the fill so that the setText and setCheckState calls they make are not
    // taken as renames.
    m_filling = true;
    clear();
    TUVAtoHtml* conv = LinkedUVAtoHtml;
    TUVAset* doc = conv ? conv->LinkedUVAset : nullptr;
    // With no hypertext the list stays empty, but PagesToShow is still emptied and OnReload still
    // fires.
    if (!doc) {
        PagesToShow.clear();
        m_filling = false;
        if (OnReload)
            OnReload(this);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Repaints stay off during the fill and the wait cursor is shown; both are restored before
    // sorting.
    setUpdatesEnabled(false);
    const bool html = ListType == ltHtml;
    if (html) {
        const std::string css = conv->StyleSheetName();
        AddRow(kNoRef, {QStringLiteral("Text styles"), FileSize(css), QStringLiteral("CSS"), screen::FromDoc(css), {}, {}, {}})
            ->setCheckState(colTitle, Qt::Checked);
    }
    // Works on a copy, so an empty PagesToShow means every page index from 0 to
    // ObjectCount(testoHtml)-1.
    std::vector<int> pages = PagesToShow;
    if (pages.empty()) {
        for (int i = 0; i < doc->ObjectCount(testoHtml); ++i)
            pages.push_back(i);
    }
    for (int index : pages) {
        TUVAtesto* page = doc->GetPage(index);
        // Null and deleted pages get no row.
        if (!page || page->IsDeleted())
            continue;
        auto* obj = static_cast<TUVAoggetto*>(page);
        QString size, file, frameSize, frameFile;
        if (html) {
            const std::string name = conv->ExportedName(obj, kPageFile);
            file = screen::FromDoc(name);
            size = FileSize(name);
            const std::string frameName = conv->ExportedName(obj, kFrameDocument);
            frameSize = FileSize(frameName);
            // The frame-file column is filled only when the frame document exists on disk: a page
            // with no frame file shows empty frame cells.
            if (!frameSize.isEmpty())
                frameFile = screen::FromDoc(frameName);
        }
        // In non-HTML lists the size and file cells stay empty; only title, type and version are
        // shown.
        AddRow(obj->GetRef(), {screen::FromDoc(obj->GetName()), size, QStringLiteral("Page"), file, frameSize, frameFile,
                               QString::number(obj->GetRevision())});
    }
    if (html) {
        // Pictures come first, then attached files; each object needs its ref in ResourcesToShow,
        // which is searched linearly once per object.
        for (int kind : {immagine, genLink}) {
            for (int i = 0; i < doc->ObjectCount(kind); ++i) {
                TUVAoggetto* obj = doc->GetObject(kind, i);
                if (!obj || obj->IsDeleted())
                    continue;
                if (std::find(ResourcesToShow.begin(), ResourcesToShow.end(), obj->GetRef()) == ResourcesToShow.end())
                    continue;
                // The size is the stored content's size, or "0" for an object with no content.
                const QString size = obj->Content() ? QString::number(obj->Content()->Size()) : QStringLiteral("0");
                AddRow(obj->GetRef(), {screen::FromDoc(obj->GetName()), size,
                                       kind == immagine ? QStringLiteral("Image") : QStringLiteral("File"),
                                       screen::FromDoc(conv->ExportedName(obj, kPageFile)), {}, {},
                                       QString::number(obj->GetRevision())});
            }
        }
    }
    // Emptied so the next refill shows every page unless the owner fills the vector again.
    PagesToShow.clear();
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    // Sorted before resizing, so the column widths fit the final rows.
    Sort();
    for (int c = 0; c < colCount; ++c)
        resizeColumnToContents(c);
    m_filling = false;
    if (OnReload)
        OnReload(this);
}

void TUVAListHtmlToTx::Sort()
{
    // Sort runs from Reload with m_filling already set and from header clicks with it clear; the
    // old value is restored at the end.
    const bool wasFilling = m_filling;
    m_filling = true;
    std::vector<QTreeWidgetItem*> items;
    // Takes every row out of the tree, sorts the pointers and adds them back in the new order.
    while (topLevelItemCount() > 0)
        items.push_back(takeTopLevelItem(0));
    const auto title = [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return QString::localeAwareCompare(a->text(colTitle), b->text(colTitle)) < 0;
    };
    // A stable sort keeps tied rows in their current order, e.g. two files of the same size stay
    // where they were.
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        switch (FileSortType) {
        case fsSize: return Number(a->text(colSize)) < Number(b->text(colSize));
        case fsType:
            // Types compare by plain string order, so the groups run CSS, File, Image, Page;
            // inside a group the titles compare by locale.
            if (a->text(colType) != b->text(colType))
                return a->text(colType) < b->text(colType);
            return title(a, b);
        case fsVersion:
            if (Number(a->text(colVersion)) != Number(b->text(colVersion)))
                return Number(a->text(colVersion)) < Number(b->text(colVersion));
            return title(a, b);
        case fsName:
        default: return title(a, b);
        }
    });
    for (auto* item : items)
        addTopLevelItem(item);
    m_filling = wasFilling;
}

void TUVAListHtmlToTx::SetAllChecked(bool checked)
{
    // Each change fires itemChanged on the title column, but OnItemChanged stops there because the
    // name is unchanged.
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setCheckState(colTitle, checked ? Qt::Checked : Qt::Unchecked);
}

void TUVAListHtmlToTx::CheckModifiedSince(int version)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        bool ok = false;
        const int v = item->text(colVersion).toInt(&ok);
        // With version 3: a row at 2 is unchecked, a row at 5 is checked, and the style-sheet row,
        // whose version is empty, is checked.
        item->setCheckState(colTitle, !ok || v > version ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<int> TUVAListHtmlToTx::CheckedPages() const
{
    std::vector<int> pages;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        const ObjectRef ref = RefOf(item);
        // Only checked page rows count; the style-sheet row and resource rows are skipped, and the
        // page index comes from the ref.
        if (item->checkState(colTitle) == Qt::Checked && ref != kNoRef && RefKind(ref) == testoHtml)
            pages.push_back(RefIndex(ref));
    }
    return pages;
}

std::vector<bool> TUVAListHtmlToTx::CheckMarks() const
{
    std::vector<bool> marks;
    for (int i = 0; i < topLevelItemCount(); ++i)
        marks.push_back(topLevelItem(i)->checkState(colTitle) == Qt::Checked);
    return marks;
}

void TUVAListHtmlToTx::SetCheckMarks(const std::vector<bool>& marks)
{
    // Marks are matched to rows by position, so they only make sense for the same rows in the same
    // order, as CheckMarks returned them.
    if (marks.size() != static_cast<std::size_t>(topLevelItemCount()))
        return;
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setCheckState(colTitle, marks[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
}

std::pair<std::string, std::string> TUVAListHtmlToTx::ItemPaths(const QTreeWidgetItem* item) const
{
    if (!item || !LinkedUVAtoHtml)
        return {};
    // Turns a shown file name back into a path and joins it to the export folder.
    const auto full = [this](const QString& name) {
        return (std::filesystem::path(LinkedUVAtoHtml->ExportPath) / screen::ToPath(name)).string();
    };
    std::string first = full(item->text(colFile));
    std::string second = item->text(colFrameFile).isEmpty() ? std::string() : full(item->text(colFrameFile));
    // A frame document with the same path as the page file is reported once, as the first path.
    if (second == first)
        second.clear();
    return {first, second};
}

void TUVAListHtmlToTx::mousePressEvent(QMouseEvent* event)
{
    // A right click makes the row under the mouse current and emits itemClicked without going to
    // the base class, so a multiple selection is not rebuilt; a click on empty space does nothing.
    if (RightMouseSelect && event->button() == Qt::RightButton) {
        if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) {
            setCurrentItem(item);
            emit itemClicked(item, columnAt(event->position().toPoint().x()));
        }
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TUVAListHtmlToTx::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Changes made while filling, and changes in other columns, are ignored.
    if (m_filling || column != colTitle)
        return;
    TUVAoggetto* obj = ObjectOf(item);
    if (!obj)
        return;
    const std::string name = screen::ToDoc(item->text(colTitle));
    // A check-box toggle also arrives here, on the title column; it leaves the name unchanged, so
    // it stops here.
    if (name == obj->GetName())
        return;
    // Editing the title renames the object; the list shows what was stored.
    obj->SetName(name);
    // The object's owner is marked modified so the rename gets saved.
    if (obj->Owner())
        obj->Owner()->SetModified(true);
    // setText fires itemChanged again, so the flag stops it from coming back in here.
    m_filling = true;
    item->setText(colTitle, screen::FromDoc(obj->GetName()));
    m_filling = false;
}

} // namespace quor
