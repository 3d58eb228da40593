// TUVAbox.h: the text box widget. It shows a box model's laid-out paragraphs
// (drawn by BoxPainter, which also draws them on paper), places the controls
// of embedded objects, blinks its caret, and turns keys and mouse actions into
// calls on the core editor (TUVAboxEditor), which does all editing, caret
// movement and layout. Clipboard, drags and drops go through BoxTransfer.
// What happens is reported to the host (the frame set) through ITextBoxHost.
#pragma once

#include "gui/composition/TDragCustomControl.h"
#include "core/textengine/BoxMouse.h"
#include "gui/textengine/ITextBoxHost.h"
#include "core/textengine/TUVAboxEditor.h"
#include "core/textengine/TUVAboxModel.h"

#include <QPixmap>
#include <QPointer>

#include <memory>
#include <string>
#include <string_view>

class QMimeData;
class QPainter;
class QAbstractScrollArea;

namespace quor {

class BoxTransfer;
class IBoxObjects;
class IStyleSource;
struct BoxPaintOptions;
class QtFontMetrics;
class TUVAcursor;

class TUVAbox : public TDragCustomControl, private IBoxView {
    Q_OBJECT
public:
    // Measures with `metrics` (null: the shared screen metrics).
    explicit TUVAbox(QWidget* parent = nullptr, const QtFontMetrics* metrics = nullptr);
    ~TUVAbox() override;

    TUVAboxModel& Model() { return m_model; }
    const TUVAboxModel& Model() const { return m_model; }
    TUVAboxEditor& Editor() { return *m_editor; }
    const TUVAboxEditor& Editor() const { return *m_editor; }
    const QtFontMetrics& Metrics() const { return m_metrics; }

    void SetHost(ITextBoxHost* host) { m_host = host; }
    ITextBoxHost* Host() const { return m_host; }
    // Where undo steps are recorded and messages shown (either may be null).
    void SetUndo(IUndoRecorder* undo, IMessages* messages);
    IUndoRecorder* UndoRecorder() const { return m_undo; }
    IMessages* MessageSink() const { return m_messages; }
    // The styles the text was last loaded with (boxes made inside this one,
    // such as table cells, read their markup with them); null before loading.
    const IStyleSource* Styles() const { return m_styles; }
    // The page view whose objects stand in this box's text (null: objects
    // read as plain spaces). Set before loading text.
    void SetObjects(IBoxObjects* objects);
    IBoxObjects* Objects() const { return m_objects; }
    // A number no other box of this run has (marks the drags it starts).
    std::uint64_t Serial() const { return m_serial; }

    // Loads the box's texts from markup and lays it out; the caret goes to the
    // start of the own text (an empty own text gets one empty paragraph).
    // Reports a selection and a ruler change.
    void LoadText(std::string_view own, const IStyleSource* styles, std::string_view header = {},
                  std::string_view footer = {});
    // The own text as stored (markup followed by a NUL).
    std::string SaveText() const;

    // Text width the paragraphs are broken to (the client width of the frame).
    void SetTextWidth(int width);
    // Height asked for by the frame; the box is at least this high.
    void SetRequestedHeight(int height);

    QColor BackgroundColour() const { return m_background; }
    void SetBackgroundColour(const QColor& c) { m_background = c; update(); }
    // Page background picture: tiled; `transparent` skips the colour fill
    // under it; `fixed` keeps it still while the frame scrolls.
    void SetBackgroundPicture(const QPixmap& picture, bool transparent = false, bool fixed = false);

    // Box update: while open, keys and mouse actions are ignored.
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();
    bool Updating() const { return m_updateCount > 0; }

    // After a change made through the editor or its attribute objects: the
    // caret, size and picture follow, and a focused box reports a selection
    // and a ruler change.
    void Refresh();

    // Character attribute commands (the selection, or the pending attributes).
    void ChangeStyleBits(std::uint8_t setBits, std::uint8_t clearBits);

    // Clipboard: the selection goes as its private stream (formatted) and as
    // plain text; a paste prefers the stream ("Clipboard insertion") and
    // takes plain text from other programs as typed text.
    void CopyToClipboard();
    void CutToClipboard();
    bool PasteFromClipboard();
    // A bitmap (from the clipboard) inserted at the caret as a new picture.
    bool InsertBitmap(const QImage& bitmap);
    // The selection as the platform carries it in drags and on the clipboard.
    QMimeData* SelectionMimeData(bool forDrag = false) const;

    // Link value of the character at a position (the last character at the
    // paragraph end; -1 for none; a table is never a link).
    int LinkAt(const TCaretPos& pos) const;

    TUVAcursor& Caret() const { return *m_caret; }
    TUVAcursor& DropCaret() const { return *m_dropCaret; }
    // Scrolls the owner frame so that the caret shows, 3 pixels clear of the
    // edges. A box inside another one (a table cell) scrolls the frame of the
    // page that holds it, while it has the focus.
    void ScrollCaretIntoView();
    // Caret bar geometry from the editor's caret.
    void UpdateCaretRect();

    // Called by the shared timer through the caret.
    void CaretTicked();

    // Drags the selection out of the box (an object pressed and moved drags
    // its own character, selected first). Returns when the drag ended.
    void DragSelection();
    // After the caret or the selection was set from outside (an object
    // selecting its character): focus, caret and the selection report follow.
    void SelectionSetFromOutside();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Only a box in edit mode shows a caret: read-only (preview) and inactive
    // boxes have none.
    void ModesChanged() override;
    // Follows the laid-out content: as wide as the text width (or what the
    // widest line needs) and as high as the content (at least the requested
    // height outside a table cell). Boxes whose size is given by another (table
    // cells, tables) take it over.
    virtual void ResizeToContent();
    // Painting hooks: the options before the text is drawn (background, mode),
    // and what is drawn over the text before the caret (table lines).
    virtual void PreparePaint(BoxPaintOptions& options) {}
    virtual void PaintOver(QPainter& painter) {}

private:
    // IBoxView
    void InvalidateBand(int top, int bottom) override;
    void ParagraphsShifted(int from) override;
    void ScrollRangesChanged(int horizontal, int vertical) override;
    void SelectionChanged() override;
    void RulerPosChanged() override;

    // The clipboard and drop side works on the box's editor, mouse state and caret.
    friend class BoxTransfer;

    void MakeEditor();
    void SyncMouseModes();
    // Carries out what the mouse logic asks for after an event.
    void CarryOut(const BoxMouseResult& result, const QPoint& globalPos);
    void AfterEdit();
    void FollowLink(int link);
    QAbstractScrollArea* OwnerFrame() const;
    bool InSelection(const TCaretPos& pos) const;
    TCaretPos HitOwn(const QPoint& p) const;
    void UpdateHover(const QPoint& p);
    // Puts an embedded object's control where layout placed it (box
    // coordinates) and shows its handles when the selection covers it.
    void PlaceControl(QWidget& control, const QPoint& at, bool selected);

    const QtFontMetrics& m_metrics;
    TUVAboxModel m_model;
    std::unique_ptr<TUVAboxEditor> m_editor;
    std::unique_ptr<BoxMouse> m_mouse;
    std::unique_ptr<BoxTransfer> m_transfer;
    std::uint64_t m_serial = 0;
    ITextBoxHost* m_host = nullptr;
    IBoxObjects* m_objects = nullptr;
    IUndoRecorder* m_undo = nullptr;
    IMessages* m_messages = nullptr;
    const IStyleSource* m_styles = nullptr;
    TUVAcursor* m_caret;
    TUVAcursor* m_dropCaret;

    QColor m_background{0xC0, 0xC0, 0xC0};
    QPixmap m_picture;
    bool m_pictureTransparent = false;
    bool m_pictureFixed = false;
    int m_requestedHeight = 0;
    int m_updateCount = 0;
    int m_scrollTicks = 0;

    QPointer<QAbstractScrollArea> m_watchedFrame;
};

} // namespace quor
