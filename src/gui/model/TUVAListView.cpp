/*
 * Shows the objects of LinkedUVAset as a four-column list (caption, size, file name, page index),
 * each row keeping its object's ref under a private role. Reload rebuilds the rows from
 * ListObjects, passing OnFilter when set; the selection helpers map rows back to refs and objects.
 * Editing a caption in column 0 renames the object through RenameListedObject and shows the name
 * it returns, while m_filling and m_cancelling keep the list's own text changes from counting as
 * renames. The Delete key and right clicks go through OnDel and RightMouseSelect.
 */
#include "gui/model/TUVAListView.h"

#include "gui/base/ScreenText.h"
#include "gui/model/FileTypeIcons.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/tree/ObjectListing.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace quor {

namespace {

// The ref is stored as an int in column 0 under this role and read back with toInt.
constexpr int kRefRole = Qt::UserRole + 1;

} // namespace

TUVAListView::TUVAListView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(4);
    setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Size"), QStringLiteral("File name"), QString()});
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setRootIsDecorated(false);
    // An edit starts with the edit key or a click on a row already selected; a double click only
    // records the row.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    connect(this, &QTreeWidget::itemChanged, this, &TUVAListView::OnItemChanged);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        // The caption is remembered so that CancelCaptionEdit can put it back.
        m_editing = item;
        m_captionBeforeEdit = item->text(0);
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        m_editing = item;
        m_captionBeforeEdit = item ? item->text(0) : QString();
    });
}

void TUVAListView::Reload()
{
    // clear and setText fire itemChanged; while m_filling is set, OnItemChanged ignores them.
    m_filling = true;
    clear();
    if (!LinkedUVAset) {
        m_filling = false;
        return;
    }
    setSortingEnabled(false);
    ListFilter filter;
    if (OnFilter)
        filter = [this](TUVAoggetto& obj, bool& include) { OnFilter(this, &obj, include); };
    // Rows are made first and added at once: one model change for the list.
    QList<QTreeWidgetItem*> items;
    for (const ListedObject& row : ListObjects(*LinkedUVAset, Objects, filter)) {
        auto* item = new QTreeWidgetItem;
        items.append(item);
        item->setText(0, screen::FromDoc(row.caption));
        item->setText(1, QString::fromStdString(row.size));
        item->setText(2, screen::FromDoc(row.fileName));
        item->setText(3, QString::fromStdString(row.pageIndex));
        item->setData(0, kRefRole, row.ref);
        // Without this flag the edit triggers would never open a caption editor.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (row.icon.type == ListIcon::Type::FileType)
            item->setIcon(0, FileTypeIcon(screen::FromDoc(row.icon.fileName)));
        else if (row.icon.type == ListIcon::Type::Fixed)
            item->setIcon(0, FixedIcon(row.icon.fixed));
    }
    addTopLevelItems(items);
    // Sorted by caption once; later items keep the place they are added at.
    sortItems(0, Qt::AscendingOrder);
    m_filling = false;
    if (OnReload)
        OnReload(this);
}

bool TUVAListView::SelectByTitlePrefix(const QString& text)
{
    const int count = topLevelItemCount();
    if (text.isEmpty() || count == 0)
        return false;
    QTreeWidgetItem* current = currentItem();
    // The search starts at the current row itself and wraps around, so with five rows and row 3
    // current it tries 3, 4, 0, 1, 2.
    const int from = current ? indexOfTopLevelItem(current) : 0;
    for (int step = 0; step < count; ++step) {
        QTreeWidgetItem* item = topLevelItem((from + step) % count);
        if (item->text(0).startsWith(text, Qt::CaseInsensitive)) {
            setCurrentItem(item);
            scrollToItem(item);
            return true;
        }
    }
    return false;
}

ObjectRef TUVAListView::SelectedRef() const
{
    const QTreeWidgetItem* item = currentItem();
    // A current row that is not selected gives kNoRef, the same as no row at all.
    return item && item->isSelected() ? item->data(0, kRefRole).toInt() : kNoRef;
}

TUVAoggetto* TUVAListView::ObjectOf(const QTreeWidgetItem* item) const
{
    if (!item || !LinkedUVAset)
        return nullptr;
    return LinkedUVAset->GetObjectByRef(item->data(0, kRefRole).toInt());
}

TUVAoggetto* TUVAListView::SelectedObject() const
{
    const QTreeWidgetItem* item = currentItem();
    return item && item->isSelected() ? ObjectOf(item) : nullptr;
}

void TUVAListView::SelectRef(ObjectRef ref)
{
    if (!LinkedUVAset)
        return;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        // The first row with the ref becomes current; when none matches, the selection stays as it
        // was.
        if (item->data(0, kRefRole).toInt() == ref) {
            setCurrentItem(item);
            scrollToItem(item);
            return;
        }
    }
}

void TUVAListView::MarkedObjects(std::vector<TUVAoggetto*>* list) const
{
    if (!list)
        return;
    // The objects are appended, without clearing the list first; rows whose ref no longer finds an
    // object are skipped.
    for (QTreeWidgetItem* item : selectedItems())
        if (TUVAoggetto* obj = ObjectOf(item))
            list->push_back(obj);
}

void TUVAListView::CancelCaptionEdit()
{
    if (!m_editing || state() != QAbstractItemView::EditingState)
        return;
    m_cancelling = true;
    // The editor is closed without writing its text back; m_cancelling then keeps the restored
    // caption from being taken as a rename.
    QWidget* editor = indexWidget(currentIndex());
    if (editor)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    m_editing->setText(0, m_captionBeforeEdit);
    m_cancelling = false;
}

void TUVAListView::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Only caption changes in column 0 rename; any other column, or a change the list makes
    // itself, is ignored.
    if (m_filling || m_cancelling || column != 0 || !LinkedUVAset)
        return;
    TUVAoggetto* obj = ObjectOf(item);
    if (!obj || obj->IsDeleted())
        return;
    if (OnEditStart)
        OnEditStart(this);
    const std::string newName = screen::ToDoc(item->text(0));
    // The caption shown may differ from the typed one; it is written under m_filling so that this
    // change does not rename a second time.
    const std::string shown = RenameListedObject(*LinkedUVAset, *obj, newName);
    m_filling = true;
    item->setText(0, screen::FromDoc(shown));
    m_filling = false;
    // The shown name becomes the text a later cancel goes back to.
    m_captionBeforeEdit = item->text(0);
    if (OnEditStop)
        OnEditStop(this);
}

void TUVAListView::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Delete outside caption editing is taken here; while editing, the key reaches
    // the editor.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier &&
        state() != QAbstractItemView::EditingState) {
        QTreeWidgetItem* item = currentItem();
        bool allow = false;
        if (item && OnDel)
            OnDel(this, item, allow);
        // The row is removed only when OnDel sets allow; what happens to the object is left to
        // OnDel.
        if (item && allow)
            delete item;
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TUVAListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && RightMouseSelect) {
        // The row under the pointer becomes current and itemClicked is sent as if column 0 were
        // clicked; a right press on empty space is swallowed without changing the selection.
        if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) {
            setCurrentItem(item);
            emit itemClicked(item, 0);
        }
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

} // namespace quor
