// PrintFixture.h: hypertexts for quor print, and readers of what it printed
// (pdftotext's text, pdftoppm's pixels).
#pragma once

#include "ExportHtmlFixture.h"

#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/TUVApicture.h"

#include <fstream>
#include <sstream>

namespace quor::apptest {

// A PPM image (P6) as pdftoppm writes it.
struct Raster {
    int width = 0;
    int height = 0;
    // Rows run top to bottom with three bytes per pixel in R, G, B order; after a successful Read
    // the size is width*height*3, and after a failed one it is empty with width and height 0.
    std::vector<std::uint8_t> rgb;

    // Packs the pixel at column x, row y into 0xRRGGBB without a bounds check, so x must lie in
    // [0,width) and y in [0,height); for example, with width 10, pixel (3, 2) starts at byte
    // (2*10+3)*3 = 69.
    std::uint32_t At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
    }
    // A loose test that tolerates anti-aliased edges: red must be above 200 and green and blue
    // below 80, so 0xE01010 counts as red but 0xC80000 does not, because 200 is not above 200.
    bool IsRed(int x, int y) const
    {
        const std::uint32_t c = At(x, y);
        return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80;
    }

    // Reads magic, width, height and maximum value as whitespace-separated tokens. Any header
    // other than P6 with positive sizes yields an empty Raster, so callers should check width
    // before calling At.
    static Raster Read(const fs::path& file)
    {
        Raster r;
        std::ifstream in(file, std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> r.width >> r.height >> maxValue;
        // Consumes the single whitespace byte that ends the header, so the pixel bytes start at
        // the next read.
        in.get();
        if (magic != "P6" || r.width <= 0 || r.height <= 0)
            return Raster{};
        r.rgb.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 3);
        // The vector was zero-filled by resize, so any bytes a short file fails to supply read
        // back as black.
        in.read(reinterpret_cast<char*>(r.rgb.data()), static_cast<std::streamsize>(r.rgb.size()));
        return r;
    }
};

// Builds hypertexts from the RichHypertext helpers (Add, Placement, Page) and writes them with
// Save. The print tests then read the printed result through SheetsOf, TokensOf and Raster.
class PrintHypertext : public RichHypertext {
public:
    // A `w` x `h` GIF filled with one colour (0xRRGGBBAA).
    TUVAoggetto* SolidPicture(int w, int h, std::uint32_t rgba, const std::string& name)
    {
        TUVApicture picture(PictureFormat::Gif, w, h, rgba);
        std::vector<std::uint8_t> bytes;
        std::string error;
        // A failed encode is a non-fatal failure, so the picture object is still made with
        // whatever bytes came out.
        EXPECT_TRUE(EncodeGif(picture, bytes, error)) << error;
        // The numbered setters store the picture size in the object's record, and the encoded GIF
        // becomes its content.
        TUVAoggetto* pic = Add(immagine, 0);
        pic->SetFileName(name);
        pic->SetI16(85, static_cast<std::int16_t>(w));
        pic->SetI16(87, static_cast<std::int16_t>(h));
        pic->SetContentBytes(bytes);
        return pic;
    }
    // A placement of `picture` at its natural size, or shown `w` x `h`.
    TUVAoggetto* Shown(TUVAoggetto* picture, int naturalW, int naturalH, int w, int h)
    {
        // Passing the natural size again as w and h shows the picture unscaled.
        TUVAoggetto* p = Placement(picture);
        p->SetI16(15, static_cast<std::int16_t>(naturalW));
        p->SetI16(17, static_cast<std::int16_t>(naturalH));
        p->SetI16(19, static_cast<std::int16_t>(w));
        p->SetI16(21, static_cast<std::int16_t>(h));
        return p;
    }
    // Rows and cols are stored as single bytes, so they must fit in 0..255, and cols must be at
    // least 1 because it divides 100. Widths use integer division, so 3 columns get 33 each,
    // summing to 99.
    TUVAoggetto* Table(int rows, int cols)
    {
        TUVAoggetto* table = Add(tabellaHtml, 2);
        records::TableRecord tr(table->Record().data());
        tr.SetWidthMode(1);
        table->SetU8(89, 100);
        table->SetU8(90, 2);
        table->SetU8(91, 2);
        table->SetU8(92, 1);
        table->SetU8(93, static_cast<std::uint8_t>(rows));
        table->SetU8(94, static_cast<std::uint8_t>(cols));
        table->SetU8(96, 0);
        table->SetI32(207, -1);
        for (int c = 0; c < cols; ++c) {
            tr.SetColumnKind(static_cast<std::size_t>(c), 0);
            tr.SetColumnWidth(static_cast<std::size_t>(c), static_cast<std::int16_t>(100 / cols));
        }
        table->FreeContent();
        return table;
    }
    // Same as Page, with two 32-bit fields of the new page set to -2 afterwards.
    TUVAtesto* PlainPage(const std::string& markup, const std::string& title)
    {
        TUVAtesto* p = Page(markup, title);
        p->SetI32(231, -2);
        p->SetI32(235, -2);
        return p;
    }
    void Save(const fs::path& file)
    {
        // ASSERT_TRUE in a void helper only returns from Save, so the calling test keeps running
        // unless it checks HasFatalFailure. The message is the first recorded error, or empty if
        // there is none.
        ASSERT_TRUE(doc.SaveToFile(file.string(), 2)) << (doc.Errors().empty() ? "" : doc.Errors()[0]);
    }
};

// Prefix plus the index zero-padded to three digits, so ("L", 7) gives "L007"; indexes of 1000 and
// above take four digits, and the 16-byte buffer truncates longer results.
inline std::string Token(const char* prefix, int i)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%03d", prefix, i);
    return buf;
}

// Markup of `count` paragraphs, each holding one token, so ("L", 2) gives "<Z S0 >L000<Z S0
// >L001"; TokensOf later finds which of these landed on which sheet.
inline std::string Lines(const char* prefix, int count)
{
    std::string m;
    for (int i = 0; i < count; ++i)
        m += "<Z S0 >" + Token(prefix, i);
    return m;
}

// The sheets of a PDF as pdftotext reads them (form feeds between sheets).
inline std::vector<std::string> SheetsOf(const fs::path& pdf, const fs::path& dir)
{
    // "-" sends pdftotext's text to standard output, and -layout keeps the page's visual
    // arrangement of the text.
    const RunResult r = RunShell("pdftotext -layout " + Quote(pdf) + " -", dir);
    std::vector<std::string> sheets;
    std::string cur;
    for (char c : r.out) {
        if (c == '\f') {
            sheets.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Text after the last form feed is kept only if it holds something other than spaces and
    // newlines, while every sheet ended by a form feed is kept even when blank, so empty sheets
    // still count.
    if (!cur.empty() && cur.find_first_not_of(" \n") != std::string::npos)
        sheets.push_back(cur);
    return sheets;
}

// Every token "X123" of a text, in order.
inline std::vector<std::string> TokensOf(const std::string& text, char prefix)
{
    std::vector<std::string> out;
    // A token is the prefix followed by exactly three digits and not preceded by a letter or
    // digit; a fourth digit after it is not checked. So "xL001 L002" yields only "L002", and
    // "L0012" yields "L001". After a match the loop skips the token's digits.
    for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
        if (text[i] == prefix && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(text[i + 2])) && std::isdigit(static_cast<unsigned char>(text[i + 3])) &&
            (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            out.push_back(text.substr(i, 4));
            i += 3;
        }
    }
    return out;
}

} // namespace quor::apptest
