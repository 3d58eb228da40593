// One page holding every common kind of object at once: a picture with two
// click areas, a 3 x 3 table, a form with an edit field, a check box and a
// button. Edited in the page view (a cell typed into, a column added at the
// caret, the picture resized by its handle), stored on leaving the page, saved,
// and read back through the command line's dump; and what the author sees of
// it in edit mode and in preview.
#include "../GuiEvents.h"

#include "core/base/RecordingMessages.h"
#include "core/composition/objects/ClickAreas.h"
#include "core/model/ObjectKind.h"
#include "core/model/ObjectRef.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/GifCodec.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/pictures/TUVApicture.h"
#include "core/model/records/ButtonRecord.h"
#include "core/model/records/TableRecord.h"
#include "gui/composition/TDragBorder.h"
#include "gui/composition/TDragBorderGroup.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/objects/TZarButton.h"
#include "gui/composition/objects/TZarCheckBox.h"
#include "gui/composition/objects/TZarEdit.h"
#include "gui/composition/objects/TZarImage.h"
#include "gui/composition/objects/TZarTable.h"
#include "gui/composition/objects/TZarTableCell.h"
#include "gui/composition/objects/TZarTableHeader.h"
#include "gui/composition/objects/TZarZona.h"
#include "gui/textengine/TUVAbox.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace quor {
namespace {

namespace fs = std::filesystem;
using Rec = records::TableRecord;

constexpr std::int32_t kPageOne = 1;   // ObjectRef of page 1 (kind 0, index 1)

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

class MixedPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("quor-mixed-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        doc.NewDocument();
        doc.SetMessages(&messages);
        for (int i = 0; i < 2; ++i) {
            auto page = std::make_unique<TUVAtesto>(&doc);
            page->Clear();
            page->MarkInUse();
            page->SetText("<Z S0 >Page " + std::to_string(i));
            doc.Register(std::move(page));
        }
        picture = AddPlacement(120, 60);
        ASSERT_TRUE(picture);
        const std::vector<ClickArea> areas = {{kPageOne, 10, 10, 40, 20}, {kPageOne, 70, 30, 40, 20}};
        ASSERT_TRUE(WriteClickAreas(*picture, areas));

        // A 3 x 3 table at the line's width, columns of 20, 30 and 50 percent.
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
        TUVAoggetto* placedTable = doc.Register(std::move(table));
        std::string cells;
        for (const char* t : {"a1", "a2", "a3", "b1", "b2", "b3", "c1", "c2", "c3"})
            cells += std::string("<Z S1 >") + t + "<T>";

        TUVAoggetto* name = AddObject(inputStat, 1);
        name->SetU8(179, 16);   // characters wide
        doc.GetPage(1)->SetText("<Z S0 >A map: " + RefTag(picture->GetRef()) + "<Z S0 >" +
                                RefTag(placedTable->GetRef()) + cells + "<Z S0 >" +
                                RefTag(AddObject(inizioForm, 2)->GetRef()) + "Name " + RefTag(name->GetRef()) +
                                " " + RefTag(AddObject(inputStat, 7)->GetRef()) + " news " +
                                RefTag(AddObject(bottoneCGI, 1, "Send")->GetRef()) + "<Z S0 >after");
        doc.SetModified(false);

        set = std::make_unique<TInsiemeCornici>();
        set->resize(640, 480);
        set->SetLinkedUVAset(&doc);
        set->SaveOnExit = true;
        set->show();
        // Cells take the focus only in the active window (on a real display too).
        QApplication::setActiveWindow(set.get());
        (void)QTest::qWaitForWindowActive(set.get(), 2000);
        set->SetMainPageNumber(1);
        Settle();
    }
    void TearDown() override
    {
        set.reset();
        QApplication::processEvents();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // A picture (a red to blue gradient) kept in the hypertext, placed at its natural size.
    TUVAoggetto* AddPlacement(int w, int h)
    {
        TUVApicture pic(PictureFormat::Gif, w, h, 0);
        auto& px = pic.Frames().front().rgba;
        for (std::size_t i = 0; i < px.size(); i += 4) {
            const int x = static_cast<int>((i / 4) % static_cast<std::size_t>(w));
            px[i] = static_cast<std::uint8_t>(220 - 180 * x / w);
            px[i + 1] = 80;
            px[i + 2] = static_cast<std::uint8_t>(40 + 180 * x / w);
            px[i + 3] = 255;
        }
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(EncodeGif(pic, bytes, error)) << error;
        const fs::path file = dir / "picture.gif";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        PictureStore store(doc);
        TUVAoggetto* image = store.AddPicture(file.string());
        EXPECT_TRUE(image);
        return image ? doc.Register(store.AddImmagineNew(image)) : nullptr;
    }
    TUVAoggetto* AddObject(int kind, int subKind, const std::string& caption = {})
    {
        auto o = TUVAoggetto::CreateCleared(&doc, kind);
        o->MarkInUse();
        if (subKind)
            o->SetSubKind(subKind);
        if (!caption.empty())
            o->SetCounted(records::ButtonRecord::kCaption, records::ButtonRecord::kCaptionCap, caption);
        return doc.Register(std::move(o));
    }
    template <class T>
    std::vector<T*> Controls() const
    {
        const QList<T*> found = set->findChildren<T*>();
        return std::vector<T*>(found.begin(), found.end());
    }
    // With QUOR_SCREENSHOT_DIR set, keeps `shot` as NAME.png.
    static void Keep(const QImage& shot, const char* name)
    {
        if (const char* out = std::getenv("QUOR_SCREENSHOT_DIR"))
            shot.save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QLatin1String(name) + ".png");
    }
    TZarTable* Table() const
    {
        const std::vector<TZarTable*> tables = Controls<TZarTable>();
        return tables.size() == 1 ? tables.front() : nullptr;
    }
    // Selects the picture with a click and drags its bottom right handle by `by`.
    void DragPictureHandle(TZarImage* image, QPoint by)
    {
        const QPoint centre = image->rect().center();
        testing::Press(image, centre);
        testing::Release(image, centre);
        Settle();
        TDragBorder* handle = image->Borders()->Handle(kHandleBottomRight);
        ASSERT_TRUE(handle);
        ASSERT_TRUE(handle->isVisible());
        const QPoint c(4, 4);
        testing::Press(handle, c);
        testing::Move(handle, c + by);
        testing::Release(handle, c + by);
        Settle();
    }

    fs::path dir;
    TUVAset doc;
    RecordingMessages messages;
    TUVAoggetto* picture = nullptr;
    TUVAset reread;   // the saved file read again, shown in a new frame set
    RecordingMessages rereadMessages;
    std::unique_ptr<TInsiemeCornici> set;
};

// The objects of `kind` in a dump, deleted ones left out.
std::vector<QJsonObject> DumpedObjects(const QJsonObject& dump, int kind)
{
    std::vector<QJsonObject> out;
    for (const QJsonValue& v : dump.value(QStringLiteral("objects")).toArray()) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("kind")).toInt() == kind && !o.value(QStringLiteral("deleted")).toBool())
            out.push_back(o);
    }
    return out;
}

TEST_F(MixedPageTest, EditsToEveryObjectAreStoredSavedAndDumped)
{
    TUVAbox* box = set->CurrentBox();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->ReadOnly()) << "a page of objects opens editable";
    ASSERT_EQ(Controls<TZarImage>().size(), 1u);
    TZarTable* table = Table();
    ASSERT_TRUE(table);
    ASSERT_EQ(Controls<TZarEdit>().size(), 1u);
    ASSERT_EQ(Controls<TZarCheckBox>().size(), 1u);
    ASSERT_EQ(Controls<TZarButton>().size(), 1u);
    TZarImage* image = Controls<TZarImage>().front();
    EXPECT_EQ(image->size(), QSize(120, 60));
    ASSERT_EQ(image->Areas().size(), 2u);
    EXPECT_EQ(table->Rows(), 3);
    EXPECT_EQ(table->Columns(), 3);
    for (QWidget* w : std::initializer_list<QWidget*>{image, table, Controls<TZarEdit>().front(),
                                                      Controls<TZarCheckBox>().front(), Controls<TZarButton>().front()})
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();

    // A cell typed into, a column added before the caret's column.
    TZarTableCell* cell = table->Cell(1, 1);
    table->FocusCell(*cell, false);
    QTest::keyClicks(cell, QStringLiteral("typed "));
    ASSERT_TRUE(table->AddColumnAtCaret());
    Settle();
    EXPECT_EQ(table->Columns(), 4);

    // The picture resized to twice its size by its handle.
    DragPictureHandle(image, QPoint(120, 60));
    EXPECT_EQ(image->size(), QSize(240, 120));
    EXPECT_TRUE(set->PageModified());

    set->SetMainPageNumber(0);   // leaving the page stores it
    const fs::path file = dir / "mixed.uva";
    ASSERT_TRUE(doc.SaveToFile(file.string()));
    set.reset();

    const std::string out = RunQuor("dump '" + file.string() + "'");
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << out;
    const QJsonObject dump = parsed.object();

    const std::vector<QJsonObject> pages = DumpedObjects(dump, testoHtml);
    ASSERT_GE(pages.size(), 2u);
    const std::string text = pages[1].value(QStringLiteral("text")).toString().toStdString();
    // Every object still stands in the page's text, the typed words in their cell
    // after the new, empty one.
    for (const char* kind : {"<$10", "<$08", "<$17", "<$14", "<$16"})
        EXPECT_NE(text.find(kind), std::string::npos) << kind << " in " << text;
    EXPECT_NE(text.find("<Z S1 >b1<T><Z S1 ><T><Z S1 >typed b2<T><Z S1 >b3<T>"), std::string::npos) << text;
    EXPECT_NE(text.find("A map: "), std::string::npos) << text;

    const std::vector<QJsonObject> placements = DumpedObjects(dump, immagineNew);
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0].value(QStringLiteral("shownWidth")).toInt(), 240);
    EXPECT_EQ(placements[0].value(QStringLiteral("shownHeight")).toInt(), 120);
    const QJsonArray areas = placements[0].value(QStringLiteral("areas")).toArray();
    ASSERT_EQ(areas.size(), 2);
    const int scaled[2][4] = {{20, 20, 80, 40}, {140, 60, 80, 40}};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject a = areas[i].toObject();
        EXPECT_EQ(a.value(QStringLiteral("link")).toInt(), kPageOne);
        EXPECT_EQ(a.value(QStringLiteral("left")).toInt(), scaled[i][0]) << i;
        EXPECT_EQ(a.value(QStringLiteral("top")).toInt(), scaled[i][1]) << i;
        EXPECT_EQ(a.value(QStringLiteral("width")).toInt(), scaled[i][2]) << i;
        EXPECT_EQ(a.value(QStringLiteral("height")).toInt(), scaled[i][3]) << i;
    }

    const std::vector<QJsonObject> tables = DumpedObjects(dump, tabellaHtml);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].value(QStringLiteral("rows")).toInt(), 3);
    EXPECT_EQ(tables[0].value(QStringLiteral("columns")).toInt(), 4);

    std::vector<int> inputKinds;
    for (const QJsonObject& o : DumpedObjects(dump, inputStat))
        inputKinds.push_back(o.value(QStringLiteral("subKind")).toInt());
    EXPECT_EQ(inputKinds, (std::vector<int>{1, 7}));   // the edit field and the check box
    EXPECT_EQ(DumpedObjects(dump, bottoneCGI).size(), 1u);
    EXPECT_EQ(DumpedObjects(dump, inizioForm).size(), 1u);
    EXPECT_TRUE(messages.Messages().empty());

    // The file read again opens the page with the edits in place.
    reread.SetMessages(&rereadMessages);
    ASSERT_TRUE(reread.LoadFromFile(file.string()).Loaded());
    set = std::make_unique<TInsiemeCornici>();
    set->resize(640, 480);
    set->SetLinkedUVAset(&reread);
    set->show();
    set->SetMainPageNumber(1);
    Settle();
    EXPECT_FALSE(set->CurrentBox()->ReadOnly());
    ASSERT_EQ(Controls<TZarImage>().size(), 1u);
    TZarImage* shown = Controls<TZarImage>().front();
    EXPECT_EQ(shown->size(), QSize(240, 120));
    std::vector<QRect> shownAreas;
    for (TZarZona* area : shown->Areas())
        shownAreas.push_back(area->geometry());
    std::sort(shownAreas.begin(), shownAreas.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
    EXPECT_EQ(shownAreas, (std::vector<QRect>{QRect(20, 20, 80, 40), QRect(140, 60, 80, 40)}));
    TZarTable* again = Table();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Rows(), 3);
    ASSERT_EQ(again->Columns(), 4);
    std::string cellText;
    for (const auto& p : again->Cell(1, 2)->Model().Paragraphs())
        cellText += p->Text();
    EXPECT_EQ(cellText, "typed b2");
    EXPECT_EQ(Controls<TZarEdit>().size(), 1u);
    EXPECT_EQ(Controls<TZarCheckBox>().size(), 1u);
    EXPECT_EQ(Controls<TZarButton>().size(), 1u);
    EXPECT_TRUE(rereadMessages.Messages().empty());
    Keep(set->grab().toImage(), "mixed-reloaded");
}

// What the author sees: in edit mode the selected object's handles (the table's
// with its column header while a cell is edited, then the picture's alone), the
// picture stretched to its new size, the table below it; in preview no handles.
// QUOR_SCREENSHOT_DIR keeps the pictures (run under a real display to look at them).
TEST_F(MixedPageTest, EditModeShowsTheSelectedObjectsHandlesPreviewShowsNone)
{
    TZarTable* table = Table();
    ASSERT_TRUE(table);
    ASSERT_EQ(Controls<TZarImage>().size(), 1u);
    TZarImage* image = Controls<TZarImage>().front();

    table->FocusCell(*table->Cell(0, 0), true);
    Settle();
    EXPECT_TRUE(table->Borders()->HandlesVisible());
    ASSERT_TRUE(table->Header());
    EXPECT_TRUE(table->Header()->isVisible());
    Keep(set->grab().toImage(), "mixed-edit-table");

    DragPictureHandle(image, QPoint(40, 20));
    ASSERT_EQ(image->size(), QSize(160, 80));
    // One object selected at a time: the picture's handles show, the table's went.
    EXPECT_TRUE(image->Borders()->HandlesVisible());
    EXPECT_FALSE(table->Borders()->HandlesVisible());
    for (TZarZona* area : image->Areas())
        EXPECT_TRUE(area->isVisible());
    // The picture and the table below it do not overlap.
    const QRect pictureRect(image->mapTo(set.get(), QPoint(0, 0)), image->size());
    const QRect tableRect(table->mapTo(set.get(), QPoint(0, 0)), table->size());
    EXPECT_FALSE(pictureRect.intersects(tableRect)) << "picture and table overlap";
    const QImage edit = set->grab().toImage();
    // The picture is drawn stretched: its left edge reddish, its right edge bluish
    // (sampled a quarter down, between the handles).
    const int y = pictureRect.top() + pictureRect.height() / 4;
    const QColor left = edit.pixelColor(pictureRect.left() + 2, y);
    const QColor right = edit.pixelColor(pictureRect.right() - 2, y);
    EXPECT_GT(left.red(), left.blue());
    EXPECT_GT(right.blue(), right.red());
    Keep(edit, "mixed-edit");

    set->SetReadOnly(true);
    Settle();
    EXPECT_FALSE(image->Borders()->HandlesVisible());
    EXPECT_FALSE(table->Borders()->HandlesVisible());
    EXPECT_FALSE(table->Header() && table->Header()->isVisible());
    EXPECT_TRUE(image->isVisible());
    EXPECT_TRUE(table->isVisible());
    Keep(set->grab().toImage(), "mixed-preview");
}

} // namespace
} // namespace quor
