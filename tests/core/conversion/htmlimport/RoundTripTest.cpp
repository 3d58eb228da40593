// RoundTripTest.cpp: the sample hypertext exported as a web site and imported
// again gives the same pages, the same texts (as plain text) and the same links.
#include "HtmlImportFixture.h"

#include "core/conversion/HtmlFileContext.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/HeaderLayout.h"
#include "core/model/links/LinkOperations.h"
#include "core/model/records/FormInputRecord.h"
#include "core/model/records/FormStartRecord.h"
#include "core/model/records/TableRecord.h"

#include <fstream>
#include <iterator>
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

// One page made in the test, exported as the export-html command does and
// imported again: the imported page's markup.
class PageRoundTripTest : public HtmlImportTest {
protected:
    PageRoundTripTest() { source.NewDocument(); }

    static std::string Para(const std::string& body) { return "<Z S0 >" + body; }

    // A rows x columns table with percent columns; its tag for the page text.
    std::string Table(int rows, int columns)
    {
        using Rec = records::TableRecord;
        auto table = TUVAoggetto::CreateCleared(&source, tabellaHtml);
        table->MarkInUse();
        table->SetU8(Rec::kRows, static_cast<std::uint8_t>(rows));
        table->SetU8(Rec::kColumns, static_cast<std::uint8_t>(columns));
        for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
            table->SetU8(Rec::kColumnKinds + c, 0);
            table->SetI16(Rec::kColumnWidths + 2 * c, static_cast<std::int16_t>(100 / columns));
        }
        table->SetU8(Rec::kWidthMode, 1);
        table->SetU8(Rec::kWidthPercent, 80);
        table->SetU8(Rec::kBorder, 1);
        return RefTag(source.Register(std::move(table))->GetRef());
    }
    std::string FormStart()
    {
        using Rec = records::FormStartRecord;
        auto form = TUVAoggetto::CreateCleared(&source, inizioForm);
        form->MarkInUse();
        form->SetSubKind(Rec::kPost);
        Rec(form->Record().data()).SetAction("http://example.org/cgi");
        return RefTag(source.Register(std::move(form))->GetRef());
    }
    std::string TextField(const std::string& name)
    {
        using In = records::FormInputRecord;
        auto o = TUVAoggetto::CreateCleared(&source, inputStat);
        o->MarkInUse();
        o->SetSubKind(1);
        o->SetCounted(In::kName, In::kNameCap, name);
        o->SetCounted(In::kValue, In::kValueCap, "");
        o->SetU8(In::kWidth, 20);
        for (std::size_t off : {In::kColumns, In::kRows, In::kShowValue, In::kChecked, In::kMultiple})
            o->SetU8(off, 0);
        return RefTag(source.Register(std::move(o))->GetRef());
    }

    // Exports a page of `markup` and imports it back: the imported markup.
    std::string RoundTrip(const std::string& markup)
    {
        auto page = std::make_unique<TUVAtesto>(&source);
        page->Clear();
        page->MarkInUse();
        page->SetTitle("Page");
        page->SetText(markup);
        TUVAtesto* placed = static_cast<TUVAtesto*>(source.Register(std::move(page)));
        header::SetCoverPage(source.Header(), placed->Index());
        TUVAtoHtml conv;
        conv.LinkedUVAset = &source;
        conv.ExportPath = (root / "site").string();
        conv.ExpTipoExt = TExpTipoExt::etHtm;
        EXPECT_TRUE(conv.ExportPages({placed->Index()})) << conv.LastError();
        const int index = ImportHtml(ReadFile(root / "site" / conv.ExportedName(placed, kPageFile)), "back.html");
        EXPECT_GE(index, 0);
        return index >= 0 ? Text(index) : std::string();
    }
    static std::string ReadFile(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string Plain(std::string_view markup) { return MarkupText::PlainText(markup, "|"); }

    TUVAset source;
};

TEST_F(PageRoundTripTest, TableCellsReadBackWithoutExtraParagraphs)
{
    std::string cells;
    for (const char* t : {"a", "b", "c", "d", "", "f"})
        cells += "<Z S1 >" + std::string(t) + "<T>";
    const std::string markup = Para("Before") + "<Z S0 >" + Table(2, 3) + cells + Para("After");
    const std::string back = RoundTrip(markup);
    EXPECT_EQ(Plain(back), Plain(markup)) << back;
}

TEST_F(PageRoundTripTest, FormStartStaysInItsParagraph)
{
    const std::string markup = Para("Before") + Para(FormStart() + "Name " + TextField("name")) + Para("After");
    const std::string back = RoundTrip(markup);
    EXPECT_EQ(Plain(back), Plain(markup)) << back;
    // The form start is read back in the paragraph it opened, before its text.
    const std::size_t form = back.find("<$");
    ASSERT_NE(form, std::string::npos);
    EXPECT_GT(back.find("<Z", form), back.find("Name")) << back;
    EXPECT_LT(form, back.find("Name")) << back;
}

// A field keeps exactly the blanks that follow it in the page.
TEST_F(PageRoundTripTest, FormFieldGetsNoBlankOfItsOwn)
{
    const std::string markup = Para(TextField("a")) + Para("x " + TextField("b")) + Para(TextField("c") + " y") +
                               Para(TextField("d") + TextField("e")) + Para("z");
    const std::string back = RoundTrip(markup);
    EXPECT_EQ(Plain(back), Plain(markup)) << back;
}

} // namespace
} // namespace quor::testing
