// BoxTransfer.h: a text box's exchange with the clipboard and with drags: the
// selection as the platform carries it (the private selection stream, which
// keeps the formatting, and plain text), cut, copy and paste, dragging the
// selection out, and drops of text and files onto the box (with the drop menu
// after a drag made with the right button). The box keeps keys, mouse, focus
// and caret, and hands these over.
#pragma once

#include <QPoint>

#include <string_view>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace quor {

class TUVAbox;

class BoxTransfer {
public:
    explicit BoxTransfer(TUVAbox& box);

    // The selection as its private stream (formatted) and as plain text; the caller owns it.
    QMimeData* SelectionMimeData() const;
    // Copy needs a selection; cut needs one and edit mode.
    void Copy();
    void Cut();
    // Prefers the private stream ("Clipboard insertion"); plain text from
    // other programs goes in as typed text. Only in edit mode, outside a box update.
    bool Paste();

    // Drags the selection out; the target inserts it and, for a move, deletes it here.
    void StartDrag();
    void DragEnter(QDragEnterEvent* event);
    void DragMove(QDragMoveEvent* event);
    void DragLeave(QDragLeaveEvent* event);
    void Drop(QDropEvent* event);

private:
    // Inserts dropped or pasted data at the caret: the private stream keeps
    // the formatting; plain text is typed. `localLinksKept` is false when the
    // data comes from another text, whose local links mean nothing here.
    // Objects: `objectsMoved` when the data's objects were just cut from this
    // page (a move), which then takes their controls back; otherwise objects
    // of this page are copied and objects of another page are left out.
    bool InsertData(const QMimeData* mime, std::string_view caption, bool localLinksKept, bool objectsMoved = false);
    void DropFiles(QDropEvent* event);
    void MoveDropCaret(const QPoint& p);

    TUVAbox& m_box;
};

} // namespace quor
