// PrinterSettings.h: a saved set of printer choices: the printer, its device
// settings under their Windows names and codes, and the margins. A set lives
// in the key "PrnSettings_" + its name of the printer-profile store; the main
// window uses the set "PrinterSettings1".
#pragma once

#include "core/printing/PrintArea.h"

#include <string>
#include <string_view>

namespace quor {

class ISettingsStore;

inline constexpr std::string_view kMainPrinterSettings = "PrinterSettings1";
inline constexpr std::string_view kPrinterSettingsPrefix = "PrnSettings_";

// Paper codes (dmPaperSize).
inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperA4 = 9;
inline constexpr int kPaperCustom = 256;

struct PrinterSettings {
    std::string device;
    std::string driver;
    std::string port;
    int paperSize = 0;      // 0: the printer's own paper
    int paperLength = 0;    // tenths of a millimetre (custom paper)
    int paperWidth = 0;
    int orientation = 1;    // 1 portrait, 2 landscape
    int scale = 100;
    int copies = 1;
    int defaultSource = 0;
    int printQuality = 0;
    int color = 0;          // 1 monochrome, 2 colour, 0 the printer's
    int duplex = 1;         // 1 simplex, 2 long edge, 3 short edge
    PrintMargins margins;   // 2500 each when missing
    bool saved = false;     // "PrnParsSaved"

    static std::string Key(std::string_view name);
    // Reads the set `name`. A set never saved (or missing) is not loaded:
    // the result is then false and the defaults stay.
    bool Load(const ISettingsStore& store, std::string_view name);
    // Writes every value and "PrnParsSaved" = "1".
    void Save(ISettingsStore& store, std::string_view name);
    // The paper size to ask of the printer: false for the printer's default
    // (no code, or a custom size of no width or length).
    bool HasPaper() const;

    bool operator==(const PrinterSettings&) const = default;
};

} // namespace quor
