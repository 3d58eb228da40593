// TZarFloating.cpp: floating frames.
#include "gui/composition/objects/TZarFloating.h"

#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/frames/TUVApage.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace quor {

namespace {

// However they are arranged, frames inside frames stop this deep.
constexpr std::size_t kMaxNesting = 8;

// This clamps to the int16 range 0 to 32767, so negatives become 0 and 40000 becomes 32767.
std::int16_t Fit16(std::int64_t v) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, 0, 32767)); }

} // namespace

TZarFloating::TZarFloating(TUVAoggetto& frame, TUVApage* page, QWidget* parent) : TZarVisual(frame, page, parent)
{
    setObjectName(QStringLiteral("ZarFloating"));
    SetUndoCaption("Modify indipendent frame");
    SetResizable(true, "Indipendent frame resize");
    TZarFloating::Rebuild();
}

TZarFloating::~TZarFloating()
{
    // The inner frame set gives up its pages before it is destroyed with this widget.
    if (m_inner)
        m_inner->DropPages();
}

TInsiemeCornici* TZarFloating::Inner() const { return m_inner; }

int TZarFloating::ShownPage() const
{
    // -1 means nothing is shown, either because there is no inner frame set or because the target
    // was refused.
    return m_inner && !m_refused ? m_inner->MainPageNumber() : -1;
}

std::vector<int> TZarFloating::EnclosingPages() const
{
    // Up through the page views and the floating frames that hold them; this
    // does not wait for painting to place the controls in their boxes.
    std::vector<int> pages;
    const TZarFloating* frame = this;
    // The walk starts with this frame's own page and moves outward. It stops at a frame set whose
    // parent is not a floating frame, or after at most kMaxNesting + 1 pages.
    while (frame && frame->m_page && pages.size() <= kMaxNesting) {
        pages.push_back(frame->m_page->PageIndex());
        const TUVACustomFrameSet* set = frame->m_page->FrameSet();
        frame = set ? qobject_cast<const TZarFloating*>(set->parentWidget()) : nullptr;
    }
    return pages;
}

void TZarFloating::Rebuild()
{
    if (!m_object)
        return;
    ApplySize();
    ShowTarget();
}

void TZarFloating::ShowTarget()
{
    TUVACustomFrameSet* outer = FrameSet();
    TUVAset* set = m_object ? m_object->Owner() : nullptr;
    if (!outer || !set)
        return;
    const std::int32_t ref = m_object->I32(kFramePage);
    // Only a non-negative reference of kind testoHtml names a target page. Anything else gives -1
    // and is refused.
    const int target = (ref >= 0 && RefKind(ref) == testoHtml) ? RefIndex(ref) : -1;
    const std::vector<int> around = EnclosingPages();
    // A target that already encloses this frame is refused, so a page never shows inside itself,
    // directly or through other frames. Eight or more enclosing pages are refused as well.
    m_refused = target < 0 || !set->GetPage(target) || around.size() >= kMaxNesting ||
                std::find(around.begin(), around.end(), target) != around.end();
    if (m_refused) {
        // A refused frame drops any page it showed. paintEvent then draws the cross in edit mode.
        if (m_inner)
            m_inner->DropPages();
        update();
        return;
    }
    if (!m_inner) {
        // The inner frame set is created once and reused. It is read-only, does not save on exit,
        // and shares the outer frame set's pictures.
        m_inner = new TInsiemeCornici(this);
        m_inner->setObjectName(QStringLiteral("FloatingFrameSet"));
        m_inner->SetNested(true);   // the document's frame set is the outer one
        m_inner->SetSharedPictures(outer->Pictures());
        m_inner->SetLinkedUVAset(set);
        m_inner->SaveOnExit = false;
        m_inner->AutoJump = true;
        m_inner->SetReadOnly(true);
        // Links that lead out of the hypertext's pages go to the outer frame set's host.
        connect(m_inner, &TUVACustomFrameSet::OnDoLink, outer, [outer](QWidget* source, TUVAoggetto* link) {
            // Only links whose kind is not testoHtml are passed on to the outer frame set.
            if (link && link->Kind() != testoHtml)
                emit outer->OnDoLink(source, link);
        });
        WrapInner(m_inner);
        m_inner->show();
    }
    m_inner->ShowNested = m_object->U8(kShowFrames) == 1;
    // The active preview holds only while the outer frame set is read-only and previewing.
    m_inner->ActivePreview = outer->ReadOnly() && outer->ActivePreview;
    m_inner->setGeometry(rect());
    // The page is set only when it differs, so a rebuild does not reload the page already shown.
    if (m_inner->MainPageNumber() != target)
        m_inner->SetMainPageNumber(target);
}

void TZarFloating::ApplySize()
{
    int w = std::max<int>(0, m_object->I16(kWidth));
    int h = std::max<int>(0, m_object->I16(kHeight));
    if (m_object->U8(kPercent) == 1) {
        // In percent mode the stored numbers are percentages, capped at 100. For example, width 50
        // with 600 pixels available gives 300, and height 50 of a 400-pixel client height gives
        // 200. The 64-bit product guards against overflow.
        w = static_cast<int>(std::int64_t{std::max(AvailableWidth(), 0)} * std::min(w, 100) / 100);
        h = static_cast<int>(std::int64_t{m_page ? m_page->ClientHeight() : 0} * std::min(h, 100) / 100);
    }
    // Each side is at least 20 pixels, including when the stored size is negative or 0.
    const QSize wanted(std::max(w, 20), std::max(h, 20));
    if (size() != wanted)
        resize(wanted);
    if (m_inner)
        m_inner->setGeometry(rect());
}

void TZarFloating::SetAvailableWidth(int width)
{
    TZarVisual::SetAvailableWidth(width);
    if (m_object)
        ApplySize();
}

void TZarFloating::Resized()
{
    // This is the inverse of ApplySize. A width of 300 over 600 available pixels stores 50. A zero
    // available width or client height skips that side, so no division by zero happens and the old
    // value stays.
    if (m_object->U8(kPercent) == 1) {
        const int available = AvailableWidth();
        const int client = m_page ? m_page->ClientHeight() : 0;
        if (available > 0)
            m_object->SetI16(kWidth, Fit16(std::int64_t{width()} * 100 / available));
        if (client > 0)
            m_object->SetI16(kHeight, Fit16(std::int64_t{height()} * 100 / client));
    } else {
        // In absolute mode the pixel size is stored, clamped to 0 to 32767.
        m_object->SetI16(kWidth, Fit16(width()));
        m_object->SetI16(kHeight, Fit16(height()));
    }
    if (m_inner)
        m_inner->setGeometry(rect());
}

void TZarFloating::ModeChanged()
{
    // Only the preview flag follows a mode change. The shown page stays the same.
    if (m_inner && FrameSet())
        m_inner->ActivePreview = FrameSet()->ReadOnly() && FrameSet()->ActivePreview;
}

void TZarFloating::Detached()
{
    // Detaching releases the shown pages, but the inner frame set itself is kept.
    if (m_inner)
        m_inner->DropPages();
}

void TZarFloating::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xFF, 0xFF, 0xFF));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Only in edit mode does a refused frame show a grey cross. In read-only mode it stays a plain
    // white box.
    if (m_refused && !ReadOnly()) {
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawLine(rect().topLeft(), rect().bottomRight());
        p.drawLine(rect().topRight(), rect().bottomLeft());
    }
}

} // namespace quor
