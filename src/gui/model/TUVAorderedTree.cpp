/*
 * Shows a core ChapterTree as a one-column tree widget, where each item stores the address of its
 * TreeNode under kNodeRole and NodeOf/ItemOf map between the two. Every edit (move, add, delete,
 * rename, drop) goes to the ChapterTree first, and Rebuild then recreates all items from it,
 * selecting the changed node and keeping expanded nodes open. m_filling is set whenever the widget
 * changes items itself, so OnItemChanged reacts only to user renames. Reload must run before the
 * editing calls, which all return early while no ChapterTree exists.
 */
#include "gui/model/TUVAorderedTree.h"

#include "gui/base/ScreenText.h"
#include "gui/model/FileTypeIcons.h"
#include "gui/model/TUVAListView.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <set>

namespace quor {

namespace {

// Holds the node address as a quintptr; an item without it reads back as 0, so NodeOf gives
// nullptr.
constexpr int kNodeRole = Qt::UserRole + 2;

} // namespace

TUVAorderedTree::TUVAorderedTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // itemChanged also fires for programmatic setText, which is why every fill sets m_filling.
    connect(this, &QTreeWidget::itemChanged, this, &TUVAorderedTree::OnItemChanged);
}

void TUVAorderedTree::SetLinkedUVAset(TUVAset* document)
{
    if (document == m_doc)
        return;
    m_doc = document;
    // The items point into the old tree, so they are cleared together with it; m_filling keeps the
    // clear away from OnItemChanged.
    m_tree.reset();
    m_filling = true;
    clear();
    m_filling = false;
}

TreeNode* TUVAorderedTree::NodeOf(const QTreeWidgetItem* item) const
{
    return item ? reinterpret_cast<TreeNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* TUVAorderedTree::ItemOf(const TreeNode* node) const
{
    if (!node)
        return nullptr;
    // Walks every item in tree order, so the lookup is linear in the number of items.
    QTreeWidgetItemIterator it(const_cast<TUVAorderedTree*>(this));
    for (; *it; ++it)
        if (NodeOf(*it) == node)
            return *it;
    return nullptr;
}

void TUVAorderedTree::Reload()
{
    // Only page (testoHtml) and custom trees are built; for other kinds the current tree stays as
    // it is.
    if (!m_doc || (Objects != testoHtml && Objects != custom))
        return;
    m_tree = std::make_unique<ChapterTree>(m_doc, Objects);
    m_tree->Reload();
    Rebuild(nullptr);
}

void TUVAorderedTree::Rebuild(const TreeNode* select)
{
    // Expanded nodes stay expanded across a rebuild.
    std::set<const TreeNode*> expanded;
    // Expanded nodes are remembered by address, so a node stays open only if it is the same object
    // after the core change.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->isExpanded())
            expanded.insert(NodeOf(*it));
    m_filling = true;
    clear();
    if (m_tree) {
        // A std::function so the lambda can call itself for the children; chapters and roots
        // accept drops, and items become editable only when ChapterTree::CanRename allows it under
        // Editable.
        std::function<void(QTreeWidgetItem*, const TreeNode&)> add = [&](QTreeWidgetItem* parentItem, const TreeNode& node) {
            auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
            item->setText(0, screen::FromDoc(node.caption));
            item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
            if (!node.icon.empty())
                item->setIcon(0, FileTypeIcon(QString::fromStdString(node.icon)));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
            if (node.IsChapterOrRoot())
                flags |= Qt::ItemIsDropEnabled;
            if (ChapterTree::CanRename(&node, Editable))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            for (const auto& child : node.children)
                add(item, *child);
            // Top-level items are always expanded.
            item->setExpanded(expanded.count(&node) > 0 || !parentItem);
        };
        for (const auto& root : m_tree->Roots())
            add(nullptr, *root);
    }
    m_filling = false;
    // ItemOf(nullptr) gives nullptr, so Reload leaves no current item.
    if (QTreeWidgetItem* item = ItemOf(select)) {
        setCurrentItem(item);
        scrollToItem(item);
    }
}

void TUVAorderedTree::SaveTree()
{
    if (m_tree)
        m_tree->SaveTree();
}

TUVAoggetto* TUVAorderedTree::SelectRef(ObjectRef ref)
{
    // A ref not in the tree returns nullptr and leaves the selection unchanged.
    TreeNode* node = m_tree ? m_tree->FindRef(ref) : nullptr;
    if (!node)
        return nullptr;
    setCurrentItem(ItemOf(node));
    return node->object;
}

void TUVAorderedTree::ObjectsInTree(std::vector<TUVAoggetto*>* list) const
{
    if (!list || !m_tree)
        return;
    for (TUVAoggetto* obj : m_tree->ObjectsInTree())
        list->push_back(obj);
}

void TUVAorderedTree::MoveUp()
{
    TreeNode* node = NodeOf(currentItem());
    // Rebuilds only when the core reports the move, keeping the moved node current.
    if (Editable && m_tree && node && m_tree->MoveUp(node))
        Rebuild(node);
}

void TUVAorderedTree::MoveDown()
{
    TreeNode* node = NodeOf(currentItem());
    if (Editable && m_tree && node && m_tree->MoveDown(node))
        Rebuild(node);
}

void TUVAorderedTree::AddChapter(const QString& caption)
{
    if (!m_tree)
        return;
    // The current node, which is null when nothing is current, tells the core where to insert.
    if (TreeNode* node = m_tree->AddChapter(NodeOf(currentItem()), screen::ToDoc(caption)))
        Rebuild(node);
}

void TUVAorderedTree::AddObject(ObjectRef ref)
{
    if (!m_tree)
        return;
    if (TreeNode* node = m_tree->AddObject(NodeOf(currentItem()), ref))
        Rebuild(node);
}

QString TUVAorderedTree::SelectedChapterName() const
{
    const TreeNode* node = NodeOf(currentItem());
    return node && node->data == TreeNodeData::Chapter ? screen::FromDoc(node->caption) : QString();
}

TUVAoggetto* TUVAorderedTree::SelectedObject() const
{
    const TreeNode* node = NodeOf(currentItem());
    return node && node->data == TreeNodeData::Object ? node->object : nullptr;
}

void TUVAorderedTree::DeleteNode(QTreeWidgetItem* item)
{
    TreeNode* node = NodeOf(item);
    // Document nodes are never deleted.
    if (!Editable || !m_tree || !node || node->data == TreeNodeData::Document)
        return;
    // Custom trees delete only when OnDel sets allow; with no handler the delete is refused. Page
    // trees delete without asking.
    if (Objects == custom) {
        bool allow = false;
        if (OnDel)
            OnDel(this, item, allow);
        if (!allow)
            return;
    }
    // The parent is read before the core deletion so it can become the current item afterwards.
    TreeNode* parentNode = node->parent;
    if (m_tree->DeleteNode(node))
        Rebuild(parentNode);
}

void TUVAorderedTree::OnItemChanged(QTreeWidgetItem* item, int column)
{
    TreeNode* node = NodeOf(item);
    if (m_filling || column != 0 || !node || !m_tree)
        return;
    // The core decides the final caption, so it is written back to the item under m_filling to
    // avoid re-entering this handler.
    m_tree->Rename(node, screen::ToDoc(item->text(0)));
    m_filling = true;
    item->setText(0, screen::FromDoc(node->caption));
    m_filling = false;
    // Renaming a chapter does not call OnRenameItem.
    if (node->data == TreeNodeData::Object && OnRenameItem)
        OnRenameItem(this);
}

void TUVAorderedTree::keyPressEvent(QKeyEvent* event)
{
    // While a caption is being edited, Delete goes to the editor instead of deleting the node.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier &&
        state() != QAbstractItemView::EditingState) {
        DeleteNode(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TUVAorderedTree::mousePressEvent(QMouseEvent* event)
{
    // A right press only makes the item under the cursor current; it starts no selection change or
    // drag.
    if (event->button() == Qt::RightButton && LeftMouseSelect) {
        if (QTreeWidgetItem* item = itemAt(event->position().toPoint()))
            setCurrentItem(item);
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TUVAorderedTree::dragMoveEvent(QDragMoveEvent* event)
{
    const TreeNode* target = NodeOf(itemAt(event->position().toPoint()));
    // Drags are accepted only from another TUVAorderedTree or a TUVAListView, and only onto a
    // chapter or root.
    const bool fromUs = qobject_cast<TUVAorderedTree*>(event->source()) || qobject_cast<TUVAListView*>(event->source());
    if (Editable && fromUs && target && target->IsChapterOrRoot())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TUVAorderedTree::dropEvent(QDropEvent* event)
{
    // Drops from another tree or a list are the form's affair; only moves inside
    // this tree are handled here.
    TreeNode* target = NodeOf(itemAt(event->position().toPoint()));
    // The dragged node is taken as the current item.
    TreeNode* node = NodeOf(currentItem());
    // Accepting with IgnoreAction stops Qt's own item move, so the items change only through
    // Rebuild from the core tree.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (!Editable || event->source() != this || !target || !node || !m_tree)
        return;
    if (m_tree->MoveInto(node, target))
        Rebuild(node);
}

} // namespace quor
