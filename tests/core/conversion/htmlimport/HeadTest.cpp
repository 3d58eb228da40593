// HeadTest.cpp: title, keywords, head HTML kept with the page, the exporter's
// page marker, and the end of the head.
#include "HtmlImportFixture.h"

#include "core/conversion/htmlimport/PageMarker.h"
#include "core/model/records/PageRecord.h"

namespace quor::testing {
namespace {

// Checks how the importer reads a page head. The title is cleaned, and keywords become keyword
// objects shared between pages. Head markup other than the title, link and style is kept once as
// the page's attribute text, while lines the exporter writes itself are dropped. The head ends at
// the first body content. PageMarker::Parse and Read are checked separately for the page number
// and hypertext path held in an exporter's marker comment.
TEST_F(HtmlImportTest, TitleKeywordsAndPageName)
{
    // The title holds a newline, a CRLF, space runs and an entity, and the expected "My & Title"
    // shows them collapsed and trimmed. The keywords are split at commas and semicolons, with the
    // empty entry and the second "alpha" dropped.
    const std::string path = Write("kw.html", "<html><head><title>\n   My &amp; \r\n Title  </title>"
                                              "<meta name=\"Keywords\" content=\"alpha, beta;gamma,, alpha\">"
                                              "<meta name=generator content=x></head><body>text");
    // The importer is called directly so that the path stays at hand for the CachedName check.
    result = importer.ImportFiles({path});
    ASSERT_EQ(result.pages.size(), 1u);
    TUVAtesto* page = doc.GetPage(result.pages[0].index);
    EXPECT_EQ(page->Title(), "My & Title");
    // The path is compared canonicalised, so a temp folder reached through a link still matches.
    EXPECT_EQ(page->CachedName(), fs::canonical(path).string());
    const records::ConstPageRecord rec(page->Record().data());
    std::vector<std::string> words;
    // Slots are read up to the first negative index, at most 20 of them; here slots 0 to 2 hold
    // the three words.
    for (std::size_t slot = 0; slot < 20 && rec.Keyword(slot) >= 0; ++slot)
        words.push_back(doc.GetObject(keyword, rec.Keyword(slot))->GetName());
    EXPECT_EQ(words, (std::vector<std::string>{"alpha", "beta", "gamma"}));
    // Another page with the same keyword reuses its object.
    ImportHtml("<head><meta name=keywords content=beta></head>", "kw2.html");
    // Three objects, not four: the second page finds "beta" again instead of making another.
    EXPECT_EQ(Live(keyword).size(), 3u);
    // The first page's keywords and generator metas are not kept either, leaving a single blank.
    EXPECT_EQ(page->AttributeText(), " "); // nothing kept from this head
}

TEST_F(HtmlImportTest, HeadHtmlIsKeptOnce)
{
    // The script holds "<body>" inside a string, the comment holds ">", and there is also an
    // external script, a link and a style.
    const int index = ImportHtml("<head><title>t</title><meta name=description content=\"d\">"
                                 "<script>var a = '<body>';</script><!-- note > this --><script src=x.js></script>"
                                 "<link rel=icon href=i.png><style>p { }</style></head><body>text");
    ASSERT_GE(index, 0);
    // Kept, each followed by CRLF: the description meta, both scripts and the comment; the title,
    // link and style are not.
    EXPECT_EQ(doc.GetPage(index)->AttributeText(),
              "<meta name=description content=\"d\">\r\n<script>var a = '<body>';</script>\r\n"
              "<!-- note > this -->\r\n<script src=x.js></script>\r\n");
    // A "<body>" written inside a script does not end the head, so only the text after the head is
    // read.
    EXPECT_EQ(PlainOf("<head><script>document.write('<body>x')</script></head>body"), "body");
}

TEST_F(HtmlImportTest, ExportersHeadLinesAreNotKeptAgain)
{
    const int index = ImportHtml("<HTML><HEAD>\r\n<TITLE>T\r\n</TITLE>\r\n<META NAME=\"own\" CONTENT=\"kept\">\r\n"
                                 "<!--pageQuor=\"3;/x/doc.uva\"-->\r\n<META NAME=\"author\" CONTENT=\"me\">\r\n"
                                 "<META NAME=\"generator\" CONTENT=\"g\">\r\n<SCRIPT>\r\n<!--//\r\nQuorC_bname = 1;\r\n//-->\r\n"
                                 "</SCRIPT>\r\n</HEAD>\r\n<BODY>\r\n<DIV>a&nbsp;&nbsp;&nbsp;b<!lisnum>1. <!/lisnum>c&nbsp;</DIV>\r\n"
                                 "</BODY></HTML>");
    ASSERT_GE(index, 0);
    // The marker comment, the author and generator metas and the script are taken as the
    // exporter's lines; only the page's own meta stays.
    EXPECT_EQ(doc.GetPage(index)->AttributeText(), "<META NAME=\"own\" CONTENT=\"kept\">\r\n");
    // Non-breaking spaces of an exported page alternate, beginning with a
    // space; the one the exporter ends each paragraph with is not text.
    EXPECT_EQ(MarkupText::PlainText(Text(index), "|"), "a \xA0 bc");
}

TEST_F(HtmlImportTest, HeadEndsWhereTheBodyBegins)
{
    struct Case {
        std::string_view html;
        std::string_view plain;
    };
    // The head ends at a block tag, at loose text, at a body tag with attributes, or at its own
    // end tag.
    const Case cases[] = {
        {"<head><title>t</title><p>para", "para"},
        {"<head><title>t</title>\n  loose text", "loose text"},
        {"<head><title>t</title><body bgcolor=red>in body", "in body"},
        {"<html><head><title>t</title></head>after", "after"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainOf(c.html), c.plain) << c.html;
}

TEST(PageMarkerTest, ReadsIndexAndHypertext)
{
    struct Case {
        std::string_view text;
        int page;
        std::string_view path;
    };
    // A non-numeric index reads as 0 but keeps the path. A path not ending in .uva (checked
    // ignoring case) reads as empty. %2D becomes a dash.
    const Case cases[] = {
        {"<HTML><HEAD>\n<TITLE>x\n</TITLE>\n<!--pageQuor=\"12;/home/a/site.uva\"-->\n", 12, "/home/a/site.uva"},
        {"<!--pageQuor=\"x;/a/b.UVA\"-->", 0, "/a/b.UVA"},
        {"<!--pageQuor=\"4;/a/b.html\"-->", 4, ""},
        {"<!--pageQuor=\"5;/a/odd-%2Dname.uva\"-->", 5, "/a/odd--name.uva"},
        {"no marker", 0, ""},
    };
    for (const auto& c : cases) {
        const auto m = htmlimport::PageMarker::Parse(c.text);
        EXPECT_EQ(m.page, c.page) << c.text;
        EXPECT_EQ(m.path, c.path) << c.text;
    }
    // A marker after 100 newlines lies beyond what Parse looks at, so no path is found.
    std::string late(100, '\n');
    late += "<!--pageQuor=\"1;/a.uva\"-->";
    EXPECT_EQ(htmlimport::PageMarker::Parse(late).path, "");
    // A file that cannot be opened reads as page 0.
    EXPECT_EQ(htmlimport::PageMarker::Read("/nonexistent/file.html").page, 0);
}

} // namespace
} // namespace quor::testing
