// TPageSetupDialog.h: the printer, paper and margins chosen once and kept
// from one run to the next: a saved settings set (PrinterSettings) applied to
// a QPrinter, the platform's page-setup dialog for the margins and its print
// dialog (without page ranges: the print list is the range) for the printer.
// Margins are hundredths of a millimetre from the paper's edge.
#pragma once

#include "core/printing/PrinterSettings.h"

#include <QString>

#include <memory>
#include <string>

class QPrinter;
class QWidget;

namespace quor {

class IMessages;
class ISettingsStore;

inline constexpr std::string_view kNoPrinters =
    "No printers available in Windows.\rPlease exit from the application and use Control Panel in order to add "
    "printers.";

class TPageSetupDialog {
public:
    // `store` keeps the settings sets (the printer-profile store); may be null.
    explicit TPageSetupDialog(ISettingsStore* store = nullptr);
    ~TPageSetupDialog();

    QPrinter& Printer() { return *m_printer; }
    PrinterSettings& Settings() { return m_settings; }
    const PrinterSettings& Settings() const { return m_settings; }
    PrintMargins Margins() const { return m_settings.margins; }

    // Loads the set (IniSettings): a saved set is applied to the printer; an
    // unsaved one leaves the printer's defaults and 25 mm margins.
    void LoadSet(std::string_view name);
    void SaveSet(std::string_view name);

    // The set's values onto the printer: the queue when it exists, the paper
    // by its Windows code (a size of 0 keeps the printer's default paper),
    // orientation, copies, duplex and colour.
    void ApplyToPrinter();
    // The printer's current choices into the set's values.
    void TakeFromPrinter();

    // The platform's dialogs. False when cancelled, and when there is no
    // printer (then kNoPrinters is told and nothing changes).
    bool ExecutePrinterSetup(QWidget* parent, IMessages& messages);
    bool ExecuteMargins(QWidget* parent, IMessages& messages);
    // True when some printer queue exists.
    static bool PrintersAvailable();

    // Windows paper codes and Qt's page sizes.
    static int PaperCode(const QPrinter& printer);

private:
    ISettingsStore* m_store;
    std::unique_ptr<QPrinter> m_printer;
    PrinterSettings m_settings;
};

} // namespace quor
