// RtfRoundTripTest.cpp: pages exported to RTF and read back keep their text
// and their basic formatting: paragraph styles, alignment, numbering, indents,
// bold, italic, underline, colour, face and size, tables, special characters.
#include "RtfFixture.h"

#include "core/conversion/rtf/TRtfImp.h"

namespace quor::rtftest {
namespace {

class RtfRoundTripTest : public DocFixture {};

const char* kPageText =
    "<Z S0 >Plain text with caf\xE9 &lt;tags&gt; &amp; {braces} \\back \x93quoted\x94 \x80"
    "<Z S0 A2 >Centred <Y y1 >bold<Y > and <Y y2 >italic<Y > and <Y y4 >under<Y > and <Y y8 >struck"
    "<Z S0 A1 >Right <Y c0000FF >blue<Y > <Y F\"Arial\" s14 >Arial 14<Y > <Y p2 >up<Y p1 >down"
    "<Z S0 N6 I-20 l40 >first item<Z S0 N6 I-20 l40 >second item<Z S0 N10 I-20 l40 >bullet"
    "<Z S0 t8 b4 >spaced";

TEST_F(RtfRoundTripTest, PageComesBackAsItWas)
{
    TUVAoggetto* table = AddTable(2, 2, {0, 0}, {50, 50});
    const std::string text = std::string(kPageText) + "<Z S0 >" + Ref(tabellaHtml, table->Index()) +
                             "<Z S1 >a<T><Z S1 >b<T><Z S1 >c<Z S1 >c2<T><Z S1 ><T><Z S0 >after the table";
    TUVAtesto* page = AddPage(text);
    TempFolder dir;
    TUVAtortf out;
    out.LinkedUVAset = &doc;
    out.ExportFileName = dir / "page.rtf";
    ASSERT_TRUE(out.ExportPage(page->Index()));

    TUVAset back;
    back.NewDocument();
    TUVAtortf in;
    in.LinkedUVAset = &back;
    const int shown = in.ImportFiles({out.ExportFileName}, false);
    ASSERT_EQ(in.CreatedPages().size(), 1u);
    std::string read = back.GetPage(shown)->Text();
    read.pop_back();
    // Paragraphs flush with the page edge (the cell style has no side indents)
    // come back with the default margin, as every RTF text does.
    std::string expected = text;
    for (std::size_t at = expected.find("<Z S1 >"); at != std::string::npos; at = expected.find("<Z S1 >", at + 1)) {
        if (expected.compare(at + 7, 3, "<T>") != 0)
            expected.replace(at, 7, "<Z S1 l12 r12 >");
    }
    EXPECT_EQ(read, expected);
    EXPECT_EQ(back.ObjectCount(stileParagrafo), 2) << "the hypertext's styles are reused";
    const records::ConstTableRecord rec(back.GetObject(tabellaHtml, 0)->Record().data());
    EXPECT_EQ(rec.Rows(), 2);
    EXPECT_EQ(rec.Columns(), 2);
}

TEST_F(RtfRoundTripTest, PagesOfAnExportComeBackAsPages)
{
    AddPage("<Z S0 >one<Z S0 >two");
    AddPage("<Z S0 >three");
    TempFolder dir;
    TUVAtortf out;
    out.LinkedUVAset = &doc;
    out.ExportFileName = dir / "all.rtf";
    ASSERT_TRUE(out.ExportPages(AllPages()));

    TUVAset back;
    back.NewDocument();
    TUVAtortf in;
    in.LinkedUVAset = &back;
    in.ImportFiles({out.ExportFileName}, true);
    ASSERT_EQ(in.CreatedPages().size(), 2u);
    TUVAtoTxt text;
    text.LinkedUVAset = &back;
    EXPECT_EQ(text.PlainText(back.GetPage(in.CreatedPages()[0])->Text()), "one\r\ntwo\r\n\r\ncontinue...\r\n");
    EXPECT_EQ(text.PlainText(back.GetPage(in.CreatedPages()[1])->Text()), "...continue\r\n\r\nthree");
}

} // namespace
} // namespace quor::rtftest
