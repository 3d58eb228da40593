// TPageSetupDialog.cpp: printer choices kept in the settings.
#include "gui/printing/TPageSetupDialog.h"

#include "core/base/IMessages.h"
#include "core/shell/ISettingsStore.h"

#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace quor {

// The printer is created at high resolution. Its settings are Qt's defaults until LoadSet or a
// dialog changes them.
TPageSetupDialog::TPageSetupDialog(ISettingsStore* store)
    : m_store(store), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

TPageSetupDialog::~TPageSetupDialog() = default;

bool TPageSetupDialog::PrintersAvailable()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

int TPageSetupDialog::PaperCode(const QPrinter& printer)
{
    const QPageSize size = printer.pageLayout().pageSize();
    const int code = size.windowsId();
    // Qt gives 0 for a page size with no Windows paper code, and that is stored as kPaperCustom.
    return code > 0 ? code : kPaperCustom;
}

void TPageSetupDialog::LoadSet(std::string_view name)
{
    PrinterSettings loaded;
    // A set that fails to load leaves both m_settings and the printer as they were.
    if (m_store && loaded.Load(*m_store, name)) {
        m_settings = loaded;
        ApplyToPrinter();
    }
}

void TPageSetupDialog::SaveSet(std::string_view name)
{
    if (m_store)
        m_settings.Save(*m_store, name);
}

void TPageSetupDialog::ApplyToPrinter()
{
    QPrinter& p = *m_printer;
    if (!m_settings.device.empty()) {
        const QString queue = QString::fromStdString(m_settings.device);
        // A saved queue name is applied only if that queue exists now; otherwise the printer keeps
        // its current queue.
        if (QPrinterInfo::availablePrinterNames().contains(queue))
            p.setPrinterName(queue);
    }
    if (m_settings.HasPaper()) {
        // Custom paper is set from the stored width and length. For example, 2100 × 2970 becomes
        // 210 × 297 mm.
        if (m_settings.paperSize == kPaperCustom) {
            // dmPaperWidth and dmPaperLength are tenths of a millimetre.
            p.setPageSize(QPageSize(QSizeF(m_settings.paperWidth / 10.0, m_settings.paperLength / 10.0),
                                    QPageSize::Millimeter));
        } else {
            // A Windows code Qt cannot map gives an invalid size, and the printer keeps its paper.
            const QPageSize size(QPageSize::id(m_settings.paperSize));
            if (size.isValid())
                p.setPageSize(size);
        }
    }
    // Orientation 2 is landscape and any other value portrait; duplex 2 and 3 are long and short
    // side, and any other value is none.
    p.setPageOrientation(m_settings.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Copies are applied only within 1–999; other values leave the printer's count.
    if (m_settings.copies > 0 && m_settings.copies < 1000)
        p.setCopyCount(m_settings.copies);
    p.setDuplex(m_settings.duplex == 2   ? QPrinter::DuplexLongSide
                : m_settings.duplex == 3 ? QPrinter::DuplexShortSide
                                         : QPrinter::DuplexNone);
    // Only colour codes 1 and 2 are applied; any other value keeps the printer's colour mode.
    if (m_settings.color == 1)
        p.setColorMode(QPrinter::GrayScale);
    else if (m_settings.color == 2)
        p.setColorMode(QPrinter::Color);
}

void TPageSetupDialog::TakeFromPrinter()
{
    const QPrinter& p = *m_printer;
    m_settings.device = p.printerName().toStdString();
    // The driver is always recorded as "CUPS", and the port holds the output file name, which is
    // empty when printing to a queue.
    m_settings.driver = "CUPS";
    m_settings.port = p.outputFileName().toStdString();
    m_settings.paperSize = PaperCode(p);
    const QSizeF mm = p.pageLayout().pageSize().size(QPageSize::Millimeter);
    // Millimetres are stored as tenths, rounded: 297.0 mm becomes 2970.
    m_settings.paperWidth = static_cast<int>(std::lround(mm.width() * 10));
    m_settings.paperLength = static_cast<int>(std::lround(mm.height() * 10));
    m_settings.orientation = p.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    m_settings.copies = p.copyCount();
    m_settings.duplex = p.duplex() == QPrinter::DuplexLongSide    ? 2
                        : p.duplex() == QPrinter::DuplexShortSide ? 3
                                                                  : 1;
    m_settings.color = p.colorMode() == QPrinter::GrayScale ? 1 : 2;
}

bool TPageSetupDialog::ExecutePrinterSetup(QWidget* parent, IMessages& messages)
{
    if (!PrintersAvailable()) {
        messages.Error(kNoPrinters);
        return false;
    }
    QPrintDialog dialog(m_printer.get(), parent);
    // The print list is the range: no page ranges, selection or current page.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TakeFromPrinter();
    return true;
}

bool TPageSetupDialog::ExecuteMargins(QWidget* parent, IMessages& messages)
{
    if (!PrintersAvailable()) {
        messages.Error(kNoPrinters);
        return false;
    }
    QPrinter& p = *m_printer;
    const PrintMargins& m = m_settings.margins;
    // With full-page mode set, the margins count from the paper's edge. The stored hundredths are
    // converted to millimetres, so 2500 becomes 25.0 mm.
    p.setFullPage(true);
    p.setPageMargins(QMarginsF(m.left / 100.0, m.top / 100.0, m.right / 100.0, m.bottom / 100.0),
                     QPageLayout::Millimeter);
    QPageSetupDialog dialog(&p, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QMarginsF chosen = p.pageLayout().margins(QPageLayout::Millimeter);
    // The chosen margins go back to hundredths of a millimetre, rounded: 25.4 mm becomes 2540.
    m_settings.margins = PrintMargins{static_cast<int>(std::lround(chosen.left() * 100)),
                                      static_cast<int>(std::lround(chosen.top() * 100)),
                                      static_cast<int>(std::lround(chosen.right() * 100)),
                                      static_cast<int>(std::lround(chosen.bottom() * 100))};
    // Paper and orientation may also have changed in the page-setup dialog, so the rest of the set
    // is refreshed from the printer.
    TakeFromPrinter();
    return true;
}

} // namespace quor
