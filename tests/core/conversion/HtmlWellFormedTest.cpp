// HtmlWellFormedTest.cpp: an exported page closes every element it opens and
// closes nothing it did not open, whatever its text leaves unfinished (an
// empty page, a form running to the end, a table short of cells). Checked by
// the exact body, by a nesting check of the written file, and by tidy when it
// is installed.
#include "HtmlExportFixture.h"

#include "core/model/HeaderLayout.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace quor::testing {
namespace {

namespace fs = std::filesystem;

// Elements the writer always closes, so each one opened must be closed in turn.
const std::set<std::string> kPaired = {"HTML",  "HEAD",  "TITLE", "BODY", "NOFRAMES", "FRAMESET", "DIV",
                                       "TABLE", "TR",    "TD",    "FORM", "LI",       "FONT",     "B",
                                       "I",     "SUB",   "SUP",   "A",    "SELECT",   "TEXTAREA", "IFRAME"};

// The first element closed out of turn or left open; empty when all nest.
std::string NestingProblem(const std::string& html)
{
    std::vector<std::string> open;
    std::size_t i = 0;
    while ((i = html.find('<', i)) != std::string::npos) {
        if (html.compare(i, 4, "<!--") == 0) {
            i = html.find("-->", i);
            if (i == std::string::npos)
                return "unterminated comment";
            continue;
        }
        std::size_t j = i + 1;
        const bool closing = j < html.size() && html[j] == '/';
        if (closing)
            ++j;
        std::size_t k = j;
        std::string name;
        while (k < html.size() && std::isalpha(static_cast<unsigned char>(html[k])))
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(html[k++])));
        i = k;
        if (name == "SCRIPT" && !closing) {
            i = html.find("</SCRIPT>", i);
            if (i == std::string::npos)
                return "<SCRIPT> never closed";
            i += 9;
            continue;
        }
        if (kPaired.count(name) == 0)
            continue;
        if (!closing) {
            open.push_back(name);
        } else if (open.empty() || open.back() != name) {
            return "</" + name + "> at " + std::to_string(j) + (open.empty() ? "" : " while <" + open.back() + "> is open");
        } else {
            open.pop_back();
        }
    }
    return open.empty() ? std::string() : "<" + open.back() + "> never closed";
}

// tidy's complaints about end tags (and its errors) for one file, or a note
// when tidy failed outright.
std::string TidyComplaints(const fs::path& file)
{
    const std::string command = "tidy -e -q '" + file.string() + "' 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return "tidy did not run";
    std::string output;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        output.append(buf.data(), n);
    const int status = ::pclose(p);
    std::string complaints;
    // Exit status 2 means errors; 1 warnings only (the old-style markup gives many).
    if (!WIFEXITED(status) || WEXITSTATUS(status) >= 2)
        complaints += "tidy found errors\n";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("missing </") != std::string::npos || line.find("discarding unexpected </") != std::string::npos ||
            line.find("Error:") != std::string::npos)
            complaints += line + "\n";
    }
    return complaints;
}

bool HaveTidy()
{
    return std::system("command -v tidy >/dev/null 2>&1") == 0;
}

struct ShapeCase {
    const char* name;
    // $TABLE a table of 2 x 2 cells, $FORM a form start, $FIELD a text field.
    const char* markup;
    bool headerPage;    // the hypertext has a default header page
    std::optional<std::string> body;   // the content pass exactly; none when only the nesting is checked
};

class HtmlWellFormed : public HtmlExportTest, public ::testing::WithParamInterface<ShapeCase> {
protected:
    std::string Markup(std::string text)
    {
        const std::pair<std::string, std::string> tokens[] = {
            {"$TABLE", Ref(tabellaHtml, AddTable(2, 2)->Index())},
            {"$FORM", Ref(inizioForm, form->Index())},
            {"$FIELD", Ref(inputStat, field->Index())}};
        for (const auto& [token, ref] : tokens) {
            for (std::size_t pos; (pos = text.find(token)) != std::string::npos;)
                text.replace(pos, token.size(), ref);
        }
        return text;
    }
    void SetUp() override
    {
        form = Add(inizioForm, 2);
        form->SetCounted(17, 255, "/go");
        field = Add(inputStat, 1);
        field->SetCounted(17, 79, "n");
        field->SetCounted(97, 79, "");
        field->SetU8(179, 20);
    }

    TUVAoggetto* form = nullptr;
    TUVAoggetto* field = nullptr;
    TempFolder out;
};

TEST_P(HtmlWellFormed, ClosesEveryElementItOpens)
{
    const ShapeCase& c = GetParam();
    TUVAtesto* page = AddPage(Markup(c.markup));
    if (c.headerPage)
        header::SetGlobalHeaderPage(doc.Header(), AddPage("<Z S0 >top")->Index());
    if (c.body)
        EXPECT_EQ(Body(page), *c.body);

    conv.ExportPath = out.Str();
    ASSERT_TRUE(conv.ExportPages({page->Index()})) << conv.LastError();
    const fs::path file = out.Path() / conv.ExportedName(page, kPageFile);
    const std::string html = ReadFile(file);
    EXPECT_EQ(NestingProblem(html), "") << html;
    if (HaveTidy())
        EXPECT_EQ(TidyComplaints(file), "") << html;
}

const std::string kCell = "<TD WIDTH=50% VALIGN=\"MIDDLE\"  >\r\n";
const std::string kTableStart = "<TABLE WIDTH=100% BORDER=1 CELLPADDING=2 CELLSPACING=3 >\r\n<TR>\r\n";
const std::string kFormStart = "<FORM TARGET=_top METHOD=POST ACTION=\"/go\"  >\r\n";

INSTANTIATE_TEST_SUITE_P(Shapes, HtmlWellFormed, ::testing::Values(
    // Nothing opened: the pass ends with its space and no paragraph end.
    ShapeCase{"EmptyPage", "", false, "&nbsp;\r\n"},
    ShapeCase{"EmptyPageUnderAHeader", "", true, std::nullopt},
    ShapeCase{"HeaderPage", "<Z S0 >mid", true, std::nullopt},
    // The last form of a page ends with the page.
    ShapeCase{"FormAtTheEndOfThePage", "<Z S0 >$FORMName $FIELD", false,
              (kFormStart + "<DIV class=s0 >\r\nName <INPUT NAME=\"n\" SIZE=20 >\r\n&nbsp;</DIV>\r\n"
                                   "</FORM>\r\n")},
    ShapeCase{"TwoForms", "<Z S0 >$FORMa<Z S0 >$FORMb", false, std::nullopt},
    // A table whose text stops short of its cells is closed with the page.
    ShapeCase{"TableShortOfCells", "<Z S0 >$TABLE<Z S1 >a<T><Z S1 >b", false,
              ("<DIV class=s0 >\r\n" + kTableStart + kCell + "<DIV class=s1 >\r\na&nbsp;</DIV>\r\n</TD>\r\n" +
                      kCell + "<DIV class=s1 >\r\nb&nbsp;</DIV>\r\n</TD></TR></TABLE></DIV>\r\n")},
    ShapeCase{"TableShortOfCellsWithAFormInACell", "<Z S0 >$TABLE<Z S1 >$FORMa $FIELD", false, std::nullopt},
    // A table outside any paragraph closes no paragraph.
    ShapeCase{"TableOutsideAParagraph", "$TABLE<Z S1 >a<T><Z S1 >b<T><Z S1 >c<T><Z S1 >d<T><Z S0 >after", false,
              (kTableStart + kCell + "<DIV class=s1 >\r\na&nbsp;</DIV>\r\n</TD>\r\n" + kCell +
                      "<DIV class=s1 >\r\nb&nbsp;</DIV>\r\n</TD></TR>\r\n<TR>\r\n" + kCell +
                      "<DIV class=s1 >\r\nc&nbsp;</DIV>\r\n</TD>\r\n" + kCell +
                      "<DIV class=s1 >\r\nd\r\n&nbsp;</DIV>\r\n</TD></TR></TABLE>\r\n"
                      "<DIV class=s0 >\r\nafter&nbsp;</DIV>\r\n")},
    ShapeCase{"CellsWithoutParagraphs", "<Z S0 >$TABLEa<T>b<T>c<T>d<T>", false, std::nullopt},
    // A form started in a cell ends with its cell.
    ShapeCase{"FormInACell", "<Z S0 >$TABLE<Z S1 >$FORMa $FIELD<T><Z S1 >b<T><Z S1 >c<T><Z S1 >d<T>", false,
              ("<DIV class=s0 >\r\n" + kTableStart + kCell + kFormStart +
                      "<DIV class=s1 >\r\na <INPUT NAME=\"n\" SIZE=20 >\r\n&nbsp;</DIV>\r\n</FORM>\r\n</TD>\r\n" +
                      kCell + "<DIV class=s1 >\r\nb&nbsp;</DIV>\r\n</TD></TR>\r\n<TR>\r\n" + kCell +
                      "<DIV class=s1 >\r\nc&nbsp;</DIV>\r\n</TD>\r\n" + kCell +
                      "<DIV class=s1 >\r\nd\r\n&nbsp;</DIV>\r\n</TD></TR></TABLE></DIV>\r\n&nbsp;\r\n")},
    ShapeCase{"FormAfterATableInTheSameParagraph",
              "<Z S0 >$TABLE<Z S1 >a<T><Z S1 >b<T><Z S1 >c<T><Z S1 >d<T>tail $FORM$FIELD", false, std::nullopt},
    ShapeCase{"TableEndingInBold", "<Z S0 >$TABLE<Z S1 >a<T><Z S1 >b<T><Z S1 >c<T><Z S1 ><Y y1 >d<T><Z S0 >after",
              false, std::nullopt},
    // Only a bullet opens an LI element; numbered paragraphs close none.
    ShapeCase{"NumberedParagraphs", "<Z S0 N6 >one<Z S0 N6 >two", false,
              "<DIV class=s0  style='list-style-type:decimal;'>\r\n<!lisnum>1. <!/lisnum>one&nbsp;</DIV>\r\n"
              "<DIV class=s0  style='list-style-type:decimal;'>\r\n<!lisnum>2. <!/lisnum>two&nbsp;</DIV>\r\n"}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(HtmlNestingCheck, FindsWhatIsLeftOpenOrClosedOutOfTurn)
{
    EXPECT_EQ(NestingProblem("<DIV><B>x</B></DIV><!-- </DIV> --><SCRIPT>a<b</SCRIPT>"), "");
    EXPECT_EQ(NestingProblem("&nbsp;</DIV>"), "</DIV> at 8");
    EXPECT_EQ(NestingProblem("<FORM><DIV>x</DIV>"), "<FORM> never closed");
    EXPECT_EQ(NestingProblem("<TD><FORM></TD></FORM>"), "</TD> at 12 while <FORM> is open");
}

} // namespace
} // namespace quor::testing
