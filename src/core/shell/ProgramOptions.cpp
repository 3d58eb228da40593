/*
 * Loads and saves the program-wide options of the "options" key through ISettingsStore, applying
 * defaults and range limits on read. Read and Write go through the same value names, so a name
 * added to one must be added to the other. Flags that default to on are read with ReadFlagNotZero,
 * the others with ReadFlagOne. DefaultLibraryPath and ResetWindowSettings are small helpers over
 * the same options and store.
 */
#include "core/shell/ProgramOptions.h"

#include "core/shell/LocalizationText.h"

#include <algorithm>

namespace quor {

namespace {

// The default is clamped too: "maxCacheImg" = 500 gives 200 and 3 gives 10.
int Bounded(const ISettingsStore& s, std::string_view name, int def, int low, int high)
{
    return std::clamp(s.ReadInt(kOptionsKey, name, def), low, high);
}

} // namespace

int ReadDialogLimit(const ISettingsStore& store)
{
    // Only a lower bound applies: "FormLim" = 1 gives 3, while 50 stays 50.
    return std::max(store.ReadInt(kOptionsKey, "FormLim", kMinDialogLimit), kMinDialogLimit);
}

ProgramOptions ProgramOptions::Read(const ISettingsStore& s)
{
    ProgramOptions o;
    o.formLim = ReadDialogLimit(s);
    o.maxCacheImg = Bounded(s, "maxCacheImg", 20, 10, 200);
    o.undoDeep = Bounded(s, "undoDeep", 20, 5, 100);
    o.promemSave = s.ReadFlagOne(kOptionsKey, "PromemSave");
    // A reminder every 0 minutes would fire without pause.
    o.timeSave = std::max(s.ReadInt(kOptionsKey, "TimeSave", 5), 1);
    o.atStartBlank = s.ReadFlagOne(kOptionsKey, "AtStartBlank");
    o.lastFile = s.ReadOption("LastFile");
    const std::string tip = s.ReadOption("TipOfTheDay");
    // A missing or empty value shows the tip, "1" shows it, and any other text hides it.
    o.tipOfTheDay = tip.empty() || tip == "1";
    o.autoHideTip = s.ReadFlagOne(kOptionsKey, "AutoHideTip");
    o.virgolette = s.ReadFlagOne(kOptionsKey, "Virgolette");
    o.alt = s.ReadFlagOne(kOptionsKey, "Alt");
    o.bak = s.ReadFlagNotZero(kOptionsKey, "Bak");
    o.bordoSx = s.ReadFlagOne(kOptionsKey, "BordoSx");
    o.cercaTop = s.ReadFlagOne(kOptionsKey, "CercaTop");
    // Only an exact "0" restores the toolbars; a missing value does not.
    o.restoreToolbars = s.ReadOption("NotSaveTool") == "0";
    o.cursors = s.ReadInt(kOptionsKey, "Cursors", 0);
    // A value out of range falls back to 0 rather than to the nearest bound.
    if (o.cursors < 0 || o.cursors > 3)
        o.cursors = 0;
    o.defaultLib = s.ReadOption("DefaultLib");
    o.elStili = s.ReadFlagOne(kOptionsKey, "ElStili");
    o.clipStili = s.ReadFlagOne(kOptionsKey, "ClipStili");
    o.elForm = s.ReadFlagOne(kOptionsKey, "ElForm");
    o.clipForm = s.ReadFlagOne(kOptionsKey, "ClipForm");
    o.saveTxtHtml = s.ReadFlagNotZero(kOptionsKey, "SaveTxtHtml");
    o.dbDebug = s.ReadFlagOne(kOptionsKey, "dbDebug");
    o.dbDebugMap = s.ReadFlagOne(kOptionsKey, "dbDebugMap");
    o.demoShown = s.ReadFlagOne(kOptionsKey, "demoShown");
    return o;
}

void ProgramOptions::Write(ISettingsStore& s) const
{
    // Values are written as held, without the range checks Read applies.
    s.WriteOption("FormLim", std::to_string(formLim));
    s.WriteOption("maxCacheImg", std::to_string(maxCacheImg));
    s.WriteOption("undoDeep", std::to_string(undoDeep));
    s.WriteOptionFlag("PromemSave", promemSave);
    s.WriteOption("TimeSave", std::to_string(timeSave));
    s.WriteOptionFlag("AtStartBlank", atStartBlank);
    s.WriteOption("LastFile", lastFile);
    s.WriteOptionFlag("TipOfTheDay", tipOfTheDay);
    s.WriteOptionFlag("AutoHideTip", autoHideTip);
    s.WriteOptionFlag("Virgolette", virgolette);
    s.WriteOptionFlag("Alt", alt);
    s.WriteOptionFlag("Bak", bak);
    s.WriteOptionFlag("BordoSx", bordoSx);
    s.WriteOptionFlag("CercaTop", cercaTop);
    // Written inverted, so that Read's test for "0" gives restoreToolbars back.
    s.WriteOptionFlag("NotSaveTool", !restoreToolbars);
    s.WriteOption("Cursors", std::to_string(cursors));
    s.WriteOption("DefaultLib", defaultLib);
    s.WriteOptionFlag("ElStili", elStili);
    s.WriteOptionFlag("ClipStili", clipStili);
    s.WriteOptionFlag("ElForm", elForm);
    s.WriteOptionFlag("ClipForm", clipForm);
    s.WriteOptionFlag("SaveTxtHtml", saveTxtHtml);
    s.WriteOptionFlag("dbDebug", dbDebug);
    s.WriteOptionFlag("dbDebugMap", dbDebugMap);
    s.WriteOptionFlag("demoShown", demoShown);
}

std::filesystem::path DefaultLibraryPath(const ProgramOptions& options, const std::filesystem::path& programDir)
{
    const std::string& lib = options.defaultLib;
    // The ".cus" test needs at least four characters, so "x.CUS" is used as given, relative or
    // not.
    if (lib.size() >= 4 && EqualsNoCase(std::string_view(lib).substr(lib.size() - 4), ".cus"))
        return std::filesystem::path(lib);
    return programDir / "Custom" / "default.cus";
}

void ResetWindowSettings(ISettingsStore& store)
{
    // Removal relies on the store's DeleteKey; in MemorySettingsStore this also removes every key
    // below "forms".
    store.DeleteKey(kFormsKey);
}

} // namespace quor
