// TZarImage.cpp: pictures with click areas.
#include "gui/composition/objects/TZarImage.h"

#include "core/composition/objects/PictureSizing.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/clipboard/ObjectStream.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/records/PlacementRecord.h"
#include "gui/base/ScreenText.h"
#include "gui/textengine/TZuClipboard.h"
#include "gui/composition/TDragBorderGroup.h"
#include "gui/composition/frames/TUVACustomFrameSet.h"
#include "gui/composition/frames/ClipboardPicture.h"
#include "gui/composition/frames/PageStreamSide.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/TZarZona.h"
#include "gui/model/PictureImage.h"
#include "gui/textengine/TUVAbox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quor {

namespace {

using PR = records::PlacementRecord;

// Frames that say they last no time are shown for this long, as browsers do.
constexpr int kShortestFrameMs = 20;
// Frame delays of zero or less become this delay, and positive ones are raised to at least
// kShortestFrameMs. For example, 0 gives 100 ms, 5 gives 20 ms and 80 stays 80 ms.
constexpr int kDefaultFrameMs = 100;

} // namespace

// Rebuild is called with the class qualifier, so the call made here is this class's own even
// though the object is still being constructed.
TZarImage::TZarImage(TUVAoggetto& placement, TUVApage* page, QWidget* parent) : TZarVisual(placement, page, parent)
{
    setObjectName(QStringLiteral("ZarImage"));
    SetUndoCaption("Modify image");
    SetResizable(true, "Image resize");
    // The timer is single-shot because each frame carries its own delay: NextFrame steps the
    // frame, and UpdateAnimation then restarts the idle timer with the delay of the new frame.
    m_animation.setSingleShot(true);
    connect(&m_animation, &QTimer::timeout, this, [this] { NextFrame(); });
    TZarImage::Rebuild();
}

TZarImage::~TZarImage()
{
    // Stops the frame timer first, so no timeout reaches NextFrame while the members are being
    // torn down.
    m_animation.stop();
}

// Both pictures are cleared first, so a missing store or object leaves the image with no picture
// and no rollover. The rollover is loaded only for an index of zero or more whose image object
// exists in the owner and is not deleted.
void TZarImage::LoadPictures()
{
    m_picture.reset();
    m_rollover.reset();
    PictureStore* store = Pictures();
    if (!store || !m_object)
        return;
    m_picture = store->GetPicture(*m_object);
    const std::int32_t rollover = m_object->I32(PR::kRollOverImage);
    if (rollover >= 0 && m_object->Owner())
        if (TUVAoggetto* image = m_object->Owner()->GetObject(immagine, rollover))
            if (!image->IsDeleted())
                m_rollover = store->GetPicture(*image);
}

// With no picture, FitPictureSize gets a natural size of 0 x 0. The click areas are recreated from
// the record in stored order, back first. The frame goes back to 0 before the animation and the
// hint are refreshed.
void TZarImage::Rebuild()
{
    if (!m_object)
        return;
    LoadPictures();
    const bool hasPicture = m_picture && !m_picture->IsEmpty();
    const ObjectSize size = FitPictureSize(*m_object, hasPicture ? m_picture->Width() : 0,
                                           hasPicture ? m_picture->Height() : 0);
    // The size is clamped to 1 x 1, so the widget never reaches the zero size that Resized treats
    // as a collapsed handle drag.
    resize(std::max(size.width, 1), std::max(size.height, 1));
    ClearAreas();
    for (const ClickArea& area : ReadClickAreas(*m_object)) {
        auto* zone = new TZarZona(this, area);
        zone->raise();   // each one read stands in front of those before it
        m_areas.push_back(zone);
    }
    m_frame = 0;
    UpdateAnimation();
    UpdateHint();
    update();
}

// Each zone is hidden at once and deleted from the event loop later, so a zone whose own event led
// here is not destroyed under that event.
void TZarImage::ClearAreas()
{
    for (TZarZona* z : m_areas) {
        z->hide();
        z->deleteLater();
    }
    m_areas.clear();
}

// Recomputes the fitted size every time the width is offered, and resizes only when it differs, so
// an unchanged width causes no resize.
void TZarImage::SetAvailableWidth(int width)
{
    TZarVisual::SetAvailableWidth(width);
    if (!m_object)
        return;
    // The picture file may have changed meanwhile: its natural size counts.
    const bool hasPicture = m_picture && !m_picture->IsEmpty();
    const ObjectSize size = FitPictureSize(*m_object, hasPicture ? m_picture->Width() : 0,
                                           hasPicture ? m_picture->Height() : 0);
    const QSize wanted(std::max(size.width, 1), std::max(size.height, 1));
    if (this->size() != wanted)
        resize(wanted);
}

// Areas are written in m_areas order, back first and front last, which is the same order Rebuild
// reads them back in.
void TZarImage::StoreIntoObject()
{
    std::vector<ClickArea> areas;
    areas.reserve(m_areas.size());
    for (const TZarZona* z : m_areas)
        areas.push_back(z->Area());
    WriteClickAreas(*m_object, areas);
}

// Without an object the code is 4.
int TZarImage::AlignCode() const
{
    return m_object ? m_object->U8(PR::kAlignment) : 4;
}

// The link comes from the text model at the image's character position. Without a box or a
// position the result is -1.
std::int32_t TZarImage::Link() const
{
    const TUVAbox* box = Box();
    const auto pos = CharacterPos();
    if (!box || !pos)
        return -1;
    return box->Model().LinkAt(pos->paragraph, pos->index);
}

// The tooltip is the linked object's description up to its first '|', then " - ", then the image's
// name; with no such description it is only the name. For example, "Home|more" and "a.gif" give
// "Home - a.gif". Alt text longer than 5 characters is appended after a rule line, cut to its
// first 400 characters.
void TZarImage::UpdateHint()
{
    if (!m_object)
        return;
    QString hint;
    const std::int32_t link = Link();
    const TUVAoggetto* linked = (link != -1 && m_page) ? m_page->LinkObject(link) : nullptr;
    const QString description = linked ? screen::FromDoc(linked->GetDescription()) : QString();
    const QString shortDescription = description.section(QLatin1Char('|'), 0, 0);
    QString name;
    const std::int32_t image = m_object->I32(PR::kImage);
    if (image >= 0 && m_object->Owner())
        if (const TUVAoggetto* o = m_object->Owner()->GetObject(immagine, image))
            name = screen::FromDoc(o->GetName());
    hint = shortDescription.isEmpty() ? name : shortDescription + QStringLiteral(" - ") + name;
    const std::string alt = m_object->Counted(PR::kName, PR::kNameCap);
    if (alt.size() > 5)
        hint += QStringLiteral("\n----------\n") + screen::FromDoc(alt.substr(0, 400));
    setToolTip(hint);
    // A hand cursor appears only in read-only mode on a linked image; edit mode shows an arrow,
    // and without a link the widget's own cursor is unset.
    if (linked)
        setCursor(ReadOnly() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    else
        unsetCursor();
}

// ---- painting and animation ----

const QPixmap& TZarImage::Scaled(const PicturePtr& picture, int frame)
{
    // The cached pixmap is reused only for the same picture, the same frame and the same widget
    // size; any change rescales.
    if (m_scaledOf == picture.get() && m_scaledFrame == frame && m_scaledSize == size())
        return m_scaled;
    // Converted frames belong to one picture. Switching between the main picture and the rollover
    // drops them, and they are converted again on demand.
    if (m_framesOf != picture.get()) {
        m_frames.clear();
        m_framesOf = picture.get();
    }
    // The frame vector grows only as far as the requested index. For example, asking for frame 3
    // first gives a size of 4, with only index 3 converted.
    if (m_frames.size() <= static_cast<std::size_t>(frame))
        m_frames.resize(static_cast<std::size_t>(frame) + 1);
    QImage& image = m_frames[static_cast<std::size_t>(frame)];
    if (image.isNull())
        image = ToQImage(*picture, frame);
    // The picture is stretched to the widget size, with the aspect ratio ignored.
    m_scaled = QPixmap::fromImage(image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_scaledOf = picture.get();
    m_scaledFrame = frame;
    m_scaledSize = size();
    return m_scaled;
}

void TZarImage::paintEvent(QPaintEvent*)
{
    // The m_painting flag guards against a nested paint. Nothing is drawn while the widget is
    // hidden, has no parent, or the application is closing.
    if (m_painting || !isVisible() || !parentWidget() || QApplication::closingDown())
        return;
    m_painting = true;
    QPainter p(this);
    // The rollover picture shows only while the pointer is over the image and the rollover has
    // content; otherwise the main picture shows.
    const PicturePtr& shown = (m_overImage && m_rollover && !m_rollover->IsEmpty()) ? m_rollover : m_picture;
    if (shown && !shown->IsEmpty()) {
        // Only the main picture animates, and the rollover always shows frame 0. The index is
        // clamped to the last frame: m_frame 5 with 3 frames shows frame 2.
        const int frame = shown == m_picture ? std::min(m_frame, shown->FrameCount() - 1) : 0;
        const QPixmap& pixmap = Scaled(shown, std::max(frame, 0));
        // A null pixmap draws nothing for this paint and empties the store's picture cache.
        if (pixmap.isNull()) {
            // Out of graphics memory: the cached pictures go.
            if (PictureStore* store = Pictures())
                store->FlushPictureCache();
        } else {
            p.drawPixmap(0, 0, pixmap);
        }
    } else {
        // No picture: its place, crossed.
        p.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        p.drawLine(rect().topLeft(), rect().bottomRight());
        p.drawLine(rect().topRight(), rect().bottomLeft());
    }
    // Border byte 1 draws a one-pixel black frame. It is pulled in by one pixel so the right and
    // bottom edges fall inside the widget.
    if (m_object && m_object->U8(PR::kBorder) == 1) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    m_painting = false;
}

void TZarImage::UpdateAnimation()
{
    // Animation needs read-only mode and a main picture with more than one frame. Otherwise the
    // timer stops and the frame returns to 0, with a repaint only when the frame actually changed.
    const bool animate = ReadOnly() && m_object && m_picture && m_picture->FrameCount() > 1;
    if (!animate) {
        m_animation.stop();
        if (m_frame != 0) {
            m_frame = 0;
            update();
        }
        return;
    }
    // A timer that is already running is left alone, so repeated calls never restart the current
    // frame's delay. A delay of 10 ms starts as 20 ms, and a delay of 0 as 100 ms.
    if (!m_animation.isActive()) {
        const int delay = m_picture->Frames()[static_cast<std::size_t>(m_frame)].delayMs;
        m_animation.start(delay <= 0 ? kDefaultFrameMs : std::max(delay, kShortestFrameMs));
    }
}

void TZarImage::NextFrame()
{
    if (!m_picture || m_picture->FrameCount() < 2 || !ReadOnly())
        return;
    // The frame wraps around: with 4 frames, frame 3 is followed by frame 0. The single-shot timer
    // has fired, so UpdateAnimation starts it again with the new frame's delay.
    m_frame = (m_frame + 1) % m_picture->FrameCount();
    update();
    UpdateAnimation();
}

// A mode switch starts or stops the animation, refreshes the cursor, and passes the read-only and
// inactive states on to every area.
void TZarImage::ModeChanged()
{
    UpdateAnimation();
    UpdateHint();
    for (TZarZona* z : m_areas) {
        z->SetReadOnly(ReadOnly());
        z->SetInactive(Inactive());
    }
}

void TZarImage::Detached()
{
    // Once detached, the frames stop and the areas take no input.
    m_animation.stop();
    for (TZarZona* z : m_areas)
        z->setEnabled(false);
}

// ---- mouse, keys, rollover ----

void TZarImage::mousePressEvent(QMouseEvent* event)
{
    // The press point is where the next area from AddArea() is placed.
    m_lastPress = event->position().toPoint();
    TZarVisual::mousePressEvent(event);
}

void TZarImage::keyPressEvent(QKeyEvent* event)
{
    // Copy and paste are handled here only in edit mode. The event is accepted so the base class
    // does not handle it as well.
    if (EditMode() && event->matches(QKeySequence::Copy)) {
        event->accept();
        Copy();
        return;
    }
    if (EditMode() && event->matches(QKeySequence::Paste)) {
        event->accept();
        Paste(QApplication::clipboard()->mimeData());
        return;
    }
    TZarVisual::keyPressEvent(event);
}

void TZarImage::enterEvent(QEnterEvent* event)
{
    TZarVisual::enterEvent(event);
    // The rollover turns on only when the image has a rollover picture and the application has an
    // active window.
    if (m_rollover && QApplication::activeWindow()) {
        m_overImage = true;
        update();
    }
}

void TZarImage::leaveEvent(QEvent* event)
{
    TZarVisual::leaveEvent(event);
    // A repaint is requested only when the rollover was actually showing.
    if (m_overImage) {
        m_overImage = false;
        update();
    }
}

void TZarImage::Activate()
{
    // A single activation follows the image's link, if it has one, and does nothing otherwise.
    const std::int32_t link = Link();
    if (link != -1)
        PostLink(link);
}

void TZarImage::DoubleClicked()
{
    // A double click follows the link; without a link it falls back to the base class's
    // double-click behaviour.
    const std::int32_t link = Link();
    if (link != -1)
        PostLink(link);
    else
        TZarVisual::DoubleClicked();
}

// ---- size ----

void TZarImage::Resized()
{
    // The areas keep their places on the picture.
    const bool hasPicture = m_picture && !m_picture->IsEmpty();
    // The size from the record is read before StorePictureSize overwrites it. It is the size the
    // areas are scaled from, so this order must stay.
    const ObjectSize before = FitPictureSize(*m_object, hasPicture ? m_picture->Width() : 0,
                                             hasPicture ? m_picture->Height() : 0);
    if (width() <= 0 || height() <= 0) {
        // A handle dragged onto the opposite side leaves no box: the picture
        // keeps its size, and its areas their places (scaling them by 0 would
        // lose them while the picture shows again at its stored size).
        resize(before.width, before.height);
        return;
    }
    std::vector<ClickArea> areas;
    for (const TZarZona* z : m_areas)
        areas.push_back(z->Area());
    // Scales the areas from the recorded size to the widget's new size.
    ScaleClickAreas(areas, before.width, before.height, width(), height());
    // The areas vector and m_areas have the same length and order, so index i refers to the same
    // zone in both.
    for (std::size_t i = 0; i < areas.size(); ++i)
        m_areas[i]->setGeometry(areas[i].left, areas[i].top, areas[i].width, areas[i].height);
    // Only after the areas are placed does the new size go into the record.
    StorePictureSize(*m_object, {width(), height()});
    update();
}

bool TZarImage::Zoom(int percent)
{
    // Outside edit mode, zooming does nothing and returns false.
    if (!m_object || !EditMode())
        return false;
    // The undo record is made before the record's size changes.
    MakeUndoRecord("Image resize");
    const bool hasPicture = m_picture && !m_picture->IsEmpty();
    const ObjectSize before = FitPictureSize(*m_object, hasPicture ? m_picture->Width() : 0,
                                             hasPicture ? m_picture->Height() : 0);
    const ObjectSize after = ZoomPicture(*m_object, percent);
    std::vector<ClickArea> areas;
    for (const TZarZona* z : m_areas)
        areas.push_back(z->Area());
    // Areas are scaled from the fitted size before the zoom to the size ZoomPicture returns, and
    // the widget then takes that size.
    ScaleClickAreas(areas, before.width, before.height, after.width, after.height);
    for (std::size_t i = 0; i < areas.size(); ++i)
        m_areas[i]->setGeometry(areas[i].left, areas[i].top, areas[i].width, areas[i].height);
    resize(after.width, after.height);
    RequestLayout(true);
    return true;
}

// ---- click areas ----

TZarZona* TZarImage::AddArea()
{
    // The new area is placed at the last pressed point, which is (10, 10) until a press happens.
    return AddArea(NewClickAreaAt(m_lastPress.x(), m_lastPress.y(), width(), height()), "Clic area add");
}

TZarZona* TZarImage::AddArea(const ClickArea& area, const std::string& caption)
{
    if (!m_object)
        return nullptr;
    // The limit is checked before the undo record, so a refused area records nothing and only
    // shows the message.
    if (!CanAddClickArea(m_areas.size())) {
        if (TUVAset* set = m_object->Owner())
            set->Messages().Information(kTooManyClickAreas);
        return nullptr;
    }
    MakeUndoRecord(caption);
    auto* zone = new TZarZona(this, area);
    // A new area is raised and appended, which makes it the front-most both on screen and in the
    // stored order.
    zone->raise();
    m_areas.push_back(zone);
    if (EditMode())
        zone->setFocus(Qt::OtherFocusReason);
    if (TUVACustomFrameSet* fs = FrameSet())
        fs->ObjectSelected(zone);
    return zone;
}

void TZarImage::DeleteArea(TZarZona* area)
{
    auto it = std::find(m_areas.begin(), m_areas.end(), area);
    if (it == m_areas.end())
        return;
    // SlotOf is taken before the erase, because it looks the area up in m_areas. Focus then
    // returns to the image.
    MakeUndoRecord("Clic area deletion", SlotOf(area));
    m_areas.erase(it);
    area->hide();
    area->deleteLater();
    setFocus(Qt::OtherFocusReason);
    ReportSelection();
}

void TZarImage::PostDeleteArea(TZarZona* area)
{
    // The QPointer turns null if the zone is destroyed before the queued call runs. The Object()
    // check skips an image that has lost its object by then.
    QPointer<TZarZona> target(area);
    QMetaObject::invokeMethod(
        this,
        [this, target] {
            // The image may have been let go meanwhile (undone, page left).
            if (target && Object())
                DeleteArea(target);
        },
        Qt::QueuedConnection);
}

void TZarImage::BringToFront(TZarZona* area)
{
    auto it = std::find(m_areas.begin(), m_areas.end(), area);
    if (it == m_areas.end())
        return;
    // The slot is recorded before the move, while it still names the area's old place.
    MakeUndoRecord("Bring to front clic area", SlotOf(area));
    m_areas.erase(it);
    // The end of m_areas is the front.
    m_areas.push_back(area);
    area->Borders()->BringToFront();
    if (TUVACustomFrameSet* fs = FrameSet())
        fs->ObjectSelected(area);
}

void TZarImage::SendToBack(TZarZona* area)
{
    auto it = std::find(m_areas.begin(), m_areas.end(), area);
    if (it == m_areas.end())
        return;
    MakeUndoRecord("Send to back clic area", SlotOf(area));
    m_areas.erase(it);
    // The start of m_areas is the back.
    m_areas.insert(m_areas.begin(), area);
    area->Borders()->SendToBack();
    area->raise();   // still above the picture itself: areas are its children
    // The other areas are raised after the moved one in back-to-front order, so their on-screen
    // stacking matches m_areas, with the last one on top.
    for (TZarZona* z : m_areas)
        if (z != area)
            z->raise();
    if (TUVACustomFrameSet* fs = FrameSet())
        fs->ObjectSelected(area);
}

int TZarImage::SlotOf(const TZarZona* area) const
{
    // Slots count from the front. With 3 areas, the last one (index 2) is slot 0 and the first
    // (index 0) is slot 2.
    for (std::size_t i = 0; i < m_areas.size(); ++i)
        if (m_areas[i] == area)
            return static_cast<int>(m_areas.size() - 1 - i);
    return -1;
}

TZarZona* TZarImage::SelectedArea() const
{
    // Areas are searched back to front, and the first one with focus or marked selected wins.
    for (TZarZona* z : m_areas)
        if (z->hasFocus() || z->Selected())
            return z;
    return nullptr;
}

// ---- clipboard ----

void TZarImage::Copy()
{
    if (TZarZona* area = SelectedArea()) {
        auto* mime = new QMimeData;
        mime->setData(TZuClipboard::ZoneFormat(), TZuClipboard::FromBytes(EncodeZoneStream(area->Area())));
        // The origin mark, the page's text serial, lets a paste tell whether it lands on the page
        // it was copied from.
        if (Page())
            mime->setData(TZuClipboard::OriginFormat(), TZuClipboard::Mark(Page()->TextSerial()));
        TZuClipboard::Instance().SetMimeData(mime);
        return;
    }
    // The picture itself: its stream (with the links of its areas) and the bitmap.
    if (!m_object || !Page() || !Page()->WorkingCopy())
        return;
    // Stores the widget's state into the object first, so the stream carries the current areas.
    StoreObject();
    PageStreamSide side(*Page(), nullptr);
    TUVAset* doc = m_object->Owner();
    const std::vector<std::uint8_t> stream =
        ObjectStream::WritePicture(*m_object, &side, doc && doc->AutoAlt);
    // An empty stream leaves the clipboard as it was.
    if (stream.empty())
        return;
    auto* mime = new QMimeData;
    mime->setData(TZuClipboard::PictureFormat(), TZuClipboard::FromBytes(stream));
    mime->setData(TZuClipboard::OriginFormat(), TZuClipboard::Mark(Page()->TextSerial()));
    const QImage bitmap = ClipboardPicture::ImageOf(*Page(), *m_object);
    // The bitmap is added only when one can be made; the stream alone is still copied.
    if (!bitmap.isNull())
        mime->setImageData(bitmap);
    TZuClipboard::Instance().SetMimeData(mime);
}

bool TZarImage::Paste(const QMimeData* mime)
{
    // Pasting needs mime data, an object and edit mode; otherwise it returns false.
    if (!mime || !m_object || !EditMode())
        return false;
    const QByteArray zone = TZuClipboard::Block(mime, TZuClipboard::ZoneFormat());
    if (!zone.isEmpty()) {
        const auto area = DecodeZoneStream(TZuClipboard::Bytes(zone));
        // A zone block that cannot be decoded fails the paste without trying the image data.
        if (!area)
            return false;
        // A local link names a link of the page it was copied from.
        const bool samePage =
            Page() && TZuClipboard::MarkedSerial(mime, TZuClipboard::OriginFormat()) == Page()->TextSerial();
        // A refused area, for example the 31st, makes the paste return false.
        return AddArea(PlacePastedZone(*area, samePage, width(), height()), "Clipboard insertion") != nullptr;
    }
    // A bitmap is handed to the frame set, and the paste counts as done.
    if (mime->hasImage()) {
        if (TUVACustomFrameSet* fs = FrameSet())
            fs->RaiseImageFromClip(this);
        return true;
    }
    return false;
}

} // namespace quor
