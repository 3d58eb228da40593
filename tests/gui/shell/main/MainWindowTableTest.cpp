// The main window's table commands act on the cell holding the caret, and the
// cell keeps the keyboard afterwards.
#include "MainWindowFixture.h"

#include "core/model/ObjectKind.h"
#include "core/model/records/TableRecord.h"
#include "gui/composition/objects/TZarTable.h"
#include "gui/composition/objects/TZarTableCell.h"

#include <QAction>

namespace quor::testing {
namespace {

using Rec = records::TableRecord;

TEST_F(MainWindowTest, TableCommandsWorkOnTheCellWithTheCaret)
{
    TUVAset& doc = m_window->Document();
    auto table = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
    table->MarkInUse();
    table->SetU8(Rec::kRows, 2);
    table->SetU8(Rec::kColumns, 2);
    for (std::size_t c = 0; c < 2; ++c)
        table->SetI16(Rec::kColumnWidths + 2 * c, 50);
    table->SetU8(Rec::kWidthMode, 1);
    table->SetU8(Rec::kWidthPercent, 100);
    TUVAoggetto* placed = doc.Register(std::move(table));
    doc.GetPage(1)->SetText("<Z S0 >Before<Z S0 >" + RefTag(placed->GetRef()) +
                            "<Z S1 >a1<T><Z S1 >a2<T><Z S1 >b1<T><Z S1 >b2<T><Z S0 >after");
    Editor()->SetMainPageNumber(1);
    Settle();
    QApplication::setActiveWindow(m_window.get());
    ASSERT_TRUE(Box());
    auto* shown = dynamic_cast<TZarTable*>(Box()->Model().At(1).ObjectAt(0)->control);
    ASSERT_TRUE(shown);

    // Outside a table the commands do nothing.
    Box()->setFocus();
    Trigger("AggColonnaButton");
    EXPECT_EQ(shown->Columns(), 2);

    shown->FocusCell(*shown->Cell(1, 1), true);
    Trigger("AggColonnaButton");
    EXPECT_EQ(shown->Columns(), 3);
    EXPECT_EQ(shown->Cell(0, 1)->Model().At(0).Text(), "");   // before the caret's column
    EXPECT_EQ(shown->Cell(0, 2)->Model().At(0).Text(), "a2");
    TZarTableCell* focused = TZarTable::CellOf(QApplication::focusWidget());
    ASSERT_TRUE(focused) << "the table keeps the keyboard";
    EXPECT_EQ(&focused->Table(), shown);

    shown->FocusCell(*shown->Cell(1, 0), false);
    Trigger("AggRigaButton");
    EXPECT_EQ(shown->Rows(), 3);
    shown->FocusCell(*shown->Cell(0, 0), false);
    Trigger("CancRigaButton");
    Settle();   // the deletion is posted
    EXPECT_EQ(shown->Rows(), 2);
    shown->FocusCell(*shown->Cell(0, 2), false);
    Trigger("CancColonnaButton");
    Settle();
    EXPECT_EQ(shown->Columns(), 2);
    // Rows: the added one and b; columns: 1 and the added one.
    EXPECT_EQ(shown->Cell(0, 0)->Model().At(0).Text(), "");
    EXPECT_EQ(shown->Cell(1, 0)->Model().At(0).Text(), "b1");
    EXPECT_EQ(shown->Cell(1, 1)->Model().At(0).Text(), "");
}

} // namespace
} // namespace quor::testing
