// TZarMultimedia.h: a multimedia object (kind 24) or a local database element
// (kind 13) on a page.
//
// Sounds and videos get our control strip (TMyMediaPlayer) and play through
// Qt Multimedia. The media file is unpacked into the working folder and opened
// only when the frame set does not follow links by itself (AutoJump off: the
// editor, not previews). A looping object (action 1) plays its stored number
// of times (-1 endlessly) while the frame set is read-only; entering read-only
// mode starts playback, leaving it stops it. Where no media back end works the
// object shows its frame, icon and name, and the reason is reported once per
// run; nothing waits for the back end.
//
// Java / ActiveX boxes show a box of the stored size; instances of custom
// objects show the control their prototype's display kind asks for; database
// elements show their marker icon or picture. Everything paints in edit mode
// only.
#pragma once

#include "core/composition/objects/MediaLayout.h"
#include "gui/composition/objects/TZarVisual.h"

#include <QPixmap>

#include <memory>
#include <string_view>

namespace quor {

class TMyMediaPlayer;

// The one message of media that cannot be played, followed by the reason.
inline constexpr std::string_view kMediaUnavailable =
    "Sounds and videos cannot be played on this computer; the object is shown without playing.\nReason: ";

class TZarMultimedia : public TZarVisual {
    Q_OBJECT
public:
    TZarMultimedia(TUVAoggetto& object, TUVApage* page, QWidget* parent = nullptr);
    ~TZarMultimedia() override;

    void Rebuild() override;
    void SetAvailableWidth(int width) override;
    bool HiddenIn(bool readOnly) const override;
    FramePopup OwnPopup() const override { return FramePopup::Multimedia; }
    QString FormValue() const override;
    void SetFormValue(const QString& value) override;

    const MediaLayout& Layout() const { return m_layout; }
    TMyMediaPlayer* Strip() const { return m_strip; }
    QWidget* CustomControl() const { return m_custom; }
    // The display kind of a custom instance's prototype (-1 for other objects).
    int CustomKind() const { return m_customKind; }
    bool MediaOpened() const { return m_opened; }
    bool Playing() const { return m_playing; }
    bool Failed() const { return m_failed; }
    int LoopsLeft() const { return m_loopsLeft; }
    const QString& MediaPath() const { return m_path; }

    // The strip's buttons (read-only mode).
    void Play();
    void Pause();
    void Stop();
    // The media ended: loops once more while there are loops left.
    void MediaEnded();

    // The failure message is shown once per run; tests start again.
    static bool FailureReported();
    static void ResetFailureReport();

protected:
    void paintEvent(QPaintEvent* event) override;
    void Resized() override;
    void ModeChanged() override;
    void Detached() override;

private:
    struct Backend;

    void ApplyLayout();
    void OpenMedia();
    void CloseMedia();
    void ReportFailure(const QString& reason);
    void MakeCustomControl(int displayKind);
    bool AutoJump() const;

    MediaLayout m_layout;
    TMyMediaPlayer* m_strip = nullptr;
    QWidget* m_custom = nullptr;
    int m_customKind = -1;
    std::unique_ptr<Backend> m_backend;
    QPixmap m_icon;
    QPixmap m_picture;
    QString m_path;
    int m_loopsLeft = 0;
    bool m_opened = false;
    bool m_playing = false;
    bool m_failed = false;
};

} // namespace quor
