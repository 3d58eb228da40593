// PrinterSettings.cpp: printer choices in the settings store.
#include "core/printing/PrinterSettings.h"

#include "core/shell/ISettingsStore.h"

#include <string>

namespace quor {

// For example, the name "PrinterSettings1" gives the key "PrnSettings_PrinterSettings1".
std::string PrinterSettings::Key(std::string_view name)
{
    return std::string(kPrinterSettingsPrefix) + std::string(name);
}

bool PrinterSettings::Load(const ISettingsStore& store, std::string_view name)
{
    const std::string key = Key(name);
    // Without the saved flag nothing is read, and this object keeps its current values.
    if (!store.ReadFlagOne(key, "PrnParsSaved"))
        return false;
    // Values are gathered in a local copy and assigned at the end, so this object changes only as
    // a whole. The read defaults match the struct's own defaults.
    PrinterSettings s;
    s.device = store.ReadValue(key, "device");
    s.driver = store.ReadValue(key, "driver");
    s.port = store.ReadValue(key, "port");
    s.paperSize = store.ReadInt(key, "dmPaperSize", 0);
    s.paperLength = store.ReadInt(key, "dmPaperLength", 0);
    s.paperWidth = store.ReadInt(key, "dmPaperWidth", 0);
    s.orientation = store.ReadInt(key, "dmOrientation", 1);
    s.scale = store.ReadInt(key, "dmScale", 100);
    s.copies = store.ReadInt(key, "dmCopies", 1);
    s.defaultSource = store.ReadInt(key, "dmDefaultSource", 0);
    s.printQuality = store.ReadInt(key, "dmPrintQuality", 0);
    s.color = store.ReadInt(key, "dmColor", 0);
    s.duplex = store.ReadInt(key, "dmDuplex", 1);
    s.margins.left = store.ReadInt(key, "Left", 2500);
    s.margins.right = store.ReadInt(key, "Right", 2500);
    s.margins.top = store.ReadInt(key, "Top", 2500);
    s.margins.bottom = store.ReadInt(key, "Bottom", 2500);
    s.saved = true;
    *this = s;
    return true;
}

void PrinterSettings::Save(ISettingsStore& store, std::string_view name)
{
    const std::string key = Key(name);
    // Each number is stored as its decimal text.
    const auto put = [&](std::string_view value, int v) { store.WriteValue(key, value, std::to_string(v)); };
    store.WriteValue(key, "device", device);
    store.WriteValue(key, "driver", driver);
    store.WriteValue(key, "port", port);
    put("dmPaperSize", paperSize);
    put("dmPaperLength", paperLength);
    put("dmPaperWidth", paperWidth);
    put("dmOrientation", orientation);
    put("dmScale", scale);
    put("dmCopies", copies);
    put("dmDefaultSource", defaultSource);
    put("dmPrintQuality", printQuality);
    put("dmColor", color);
    put("dmDuplex", duplex);
    put("Left", margins.left);
    put("Right", margins.right);
    put("Top", margins.top);
    put("Bottom", margins.bottom);
    // The saved flag is written last, after every value, so a set is only marked saved once its
    // values are in the store.
    saved = true;
    store.WriteValueFlag(key, "PrnParsSaved", true);
}

bool PrinterSettings::HasPaper() const
{
    // A code of 0 or less means no paper is asked for, so the printer uses its own.
    if (paperSize <= 0)
        return false;
    // The custom code 256 counts only with both dimensions positive. Any other positive code is
    // taken as given.
    if (paperSize == kPaperCustom)
        return paperWidth > 0 && paperLength > 0;
    return true;
}

} // namespace quor
