// TQuor3ListView.h: the hypertexts published in the selected section, one row
// per entry of its list page (name; size, date and time, version), sorted.
// Unless read-only, the Delete key or the popup entry unpublishes the
// selected rows after a question.
#pragma once

#include <QTreeWidget>

#include <functional>

namespace quor {

class IMessages;
class TQuor3TxRxBar;

// The orders of the hypertext list (the name keeps the list's own enumeration apart from the export list's).
enum TQuor3SortType { fstName, fstSize, fstType, fstTime };

class TQuor3ListView : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { colTitle, colSize, colModified, colVersion, colCount };

    explicit TQuor3ListView(QWidget* parent = nullptr);

    TQuor3TxRxBar* LinkedQuorBar = nullptr;
    int FileSortType = fstType;
    bool RightMouseSelect = true;
    std::function<void()> OnReload;
    std::function<void(const QString&)> OnStatus;
    // Questions and the password check; none: nothing is deleted.
    IMessages* Messages = nullptr;

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);

    // Fetches the selected section's list page and shows its entries.
    void Reload();
    // Unpublishes the selected rows after the question, then reloads.
    void DeleteSelected();
    // The names of the selected rows (Windows-1252).
    std::vector<std::string> SelectedNames() const;
    const QString& StatusText() const { return m_status; }
    enum ViewStyle { kLargeIcons, kSmallIcons, kList };
    // Large icons (32 pixels), small icons (16), or a list of names only.
    void SetViewStyle(int style);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Sort();
    void SetStatus(const QString& text);

    bool m_readOnly = true;
    QString m_status;
};

} // namespace quor
