// TZuPropList.h: the two-column list of a custom object's typed properties,
// with its in-place editors. In declare mode (pgPropCreate) the author names
// properties and picks their types; in edit mode (pgPropEdit) the author sets
// the values of declared properties. Rows are sorted by lower-case name.
//
// The properties live in a TZuPropLoader, which reads and writes the stored
// texts; this control only shows and edits them. Objects named by a value
// (types 6 to 8) are chosen and described by the host through OnEdit and
// OnGetName.
#pragma once

#include "core/model/TZuPropLoader.h"

#include <QColorDialog>
#include <QListWidget>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>


class QComboBox;
class QFontComboBox;
class QLineEdit;
class QToolButton;

namespace quor {

class IMessages;

enum TZuPropListType { pgPropCreate, pgPropEdit };

class TZuPropList : public QListWidget {
    Q_OBJECT
public:
    using TProp = TZuPropLoader::TProp;
    using TZuPLEditEvent = std::function<void(TZuPropList* sender, TProp& prop)>;
    using TZuPLGetNameEvent = std::function<void(TZuPropList* sender, const std::string& value, std::string& text)>;

    // The type names, index = type; 0 has none.
    static const char* const kTypeNames[10];
    static constexpr const char* kDefaultFont = "Times New Roman";

    explicit TZuPropList(QWidget* parent = nullptr);
    ~TZuPropList() override;

    TZuPropListType Kind() const { return m_kind; }
    void SetKind(TZuPropListType kind);   // a change clears the list
    bool DisplayColorNames() const { return m_displayColorNames; }
    void SetDisplayColorNames(bool show);
    // The colour dialog used for custom colours; cleared when it is destroyed.
    void SetLinkedColorDialog(QColorDialog* dialog) { m_colorDialog = dialog; }
    QColorDialog* LinkedColorDialog() const { return m_colorDialog; }

    TZuPLEditEvent OnShowObj;
    TZuPLEditEvent OnEdit;
    TZuPLGetNameEvent OnGetName;
    // Where "incorrect usage" goes; null: a message box.
    IMessages* Messages = nullptr;

    // Forgets every property and reads a definitions text (fewer than 4
    // bytes: none); selects the first row.
    void LoadDefinitions(std::span<const std::uint8_t> definitions);
    // Edit mode only: reads a values text into the declared properties.
    void LoadValues(std::span<const std::uint8_t> values);
    // Edit mode only: the values text of every property, sorted by name.
    std::vector<std::uint8_t> SaveValues();
    // The definitions text, as declared here (for writing a prototype).
    std::vector<std::uint8_t> SaveDefinitions();
    void Clear();

    // Declare mode: a new property of type 1, named "NewProperty" (made unique).
    void AddProperty();
    TZuPropLoader& Loader() { return m_props; }
    TProp* Selected();
    // The value's display text: OnGetName's, else "val." + value.
    std::string DisplayName(const std::string& value);

    // Between the two columns, in pixels from the left.
    int Divider() const { return m_divider; }
    void SetDivider(int x);
    // 0: name column, 1: value or type column.
    int ActiveColumn() const { return m_activeColumn; }
    void SetActiveColumn(int column);

    // Places the editor of the selected row; `focus` gives it the focus.
    void PlaceEditor(bool focus = false);
    // Raises OnEdit for an object-valued property in edit mode.
    void ChooseObject();

    // The editors, for the host's tests.
    QLineEdit* Edit() const { return m_edit; }
    QToolButton* ObjectButton() const { return m_button; }
    QComboBox* TypeCombo() const { return m_typeCombo; }
    QFontComboBox* FontCombo() const { return m_fontCombo; }
    QComboBox* ColorCombo() const { return m_colorCombo; }

    // "#RRGGBB" read back; shorter than 7 characters (or not hexadecimal): black.
    static QColor ColorOfValue(const std::string& value);
    static std::string ValueOfColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Rebuild(int selectIndex);
    int PropIndex(const QListWidgetItem* item) const;
    void HideEditors();
    void StoreEdit();
    void StoreType(int comboIndex);
    void StoreFont();
    void StoreColor(int comboIndex);
    void SetComboColor(const QColor& color);
    void MoveSelection(int key);
    void IncorrectUsage();
    QRect RightRect(const QRect& row) const;

    TZuPropLoader m_props;
    TZuPropListType m_kind = pgPropCreate;
    bool m_displayColorNames = true;
    QPointer<QColorDialog> m_colorDialog;
    int m_divider = 0;
    int m_activeColumn = 1;
    bool m_dragging = false;
    bool m_placing = false;
    QLineEdit* m_edit;
    QToolButton* m_button;
    QComboBox* m_typeCombo;
    QFontComboBox* m_fontCombo;
    QComboBox* m_colorCombo;
};

} // namespace quor
