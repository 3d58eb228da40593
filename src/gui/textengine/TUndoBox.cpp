// TUndoBox.cpp: the undo drop-down list.
#include "gui/textengine/TUndoBox.h"

#include "gui/base/ScreenText.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace quor {

TUndoBox::TUndoBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("UndoBox"));
    // As a Qt::Popup the list receives mouse presses made outside it, which mousePressEvent turns
    // into a cancel.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // The view's own selection is off because SetSelected draws the selected prefix through item
    // colours.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(false);
}

void TUndoBox::ShowUnder(const QRect& button, const std::vector<std::string>& captions)
{
    clear();
    for (const auto& c : captions)
        addItem(screen::FromDoc(c));
    // The height is capped at kMaxItems rows, and longer lists scroll. For example, 14 captions
    // with 18-pixel rows give 10 × 18 + 2 = 182. With no captions, one row of font height is used.
    const int shown = std::min(static_cast<int>(captions.size()), kMaxItems);
    const int itemHeight = count() > 0 ? std::max(sizeHintForRow(0), 1) : fontMetrics().height();
    const int height = itemHeight * std::max(shown, 1) + 2;
    // When no screen lies under the button's centre, this very large area means neither flip below
    // ever happens.
    QRect avail(0, 0, 100000, 100000);
    if (QScreen* s = QGuiApplication::screenAt(button.center()))
        avail = s->availableGeometry();
    int x = button.left();
    // For example, with avail.right() 1919 and a button left edge of 1800, 1800 + 200 > 1919, so x
    // = button.right() − 199 and the two right edges line up.
    if (x + kWidth > avail.right())
        x = button.right() - kWidth + 1;
    int y = button.bottom() + 1;
    if (y + height > avail.bottom())
        y = button.top() - height;
    setGeometry(x, y, kWidth, height);
    // m_closing is reset before showing so that the next close reports OnClosed again.
    m_closing = false;
    SetSelected(count() > 0 ? 1 : 0);
    show();
    setFocus(Qt::PopupFocusReason);
}

void TUndoBox::SetSelected(int n)
{
    // The lower bound is 1 while there are items, so keys and clicks can never select zero steps,
    // and 0 when the list is empty. For example, with 5 items, n = 0 gives 1 and n = 9 gives 5.
    m_selected = std::clamp(n, count() > 0 ? 1 : 0, count());
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        // Rows 0 to m_selected − 1 are highlighted, which keeps the selection a prefix.
        const bool on = i < m_selected;
        it->setBackground(on ? palette().highlight() : palette().base());
        it->setForeground(on ? palette().highlightedText() : palette().text());
    }
    if (m_selected > 0)
        scrollToItem(item(m_selected - 1));
}

int TUndoBox::RowAt(const QPoint& p) const
{
    const QModelIndex index = indexAt(p);
    return index.isValid() ? index.row() : -1;
}

void TUndoBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        SetSelected(m_selected - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        SetSelected(m_selected + 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Confirm();
        break;
    case Qt::Key_Escape:
        Cancel();
        break;
    default:
        break;
    }
    // The base handler is never called, so the list's own key navigation and type-ahead do not
    // run.
    event->accept();
}

void TUndoBox::mousePressEvent(QMouseEvent* event)
{
    if (!rect().contains(event->position().toPoint())) {
        Cancel();
        return;
    }
    const int row = RowAt(event->position().toPoint());
    // Row r selects r + 1 steps, because m_selected counts items rather than indexing them.
    if (row >= 0)
        SetSelected(row + 1);
    event->accept();
}

void TUndoBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::NoButton) {
        const int row = RowAt(event->position().toPoint());
        if (row >= 0)
            SetSelected(row + 1);
    }
    event->accept();
}

void TUndoBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A press followed by a release inside the list selects and then confirms. A release outside
    // does nothing.
    if (rect().contains(event->position().toPoint()))
        Confirm();
}

void TUndoBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    Confirm();
}

void TUndoBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    Cancel();
}

bool TUndoBox::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        Cancel();
    return QListWidget::event(event);
}

void TUndoBox::hideEvent(QHideEvent* event)
{
    QListWidget::hideEvent(event);
    // A hide that did not come through Confirm or Cancel still reports OnClosed, and does so once.
    if (!m_closing) {
        m_closing = true;
        if (OnClosed)
            OnClosed();
    }
}

void TUndoBox::Confirm()
{
    if (m_closing)
        return;
    const int n = m_selected;
    // m_closing is set before hide() so the hideEvent it triggers does not call OnClosed a second
    // time. OnConfirm then runs after OnClosed, and only for n > 0.
    m_closing = true;
    hide();
    if (OnClosed)
        OnClosed();
    if (OnConfirm && n > 0)
        OnConfirm(n);
}

void TUndoBox::Cancel()
{
    // The guard makes repeated cancels, such as focus loss followed by deactivation, a no-op.
    if (m_closing)
        return;
    m_closing = true;
    hide();
    if (OnClosed)
        OnClosed();
}

} // namespace quor
