// TZuFileComboBox.h: the drive-and-folder combo linked to a folder view.
// Items are "level:path": "0:Drives", then "1:" + the root of each drive, and
// under the drive of the view's folder one item per folder level down to it
// (level 2 for the first folder below the root...). The current folder's
// item is marked by a leading "T". Choosing an item sets the view's folder.
#pragma once

#include <QComboBox>
#include <QStringList>

namespace quor {

class TZuFileListView;

class TZuFileComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TZuFileComboBox(QWidget* parent = nullptr);
    ~TZuFileComboBox() override;

    void SetLinkedFileList(TZuFileListView* list);
    TZuFileListView* LinkedFileList() const { return m_list; }

    // Rebuilds the items from the linked view's folder.
    void RefreshFromList();
    // The items as "level:path" texts (the current one with its "T").
    QStringList ItemTexts() const;
    // Chooses item `index` as a click or Enter would.
    void Choose(int index);

    static constexpr int kItemRole = Qt::UserRole + 10;    // "level:path" text
    static constexpr int kLevelRole = Qt::UserRole + 11;

private:
    void AddItem(int level, const QString& path, bool current, const QString& caption, const QIcon& icon);

    TZuFileListView* m_list = nullptr;
    bool m_rebuilding = false;
};

} // namespace quor
