// TUVAtoTxt.cpp: plain-text export, text-file import and clipboard text.
#include "core/conversion/text/TUVAtoTxt.h"

#include "core/base/ByteWriter.h"
#include "core/base/Cp1252.h"
#include "core/conversion/text/ImportPageMaker.h"
#include "core/conversion/text/PlainTextWriter.h"
#include "core/conversion/text/ReplacingFile.h"
#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/styles/ParagraphStyle.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/file/ReadWholeFile.h"
#include "core/model/records/ShortObjectRecord.h"
#include "core/markup/MarkupEntities.h"

#include <array>
#include <memory>

namespace quor {

namespace {

// Each imported line becomes a paragraph of style 0 holding the escaped text.
constexpr std::string_view kEmptyParagraph = "<Z S0 >";

// Template-field markers and the short-object sub-kind each stands for.
struct FieldMarkerKind {
    std::string_view text;   // after the "!"
    int subKind;
};
// ConvertToMarkup matches these after a "!". Each text is five characters, so a marker with its
// "!" takes six, and the value starts at i + 6.
constexpr std::array<FieldMarkerKind, 8> kFieldMarkers = {{
    {"RefI:", records::ShortObjectRecord::kImageField},
    {"RefL:", records::ShortObjectRecord::kPageField},
    {"RefP:", records::ShortObjectRecord::kPageTextField},
    {"RefF:", records::ShortObjectRecord::kMasterField},
    {"RefX:", records::ShortObjectRecord::kXSize},
    {"RefY:", records::ShortObjectRecord::kYSize},
    {"ReCF:", records::ShortObjectRecord::kFile},
    {"ReCP:", records::ShortObjectRecord::kParameter},
}};

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view bytes, bool& hasMultiByte)
{
    hasMultiByte = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t min;
        char32_t u;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, u = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, u = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, u = lead & 0x07;
        } else {
            return false;
        }
        // A lead byte whose continuation bytes would run past the end makes the text not UTF-8.
        if (i + static_cast<std::size_t>(extra) >= bytes.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((cont & 0xC0) != 0x80)
                return false;
            u = (u << 6) | (cont & 0x3F);
        }
        // Overlong forms (below min), values past U+10FFFF and surrogate code points are all
        // rejected.
        if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
            return false;
        // hasMultiByte tells pure ASCII, which DecodeTextFile leaves untouched, from real UTF-8.
        hasMultiByte = true;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string Utf16LeToCp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() / 2);
    // Code units are read in pairs of bytes, low byte first; an odd final byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t u = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        // A high surrogate followed by a low one is joined into one code point. Otherwise the unit
        // is converted on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        out += static_cast<char>(UnicodeToCp1252(u, '?'));
    }
    return out;
}

void AppendHex6(std::string& out, std::uint32_t n)
{
    // Exactly six lowercase digits, the top first: 26 gives "00001a". Any bits above the low 24
    // are not written.
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = 20; shift >= 0; shift -= 4)
        out += kDigits[(n >> shift) & 0xF];
}

} // namespace

TUVAtoTxt::TUVAtoTxt() = default;
TUVAtoTxt::~TUVAtoTxt() = default;

TUVAoggetto* TUVAtoTxt::Lookup(std::uint32_t value)
{
    // The top byte chooses where the object is found: a local link of the current page, a
    // working-copy object through RegistryLookup, or the linked document by its full reference.
    // The low bits are the index.
    const int top = static_cast<int>(value >> 24);
    const int index = static_cast<int>(value & kIndexMask);
    if (top == kLocalLinkKind) {
        TUVAtesto* page = CurrentPage();
        // A local link needs a current page, which WriteFile sets. An index past LocalLinks gives
        // nullptr.
        if (!page || index >= static_cast<int>(page->LocalLinks.size()))
            return nullptr;
        return page->LocalLinks[static_cast<std::size_t>(index)].get();
    }
    if (top == kLocalObjectKind)
        return RegistryLookup ? RegistryLookup(index) : nullptr;
    return LinkedUVAset ? LinkedUVAset->GetObjectByRef(static_cast<ObjectRef>(value)) : nullptr;
}

std::string TUVAtoTxt::PlainText(std::string_view markup)
{
    std::string out;
    PlainTextWriter writer([this](std::uint32_t v) { return Lookup(v); });
    writer.Write(markup, out);
    return out;
}

bool TUVAtoTxt::ConvertSelection(std::string_view markup, std::string& out)
{
    SetClipboardMode(true);
    out = PlainText(markup);
    // The clipboard text ends with a NUL byte.
    out += '\0';
    return true;
}

bool TUVAtoTxt::WriteFile(const std::vector<int>& pages, bool progress)
{
    // The list is cleared first, so a failed export reports no written file.
    m_written.clear();
    TUVAset* doc = LinkedUVAset;
    if (!doc || RefusedTarget(ExportFileName))
        return false;
    ReplacingFile file(ExportFileName);
    bool ok = file.Open();
    const int count = static_cast<int>(pages.size());
    bool firstPage = true;
    for (int pos = 0; ok && pos < count; ++pos) {
        TUVAtesto* page = doc->GetPage(pages[static_cast<std::size_t>(pos)]);
        // Missing and deleted pages are skipped, but progress still counts them.
        if (page && !page->IsDeleted()) {
            UpgradeLegacyPageText(*page);
            // Local-link tags are resolved against the page being written; the current page is
            // cleared after the loop.
            SetCurrentPage(page);
            // Pages are separated by a line end, so the last line of one page
            // and the first of the next never run together.
            std::string text = firstPage ? std::string() : std::string("\r\n");
            text += PlainText(page->Text());
            ok = file.Write(text);
            firstPage = false;
        }
        if (progress)
            ReportProgress(pos, count, kPhasePages);
    }
    SetCurrentPage(nullptr);
    if (ok)
        ok = file.Commit();
    if (!ok) {
        // When Commit has already failed, its own cleanup has run, and Abandon only discards a
        // file that is still open.
        file.Abandon();
        doc->Messages().Error(std::string(kErrorWritingFile) + FileNameInMessage(ExportFileName));
        return false;
    }
    m_written.push_back(ExportFileName);
    return true;
}

bool TUVAtoTxt::ExportPages(const std::vector<int>& pages)
{
    SetClipboardMode(false);
    return WriteFile(pages, true);
}

bool TUVAtoTxt::ExportPage(int pageIndex)
{
    SetClipboardMode(false);
    // A single page is written without progress reports.
    return WriteFile({pageIndex}, false);
}

void TUVAtoTxt::AppendEscapedLine(std::string& out, std::string_view line)
{
    for (const char c : line) {
        // A tab becomes eight spaces. Other control characters, including CR and LF, are dropped,
        // and every remaining byte is escaped for markup.
        if (c == '\t')
            out.append(8, ' ');
        else if (static_cast<unsigned char>(c) >= 0x20)
            MarkupEntities::AppendEscaped(out, c);
    }
}

std::string TUVAtoTxt::DecodeTextFile(std::string_view bytes)
{
    // A UTF-8 or UTF-16 little-endian byte order mark decides the decoding, and the mark itself is
    // dropped.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return Utf8ToCp1252(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE"))
        return Utf16LeToCp1252(bytes.substr(2));
    bool multiByte = false;
    // Without a mark, text is taken as UTF-8 only when it is valid UTF-8 and has at least one
    // multi-byte character. Any other bytes are kept as Windows-1252.
    if (IsUtf8(bytes, multiByte) && multiByte)
        return Utf8ToCp1252(bytes);
    return std::string(bytes);
}

std::vector<std::string_view> TUVAtoTxt::SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            // CR, LF and CR LF each end one line, so "a\r\n\r\nb" gives "a", "" and "b".
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Text that ends with a line end adds no empty last line, and empty text gives no lines.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

int TUVAtoTxt::ImportFiles(const std::vector<std::string>& files, bool)
{
    SetClipboardMode(false);
    TUVAset* doc = LinkedUVAset;
    if (!doc)
        return 0;
    ImportPageMaker maker(*doc, ImportBackgroundColour, ImportBackgroundPicture);
    int result = -1;
    std::vector<std::string> problems;
    const int count = static_cast<int>(files.size());
    for (int i = 0; i < count; ++i) {
        const std::string& name = files[static_cast<std::size_t>(i)];
        ReportProgress(i, count, kPhasePages);
        std::string bytes;
        // Each file is read whole and decoded before any markup is built.
        const WholeFileRead read = ReadWholeFile(name, bytes);
        if (read == WholeFileRead::OutOfMemory) {
            doc->Messages().Error(kImportOutOfMemory);
            // A file too big for memory gets its own message at once and is not listed among the
            // problem files.
            continue;
        }
        if (read != WholeFileRead::Ok) {
            problems.push_back(name);
            continue;
        }
        const std::string text = DecodeTextFile(bytes);
        // The raw bytes are released before the markup, roughly as big as the text, is built.
        std::string().swap(bytes);
        std::string markup;
        markup.reserve(text.size() + text.size() / 8);
        for (const std::string_view line : SplitLines(text)) {
            markup += kEmptyParagraph;
            AppendEscapedLine(markup, line);
        }
        // Only an empty file, with no lines at all, reaches this; it still gets one empty
        // paragraph.
        if (!markup.starts_with("<Z S"))
            markup.insert(0, kEmptyParagraph);
        TUVAtesto* page = maker.NewPage(markup);
        // When the page list is full, the file is reported as a problem and the loop tries the
        // next file.
        if (!page) {
            problems.push_back(name);
            continue;
        }
        // The first page created is the one returned; 0 means no page was made.
        if (result < 0)
            result = page->Index();
    }
    if (!problems.empty()) {
        std::string message(kImportProblems);
        for (const auto& p : problems)
            message += p + "\r\n";
        doc->Messages().Warning(message);
    }
    return result < 0 ? 0 : result;
}

int TUVAtoTxt::CodeStyle()
{
    // This is only called in wrapper mode, after ConvertToMarkup has checked that a document is
    // linked.
    TUVAset& doc = *LinkedUVAset;
    // An existing style named "Code" is reused, so repeated pastes share one style.
    if (TUVAoggetto* code = doc.FindStyle("Code"))
        return code->Index();
    std::unique_ptr<TUVAoggetto> style = TUVAoggetto::CreateCleared(&doc, stileParagrafo);
    ParagraphStyle s = ParagraphStyle::Decode(std::span<const std::uint8_t>(style->Record().data(), kStyleRecordSize));
    s.state = 1;
    // Named, so that the next paste into a wrapper finds it again.
    s.name = "Code";
    s.fontName = "Courier New";
    s.fontSize = 10;
    s.Encode(std::span<std::uint8_t>(style->Record().data(), kStyleRecordSize));
    style->MarkInUse();
    TUVAoggetto* registered = doc.Register(std::move(style));
    // If registration fails, style index 0 is used.
    return registered ? registered->Index() : 0;
}

bool TUVAtoTxt::ConvertToMarkup(std::string_view text, std::string& out, bool wrapper, int styleIndex)
{
    out.clear();
    TUVAset* doc = LinkedUVAset;
    // Wrapper mode needs a document to own the new styles and field objects. Plain mode needs
    // none.
    if (wrapper && !doc)
        return false;
    // A wrapper paste uses the "Code" style in place of the caller's style index.
    const int style = wrapper ? CodeStyle() : styleIndex;
    const std::string header = "<Z S" + std::to_string(style) + " >";
    std::vector<std::unique_ptr<TUVAoggetto>> embedded;
    std::string markup;
    const std::vector<std::string_view> lines = SplitLines(text);
    for (const std::string_view line : lines) {
        markup += header;
        // Outside a wrapper, "!" markers stay as plain text.
        if (!wrapper) {
            AppendEscapedLine(markup, line);
            continue;
        }
        std::size_t from = 0;
        std::size_t i = 0;
        while ((i = line.find('!', i)) != std::string_view::npos) {
            const std::string_view rest = line.substr(i + 1);
            const FieldMarkerKind* kind = nullptr;
            for (const auto& k : kFieldMarkers) {
                // The markers' texts do not overlap, so at most one of them matches.
                if (rest.starts_with(k.text))
                    kind = &k;
            }
            std::int32_t value = 0;
            std::string parameter;
            std::size_t end = 0;
            if (kind && kind->subKind == records::ShortObjectRecord::kParameter) {
                // The parameter runs to the next "!", or to the end of the line.
                const std::size_t bang = line.find('!', i + 6);
                parameter = std::string(line.substr(i + 6, bang == std::string_view::npos ? std::string_view::npos : bang - i - 6));
                end = bang == std::string_view::npos ? line.size() : bang + 1;
            } else if (kind) {
                // The other markers need eight hexadecimal digits: "!RefL:0500000a" spans 14
                // characters, so end is i + 14. Fewer digits, or digits that do not parse, leave
                // the text as it is.
                const auto digits = ParseRefHex(line.substr(i + 6, 8));
                if (!digits || line.size() < i + 14)
                    kind = nullptr;
                else
                    value = *digits, end = i + 14;
            }
            // An unmatched "!" stays in the text. It is copied later with the rest of the run,
            // from `from` on.
            if (!kind) {
                ++i;
                continue;
            }
            // The text between the previous marker and this one is escaped, and the field object
            // is then built from the marker.
            AppendEscapedLine(markup, line.substr(from, i - from));
            std::unique_ptr<TUVAoggetto> field = TUVAoggetto::CreateCleared(doc, shortObj);
            field->MarkInUse();
            field->SetSubKind(kind->subKind);
            records::ShortObjectRecord(field->Record().data()).SetValue(value);
            if (kind->subKind == records::ShortObjectRecord::kParameter)
                field->SetContentBytes(std::vector<std::uint8_t>(parameter.begin(), parameter.end()));
            markup += "<$FF";
            // The tag names the field by its position in `embedded`. It is the same number that is
            // written with the object in the stream below, so "<$FF000000>" is the first field.
            AppendHex6(markup, static_cast<std::uint32_t>(embedded.size()));
            markup += '>';
            embedded.push_back(std::move(field));
            from = i = end;
        }
        AppendEscapedLine(markup, line.substr(from));
    }
    int paragraphs = static_cast<int>(lines.size());
    if (lines.empty()) {
        // Empty text still yields one empty paragraph of the chosen style.
        markup = header;
        paragraphs = 1;
    }

    // The stream holds three leading integers, then the number of embedded objects. Each object
    // follows as its kind, its position and its saved bytes. Last come the paragraph count, the
    // markup and two zero bytes.
    ByteWriter w;
    w.I32(1);
    w.I32(0);
    w.I32(0);
    w.I32(static_cast<std::int32_t>(embedded.size()));
    for (std::size_t k = 0; k < embedded.size(); ++k) {
        w.I32(shortObj);
        w.I32(static_cast<std::int32_t>(k));
        w.Bytes(embedded[k]->SaveToStream());
    }
    w.I32(paragraphs);
    w.Text(markup);
    w.U8(0);
    w.U8(0);
    out.assign(w.Data().begin(), w.Data().end());
    return true;
}

} // namespace quor
