// TZarVisual.h: base of the controls that show a page's embedded objects
// (pictures, buttons, form fields, multimedia, floating frames and markers).
// It stands in its box's text as one character: layout measures it and the
// box's painting places it. In edit mode it is selected with handles, moved
// through the text like a character (pressed and dragged, it drags its own
// character), and resized by its handles where its kind allows; arrows and
// Delete hand the editing back to the text with its character selected. In
// read-only mode a left-button release activates it (a link, a button, a
// box). A double click raises the frame set's OnProperties; the right button
// shows its popup.
//
// Every change to the object records its undo step first, through the page's
// one gateway (MakeUndoRecord).
#pragma once

#include "core/composition/objects/StandardMeasures.h"
#include "core/textengine/TCaretPos.h"
#include "gui/composition/TDragCustomControl.h"
#include "gui/composition/frames/FramePopup.h"
#include "gui/composition/objects/IPageObjectControl.h"

#include <QPointer>

#include <optional>
#include <string>

namespace quor {

class TUVACustomFrameSet;
class TUVApage;
class TUVAbox;
class PictureStore;

class TZarVisual : public TDragCustomControl, public IPageObjectControl {
    Q_OBJECT
public:
    // New visual objects are this many pixels wide and high.
    static constexpr int kNewSide = 105;

    TZarVisual(TUVAoggetto& object, TUVApage* page, QWidget* parent = nullptr);
    ~TZarVisual() override;

    // IEmbeddedControl
    std::uint32_t RegistryNumber() const override { return static_cast<std::uint32_t>(m_number); }
    int ObjectKind() const override { return m_kind; }
    int Width() const override { return width(); }
    int Height() const override { return height(); }
    // IPageObjectControl
    QWidget* Widget() override { return this; }
    TUVAoggetto* Object() const override { return m_object; }
    void SetRegistryNumber(int number) override { m_number = number; }
    ObjectMeasure Fit(int availableWidth) override;
    bool HiddenInMode() const override { return HiddenIn(ReadOnly()); }
    void SetModes(bool readOnly, bool inactive) override;
    void StoreObject() override;
    void Detach() override;

    int Number() const { return m_number; }
    TUVApage* Page() const { return m_page; }
    TUVACustomFrameSet* FrameSet() const;
    PictureStore* Pictures() const;
    // The box the object's character stands in (its parent widget).
    TUVAbox* Box() const;
    // Where the object's character stands in its box; nothing when not found.
    std::optional<TCaretPos> CharacterPos() const;
    // Selects the object's character in its box and gives the box the focus.
    bool SelectCharacter();

    // --- the operations of every visual object ---
    virtual bool CanCopy() const { return true; }
    // Layout gives the width available on the object's line.
    virtual void SetAvailableWidth(int width) { m_availableWidth = width; }
    int AvailableWidth() const { return m_availableWidth; }
    // Rebuilds the control from its object (after a dialog changed it, or a
    // reset button reset the form): size, texts, pictures, initial values.
    virtual void Rebuild() {}
    // Writes the control's own changes into the object.
    virtual void StoreIntoObject() {}
    // Form value (what a form would send): empty for objects that have none.
    virtual QString FormValue() const { return {}; }
    virtual void SetFormValue(const QString&) {}
    // Read-only use: follow the link, press the button, tick the box.
    virtual void Activate() {}
    // Double click: OnProperties by default.
    virtual void DoubleClicked();
    // Hidden in read-only mode (`readOnly` true) or in edit mode.
    virtual bool HiddenIn(bool readOnly) const { return false; }
    // Vertical alignment in the line (pictures carry their own; others 4, centred).
    virtual int AlignCode() const { return 4; }
    // The popup of this object in edit mode.
    virtual FramePopup OwnPopup() const { return FramePopup::Input; }
    // The image zoom commands (100%, 50%): pictures only.
    virtual bool Zoom(int percent) { return false; }

    const std::string& UndoCaption() const { return m_undoCaption; }
    // The one way an object's change reaches the undo list: records `caption`
    // for this control before anything changes, and marks the page modified.
    void MakeUndoRecord(const std::string& caption, int areaSlot = -1);
    // Lays the object's paragraph out again (the control stays hidden until
    // painting places it); `scrollIntoView` then brings it into sight.
    void RequestLayout(bool scrollIntoView = false);
    // Tells the frame set that this control is the selection now.
    void ReportSelection();
    // Shows a popup of the frame set for this control.
    void ShowPopup(FramePopup popup, const QPoint& globalPos);
    // Posts the activation of a link (the frame set follows it after the event).
    void PostLink(std::int32_t link);

    // The measures form controls are sized by (set by the main window at start).
    static const StandardMeasures& Measures();
    static void SetMeasures(const StandardMeasures& measures);

protected:
    // Read-only or inactive changed; the default lays the paragraph out again
    // when being hidden changes.
    virtual void ModeChanged() {}
    // After a handle drag: stores the new size (the base stores nothing).
    virtual void Resized() {}
    // Sets the handle mode: resizable (mode 2, undo `caption` before a resize)
    // or not (mode 1, handles shown only).
    void SetResizable(bool on, const std::string& caption = {});
    void SetUndoCaption(std::string caption) { m_undoCaption = std::move(caption); }

    // A standard control inside: in edit mode it lets the mouse through to
    // this control (which selects, drags and opens the popup); in read-only
    // mode it works as itself. Its hint and popup are the object's.
    void WrapInner(QWidget* inner);
    QWidget* Inner() const { return m_inner; }
    // Called when the object or page goes away.
    virtual void Detached() {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // An object with no look of its own shows a framed box.
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void BeforeResize() override;
    void AfterResize() override;
    void ModesChanged() override;

    TUVAoggetto* m_object;
    TUVApage* m_page;

private:
    void ApplyInnerMode();
    // Starts dragging the object's character.
    void StartCharacterDrag();

    int m_kind;
    int m_number = -1;
    int m_availableWidth = 0;
    std::string m_undoCaption = "Modify object";
    std::string m_resizeCaption;
    QPointer<QWidget> m_inner;
    QPoint m_pressPoint;
    bool m_pressed = false;
    bool m_pressedSelected = false;
    bool m_ignoreRelease = false;
};

} // namespace quor
