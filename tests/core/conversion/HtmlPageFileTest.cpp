// HtmlPageFileTest.cpp: whole page files, frame sets, redirect pages and the
// style sheet.
#include "HtmlExportFixture.h"

#include "core/composition/frames/TNonVisCornice.h"
#include "core/model/HeaderLayout.h"

namespace quor::testing {
namespace {

class HtmlPageFileTest : public HtmlExportTest {
protected:
    void SetUp() override
    {
        header::SetAuthors(doc.Header(), "");
        header::SetRights(doc.Header(), "");
    }
    // Stores the text as a counted string at offset 0 with room for 79 characters, and returns the
    // object so a test can put its Index into a page record's keyword slot.
    TUVAoggetto* AddKeyword(std::string_view text)
    {
        TUVAoggetto* k = Add(keyword);
        k->SetCounted(0, 79, text);
        return k;
    }
    // Expected right after "<HTML><HEAD>" in every page file and in the redirect page.
    static constexpr std::string_view kCharset =
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\r\n";
    // The generator line and the style sheet link close every ordinary head, just before
    // "</HEAD>".
    static constexpr std::string_view kTail = "<META NAME=\"generator\" CONTENT=\"Larkspur Quor 3.0\">\r\n"
                                              "<LINK REL=STYLESHEET HREF=\"ab_style.css\" TYPE=\"text/css\">\r\n";
    // The body tag with the default colours and the top base target, expected right after
    // "</HEAD>" when the page has no frame set.
    static constexpr std::string_view kBody = "<BODY TEXT=#000000 LINK=#0000FF VLINK=#FF0000 BGCOLOR=#C0C0C0 >\r\n"
                                              "<BASE TARGET=\"_top\">\r\n";
};

TEST_F(HtmlPageFileTest, HeadWithTitleKeywordsAuthorAndRefresh)
{
    header::SetAuthors(doc.Header(), "Ann & Bob");
    header::SetRights(doc.Header(), "(c) \"us\"");
    doc.RecordFileName("/docs/site.uva");
    TUVAtesto* page = AddPage("<Z S0 >Hi", "A <b> & c");
    AddPage("<Z S0 >next");
    TUVAoggetto* k1 = AddKeyword("one");
    TUVAoggetto* k2 = AddKeyword("t<w>o");
    AddKeyword("-");   // a deleted keyword (index 2) is left out
    // The setters below change the page that PageFile reads afterwards, as the expected keywords
    // and refresh show.
    records::PageRecord rec(page->Record().data());
    // Four slots are filled: slot 0 holds "one", slot 3 the deleted keyword, slot 5 "t<w>o" and
    // slot 6 the index 77, which has no keyword. Only the two live keywords reach CONTENT.
    rec.SetKeyword(0, k1->Index());
    rec.SetKeyword(3, 2);
    rec.SetKeyword(5, k2->Index());
    rec.SetKeyword(6, 77);
    // Next slide 1 with delay 7 gives CONTENT="7;URL=ab_000001.html", where page index 1 is
    // written as 000001 in the target name.
    rec.SetNextSlide(1);
    rec.SetSlideDelay(7);

    // The pageQuor comment pairs this page's index 0 with the recorded file name. The text "Hi"
    // sits in its style's DIV with a trailing &nbsp;.
    EXPECT_EQ(PageFile(page),
              "<HTML><HEAD>\r\n" + std::string(kCharset) + "<TITLE>A &lt;b&gt; &amp; c\r\n</TITLE>\r\n"
              "<META NAME=\"keywords\" CONTENT=\"one,t&lt;w&gt;o,\">\r\n"
              "<META HTTP-EQUIV=\"refresh\" CONTENT=\"7;URL=ab_000001.html\">\r\n"
              "<!--pageQuor=\"0;/docs/site.uva\"-->\r\n"
              "<META NAME=\"author\" CONTENT=\"Ann &amp; Bob\">\r\n"
              "<META NAME=\"copyright\" CONTENT=\"(c) &quot;us&quot;\">\r\n" +
                  std::string(kTail) + "</HEAD>\r\n" + std::string(kBody) +
                  "<DIV class=s0 >\r\nHi&nbsp;</DIV>\r\n\r\n</BODY></HTML>\r\n");
}

TEST_F(HtmlPageFileTest, TitleIsCutToSeventyOneCharacters)
{
    // An 80-character title comes out as its first 71 characters.
    const std::string longTitle(80, 'x');
    TUVAtesto* page = AddPage("<Z S0 >", longTitle);
    const std::string file = PageFile(page);
    EXPECT_TRUE(file.starts_with("<HTML><HEAD>\r\n" + std::string(kCharset) + "<TITLE>" + std::string(71, 'x') +
                                 "\r\n</TITLE>\r\n"));
    // A page with no roll-over picture gets no script block in its head.
    EXPECT_EQ(file.find("<SCRIPT>"), std::string::npos);
}

TEST_F(HtmlPageFileTest, HeaderAndFooterPagesFrameTheText)
{
    // The cover page takes index 0, so the header, footer and text pages are 1, 2 and 3.
    AddPage("<Z S0 >cover");
    TUVAtesto* top = AddPage("<Z S0 >TOP");
    TUVAtesto* bottom = AddPage("<Z S0 >END");
    TUVAtesto* page = AddPage("<Z S0 >mid");
    // The header comes from the document-wide setting and the footer from the page's own record.
    // The expected body runs: &nbsp;, header text, page text, footer text.
    header::SetGlobalHeaderPage(doc.Header(), top->Index());
    records::PageRecord(page->Record().data()).SetFooterPage(bottom->Index());
    const std::string file = PageFile(page);
    EXPECT_NE(file.find("<BASE TARGET=\"_top\">\r\n&nbsp;\r\n<DIV class=s0 >\r\nTOP&nbsp;</DIV>\r\n"
                        "<DIV class=s0 >\r\nmid&nbsp;</DIV>\r\n<DIV class=s0 >\r\nEND&nbsp;</DIV>\r\n\r\n</BODY>"),
              std::string::npos)
        << file;
    // -2 shows no header at all.
    records::PageRecord(page->Record().data()).SetHeaderPage(-2);
    // The page's own -2 overrides the document-wide header page.
    EXPECT_EQ(PageFile(page).find("TOP"), std::string::npos);
}

TEST_F(HtmlPageFileTest, RollOverScriptsAndPreload)
{
    TUVAoggetto* pic = AddPicture("a.gif");
    TUVAoggetto* over = AddPicture("b.gif");
    TUVAoggetto* img = AddPlacement(pic);
    // Offset 9 takes the index of the second picture, so the preload below fetches ab_i000001.gif,
    // the file of picture index 1, rather than a.gif's picture 0.
    img->SetI32(9, over->Index());
    TUVAtesto* page = AddPage("<Z S0 >" + Ref(immagineNew, img->Index()));
    const std::string file = PageFile(page);
    // The browser check and the QuorF_over function go into the head, ending right before
    // "</HEAD>".
    EXPECT_NE(file.find("<SCRIPT>\r\n<!--//\r\n\r\nQuorC_bname = navigator.appName;\r\nQuorC_bver = "
                        "parseFloat(navigator.appVersion);\r\n\r\nQuorC_SensOk ='false';\r\nif (QuorC_bver >= 3.0) { "
                        "QuorC_SensOk = 'true' } \r\n\r\nfunction QuorF_over(img,ref)\r\n{\r\n  if "
                        "(QuorC_SensOk=='true') { document.images[img].src = ref }\r\n}\r\n\r\n//-->\r\n</SCRIPT>\r\n"
                        "</HEAD>\r\n"),
              std::string::npos)
        << file;
    // The preload script comes after the last paragraph and before "</BODY>". It creates one
    // Image, QuorP_0, for the one roll-over picture.
    EXPECT_TRUE(file.ends_with("&nbsp;</DIV>\r\n\r\n<SCRIPT>\r\n<!--//\r\n  if (QuorC_SensOk == 'true')\r\n  {\r\n"
                               "  QuorP_0= new Image();\r\n  QuorP_0.src=\"ab_i000001.gif\";\r\n  }\r\n//-->\r\n"
                               "</SCRIPT>\r\n\r\n</BODY></HTML>\r\n"))
        << file;
}

TEST_F(HtmlPageFileTest, FrameSetPageAndItsFrameDocuments)
{
    // Pages 0, 1 and 2. The frame documents of pages 1 and 2 are named ab-000001.html and
    // ab-000002.html, with a dash where page files use an underscore.
    TUVAtesto* master = AddPage("<Z S0 >no frames");
    TUVAtesto* top = AddPage("<Z S0 >top");
    TUVAtesto* main = AddPage("<Z S0 >main");
    // Placement 1 gives a ROWS frame set. Spacing 4 appears as both BORDER=4 and FRAMESPACING=4.
    TNonVisCornice root;
    root.record.id = 1;
    root.record.placement = 1;
    root.record.spacing = 4;
    auto a = std::make_unique<TNonVisCornice>();
    a->record.id = 2;
    a->record.name = "top";
    a->record.page = top->Index();
    // A 30 percent frame is written as "30%" and the rest kind as "*", giving ROWS=30%,*.
    a->record.percent = 30;
    a->record.sizeKind = fsPercent;
    auto b = std::make_unique<TNonVisCornice>();
    b->record.id = 3;
    b->record.name = "main";
    b->record.page = main->Index();
    b->record.sizeKind = fsRest;
    // Scrolling 0 writes SCROLLING=no, border 0 writes FRAMEBORDER=no, and resizable 1 leaves out
    // NORESIZE. Frame a keeps its defaults and gets SCROLLING=auto NORESIZE.
    b->record.scrolling = 0;
    b->record.border = 0;
    b->record.resizable = 1;
    root.children.push_back(std::move(a));
    root.children.push_back(std::move(b));
    TUVAoggetto* map = Add(mappaFrame, 2);
    // The frame tree is stored as the map object's content, and the master page points to that map
    // through its frame-hosting field.
    map->SetContentBytes(root.MapBytes());
    map->SetI32(89, 58);
    records::PageRecord(master->Record().data()).SetFrameHosting(map->Index());

    const std::string file = PageFile(master);
    EXPECT_NE(file.find("</HEAD>\r\n<FRAMESET ROWS=30%,* BORDER=4 FRAMESPACING=4 >\r\n"
                        "<FRAME NAME=\"top\" SRC=\"ab-000001.html\" SCROLLING=auto NORESIZE>\r\n"
                        "<FRAME NAME=\"main\" SRC=\"ab-000002.html\" SCROLLING=no FRAMEBORDER=no >\r\n"
                        "</FRAMESET>\r\n\r\n<NOFRAMES>\r\n<BODY "),
              std::string::npos)
        << file;
    // The master's own text is written inside NOFRAMES, which closes before "</HTML>".
    EXPECT_TRUE(file.ends_with("no frames&nbsp;</DIV>\r\n\r\n</BODY></NOFRAMES>\r\n</HTML>\r\n")) << file;
    // Writing the frame set collects one frame document per written frame, in frame order.
    ASSERT_EQ(frameDocuments.Size(), 2u);
    EXPECT_EQ(frameDocuments[0], top);
    // The frame document of the master page itself has no frame set.
    EXPECT_EQ(PageFile(master, kFrameDocument).find("FRAMESET"), std::string::npos);

    // A frame whose page was deleted is left out of the frame set, never
    // written with an empty source.
    top->Clear();
    // The list is emptied first so that the counts below reflect only the second pass.
    frameDocuments.Clear();
    const std::string without = PageFile(master);
    EXPECT_NE(without.find("<FRAMESET ROWS=30%,* BORDER=4 FRAMESPACING=4 >\r\n"
                           "<FRAME NAME=\"main\" SRC=\"ab-000002.html\" SCROLLING=no FRAMEBORDER=no >\r\n"
                           "</FRAMESET>\r\n"),
              std::string::npos)
        << without;
    EXPECT_EQ(without.find("SRC=\"\""), std::string::npos) << without;
    ASSERT_EQ(frameDocuments.Size(), 1u);
    EXPECT_EQ(frameDocuments[0], main);
}

TEST_F(HtmlPageFileTest, RedirectPageForAnAlternativeName)
{
    AddPage("<Z S0 >cover");
    TUVAtesto* page = AddPage("<Z S0 >x", "Hello");
    // With no alternative name set, there is no redirect page and the text is empty.
    EXPECT_EQ(conv.RedirectPageText(page), "");
    records::PageRecord(page->Record().data()).SetAlias("welcome.htm");
    EXPECT_EQ(conv.RedirectName(page), "welcome.htm");
    // The redirect page has page index 1 with an empty file name in pageQuor, because no file name
    // was recorded. It refreshes after 0 seconds to the page's own file and offers a link as a
    // fallback. Its body tag differs from kBody: no space before ">" and no BASE line.
    EXPECT_EQ(conv.RedirectPageText(page),
              "<HTML><HEAD>\r\n" + std::string(kCharset) + "<TITLE>Hello\r\n</TITLE>\r\n<!--pageQuor=\"1;\"-->\r\n"
              "<META HTTP-EQUIV=\"refresh\" CONTENT=\"0;URL=ab_000001.html\">\r\n</HEAD>\r\n"
              "<BODY TEXT=#000000 LINK=#0000FF VLINK=#FF0000 BGCOLOR=#C0C0C0>\r\n"
              "<A HREF=\"ab_000001.html\">Loading...</A>\r\n</BODY></HTML>\r\n");
}

TEST_F(HtmlPageFileTest, StyleSheetHasOneDivAndOneLinkClassPerStyle)
{
    EditStyle(1, [](ParagraphStyle& s) {
        s.name = "Head */ x";
        s.fontName = "Arial";
        s.fontSize = 14;
        s.colour = 0x0000FF;
        s.styleBits = 1 | 2 | 8;
        s.lineHeight = 24;
        s.unit = 5;
        s.alignment = 2;
        s.numbering = 6;
        s.linkSize = 16;
        // Link style 1|2 gives italic and bold; the link rule also writes text-decoration:none.
        s.linkStyle = 1 | 2;
        s.linkColour = 0x00FF00;
    });
    // Style 0 carries the defaults: Times New Roman at 12pt, black, 3mm side margins and a blue
    // link colour.
    EXPECT_EQ(conv.StyleSheetText(),
              "@charset \"windows-1252\";\r\n/* Larkspur Quor automatic CSS */\r\n\r\n"
              "/* [no style] */\r\nDIV.s0 {\r\n\tfont-family:\"Times New Roman\";\r\n\tfont-size:12pt;\r\n"
              "\tcolor:#000000;\r\n\tmargin-left:3mm;\r\n\tmargin-right:3mm;\r\n\tmargin-top:0mm;\r\n"
              "\tmargin-bottom:0mm;\r\n\ttext-indent:0mm;\r\n\ttext-align:left;\r\n\tlist-style-type:none;\t}\r\n"
              "A.s0 {\r\n\tcolor:#0000FF;\r\n\t}\r\n"
              "/* Head * / x */\r\nDIV.s1 {\r\n\tfont-family:\"Arial\";\r\n\tfont-size:14pt;\r\n\tcolor:#FF0000;\r\n"
              "\tfont-style:italic;\r\n\tfont-weight:bold;\r\n\ttext-decoration:line-through;\r\n"
              "\tline-height:24px;\r\n\tmargin-left:0px;\r\n\tmargin-right:0px;\r\n\tmargin-top:0px;\r\n"
              "\tmargin-bottom:0px;\r\n\ttext-indent:0px;\r\n\ttext-align:center;\r\n\tlist-style-type:decimal;\t}\r\n"
              "A.s1 {\r\n\tcolor:#00FF00;\r\n\tfont-size:16pt;\r\n\tfont-style:italic;\r\n\tfont-weight:bold;\r\n"
              "\ttext-decoration:none;\r\n\t}\r\n");
}

} // namespace
} // namespace quor::testing
