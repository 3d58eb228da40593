// TZarTableHeader.h: the column header of a selected table: 12 pixels high,
// directly above the table, one section per column as wide as the column plus
// the spacing, captioned by the column's kind. Dragging a section's right
// border shows a dotted guide line over the page; the release hands the
// change to the table.
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

namespace quor {

class TInvertFeedback;
class TZarTable;

class TZarTableHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 12;
    // A press this close to a section border grabs it.
    static constexpr int kGrab = 3;

    // Lives in `parent` (the box holding the table), above the table.
    TZarTableHeader(TZarTable& table, QWidget* parent);

    // Captions and section widths, left to right.
    void SetSections(std::vector<std::string> captions, std::vector<int> widths);
    const std::vector<std::string>& Captions() const { return m_captions; }
    const std::vector<int>& SectionWidths() const { return m_widths; }
    // x of the right border of section `i` (header coordinates).
    int BorderX(int i) const;
    // The section whose right border lies within kGrab pixels of x, or -1.
    int BorderAt(int x) const;
    bool Dragging() const { return m_dragged >= 0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void MoveGuide(int x);

    TZarTable& m_table;
    std::vector<std::string> m_captions;
    std::vector<int> m_widths;
    int m_dragged = -1;
    int m_pressX = 0;
    int m_guideX = 0;
    QPointer<TInvertFeedback> m_guide;
};

} // namespace quor
