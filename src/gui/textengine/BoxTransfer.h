// BoxTransfer.h: a text box's exchange with the clipboard and with drags: the
// selection as the platform carries it (the private selection stream, which
// keeps the formatting, and plain text), cut, copy and paste, dragging the
// selection out, and drops of text and files onto the box (with the drop menu
// after a drag made with the right button). The box keeps keys, mouse, focus
// and caret, and hands these over.
#pragma once

#include <QPoint>

#include <cstdint>
#include <span>
#include <string_view>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QImage;
class QMimeData;

namespace quor {

class TUVAbox;

class BoxTransfer {
public:
    explicit BoxTransfer(TUVAbox& box);

    // The selection as the private stream (with its links, styles, pictures
    // and objects; not in a wrapper), plain text (UTF-8, "\n" line ends) and,
    // unless for a drag, HTML, RTF (not in a wrapper) and the picture of the
    // first image in it. The caller owns it.
    QMimeData* SelectionMimeData(bool forDrag = false) const;
    // Copy needs a selection; cut needs one and edit mode.
    void Copy();
    void Cut();
    // Pastes ("Clipboard insertion") the first of: the private stream or the
    // picture stream, RTF, a bitmap with no text (the host's ImageFromClip),
    // plain text (one paragraph per line). A wrapper takes plain text only.
    // Only in edit mode, outside a box update.
    bool Paste();

    // A bitmap stored as a picture and inserted at the caret in a new
    // placement ("Object insertion"). Only in edit mode, in a page.
    bool InsertBitmap(const QImage& bitmap);

    // Drags the selection out; the target inserts it and, for a move, deletes it here.
    void StartDrag();
    void DragEnter(QDragEnterEvent* event);
    void DragMove(QDragMoveEvent* event);
    void DragLeave(QDragLeaveEvent* event);
    void Drop(QDropEvent* event);

private:
    // Inserts dropped or pasted data at the caret, choosing the format as
    // Paste does. `objectsMoved`: the data was just cut from this very page
    // (a move), whose controls its characters take back. `fromThisBox`: a
    // drag out of this box (what makes link values its own in a box
    // outside any page).
    bool InsertData(const QMimeData* mime, std::string_view caption, bool objectsMoved = false,
                    bool fromThisBox = false);
    // Parses the whole stream first (a stream refused changes nothing), then
    // brings its links, styles, pictures and objects into this page.
    // `sameText`: copied from this very opening of the page.
    bool InsertStream(std::span<const std::uint8_t> bytes, std::string_view caption, bool sameText,
                      bool objectsMoved);
    // Puts the selection on the clipboard (with the hourglass shown).
    void PutSelection();
    void DropFiles(QDropEvent* event);
    void MoveDropCaret(const QPoint& p);

    TUVAbox& m_box;
};

} // namespace quor
