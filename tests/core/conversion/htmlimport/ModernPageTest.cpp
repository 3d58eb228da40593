// ModernPageTest.cpp: a page as written today (UTF-8, lower-case tags,
// sectioning elements, figures, unclosed paragraphs and list items, inline
// styles) imports with its words intact and separated. Where libxml2 is
// present the words are also checked against its HTML parser.
#include "HtmlImportFixture.h"

#include "core/base/Cp1252.h"

#ifdef QUOR_HAVE_LIBXML2
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#endif

#include <set>

namespace quor::testing {
namespace {

// Imports one page written in present-day HTML and compares its words with a fixed list. When
// built with libxml2, it also compares them with the words that library's HTML parser finds in the
// body. Words splits text at blanks, control bytes and non-breaking spaces, so the two sides
// compare word by word however their paragraphs are separated. CollectText walks the parsed tree,
// setting block elements apart with blanks and leaving out scripts and styles. The test also
// checks the title, the count of lost characters, the single picture placement, and that headings,
// captions and list items each form a paragraph.
constexpr std::string_view kModernPage = R"(<!doctype html>
<html lang="en">
<head>
  <meta charset="utf-8">
  <meta name="viewport" content="width=device-width, initial-scale=1">
  <title>Café society — a modern page</title>
  <link rel="stylesheet" href="site.css">
  <style>body { font-family: system-ui, sans-serif; }</style>
  <script>window.dataLayer = window.dataLayer || [];</script>
</head>
<body class="home">
  <header class="top"><nav><a href="/">Home</a> | <a href="about.html">About us</a></nav></header>
  <main>
    <article>
      <h1 style="color: #333; font-size: 2rem">Café society</h1>
      <p>The first paragraph has <em>emphasis</em>, <strong>strong words</strong> and a
      line break in the source.
      <p style="margin-left:2em">The second paragraph is not closed either; it talks about naïve crème brûlée,
         “quotes”, an em dash — and 5&nbsp;€.
      <section id="more">
        <h2>Section heading</h2>
        <p>Text inside a section<br>after a break.</p>
        <figure>
          <img src="photo.gif" alt="A photo" width="400" height="300">
          <figcaption>A caption under the figure</figcaption>
        </figure>
        <ul>
          <li>First item
          <li>Second item → arrow</li>
        </ul>
        <div><span class="tag">span</span><span class="tag">pair</span></div>
      </section>
    </article>
  </main>
  <footer><p>Footer text &copy; 2024</p></footer>
  <script>console.log("not text");</script>
</body>
</html>
)";

std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Newlines and tabs fall under 32, so paragraph separators end words too; "5&nbsp;€."
        // therefore yields the two words "5" and the euro with its full stop.
        if (u <= 32 || u == 0xA0) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no separator after it.
    if (!word.empty())
        words.push_back(word);
    return words;
}

#ifdef QUOR_HAVE_LIBXML2
// The text of the body as libxml2 parses the page: text of block elements set
// apart by blanks, scripts and styles left out. Windows-1252, "?" for what it
// cannot hold.
void CollectText(xmlNode* node, std::string& out)
{
    // Inline elements are not listed, so the two adjacent spans stay one word, "spanpair", as the
    // importer gives them; br is listed so "section" and "after" separate.
    static const std::set<std::string> kBlocks = {
        "address", "article", "aside", "blockquote", "br", "dd", "div", "dl", "dt", "figcaption", "figure", "footer",
        "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr", "li", "main", "nav", "ol", "p", "pre", "section", "table",
        "td", "th", "tr", "ul"};
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type == XML_TEXT_NODE && n->content) {
            out += Utf8ToCp1252(reinterpret_cast<const char*>(n->content));
        } else if (n->type == XML_ELEMENT_NODE) {
            const std::string name = reinterpret_cast<const char*>(n->name);
            // The script at the end of the body is skipped whole, so its string never reaches the
            // words.
            if (name == "script" || name == "style")
                continue;
            const bool block = kBlocks.count(name) != 0;
            if (block)
                out += ' ';
            CollectText(n->children, out);
            if (block)
                out += ' ';
        }
    }
}

std::vector<std::string> LibXml2Words(std::string_view html)
{
    // Errors and warnings are silenced because the page leaves tags unclosed on purpose; NONET
    // stops any network fetch.
    htmlDocPtr parsed = htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.html", nullptr,
                                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    std::string text;
    // Only the body under the root element is walked, so the title and head scripts add nothing.
    // The root is looked up twice to guard against a null root.
    for (xmlNode* n = xmlDocGetRootElement(parsed) ? xmlDocGetRootElement(parsed)->children : nullptr; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(n->name)) == "body")
            CollectText(n->children, text);
    }
    xmlFreeDoc(parsed);
    return Words(text);
}
#endif

TEST_F(HtmlImportTest, ModernPageKeepsItsWords)
{
    // The picture file is written first so the img loads and gives the one placement counted
    // below.
    WriteGif("photo.gif");
    const int index = ImportHtml(kModernPage);
    ASSERT_GE(index, 0);
    const std::string markup = Text(index);
    // Paragraphs are joined with newlines, which Words treats as separators.
    const std::vector<std::string> words = Words(MarkupText::PlainText(markup, "\n"));
    // The literal "|" from the nav is a word of its own. The arrow has no Windows-1252 form and
    // appears as "?".
    const std::vector<std::string> expected = {
        "Home", "|", "About", "us", "Caf\xE9", "society", "The", "first", "paragraph", "has", "emphasis,", "strong",
        "words", "and", "a", "line", "break", "in", "the", "source.", "The", "second", "paragraph", "is", "not",
        "closed", "either;", "it", "talks", "about", "na\xEFve", "cr\xE8me", "br\xFBl\xE9" "e,", "\x93quotes\x94,", "an",
        "em", "dash", "\x97", "and", "5", "\x80.", "Section", "heading", "Text", "inside", "a", "section", "after", "a",
        "break.", "A", "caption", "under", "the", "figure", "First", "item", "Second", "item", "?", "arrow", "spanpair",
        "Footer", "text", "\xA9", "2024"};
    EXPECT_EQ(words, expected);
    EXPECT_EQ(doc.GetPage(index)->Title(), "Caf\xE9 society \x97 a modern page");
    // The arrow is the one character turned into "?", so one character is counted as lost.
    EXPECT_EQ(result.lostCharacters, 1);
    EXPECT_EQ(Live(immagineNew).size(), 1u);
#ifdef QUOR_HAVE_LIBXML2
    EXPECT_EQ(words, LibXml2Words(kModernPage));
#endif
    // Paragraphs: headings, the two unclosed paragraphs, list items and the
    // figure caption each stand in a paragraph of their own.
    const std::string plain = MarkupText::PlainText(markup, "|");
    // A string bounded by bars on both sides shows its text filling a whole paragraph.
    for (std::string_view p : {"|Caf\xE9 society|", "|Section heading|", "|A caption under the figure|",
                               "|First item|", "|after a break.|"})
        EXPECT_NE(plain.find(p), std::string::npos) << p << " in " << plain;
}

} // namespace
} // namespace quor::testing
