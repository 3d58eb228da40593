// TZarZona.h: a click area of a picture: a rectangle over the picture that
// links somewhere. It paints nothing; in edit mode a selected area shows its
// handles, is moved by dragging it (more than 4 pixels) and resized by its
// handles, and Delete removes it. Overlapping areas stand front to back: the
// front-most one under the pointer gets the press. In read-only mode a click
// follows its link; a double click does in any mode. An area without a link
// leads to page 0.
#pragma once

#include "core/composition/objects/ClickAreas.h"
#include "gui/composition/TDragCustomControl.h"

namespace quor {

class TZarImage;

class TZarZona : public TDragCustomControl {
    Q_OBJECT
public:
    static constexpr int kMoveThreshold = 4;

    TZarZona(TZarImage* image, const ClickArea& area);

    TZarImage* Image() const { return m_image; }
    // The area as it stands now (its place and size from the control).
    ClickArea Area() const;
    std::int32_t Link() const { return m_link; }
    void SetLink(std::int32_t link) { m_link = link; m_hintSet = false; }
    bool Moving() const { return m_moving; }

    // Follows the area's link (posted).
    void Activate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void BeforeResize() override;
    void AfterResize() override;
    void ModesChanged() override;

private:
    void UpdateCursor();

    TZarImage* m_image;
    std::int32_t m_link;
    QPoint m_pressGlobal;
    QPoint m_startPos;
    bool m_pressed = false;
    bool m_moving = false;
    bool m_moved = false;
    bool m_ignoreNext = false;
    bool m_hintSet = false;
};

} // namespace quor
