// TMyMediaPlayer.h: the control strip of sounds and videos, 141 x 30: back,
// play, pause, stop and step buttons drawn in the button colours (none of
// them coloured). It only says which button was pressed; the multimedia
// object plays. A left-button release anywhere on it is reported too (in
// edit mode the object takes the focus).
#pragma once

#include <QWidget>

#include <functional>

namespace quor {

class TMyMediaPlayer : public QWidget {
    Q_OBJECT
public:
    enum class Button { None = -1, Back, Play, Pause, Stop, Step };
    static constexpr int kWidth = 141;
    static constexpr int kHeight = 30;
    static constexpr int kButtons = 5;

    explicit TMyMediaPlayer(QWidget* parent = nullptr);

    // The button under a point of the strip.
    static Button ButtonAt(const QPoint& p);
    // Whether the buttons act (edit mode keeps them still).
    void SetButtonsEnabled(bool on) { m_enabled = on; }

    std::function<void(Button)> OnButton;
    std::function<void()> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static QRect ButtonRect(int i);

    Button m_down = Button::None;
    bool m_enabled = true;
};

} // namespace quor
