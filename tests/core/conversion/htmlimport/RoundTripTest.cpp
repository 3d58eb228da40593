// RoundTripTest.cpp: the sample hypertext exported as a web site and imported
// again gives the same pages, the same texts (as plain text) and the same links.
#include "HtmlImportFixture.h"

#include "core/conversion/HtmlFileContext.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/links/LinkOperations.h"

#include <map>
#include <sstream>

namespace quor::testing {
namespace {

// Plain text with non-breaking spaces as spaces, runs of blanks as one and
// blanks at the ends of paragraphs removed.
std::string Normalised(std::string_view markup)
{
    const std::string plain = MarkupText::PlainText(markup, "\n");
    std::string out;
    bool blank = false;
    for (char c : plain) {
        const bool isBlank = c == ' ' || c == '\xA0';
        if (c == '\n') {
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
            out += '|';
            blank = false;
            continue;
        }
        if (isBlank) {
            blank = true;
            continue;
        }
        if (blank && !out.empty() && out.back() != '|')
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The links of a page text in order: pages by their index in the original
// hypertext (through `pageIndex`), addresses by their text.
std::vector<std::string> Links(TUVAset& doc, std::string_view text, const std::map<int, int>& pageIndex)
{
    std::vector<std::string> links;
    for (std::size_t i = text.find("<$"); i != std::string_view::npos; i = text.find("<$", i + 1)) {
        const auto ref = ParseRefHex(text.substr(i + 2, 8));
        if (!ref)
            continue;
        TUVAoggetto* target = doc.GetObjectByRef(*ref);
        if (!target)
            continue;
        if (target->Kind() == testoHtml) {
            const auto it = pageIndex.find(target->Index());
            links.push_back("page " + std::to_string(it == pageIndex.end() ? -1 : it->second));
        } else if (target->Kind() == internetLink) {
            links.push_back("address " + target->GetName());
        } else if (target->Kind() == speclink) {
            links.push_back("special " + std::to_string(target->SubKind()) + " " + target->ContentText());
        }
    }
    return links;
}

TEST_F(HtmlImportTest, SampleHypertextRoundTrip)
{
    TUVAset original;
    ASSERT_TRUE(original.LoadFromFile(QUOR_SOURCE_DIR "/samples/sample.uva"));
    // Exported as the export-html command does.
    TUVAtoHtml conv;
    conv.LinkedUVAset = &original;
    conv.ExportPath = (root / "site").string();
    conv.ExpTipoExt = TExpTipoExt::etHtm;
    conv.ExpAutoAlt = true;
    conv.WriteRedirects = true;
    std::vector<int> pages;
    std::map<std::string, int> fileOfPage;   // exported file -> original page
    for (int i = 0; i < original.ObjectCount(testoHtml); ++i) {
        TUVAtesto* page = original.GetPage(i);
        if (!page || page->IsDeleted())
            continue;
        pages.push_back(i);
        fileOfPage[fs::weakly_canonical(root / "site" / conv.ExportedName(page, kPageFile)).string()] = i;
    }
    ASSERT_GE(pages.size(), 2u);
    ASSERT_TRUE(conv.ExportPages(pages)) << conv.LastError();

    const int cover = std::max(0, original.GetCoverPage());
    importer.Options.levels = static_cast<int>(pages.size()) + 1;
    result = importer.ImportSite((root / "site" / conv.ExportedName(original.GetPage(cover), kPageFile)).string());
    ASSERT_EQ(result.pages.size(), pages.size());
    EXPECT_TRUE(result.problems.empty()) << result.problems.front();

    std::map<int, int> originalOf;   // imported page -> original page
    for (const auto& made : result.pages) {
        const auto it = fileOfPage.find(made.file);
        ASSERT_NE(it, fileOfPage.end()) << made.file;
        originalOf[made.index] = it->second;
    }
    std::map<int, int> same;
    for (int i : pages)
        same[i] = i;
    for (const auto& [imported, from] : originalOf) {
        TUVAtesto* a = original.GetPage(from);
        TUVAtesto* b = doc.GetPage(imported);
        SCOPED_TRACE("page " + std::to_string(from));
        EXPECT_EQ(b->Title(), a->Title());
        EXPECT_EQ(Normalised(Text(imported)), Normalised(a->Text()));
        // Blanks too: the exporter's own non-breaking spaces are not taken as text.
        EXPECT_EQ(MarkupText::PlainText(Text(imported), "|"), MarkupText::PlainText(a->Text(), "|"));
        EXPECT_EQ(Links(doc, Text(imported), originalOf), Links(original, a->Text(), same));
    }
    // No style was added: the sheet's classes are the hypertext's own styles.
    EXPECT_EQ(Live(stileParagrafo).size(), 2u);
}

} // namespace
} // namespace quor::testing
