// A table on a page of the editor: what is typed into a cell and a column
// added at the caret are stored with the page, saved, read back and shown by
// the command line's dump.
#include "core/base/RecordingMessages.h"
#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/TableRecord.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/TZarTable.h"
#include "gui/composition/TDragBorderGroup.h"
#include "gui/composition/objects/TZarTableCell.h"
#include "gui/composition/objects/TZarTableHeader.h"
#include "gui/textengine/TUVAbox.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace quor {
namespace {

using Rec = records::TableRecord;

std::string RunQuor(const std::string& args)
{
    std::string out;
    const std::string cmd = std::string("timeout -k 5 120 '") + QUOR_EXE + "' " + args + " 2>/dev/null";
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        ::pclose(f);
    }
    return out;
}

// The object of the first tag of `kind` (two hex digits) in a page's text.
TUVAoggetto* TaggedObject(TUVAset& doc, const std::string& text, const char* kind)
{
    const auto tag = text.find(std::string("<$") + kind);
    if (tag == std::string::npos)
        return nullptr;
    const auto ref = ParseRefHex(std::string_view(text).substr(tag + 2, 8));
    return ref ? doc.GetObjectByRef(*ref) : nullptr;
}

class TablePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.NewDocument();
        doc.SetMessages(&messages);
        for (int i = 0; i < 2; ++i) {
            auto page = std::make_unique<TUVAtesto>(&doc);
            page->Clear();
            page->MarkInUse();
            page->SetText("<Z S0 >Page " + std::to_string(i));
            doc.Register(std::move(page));
        }
        // A 3 x 3 table at the whole line's width, columns of 20, 30 and 50 percent,
        // a border of 2.
        auto table = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
        table->MarkInUse();
        table->SetU8(Rec::kRows, 3);
        table->SetU8(Rec::kColumns, 3);
        const int percents[] = {20, 30, 50};
        for (std::size_t c = 0; c < 3; ++c) {
            table->SetU8(Rec::kColumnKinds + c, 0);
            table->SetI16(Rec::kColumnWidths + 2 * c, static_cast<std::int16_t>(percents[c]));
        }
        table->SetU8(Rec::kWidthMode, 1);
        table->SetU8(Rec::kWidthPercent, 100);
        table->SetU8(Rec::kBorder, 2);
        table->SetU8(Rec::kCellSpacing, 2);
        table->SetU8(Rec::kCellPadding, 3);
        TUVAoggetto* placed = doc.Register(std::move(table));
        std::string cells;
        for (const char* t : {"a1", "a2", "a3", "b1", "b2", "b3", "c1", "c2", "c3"})
            cells += std::string("<Z S1 >") + t + "<T>";
        doc.GetPage(1)->SetText("<Z S0 >Before<Z S0 >" + RefTag(placed->GetRef()) + cells + "<Z S0 >after");
        doc.SetModified(false);

        set = std::make_unique<TInsiemeCornici>();
        set->resize(600, 400);
        set->SetLinkedUVAset(&doc);
        set->SaveOnExit = true;
        set->show();
        // Cells take the focus only in the active window (on a real display too).
        QApplication::setActiveWindow(set.get());
        (void)QTest::qWaitForWindowActive(set.get(), 2000);
        dir = std::filesystem::temp_directory_path() / ("quor_table_page_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        set.reset();
        QApplication::processEvents();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    TUVAset doc;
    RecordingMessages messages;
    std::unique_ptr<TInsiemeCornici> set;
    std::filesystem::path dir;
};

TEST_F(TablePageTest, TypedTextAndAnAddedColumnAreSavedAndReadBack)
{
    set->SetMainPageNumber(1);
    TUVAbox* box = set->CurrentBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(box->Model().Count(), 3);
    const EmbeddedObject* object = box->Model().At(1).ObjectAt(0);
    ASSERT_TRUE(object);
    auto* table = dynamic_cast<TZarTable*>(object->control);
    ASSERT_TRUE(table) << "the page shows its table as a TZarTable";
    QApplication::processEvents();
    // The table stands on its line at the line's width, its columns at their shares.
    EXPECT_EQ(box->Model().At(1).Records()[0].width, table->width());
    EXPECT_EQ(table->Rows(), 3);
    EXPECT_EQ(table->Columns(), 3);
    EXPECT_TRUE(table->isVisible());

    TZarTableCell* cell = table->Cell(1, 1);
    table->FocusCell(*cell, false);
    QTest::keyClicks(cell, QStringLiteral("typed "));
    EXPECT_EQ(TZarTable::CellOf(QApplication::focusWidget()), cell);
    ASSERT_TRUE(table->AddColumnAtCaret());   // before the caret's column
    QApplication::processEvents();
    EXPECT_EQ(table->Columns(), 4);

    set->SetMainPageNumber(0);   // leaving the page stores it
    const std::string stored = doc.GetPage(1)->Text();
    EXPECT_NE(stored.find("<Z S1 >b1<T><Z S1 ><T><Z S1 >typed b2<T><Z S1 >b3<T>"), std::string::npos) << stored;
    TUVAoggetto* kept = TaggedObject(doc, stored, "08");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->U8(Rec::kColumns), 4);

    const std::string file = (dir / "table.uva").string();
    ASSERT_TRUE(doc.SaveToFile(file));
    TUVAset reread;
    RecordingMessages rereadMessages;
    reread.SetMessages(&rereadMessages);
    reread.LoadFromFile(file);
    ASSERT_TRUE(reread.GetPage(1));
    const std::string readText = reread.GetPage(1)->Text();
    EXPECT_NE(readText.find("typed b2"), std::string::npos) << readText;
    TUVAoggetto* readTable = TaggedObject(reread, readText, "08");
    ASSERT_TRUE(readTable);
    EXPECT_EQ(readTable->U8(Rec::kRows), 3);
    EXPECT_EQ(readTable->U8(Rec::kColumns), 4);
    EXPECT_EQ(readTable->I16(Rec::kColumnWidths + 2), 10);   // the new column: 10 percent
    EXPECT_EQ(readTable->I16(Rec::kColumnWidths + 4), 30);

    const std::string dump = RunQuor("dump '" + file + "'");
    EXPECT_NE(dump.find("\"rows\":3,\"columns\":4"), std::string::npos) << dump;
    EXPECT_NE(dump.find("<Z S1 >typed b2<T>"), std::string::npos) << dump;
    EXPECT_TRUE(messages.Messages().empty());
}

// What the author sees: in edit mode the table's lines, and, while one of its
// cells is edited, its handles and column header; in preview the same table
// without them and with no caret. QUOR_SCREENSHOT_DIR keeps the pictures
// (run under a real display to look at them).
TEST_F(TablePageTest, EditModeShowsHandlesAndHeaderPreviewNeither)
{
    set->SetMainPageNumber(1);
    TUVAbox* box = set->CurrentBox();
    ASSERT_TRUE(box);
    auto* table = dynamic_cast<TZarTable*>(box->Model().At(1).ObjectAt(0)->control);
    ASSERT_TRUE(table);
    QApplication::processEvents();
    table->FocusCell(*table->Cell(0, 0), true);
    QApplication::processEvents();
    ASSERT_TRUE(table->Header());
    EXPECT_TRUE(table->Header()->isVisible());
    EXPECT_TRUE(table->Borders()->HandlesVisible());
    const QImage edit = set->grab().toImage();
    // The table's raised outline is drawn along its top edge.
    const QPoint topLeft = table->mapTo(set.get(), QPoint(0, 0));
    bool drawn = false;
    for (int x = 2; x < table->width() - 2 && !drawn; ++x)
        drawn = edit.pixel(topLeft + QPoint(x, 0)) != edit.pixel(topLeft + QPoint(x, 4));
    EXPECT_TRUE(drawn) << "no outline along the table's top edge";

    set->SetReadOnly(true);
    QApplication::processEvents();
    EXPECT_TRUE(table->ReadOnly());
    EXPECT_TRUE(table->Cell(1, 1)->ReadOnly());
    EXPECT_FALSE(table->Header() && table->Header()->isVisible());
    EXPECT_FALSE(table->Borders()->HandlesVisible());
    const QImage preview = set->grab().toImage();
    if (const char* dir = std::getenv("QUOR_SCREENSHOT_DIR")) {
        edit.save(QString::fromLocal8Bit(dir) + QStringLiteral("/table-edit.png"));
        preview.save(QString::fromLocal8Bit(dir) + QStringLiteral("/table-preview.png"));
    }
}

} // namespace
} // namespace quor
