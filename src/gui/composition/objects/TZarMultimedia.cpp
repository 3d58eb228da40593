// TZarMultimedia.cpp: sounds, videos, boxes, custom instances and database elements.
#include "gui/composition/objects/TZarMultimedia.h"

#include "core/composition/objects/MarkerLooks.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/records/LocalDbRecord.h"
#include "core/model/records/MultimediaRecord.h"
#include "gui/base/ScreenText.h"
#include "gui/composition/frames/TUVACustomFrameSet.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/MarkerIcons.h"
#include "gui/composition/objects/TMyMediaPlayer.h"
#include "gui/model/PictureImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>

#ifdef QUOR_HAVE_MULTIMEDIA
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>
#endif

namespace quor {

namespace {

using MR = records::MultimediaRecord;
using DR = records::LocalDbRecord;

// Shared by every instance: after the first failure that reports, no other failure shows a message
// until ResetFailureReport.
bool g_failureReported = false;

// Display kinds of custom instances (the prototype's record byte 4).
enum CustomKind { kMarker = 1, kBox = 2, kEdit = 3, kMemo = 4, kRadio = 5, kCheck = 6, kList = 7, kDropDown = 8,
                  // The display kind comes from the prototype's sub-kind. kEdit through kDropDown
                  // get a control of their own; markers and boxes get none.
                  kMarker2 = 9 };

} // namespace

// Holds the player parts only when built with multimedia support, and is empty otherwise.
struct TZarMultimedia::Backend {
#ifdef QUOR_HAVE_MULTIMEDIA
    QMediaPlayer* player = nullptr;
    QAudioOutput* audio = nullptr;
    QVideoWidget* video = nullptr;
#endif
};

bool TZarMultimedia::FailureReported() { return g_failureReported; }

void TZarMultimedia::ResetFailureReport() { g_failureReported = false; }

TZarMultimedia::TZarMultimedia(TUVAoggetto& object, TUVApage* page, QWidget* parent)
    : TZarVisual(object, page, parent), m_backend(std::make_unique<Backend>())
{
    setObjectName(QStringLiteral("ZarMultimedia"));
    SetUndoCaption("Modify multimedia");
    TZarMultimedia::Rebuild();
}

TZarMultimedia::~TZarMultimedia()
{
    CloseMedia();
}

bool TZarMultimedia::AutoJump() const
{
    const TUVACustomFrameSet* fs = FrameSet();
    // Without a frame set this counts as following links automatically.
    return !fs || fs->AutoJump;
}

void TZarMultimedia::Rebuild()
{
    if (!m_object)
        return;
    m_icon = QPixmap();
    m_picture = QPixmap();
    const QString hint = screen::FromDoc(m_object->GetDescription()).section(QLatin1Char('|'), 0, 0);
    setToolTip(hint);

    // A database element takes its look from byte 46 and never gets a player. A missing look falls
    // back to the default one.
    if (m_object->Kind() == dbloc) {
        const int element = m_object->U8(46);
        const MarkerLook look = DatabaseElementLook(element).value_or(MarkerLook{});
        m_icon = MarkerIcon(look.icon);
        // Element 18 shows its own picture, which is loaded only when the image index is zero or
        // more and the image exists and is not deleted.
        if (element == 18) {
            // The element's own picture (a kind-5 image).
            const std::int32_t image = m_object->I32(DR::kImage);
            TUVAset* set = m_object->Owner();
            if (PictureStore* store = Pictures(); store && set && image >= 0)
                if (TUVAoggetto* o = set->GetObject(immagine, image); o && !o->IsDeleted())
                    if (PicturePtr pic = store->GetPicture(*o))
                        m_picture = QPixmap::fromImage(ToQImage(*pic));
        }
        m_layout = MediaLayout{};
        // Without a picture, the size comes from the look. With one, it takes the picture's width
        // and height.
        m_layout.size = {look.width, m_picture.isNull() ? look.height : m_picture.height()};
        if (!m_picture.isNull())
            m_layout.size.width = m_picture.width();
        SetResizable(false);
        ApplyLayout();
        update();
        return;
    }

    // Any open media is closed before the layout is recomputed. The page's client height counts as
    // 0 without a page.
    CloseMedia();
    m_layout = LayOutMedia(*m_object, AvailableWidth(), m_page ? m_page->ClientHeight() : 0);
    const bool media = m_layout.kind == MediaKind::Sound || m_layout.kind == MediaKind::Video;
    // The button strip is created once for sound or video and deleted when the object is neither.
    if (media && !m_strip) {
        m_strip = new TMyMediaPlayer(this);
        m_strip->OnButton = [this](TMyMediaPlayer::Button b) {
            switch (b) {
            case TMyMediaPlayer::Button::Play: Play(); break;
            case TMyMediaPlayer::Button::Pause: Pause(); break;
            case TMyMediaPlayer::Button::Stop: Stop(); break;
#ifdef QUOR_HAVE_MULTIMEDIA
            case TMyMediaPlayer::Button::Back:
                if (m_backend->player)
                    m_backend->player->setPosition(0);
                break;
            case TMyMediaPlayer::Button::Step:
                // Step moves the position forward by 1000 ms; Back returns to the start.
                if (m_backend->player)
                    m_backend->player->setPosition(m_backend->player->position() + 1000);
                break;
#endif
            default: break;
            }
        };
        // Releasing the mouse on the strip gives this object the focus in edit mode.
        m_strip->OnMouseUp = [this] {
            if (EditMode())
                setFocus(Qt::MouseFocusReason);
        };
    } else if (!media && m_strip) {
        delete m_strip;
        m_strip = nullptr;
    }
    if (m_layout.icon)
        m_icon = MarkerIcon("nota");

    // Custom instances take the control their prototype's display kind asks for.
    int displayKind = -1;
    // A custom instance takes its prototype's sub-kind as its display kind, but only when the
    // prototype exists, is of kind custom and is not deleted; otherwise the kind stays -1.
    if (m_layout.kind == MediaKind::Custom) {
        const std::int32_t ref = m_object->I32(MR::kMedia);
        TUVAset* set = m_object->Owner();
        const TUVAoggetto* prototype = set && ref != -1 ? set->GetObjectByRef(ref) : nullptr;
        if (prototype && prototype->Kind() == custom && !prototype->IsDeleted())
            displayKind = prototype->SubKind();
    }
    MakeCustomControl(displayKind);
    // Besides what the layout allows, a custom box can be resized.
    const bool resizable = m_layout.resizable || (m_layout.kind == MediaKind::Custom && displayKind == kBox);
    SetResizable(resizable, "Multimedia resize");
    ApplyLayout();
    OpenMedia();
    update();
}

void TZarMultimedia::MakeCustomControl(int displayKind)
{
    // The control is kept when the kind is unchanged and either a control exists or the kind needs
    // none, such as a marker, a box or -1. Any other case replaces the old control.
    if (displayKind == m_customKind && (m_custom || displayKind < kEdit || displayKind > kDropDown))
        return;
    delete m_custom;
    m_custom = nullptr;
    m_customKind = displayKind;
    const StandardMeasures& m = Measures();
    QSize size;
    switch (displayKind) {
    case kMarker:
    case kMarker2:
        size = QSize(kMarkerSide, kMarkerSide);
        break;
    case kEdit: {
        m_custom = new QLineEdit(this);
        const ObjectSize s = EditBoxSize(m, 20);
        size = QSize(s.width, s.height);
        break;
    }
    case kMemo: {
        m_custom = new QPlainTextEdit(this);
        const ObjectSize s = TextAreaSize(m, 40, 10);
        size = QSize(s.width, s.height);
        break;
    }
    case kRadio:
        m_custom = new QRadioButton(this);
        size = QSize(13, 13);
        break;
    case kCheck:
        m_custom = new QCheckBox(this);
        size = QSize(13, 13);
        break;
    case kList: {
        m_custom = new QListWidget(this);
        const ObjectSize s = ListBoxSize(m, 10);
        size = QSize(s.width, s.height);
        break;
    }
    case kDropDown: {
        m_custom = new QComboBox(this);
        const ObjectSize s = ComboBoxSize(m);
        size = QSize(s.width, s.height);
        break;
    }
    default:
        break;
    }
    // Kinds with no size of their own, such as a box or -1, keep the layout's size.
    if (size.isValid())
        m_layout.size = {size.width(), size.height()};
    if (m_custom) {
        m_custom->setObjectName(QStringLiteral("MediaCustomControl"));
        m_custom->show();
        WrapInner(m_custom);
    }
}

void TZarMultimedia::ApplyLayout()
{
    // The size is clamped to at least 1 x 1. The strip sits at the top and shows only when the
    // layout wants it and nothing has failed; its buttons work only in read-only mode.
    const QSize wanted(std::max(m_layout.size.width, 1), std::max(m_layout.size.height, 1));
    if (size() != wanted)
        resize(wanted);
    if (m_strip) {
        m_strip->move(0, 0);
        m_strip->setVisible(m_layout.strip && !m_failed);
        m_strip->SetButtonsEnabled(ReadOnly());
    }
    if (m_custom)
        m_custom->setGeometry(rect());
#ifdef QUOR_HAVE_MULTIMEDIA
    // The video fills the part below displayTop.
    if (m_backend->video)
        m_backend->video->setGeometry(0, m_layout.displayTop, width(), std::max(0, height() - m_layout.displayTop));
#endif
}

void TZarMultimedia::SetAvailableWidth(int width)
{
    TZarVisual::SetAvailableWidth(width);
    if (!m_object || m_object->Kind() == dbloc)
        return;
    // Percent sizes follow the available width and the view's height.
    const bool custom = m_layout.kind == MediaKind::Custom && m_customKind != kBox;
    const MediaLayout now = LayOutMedia(*m_object, width, m_page ? m_page->ClientHeight() : 0);
    if (!custom)
        m_layout.size = now.size;
    ApplyLayout();
}

bool TZarMultimedia::HiddenIn(bool readOnly) const
{
    // Hiding applies only in read-only mode: database elements by their element byte, and custom
    // instances of kMarker only (kMarker2 stays visible).
    if (!readOnly || !m_object)
        return false;
    if (m_object->Kind() == dbloc)
        return DatabaseElementHiddenInPreview(m_object->U8(46));
    return m_layout.kind == MediaKind::Custom && m_customKind == kMarker;
}

// ---- playing ----

void TZarMultimedia::OpenMedia()
{
    // The path and the opened flag reset first, so an early return leaves the object closed.
    m_path.clear();
    m_opened = false;
    if (!m_object || (m_layout.kind != MediaKind::Sound && m_layout.kind != MediaKind::Video))
        return;
    const std::int32_t ref = m_object->I32(MR::kMedia);
    TUVAset* set = m_object->Owner();
    PictureStore* store = Pictures();
    TUVAoggetto* file = (set && ref != -1) ? set->GetObjectByRef(ref) : nullptr;
    if (!file || file->IsDeleted() || !store)
        return;
    // The loop count is set even when AutoJump returns early below.
    m_loopsLeft = MediaLoops(*m_object) ? m_object->I16(MR::kLoopCount) : 0;
    // Previews follow links by themselves: they never open media.
    if (AutoJump())
        return;
    m_path = screen::FromPath(store->UnpackToTemp(*file));
    // Media that cannot be unpacked to an existing file leaves the object closed, with no failure
    // report.
    if (m_path.isEmpty() || !QFileInfo::exists(m_path))
        return;
#ifdef QUOR_HAVE_MULTIMEDIA
    // The player is created once. Its errors and end of media come back through the connections
    // below.
    if (!m_backend->player) {
        m_backend->player = new QMediaPlayer(this);
        if (!m_backend->player->isAvailable()) {
            ReportFailure(QStringLiteral("no media back end is available"));
            return;
        }
        m_backend->audio = new QAudioOutput(this);
        m_backend->player->setAudioOutput(m_backend->audio);
        connect(m_backend->player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& text) { ReportFailure(text); });
        connect(m_backend->player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia)
                MediaEnded();
        });
        if (m_layout.kind == MediaKind::Video) {
            m_backend->video = new QVideoWidget(this);
            // The video lets mouse events through, so clicks reach this widget.
            m_backend->video->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_backend->player->setVideoOutput(m_backend->video);
            m_backend->video->show();
        }
    }
    m_backend->player->setSource(QUrl::fromLocalFile(m_path));
    // A failure reported while the source is set leaves the media unopened.
    m_opened = !m_failed;
    ApplyLayout();
    // Looping media starts at once in read-only mode.
    if (m_opened && ReadOnly() && MediaLoops(*m_object))
        Play();
#else
    // Without multimedia support, every sound or video reports a failure.
    ReportFailure(QStringLiteral("this program was built without a media player"));
#endif
}

void TZarMultimedia::CloseMedia()
{
#ifdef QUOR_HAVE_MULTIMEDIA
    if (m_backend && m_backend->player) {
        // Signals are disconnected before stopping, so the stop does not call back into this
        // object. The backend is then emptied, and the next OpenMedia builds a new player.
        m_backend->player->disconnect(this);
        m_backend->player->stop();
        delete m_backend->player;
        delete m_backend->audio;
        delete m_backend->video;
        *m_backend = Backend{};
    }
#endif
    m_opened = false;
    m_playing = false;
}

void TZarMultimedia::ReportFailure(const QString& reason)
{
    // Only the first failure of this object may show a message, and then only if no message has
    // been shown yet and the object has an owner.
    const bool first = !m_failed;
    m_failed = true;
    m_opened = false;
    m_playing = false;
    m_loopsLeft = 0;
    // The strip is hidden and a repaint shows the failure look.
    if (m_strip)
        m_strip->hide();
    update();
    if (!first || g_failureReported || !m_object || !m_object->Owner())
        return;
    g_failureReported = true;
    m_object->Owner()->Messages().Error(std::string(kMediaUnavailable) + screen::ToDoc(reason));
}

void TZarMultimedia::Play()
{
    // Play needs opened media and no failure.
    if (!m_opened || m_failed)
        return;
#ifdef QUOR_HAVE_MULTIMEDIA
    m_backend->player->play();
#endif
    m_playing = true;
}

void TZarMultimedia::Pause()
{
    // Pause only acts on opened media.
    if (!m_opened)
        return;
#ifdef QUOR_HAVE_MULTIMEDIA
    m_backend->player->pause();
#endif
    m_playing = false;
}

void TZarMultimedia::Stop()
{
    // Stop only acts on opened media.
    if (!m_opened)
        return;
#ifdef QUOR_HAVE_MULTIMEDIA
    m_backend->player->stop();
#endif
    m_playing = false;
}

void TZarMultimedia::MediaEnded()
{
    m_playing = false;
    if (!m_object || !MediaLoops(*m_object))
        return;
    // m_loopsLeft counts plays: a count of 3 plays three times (3 gives 2, then 1, then 0, which
    // stops). A count of 0 plays once. A negative count is never decremented, so it repeats
    // without end.
    if (m_loopsLeft > 0)
        --m_loopsLeft;
    if (m_loopsLeft == 0)
        return;
    // Once more while the frame set is read-only and does not follow links itself.
    if (ReadOnly() && !AutoJump()) {
        // Stopping first makes the next play start from the beginning.
        Stop();
        Play();
    }
}

void TZarMultimedia::ModeChanged()
{
    if (m_strip)
        m_strip->SetButtonsEnabled(ReadOnly());
    // Read-only mode plays unless the frame set follows links itself; edit mode stops.
    if (ReadOnly()) {
        if (!AutoJump())
            Play();
    } else {
        Stop();
    }
}

void TZarMultimedia::Detached()
{
    // Closing on detach releases the player and its outputs.
    CloseMedia();
}

// ---- size and painting ----

void TZarMultimedia::Resized()
{
    // Only multimedia objects store a resize. Percent sizes are stored against the available width
    // and the view's height, and the layout is read back from the record.
    if (!m_object || m_object->Kind() != multiMedia)
        return;
    StoreMediaSize(*m_object, {width(), height()}, AvailableWidth(), m_page ? m_page->ClientHeight() : 0);
    m_layout = LayOutMedia(*m_object, AvailableWidth(), m_page ? m_page->ClientHeight() : 0);
    ApplyLayout();
}

void TZarMultimedia::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A failed object is drawn as a frame with the "nota" icon, and with its name beside the icon
    // when the widget is wider than kMarkerSide + 4.
    if (m_failed) {
        // What it is, without playing: its frame, icon and name.
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawPixmap(1, (height() - kMarkerSide) / 2, MarkerIcon("nota"));
        if (m_object && width() > kMarkerSide + 4)
            p.drawText(rect().adjusted(kMarkerSide + 3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       screen::FromDoc(m_object->GetName()));
        return;
    }
    // In read-only mode nothing else is drawn here, so only the child widgets show.
    if (ReadOnly())
        return;
    if (!m_icon.isNull()) {
        p.drawPixmap(0, 0, m_icon);
        return;
    }
    if (!m_picture.isNull()) {
        p.drawPixmap(0, 0, m_picture);
        return;
    }
    if (m_custom)
        return;
    // In edit mode, an object with no icon, picture or control is drawn as a framed box below the
    // strip.
    const QRect area(0, m_layout.strip ? m_layout.displayTop : 0, width(),
                     height() - (m_layout.strip ? m_layout.displayTop : 0));
    if (area.height() <= 0)
        return;
    p.fillRect(area, palette().color(QPalette::Window));
    p.setPen(Qt::black);
    p.drawRect(area.adjusted(0, 0, -1, -1));
}

// ---- form values of custom instances ----

QString TZarMultimedia::FormValue() const
{
    if (auto* e = qobject_cast<QLineEdit*>(m_custom))
        return e->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(m_custom))
        return t->toPlainText();
    // Radio buttons and check boxes give "checked" when checked, and an empty value otherwise.
    if (auto* r = qobject_cast<QRadioButton*>(m_custom))
        return r->isChecked() ? QStringLiteral("checked") : QString();
    if (auto* c = qobject_cast<QCheckBox*>(m_custom))
        return c->isChecked() ? QStringLiteral("checked") : QString();
    // A list gives its current item's text, and an empty value without one.
    if (auto* l = qobject_cast<QListWidget*>(m_custom))
        return l->currentItem() ? l->currentItem()->text() : QString();
    if (auto* d = qobject_cast<QComboBox*>(m_custom))
        return d->currentText();
    return {};
}

void TZarMultimedia::SetFormValue(const QString& value)
{
    // "checked" is matched in any letter case. Lists and drop-downs are left unchanged.
    const bool checked = value.compare(QStringLiteral("checked"), Qt::CaseInsensitive) == 0;
    if (auto* e = qobject_cast<QLineEdit*>(m_custom))
        e->setText(value);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(m_custom))
        t->setPlainText(value);
    else if (auto* r = qobject_cast<QRadioButton*>(m_custom))
        r->setChecked(checked);
    else if (auto* c = qobject_cast<QCheckBox*>(m_custom))
        c->setChecked(checked);
}

} // namespace quor
