// PrintFixture.h: a canvas that records what printing draws, sheet by sheet,
// and a small hypertext builder for print tests.
#pragma once

#include "core/base/RecordingMessages.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/TableRecord.h"
#include "core/printing/IPrintCanvas.h"
#include "core/printing/PrintJob.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace quor::printtest {

// One recorded text run, tagged with the sheet it was drawn on; -1 means drawn before any
// NewSheet.
struct DrawnText {
    int sheet = -1;
    int x = 0;
    int baseline = 0;
    std::string text;
    FontSpec font;
};

// A picture's full destination and the clip in force when it was drawn; together they give the
// part that showed.
struct DrawnPicture {
    int sheet = -1;
    PrintRect dest;
    PrintRect clip;
};

struct DrawnFill {
    int sheet = -1;
    PrintRect rect;
    std::int32_t colour = 0;
};

// Sheets of `width` x `height` printer pixels at 96 pixels per inch (as the
// pages' own pixels), measured with FixedMetrics: every character 10 wide,
// lines 16 high.
class RecordingCanvas : public IPrintCanvas {
public:
    // Width and height are the sheet's size in printer pixels; the clip is made whole on each
    // NewSheet.
    RecordingCanvas(int width, int height) : m_width(width), m_height(height) {}

    const IFontMetrics& Metrics() const override { return m_metrics; }
    SheetInfo Sheet() const override
    {
        SheetInfo s;
        s.widthPixels = m_width;
        s.heightPixels = m_height;
        // Hundredths of a millimetre at 96 pixels per inch: 800 pixels give 800 * 2540 / 96 =
        // 21166, rounded down.
        s.widthHundredths = m_width * 2540 / 96;
        s.heightHundredths = m_height * 2540 / 96;
        // Every side's printer minimum comes from minMargin, 0 unless a test sets it.
        s.minLeft = minMargin;
        s.minTop = minMargin;
        s.minRight = minMargin;
        s.minBottom = minMargin;
        return s;
    }
    // Records the title and counts the job; it never fails.
    bool BeginJob(std::string_view t) override
    {
        title = std::string(t);
        ++jobs;
        return true;
    }
    void NewSheet() override
    {
        // The current sheet is sheets - 1, so draws after the first NewSheet land on sheet 0.
        ++sheets;
        // Each new sheet drops any clip left from the last one.
        m_clip = PrintRect{0, 0, m_width, m_height};
    }
    bool EndJob() override
    {
        ++ended;
        return true;
    }
    void SetClip(const PrintRect& clip) override { m_clip = clip; }
    void ClearClip() override { m_clip = PrintRect{0, 0, m_width, m_height}; }
    void FillRect(const PrintRect& rect, std::int32_t colour) override
    {
        // Fills are tagged with the current sheet.
        fills.push_back(DrawnFill{sheets - 1, rect, colour});
    }
    void TilePicture(const TUVApicture&, const PrintRect& area, int, int, int, int) override
    {
        // Tiles reuse DrawnFill with colour 0; tests check only their sheet and area.
        tiles.push_back(DrawnFill{sheets - 1, area, 0});
    }
    void DrawPicture(const TUVApicture&, const PrintRect& dest) override
    {
        // Keeping the clip lets a test work out which band of a taller picture each sheet showed.
        pictures.push_back(DrawnPicture{sheets - 1, dest, m_clip});
    }
    void DrawText(const PrintTextRun& run) override
    {
        texts.push_back(DrawnText{sheets - 1, run.x, run.baseline, std::string(run.text), run.font});
        // Text is drawn only inside the sheet's window.
        EXPECT_GE(run.baseline, m_clip.y) << run.text;
        EXPECT_LE(run.baseline, m_clip.Bottom() + 4) << run.text;
    }
    void DrawMarker(const PrintMarker& marker) override { markers.push_back(marker); }

    // All text of one sheet (or of every sheet for -1), runs joined in order.
    std::string TextOf(int sheet = -1) const
    {
        std::string out;
        for (const auto& t : texts)
            if (sheet < 0 || t.sheet == sheet)
                out += t.text;
        return out;
    }

    // Public recorders the tests read after a print; sheets, jobs and ended only count calls.
    int minMargin = 0;
    std::string title;
    int jobs = 0;
    int sheets = 0;
    int ended = 0;
    std::vector<DrawnText> texts;
    std::vector<DrawnPicture> pictures;
    std::vector<DrawnFill> fills;
    std::vector<DrawnFill> tiles;
    std::vector<PrintMarker> markers;

private:
    int m_width;
    int m_height;
    PrintRect m_clip;
    FixedMetrics m_metrics{10, 12, 4};
};

// A 1 x 1 GIF picture.
inline std::vector<std::uint8_t> TinyGif()
{
    static const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                         0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00,
                                         0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
                                         0x44, 0x01, 0x00, 0x3B};
    return std::vector<std::uint8_t>(std::begin(kGif), std::end(kGif));
}

class PrintDoc {
public:
    // The recorder is attached first so the new document reports into it.
    PrintDoc()
    {
        doc.SetMessages(&messages);
        doc.NewDocument();
    }

    // Objects are created cleared and marked in use; a negative subKind keeps the created object's
    // own. The returned pointer belongs to the document.
    TUVAoggetto* Add(int kind, int subKind = -1)
    {
        auto obj = TUVAoggetto::CreateCleared(&doc, kind);
        obj->MarkInUse();
        if (subKind >= 0)
            obj->SetSubKind(subKind);
        return doc.Register(std::move(obj));
    }
    // A text page holding the markup. Header and footer fields are set to -2; a test that wants
    // them writes page indexes there instead.
    TUVAtesto* Page(const std::string& markup, const std::string& title = "Page")
    {
        auto* page = static_cast<TUVAtesto*>(Add(testoHtml));
        page->SetText(markup);
        page->SetTitle(title);
        page->SetI32(page::kHeaderPage, -2);
        page->SetI32(page::kFooterPage, -2);
        return page;
    }
    // Object reference markup: two hex digits of kind and six of index, so kind 0x1a and index 5
    // give "<$1a000005>", eleven characters within the 16-byte buffer.
    static std::string Ref(int kind, int index)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "<$%02x%06x>", kind, index);
        return buf;
    }
    TUVAoggetto* Picture()
    {
        TUVAoggetto* pic = Add(immagine, 0);
        pic->SetFileName("dot.gif");
        pic->SetI16(85, 1);
        pic->SetI16(87, 1);
        // The picture's content is the tiny GIF's bytes.
        pic->SetContentBytes(TinyGif());
        return pic;
    }
    // A placement shown `w` x `h` pixels; `picture` null for none.
    TUVAoggetto* Placement(TUVAoggetto* picture, int w, int h)
    {
        TUVAoggetto* p = Add(immagineNew, 1);
        // Field 0 holds the picture's index, or -1 when none is given.
        p->SetI32(0, picture ? picture->Index() : -1);
        p->SetI32(5, -1);
        p->SetI32(9, -1);
        p->SetU8(13, 4);
        p->SetI16(15, 1);
        p->SetI16(17, 1);
        // Width and height are narrowed to 16 bits, so only sizes up to 32767 keep their value.
        p->SetI16(19, static_cast<std::int16_t>(w));
        p->SetI16(21, static_cast<std::int16_t>(h));
        p->SetU8(23, 0);
        // Thirty fields, 16 bytes apart from offset 73, are set to -1.
        for (std::size_t z = 0; z < 30; ++z)
            p->SetI32(73 + 16 * z, -1);
        return p;
    }
    // A rows x cols table, percent mode 100, columns sharing the width evenly.
    TUVAoggetto* Table(int rows, int cols, int spacing = 0, int padding = 0)
    {
        TUVAoggetto* table = Add(tabellaHtml, 2);
        records::TableRecord tr(table->Record().data());
        tr.SetWidthMode(1);
        table->SetU8(89, 100);
        table->SetU8(90, static_cast<std::uint8_t>(padding));
        table->SetU8(91, static_cast<std::uint8_t>(spacing));
        table->SetU8(92, 0);
        // Rows and columns are stored in single bytes, so counts above 255 wrap.
        table->SetU8(93, static_cast<std::uint8_t>(rows));
        table->SetU8(94, static_cast<std::uint8_t>(cols));
        table->SetU8(96, 0);
        table->SetI32(207, -1);
        for (int c = 0; c < cols; ++c) {
            tr.SetColumnKind(static_cast<std::size_t>(c), 0);
            // Integer division: two columns get 50 each, three get 33 each, 99 in all.
            tr.SetColumnWidth(static_cast<std::size_t>(c), 100 / cols);
        }
        table->FreeContent();
        return table;
    }

    // Declared before doc, so the recorder is built first and destroyed last, outliving the
    // document that points at it.
    RecordingMessages messages;
    TUVAset doc;
};

// Numbered one-line paragraphs "L000 " ... as markup.
inline std::string NumberedLines(int count, const std::string& prefix = "L")
{
    std::string m;
    char buf[32];
    for (int i = 0; i < count; ++i) {
        // Each paragraph ends in a space, so printed runs read "L000 " with the space kept.
        std::snprintf(buf, sizeof buf, "<Z S0 >%s%03d ", prefix.c_str(), i);
        m += buf;
    }
    return m;
}

} // namespace quor::printtest
