// TQuor3ComboBox.h: the sections the user may publish to, by description,
// each with a folder icon (open for the selected one). Refresh loads them
// through the linked strip's engine; choosing one selects it in the engine,
// reloads the linked hypertext list and raises OnSezChange.
#pragma once

#include <QComboBox>

#include <functional>

namespace quor {

class TQuor3ListView;
class TQuor3TxRxBar;

class TQuor3ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TQuor3ComboBox(QWidget* parent = nullptr);

    TQuor3TxRxBar* LinkedQuorBar = nullptr;
    TQuor3ListView* LinkedQuorList = nullptr;
    std::function<void()> OnSezChange;
    // The outcome of the last refresh, for the dialog's information label.
    std::function<void(const QString&)> OnStatus;

    // Clears, stops the engine and loads the sections; selects `index` when it
    // exists, otherwise reloads the (then empty) list.
    void Refresh(int index);
    // Selects section `index` in the engine and reloads the linked list.
    void SelectSection(int index);
    const QString& StatusText() const { return m_status; }

private:
    void Chosen(int index);
    void UpdateIcons();

    QString m_status;
    bool m_refreshing = false;
};

} // namespace quor
