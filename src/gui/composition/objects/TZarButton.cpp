// TZarButton.cpp: form buttons.
#include "gui/composition/objects/TZarButton.h"

#include "core/composition/objects/FormRange.h"
#include "core/composition/objects/PictureSizing.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/records/ButtonRecord.h"
#include "gui/base/ScreenText.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/model/PictureImage.h"

#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace quor {

namespace {
using BR = records::ButtonRecord;
}

TZarButton::TZarButton(TUVAoggetto& button, TUVApage* page, QWidget* parent)
    : TZarVisual(button, page, parent), m_push(new QPushButton(this))
{
    setObjectName(QStringLiteral("ZarButton"));
    m_push->setObjectName(QStringLiteral("ZarButtonPush"));
    SetUndoCaption("Modify button");
    WrapInner(m_push);
    // In read-only mode the push button takes the click itself.
    connect(m_push, &QPushButton::clicked, this, [this] {
        if (ReadOnly() || Inactive())
            Activate();
    });
    // The qualified call runs this class's Rebuild, not an override, while the object is still
    // being built.
    TZarButton::Rebuild();
}

std::int32_t TZarButton::PageLink() const
{
    // A missing object reads as -1, the same as "no link".
    return m_object ? m_object->I32(BR::kLink) : -1;
}

void TZarButton::Rebuild()
{
    if (!m_object)
        return;
    // The picture and the scaled cache are cleared first, so a button whose picture was removed or
    // changed does not keep drawing the old one.
    m_picture.reset();
    m_scaled = QPixmap();
    const std::int32_t image = m_object->I32(BR::kImage);
    TUVAset* set = m_object->Owner();
    PictureStore* store = Pictures();
    if (image != -1 && set && store) {
        // A bare index names a picture too.
        TUVAoggetto* o = RefKind(image) == 0 ? set->GetObject(immagine, image) : set->GetObjectByRef(image);
        if (o && o->Kind() == immagine && !o->IsDeleted())
            m_picture = store->GetPicture(*o);
    }
    m_push->setText(screen::FromDoc(m_object->Counted(BR::kCaption, BR::kCaptionCap)));
    // The push button is hidden while a picture exists, and then paintEvent draws the picture
    // instead. Sizing and the hint run after this point because both depend on HasPicture.
    m_push->setVisible(!HasPicture());
    SetResizable(HasPicture(), "Button resize");
    ApplySize();
    UpdateHint();
    update();
}

void TZarButton::ApplySize()
{
    QSize wanted;
    if (HasPicture()) {
        // The fitted picture size is kept at least 1 × 1, so a zero stored size never makes the
        // widget vanish.
        const ObjectSize s = FitPictureSize(*m_object, m_picture->Width(), m_picture->Height());
        wanted = QSize(std::max(s.width, 1), std::max(s.height, 1));
    } else {
        const auto caption = m_object->Counted(BR::kCaption, BR::kCaptionCap);
        // A text button's size comes from the measures and the caption's byte count in the
        // document.
        const ObjectSize s = TextButtonSize(Measures(), static_cast<int>(caption.size()));
        wanted = QSize(s.width, s.height);
    }
    if (size() != wanted)
        resize(wanted);
    // The push button always covers the whole widget, whatever branch set the size.
    m_push->setGeometry(rect());
}

void TZarButton::SetAvailableWidth(int width)
{
    TZarVisual::SetAvailableWidth(width);
    // The check is needed because ApplySize dereferences m_object.
    if (m_object)
        ApplySize();
}

// ModeChanged calls this again because the hint depends on ReadOnly.
void TZarButton::UpdateHint()
{
    const bool linked = PageLink() != -1;
    // Without a page link a button has no hint in read-only mode.
    const QString hint = (ReadOnly() && !linked) ? QString()
                                                 : screen::FromDoc(m_object->GetDescription()).section(QLatin1Char('|'), 0, 0);
    setToolTip(hint);
    m_push->setToolTip(hint);
    // The pointing cursor marks anything clickable: a picture button or a button with a page link.
    if (HasPicture() || linked) {
        setCursor(Qt::PointingHandCursor);
        m_push->setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
        m_push->unsetCursor();
    }
}

void TZarButton::ModeChanged()
{
    if (m_object)
        UpdateHint();
}

void TZarButton::Activate()
{
    if (!m_object)
        return;
    const std::int32_t link = PageLink();
    if (link != -1)
        PostLink(link);
    // A reset button with a link does both: it posts the link and resets the form.
    if (m_object->SubKind() == BR::kReset)
        ResetForm();
}

void TZarButton::ResetForm()
{
    if (!m_page)
        return;
    // The form range is found from the object kinds of the page's controls, in text order, plus
    // this button's position among them.
    const std::vector<IPageObjectControl*> controls = m_page->ControlsInTextOrder();
    std::vector<int> kinds;
    int self = -1;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        kinds.push_back(controls[i]->ObjectKind());
        if (controls[i] == static_cast<IPageObjectControl*>(this))
            self = static_cast<int>(i);
    }
    const FormRange form = FormOf(kinds, self);
    for (int i = form.first; i <= form.last; ++i) {
        auto* visual = dynamic_cast<TZarVisual*>(controls[static_cast<std::size_t>(i)]);
        // Only visual controls are rebuilt, and this button is skipped. Each rebuilt control
        // returns to the state stored in its object.
        if (visual && visual != this)
            visual->Rebuild();
    }
}

void TZarButton::paintEvent(QPaintEvent*)
{
    if (!HasPicture())
        return;
    QPainter p(this);
    // The scaled pixmap is cached and rebuilt only when the widget size changes. IgnoreAspectRatio
    // stretches the picture to exactly that size.
    if (m_scaled.size() != size())
        m_scaled = QPixmap::fromImage(ToQImage(*m_picture).scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    p.drawPixmap(0, 0, m_scaled);
}

void TZarButton::Resized()
{
    // Only a picture button writes its new size back to the object. A text button's size always
    // comes from its caption.
    if (HasPicture())
        StorePictureSize(*m_object, {width(), height()});
    m_push->setGeometry(rect());
}

} // namespace quor
