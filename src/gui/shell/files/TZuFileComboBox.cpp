/*
 * Shows where the linked folder view is, as a combo of drives and folder levels, and moves that
 * view when an item is chosen. RefreshFromList rebuilds every item from the view's Directory and
 * the mounted volumes. The delegate indents each item by its kLevelRole. Choose turns the
 * kItemRole text back into a path for SetDirectory. The combo and the view hold plain pointers to
 * each other, set through SetLinkedFileList and SetLinkedCombo.
 */
#include "gui/shell/files/TZuFileComboBox.h"

#include "gui/shell/files/FileBrowsing.h"
#include "gui/shell/files/TZuFileListView.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QPainter>
#include <QStyledItemDelegate>

namespace quor {

namespace {

// Icon at 2 pixels, caption at 20, both indented 8 pixels per level while the
// list is dropped down.
class LevelDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style draws only the background and the selection, with text and icon cleared; both
        // are then painted by hand so they can be shifted by the level indent.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString caption = opt.text;
        const QIcon icon = opt.icon;
        opt.text.clear();
        opt.icon = QIcon();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const int indent = 8 * index.data(TZuFileComboBox::kLevelRole).toInt();
        const QRect r = option.rect;
        // Example: level 3 gives an indent of 24, so the 16-pixel icon starts 26 pixels in,
        // centred vertically, and the caption starts at 44.
        icon.paint(painter, QRect(r.left() + 2 + indent, r.top() + (r.height() - 16) / 2, 16, 16));
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(r.adjusted(20 + indent, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        painter->restore();
    }
};

} // namespace

TZuFileComboBox::TZuFileComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setItemDelegate(new LevelDelegate(this));
    connect(this, qOverload<int>(&QComboBox::activated), this, &TZuFileComboBox::Choose);
}

TZuFileComboBox::~TZuFileComboBox()
{
    if (m_list && m_list->LinkedCombo() == this)
        m_list->m_combo = nullptr;
}

void TZuFileComboBox::SetLinkedFileList(TZuFileListView* list)
{
    if (m_list == list)
        return;
    // This is set before calling SetLinkedCombo. That call comes back here with the same list and
    // stops at the equality check above, which ends the mutual linking.
    m_list = list;
    if (list) {
        connect(list, &QObject::destroyed, this, [this, list] {
            if (m_list == list)
                m_list = nullptr;
        });
        list->SetLinkedCombo(this);
    }
    RefreshFromList();
}

void TZuFileComboBox::AddItem(int level, const QString& path, bool current, const QString& caption, const QIcon& icon)
{
    // Example: the current folder "/home/user/" at level 3 gives "T3:/home/user/".
    const QString text = (current ? QStringLiteral("T") : QString()) + QString::number(level) + QLatin1Char(':') + path;
    addItem(icon, caption);
    setItemData(count() - 1, text, kItemRole);
    setItemData(count() - 1, level, kLevelRole);
    if (current)
        setCurrentIndex(count() - 1);
}

void TZuFileComboBox::RefreshFromList()
{
    m_rebuilding = true;
    clear();
    const QString folder = m_list ? m_list->Directory() : QString();
    AddItem(0, QString(), folder.isEmpty(), QStringLiteral("Drives"), DriveIcon(kDriveLocal));
    const QVector<Volume> volumes = MountedVolumes();
    const Volume mine = VolumeOf(folder, volumes);
    for (const Volume& v : volumes) {
        const bool here = !folder.isEmpty() && v.root == mine.root;
        AddItem(1, v.root, here && folder == v.root, v.root == QLatin1String("/") ? v.root : v.name, DriveIcon(v.type));
        if (!here)
            continue;
        // One item per folder level from below the root down to the folder.
        int level = 2;
        int from = v.root.size();
        for (int slash = folder.indexOf(QLatin1Char('/'), from); slash >= 0;
             slash = folder.indexOf(QLatin1Char('/'), from)) {
            const QString path = folder.left(slash + 1);
            const QString name = folder.mid(from, slash - from);
            from = slash + 1;
            if (name.isEmpty())
                continue;
            AddItem(level++, path, path == folder, name, FolderIcon(path == folder));
        }
    }
    m_rebuilding = false;
}

QStringList TZuFileComboBox::ItemTexts() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemData(i, kItemRole).toString();
    return out;
}

void TZuFileComboBox::Choose(int index)
{
    if (m_rebuilding || index < 0 || index >= count() || !m_list || view()->isVisible())
        return;
    const QString text = itemData(index, kItemRole).toString();
    // This takes everything after the first colon, so "T2:/home/" gives "/home/". The Drives item
    // gives an empty path, which SetDirectory takes as the drive list.
    const QString path = text.mid(text.indexOf(QLatin1Char(':')) + 1);
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        m_list->SetDirectory(path);
        if (m_list->topLevelItemCount() > 0)
            m_list->setCurrentItem(m_list->topLevelItem(0));
        m_list->setFocus();
    }
    // The combo is rebuilt even when the view did not move, for the same folder or a path that is
    // no longer a folder. This puts the current marker back on the view's folder.
    RefreshFromList();
}

} // namespace quor
