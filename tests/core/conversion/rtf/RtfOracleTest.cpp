// RtfOracleTest.cpp: outside programs as oracles, each skipped when absent.
// pandoc (and the office suite, when installed) must read Quor's RTF as the
// words that Quor's own text export gives, in order; and RTF that pandoc
// writes from documents made here must import with its headings, lists,
// table, notes and accented letters.
#include "RtfFixture.h"

#include "core/base/Cp1252.h"
#include "core/conversion/rtf/DocConverter.h"

namespace quor::rtftest {
namespace {

// The numbers a reader puts before the items of a numbered list are labels,
// not text: lines beginning with digits and a full stop lose them.
std::string WithoutListNumbers(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string_view line(text.data() + start, end - start);
        std::size_t i = line.find_first_not_of(' ');
        std::size_t digits = i;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
            ++digits;
        if (i != std::string_view::npos && digits > i && digits < line.size() && line[digits] == '.')
            line.remove_prefix(digits + 1);
        out += line;
        start = end;
    }
    return out;
}

class RtfOracleTest : public DocFixture {
protected:
    // Pages of several kinds: styled runs, lists, a table, accents and
    // symbols, an annotation (not text), a header page.
    std::vector<int> BuildPages()
    {
        TUVAoggetto* table = AddTable(2, 3, {1, 2, 0}, {120, 0, 30});
        TUVAoggetto* note = AddComment("Ann\r\nnot part of the text");
        std::vector<int> pages;
        pages.push_back(AddPage("<Z S0 >Chapter one: caf\xE9, na\xEFve, \x80 5, \x93quoted\x94 words."
                                "<Z S0 A2 >A <Y y1 >bold<Y > and <Y y2 >italic<Y > line" +
                                Ref(shortObj, note->Index()) + " with a note."
                                "<Z S0 N6 I-20 l40 >first numbered<Z S0 N6 I-20 l40 >second numbered"
                                "<Z S0 N10 I-20 l40 >a bullet")
                            ->Index());
        pages.push_back(AddPage("<Z S0 >Before the table.<Z S0 >" + Ref(tabellaHtml, table->Index()) +
                                "<Z S1 >alpha<T><Z S1 >beta<T><Z S1 >gamma<T><Z S1 >delta<T><Z S1 >epsilon more<T>"
                                "<Z S1 >zeta<T><Z S0 >After the table {with braces} and \\slash.")
                            ->Index());
        pages.push_back(AddPage("<Z S0 >Last page &lt;end&gt; &amp; done.")->Index());
        return pages;
    }

    // Words of Quor's text export and of the exported RTF as `reader` reads it.
    void Compare(const std::string& command)
    {
        const std::vector<int> pages = BuildPages();
        TUVAtortf rtf;
        rtf.LinkedUVAset = &doc;
        rtf.ExportFileName = dir / "pages.rtf";
        ASSERT_TRUE(rtf.ExportPages(pages));
        TUVAtoTxt txt;
        txt.LinkedUVAset = &doc;
        txt.ExportFileName = dir / "pages.txt";
        ASSERT_TRUE(txt.ExportPages(pages));
        const auto read = RunCommand(command);
        ASSERT_TRUE(read) << command;
        const std::vector<std::string> expected = Words(ReadFile(txt.ExportFileName));
        const std::vector<std::string> got = Words(WithoutListNumbers(Utf8ToCp1252(*read)));
        EXPECT_EQ(got, expected) << *read;
    }

    TempFolder dir;
};

TEST_F(RtfOracleTest, PandocReadsTheWordsOfTheTextExport)
{
    if (!HaveProgram("pandoc"))
        GTEST_SKIP() << "pandoc is not installed";
    Compare("pandoc -f rtf -t plain --wrap=none " + Quote(dir / "pages.rtf"));
}

TEST_F(RtfOracleTest, OfficeSuiteReadsTheWordsOfTheTextExport)
{
    const std::string office = DocConverter::FindProgram();
    if (office.empty())
        GTEST_SKIP() << "no office suite installed";
    Compare(Quote(office) + " -env:UserInstallation=file://" + dir.Path().string() + "/profile --headless "
            "--convert-to txt:Text --outdir " + Quote(dir / "office") + " " + Quote(dir / "pages.rtf") +
            " >/dev/null 2>&1 && cat " + Quote(dir / "office/pages.txt"));
}

// A document with headings, emphasis, accents, both kinds of list, a table
// and a footnote, as pandoc reads it (Markdown, UTF-8).
constexpr std::string_view kMarkdown = "# Title One\n\n"
                                       "Some *text* with **bold** and caf\xC3\xA9, na\xC3\xAFve, \xE2\x82\xAC 5.\n\n"
                                       "## Sub heading\n\n"
                                       "- item a\n- item b\n\n"
                                       "1. first\n2. second\n\n"
                                       "| Col A | Col B |\n|---|---|\n| one | two |\n\n"
                                       "Text with a note [^1].\n\n"
                                       "# Title Two\n\nClosing words.\n\n"
                                       "[^1]: The footnote text.\n";

TEST_F(RtfOracleTest, RtfWrittenByPandocImportsWithItsWordsAndStructure)
{
    if (!HaveProgram("pandoc"))
        GTEST_SKIP() << "pandoc is not installed";
    WriteFile(dir.Path() / "doc.md", kMarkdown);
    ASSERT_TRUE(RunCommand("pandoc -s -f markdown -t rtf -o " + Quote(dir / "doc.rtf") + " " + Quote(dir / "doc.md")));
    const auto plain = RunCommand("pandoc -f markdown -t plain --wrap=none " + Quote(dir / "doc.md"));
    ASSERT_TRUE(plain);

    TUVAtortf conv;
    conv.LinkedUVAset = &doc;
    const int page = conv.ImportFiles({dir / "doc.rtf"}, false);
    ASSERT_EQ(conv.CreatedPages().size(), 1u);
    const std::string markup = Text(page);
    TUVAtoTxt text;
    text.LinkedUVAset = &doc;
    EXPECT_EQ(Words(text.PlainText(markup)), Words(Utf8ToCp1252(*plain))) << markup;

    // Headings keep their look; accents are Windows-1252; the table is one.
    const std::size_t title = markup.find("Title One");
    ASSERT_NE(title, std::string::npos);
    const std::string titleTag = markup.substr(markup.rfind("<Z", title), title - markup.rfind("<Z", title));
    EXPECT_NE(titleTag.find(" s18 y1 "), std::string::npos) << titleTag;
    EXPECT_NE(markup.find("y1 >bold"), std::string::npos);
    EXPECT_NE(markup.find("caf\xE9, na\xEFve, \x80 5."), std::string::npos);
    ASSERT_EQ(doc.ObjectCount(tabellaHtml), 1);
    const records::ConstTableRecord table(doc.GetObject(tabellaHtml, 0)->Record().data());
    EXPECT_EQ(table.Rows(), 2);
    EXPECT_EQ(table.Columns(), 2);
    EXPECT_NE(text.PlainText(markup).find("\r\nCol A\tCol B\r\none\ttwo\r\n"), std::string::npos);

    // Split by its headings, it gets an index of them.
    TUVAset other;
    other.NewDocument();
    TUVAtortf split;
    split.LinkedUVAset = &other;
    split.SplitByHeadings = true;
    const int index = split.ImportFiles({dir / "doc.rtf"}, true);
    ASSERT_EQ(split.CreatedPages().size(), 4u);
    std::string indexText = other.GetPage(index)->Text();
    EXPECT_EQ(Words(text.PlainText(indexText)), (std::vector<std::string>{"INDICE", "Title", "One", "Sub", "heading",
                                                                        "Title", "Two"}));
}

} // namespace
} // namespace quor::rtftest
