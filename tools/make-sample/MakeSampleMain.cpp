// MakeSampleMain.cpp: builds the sample hypertext shown by ./run.sh: a cover
// page linking to the others, a page of formatted text, a page with a picture
// drawn here (two click areas on it) and a small form, a page of links and a
// page with a table, all linked back to the cover.
//
// Usage: quor_make_sample OUT.uva
#include "core/composition/tables/CellBackgrounds.h"
#include "core/model/HeaderLayout.h"
#include "core/composition/objects/ClickAreas.h"
#include "core/model/records/ButtonRecord.h"
#include "core/model/records/FormInputRecord.h"
#include "core/model/records/FormStartRecord.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/links/LinkOperations.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/pictures/TUVApicture.h"
#include "core/model/records/TableRecord.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quor;

namespace {

// A run in a font: colour (RRGGBB as the markup writes it), face, size, style bits.
std::string Run(const char* colour, const char* face, int size, int style)
{
    // Builds an opening Y tag from its parts; for example, Run("000000", "Times New Roman", 12, 0)
    // gives <Y c000000 F"Times New Roman" s12 y0 p0 >. The text page uses style 1 for bold, 2 for
    // italic, 4 for underlined and 3 for its bold italic run.
    return std::string("<Y c") + colour + " F\"" + face + "\" s" + std::to_string(size) + " y" + std::to_string(style) +
           " p0 >";
}

// This is the body font. Runs that change the font are followed by kPlain, so the text after them
// is back in size 12 Times New Roman.
const std::string kPlain = Run("000000", "Times New Roman", 12, 0);

std::string Heading(const std::string& text)
{
    // A heading is its own paragraph tag with A2, the same value the text page uses for its
    // centred paragraph, followed by a bold size 20 Arial run.
    return "<Z S0 A2 >" + Run("800000", "Arial", 20, 1) + text;
}

std::string Para(const std::string& body, const char* header = "<Z S0 >")
{
    // The header defaults to a plain paragraph. The cover passes "<Z S0 N10 >" for its page list,
    // and the text page passes "<Z S0 N6 >" for its numbered list.
    return header + kPlain + body;
}

std::string Link(ObjectRef target, const std::string& text)
{
    // The link text lies between the reference tag of `target` and the closing <%>. Callers add
    // kPlain after it so the text that follows returns to the body font.
    return RefTag(target) + text + "<%>";
}

int AddPage(TUVAset& doc, const std::string& title, const std::string& markup)
{
    // Each page starts cleared, marked in use and holding a placeholder paragraph; SetPage
    // replaces the text once every page has its index. AddPage returns the page index, or -1 when
    // Register gives back no object.
    auto page = std::make_unique<TUVAtesto>(&doc);
    page->Clear();
    page->MarkInUse();
    page->SetTitle(title);
    page->SetText(markup);
    TUVAoggetto* p = doc.Register(std::move(page));
    return p ? p->Index() : -1;
}

void SetPage(TUVAset& doc, int index, const std::string& markup)
{
    // There is no check here, so index must be one returned by AddPage and not -1.
    doc.GetPage(index)->SetText(markup);
}

// A 160 x 100 picture: a sky gradient, a sun and hills.
bool WritePicture(const std::filesystem::path& file)
{
    // The picture starts as a single frame whose pixels are filled below.
    const int w = 160, h = 100;
    TUVApicture pic(PictureFormat::Gif, w, h, 0);
    auto& px = pic.Frames().front().rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The sky gets lighter downwards, from (90, 150, 240) at y 0 to (189, 199, 240) at y
            // 99.
            std::uint8_t r = static_cast<std::uint8_t>(90 + y), g = static_cast<std::uint8_t>(150 + y / 2), b = 240;
            // The sun is the disc of radius 16 around (120, 28), so it ends at y 44.
            const double sun = std::hypot(x - 120.0, y - 28.0);
            if (sun < 16) {
                r = 255; g = 210; b = 40;
            }
            // The hill line swings between y 58 and 82, and the hills are tested after the sun, so
            // they would cover it. Their green grows with depth: 120 + (y - 70) gives 109 at y 59
            // and 149 at y 99.
            const double hill = 70 + 12 * std::sin(x / 18.0);
            if (y > hill) {
                r = 40; g = static_cast<std::uint8_t>(120 + (y - 70)); b = 50;
            }
            // Pixels are RGBA, four bytes each, stored row after row. For example, pixel (x 1, y
            // 2) starts at byte (2 * 160 + 1) * 4 = 1284.
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            px[i] = r; px[i + 1] = g; px[i + 2] = b; px[i + 3] = 255;
        }
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    // An encoding failure is reported and returns false before any file is created. On success,
    // the bytes go to the file that main then hands to AddPicture by its path.
    if (!EncodeGif(pic, bytes, error)) {
        std::fprintf(stderr, "picture: %s\n", error.c_str());
        return false;
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Returns true only if the stream opened and every byte was written.
    return static_cast<bool>(f);
}

// One form object of `kind`, registered; its tag for the page text.
std::string FormObject(TUVAset& doc, int kind, int subKind, const std::string& name, const std::string& value)
{
    using In = records::FormInputRecord;
    using Bt = records::ButtonRecord;
    // CreateCleared gives a cleared object of this kind, and only the record fields each kind
    // needs are written. Inputs get a name and a value, each with its cap, a width of 20 and their
    // option bytes set to 0. Buttons get a name, a caption and -1 for image and link. Other kinds
    // get only the sub kind.
    auto o = TUVAoggetto::CreateCleared(&doc, kind);
    o->MarkInUse();
    o->SetSubKind(subKind);
    if (kind == inputStat) {
        o->SetCounted(In::kName, In::kNameCap, name);
        o->SetCounted(In::kValue, In::kValueCap, value);
        o->SetU8(In::kWidth, 20);
        for (std::size_t off : {In::kColumns, In::kRows, In::kShowValue, In::kChecked, In::kMultiple})
            o->SetU8(off, 0);
    } else if (kind == bottoneCGI) {
        o->SetCounted(Bt::kName, Bt::kNameCap, name);
        o->SetCounted(Bt::kCaption, Bt::kCaptionCap, value);
        o->SetI32(Bt::kImage, -1);
        o->SetI32(Bt::kLink, -1);
    }
    TUVAoggetto* placed = doc.Register(std::move(o));
    // Returns an empty string when Register fails, so that object does not appear in the page
    // text.
    return placed ? RefTag(placed->GetRef()) : std::string();
}

// The start of a form posted to `action`; its tag for the page text.
std::string FormStart(TUVAset& doc, const std::string& action)
{
    using Rec = records::FormStartRecord;
    auto o = TUVAoggetto::CreateCleared(&doc, inizioForm);
    o->MarkInUse();
    o->SetSubKind(Rec::kPost);
    // The action address is written through a FormStartRecord view over the object's record bytes.
    Rec(o->Record().data()).SetAction(action);
    o->SetU8(Rec::kWriteEncoding, 0);
    TUVAoggetto* placed = doc.Register(std::move(o));
    return placed ? RefTag(placed->GetRef()) : std::string();
}

// A small form: its start, a name field, a check box, two radio buttons, send
// and reset. The form start opens the paragraph of the first field.
std::string SampleForm(TUVAset& doc)
{
    // Registers a form start and six form objects. The two sub kind 6 inputs share the name
    // "size", with the values small and large. The two buttons differ only in sub kind, kSubmit
    // and kReset. The form start tag goes in the same paragraph as the first input.
    return Para(FormStart(doc, "http://example.org/cgi-bin/register") + FormObject(doc, inputStat, 1, "name", "") +
                kPlain + " Your name") +
           Para(FormObject(doc, inputStat, 7, "news", "yes") + kPlain + " Send me the news") +
           Para(FormObject(doc, inputStat, 6, "size", "small") + kPlain + " small") +
           Para(FormObject(doc, inputStat, 6, "size", "large") + kPlain + " large") +
           Para(FormObject(doc, bottoneCGI, records::ButtonRecord::kSubmit, "send", "Send") + " ") +
           Para(FormObject(doc, bottoneCGI, records::ButtonRecord::kReset, "clear", "Clear") + " ");
}

} // namespace

int main(int argc, char** argv)
{
    // Exits with status 2 on wrong usage, and 1 when the picture cannot be added or the file
    // cannot be saved.
    if (argc != 2) {
        std::fprintf(stderr, "usage: quor_make_sample OUT.uva\n");
        return 2;
    }
    TUVAset doc;
    doc.NewDocument();
    header::SetTitle(doc.Header(), "A tour of Quor");
    doc.SetExpPrefix("sample");

    // Pages first (their indexes are the link targets), text afterwards.
    const int cover = AddPage(doc, "Welcome to Quor", "<Z S0 >");
    const int text = AddPage(doc, "Formatted text", "<Z S0 >");
    const int picture = AddPage(doc, "A picture", "<Z S0 >");
    const int links = AddPage(doc, "Links", "<Z S0 >");
    const int tablePage = AddPage(doc, "A table", "<Z S0 >");
    // The cover serves as both the cover page and the contents page.
    header::SetCoverPage(doc.Header(), cover);
    header::SetContentsPage(doc.Header(), cover);

    SetPage(doc, cover,
            Heading("Welcome to Quor") +
            Para("This small hypertext shows what a page can hold. Switch to preview (F11) and "
                 "click a link to follow it; Back returns to the page you came from.") +
            Para("Pages of this hypertext:") +
            Para(Link(text, "Formatted text") + kPlain + ": fonts, sizes, colours and paragraphs.",
                 "<Z S0 N10 >") +
            Para(Link(picture, "A picture") + kPlain + ": a picture kept inside the hypertext file.",
                 "<Z S0 N10 >") +
            Para(Link(links, "Links") + kPlain + ": links to other pages and to the web.", "<Z S0 N10 >") +
            Para(Link(tablePage, "A table") + kPlain + ": text in rows and columns.", "<Z S0 N10 >") +
            Para("Type here: "));

    SetPage(doc, text,
            Heading("Formatted text") +
            Para("Text can be " + Run("000000", "Times New Roman", 12, 1) + "bold" + kPlain + ", " +
                 Run("000000", "Times New Roman", 12, 2) + "italic" + kPlain + ", " +
                 Run("000000", "Times New Roman", 12, 4) + "underlined" + kPlain + " or " +
                 Run("0000FF", "Times New Roman", 12, 0) + "coloured" + kPlain + ", in " +
                 Run("000000", "Arial", 14, 0) + "Arial" + kPlain + ", " +
                 Run("000000", "Courier New", 12, 0) + "Courier New" + kPlain + " or " +
                 Run("008000", "Times New Roman", 18, 3) + "any size" + kPlain + ".") +
            "<Z S0 A2 >" + kPlain + "A centred paragraph." +
            "<Z S0 A1 >" + kPlain + "A paragraph aligned to the right." +
            Para("First item of a numbered list.", "<Z S0 N6 >") +
            Para("Second item of a numbered list.", "<Z S0 N6 >") +
            Para("Back to the " + Link(cover, "cover page") + kPlain + "."));

    // The picture, drawn here, is stored in the hypertext.
    const auto gif = std::filesystem::temp_directory_path() / "quor-sample-landscape.gif";
    // pictureTag stays empty if any step fails: writing the GIF, adding it to the store, or
    // registering the image object. An empty tag ends the program with status 1.
    std::string pictureTag;
    if (WritePicture(gif)) {
        PictureStore store(doc);
        if (TUVAoggetto* image = store.AddPicture(gif.string())) {
            if (TUVAoggetto* placed = doc.Register(store.AddImmagineNew(image))) {
                // The sun leads to the formatted text, the hills to the links.
                const std::vector<ClickArea> areas = {{text, 8, 62, 144, 34}, {links, 100, 8, 40, 40}};
                WriteClickAreas(*placed, areas);
                pictureTag = RefTag(placed->GetRef());
            }
        }
        // The temporary GIF is removed once WritePicture succeeded, whether or not storing it
        // worked.
        std::filesystem::remove(gif);
    }
    if (pictureTag.empty()) {
        std::fprintf(stderr, "could not add the picture\n");
        return 1;
    }
    SetPage(doc, picture,
            Heading("A picture") +
            "<Z S0 A2 >" + pictureTag +
            Para("Pictures, attached files and every page live in the one hypertext file. In preview, "
                 "click the sun or the hills.") +
            SampleForm(doc) +
            Para("Back to the " + Link(cover, "cover page") + kPlain + "."));

    // The web address becomes a link object of its own, whose reference the links page uses like a
    // page index.
    TUVAoggetto* web = doc.Register(links::NewInternetLink(doc, "http://example.org/"));
    SetPage(doc, links,
            Heading("Links") +
            Para("A link can lead to another page: " + Link(text, "formatted text") + kPlain + ", " +
                 Link(picture, "a picture") + kPlain + ".") +
            Para("Or to an address on the web: " + Link(web->GetRef(), "example.org") + kPlain + ".") +
            Para("Back to the " + Link(cover, "cover page") + kPlain + "."));

    // A table: three columns of 30, 30 and 40 percent of 80% of the line, a
    // raised border, a coloured header row, one cell text per cell.
    auto table = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
    table->MarkInUse();
    {
        using Rec = records::TableRecord;
        // Sets three rows and three columns, which matches the nine cell texts written after the
        // table tag.
        table->SetU8(Rec::kRows, 3);
        table->SetU8(Rec::kColumns, 3);
        const int percents[] = {30, 30, 40};
        for (std::size_t c = 0; c < 3; ++c) {
            table->SetU8(Rec::kColumnKinds + c, 0);
            // Column widths are 16-bit values, so column c's width sits at kColumnWidths + 2 * c.
            // The percents add up to 100.
            table->SetI16(Rec::kColumnWidths + 2 * c, static_cast<std::int16_t>(percents[c]));
        }
        table->SetU8(Rec::kWidthMode, 1);
        table->SetU8(Rec::kWidthPercent, 80);
        table->SetU8(Rec::kBorder, 2);
        table->SetU8(Rec::kCellPadding, 4);
        table->SetU8(Rec::kCellSpacing, 2);
        table->SetI32(Rec::kBackground, kTransparentBackground);
        CellBackgrounds backgrounds(3, 3);
        for (int c = 0; c < 3; ++c)
            backgrounds.Set(0, c, CellBackground::ColourValue(0xC0FFFF));   // pale yellow (BBGGRR)
        // Writes the cell background table into the table object. Only row 0 was given a colour;
        // the other cells keep what CellBackgrounds starts with.
        backgrounds.ToObject(*table);
    }
    // The table tag is followed directly by its cell texts in the page markup.
    const std::string tableTag = RefTag(doc.Register(std::move(table))->GetRef());
    std::string cells;
    // Each cell text is an S1 paragraph ended by <T>. There are nine of them, one per cell of the
    // 3 x 3 table.
    for (const char* t : {"Object", "Where", "Notes", "Text", "Pages", "Fonts, colours, links",
                          "Tables", "Cells", "Each cell is a small page of its own"})
        cells += "<Z S1 >" + kPlain + t + "<T>";
    SetPage(doc, tablePage,
            Heading("A table") +
            Para("Click a cell to type into it; the table's handles and column header appear.") +
            "<Z S0 A2 >" + tableTag + cells +
            Para("Back to the " + Link(cover, "cover page") + kPlain + "."));

    doc.SetModified(true);
    // On failure, every error the document collected is printed to stderr and the program exits
    // with status 1.
    if (!doc.SaveToFile(argv[1])) {
        for (const auto& e : doc.Errors())
            std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    std::printf("%s\n", argv[1]);
    return 0;
}
