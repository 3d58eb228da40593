// The table control on a page box: cells read and written with the page's
// markup, laid out on their line, typing that stays with its cell, rows and
// columns added and deleted, the caret between cells and in and out of the
// table, resizing by the header and the handles, drawing, and the registry.
#include "TableFixture.h"

#include "core/base/ByteReader.h"
#include "core/composition/tables/CellRegistryStream.h"
#include "core/textengine/MarkupWriter.h"
#include "gui/composition/TDragBorderGroup.h"
#include "gui/composition/objects/TZarTableHeader.h"

#include <QImage>

namespace quor::testing {
namespace {

using Rec = records::TableRecord;

// Nine cell texts in row order, the letter naming the row and the digit the column; the first test
// reads "b3" back from Cell(1, 2), which confirms that order.
const std::vector<std::string> k3x3 = {"a1", "a2", "a3", "b1", "b2", "b3", "c1", "c2", "c3"};

// Every test in this suite starts from the same table: columns of 30, 30 and 40 percent, three
// rows (as the first test asserts), and the cells filled from k3x3.
class TableOnPage : public TableFixture {
protected:
    void SetUp() override
    {
        MakeTable({30, 30, 40}, 3);
        Load(CellTexts(k3x3));
    }
};

// OwnText ends each paragraph with '|': the page box holds three paragraphs, and the table's own
// paragraph reads as a single space, so no cell text leaks into the page's own text.
TEST_F(TableOnPage, ReadsItsCellsAndWritesThemBack)
{
    ASSERT_EQ(table->Rows(), 3);
    ASSERT_EQ(table->Columns(), 3);
    EXPECT_EQ(OwnText(*Cell(1, 2)), "b3|");
    EXPECT_EQ(OwnText(*box), "before| |after|");
    // The page's text as stored: the table's tag followed by its nine cells.
    EXPECT_EQ(box->SaveText(), markup + std::string(1, '\0'));
}

TEST_F(TableOnPage, StandsOnItsLineAtItsShare)
{
    // 100 percent of the line, which the style's indents make 380 wide; spacing
    // 2 around and between. F = 372: 111 r 60, 111 r 60 (the remainders' sum
    // 120 exceeds 100: one more pixel), 148 r 80.
    const ParagraphMeasures m = ParagraphMeasures::Of(box->Model().At(1), 0);
    // The style's indents and first-line offset leave 380 pixels of the line for the table, so 100
    // percent means 380.
    ASSERT_EQ(box->Model().TextWidth() - m.left - m.right - m.effectiveFirst, 380);
    EXPECT_EQ(table->TableWidth(), 380);
    const TableGeometry& g = table->Geometry();
    EXPECT_EQ(g.columnWidths, (std::vector<int>{111, 112, 148}));
    // 111 + 112 + 148 = 371, plus four gaps of 2 gives 379: the widget is one pixel narrower than
    // the 380 that TableWidth reports.
    EXPECT_EQ(table->width(), 379);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Cell(r, c)->geometry(), QRect(g.columnX[c], g.rowY[r], g.columnWidths[c], g.rowHeights[r]));
    // The page box measured the table's character as the table's size.
    const TCharRec& rec = box->Model().At(1).Records()[0];
    EXPECT_EQ(rec.width, table->width());
    EXPECT_EQ(rec.height, table->height());
    // The paragraph after the table starts one pixel below the table's paragraph, so the table's
    // height pushes the rest of the page down.
    EXPECT_EQ(box->Model().At(2).topY, box->Model().At(1).bottomY + 1);
}

TEST_F(TableOnPage, TypingInACellThatKeepsItsSizeLaysOutOnlyThatCell)
{
    TZarTableCell* cell = Cell(1, 1);
    table->FocusCell(*cell, true);
    // The counters are read right before the key, so the comparisons below count only the work
    // caused by typing the one character.
    const std::uint64_t cells = CellLayouts();
    const std::uint64_t page = box->Model().LayoutCount();
    const int fitsBefore = fits;
    const QRect tableBefore = table->geometry();
    QTest::keyClicks(cell, QStringLiteral("x"));
    EXPECT_EQ(OwnText(*cell), "b2x|");
    EXPECT_EQ(CellLayouts(), cells + 1);          // the one paragraph of the typed cell
    EXPECT_EQ(box->Model().LayoutCount(), page);  // the page's paragraphs stay
    EXPECT_EQ(fits, fitsBefore);
    EXPECT_EQ(table->geometry(), tableBefore);
    EXPECT_EQ(undo.Captions().back(), "Text insertion");
}

TEST_F(TableOnPage, AGrowingCellMovesOnlyTheRowsBelowIt)
{
    TZarTableCell* cell = Cell(0, 0);
    table->FocusCell(*cell, true);
    const int rowHeight = table->Geometry().rowHeights[0];
    const int afterTop = box->Model().At(2).topY;
    const QRect sameRow = Cell(0, 2)->geometry();
    const std::uint64_t others = CellLayouts() - cell->Model().LayoutCount();
    // Return splits "a1" into two paragraphs. Row 0 grows, every cell in that row is stretched to
    // the new height, and the rows below and the page's next paragraph move down by the same
    // amount.
    Key(cell, Qt::Key_Return);
    const int grown = table->Geometry().rowHeights[0] - rowHeight;
    EXPECT_GT(grown, 0);
    EXPECT_EQ(Cell(0, 2)->geometry().height(), sameRow.height() + grown);
    EXPECT_EQ(Cell(1, 0)->y(), table->Geometry().rowY[1]);
    EXPECT_EQ(table->height(), table->Geometry().height);
    EXPECT_EQ(box->Model().At(2).topY, afterTop + grown);
    // No other cell was laid out again.
    EXPECT_EQ(CellLayouts() - cell->Model().LayoutCount(), others);
    EXPECT_EQ(OwnText(*cell), "a1||");
}

TEST_F(TableOnPage, AnUnbreakableWordWidensItsColumn)
{
    TZarTableCell* cell = Cell(2, 0);
    table->FocusCell(*cell, true);
    // Sixty W's with no break cannot wrap. Column 0 therefore grows past its 111-pixel share to
    // the cell's needed width, and the next column and the page's record for the table follow.
    QTest::keyClicks(cell, QString(60, QLatin1Char('W')));
    const TableGeometry& g = table->Geometry();
    EXPECT_GT(g.columnWidths[0], 111);
    EXPECT_EQ(g.columnWidths[0], cell->NeededWidth());
    EXPECT_EQ(Cell(0, 1)->x(), g.columnX[1]);
    EXPECT_EQ(table->width(), g.width);
    EXPECT_EQ(box->Model().At(1).Records()[0].width, table->width());
}

TEST_F(TableOnPage, AddsAColumnWithItsRecordAndText)
{
    table->FocusCell(*Cell(1, 1), false);
    // One column is inserted before column 1 with a width of 10 percent. The old columns 1 and 2
    // shift to indices 2 and 3, and the focus goes to the top cell of the new column.
    ASSERT_TRUE(table->AddColumns(1, 1));
    EXPECT_EQ(table->Columns(), 4);
    EXPECT_EQ(object->U8(Rec::kColumns), 4);
    EXPECT_EQ(object->U8(Rec::kColumnKinds + 1), 0);
    EXPECT_EQ(object->I16(Rec::kColumnWidths + 2), 10);
    EXPECT_EQ(object->I16(Rec::kColumnWidths + 4), 30);  // the old second column moved right
    EXPECT_EQ(undo.Captions().back(), "Add cols");
    EXPECT_EQ(QApplication::focusWidget(), Cell(0, 1));
    // A cell background for every cell, the new ones transparent.
    ASSERT_TRUE(object->Content());
    // Twelve cells (3 rows by 4 columns) with 4 bytes each gives 48 bytes of cell backgrounds.
    EXPECT_EQ(object->Content()->Size(), 12u * 4u);
    EXPECT_EQ(object->U8(Rec::kCellFormat), 2);
    QTest::keyClicks(Cell(0, 1), QStringLiteral("new"));
    const std::string saved = box->SaveText();
    // Row a now reads a1, new, a2, a3, and row b has an empty cell right after b1, so the markup
    // keeps the cells in row order.
    EXPECT_NE(saved.find("<Z S1 >a1<T><Z S1 >new<T><Z S1 >a2<T><Z S1 >a3<T><Z S1 >b1<T><Z S1 ><T>"), std::string::npos)
        << saved;
    EXPECT_EQ(Cell(2, 3)->Row(), 2);
    EXPECT_EQ(Cell(2, 3)->Column(), 3);
}

TEST_F(TableOnPage, AddsRowsAtAPosition)
{
    // Inserting two rows at position 3, just past the last row, leaves c3 in row 2 and appends
    // empty rows 3 and 4. The focus goes to the first cell of row 3.
    ASSERT_TRUE(table->AddRows(3, 2));
    EXPECT_EQ(table->Rows(), 5);
    EXPECT_EQ(object->U8(Rec::kRows), 5);
    EXPECT_EQ(undo.Captions().back(), "Add rows");
    EXPECT_EQ(QApplication::focusWidget(), Cell(3, 0));
    EXPECT_EQ(OwnText(*Cell(2, 2)), "c3|");
    EXPECT_EQ(OwnText(*Cell(4, 2)), "|");
    EXPECT_GT(Cell(4, 0)->y(), Cell(2, 0)->y());
}

TEST_F(TableOnPage, LimitsAreToldAndChangeNothing)
{
    for (int c = 0; c < 3; ++c)
        object->SetU8(Rec::kColumnKinds + static_cast<std::size_t>(c), 0);
    // From 3 columns plus 45 and 3 rows plus 252, the table reaches 48 columns and 255 rows, and
    // each further add is refused.
    ASSERT_TRUE(table->AddColumns(3, 45));   // 48 columns
    // The undo list is cleared here, so the final check shows that only the successful row add
    // recorded a step and that neither refusal added one.
    undo.steps.clear();
    EXPECT_FALSE(table->AddColumns(0, 5));
    EXPECT_EQ(table->Columns(), 48);
    ASSERT_TRUE(table->AddRows(0, 252));     // 255 rows
    EXPECT_FALSE(table->AddRows(0, 1));
    EXPECT_EQ(table->Rows(), 255);
    EXPECT_EQ(object->U8(Rec::kRows), 255);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Il numero massimo di colonne \xe8 limitato.",
                                                          "Il numero massimo di righe \xe8 limitato."}));
    EXPECT_EQ(undo.Captions(), std::vector<std::string>{"Add rows"});
}

TEST_F(TableOnPage, DeletesColumnsAfterTheCurrentEvent)
{
    table->FocusCell(*Cell(2, 1), false);
    const int released = Cell(0, 1)->RegistryNumber();
    ASSERT_TRUE(table->DeleteColumns(1, 1));
    // The deletion waits for the event loop: the column count and the record change only after
    // processEvents.
    EXPECT_EQ(table->Columns(), 3);             // not yet
    EXPECT_EQ(undo.Captions().back(), "Delete cols");
    QApplication::processEvents();
    EXPECT_EQ(table->Columns(), 2);
    EXPECT_EQ(object->U8(Rec::kColumns), 2);
    // With column 1 removed, the second width entry holds the old third column's 40 percent, and
    // row a keeps only a1 and a3.
    EXPECT_EQ(object->I16(Rec::kColumnWidths + 2), 40);
    // The deleted cell's registry number is released, so the registry no longer resolves it.
    EXPECT_EQ(registry.Get(released), nullptr);
    // The cell after the deleted one takes the focus.
    EXPECT_EQ(QApplication::focusWidget(), Cell(2, 1));
    EXPECT_EQ(OwnText(*Cell(2, 1)), "c3|");
    EXPECT_NE(box->SaveText().find("<Z S1 >a1<T><Z S1 >a3<T><Z S1 >b1<T>"), std::string::npos);
}

TEST_F(TableOnPage, DeletingTheLastRowMovesTheFocusBack)
{
    table->FocusCell(*Cell(2, 2), false);
    // Deleting row 2 while its cell has the focus moves the focus to the cell above it in the same
    // column.
    ASSERT_TRUE(table->DeleteRows(2, 2));
    QApplication::processEvents();
    EXPECT_EQ(table->Rows(), 2);
    EXPECT_EQ(QApplication::focusWidget(), Cell(1, 2));
}

TEST_F(TableOnPage, RefusesDeletingEverythingOrOutside)
{
    // Rows 0 to 2 are every row of the table. Columns 2 to 3 run past the last index, which is 2,
    // and -1 lies before the first. Each call fails, no undo step is recorded, and the event loop
    // changes nothing.
    EXPECT_FALSE(table->DeleteRows(0, 2));
    EXPECT_FALSE(table->DeleteColumns(2, 3));
    EXPECT_FALSE(table->DeleteColumns(-1, 0));
    QApplication::processEvents();
    EXPECT_EQ(table->Rows(), 3);
    EXPECT_EQ(table->Columns(), 3);
    EXPECT_TRUE(undo.steps.empty());
}

// One caret move: the starting cell, whether the caret starts at that cell's end, the key pressed,
// and either the target cell or, when the caret leaves the table, its paragraph and index in the
// page box.
struct MoveCase {
    const char* what;
    int row, column;
    bool atEnd;
    int key;
    int toRow, toColumn; // -1: the page box
    int pagePara = 0, pageIndex = 0;
};

class TableCaretMoves : public TableOnPage, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TableCaretMoves, GoBetweenCellsAndOut)
{
    const MoveCase& c = GetParam();
    table->FocusCell(*Cell(c.row, c.column), c.atEnd);
    Key(Cell(c.row, c.column), c.key);
    // Moves that stay inside the table check only the focused cell.
    if (c.toRow >= 0) {
        EXPECT_EQ(QApplication::focusWidget(), Cell(c.toRow, c.toColumn)) << c.what;
        return;
    }
    EXPECT_EQ(QApplication::focusWidget(), box) << c.what;
    EXPECT_EQ(box->Editor().Caret().paragraph, c.pagePara) << c.what;
    EXPECT_EQ(box->Editor().Caret().index, c.pageIndex) << c.what;
}

// Left out of the first cell lands at index 6 of paragraph 0, the end of "before". Right or down
// out of the table lands at the start of paragraph 2, while up out of the first row lands at the
// start of paragraph 0.
INSTANTIATE_TEST_SUITE_P(Keys, TableCaretMoves, ::testing::Values(
    MoveCase{"right at a cell's end", 0, 0, true, Qt::Key_Right, 0, 1, 0, 0},
    MoveCase{"right at a row's end", 0, 2, true, Qt::Key_Right, 1, 0, 0, 0},
    MoveCase{"left at a row's start", 1, 0, false, Qt::Key_Left, 0, 2, 0, 0},
    MoveCase{"down", 0, 1, false, Qt::Key_Down, 1, 1, 0, 0},
    MoveCase{"up", 2, 2, false, Qt::Key_Up, 1, 2, 0, 0},
    MoveCase{"left out of the first cell", 0, 0, false, Qt::Key_Left, -1, -1, 0, 6},
    MoveCase{"up out of the first row", 0, 1, false, Qt::Key_Up, -1, -1, 0, 0},
    MoveCase{"right out of the last cell", 2, 2, true, Qt::Key_Right, -1, -1, 2, 0},
    MoveCase{"down out of the last row", 2, 0, false, Qt::Key_Down, -1, -1, 2, 0}));

// From the end of "before", Right enters the first cell at index 0. From the start of "after",
// Left enters the last cell at index 2, the end of "c3", and Up enters the first cell of the
// bottom row.
TEST_F(TableOnPage, TheCaretEntersTheTableFromThePage)
{
    box->setFocus();
    box->Editor().SetCaret(0, 6);
    Key(box, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), Cell(0, 0));
    EXPECT_EQ(Cell(0, 0)->Editor().Caret().index, 0);

    box->setFocus();
    box->Editor().SetCaret(2, 0);
    Key(box, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), Cell(2, 2));
    EXPECT_EQ(Cell(2, 2)->Editor().Caret().index, 2);

    box->setFocus();
    box->Editor().SetCaret(2, 0);
    Key(box, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), Cell(2, 0));
    EXPECT_EQ(host.exits, (std::vector<int>{6, 5, 7}));
}

TEST_F(TableOnPage, ClickingBetweenCellsGoesToTheFirstCell)
{
    // One pixel left of column 1 and two pixels into row 1 hits the spacing between cells, not any
    // cell, yet the click still focuses the first cell.
    const QPoint gap(table->Geometry().columnX[1] - 1, table->Geometry().rowY[1] + 2);
    Press(table, gap);
    Release(table, gap);
    EXPECT_EQ(QApplication::focusWidget(), Cell(0, 0));
    EXPECT_EQ(Cell(0, 0)->Editor().Caret().index, 0);
}

TEST_F(TableOnPage, SelectedItShowsTheColumnHeader)
{
    EXPECT_FALSE(table->Header() && table->Header()->isVisible());
    table->FocusCell(*Cell(0, 0), false);
    ASSERT_TRUE(table->Header());
    EXPECT_TRUE(table->Header()->isVisible());
    EXPECT_TRUE(table->Borders()->HandlesVisible());
    // The header is 12 pixels tall, sits directly above the table and spans its full width.
    EXPECT_EQ(table->Header()->geometry(), QRect(table->x(), table->y() - 12, table->width(), 12));
    EXPECT_EQ(table->Header()->Captions(), (std::vector<std::string>{"30%", "30%", "40%"}));
    // Each section is its column's width plus the 2 pixels of spacing: 111 + 2, 112 + 2 and 148 +
    // 2.
    EXPECT_EQ(table->Header()->SectionWidths(), (std::vector<int>{113, 114, 150}));
    box->setFocus();
    EXPECT_FALSE(table->Header()->isVisible());
}

TEST_F(TableOnPage, DraggingAHeaderBorderResizesTheColumn)
{
    table->FocusCell(*Cell(0, 0), false);
    TZarTableHeader* header = table->Header();
    ASSERT_TRUE(header);
    const int border = header->BorderX(0);
    Press(header, QPoint(border, 5));
    Move(header, QPoint(border + 40, 5));
    Release(header, QPoint(border + 40, 5));
    // T = 420: the table's percent 420 x 100 / 380 = 110; the first column
    // 420 x 100 / 380 + 30 - 100 = 40.
    EXPECT_EQ(object->U8(Rec::kWidthPercent), 110);
    EXPECT_EQ(object->I16(Rec::kColumnWidths), 40);
    EXPECT_EQ(table->TableWidth(), 420);
    EXPECT_EQ(undo.Captions().back(), "Cells resize");
    EXPECT_EQ(QApplication::focusWidget(), Cell(0, 0));
}

TEST_F(TableOnPage, ResizingByTheHandlesSetsThePercent)
{
    TDragBorderGroup* handles = table->Borders();
    const QRect start = table->geometry();
    // Dragging by -189 shrinks the table from 379 to 190 pixels, and 190 of the 380-pixel line is
    // 50 percent. The table's left edge stays put, so the resize moves only the right side.
    handles->BeginResize(8, QPoint(0, 0));
    handles->MoveResize(QPoint(-189, 0), false);   // 379 -> 190 wide on a 380-pixel line
    handles->EndResize();
    EXPECT_EQ(undo.Captions().back(), "Table resize");
    EXPECT_EQ(object->U8(Rec::kWidthPercent), 50);
    EXPECT_EQ(table->TableWidth(), 190);
    EXPECT_EQ(table->x(), start.x());
    EXPECT_EQ(box->Model().At(1).Records()[0].width, table->width());
}

TEST_F(TableOnPage, CellNumbersGoAndComeBack)
{
    std::vector<std::uint8_t> stream;
    table->WriteCellRegistry(stream);
    // The stream is a 4-byte head followed by 4 bytes per cell.
    ASSERT_EQ(stream.size(), 4u + 9u * 4u);
    // Give every cell a new number, as undo does when cells are made again.
    for (std::size_t i = 0; i < 9; ++i)
        stream[4 + 4 * i] = static_cast<std::uint8_t>(40 + i);
    ByteReader in(stream);
    ASSERT_TRUE(table->ReadCellRegistry(in));
    EXPECT_EQ(Cell(1, 1)->RegistryNumber(), 44);
    EXPECT_EQ(registry.Get(44), Cell(1, 1));
    // A block for another size of table is skipped.
    std::vector<std::uint8_t> other;
    CellRegistryStream::Write(other, 2, 2, std::vector<int>{1, 2, 3, 4});
    ByteReader wrong(other);
    // A block written for a 2 x 2 table is rejected but still read through to its end, and the
    // cells keep their numbers.
    EXPECT_FALSE(table->ReadCellRegistry(wrong));
    EXPECT_TRUE(wrong.AtEnd());
    EXPECT_EQ(Cell(1, 1)->RegistryNumber(), 44);
}

// Pixel colours of a widget as drawn (the widget and its children).
QImage Grab(QWidget* w)
{
    return w->grab().toImage();
}

class TableDrawing : public TableFixture {};

TEST_F(TableDrawing, LinesFollowTheBorderAndTheMode)
{
    MakeTable({50, 50}, 1);
    object->SetU8(Rec::kBorder, 2);
    // A stored 0x0000FF draws as qRgb(255, 0, 0), so the value's low byte is the red channel.
    object->SetI32(Rec::kBackground, 0x0000FF);   // red
    Load(CellTexts({"x", "y"}));
    const QPalette pal = table->palette();
    QImage img = Grab(table);
    // Raised table: light top-left, dark bottom-right, two pixels deep.
    EXPECT_EQ(img.pixel(5, 0), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(img.pixel(5, 1), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(img.pixel(5, table->height() - 1), pal.color(QPalette::Dark).rgb());
    // The background between the cells.
    EXPECT_EQ(img.pixel(table->Geometry().columnX[1] - 1, table->height() / 2), qRgb(255, 0, 0));
    // Sunken cells: dark top-left.
    const QPoint cell = Cell(0, 1)->geometry().topLeft();
    EXPECT_EQ(img.pixel(cell + QPoint(5, 0)), pal.color(QPalette::Dark).rgb());
    // Without boundaries no line is drawn.
    host.boundaries = false;
    img = Grab(table);
    EXPECT_EQ(img.pixel(5, 0), qRgb(255, 0, 0));
}

TEST_F(TableDrawing, BorderlessCellsShowDottedOutlinesOnlyWhileEditing)
{
    MakeTable({50, 50}, 1);
    Load(CellTexts({"x", "y"}));
    const QRect r = Cell(0, 0)->geometry();
    // A dotted outline is told apart from a solid line by more than five black and more than five
    // white pixels along the cell's top edge.
    auto outlined = [&](const QImage& img) {
        int black = 0, white = 0;
        for (int x = r.left(); x < r.right(); ++x) {
            const QRgb c = img.pixel(x, r.top());
            black += c == qRgb(0, 0, 0);
            white += c == qRgb(255, 255, 255);
        }
        return black > 5 && white > 5;
    };
    EXPECT_TRUE(outlined(Grab(table)));
    table->SetReadOnly(true);
    EXPECT_FALSE(outlined(Grab(table)));
}

TEST_F(TableDrawing, CellBackgroundsAreColoursOrNothing)
{
    MakeTable({50, 50}, 1);
    // Four bytes per cell: the first cell draws green, and the second cell's bytes give no fill,
    // so the table's blue background shows through it.
    std::vector<std::uint8_t> data = {0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}; // green, transparent
    object->SetContentBytes(data);
    object->SetI32(Rec::kBackground, 0xFF0000);   // blue
    Load(CellTexts({"", ""}));
    const QImage img = Grab(table);
    const QRect green = Cell(0, 0)->geometry();
    const QRect clear = Cell(0, 1)->geometry();
    EXPECT_EQ(img.pixel(green.center()), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(clear.center()), qRgb(0, 0, 255));
}

} // namespace
} // namespace quor::testing
