// RtfReaderFuzz.cpp: arbitrary bytes through the RTF reader, as files (split
// by breaks, paragraph counts or headings) and as clipboard data. Every page
// made must be clean markup: no control character but its final NUL, and
// exactly rows x columns cell ends for its tables. The pages are then written
// back as RTF and read again; the raw bytes also go through both writers as
// page markup.
#include "core/conversion/rtf/RtfScanner.h"
#include "core/conversion/rtf/TRtfHeader.h"
#include "core/conversion/rtf/TRtfImp.h"
#include "core/conversion/rtf/TUVAtortf.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/TableRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace quor;

std::size_t Count(std::string_view text, std::string_view what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The pages and tables of `doc` keep the markup's rules.
void Check(TUVAset& doc)
{
    std::size_t cells = 0;
    for (int i = 0; i < doc.ObjectCount(tabellaHtml); ++i) {
        const TUVAoggetto* t = doc.GetObject(tabellaHtml, i);
        if (!t || t->IsDeleted())
            continue;
        const records::ConstTableRecord rec(t->Record().data());
        if (rec.Rows() == 0 || rec.Columns() == 0 || rec.Columns() > 50)
            std::abort();
        cells += static_cast<std::size_t>(rec.Rows() * rec.Columns());
    }
    std::size_t ends = 0;
    for (int i = 0; i < doc.ObjectCount(testoHtml); ++i) {
        TUVAtesto* page = doc.GetPage(i);
        if (!page || page->IsDeleted())
            continue;
        const std::string text = page->Text();
        if (text.empty() || text.back() != '\0' || !text.starts_with("<Z"))
            std::abort();
        for (std::size_t k = 0; k + 1 < text.size(); ++k)
            if (static_cast<unsigned char>(text[k]) < 0x20)
                std::abort();
        ends += Count(text, "<T>");
    }
    if (ends != cells)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::string input = TRtfHeader::IsRtf(raw) ? std::string(raw) : "{\\rtf1 " + std::string(raw);
    const std::uint8_t options = size > 0 ? data[size - 1] : 0;

    TUVAset doc;
    doc.NewDocument();
    RtfImportSettings settings;
    settings.read.split = (options & 1) != 0;
    settings.read.splitByHeadings = (options & 2) != 0;
    settings.read.maxParagraphs = 1 + (options >> 4);
    settings.read.maxHeadingLevel = 1 + ((options >> 2) & 3);
    settings.commonIndex = (options & 8) != 0;
    {
        TRtfImp imp(doc, settings, nullptr, false);
        imp.ImportData(input);
        imp.ImportData(input);   // a second file: styles and pictures met again
        imp.Finish();
    }
    Check(doc);

    // The clipboard form.
    TUVAtortf rtf;
    rtf.LinkedUVAset = &doc;
    std::string stream;
    rtf.ConvertToMarkup(input, stream, false, 0);
    if (stream.size() < 21 || stream.back() != '\0')
        std::abort();

    // The bytes as markup, against the objects the import made.
    TUVAtoTxt txt;
    txt.LinkedUVAset = &doc;
    {
        std::string out;
        rtf.ConvertSelection(raw, out);
        if (out.empty() || out.back() != '\0')
            std::abort();
        txt.ConvertSelection(raw, out);
    }

    // Written back and read again.
    for (int i = 0; i < doc.ObjectCount(testoHtml) && i < 8; ++i) {
        const std::string text = doc.GetPage(i)->Text();
        std::string out;
        rtf.ConvertSelection(text, out);
        if (out.empty() || out.back() != '\0' || !out.starts_with("{\\rtf1"))
            std::abort();
        txt.ConvertSelection(text, out);
        TUVAset again;
        again.NewDocument();
        TRtfImp imp(again, RtfImportSettings{}, nullptr, false);
        if (!imp.ImportData(out.substr(0, out.size())))
            continue;
        imp.Finish();
        Check(again);
    }
    return 0;
}
