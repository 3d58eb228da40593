// TRtfImp.cpp: RTF documents into pages and objects.
#include "core/conversion/rtf/TRtfImp.h"

#include "core/base/ByteWriter.h"
#include "core/conversion/TUVAconv.h"
#include "core/conversion/rtf/RtfScanner.h"
#include "core/conversion/rtf/TRtfHeader.h"
#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/PictureDecoder.h"
#include "core/model/records/ImageRecord.h"
#include "core/model/records/PageRecord.h"
#include "core/model/records/PlacementRecord.h"
#include "core/model/records/ShortObjectRecord.h"
#include "core/model/records/TableRecord.h"
#include "core/markup/MarkupEntities.h"

#include <algorithm>
#include <cmath>

namespace quor {

namespace {

// Inserted before markup that does not already begin with a paragraph tag, and placed around link
// lines.
constexpr std::string_view kParagraph = "<Z S0 >";
constexpr std::string_view kIndexStart = "<Z S0 >INDICE<Z S0 >";
// Written to the transparency field of every image this importer creates.
constexpr std::int32_t kOpaque = -2;
constexpr int kMissingPictureSize = 1000;   // twips

std::string Hex6(std::uint32_t n)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s(6, '0');
    // Keeps the low six hex digits, in lowercase and zero-padded: 26 gives "00001a" and 0x1234567
    // gives "234567".
    for (int i = 5; i >= 0; --i, n >>= 4)
        s[static_cast<std::size_t>(i)] = kDigits[n & 0xF];
    return s;
}

std::string PageLink(int page, std::string_view text)
{
    // Page 26 with text "x" gives "<$0000001a>x<%>".
    return "<$00" + Hex6(static_cast<std::uint32_t>(page)) + ">" + std::string(text) + "<%>";
}

// Only the "<Z" prefix is checked, not the rest of the tag.
bool StartsWithParagraph(std::string_view text) { return text.size() >= 2 && text[0] == '<' && text[1] == 'Z'; }

std::string EscapedText(std::string_view text)
{
    std::string out;
    // Control characters are dropped; every other byte is passed to MarkupEntities for escaping.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x20)
            MarkupEntities::AppendEscaped(out, c);
    return out;
}

// Clamps into 1..32767, so zero and negative sizes become 1.
std::int16_t Size16(long long v) { return static_cast<std::int16_t>(std::clamp<long long>(v, 1, 32767)); }

} // namespace

TRtfImp::TRtfImp(TUVAset& doc, const RtfImportSettings& settings, ProgressFn progress, bool clipboard)
    : m_doc(doc),
      m_settings(settings),
      m_progress(std::move(progress)),
      m_clipboard(clipboard),
      m_maker(doc, settings.backgroundColour, settings.backgroundPicture)
{
    // A clipboard import never splits into pages; all markup collects in m_joined.
    if (m_clipboard)
        m_settings.read.split = false;
}

TRtfImp::~TRtfImp() = default;

int TRtfImp::Pixels(std::int64_t twips) const
{
    // Rounded but not clamped. AddPicture passes its results through Size16 before storing them.
    return static_cast<int>(std::lround(static_cast<double>(twips) * m_settings.pixelsPerInch / 1440.0));
}

bool TRtfImp::ImportData(std::string_view data)
{
    if (!TRtfHeader::IsRtf(data))
        return false;
    // Each document gets its own header, so its font, colour and style tables do not carry into
    // the next import.
    TRtfHeader header(m_doc, m_settings.pixelsPerInch);
    RtfScanner in(data);
    if (!header.ReadStart(in))
        return false;
    // Per-file state is reset here, while m_created, m_firstPage and the object counts keep
    // counting across files.
    m_pagesOfFile = 0;
    m_previous = nullptr;
    m_previousText.clear();
    m_continue = false;
    m_joined.clear();
    // Without a common index, the previous file's index text is written out and this file starts a
    // new index.
    if (!m_settings.commonIndex) {
        FlushIndex();
        m_index = nullptr;
    }
    TRtfPage reader(header, *this, m_settings.read);
    reader.Read(in);
    // Writes the text of the last page, which ClosePage held back.
    FlushPrevious();
    // When not splitting, the joined markup becomes a single page. In clipboard mode
    // WriteClipboardStream takes m_joined instead.
    if (!m_settings.read.split && !m_clipboard) {
        if (TUVAtesto* page = MakePage(std::move(m_joined)); page && m_firstBodyPage < 0)
            m_firstBodyPage = page->Index();
    }
    return true;
}

void TRtfImp::Finish()
{
    FlushPrevious();
    FlushIndex();
}

int TRtfImp::PageToShow() const
{
    if (m_indexShown >= 0)
        return m_indexShown;
    return m_firstBodyPage >= 0 ? m_firstBodyPage : m_firstPage;
}

// ---------------------------------------------------------------------------
// Pages

TUVAtesto* TRtfImp::MakePage(std::string markup)
{
    // MaxPages counts pages over every file imported with this object.
    if (m_created.size() >= MaxPages)
        return nullptr;
    if (!StartsWithParagraph(markup))
        markup.insert(0, kParagraph);
    TUVAtesto* page = m_maker.NewPage(markup);
    if (!page)
        return nullptr;
    // The record gets "BadPageId" followed by the page's index as its id.
    const std::string id = "BadPageId" + std::to_string(page->Index());
    records::PageRecord(page->Record().data()).SetPageId(id);
    m_created.push_back(page->Index());
    if (m_firstPage < 0)
        m_firstPage = page->Index();
    ++m_pagesOfFile;
    // One step is reported per page made.
    if (m_progress)
        m_progress(0, 0, kPhaseImportStep);
    return page;
}

void TRtfImp::FlushPrevious()
{
    // A page's text is written only once the next page is known, because ClosePage may still
    // append a forward "continue..." link to it.
    if (m_previous)
        m_previous->SetText(m_previousText);
    m_previous = nullptr;
    m_previousText.clear();
}

void TRtfImp::FlushIndex()
{
    if (m_index)
        m_index->SetText(m_indexText);
}

void TRtfImp::AddSeparatePage(std::string&& markup)
{
    if (m_clipboard)
        return;
    // Past the page limit, the markup is appended to the last page. With no last page, MakePage
    // returns null and the markup is lost.
    if (m_created.size() >= MaxPages && m_previous)
        m_previousText += markup;
    else
        MakePage(std::move(markup));
}

void TRtfImp::ClosePage(RtfPageText&& page)
{
    if (m_clipboard || !m_settings.read.split) {
        m_joined += page.markup;
        m_paragraphs += page.paragraphs;
        return;
    }
    // A document's end adds no empty page; a document with no text at all
    // still gives one.
    if (page.end == RtfPageEnd::End && page.markup.empty() && m_pagesOfFile > 0)
        return;
    // With headings, the index page is created on the first page closed, and is shown first by
    // PageToShow.
    const bool byHeadings = m_settings.read.splitByHeadings;
    if (byHeadings && !m_index) {
        m_index = MakePage(std::string(kIndexStart));
        m_indexText = kIndexStart;
        if (m_index && m_indexShown < 0)
            m_indexShown = m_index->Index();
    }
    std::string text;
    text.swap(page.markup);
    if (!StartsWithParagraph(text))
        text.insert(0, kParagraph);
    // Links between pages are added only when not splitting by headings and when the previous page
    // ended at a break or the paragraph limit (set at the end of this method).
    const bool continued = !byHeadings && m_continue && m_previous;
    // The new page begins with a link back to the previous one.
    if (continued)
        text.insert(0, std::string(kParagraph) + PageLink(m_previous->Index(), "...continue") + std::string(kParagraph));
    // A page cut at a heading ends with a link to the index.
    if (byHeadings && page.end == RtfPageEnd::Heading && m_index)
        text += std::string(kParagraph) + PageLink(m_index->Index(), "Contents") + std::string(kParagraph);
    TUVAtesto* made = MakePage(text);
    // At the page limit, the text joins the previous page rather than being lost, unless there is
    // none.
    if (!made) {
        if (m_previous)
            m_previousText += text;
        return;
    }
    // The first body page is kept for PageToShow when there is no index.
    if (m_firstBodyPage < 0)
        m_firstBodyPage = made->Index();
    // The previous page gets a forward link to the new one before FlushPrevious writes it out.
    if (continued)
        m_previousText += std::string(kParagraph) + std::string(kParagraph) + PageLink(made->Index(), "continue...") +
                          std::string(kParagraph);
    // Must run before m_previous is replaced; otherwise the previous page's text, including the
    // link just added, would never be written.
    FlushPrevious();
    // Each heading adds an index line indented with ". " per level below the first: level 3 gives
    // ". . " before the link.
    if (byHeadings && page.headingLevel > 0 && m_index) {
        m_indexText += std::string(kParagraph);
        for (int i = 1; i < page.headingLevel; ++i)
            m_indexText += ". ";
        m_indexText += PageLink(made->Index(), EscapedText(page.headingText)) + std::string(kParagraph);
    }
    m_previous = made;
    m_previousText = std::move(text);
    // Breaks and paragraph limits continue text across pages; a heading or the document end does
    // not.
    m_continue = page.end == RtfPageEnd::Break || page.end == RtfPageEnd::ParagraphLimit;
}

void TRtfImp::Progress(std::size_t done, std::size_t total)
{
    // Reported only in clipboard mode. For example, 50 done of 200 gives 25.
    if (m_clipboard && m_progress && total > 0)
        m_progress(static_cast<int>(done * 100 / total), 100, kPhaseImportPercent);
}

// ---------------------------------------------------------------------------
// Objects

std::string TRtfImp::Adopt(std::unique_ptr<TUVAoggetto> object)
{
    // MaxObjects counts tables, comments and picture placements together. At the limit, an empty
    // tag is returned and nothing is kept.
    if (m_objectCount >= MaxObjects)
        return {};
    ++m_objectCount;
    if (m_clipboard) {
        m_objects.push_back(std::move(object));
        // In clipboard mode the object is kept locally and referenced by "<$FF" plus its position.
        // WriteClipboardStream writes the objects in that order.
        return "<$FF" + Hex6(static_cast<std::uint32_t>(m_objects.size() - 1)) + ">";
    }
    TUVAoggetto* registered = m_doc.Register(std::move(object));
    // Otherwise the object is registered in the document, and a failed registration gives an empty
    // tag.
    return registered ? RefTag(registered->GetRef()) : std::string();
}

TUVAoggetto* TRtfImp::Embedded(int handle) const
{
    // In clipboard mode a handle is a position in m_objects; otherwise it is a table's index in
    // the document.
    if (m_clipboard)
        return handle >= 0 && static_cast<std::size_t>(handle) < m_objects.size() ? m_objects[static_cast<std::size_t>(handle)].get()
                                                                                   : nullptr;
    return m_doc.GetObject(tabellaHtml, handle);
}

std::string TRtfImp::NewTable(int& handle)
{
    std::unique_ptr<TUVAoggetto> table = TUVAoggetto::CreateCleared(&m_doc, tabellaHtml);
    table->MarkInUse();
    table->SetU8(records::TableRecord::kRows, 0);
    table->SetU8(records::TableRecord::kColumns, 0);
    // The raw pointer is taken before ownership moves into Adopt.
    TUVAoggetto* raw = table.get();
    std::string tag = Adopt(std::move(table));
    // An empty tag means Adopt refused the table, so the handle is -1 and FinishTable will find
    // nothing.
    if (tag.empty())
        handle = -1;
    else
        handle = m_clipboard ? static_cast<int>(m_objects.size() - 1) : raw->Index();
    return tag;
}

void TRtfImp::FinishTable(int handle, const RtfTableData& data)
{
    TUVAoggetto* table = Embedded(handle);
    if (!table)
        return;
    records::TableRecord rec(table->Record().data());
    // Columns are capped at the record's maximum, and rows are clamped to 255 to fit one byte.
    const auto columns = std::min<std::size_t>(data.widths.size(), records::TableRecord::kMaxColumns);
    table->SetU8(records::TableRecord::kRows, static_cast<std::uint8_t>(std::clamp(data.rows, 0, 255)));
    table->SetU8(records::TableRecord::kColumns, static_cast<std::uint8_t>(columns));
    for (std::size_t c = 0; c < columns; ++c) {
        rec.SetColumnKind(c, 1);
        // Widths are clamped to 1..32767.
        rec.SetColumnWidth(c, Size16(data.widths[c]));
    }
    // Each background is appended as a 32-bit value, in the order given, as the table's content
    // bytes.
    ByteWriter w;
    for (const std::int32_t bg : data.backgrounds)
        w.I32(bg);
    table->SetContentBytes(std::move(w.Data()));
    rec.SetCellFormat(2);
}

std::vector<std::uint8_t> TRtfImp::PlaceableHeader(int width, int height)
{
    ByteWriter w;
    // Writes 20 bytes: a 32-bit value, a handle, four box coordinates, units per inch and a
    // reserved field.
    w.U32(0x9AC6CDD7u);
    w.U16(0);                                  // handle
    w.I16(0);                                  // box left, top, right, bottom
    w.I16(0);
    w.I16(Size16(width));
    w.I16(Size16(height));
    w.U16(96);                                 // units per inch
    w.U32(0);                                  // reserved
    std::uint16_t sum = 0;
    // XORs the ten 16-bit words, each read low byte first, and appends the result as an 11th word,
    // making 22 bytes in all.
    for (std::size_t i = 0; i < 20; i += 2)
        sum ^= static_cast<std::uint16_t>(w.Data()[i] | (w.Data()[i + 1] << 8));
    w.U16(sum);
    return std::move(w.Data());
}

std::string TRtfImp::AddPicture(RtfPictureData&& d)
{
    if (m_objectCount >= MaxObjects)
        return {};
    // The counter advances for every picture, even one that ends up with no image, so "Img"
    // numbers can skip.
    const int n = ++m_pictureCount;
    // Sizes: twips become pixels; a missing picture size counts as 1000
    // twips, a missing goal as the picture size.
    const int picW = Pixels(d.width >= 1 ? d.width : kMissingPictureSize);
    // 1440 twips at 96 ppi give 96 px. A missing size counts as 1000 twips, which gives 67.
    const int picH = Pixels(d.height >= 1 ? d.height : kMissingPictureSize);
    // A goal size, when given, sets the shown size instead of the picture size.
    int shownW = d.goalWidth >= 1 ? Pixels(d.goalWidth) : picW;
    int shownH = d.goalHeight >= 1 ? Pixels(d.goalHeight) : picH;
    // Scales are percentages: 96 px at scale 50 gives 48.
    shownW = static_cast<int>(static_cast<long long>(shownW) * d.scaleX / 100);
    shownH = static_cast<int>(static_cast<long long>(shownH) * d.scaleY / 100);
    int pixelW = shownW, pixelH = shownH;

    std::vector<std::uint8_t> bytes;
    std::string file;
    bool gif = false;
    std::string error;
    switch (d.format) {
    case RtfPictureFormat::Png:
    case RtfPictureFormat::Jpeg: {
        TUVApicture picture;
        if (!DecodePicture(d.bytes, picture, error) || picture.Frames().empty())
            break;
        // The decoded raster size replaces the twip-derived size. The shown size is recomputed
        // from it only where no goal was given.
        pixelW = picture.Width();
        pixelH = picture.Height();
        if (d.goalWidth < 1)
            shownW = static_cast<int>(static_cast<long long>(pixelW) * d.scaleX / 100);
        if (d.goalHeight < 1)
            shownH = static_cast<int>(static_cast<long long>(pixelH) * d.scaleY / 100);
        // If GIF encoding fails, the original bytes are kept as below.
        if (m_settings.picturesToGif && EncodeGif(picture, bytes, error)) {
            file = "p.gif";
            gif = true;
            // A converted picture is never shown larger than its pixel size.
            shownW = std::min(shownW, pixelW);
            shownH = std::min(shownH, pixelH);
        } else {
            bytes = std::move(d.bytes);
            file = d.format == RtfPictureFormat::Png ? "p.png" : "p.jpg";
        }
        break;
    }
    case RtfPictureFormat::Wmf:
        // WMF data under 18 bytes gives no image.
        if (d.bytes.size() < 18)
            break;
        // WMF pictures with bitmap data are not shown larger than the picture size.
        if (d.bitmap) {
            shownW = std::min(shownW, picW);
            shownH = std::min(shownH, picH);
        }
        pixelW = shownW;
        pixelH = shownH;
        // Data that already begins with the four bytes PlaceableHeader writes first is kept as it
        // is.
        if (d.bytes.size() >= 4 && d.bytes[0] == 0xD7 && d.bytes[1] == 0xCD && d.bytes[2] == 0xC6 && d.bytes[3] == 0x9A) {
            bytes = std::move(d.bytes);
        } else {
            // Otherwise a header sized to the shown size is put in front of the data.
            bytes = PlaceableHeader(shownW, shownH);
            bytes.insert(bytes.end(), d.bytes.begin(), d.bytes.end());
        }
        file = "p.wmf";
        break;
    case RtfPictureFormat::Emf:
        // EMF data under 88 bytes gives no image.
        if (d.bytes.size() < 88)
            break;
        pixelW = shownW;
        pixelH = shownH;
        bytes = std::move(d.bytes);
        file = "p.emf";
        break;
    case RtfPictureFormat::None:
        break;
    }

    TUVAoggetto* image = nullptr;
    int imageIndex = -1;
    // Without image bytes, no image object is made, but a placement is still made with image index
    // -1.
    if (!bytes.empty()) {
        std::unique_ptr<TUVAoggetto> fresh = TUVAoggetto::CreateCleared(&m_doc, immagine);
        fresh->SetFileName(file);
        fresh->SetName("Img" + std::to_string(n));
        fresh->SetSubKind(gif ? records::ImageRecord::kGif : records::ImageRecord::kOtherPicture);
        fresh->SetI32(records::ImageRecord::kTransparency, kOpaque);
        fresh->SetI32(records::ImageRecord::kContentLength, static_cast<std::int32_t>(bytes.size()));
        fresh->SetI16(records::ImageRecord::kWidth, Size16(pixelW));
        fresh->SetI16(records::ImageRecord::kHeight, Size16(pixelH));
        fresh->SetContentBytes(std::move(bytes));
        // Clipboard images are indexed by their position in m_pictures.
        if (m_clipboard) {
            fresh->SetIndex(static_cast<int>(m_pictures.size()));
            imageIndex = fresh->Index();
            image = fresh.get();
            m_pictures.push_back(std::move(fresh));
        } else if (TUVAoggetto* same = m_doc.FindEqual(*fresh)) {
            image = same;
            imageIndex = same->Index();
        } else {
            image = m_doc.Register(std::move(fresh));
            imageIndex = image ? image->Index() : -1;
        }
    }

    std::unique_ptr<TUVAoggetto> placement = TUVAoggetto::CreateCleared(&m_doc, immagineNew);
    placement->MarkInUse();
    records::PlacementRecord rec(placement->Record().data());
    rec.SetImage(imageIndex);
    // The placement carries the image's name only when the document's AutoAlt is set.
    rec.SetName(image && m_doc.AutoAlt ? image->GetName().substr(0, records::PlacementRecord::kNameCap) : std::string());
    placement->SetI16(records::PlacementRecord::kNaturalWidth, Size16(pixelW));
    placement->SetI16(records::PlacementRecord::kNaturalHeight, Size16(pixelH));
    placement->SetI16(records::PlacementRecord::kWidth, Size16(shownW));
    placement->SetI16(records::PlacementRecord::kHeight, Size16(shownH));
    return Adopt(std::move(placement));
}

std::string TRtfImp::AddComment(const std::string& text)
{
    std::unique_ptr<TUVAoggetto> comment = TUVAoggetto::CreateCleared(&m_doc, shortObj);
    comment->MarkInUse();
    comment->SetSubKind(records::ShortObjectRecord::kText);
    comment->SetContentBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
    return Adopt(std::move(comment));
}

// ---------------------------------------------------------------------------
// Clipboard

void TRtfImp::WriteClipboardStream(std::string_view rtf, std::string& out)
{
    // Cleared here as well because ImportData adds to m_joined. m_paragraphs is reset only here.
    m_joined.clear();
    m_paragraphs = 0;
    ByteWriter w;
    // The stream is laid out as two 32-bit leading values, the pictures, the objects, the
    // paragraph count, the text, and a closing zero byte.
    w.I32(1);
    w.I32(0);
    if (!ImportData(rtf)) {
        // For data that is not RTF: zero pictures, zero objects and one paragraph holding only a
        // paragraph tag.
        w.I32(0);
        w.I32(0);
        w.I32(1);
        w.Text(kParagraph);
        w.U8(0);
        out.assign(w.Data().begin(), w.Data().end());
        return;
    }
    std::string text;
    text.swap(m_joined);
    // Adding the opening tag adds a paragraph, so the count is raised to match.
    if (!StartsWithParagraph(text)) {
        text.insert(0, kParagraph);
        ++m_paragraphs;
    }
    // Each picture is written with its kind before its saved bytes.
    w.I32(static_cast<std::int32_t>(m_pictures.size()));
    for (const auto& p : m_pictures) {
        w.I32(immagine);
        w.Bytes(p->SaveToStream());
    }
    w.I32(static_cast<std::int32_t>(m_objects.size()));
    // Each object is written with its kind and its position, the number used in its "<$FF" tag.
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        w.I32(m_objects[i]->Kind());
        w.I32(static_cast<std::int32_t>(i));
        w.Bytes(m_objects[i]->SaveToStream());
    }
    // The count is summed from each page's paragraphs in ClosePage.
    w.I32(m_paragraphs);
    w.Text(text);
    w.U8(0);
    out.assign(w.Data().begin(), w.Data().end());
}

} // namespace quor
