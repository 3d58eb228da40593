// BoundsTest.cpp: the formatting state stack, and pages built to make a
// reader recurse, allocate or loop without end.
#include "HtmlImportFixture.h"

#include "core/conversion/htmlimport/THt2StateList.h"

#include <chrono>

namespace quor::testing {
namespace {

using htmlimport::StateLevel;
using htmlimport::THt2StateList;

TEST(THt2StateListTest, PopsFollowTheLevels)
{
    THt2StateList s;
    // The base entry's size is set before any push, so later pops can be checked against it.
    s.Current().size = 12;
    s.Push(StateLevel::Block);
    s.Current().alignment = 2;
    s.Push(StateLevel::Inline);
    s.Current().style = 1;
    // A block pop passes the inline entry and keeps the inline formatting.
    EXPECT_TRUE(s.PopBlock());
    // The alignment goes back to 0 because the block entry is gone. The style stays 1 because
    // inline formatting carries down past the block pop.
    EXPECT_EQ(s.Current().alignment, 0);
    EXPECT_EQ(s.Current().style, 1);
    EXPECT_TRUE(s.PopInline());
    EXPECT_EQ(s.Current().style, 0);
    // Only the base entry is left, so there is nothing to pop.
    EXPECT_FALSE(s.PopInline());

    // Inline pops never reach outside a cell; a cell pop cuts what is above it.
    s.Push(StateLevel::Inline);
    s.Current().style = 2;
    s.Push(StateLevel::Table);
    s.Push(StateLevel::Cell);
    EXPECT_TRUE(s.CellOpen());
    // The inline entry pushed before the table lies below the cell, so this pop stops and fails.
    EXPECT_FALSE(s.PopInline());
    s.Push(StateLevel::Inline);
    s.Current().style = 3;
    // The tag given with a block push is what BlockTag reports while that block is on top.
    s.Push(StateLevel::Block, 7);
    EXPECT_EQ(s.BlockTag(), 7);
    // The cell pop removes the inline and block entries above it. The style falls back to 2, set
    // before the table.
    EXPECT_TRUE(s.PopCell());
    EXPECT_FALSE(s.CellOpen());
    EXPECT_EQ(s.Current().style, 2);
    EXPECT_TRUE(s.PopTable());
    // The inline entry pushed before the table is still there above the base.
    EXPECT_EQ(s.Depth(), 1u);
    EXPECT_FALSE(s.PopTable());
}

TEST(THt2StateListTest, PositionPopRestoresSizeAndPosition)
{
    THt2StateList s;
    s.Current().size = 14;
    // After the pop, the position returns to 0 and the size to 14. The style set after the push is
    // also undone, so the push added an entry.
    s.PushPosition(2, 12);
    s.Current().style = 1;
    EXPECT_EQ(s.Current().position, 2);
    EXPECT_TRUE(s.PopPosition());
    EXPECT_EQ(s.Current().position, 0);
    EXPECT_EQ(s.Current().size, 14);
    EXPECT_EQ(s.Current().style, 0);
    EXPECT_EQ(s.Depth(), 0u);
    // Its inline entry closed by another end tag first: the position still comes back.
    s.PushPosition(1, 10);
    // The inline pop removes the entry, yet PopPosition still succeeds and restores the position
    // and size.
    EXPECT_TRUE(s.PopInline());
    EXPECT_TRUE(s.PopPosition());
    EXPECT_EQ(s.Current().position, 0);
    EXPECT_EQ(s.Current().size, 14);
}

TEST(THt2StateListTest, FormattingDepthIsBounded)
{
    THt2StateList s;
    // 10000 inline pushes stop at kMaxDepth, and the later Table and Cell pushes still succeed at
    // that depth.
    for (int i = 0; i < 10000; ++i)
        s.Push(StateLevel::Inline);
    EXPECT_EQ(s.Depth(), THt2StateList::kMaxDepth);
    EXPECT_TRUE(s.Push(StateLevel::Table));
    EXPECT_TRUE(s.Push(StateLevel::Cell));
}

std::string Repeat(std::string_view piece, int n)
{
    std::string out;
    // Reserving once keeps pieces repeated up to 100000 times from regrowing the string.
    out.reserve(piece.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

TEST_F(HtmlImportTest, PathologicalPagesEndAndStayBounded)
{
    struct Case {
        std::string_view name;
        std::string html;
    };
    // Each page is built to make the reader recurse, allocate or loop without end. Every import
    // must finish in under 20 seconds with at most 64 MiB of text.
    const Case cases[] = {
        {"nested inline", Repeat("<b><i><font size=7><sub>", 50000) + "x" + Repeat("</sub></font></i></b>", 50000)},
        {"unclosed blocks", Repeat("<div><p>", 50000) + "x"},
        {"unclosed tables", Repeat("<table><tr><td>", 20000) + "x"},
        {"stray cell tags", Repeat("</td><td></tr><tr></table>", 20000) + "x"},
        {"huge attribute", "<img src=\"" + std::string(4 << 20, 'a') + "\" alt=x>x"},
        {"many attributes", "<font " + Repeat("color=red ", 100000) + ">x"},
        {"unclosed comment", "x<!--" + std::string(1 << 20, '-')},
        {"unclosed comments", Repeat("<!-- x > <!lisnum>", 100000) + "x"},
        {"unclosed tag", "x<p " + std::string(1 << 20, 'a')},
        {"many maps", Repeat("<map name=m><area href=a.html>", 20000) + "x"},
        {"many selects", Repeat("<select><option>o", 20000) + "x"},
        {"lone angles", Repeat("< <<&&#;&#x;", 50000) + "x"},
    };
    for (const auto& c : cases) {
        const auto begin = std::chrono::steady_clock::now();
        const int index = ImportHtml(c.html, std::string(c.name) + ".html");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ASSERT_GE(index, 0) << c.name;
        EXPECT_LT(seconds, 20.0) << c.name;
        EXPECT_LE(Text(index).size(), 64u << 20) << c.name;
    }
    // Across all the cases together, no more than 128 tables stay live.
    EXPECT_LE(Live(tabellaHtml).size(), 32u * 4);
}

TEST_F(HtmlImportTest, ObjectsPerPageAreBounded)
{
    std::string html;
    // 30000 links with one-character text each.
    for (int i = 0; i < 30000; ++i)
        html += "<a href=http://example.org/" + std::to_string(i) + ">l</a>";
    const int index = ImportHtml(html);
    ASSERT_GE(index, 0);
    // The import keeps 20000 link objects and reports one "Too many objects" problem.
    EXPECT_EQ(Live(internetLink).size(), 20000u);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_NE(result.problems[0].find("Too many objects"), std::string::npos);
    // The text of the links beyond the bound is still there.
    EXPECT_EQ(MarkupText::PlainText(Text(index), "").size(), 30000u);
}

} // namespace
} // namespace quor::testing
