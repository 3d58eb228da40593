// Undo of box edits through the hypertext's undo list: seeded random edit
// sequences where every undo gives back the page as it was before its step,
// and the cases that show single behaviours (a typed word, a deletion with a
// picture and a table, added columns, runs ended by undo, the chain).
#include "UndoFixture.h"

#include "core/textengine/TUVAParaAttributes.h"
#include "core/textengine/TUVATextAttributes.h"
#include "core/textengine/PageRenumbering.h"
#include "core/textengine/TtaBackup.h"

#include <random>

namespace quor {
namespace {

using testing::FakeControl;
using testing::UndoPage;

// Five paragraphs: two in style 0, "quoted text" in style 1, an empty one, then "last one".
constexpr std::string_view kStart =
    "<Z S0 >Alpha beta gamma<Z S0 >second line here<Z S1 >quoted text<Z S0 ><Z S0 >last one";

// Drives the editor with actions drawn from a seeded mt19937, so a failing seed replays the same
// sequence.
class RandomEdits {
public:
    RandomEdits(UndoPage& page, std::uint32_t seed) : m_page(page), m_rng(seed) {}

    // Both bounds are inclusive.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    TUVAboxEditor& Ed() { return *m_page.editor; }
    TUVAboxModel& Box() { return m_page.box; }

    // Caret somewhere in the own text (as a mouse click puts it: runs end).
    void Click()
    {
        // Ending the runs first means the next typing or deletion starts a new undo step, as after
        // a real click.
        Ed().EndRuns();
        const int p = Pick(Box().FirstOwn(), Box().LastOwn());
        Ed().SetCaret(p, Pick(0, Box().At(p).Length()));
    }
    void SelectSome()
    {
        Ed().EndRuns();
        const int p1 = Pick(Box().FirstOwn(), Box().LastOwn());
        // The end lies zero to two paragraphs after the start, clamped to the last own paragraph;
        // within one paragraph the end index may come before the start.
        const int p2 = std::min(Box().LastOwn(), p1 + Pick(0, 2));
        Ed().Select(p1, Pick(0, Box().At(p1).Length()), p2, Pick(0, Box().At(p2).Length()), SelectionOrigin::Mouse);
    }
    bool SelectionHasObject() const
    {
        const auto& ed = *m_page.editor;
        const TCaretPos s = ed.SelectionStart(), e = ed.SelectionEnd();
        // Walks every character from start to end: the first paragraph from the start index, the
        // last up to the end index, and any middle paragraph whole.
        for (int p = s.paragraph; p <= e.paragraph; ++p)
            for (int i = p == s.paragraph ? s.index : 0; i < (p == e.paragraph ? e.index : m_page.box.At(p).Length()); ++i)
                if (m_page.box.At(p).ObjectAt(i))
                    return true;
        return false;
    }
    // Returns a random control of the given kind that is still in the text and still registered,
    // or nullptr when there is none.
    FakeControl* AnyObject(int kind)
    {
        std::vector<std::uint32_t> numbers;
        ParagraphRangeBackup::CollectObjects(Box(), 0, Box().Count() - 1, numbers);
        std::vector<FakeControl*> found;
        for (auto n : numbers)
            if (FakeControl* c = m_page.Find(n); c && c->kind == kind)
                found.push_back(c);
        return found.empty() ? nullptr : found[static_cast<std::size_t>(Pick(0, static_cast<int>(found.size()) - 1))];
    }
    int ParagraphOf(const FakeControl& c)
    {
        for (int p = 0; p < Box().Count(); ++p)
            for (const auto& o : Box().At(p).Objects())
                if (o.number == c.number)
                    return p;
        return -1;
    }
    // An object's own change: its step first, then the change.
    void ObjectStep(FakeControl& c, UndoKind kind, const std::string& caption)
    {
        UndoStep step;
        step.caption = caption;
        step.kind = kind;
        step.objectNumber = static_cast<int>(c.number);
        m_page.recorder->Record(step, Box());
    }

    // One action; returns its name (for the failure trace).
    std::string Act()
    {
        // Values 0 to 14 pick the cases below, and 15 falls to the resize default. Case 0 clicks
        // and then types, while case 1 types at the current caret and may run on into the previous
        // typing step.
        const int what = Pick(0, 15);
        switch (what) {
        case 0: Click(); [[fallthrough]];
        case 1: {
            Ed().ClearSelection();
            const int n = Pick(1, 4);
            for (int i = 0; i < n; ++i)
                Ed().TypeChar(static_cast<char>('a' + Pick(0, 25)));
            return "typing";
        }
        case 2: Click(); Ed().ClearSelection(); Ed().SplitParagraph(); return "enter";
        // Two values lead here, so deletions are drawn twice as often as most other actions.
        case 3: case 4: {
            if (Pick(0, 2) == 0)
                Click();
            // One press per action: presses that follow without a click
            // run on in the same deletion step.
            Ed().ClearSelection();
            const bool back = Pick(0, 1) == 0;
            back ? Ed().Backspace() : Ed().Delete();
            return back ? "backspace" : "delete";
        }
        case 5: SelectSome(); if (Ed().HasSelection()) Ed().DeleteSelection(); return "delete selection";
        case 6: {
            // Paste: text from the box itself when it holds no object, else fixed text.
            SelectSome();
            // The box's own markup is pasted only when the selection holds no object; an empty
            // selection also falls back to the fixed text.
            std::string markup = SelectionHasObject() ? std::string() : Ed().SelectedMarkup();
            if (markup.empty())
                markup = "<Z S0 >pasted<Z S1 >two";
            Click();
            Ed().ClearSelection();
            Ed().InsertMarkup(markup, kClipboardInsertion, MarkupInsertion{&m_page});
            return "paste";
        }
        case 7: {
            // A move is split in two: this action deletes and keeps the markup, and DropIn inserts
            // it in the next half, so each half records at most one step.
            SelectSome();
            if (!Ed().HasSelection() || SelectionHasObject())
                return "nothing";
            const std::string markup = Ed().SelectedMarkup();
            Ed().DeleteSelection(); // the move's first step
            m_pendingDrop = markup;
            return "drop (move out)";
        }
        case 8: {
            SelectSome();
            if (!Ed().HasSelection())
                return "nothing";
            if (Pick(0, 1))
                Ed().TextAttributes().ChangeStyle(1, 0);
            else
                Ed().TextAttributes().SetColour(0x0000FF);
            return "attribute";
        }
        case 9: SelectSome(); Ed().ParaAttributes().SetAlignment(Pick(0, 2)); return "alignment";
        case 10: SelectSome(); Ed().ParaAttributes().SetStyle(Pick(0, 1) ? "Quote" : "Normal"); return "style";
        case 11: case 12: {
            Click();
            Ed().ClearSelection();
            const int kind = what == 11 ? kObjectKindPicturePlacement : kObjectKindTable;
            FakeControl& c = m_page.NewControl(kind);
            // If the editor refuses the object, it is freed so that no registered control is left
            // outside the text.
            if (!Ed().InsertObject(EmbeddedObject{&c, c.number, kind}, c.width, c.height))
                m_page.FreeObject(c.number);
            return kind == kObjectKindTable ? "table" : "picture";
        }
        case 13: {
            FakeControl* t = AnyObject(kObjectKindTable);
            if (!t)
                return "nothing";
            const bool rows = Pick(0, 1) == 0;
            // Adding is forced when the dimension is below 2, so a deletion never leaves a table
            // with zero rows or columns; for example, with rows = 1 the step adds a row.
            const bool add = Pick(0, 1) == 0 || (rows ? t->rows : t->cols) < 2;
            ObjectStep(*t, UndoKind::Table, std::string(add ? "Add " : "Delete ") + (rows ? "rows" : "cols"));
            std::vector<ParagraphList> cells;
            const int r2 = t->rows + (rows ? (add ? 1 : -1) : 0);
            const int c2 = t->cols + (rows ? 0 : (add ? 1 : -1));
            // Rebuilds the cells row by row at the new size. Kept cells move from old index r *
            // cols + c, and new ones get an empty paragraph. For 2 x 2 to 2 x 3, cell (1,1) comes
            // from old index 3 and (1,2) is new.
            for (int r = 0; r < r2; ++r)
                for (int c = 0; c < c2; ++c) {
                    if (r < t->rows && c < t->cols) {
                        cells.push_back(std::move(t->cells[static_cast<std::size_t>(r * t->cols + c)]));
                    } else {
                        ParagraphList cell;
                        cell.push_back(testing::MakeParagraph(m_page.styles, "", m_page.metrics));
                        cells.push_back(std::move(cell));
                    }
                }
            t->cells = std::move(cells);
            t->rows = r2;
            t->cols = c2;
            const int p = ParagraphOf(*t);
            // The table's paragraph is laid out again so the box's positions follow the table's
            // new size.
            Box().Relayout(p, p);
            return "rows/cols";
        }
        case 14: {
            FakeControl* pic = AnyObject(kObjectKindPicturePlacement);
            if (!pic)
                return "nothing";
            // Adds an area on a coin flip, or always when there is no area to delete.
            if (Pick(0, 1) || pic->zones.empty()) {
                ObjectStep(*pic, UndoKind::VisualObject, "Clic area add");
                pic->zones.push_back(Pick(1, 99));
            } else {
                ObjectStep(*pic, UndoKind::VisualObject, "Clic area deletion");
                pic->zones.pop_back();
            }
            return "zone";
        }
        default: {
            FakeControl* pic = AnyObject(kObjectKindPicturePlacement);
            if (!pic)
                return "nothing";
            ObjectStep(*pic, UndoKind::VisualObject, "Image resize");
            pic->width = Pick(5, 80);
            pic->height = Pick(5, 60);
            const int p = ParagraphOf(*pic);
            Box().Relayout(p, p);
            return "resize";
        }
        }
    }

    // The second half of a drop (after a "drop (move out)"), if one waits.
    bool DropIn()
    {
        // Returns false when no drop is waiting, which the sequence treats as a half with no
        // record.
        if (m_pendingDrop.empty())
            return false;
        Click();
        Ed().ClearSelection();
        Ed().InsertMarkup(m_pendingDrop, kDropInsertion, MarkupInsertion{&m_page});
        m_pendingDrop.clear();
        return true;
    }

private:
    UndoPage& m_page;
    std::mt19937 m_rng;
    std::string m_pendingDrop;
};

void RunSequence(std::uint32_t seed, int actions)
{
    // Each action has two halves: the random edit, then any pending drop. The snapshot before a
    // half is kept only if that half added a record, so before[k] is the page that record k must
    // give back.
    SCOPED_TRACE("seed " + std::to_string(seed));
    TUVAset set;
    // The depth is set high enough that no record is dropped, which the count check after the loop
    // relies on.
    set.UndoList().SetDepth(100000);
    UndoPage page(set);
    page.Load(kStart);
    const std::string start = page.Snapshot();
    RandomEdits edits(page, seed);
    // The snapshot before each record, newest last.
    std::vector<std::string> before;
    std::vector<std::string> names;
    for (int i = 0; i < actions; ++i) {
        for (int half = 0; half < 2; ++half) {
            const std::string snap = page.Snapshot();
            const std::size_t count = set.UndoList().Count();
            const std::string name = half == 0 ? edits.Act() : (edits.DropIn() ? "drop (in)" : "");
            // Freeing after each half mirrors the page view freeing deleted objects after the
            // event, and keeps snapshots from listing dead controls.
            page.FreeReleased();
            ASSERT_LE(set.UndoList().Count(), count + 1) << "one record per action: " << name;
            if (set.UndoList().Count() == count + 1) {
                before.push_back(snap);
                names.push_back(name + " #" + std::to_string(i));
            }
            for (int p = 0; p < page.box.Count(); ++p)
                ASSERT_TRUE(page.box.At(p).Check()) << name;
        }
    }
    // Every record in the list must match a stored snapshot.
    ASSERT_EQ(before.size(), set.UndoList().Count());
    // Undoes newest first. Each restored page must equal the snapshot taken before that step, and
    // every paragraph must start one unit below the previous paragraph's bottom.
    while (set.UndoList().CanUndo()) {
        const std::string caption = set.UndoList().Newest()->Caption();
        set.UndoList().Undo();
        page.FreeReleased();
        ASSERT_EQ(page.Snapshot(), before.back()) << "undoing " << caption << " of " << names.back();
        before.pop_back();
        names.pop_back();
        for (int p = 1; p < page.box.Count(); ++p)
            ASSERT_EQ(page.box.At(p).topY, page.box.At(p - 1).bottomY + 1) << "layout after " << caption;
    }
    // After all the undos the page equals the start, and saving the box gives the same text as
    // reading kStart afresh.
    EXPECT_EQ(page.Snapshot(), start);
    EXPECT_EQ(MarkupWriter::SaveBoxText(page.box.Paragraphs()),
              MarkupWriter::SaveBoxText(MarkupReader::ReadAll(kStart, page.Options())));
}

TEST(UndoSequences, EveryUndoGivesBackThePageBeforeItsStep)
{
    // QUOR_UNDO_SEED overrides the default seed, and 40 consecutive seeds each run 60 actions. A
    // fatal failure inside RunSequence only returns from it, so the loop checks and stops.
    std::uint32_t seed = 20261213;
    if (const char* s = std::getenv("QUOR_UNDO_SEED"))
        seed = static_cast<std::uint32_t>(std::strtoul(s, nullptr, 10));
    for (std::uint32_t k = 0; k < 40; ++k) {
        RunSequence(seed + k, 60);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// ---- single behaviours ----

class UndoCases : public ::testing::Test {
protected:
    // set is declared before page because page registers into it; page is therefore destroyed
    // first and can still remove its frame set.
    UndoCases() { page.Load(kStart); }
    TUVAboxEditor& Ed() { return *page.editor; }
    std::string Para(int p) { return page.box.At(p).Text(); }

    TUVAset set;
    UndoPage page{set};
};

TEST_F(UndoCases, ATypedWordGoesInOneStepAndUndoEndsTheRun)
{
    // " new" typed at index 5 forms one typing run and one step; undo restores the text, puts the
    // caret back at 5 and closes the run.
    Ed().SetCaret(0, 5);
    for (char c : std::string(" new"))
        Ed().TypeChar(c);
    EXPECT_EQ(set.UndoList().Captions(), std::vector<std::string>{"Text insertion"});
    set.UndoList().Undo();
    EXPECT_EQ(Para(0), "Alpha beta gamma");
    EXPECT_EQ(Ed().Caret().index, 5);
    EXPECT_FALSE(Ed().TypingRunOpen());
    // Typing again opens a new step rather than running on into the undone one.
    Ed().TypeChar('x');
    // Only the new insertion is in the list.
    EXPECT_EQ(set.UndoList().Count(), 1u);
    set.UndoList().Undo();
    EXPECT_EQ(Para(0), "Alpha beta gamma");
}

TEST_F(UndoCases, ADeletionRunJoiningParagraphsGetsItsOwnStep)
{
    // The first two backspaces remove "se" in one deletion run; the third joins the paragraphs and
    // is recorded as a separate step, so the first undo only splits the paragraphs again.
    Ed().SetCaret(1, 2);
    Ed().Backspace();
    Ed().Backspace();
    Ed().Backspace(); // joins paragraph 1 to paragraph 0
    EXPECT_EQ(Para(0), "Alpha beta gammacond line here");
    EXPECT_EQ(set.UndoList().Captions(), (std::vector<std::string>{"Selection deletion", "Selection deletion"}));
    set.UndoList().Undo();
    EXPECT_EQ(Para(0), "Alpha beta gamma");
    EXPECT_EQ(Para(1), "cond line here");
    set.UndoList().Undo();
    EXPECT_EQ(Para(1), "second line here");
}

TEST_F(UndoCases, ADeletedPictureAndTableComeBackWithAreasAndCellTexts)
{
    // A picture with two click areas goes in at (0,5) and a table at (1,3). The selection from
    // (0,2) to the last own paragraph covers both, so deleting it releases both controls.
    Ed().SetCaret(0, 5);
    FakeControl& pic = page.NewControl(kObjectKindPicturePlacement);
    pic.zones = {4, 9};
    ASSERT_TRUE(Ed().InsertObject(EmbeddedObject{&pic, pic.number, pic.kind}, 30, 20));
    Ed().SetCaret(1, 3);
    FakeControl& table = page.NewControl(kObjectKindTable);
    ASSERT_TRUE(Ed().InsertObject(EmbeddedObject{&table, table.number, table.kind}, 100, 40));
    const std::uint32_t picNumber = pic.number, tableNumber = table.number;
    const std::string before = page.Snapshot();

    Ed().Select(0, 2, page.box.LastOwn(), 2, SelectionOrigin::Mouse);
    ASSERT_TRUE(Ed().DeleteSelection());
    page.FreeReleased();
    EXPECT_EQ(page.Find(picNumber), nullptr);
    EXPECT_EQ(page.Find(tableNumber), nullptr);

    // Undo has to recreate both controls from their saved states, including the click areas and
    // the cell texts.
    set.UndoList().Undo();
    ASSERT_NE(page.Find(picNumber), nullptr);
    ASSERT_NE(page.Find(tableNumber), nullptr);
    EXPECT_EQ(page.Find(picNumber)->zones, (std::vector<int>{4, 9}));
    EXPECT_EQ(page.Find(tableNumber)->cells.at(3).at(0)->Text(), "c3");
    EXPECT_EQ(page.Snapshot(), before);
}

TEST_F(UndoCases, UndoingAddColsRemovesExactlyTheAddedColumns)
{
    Ed().SetCaret(1, 0);
    FakeControl& table = page.NewControl(kObjectKindTable);
    ASSERT_TRUE(Ed().InsertObject(EmbeddedObject{&table, table.number, table.kind}, 100, 40));
    const std::string before = page.Snapshot();
    // A table step recorded before the columns are added, as a table change would record it.
    UndoStep step;
    step.caption = "Add cols";
    step.kind = UndoKind::Table;
    step.objectNumber = static_cast<int>(table.number);
    page.recorder->Record(step, page.box);
    std::vector<ParagraphList> cells;
    // Grows the table to 2 x 4. Old cell r * 2 + c moves to r * 4 + c, so "c2" and "c3" land at
    // indices 4 and 5, and the two columns added at the right say "new".
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            if (c < 2) {
                cells.push_back(std::move(table.cells[static_cast<std::size_t>(r * 2 + c)]));
            } else {
                ParagraphList cell;
                cell.push_back(testing::MakeParagraph(page.styles, "new", page.metrics));
                cells.push_back(std::move(cell));
            }
        }
    table.cells = std::move(cells);
    table.cols = 4;
    ASSERT_NE(dynamic_cast<const TtaBackup*>(set.UndoList().Newest()), nullptr);

    // Undo returns this box as the control to focus, and puts back the 2 x 2 layout, in which "c1"
    // and "c2" sit at indices 1 and 2 again.
    const UndoFocus focus = set.UndoList().Undo();
    EXPECT_EQ(focus.control, static_cast<IRegistryEntry*>(&page));
    EXPECT_EQ(table.cols, 2);
    ASSERT_EQ(table.cells.size(), 4u);
    EXPECT_EQ(table.cells[1].at(0)->Text(), "c1");
    EXPECT_EQ(table.cells[2].at(0)->Text(), "c2");
    EXPECT_EQ(page.Snapshot(), before);
}

TEST_F(UndoCases, UndoingAnInsertedTableJoinsTheSplitParagraphAndFreesIt)
{
    // At (0,5) the text before the table stays as "Alpha". Undo must join the pieces again and
    // free the table itself, without FreeReleased, which freed records as 1.
    Ed().SetCaret(0, 5); // a table in mid-paragraph splits it twice
    FakeControl& table = page.NewControl(kObjectKindTable);
    const std::uint32_t number = table.number;
    ASSERT_TRUE(Ed().InsertObject(EmbeddedObject{&table, number, table.kind}, 100, 40));
    EXPECT_EQ(set.UndoList().Captions(), std::vector<std::string>{"Object insertion"});
    EXPECT_EQ(Para(0), "Alpha");
    set.UndoList().Undo();
    EXPECT_EQ(Para(0), "Alpha beta gamma");
    EXPECT_EQ(Para(1), "second line here");
    EXPECT_EQ(page.Find(number), nullptr);
    EXPECT_EQ(page.freed, 1);
}

TEST_F(UndoCases, CaptionsOfTheBoxSteps)
{
    Ed().SetCaret(0, 0);
    Ed().TypeChar('x');
    Ed().SplitParagraph();
    // Select with four arguments uses its default selection origin.
    Ed().Select(0, 0, 0, 1);
    Ed().ReplaceSelection("yz");
    Ed().Select(0, 0, 0, 2);
    Ed().TextAttributes().ChangeStyle(1, 0);
    Ed().ParaAttributes().SetAlignment(2);
    Ed().InsertMarkup("<Z S0 >p", kClipboardInsertion, MarkupInsertion{&page});
    // Newest first: pasting over the selection records its deletion as a separate step before the
    // clipboard insertion, and alignment 2 is captioned "Center".
    EXPECT_EQ(set.UndoList().Captions(),
              (std::vector<std::string>{"Clipboard insertion", "Selection deletion", "Center",
                                        "Apply font style: ", "Replace selection with: yz",
                                        "Paragraph insertion", "Text insertion"}));
}

// A record names its box by the chain frame set, page view, box. Records of a
// page view that shows another page now, or of a view gone, restore nothing.
TEST_F(UndoCases, ARecordRestoresOnlyThroughItsChainAndOnItsOwnPage)
{
    // The first undo is refused silently because the view now shows page 7, so "x" stays. The next
    // two fail because the view and then the frame set are missing from the chain, and each posts
    // its own message. In the end all three typed characters remain.
    set.SetMessages(&page.messages);
    Ed().SetCaret(0, 0);
    Ed().TypeChar('x');
    page.view.page = 7; // the view shows another page now
    set.UndoList().Undo();
    EXPECT_EQ(Para(0), "xAlpha beta gamma");
    page.view.page = 3;

    // Ending the runs makes each typed character its own record, so each undo tries exactly one of
    // them.
    Ed().EndRuns();
    Ed().TypeChar('y');
    page.frameSet.registry.Remove(page.viewNumber);
    set.UndoList().Undo();
    EXPECT_EQ(page.messages.Texts(), std::vector<std::string>{kUndoChainPageViewMissing});
    page.frameSet.registry.Put(page.viewNumber, &page.view);

    Ed().EndRuns();
    Ed().TypeChar('z');
    set.EditorRegistry().Remove(page.frameSetNumber);
    set.UndoList().Undo();
    EXPECT_EQ(page.messages.Texts().back(), kUndoChainFrameSetMissing);
    EXPECT_EQ(Para(0), "xyzAlpha beta gamma");
}

// Two hypertexts keep their own lists: undo in one never touches the other's box.
TEST(UndoHypertexts, EachHypertextUndoesOnlyItsOwnSteps)
{
    TUVAset a, b;
    UndoPage pa(a), pb(b);
    pa.Load("<Z S0 >first");
    pb.Load("<Z S0 >second");
    pa.editor->SetCaret(0, 5);
    pa.editor->TypeChar('A');
    pb.editor->SetCaret(0, 6);
    pb.editor->TypeChar('B');
    // Markup copied from one into the other is recorded in the other's list.
    pb.editor->EndRuns();
    pa.editor->Select(0, 0, 0, 3);
    pb.editor->InsertMarkup(pa.editor->SelectedMarkup(), kClipboardInsertion, MarkupInsertion{&pb});
    EXPECT_EQ(a.UndoList().Count(), 1u);
    EXPECT_EQ(b.UndoList().Count(), 2u);
    b.UndoList().Undo();
    b.UndoList().Undo();
    EXPECT_EQ(pb.box.At(0).Text(), "second");
    EXPECT_EQ(pa.box.At(0).Text(), "firstA");
    a.UndoList().Undo();
    EXPECT_EQ(pa.box.At(0).Text(), "first");
}

} // namespace
} // namespace quor

namespace quor {
namespace {

// A page stored and shown again: its records follow the new numbers of the
// box, the objects and the local links, and still restore.
TEST(UndoRenumbering, RecordsFollowThePageShownAgain)
{
    TUVAset set;
    testing::UndoPage page(set);
    // The link value covers "here". The picture goes in at 0,0, and selecting 0..4 deletes it
    // together with "see", leaving two records: the insertion and the deletion.
    page.Load("<Z S0 >see <$6F000001>here<%> now");
    FakeControl& pic = page.NewControl(kObjectKindPicturePlacement);
    page.editor->SetCaret(0, 0);
    ASSERT_TRUE(page.editor->InsertObject(EmbeddedObject{&pic, pic.number, pic.kind}, 30, 20));
    // The deletion below releases the picture's control: keep its number.
    const auto picNumber = pic.number;
    page.editor->Select(0, 0, 0, 4);
    ASSERT_TRUE(page.editor->DeleteSelection());
    page.FreeReleased();

    // The same link reference is numbered 1 when stored and 0 when shown again; the picture goes
    // from its old number to 9, and the box from its number to 12.
    PageNumbers stored;   // what the store made of the numbers
    stored.links = {{1, MakeRef(1, 40)}};
    stored.objects = {{static_cast<int>(picNumber), MakeRef(16, 3)}};
    stored.boxNumber = page.boxNumber;
    PageNumbers opened;   // what the new showing gave them
    opened.links = {{0, MakeRef(1, 40)}};
    opened.objects = {{9, MakeRef(16, 3)}};
    opened.boxNumber = 12;
    RefTranslation links, controls;
    PageRenumbering::Maps(stored, opened, links, controls);
    EXPECT_EQ(links.Map(0x6F000001), 0x6F000000);
    EXPECT_EQ(controls.Map(static_cast<std::int32_t>(picNumber)), 9);
    EXPECT_EQ(controls.Map(page.boxNumber), 12);

    // The page view shows the page again under the new numbers.
    set.UndoList().Renumber(page.frameSetNumber, page.viewNumber, 3, links, controls);
    ASSERT_EQ(set.UndoList().Count(), 2u);
    ASSERT_TRUE(page.controls.empty()); // the deleted picture went with its event
    page.view.registry.Clear();
    page.boxNumber = 12;
    page.view.registry.Put(12, &page);
    for (auto& par : page.box.Paragraphs())
        for (auto& rec : par->Records())
            if (rec.link == 0x6F000001)
                rec.link = 0x6F000000;

    // In " see here now" the picture's character is at index 0 and 'h' is at index 5, which must
    // carry the renumbered link.
    set.UndoList().Undo(); // the deletion: the picture comes back under 9
    EXPECT_EQ(page.box.At(0).Text(), " see here now");
    ASSERT_NE(page.box.At(0).ObjectAt(0), nullptr);
    EXPECT_EQ(page.box.At(0).ObjectAt(0)->number, 9u);
    EXPECT_EQ(page.box.At(0).Records()[5].link, 0x6F000000);
    set.UndoList().Undo(); // the insertion: the picture goes
    EXPECT_EQ(page.box.At(0).Text(), "see here now");
    EXPECT_EQ(page.Find(9), nullptr);
}

} // namespace
} // namespace quor
