// TUndoBox.h: the undo drop-down: a borderless pop-up list of the undo
// captions, newest first, under the button that opened it. The selection is
// always a prefix of the list (the steps to undo): the first item is selected
// on showing, dragging with the button down selects up to the item under the
// pointer, Up and Left take one away, Down and Right add one. Enter, a click
// release or a double click confirms; Escape, deactivation or losing the
// focus cancels.
#pragma once

#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

namespace quor {

class TUndoBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kMaxItems = 10;

    explicit TUndoBox(QWidget* parent = nullptr);

    // Fills the list and shows it under `button` (global rectangle): at its
    // left edge, moved left to end at its right edge when it would leave the
    // screen, and above it when there is no room below.
    void ShowUnder(const QRect& button, const std::vector<std::string>& captions);
    // Number of steps selected (the prefix).
    int Selected() const { return m_selected; }
    void SetSelected(int count);

    // Confirmed with that many steps; the list hides first.
    std::function<void(int count)> OnConfirm;
    // Hidden, confirmed or not.
    std::function<void()> OnClosed;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Confirm();
    void Cancel();
    int RowAt(const QPoint& p) const;

    int m_selected = 0;
    bool m_closing = false;
};

} // namespace quor
