// PageSetupTest.cpp: a saved printer set goes onto the printer and back, with
// paper sizes as Windows codes; a paper of no size leaves the printer's own.
#include "core/shell/MemorySettingsStore.h"
#include "gui/printing/TPageSetupDialog.h"

#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(PageSetup, ASavedSetGoesOntoThePrinterAndBack)
{
    MemorySettingsStore store;
    {
        TPageSetupDialog setup(&store);
        setup.Printer().setOutputFormat(QPrinter::PdfFormat);
        PrinterSettings& s = setup.Settings();
        s.paperSize = kPaperLetter;
        s.orientation = 2;
        s.margins = PrintMargins{1000, 1200, 1400, 1600};
        setup.ApplyToPrinter();
        EXPECT_EQ(setup.Printer().pageLayout().pageSize().id(), QPageSize::Letter);
        EXPECT_EQ(setup.Printer().pageLayout().orientation(), QPageLayout::Landscape);
        setup.TakeFromPrinter();
        EXPECT_EQ(s.paperSize, kPaperLetter);
        EXPECT_EQ(s.orientation, 2);
        setup.SaveSet(kMainPrinterSettings);
    }
    TPageSetupDialog again(&store);
    again.Printer().setOutputFormat(QPrinter::PdfFormat);
    again.LoadSet(kMainPrinterSettings);
    EXPECT_EQ(again.Margins(), (PrintMargins{1000, 1200, 1400, 1600}));
    EXPECT_EQ(again.Printer().pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(TPageSetupDialog::PaperCode(again.Printer()), kPaperLetter);
}

TEST(PageSetup, CustomPaperAndPaperOfNoSize)
{
    TPageSetupDialog setup(nullptr);
    setup.Printer().setOutputFormat(QPrinter::PdfFormat);
    setup.Printer().setPageSize(QPageSize(QPageSize::A4));
    PrinterSettings& s = setup.Settings();
    s.paperSize = kPaperCustom;
    s.paperWidth = 0;        // a zero size from the settings: the printer's paper stays
    s.paperLength = 1500;
    setup.ApplyToPrinter();
    EXPECT_EQ(setup.Printer().pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(TPageSetupDialog::PaperCode(setup.Printer()), kPaperA4);

    s.paperWidth = 1000;     // 100 x 150 mm
    setup.ApplyToPrinter();
    const QSizeF mm = setup.Printer().pageLayout().pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), 100.0, 0.5);
    EXPECT_NEAR(mm.height(), 150.0, 0.5);
}

} // namespace
} // namespace quor
