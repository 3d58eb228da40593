// TUVApageP.cpp: reading a page for paper, breaking it into sheets, printing them.
#include "core/printing/TUVApageP.h"

#include "core/base/IMessages.h"
#include "core/model/HeaderLayout.h"
#include "core/model/ObjectKind.h"
#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/pictures/TUVApicture.h"
#include "core/model/styles/DocumentStyleSource.h"
#include "core/printing/CreatePrintual.h"
#include "core/printing/IPrintCanvas.h"
#include "core/printing/SheetBreaks.h"
#include "core/printing/TZarPrintual.h"
#include "core/textengine/MarkupReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace quor {

// The picture store may be null; then pictures and background images print nothing.
TUVApageP::TUVApageP(TUVAset& document, IPrintCanvas& canvas, IMessages& messages, PictureStore* pictures)
    : m_doc(document), m_canvas(canvas), m_messages(messages), m_pictures(pictures)
{
}

TUVApageP::~TUVApageP()
{
    Reset();
}

void TUVApageP::Reset()
{
    // The boxes point at the elements, the elements at the copy's objects.
    m_root.reset();
    // The elements are dropped after the root box and before the copy, the order the pointers
    // above need.
    m_elements.clear();
    if (m_copy)
        m_copy->Discard();
    m_copy.reset();
    m_starts.clear();
}

IEmbeddedControl* TUVApageP::FindControl(std::uint32_t number)
{
    // Registry numbers are positions in m_elements, set when the objects are shown. An unknown
    // number gives null.
    return number < m_elements.size() ? m_elements[number].get() : nullptr;
}

ObjectMeasure TUVApageP::FitObject(const EmbeddedObject& object, int availableWidth)
{
    // Only TZarPrintual elements measure themselves against the width left in the line; every
    // other control gets a fixed measure.
    if (auto* element = dynamic_cast<TZarPrintual*>(object.control))
        return element->FitToLine(availableWidth);
    return ObjectMeasure{0, 0, 4, false};
}

PrintOutcome TUVApageP::LayOut(int pageIndex)
{
    // The object is cleared first, so layout can be called again for another page.
    Reset();
    TUVAtesto* page = m_doc.GetPage(pageIndex);
    m_copy = std::make_unique<PageWorkingCopy>(m_doc);
    // A missing or deleted page, or a copy that will not open, is reported and ends the page with
    // NoPage.
    if (!page || page->IsDeleted() || !m_copy->Open(pageIndex)) {
        m_copy.reset();
        m_messages.Error(kInvalidRiempi);
        return PrintOutcome::NoPage;
    }
    TUVAtesto* copy = m_copy->Copy();
    // Text of format 1 is not printed; the page is reported and skipped.
    if (copy->TextFormat() == 1) {
        m_messages.Error(kVersion1TextInPrint);
        return PrintOutcome::Version1Text;
    }
    const int screenPpi = header::PixelsPerInch(m_doc.Header()) > 0 ? header::PixelsPerInch(m_doc.Header()) : 96;
    // The area is recomputed for each page from the same sheet and margins the job checked.
    const auto area = PrintArea::Of(m_canvas.Sheet(), m_choices.margins, screenPpi);
    if (!area) {
        m_messages.Error(kNoRoomForText);
        return PrintOutcome::NoRoom;
    }
    m_area = *area;

    // The context is filled before the objects are shown, because each element is created with it.
    m_styles = std::make_unique<DocumentStyleSource>(m_doc);
    m_context.document = &m_doc;
    m_context.pictures = m_pictures;
    m_context.metrics = &m_canvas.Metrics();
    m_context.styles = m_styles.get();
    m_context.scale = m_area.scale;
    m_context.imageScaleX = m_area.scale.ImageScaleX(m_choices.imageScale);
    m_context.imageScaleY = m_area.scale.ImageScaleY(m_choices.imageScale);
    m_context.backgrounds = m_choices.backgrounds;
    m_context.tableBackgrounds = m_choices.tableBackgrounds;
    m_backgroundColour = copy->I32(page::kBackgroundColour);
    // A stored colour of -1 means no colour was chosen, and the default is used.
    if (m_backgroundColour == -1)
        m_backgroundColour = 0xC0C0C0;
    m_backgroundImage = copy->I32(page::kBackgroundImage);

    // Each object of the copy gets a printable element, whose registry number is its position in
    // m_elements. FindControl uses that number to find the element again.
    m_copy->ShowObjects([this](TUVAoggetto& object) -> int {
        auto element = CreatePrintual(object, m_context, this);
        const int number = static_cast<int>(m_elements.size());
        element->SetRegistryNumber(static_cast<std::uint32_t>(number));
        m_elements.push_back(std::move(element));
        return number;
    });

    MarkupReadOptions opts;
    opts.styles = m_styles.get();
    opts.metrics = m_context.metrics;
    opts.controls = this;
    opts.mode = 0;
    const std::string header = copy->HeaderPage ? copy->HeaderPage->Text() : std::string();
    const std::string footer = copy->FooterPage ? copy->FooterPage->Text() : std::string();
    const std::string own = copy->Text();
    MarkupCursor cursor{own, 0};
    // Header, page text and footer are read into one paragraph list; the counts say how many
    // paragraphs belong to the header and footer.
    MarkupReader::BoxText text = MarkupReader::LoadBoxText(header, cursor, footer, nullptr, opts);
    // Measures are converted to printer pixels before the paragraphs go to the model, so the
    // layout already uses them.
    TUVAboxP::ScaleMeasures(text.paragraphs, m_context.scale);

    m_root = std::make_unique<TUVAboxP>(m_context);
    TUVAboxModel& model = m_root->Model();
    model.SetObjectLayout(this);
    // Lines wrap at the printable width, in printer pixels.
    model.SetTextWidth(m_area.width);
    model.SetParagraphs(std::move(text.paragraphs), static_cast<int>(text.headerCount),
                        static_cast<int>(text.footerCount));
    const auto units = m_root->Units();
    // The units are cut into sheets of the printable height, the first sheet starting at box y 0.
    m_starts = SheetBreaks::Starts(units, m_area.height, 0);
    return PrintOutcome::Printed;
}

PrintOutcome TUVApageP::Riempi(int pageIndex)
{
    const PrintOutcome laid = LayOut(pageIndex);
    if (laid != PrintOutcome::Printed)
        return laid;
    PrintSheets();
    return PrintOutcome::Printed;
}

void TUVApageP::PaintPageBackground(int sheetTop)
{
    const SheetInfo sheet = m_canvas.Sheet();
    const PrintRect whole{0, 0, sheet.widthPixels, sheet.heightPixels};
    PicturePtr picture;
    // A background image is used only with a picture store, a non-negative index and an image
    // object that is not deleted.
    if (m_pictures && m_backgroundImage >= 0)
        if (TUVAoggetto* image = m_doc.GetObject(immagine, m_backgroundImage); image && !image->IsDeleted())
            picture = m_pictures->GetPicture(*image);
    // With no usable picture, the sheet is just filled with the page colour.
    if (!picture || picture->IsEmpty()) {
        m_canvas.FillRect(whole, m_backgroundColour);
        return;
    }
    if (!picture->Transparent())
        m_canvas.FillRect(whole, m_backgroundColour);
    // A tile is the picture's pixels times the printer pixels per 100 screen pixels, divided by
    // 100. For example, a 200-pixel-wide picture at 591 gives 1182 printer pixels.
    const int tileW = LayoutClamp(static_cast<std::int64_t>(picture->Width()) * m_context.imageScaleX / 100);
    const int tileH = LayoutClamp(static_cast<std::int64_t>(picture->Height()) * m_context.imageScaleY / 100);
    if (tileW > 0 && tileH > 0)
        m_canvas.TilePicture(*picture, whole, tileW, tileH, m_area.left, m_area.top - sheetTop);
}

void TUVApageP::PrintSheets()
{
    for (std::size_t k = 0; k < m_starts.size(); ++k) {
        const int top = m_starts[k];
        // The last sheet ends one printable height below its top, worked in 64 bits and capped at
        // INT_MAX.
        const int bottom = k + 1 < m_starts.size()
                               ? m_starts[k + 1]
                               : static_cast<int>(std::min<std::int64_t>(std::int64_t{top} + m_area.height, INT_MAX));
        m_canvas.NewSheet();
        // The clip is cleared first so that the background covers the whole sheet, margins
        // included.
        m_canvas.ClearClip();
        if (m_context.backgrounds)
            PaintPageBackground(top);
        m_canvas.SetClip(PrintRect{m_area.left, m_area.top, m_area.width, bottom - top});
        // The origin maps box row `top` to the area's top. The last sheet's band runs to INT_MAX,
        // so anything below the last start still prints, clipped to the window.
        m_root->Print(m_canvas, m_area.left, m_area.top - top, top, k + 1 < m_starts.size() ? bottom : INT_MAX);
    }
    // The canvas is left without a clip once the page is done.
    m_canvas.ClearClip();
}

} // namespace quor
