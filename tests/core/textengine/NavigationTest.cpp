// Caret moves, exit codes and keyboard selection.
#include "EditorFixture.h"

namespace quor {
namespace {

using Fixture = testing::EditorFixture;

// exitCode is what Move returns. It is 0 when the caret stays in the box, and a nonzero code says
// which edge was crossed: 1 left, 2 right, 3 up, 4 down.
struct MoveCase {
    const char* name;
    int para, index;
    NavKey key;
    bool ctrl;
    int toPara, toIndex;
    int exitCode;
};

// Paragraphs: 0 "abc def" wraps in a 50 px box as "abc " / "def";
// 1 "x, yz"; 2 "last"; a table paragraph 3 is below in the table cases.
class Moves : public Fixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, GoWhereTheKeySays)
{
    const MoveCase& c = GetParam();
    // At 50 px, "abc def" wraps after "abc ", so its second line starts at index 4.
    Load({"abc def", "x, yz", "last"}, 50);
    editor->SetCaret(c.para, c.index);
    EXPECT_EQ(editor->Move(c.key, c.ctrl), c.exitCode);
    EXPECT_EQ(editor->Caret().paragraph, c.toPara);
    EXPECT_EQ(editor->Caret().index, c.toIndex);
}

// Up from (0, 5) keeps the x of index 5 and lands on 1 of "abc ". Up from (2, 4) lands at the end
// of "x, yz" (index 5), because that line is shorter. Word right in "x, yz" skips "x, " to 3.
// PageDown stops on the last line at (2, 0).
INSTANTIATE_TEST_SUITE_P(
    Keys, Moves,
    ::testing::Values(
        MoveCase{"LeftInText", 0, 2, NavKey::Left, false, 0, 1, 0},
        MoveCase{"LeftToPreviousEnd", 1, 0, NavKey::Left, false, 0, 7, 0},
        MoveCase{"LeftOutOfTheBox", 0, 0, NavKey::Left, false, 0, 0, 1},
        MoveCase{"RightToNextStart", 0, 7, NavKey::Right, false, 1, 0, 0},
        MoveCase{"RightOutOfTheBox", 2, 4, NavKey::Right, false, 2, 4, 2},
        MoveCase{"UpKeepsX", 0, 5, NavKey::Up, false, 0, 1, 0},
        MoveCase{"UpFromFirstLineGoesToPrevious", 1, 2, NavKey::Up, false, 0, 6, 0},
        MoveCase{"UpOutOfTheBox", 0, 1, NavKey::Up, false, 0, 1, 3},
        MoveCase{"DownKeepsX", 0, 1, NavKey::Down, false, 0, 5, 0},
        MoveCase{"UpLandsAtShortLineEnd", 2, 4, NavKey::Up, false, 1, 5, 0},
        MoveCase{"DownOutOfTheBox", 2, 1, NavKey::Down, false, 2, 1, 4},
        MoveCase{"HomeOfSecondLine", 0, 6, NavKey::Home, false, 0, 4, 0},
        MoveCase{"EndOfLastLine", 0, 5, NavKey::End, false, 0, 7, 0},
        MoveCase{"CtrlHome", 2, 3, NavKey::Home, true, 0, 0, 0},
        MoveCase{"CtrlEnd", 0, 3, NavKey::End, true, 2, 4, 0},
        MoveCase{"CtrlUpGoesToPreviousStart", 1, 3, NavKey::Up, true, 0, 0, 0},
        MoveCase{"CtrlUpInFirstParagraph", 0, 3, NavKey::Up, true, 0, 3, 3},
        MoveCase{"CtrlDown", 0, 3, NavKey::Down, true, 1, 0, 0},
        MoveCase{"PageDownStopsAtTheLastLine", 0, 0, NavKey::PageDown, false, 2, 0, 0},
        MoveCase{"WordRightSkipsWordAndSeparators", 1, 0, NavKey::Right, true, 1, 3, 0},
        MoveCase{"WordRightFromLastCharToNextParagraph", 0, 6, NavKey::Right, true, 1, 0, 0},
        MoveCase{"WordRightFromFirstCharOfLastWordToEnd", 0, 4, NavKey::Right, true, 0, 7, 0},
        MoveCase{"WordLeftToWordStart", 1, 5, NavKey::Left, true, 1, 3, 0},
        MoveCase{"WordLeftOverSeparators", 1, 3, NavKey::Left, true, 1, 0, 0},
        MoveCase{"WordLeftFromStartToPreviousEnd", 1, 0, NavKey::Left, true, 0, 7, 0},
        MoveCase{"WordLeftStopsAtParagraphStartWord", 0, 1, NavKey::Left, true, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fixture, MovesNeverEnterTablesAndSayWhichWay)
{
    struct Case {
        int para, index;
        NavKey key;
        bool ctrl;
        int exitCode;
    } cases[] = {
        {0, 2, NavKey::Right, false, 6},
        {0, 1, NavKey::Down, false, 8},
        {0, 0, NavKey::Down, true, 8},
        {2, 0, NavKey::Left, false, 5},
        {2, 1, NavKey::Up, false, 7},
        {2, 1, NavKey::Up, true, 7},
    };
    // Paragraph 1 ("#") sits between the two text paragraphs, so each case faces it from one side.
    Load({"ab", "#", "cd"});
    for (const Case& c : cases) {
        editor->SetCaret(c.para, c.index);
        EXPECT_EQ(editor->Move(c.key, c.ctrl), c.exitCode) << c.para << "," << c.index;
        EXPECT_EQ(editor->Caret().paragraph, c.para);
        EXPECT_EQ(editor->Caret().index, c.index);
    }
}

TEST_F(Fixture, MovesNeverEnterHeaderOrFooter)
{
    ParagraphList list;
    for (const char* t : {"head", "own", "foot"})
        list.push_back(testing::MakeParagraph(styles, t, metrics));
    // One header and one footer leave only paragraph 1 editable, which is where the new editor
    // starts its caret.
    box.SetParagraphs(std::move(list), 1, 1);
    // This editor is built without the fixture's undo and message sinks.
    TUVAboxEditor ed(box);
    EXPECT_EQ(ed.Caret().paragraph, 1);
    EXPECT_EQ(ed.Move(NavKey::Up), 3);
    EXPECT_EQ(ed.Move(NavKey::Down), 4);
    // Ctrl+End stops at the end of "own", so the Right move below leaves the box with code 2.
    ed.Move(NavKey::End, true);
    EXPECT_EQ(ed.Caret().paragraph, 1);
    EXPECT_EQ(ed.Move(NavKey::Right), 2);
}

TEST_F(Fixture, ShiftMovesExtendAKeyboardSelectionFromItsAnchor)
{
    Load({"abc def"}, 50);
    editor->SetCaret(0, 6); // inside "def"
    // Home from 6 goes to 4, the start of the wrapped second line.
    editor->Move(NavKey::Home);
    editor->Move(NavKey::End, false, true);
    EXPECT_EQ(editor->Anchor().index, 4);
    EXPECT_EQ(editor->Caret().index, 7);
    EXPECT_EQ(editor->SelectedText(), "def");

    editor->SetCaret(0, 6);
    // The first shifted move fixes the anchor at 6, so the following shift+End selects only "f"
    // (6..7).
    editor->Move(NavKey::Home, false, true);
    editor->Move(NavKey::End, false, true); // the anchor stays where the selection began
    EXPECT_EQ(editor->Anchor().index, 6);
    EXPECT_EQ(editor->SelectedText(), "f");
}

TEST_F(Fixture, ShiftMovesStayInsideTheBox)
{
    Load({"ab"});
    editor->SetCaret(0, 1);
    // Unlike the plain Up move, which would return 3, a shifted move at the top edge returns 0 and
    // creates no selection.
    EXPECT_EQ(editor->Move(NavKey::Up, false, true), 0);
    EXPECT_FALSE(editor->HasSelection());
}

TEST_F(Fixture, ArrowsCollapseASelectionWithoutMovingFurther)
{
    struct Case {
        NavKey key;
        int index;
    } cases[] = {{NavKey::Left, 2}, {NavKey::Up, 2}, {NavKey::Home, 2}, {NavKey::Right, 5}, {NavKey::End, 5}, {NavKey::Down, 5}};
    Load({"abcdefgh"});
    for (const Case& c : cases) {
        editor->Select(0, 5, 0, 2, SelectionOrigin::Mouse);
        editor->Move(c.key);
        EXPECT_FALSE(editor->HasSelection());
        EXPECT_EQ(editor->Caret().index, c.index);
    }
}

TEST_F(Fixture, OtherSelectionsAreReplacedByShiftMoves)
{
    Load({"abcdefgh"});
    editor->SelectAll();
    // SelectAll leaves the caret at 8, so the first shifted move starts a keyboard selection
    // anchored there.
    editor->Move(NavKey::Left, false, true); // caret at 8 was the active end
    EXPECT_EQ(editor->Anchor().index, 8);
    EXPECT_EQ(editor->Caret().index, 7);
    editor->Move(NavKey::Left, false, true); // a keyboard selection is extended
    EXPECT_EQ(editor->Anchor().index, 8);
    EXPECT_EQ(editor->Caret().index, 6);
}

} // namespace
} // namespace quor
