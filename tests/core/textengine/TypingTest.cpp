// Typing, splitting and the undo steps they record.
#include "EditorFixture.h"

namespace quor {
namespace {

using Fixture = testing::EditorFixture;

// "ab" goes in at index 2 of "held", giving "heabld" with the caret at 4; the move right to 5
// closes the run, so "c" lands at 5 as a second insertion step.
TEST_F(Fixture, TypedCharactersShareOneUndoStepUntilTheCaretMoves)
{
    Load({"held"});
    editor->SetCaret(0, 2);
    Type("ab");
    EXPECT_EQ(Texts(), std::vector<std::string>{"heabld"});
    EXPECT_EQ(editor->Caret().index, 4);
    editor->Move(NavKey::Right);
    Type("c");
    EXPECT_EQ(Texts(), std::vector<std::string>{"heablcd"});
    EXPECT_EQ(undo.Captions(), (std::vector<std::string>{"Text insertion", "Text insertion"}));
    EXPECT_TRUE(box.At(0).Check());
}

TEST_F(Fixture, ControlCharactersAreNotTyped)
{
    Load({"ab"});
    // TypeChar returns false for tab and newline and inserts nothing; the space goes in at the
    // caret's start position, giving " ab".
    EXPECT_FALSE(editor->TypeChar('\t'));
    EXPECT_FALSE(editor->TypeChar('\n'));
    EXPECT_TRUE(editor->TypeChar(' '));
    EXPECT_EQ(Texts(), std::vector<std::string>{" ab"});
}

TEST_F(Fixture, TypingReLaysOutOnlyTheEditedParagraph)
{
    // With width 100, the five typed characters cost five layouts in all, one per keystroke, so
    // only paragraph 1 is laid out each time; its extra third line pushes the fourth paragraph
    // down by 16.
    Load({"one", "two two two two", "three", "four"}, 100);
    const int fourthTop = box.At(3).topY;
    editor->SetCaret(1, 15);
    const auto before = box.LayoutCount();
    Type("xxxxx"); // the paragraph's last line grows into a third line
    EXPECT_EQ(box.LayoutCount(), before + 5);
    EXPECT_EQ(box.At(1).Lines().size(), 3u);
    EXPECT_EQ(box.At(3).topY, fourthTop + 16);
}

TEST_F(Fixture, TypingOverASelectionDeletesItFirst)
{
    Load({"hello world"});
    // Replacing "hello" with "J" records two steps, the deletion first; Captions lists the newest
    // first.
    editor->Select(0, 0, 0, 5, SelectionOrigin::Mouse);
    Type("J");
    EXPECT_EQ(Texts(), std::vector<std::string>{"J world"});
    EXPECT_EQ(undo.Captions(), (std::vector<std::string>{"Selection deletion", "Text insertion"}));
}

TEST_F(Fixture, TypingAtTheEndOfALinkExtendsItButNotAtItsStart)
{
    // Characters 2 to 5 ("link") carry the link value; typing at 6, right after the 'k', joins the
    // link, while typing at 2, before the 'l', does not.
    Load({"a link b"});
    auto& recs = box.At(0).Records();
    for (int i = 2; i < 6; ++i)
        recs[static_cast<std::size_t>(i)].link = 0x6F000000;
    editor->SetCaret(0, 6);
    Type("s");
    editor->SetCaret(0, 2);
    Type("x");
    // In "a xlinks b", index 2 is the 'x' typed before the link and index 7 is the 's' typed after
    // it.
    const auto& r = box.At(0).Records();
    EXPECT_EQ(box.At(0).Text(), "a xlinks b");
    EXPECT_EQ(r[2].link, -1);     // typed before the link
    EXPECT_EQ(r[7].link, 0x6F000000); // typed after its last character
}

TEST_F(Fixture, PendingBoldGoesOnWithTypingAndTheTextAfterKeepsItsFont)
{
    Load({"ac"});
    editor->SetCaret(0, 1);
    // With no selection, ChangeStyle only stores a pending bold: no undo step is recorded, yet
    // Style() already reports bold for the toolbar.
    editor->TextAttributes().ChangeStyle(kFontBold, 0);
    EXPECT_TRUE(undo.steps.empty()); // without a selection nothing changes yet
    EXPECT_EQ(editor->TextAttributes().Style(), kFontBold);
    Type("bd");
    EXPECT_EQ(box.At(0).Text(), "abdc");
    // One style bit per character of "abdc": only the two typed characters are bold, and the 'c'
    // after them keeps the plain font.
    EXPECT_EQ(StyleBitsOf(0), (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(Fixture, PendingAttributesAddUpUntilACharacterIsTyped)
{
    Load({"ac"});
    editor->SetCaret(0, 1);
    editor->TextAttributes().ChangeStyle(kFontBold, 0);
    // Bold and size 20 are both pending and both apply to the single typed "b", after which
    // nothing is left pending.
    editor->TextAttributes().SetSize(20);
    Type("b");
    EXPECT_EQ(box.At(0).FontAt(1).style, kFontBold);
    EXPECT_EQ(box.At(0).FontAt(1).size, 20);
    EXPECT_EQ(box.At(0).FontAt(2).size, 12); // the text after keeps its font
    EXPECT_FALSE(editor->TextAttributes().HasPending());
}

TEST_F(Fixture, AtAParagraphsStartTypingTakesTheFontOfItsFirstCharacter)
{
    // A heading: the whole text is one bold 20-point run over a plain style.
    struct Case {
        const char* name;
        const char* text;
        bool pendingItalic;
        std::vector<int> bits; // style bits of each character afterwards
    } cases[] = {
        {"heading", "Head", false, {1, 1, 1, 1, 1}},
        {"empty paragraph whose end opens the run", "", false, {1}},
        {"pending italic", "Head", true, {3, 1, 1, 1, 1}},
    };
    // Each case reloads the box, makes the first record open a bold 20-point run font derived from
    // the paragraph's base style, then remeasures and lays out so positions match the new font.
    for (const Case& c : cases) {
        Load({c.text, "plain"});
        TUVAparag& par = box.At(0);
        TUVAFontStyle heading(par.Style().Base());
        heading.SetStyle(kFontBold);
        heading.SetSize(20);
        // AddRunFont returns an index into the paragraph's run fonts; -1 in a record means no run
        // font, as the plain case at the end checks.
        par.Records().front().runFont = par.AddRunFont(heading);
        box.Measurer().Remeasure(par);
        box.LayOutBox();
        editor->SetCaret(0, 0);
        // The toolbar shows what typing will give.
        EXPECT_EQ(editor->TextAttributes().Style(), kFontBold) << c.name;
        EXPECT_EQ(editor->TextAttributes().Size(), 20) << c.name;
        // Italic adds to the pending attributes, so only the typed "X" gets bits 3 (bold plus
        // italic) while the heading's own characters stay at 1.
        if (c.pendingItalic)
            editor->TextAttributes().ChangeStyle(kFontItalic, 0);
        Type("X");
        EXPECT_EQ(StyleBitsOf(0), c.bits) << c.name;
        EXPECT_EQ(box.At(0).FontAt(0).size, 20) << c.name;
        EXPECT_TRUE(box.At(0).Check()) << c.name;
    }
    // The first character of a plain paragraph: the paragraph font, as before.
    Load({"x", "y"});
    editor->SetCaret(1, 0);
    Type("Z");
    EXPECT_EQ(StyleBitsOf(1), (std::vector<int>{0, 0}));
    EXPECT_EQ(box.At(1).Records().front().runFont, -1);
}

TEST_F(Fixture, AutomaticQuotesOpenAfterSpacesAndCloseAfterLetters)
{
    Load({""});
    editor->SetAutoEngQuote(true);
    Type("\"a\" 'b'");
    // With auto quotes on, the double quote at the paragraph start opens and the one after "a"
    // closes; the single quotes open after the space and close after "b".
    EXPECT_EQ(box.At(0).Text(), "\x93" "a\x94 \x91" "b\x92");
}

TEST_F(Fixture, EnterSplitsAndTheNewParagraphContinuesTheStyle)
{
    // Numbering 6 and alignment 2 must be copied into the new paragraph, which starts one unit
    // below the first paragraph's bottom and is recorded as a single step.
    Load({"first second"});
    box.At(0).Style().SetNumbering(6);
    box.At(0).Style().SetAlignment(2);
    editor->SetCaret(0, 6);
    EXPECT_TRUE(editor->SplitParagraph());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"first ", "second"}));
    EXPECT_EQ(box.At(1).Style().Numbering(), 6);
    EXPECT_EQ(box.At(1).Style().Alignment(), 2);
    EXPECT_EQ(editor->Caret().paragraph, 1);
    EXPECT_EQ(editor->Caret().index, 0);
    EXPECT_EQ(box.At(1).topY, box.At(0).bottomY + 1);
    EXPECT_EQ(undo.Captions(), std::vector<std::string>{"Paragraph insertion"});
    EXPECT_TRUE(box.At(0).Check());
    EXPECT_TRUE(box.At(1).Check());
}

TEST_F(Fixture, SplitCarriesRunFontsAndTheTypingFont)
{
    // Bolding the selection 1..3 gives "a[bc]d"; splitting at 2 gives "ab" and "cd", and the new
    // paragraph's own style becomes bold because the text it starts with is bold.
    Load({"abcd"});
    editor->Select(0, 1, 0, 3, SelectionOrigin::Mouse);
    editor->TextAttributes().ChangeStyle(kFontBold, 0); // "a[bc]d"
    editor->SetCaret(0, 2);
    editor->SplitParagraph(); // "ab" | "cd": the new paragraph starts in bold
    EXPECT_EQ(StyleBitsOf(0), (std::vector<int>{0, 1}));
    EXPECT_EQ(StyleBitsOf(1), (std::vector<int>{1, 0}));
    EXPECT_EQ(box.At(1).Style().Style(), kFontBold);
}

TEST_F(Fixture, TypingIntoATableParagraphSplitsItFirst)
{
    // Paragraph 0 is a table paragraph. Typing after its character (index 1) creates a new
    // paragraph after it, and typing at index 0 creates one before it; either way the table
    // paragraph keeps no typed text.
    Load({"#", "after"});
    editor->SetCaret(0, 1);
    Type("x");
    ASSERT_EQ(box.Count(), 3);
    EXPECT_TRUE(box.At(0).IsTableParagraph());
    EXPECT_EQ(box.At(1).Text(), "x");
    editor->SetCaret(0, 0);
    // Moving the caret closes the first typing run, so "y" starts a fresh step instead of running
    // on into the "x" insertion.
    editor->Move(NavKey::Right); // ends the typing run
    editor->SetCaret(0, 0);
    Type("y");
    ASSERT_EQ(box.Count(), 4);
    EXPECT_EQ(box.At(0).Text(), "y");
    EXPECT_TRUE(box.At(1).IsTableParagraph());
}

// A recorder that tries to edit while a change is being recorded.
class ReentrantRecorder : public IUndoRecorder {
public:
    TUVAboxEditor* editor = nullptr;
    bool refused = false;
    // Tries a second edit from inside the recorder while the editor reports a change in progress;
    // refused is set when that nested split returns false.
    void Record(const UndoStep&, const TUVAboxModel&) override
    {
        if (editor && editor->Changing())
            refused = !editor->SplitParagraph();
    }
};

TEST_F(Fixture, ChangesStartedDuringAChangeAreRefused)
{
    Load({"abc"});
    // This editor records into the reentrant recorder rather than the fixture's undo list.
    ReentrantRecorder rec;
    TUVAboxEditor ed(box, &rec, nullptr);
    rec.editor = &ed;
    ed.SetCaret(0, 1);
    EXPECT_TRUE(ed.SplitParagraph());
    EXPECT_TRUE(rec.refused);
    // Only the outer split happened: the nested attempt changed nothing.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "bc"}));
}

} // namespace
} // namespace quor
