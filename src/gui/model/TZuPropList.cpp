/*
 * Edits a list of named, typed properties as a two-column grid: names on the left of a movable
 * divider, values (or, when creating, type names) on the right. Each row stores the index of its
 * TProp in m_props and rows are rebuilt sorted by lower-case name. In pgPropCreate mode names and
 * types are edited; in pgPropEdit mode values are edited by type. One floating editor (line edit,
 * type, font or colour combo, plus a "..." button for object types) is placed over the current row
 * by PlaceEditor, and StoreEdit, StoreType, StoreFont and StoreColor write its content back to the
 * TProp. StoreEdit runs before saves, moves and clicks so typed text is not lost; m_placing keeps
 * the row-change handler quiet during rebuilds.
 */
#include "gui/model/TZuPropList.h"

#include "core/base/IMessages.h"
#include "core/model/AnsiCase.h"
#include "gui/base/ScreenText.h"
#include "gui/shell/QtMessages.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <numeric>

namespace quor {

namespace {

constexpr int kDividerGrip = 3;     // a press this near the divider drags it
constexpr int kDividerMargin = 20;  // the divider stays this far from either edge
// Added to the font height to give each row's height.
constexpr int kExtraRowHeight = 6;
// Swatch width when colour names are shown beside it.
constexpr int kSwatchWidth = 20;
// Index of the row's property in m_props.Properties(), not its row number, since rows are sorted.
constexpr int kPropRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;
// Item data of the "Custom..." entry; being an int rather than a QColor is how SetComboColor and
// StoreColor tell it apart.
constexpr int kCustomColor = -1;

struct NamedColor {
    const char* name;
    QRgb rgb;
};

constexpr NamedColor kColors[] = {
    {"Black", 0x000000}, {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},  {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},   {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
};

// Alpha is masked off before comparing; colours not in kColors are named by their "#RRGGBB" text,
// so QColor(1, 2, 3) gives "#010203".
QString ColorName(const QColor& c)
{
    for (const NamedColor& n : kColors)
        if ((c.rgb() & 0xFFFFFF) == n.rgb)
            return QString::fromLatin1(n.name);
    return QString::fromStdString(TZuPropList::ValueOfColor(c));
}

// Returns -1 for any other character, which makes ColorOfValue fall back to black.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsObjectType(int type)
{
    return type >= TZuPropLoader::kPageType && type <= TZuPropLoader::kFileType;
}

} // namespace

// Indexed by type number; entry 0 is empty and stands for an untyped property.
const char* const TZuPropList::kTypeNames[10] = {
    "",      "String",     "Number", "Color", "Font name", "Font style",
    "Page",  "Image",      "File from internal archive", "External file or http://",
};

TZuPropList::TZuPropList(QWidget* parent)
    : QListWidget(parent)
    , m_edit(new QLineEdit(viewport()))
    , m_button(new QToolButton(viewport()))
    , m_typeCombo(new QComboBox(viewport()))
    , m_fontCombo(new QFontComboBox(viewport()))
    , m_colorCombo(new QComboBox(viewport()))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    m_button->setText(QStringLiteral("..."));

    // The nine type names, sorted, each carrying its type number.
    std::vector<int> types(9);
    std::iota(types.begin(), types.end(), 1);
    std::sort(types.begin(), types.end(),
              [](int a, int b) { return std::string_view(kTypeNames[a]) < std::string_view(kTypeNames[b]); });
    for (int t : types)
        m_typeCombo->addItem(QString::fromLatin1(kTypeNames[t]), t);

    for (const NamedColor& n : kColors)
        m_colorCombo->addItem(QString::fromLatin1(n.name), QColor::fromRgb(n.rgb));
    // "Custom..." always stays last; SetComboColor inserts new colours just before it.
    m_colorCombo->addItem(QStringLiteral("Custom..."), kCustomColor);

    // The editors float on the viewport, hidden until PlaceEditor shows one; the event filter
    // handles their navigation keys.
    for (QWidget* w : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_button),
                       static_cast<QWidget*>(m_typeCombo), static_cast<QWidget*>(m_fontCombo),
                       static_cast<QWidget*>(m_colorCombo)}) {
        w->hide();
        w->installEventFilter(this);
    }

    connect(m_edit, &QLineEdit::editingFinished, this, &TZuPropList::StoreEdit);
    connect(m_button, &QToolButton::clicked, this, &TZuPropList::ChooseObject);
    connect(m_typeCombo, &QComboBox::activated, this, &TZuPropList::StoreType);
    connect(m_fontCombo, &QComboBox::activated, this, [this](int) { StoreFont(); });
    connect(m_colorCombo, &QComboBox::activated, this, &TZuPropList::StoreColor);
    // Clear and Rebuild set m_placing and place the editor once themselves at the end.
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!m_placing)
            PlaceEditor(false);
    });
}

TZuPropList::~TZuPropList() = default;

// --- state ---

void TZuPropList::SetKind(TZuPropListType kind)
{
    // Changing the kind drops all properties.
    if (kind == m_kind)
        return;
    m_kind = kind;
    Clear();
    PlaceEditor(false);
}

void TZuPropList::SetDisplayColorNames(bool show)
{
    m_displayColorNames = show;
    PlaceEditor(false);
    viewport()->update();
}

void TZuPropList::SetDivider(int x)
{
    const int width = viewport()->width();
    // The upper bound never drops below the lower one, so on a viewport under 40 pixels wide the
    // divider sits at 20; on a 300-pixel viewport it stays within 20..280.
    m_divider = std::clamp(x, kDividerMargin, std::max(kDividerMargin, width - kDividerMargin));
    viewport()->update();
}

void TZuPropList::SetActiveColumn(int column)
{
    // Any non-zero column means the value column.
    m_activeColumn = column == 0 ? 0 : 1;
    PlaceEditor(false);
}

void TZuPropList::IncorrectUsage()
{
    // Without Messages, the warning goes through a local QtMessages instead.
    if (Messages) {
        Messages->Warning("incorrect usage");
    } else {
        QtMessages box;
        box.Warning("incorrect usage");
    }
}

// --- loading and saving ---

void TZuPropList::Clear()
{
    HideEditors();
    m_props.Properties().clear();
    m_placing = true;
    clear();
    m_placing = false;
}

void TZuPropList::LoadDefinitions(std::span<const std::uint8_t> definitions)
{
    Clear();
    // The loader keeps its old list when fewer than 4 bytes are left; the list
    // was just emptied, so a short text gives no properties.
    m_props.LoadDefinitions(definitions);
    // -1 matches no property, so the first row is selected.
    Rebuild(-1);
}

void TZuPropList::LoadValues(std::span<const std::uint8_t> values)
{
    if (m_kind != pgPropEdit) {
        IncorrectUsage();
        return;
    }
    m_props.LoadValues(values);
    Rebuild(-1);
}

std::vector<std::uint8_t> TZuPropList::SaveValues()
{
    if (m_kind != pgPropEdit) {
        IncorrectUsage();
        return {};
    }
    // Stores pending typed text before the values are serialised.
    StoreEdit();
    return m_props.SaveValues();
}

std::vector<std::uint8_t> TZuPropList::SaveDefinitions()
{
    StoreEdit();
    return m_props.SaveDefinitions();
}

void TZuPropList::AddProperty()
{
    if (m_kind != pgPropCreate) {
        IncorrectUsage();
        return;
    }
    StoreEdit();
    // New properties get a name from CleanName that differs, case ignored, from every existing
    // one, type 1 ("String") and an empty value; the name column becomes active so the name editor
    // opens on the new row.
    std::vector<std::string> taken;
    for (const TProp& p : m_props.Properties())
        taken.push_back(AnsiLower(p.name));
    m_props.Properties().push_back(TProp{1, TZuPropLoader::CleanName({}, taken), {}});
    m_activeColumn = 0;
    Rebuild(static_cast<int>(m_props.Properties().size()) - 1);
}

// Rows again from the properties, sorted by lower-case name; selects the row
// of property `selectIndex`, else the first.
void TZuPropList::Rebuild(int selectIndex)
{
    const auto& props = m_props.Properties();
    std::vector<int> order(props.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps load order among names equal in lower case; names "b", "A", "a" give order
    // 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return AnsiLower(props[a].name) < AnsiLower(props[b].name); });
    m_placing = true;
    clear();
    int selectRow = order.empty() ? -1 : 0;
    for (std::size_t row = 0; row < order.size(); ++row) {
        auto* item = new QListWidgetItem(this);
        item->setData(kPropRole, order[row]);
        item->setData(kKeyRole, screen::FromDoc(AnsiLower(props[order[row]].name)));
        item->setSizeHint(QSize(0, fontMetrics().height() + kExtraRowHeight));
        if (order[row] == selectIndex)
            selectRow = static_cast<int>(row);
    }
    // Runs under m_placing so the row-change handler does not place the editor before all rows
    // exist.
    setCurrentRow(selectRow);
    m_placing = false;
    PlaceEditor(false);
}

int TZuPropList::PropIndex(const QListWidgetItem* item) const
{
    if (!item)
        return -1;
    const int i = item->data(kPropRole).toInt();
    // A missing item or an index outside the property list gives -1.
    return i >= 0 && i < static_cast<int>(m_props.Properties().size()) ? i : -1;
}

TZuPropList::TProp* TZuPropList::Selected()
{
    const int i = PropIndex(currentItem());
    return i < 0 ? nullptr : &m_props.Properties()[static_cast<std::size_t>(i)];
}

std::string TZuPropList::DisplayName(const std::string& value)
{
    // Without OnGetName the value is shown as "val." plus the value, so "x" reads "val.x".
    if (!OnGetName)
        return "val." + value;
    std::string text;
    OnGetName(this, value, text);
    return text;
}

// --- colours ---

QColor TZuPropList::ColorOfValue(const std::string& value)
{
    // Expects "#RRGGBB"; the first character is not checked. "#FF8000" gives (255, 128, 0), while
    // shorter text or a non-hex digit gives black.
    if (value.size() < 7)
        return Qt::black;
    int c[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(value[1 + 2 * i]);
        const int lo = HexDigit(value[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return Qt::black;
        c[i] = hi * 16 + lo;
    }
    return QColor(c[0], c[1], c[2]);
}

std::string TZuPropList::ValueOfColor(const QColor& color)
{
    char text[8];
    // Seven characters plus the terminator fill the eight bytes.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color.red(), color.green(), color.blue());
    return text;
}

void TZuPropList::SetComboColor(const QColor& color)
{
    for (int i = 0; i < m_colorCombo->count(); ++i) {
        const QVariant d = m_colorCombo->itemData(i);
        // Only entries carrying a QColor are compared, so "Custom..." never matches.
        if (d.typeId() == QMetaType::QColor && d.value<QColor>().rgb() == color.rgb()) {
            m_colorCombo->setCurrentIndex(i);
            return;
        }
    }
    // Not a named colour: listed just above "Custom...".
    const int at = m_colorCombo->count() - 1;
    m_colorCombo->insertItem(at, ColorName(color), color);
    m_colorCombo->setCurrentIndex(at);
}

// --- editors ---

void TZuPropList::HideEditors()
{
    for (QWidget* w : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_button),
                       static_cast<QWidget*>(m_typeCombo), static_cast<QWidget*>(m_fontCombo),
                       static_cast<QWidget*>(m_colorCombo)})
        w->hide();
}

QRect TZuPropList::RightRect(const QRect& row) const
{
    // Spans from just right of the divider to the row's right edge; width is clamped at 0 when the
    // divider is past the row.
    return QRect(m_divider + 1, row.top(), std::max(0, row.right() - m_divider), row.height());
}

void TZuPropList::PlaceEditor(bool focus)
{
    // Until a width is known the divider starts at half the viewport.
    if (m_divider <= 0)
        m_divider = viewport()->width() / 2;
    TProp* p = Selected();
    const QRect row = currentItem() ? visualItemRect(currentItem()) : QRect();
    QWidget* shown = nullptr;
    if (p) {
        const QRect left(row.left(), row.top(), m_divider - row.left(), row.height());
        const QRect right = RightRect(row);
        // Create mode edits the name in column 0 and the type in column 1; edit mode has an editor
        // only in the value column.
        if (m_kind == pgPropCreate && m_activeColumn == 0) {
            m_edit->setReadOnly(false);
            m_edit->setPalette(QPalette());
            m_edit->setText(screen::FromDoc(p->name));
            m_edit->setModified(false);
            m_edit->setGeometry(left);
            shown = m_edit;
        } else if (m_kind == pgPropCreate) {
            m_typeCombo->setCurrentIndex(m_typeCombo->findData(p->type));
            m_typeCombo->setGeometry(right);
            shown = m_typeCombo;
        } else if (m_activeColumn == 1) {
            switch (p->type) {
            case 0:
                break;
            case 3:
                SetComboColor(ColorOfValue(p->value));
                m_colorCombo->setGeometry(right);
                shown = m_colorCombo;
                break;
            case 4:
                // An empty font value is replaced by kDefaultFont as soon as the editor is placed,
                // so the property itself changes.
                if (p->value.empty())
                    p->value = kDefaultFont;
                m_fontCombo->setCurrentFont(QFont(screen::FromDoc(p->value)));
                m_fontCombo->setEditText(screen::FromDoc(p->value));
                m_fontCombo->setGeometry(right);
                shown = m_fontCombo;
                break;
            case TZuPropLoader::kPageType:
            case TZuPropLoader::kImageType:
            case TZuPropLoader::kFileType: {
                // The button is a square of row height minus 2 at the right end of the cell, and
                // the read-only edit shrinks by that width; a 22-pixel row gives a 20 by 20
                // button.
                const int side = std::max(0, row.height() - 2);
                m_edit->setReadOnly(true);
                QPalette pal = m_edit->palette();
                pal.setColor(QPalette::Base, pal.color(QPalette::Button));
                m_edit->setPalette(pal);
                m_edit->setText(screen::FromDoc(DisplayName(p->value)));
                m_edit->setModified(false);
                m_edit->setGeometry(right.adjusted(0, 0, -side, 0));
                m_button->setGeometry(right.right() - side + 1, right.top() + 1, side, side);
                m_button->show();
                shown = m_edit;
                break;
            }
            // Strings, numbers, font styles and other types are edited as plain text.
            default:
                m_edit->setReadOnly(false);
                m_edit->setPalette(QPalette());
                m_edit->setText(screen::FromDoc(p->value));
                m_edit->setModified(false);
                m_edit->setGeometry(right);
                shown = m_edit;
                break;
            }
        }
    }
    for (QWidget* w : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_typeCombo),
                       static_cast<QWidget*>(m_fontCombo), static_cast<QWidget*>(m_colorCombo)})
        if (w != shown)
            w->hide();
    // The button stays only for object-type values in edit mode.
    if (!(p && m_kind == pgPropEdit && m_activeColumn == 1 && IsObjectType(p->type)))
        m_button->hide();
    if (shown) {
        shown->show();
        if (focus)
            shown->setFocus();
    }
    // OnShowObj runs whenever focus is requested, and in edit mode every time an object-type
    // property is placed.
    if (p && OnShowObj && (focus || (m_kind == pgPropEdit && IsObjectType(p->type))))
        OnShowObj(this, *p);
    viewport()->update();
}

void TZuPropList::StoreEdit()
{
    TProp* p = Selected();
    // Only a visible, user-modified, writable line edit is stored; the read-only object display is
    // never written back.
    if (!p || m_edit->isHidden() || !m_edit->isModified() || m_edit->isReadOnly())
        return;
    m_edit->setModified(false);
    const std::string text = screen::ToDoc(m_edit->text());
    if (m_kind == pgPropEdit) {
        // In edit mode only types 1, 2, 5 and 9 take the typed text; the name column has nothing
        // to store.
        if (m_activeColumn == 1 && (p->type == 1 || p->type == 2 || p->type == 5 || p->type == 9))
            p->value = text;
        viewport()->update();
        return;
    }
    if (m_activeColumn != 0)
        return;
    // The property's own name is left out, so keeping the same name is allowed.
    std::vector<std::string> taken;
    for (const TProp& other : m_props.Properties())
        if (&other != p)
            taken.push_back(AnsiLower(other.name));
    // CleanName may alter the text, so the edit shows the stored result.
    p->name = TZuPropLoader::CleanName(text, taken);
    m_edit->setText(screen::FromDoc(p->name));
    m_edit->setModified(false);
    const int index = PropIndex(currentItem());
    const bool hadFocus = m_edit->hasFocus();
    // Rebuild re-sorts the rows by the new name and keeps this property selected; focus returns to
    // the name editor if it had it.
    Rebuild(index);
    if (hadFocus)
        m_edit->setFocus();
}

void TZuPropList::StoreType(int comboIndex)
{
    TProp* p = Selected();
    if (!p || m_kind != pgPropCreate || comboIndex < 0)
        return;
    // Item data holds the type number, since combo positions follow the sorted names.
    p->type = m_typeCombo->itemData(comboIndex).toInt();
    viewport()->update();
}

void TZuPropList::StoreFont()
{
    TProp* p = Selected();
    if (!p || m_kind != pgPropEdit || p->type != 4)
        return;
    p->value = screen::ToDoc(m_fontCombo->currentText());
    viewport()->update();
}

void TZuPropList::StoreColor(int comboIndex)
{
    TProp* p = Selected();
    if (!p || m_kind != pgPropEdit || p->type != 3 || comboIndex < 0)
        return;
    const QVariant d = m_colorCombo->itemData(comboIndex);
    // Without a linked dialog, or when it is cancelled, the combo goes back to the current colour
    // and the value stays.
    if (d.typeId() != QMetaType::QColor) {
        // "Custom...": the linked dialog, on the current colour.
        const QColor current = ColorOfValue(p->value);
        if (!m_colorDialog) {
            SetComboColor(current);
            return;
        }
        m_colorDialog->setCurrentColor(current);
        if (m_colorDialog->exec() != QDialog::Accepted) {
            SetComboColor(current);
            return;
        }
        SetComboColor(m_colorDialog->currentColor());
    } else {
        SetComboColor(d.value<QColor>());
    }
    // SetComboColor has made the chosen colour the current entry, so its data gives the stored
    // value.
    p->value = ValueOfColor(m_colorCombo->currentData().value<QColor>());
    viewport()->update();
}

void TZuPropList::ChooseObject()
{
    TProp* p = Selected();
    if (!p || m_kind != pgPropEdit || !IsObjectType(p->type))
        return;
    // OnEdit receives the property by reference; the editor is then placed again to show its new
    // display name.
    if (OnEdit)
        OnEdit(this, *p);
    m_activeColumn = 1;
    PlaceEditor(false);
    setFocus();
    viewport()->update();
}

// --- mouse and keys ---

void TZuPropList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // A resize resets the divider to half the width, losing any dragged position.
    m_divider = viewport()->width() / 2;
    PlaceEditor(false);
}

void TZuPropList::mousePressEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    // A press within kDividerGrip pixels of the divider starts a drag; the editors stay hidden
    // until release re-places them.
    if (std::abs(x - m_divider) <= kDividerGrip) {
        StoreEdit();
        m_dragging = true;
        HideEditors();
        return;
    }
    StoreEdit();
    // The column is chosen from the press position before the base class changes the current row.
    m_activeColumn = x < m_divider ? 0 : 1;
    QListWidget::mousePressEvent(event);
    PlaceEditor(false);
}

void TZuPropList::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (m_dragging) {
        SetDivider(x);
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        if (std::abs(x - m_divider) <= kDividerGrip)
            viewport()->setCursor(Qt::SizeHorCursor);
        else
            viewport()->unsetCursor();
    }
    QListWidget::mouseMoveEvent(event);
}

void TZuPropList::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_dragging = false;
        PlaceEditor(false);
        return;
    }
    QListWidget::mouseReleaseEvent(event);
    PlaceEditor(false);
}

void TZuPropList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->position().toPoint().x() > m_divider)
        ChooseObject();
    else
        QListWidget::mouseDoubleClickEvent(event);
}

void TZuPropList::MoveSelection(int key)
{
    StoreEdit();
    const int rows = count();
    if (rows == 0)
        return;
    // A page is the rows that fit minus one, at least 1: a 200-pixel viewport with 22-pixel rows
    // pages 8 rows.
    const int page = std::max(1, viewport()->height() / std::max(1, sizeHintForRow(0)) - 1);
    // With no current row, movement starts from row 0.
    int row = std::max(0, currentRow());
    switch (key) {
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    default: break;
    }
    setCurrentRow(std::clamp(row, 0, rows - 1));
    setFocus();
}

void TZuPropList::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
        PlaceEditor(true);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        MoveSelection(event->key());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter are swallowed by the list itself.
        return;
    default:
        break;
    }
    // Typing starts editing: the key goes to the visible editor.
    for (QWidget* w : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_typeCombo),
                       static_cast<QWidget*>(m_fontCombo), static_cast<QWidget*>(m_colorCombo)}) {
        if (!w->isHidden()) {
            w->setFocus();
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
            QApplication::sendEvent(w, &copy);
            return;
        }
    }
    QListWidget::keyPressEvent(event);
}

// Returning false keeps Tab from moving focus out of the widget.
bool TZuPropList::focusNextPrevChild(bool)
{
    // Tab stays with the list and its editors.
    return false;
}

bool TZuPropList::eventFilter(QObject* watched, QEvent* event)
{
    // In the line edit, navigation keys move rows (MoveSelection stores the text first), Tab moves
    // down, and Return stores and gives focus back to the list.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            MoveSelection(key->key());
            return true;
        case Qt::Key_Tab:
            MoveSelection(Qt::Key_Down);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            StoreEdit();
            setFocus();
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab
        && watched != m_edit) {
        MoveSelection(Qt::Key_Down);
        return true;
    }
    // Return in a combo stores its current entry and gives focus back to the list.
    if (event->type() == QEvent::KeyPress && watched == m_typeCombo
        && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
            || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)) {
        StoreType(m_typeCombo->currentIndex());
        setFocus();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == m_colorCombo
        && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
            || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)) {
        StoreColor(m_colorCombo->currentIndex());
        setFocus();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == m_fontCombo
        && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
            || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)) {
        StoreFont();
        setFocus();
        return true;
    }
    return QListWidget::eventFilter(watched, event);
}

// --- drawing ---

void TZuPropList::paintEvent(QPaintEvent* event)
{
    // The base class paints the rows and the selection; names and values are drawn over them here,
    // since items carry no text.
    QListWidget::paintEvent(event);
    QPainter painter(viewport());
    const QPalette pal = palette();
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* item = this->item(row);
        const QRect r = visualItemRect(item);
        if (!r.intersects(event->rect()))
            continue;
        const int index = PropIndex(item);
        if (index < 0)
            continue;
        const TProp& p = m_props.Properties()[static_cast<std::size_t>(index)];
        const bool selected = item == currentItem();
        // Cells covered by a visible editor are not painted; an edit left of the divider is the
        // name editor.
        const bool editorLeft = selected && !m_edit->isHidden() && m_edit->geometry().left() < m_divider;
        const bool editorRight = selected
            && ((!m_edit->isHidden() && !editorLeft) || !m_typeCombo->isHidden() || !m_fontCombo->isHidden()
                || !m_colorCombo->isHidden());
        painter.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect left(r.left() + 2, r.top(), m_divider - r.left() - 4, r.height());
        if (!editorLeft)
            painter.drawText(left, Qt::AlignVCenter | Qt::AlignLeft, screen::FromDoc(p.name));
        const QRect right = RightRect(r).adjusted(2, 0, -2, 0);
        if (!editorRight) {
            if (m_kind == pgPropCreate) {
                // Type numbers outside 0 to 9 show the empty name.
                const int t = p.type >= 0 && p.type <= 9 ? p.type : 0;
                painter.drawText(right, Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(kTypeNames[t]));
            } else if (p.type == 3) {
                const QColor c = ColorOfValue(p.value);
                // With names shown the swatch has a fixed width and the name follows it; otherwise
                // the swatch fills the cell.
                const QRect swatch = m_displayColorNames
                    ? QRect(right.left(), right.top() + 2, kSwatchWidth, right.height() - 4)
                    : right.adjusted(0, 2, 0, -2);
                painter.fillRect(swatch, c);
                painter.drawRect(swatch);
                if (m_displayColorNames)
                    painter.drawText(right.adjusted(kSwatchWidth + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                                     ColorName(c));
            } else {
                // Object types show their display name instead of the stored value.
                const std::string text = IsObjectType(p.type) ? DisplayName(p.value) : p.value;
                painter.drawText(right, Qt::AlignVCenter | Qt::AlignLeft, screen::FromDoc(text));
            }
        }
        // Sunken separators under each row and between the columns.
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
        painter.drawLine(m_divider - 1, r.top(), m_divider - 1, r.bottom());
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(m_divider, r.top(), m_divider, r.bottom());
    }
}

} // namespace quor
