// TableFixture.h: a page text box in a window holding paragraphs around one
// table, read from markup with the table's cells, with a control registry,
// an object layout that fits the table to its line, a host that hands caret
// exits to the table code, an undo log and recorded messages.
#pragma once

#include "../GuiEvents.h"
#include "gui/composition/objects/TZarTable.h"
#include "gui/composition/objects/TZarTableCell.h"
#include "gui/textengine/ITextBoxHost.h"
#include "gui/textengine/QtFontMetrics.h"
#include "gui/textengine/TUVAbox.h"

#include "core/base/RecordingMessages.h"
#include "core/model/TUVAset.h"
#include "core/model/records/TableRecord.h"
#include "core/model/styles/ParagraphStyle.h"
#include "core/textengine/EmbeddedControl.h"
#include "core/textengine/IObjectLayout.h"
#include "core/textengine/MarkupReader.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quor::testing {

class TableHost : public ITextBoxHost {
public:
    void SelectionChanged(TUVAbox* box) override { reported.push_back(box); }
    void CaretExit(TUVAbox* box, int code) override
    {
        exits.push_back(code);
        TZarTable::CaretExit(box, code);
    }
    bool BoundariesShown() const override { return boundaries; }

    bool boundaries = true;
    std::vector<TUVAbox*> reported;
    std::vector<int> exits;
};

// Percent columns of the given values (record offsets as stored).
inline void SetPercentColumns(TUVAoggetto& table, const std::vector<int>& values, int rows)
{
    using Rec = records::TableRecord;
    table.SetU8(Rec::kRows, static_cast<std::uint8_t>(rows));
    table.SetU8(Rec::kColumns, static_cast<std::uint8_t>(values.size()));
    for (std::size_t c = 0; c < values.size(); ++c) {
        table.SetU8(Rec::kColumnKinds + c, 0);
        table.SetI16(Rec::kColumnWidths + 2 * c, static_cast<std::int16_t>(values[c]));
    }
}

// "<Z S1 >" + text + "<T>" for each text, row by row.
inline std::string CellTexts(const std::vector<std::string>& texts)
{
    std::string out;
    for (const auto& t : texts)
        out += "<Z S1 >" + t + "<T>";
    return out;
}

class TableFixture : public ::testing::Test, public IObjectLayout, public IControlRegistry {
protected:
    ObjectMeasure FitObject(const EmbeddedObject& object, int availableWidth) override
    {
        ++fits;
        if (auto* t = dynamic_cast<TZarTable*>(object.control))
            return t->FitToLine(availableWidth);
        return ObjectMeasure{object.control->Width(), object.control->Height()};
    }
    IEmbeddedControl* FindControl(std::uint32_t number) override
    {
        return dynamic_cast<IEmbeddedControl*>(registry.Get(static_cast<int>(number)));
    }

    // A page: "before", the table (its cells' markup), "after". The table
    // object must be set up first (MakeTable).
    void Load(const std::string& cells, int width = 400, const std::string& before = "<Z S0 >before",
              const std::string& after = "<Z S0 >after")
    {
        window.resize(width + 40, 600);
        box = new TUVAbox(&window);
        box->move(10, 10);
        box->SetHost(&host);
        box->SetUndo(&undo, &messages);
        box->Model().SetObjectLayout(this);
        box->SetTextWidth(width);
        table = CreateTableVisual(*object, *box);
        table->SetRegistry(&registry);
        table->SetCellContext(this, &styles);
        const int number = registry.Add(table);
        table->SetRegistryNumber(number);
        char tag[16];
        std::snprintf(tag, sizeof tag, "<$FF%06x>", number);
        markup = before + "<Z S0 >" + tag + cells + after;
        ReadPage();
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }

    // Reads `markup` into the page box as the page view does: object tags
    // find their controls, tables read their cells.
    void ReadPage()
    {
        MarkupReadOptions opts;
        opts.styles = &styles;
        opts.metrics = &box->Metrics();
        opts.controls = this;
        opts.mode = 0;
        MarkupCursor cur{markup, 0};
        MarkupReader::BoxText text = MarkupReader::LoadBoxText({}, cur, {}, box, opts);
        box->Model().SetParagraphs(std::move(text.paragraphs));
        box->Editor().SetCaret(0, 0);
        box->Refresh();
    }

    void MakeTable(const std::vector<int>& percents, int rows)
    {
        // Style 1, the style of cell paragraphs.
        if (styles.Count() < 2)
            styles.Add(styles.Get(0));
        object = TUVAoggetto::CreateCleared(&doc, tabellaHtml);
        object->MarkInUse();
        SetPercentColumns(*object, percents, rows);
    }

    TZarTableCell* Cell(int r, int c) const { return table->Cell(r, c); }

    // Total paragraph layouts done by every cell and the page box.
    std::uint64_t CellLayouts() const
    {
        std::uint64_t n = 0;
        for (int r = 0; r < table->Rows(); ++r)
            for (int c = 0; c < table->Columns(); ++c)
                n += table->Cell(r, c)->Model().LayoutCount();
        return n;
    }

    static std::string OwnText(const TUVAbox& b)
    {
        std::string out;
        for (const auto& p : b.Model().Paragraphs())
            out += p->Text() + "|";
        return out;
    }

    void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(w, static_cast<Qt::Key>(key), mods);
    }

    TUVAset doc;
    std::unique_ptr<TUVAoggetto> object;
    StyleTable styles;
    TUVAundoIndiciList registry;
    QWidget window;
    TUVAbox* box = nullptr;
    TZarTable* table = nullptr;
    TableHost host;
    UndoStepLog undo;
    RecordingMessages messages;
    std::string markup;
    int fits = 0;
};

} // namespace quor::testing
