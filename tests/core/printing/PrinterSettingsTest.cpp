// PrinterSettingsTest.cpp: saved printer choices, and pages of the first file version.
#include "PrintFixture.h"

#include "core/printing/PrinterSettings.h"
#include "core/shell/MemorySettingsStore.h"

#include <gtest/gtest.h>

namespace quor::printtest {
namespace {

// Save writes every field to the store under the main set's section; Load must give back an equal
// object.
TEST(PrinterSettings, RoundTripThroughTheStore)
{
    MemorySettingsStore store;
    PrinterSettings s;
    s.device = "Office";
    s.driver = "IPP";
    s.port = "ipp://localhost/printers/office";
    s.paperSize = kPaperCustom;
    s.paperWidth = 2100;
    s.paperLength = 1480;
    s.orientation = 2;
    s.copies = 3;
    s.duplex = 2;
    s.color = 2;
    s.margins = PrintMargins{1000, 1500, 2000, 500};
    s.Save(store, kMainPrinterSettings);
    // A saved set is marked with PrnParsSaved "1"; Load looks for this mark.
    EXPECT_EQ(store.ReadValue("PrnSettings_PrinterSettings1", "PrnParsSaved"), "1");
    // The custom paper size is written as its number, 256.
    EXPECT_EQ(store.ReadValue("PrnSettings_PrinterSettings1", "dmPaperSize"), "256");
    // The second margin is the top; values are stored as decimal text.
    EXPECT_EQ(store.ReadValue("PrnSettings_PrinterSettings1", "Top"), "1500");

    PrinterSettings back;
    ASSERT_TRUE(back.Load(store, kMainPrinterSettings));
    EXPECT_EQ(back, s);
}

TEST(PrinterSettings, AFirstRunUsesThePrintersDefaultsAndQuarterInchMargins)
{
    MemorySettingsStore store;
    // A set that was never saved is not loaded, even when values stand there.
    store.WriteValue("PrnSettings_PrinterSettings1", "Left", "100");
    PrinterSettings s;
    // Without the saved mark Load fails and the defaults stay: margins of 2500 on each side and no
    // paper.
    EXPECT_FALSE(s.Load(store, kMainPrinterSettings));
    EXPECT_EQ(s.margins, (PrintMargins{2500, 2500, 2500, 2500}));
    EXPECT_FALSE(s.HasPaper());

    // Missing margins of a saved set are 25 mm.
    store.WriteValue("PrnSettings_PrinterSettings1", "PrnParsSaved", "1");
    ASSERT_TRUE(s.Load(store, kMainPrinterSettings));
    // Once marked saved, the stray Left of 100 is read and the three missing margins fall back to
    // 2500.
    EXPECT_EQ(s.margins, (PrintMargins{100, 2500, 2500, 2500}));
}

TEST(PrinterSettings, APaperOfNoSizeMeansThePrintersOwn)
{
    PrinterSettings s;
    s.paperSize = kPaperA4;
    EXPECT_TRUE(s.HasPaper());
    s.paperSize = kPaperCustom;
    s.paperWidth = 0;
    s.paperLength = 2970;
    // A custom paper with a zero width has no size, so the printer's own is used.
    EXPECT_FALSE(s.HasPaper());
    s.paperWidth = 2100;
    EXPECT_TRUE(s.HasPaper());
    // A paper size of 0 also counts as none.
    s.paperSize = 0;
    EXPECT_FALSE(s.HasPaper());
}

TEST(OldPages, AVersionOnePageIsConvertedAndPrinted)
{
    PrintDoc d;
    TUVAtesto* page = d.Page("x");
    // The markup given to Page is replaced by plain text and marked as format 1.
    page->SetText("Old text");
    page->SetU8(page::kTextFormat, 1);
    RecordingCanvas canvas{800, 400};
    PrintChoices c;
    c.margins = PrintMargins{0, 0, 0, 0};
    const auto r = PrintJob::Run(d.doc, canvas, d.messages, {page->Index()}, c);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(canvas.TextOf(), "Old text");
    // The version-1 notice must not be among the messages of this print.
    for (const auto& m : d.messages.Messages())
        EXPECT_NE(m.text, std::string(kVersion1TextInPrint));
}

} // namespace
} // namespace quor::printtest
