// TFprintTest.cpp: the print dialog on the offscreen platform: the list is
// printed in order and chapters print nothing; "/PRINT FILE" opens it after
// the window shows; the main window's print entries.
#include "../shell/main/MainWindowFixture.h"

#include "core/model/tree/ChapterTree.h"
#include "core/printing/PrintJob.h"
#include "gui/printing/TFprint.h"
#include "gui/printing/TPageSetupDialog.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QTimer>

namespace quor::testing {
namespace {

// "-" sends pdftotext's output to standard output. A run that does not finish within 20 seconds
// gives an empty string. pdftotext ends each page with a form feed, which the first test counts.
QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool HavePdfToText()
{
    // "command -v" through the shell returns 0 only when the tool is found on the path.
    return std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four pages, each text naming its number, so the PDF's text shows which pages printed and
        // in what order.
        ASSERT_TRUE(m_dir.isValid());
        doc.NewDocument();
        for (int i = 0; i < 4; ++i) {
            auto page = std::make_unique<TUVAtesto>(&doc);
            page->Clear();
            page->MarkInUse();
            page->SetTitle("Title " + std::to_string(i));
            page->SetText("<Z S0 >Text of page " + std::to_string(i) + " here");
            page->SetI32(231, -2);
            page->SetI32(235, -2);
            doc.Register(std::move(page));
        }
        // The printer writes a PDF into the temporary directory, so no real printer is involved.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(QStringLiteral("out.pdf")));
    }

    QTemporaryDir m_dir;
    TUVAset doc;
    QPrinter printer{QPrinter::HighResolution};
    RecordingMessages messages;
};

TEST_F(PrintDialogTest, OpensWithItsDefaultsAndPrintsTheListInOrderSkippingChapters)
{
    TFprint dialog;
    // Page 1 is given to Setup, and it is the page AddCurrentPage adds below.
    dialog.Setup(&doc, 1, &printer, PrintMargins{}, &messages);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Stampa"));
    EXPECT_FALSE(dialog.BackgroundsBox()->isChecked());
    EXPECT_FALSE(dialog.TableBackgroundsBox()->isChecked());
    EXPECT_EQ(dialog.ImageScaleBox()->value(), 2500);
    EXPECT_EQ(dialog.ImageScaleBox()->maximum(), 20000);
    EXPECT_EQ(dialog.ImageScaleBox()->minimum(), 20);

    // The list becomes page 3, a chapter, page 1, page 0. Moving row 3 up one gives 3, chapter, 0,
    // 1.
    dialog.AddPage(3);
    dialog.AddChapter("Chapter one");
    dialog.AddCurrentPage();
    dialog.AddPage(0);
    ASSERT_EQ(dialog.PagScelte()->count(), 4);
    dialog.PagScelte()->setCurrentRow(3);
    dialog.MoveSelected(-1);   // page 0 before page 1
    dialog.Execute();

    const PrintJobResult& r = dialog.LastResult();
    ASSERT_TRUE(r.ok);
    // The chapter prints nothing, so three pages on three sheets remain, in list order.
    ASSERT_EQ(r.pages.size(), 3u);
    EXPECT_EQ(r.pages[0].page, 3);
    EXPECT_EQ(r.pages[1].page, 0);
    EXPECT_EQ(r.pages[2].page, 1);
    EXPECT_EQ(r.sheets, 3);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = PdfText(printer.outputFileName());
    // Each page's text must come later than the one before it. Page 2 was never listed, so it must
    // be absent.
    const int p3 = text.indexOf(QStringLiteral("page 3"));
    const int p0 = text.indexOf(QStringLiteral("page 0"));
    const int p1 = text.indexOf(QStringLiteral("page 1"));
    EXPECT_GE(p3, 0);
    EXPECT_GT(p0, p3);
    EXPECT_GT(p1, p0);
    EXPECT_EQ(text.indexOf(QStringLiteral("page 2")), -1);
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3);
}

TEST_F(PrintDialogTest, AnEmptyListPrintsThePageInThePreview)
{
    TFprint dialog;
    dialog.Setup(&doc, 2, &printer, PrintMargins{}, &messages);
    EXPECT_EQ(dialog.PreviewPage(), 2);
    // With nothing listed, Execute prints the preview page, which is the page 2 given to Setup.
    dialog.Execute();
    ASSERT_EQ(dialog.LastResult().pages.size(), 1u);
    EXPECT_EQ(dialog.LastResult().pages[0].page, 2);
}

TEST_F(PrintDialogTest, OrderEditingShowsOnlyTheOrderAndStoresIt)
{
    TFprint dialog;
    dialog.Setup(&doc, 0, &printer, PrintMargins{}, &messages);
    dialog.SetMode(TFprint::Mode::OrderEditing);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Predefined page order; Chapters;"));
    bool stored = false;
    // The hook runs when the edited order is stored.
    dialog.OnOrderStored = [&] { stored = true; };
    // A chapter added under the first root; after Execute its name appears in the document's page
    // tree text.
    dialog.Order().AddChapter(dialog.Order().Roots().front().get(), "Appendix");
    dialog.Execute();
    EXPECT_TRUE(stored);
    EXPECT_NE(doc.PageTreeObject()->ContentText().find("Appendix"), std::string::npos);

    // "Tutte, in ordine predefinito" lists the chapter, which then prints nothing.
    TFprint again;
    again.Setup(&doc, 0, &printer, PrintMargins{}, &messages);
    // The new dialog reads the stored order, chapter included. The chapter entry is listed once
    // but prints no page, so all four pages print.
    again.AllInPredefinedOrder();
    const auto entries = again.Entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), kChapterEntry), 1);
    again.Execute();
    EXPECT_EQ(again.LastResult().pages.size(), 4u);
}

TEST_F(PrintDialogTest, WithoutAPrinterItSaysSo)
{
    TFprint dialog;
    // With a null printer, Execute reports kNoPrinters through the messages and prints no page.
    dialog.Setup(&doc, 0, nullptr, PrintMargins{}, &messages);
    dialog.AddPage(0);
    dialog.Execute();
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages().back().text, std::string(kNoPrinters));
    EXPECT_TRUE(dialog.LastResult().pages.empty());
}

TEST_F(MainWindowTest, PrintSwitchOpensThePrintDialogAfterTheWindowShows)
{
    auto window = std::make_unique<TMainForm>();
    window->SetMessages(&m_messages);
    int opened = 0;
    bool printedAtOnce = true;
    // The hook stands in for running the dialog. It counts openings and records whether pages had
    // already printed when the dialog was handed over.
    window->RunPrintDialog = [&](TFprint& dialog) {
        ++opened;
        printedAtOnce = !dialog.LastResult().pages.empty();
    };
    window->show();
    window->Start({"/print", WriteLinkedHypertext(FilePath("b.uva"), 2)});
    QApplication::processEvents();
    EXPECT_EQ(opened, 0);   // not at once
    // The dialog opens only after the window shows, so the test waits 450 ms and settles before
    // counting.
    QTest::qWait(450);
    Settle();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(printedAtOnce);
    window.reset();
}

TEST_F(MainWindowTest, PrintEntriesAreWired)
{
    int opened = 0;
    m_window->RunPrintDialog = [&](TFprint&) { ++opened; };
    // The menu entry and the toolbar button both reach the same hook.
    m_window->Action(QStringLiteral("FilePrintItem"))->trigger();
    m_window->Action(QStringLiteral("PrintButton"))->trigger();
    EXPECT_EQ(opened, 2);

    // Print present page goes to the page setup's printer: here a PDF file.
    QPrinter& printer = m_window->PageSetup().Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(FilePath("page.pdf")));
    // Stampapagina1 prints the current page to the page setup's printer. The file's existence is
    // always checked; its text is checked only when pdftotext is available.
    m_window->Action(QStringLiteral("Stampapagina1"))->trigger();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(FilePath("page.pdf"))));
    if (HavePdfToText())
        EXPECT_TRUE(PdfText(QString::fromStdString(FilePath("page.pdf"))).contains(QStringLiteral("Page 0")));
}

} // namespace
} // namespace quor::testing
