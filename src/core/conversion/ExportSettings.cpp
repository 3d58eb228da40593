/*
 * Moves export choices between the settings store and the program: the HTML converter's flags
 * under kHtmlExportKey, and per-format dialog values under ExportDialogKey. Load and Store use the
 * same value names, so what Store writes Load reads back. It also maps a file's extension to the
 * first matching export format code using per-format extension lists.
 */
#include "core/conversion/ExportSettings.h"

#include "core/conversion/TUVAtoHtml.h"
#include "core/shell/ISettingsStore.h"

#include <algorithm>
#include <cctype>

namespace quor {

void LoadHtmlExportOptions(TUVAtoHtml& conv, const ISettingsStore& store)
{
    conv.ExpOrigName = store.ReadFlagOne(kHtmlExportKey, "expOrigName");
    conv.ExpSepImage = store.ReadFlagOne(kHtmlExportKey, "expSepImage");
    conv.ExpAutoAlt = store.ReadFlagNotZero(kHtmlExportKey, "expAlt");
    // Only the two extension indexes count; anything else is the default.
    const int ext = store.ReadInt(kHtmlExportKey, "expTipoExt", static_cast<int>(kDefaultPageExtension));
    // The index is stored as decimal text by StoreHtmlExportOptions. A value outside the two known
    // indexes, for example 7, becomes kDefaultPageExtension.
    if (ext == static_cast<int>(TExpTipoExt::etHtm))
        conv.ExpTipoExt = TExpTipoExt::etHtm;
    else if (ext == static_cast<int>(TExpTipoExt::etHtml))
        conv.ExpTipoExt = TExpTipoExt::etHtml;
    else
        conv.ExpTipoExt = kDefaultPageExtension;
}

void StoreHtmlExportOptions(const TUVAtoHtml& conv, ISettingsStore& store)
{
    store.WriteValueFlag(kHtmlExportKey, "expSepImage", conv.ExpSepImage);
    store.WriteValueFlag(kHtmlExportKey, "expOrigName", conv.ExpOrigName);
    store.WriteValueFlag(kHtmlExportKey, "expAlt", conv.ExpAutoAlt);
    store.WriteValue(kHtmlExportKey, "expTipoExt", std::to_string(static_cast<int>(conv.ExpTipoExt)));
}

// Several codes share a list (1 to 3 give RTF, 5 and 6 the same document list). An unknown code
// gives an empty list, which ExportFormatForFile never matches.
std::string ExportFormatExtensions(int format)
{
    switch (format) {
    case 0: return "*.htm;*.html;";
    case 1:
    case 2:
    case 3: return "*.rtf;";
    case 4: return "*.txt;*.asc;*.pas;*.c;*.cpp;*.ini;";
    case 5:
    case 6: return "*.doc;*.wri;*.rtf;";
    case 7: return "*.pdf;";
    default: return {};
    }
}

// Both "/" and "\\" count as separators. Example: "C:\\out\\Page.HTM" gives base "Page.HTM",
// extension ".htm" and needle "*.htm;", which matches format 0. A name without a dot gives -1, and
// only the last extension counts ("a.tar.gz" looks up ".gz").
int ExportFormatForFile(const std::string& fileName, const int* formats, int count)
{
    const auto slash = fileName.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = base.rfind('.');
    if (dot == std::string::npos)
        return -1;
    std::string ext = base.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "*.htm;" must not match ".ht": the extension is looked up with its "*" and ";".
    const std::string needle = "*" + ext + ";";
    for (int i = 0; i < count; ++i) {
        if (ExportFormatExtensions(formats[i]).find(needle) != std::string::npos)
            return formats[i];
    }
    return -1;
}

std::string ExportDialogKey(int format)
{
    // Format 5 gives the key "exp\5"; the literal holds one backslash.
    return "exp\\" + std::to_string(format);
}

// An empty stored folder falls back to defaultFolder. The numeric defaults repeat the struct's
// own: 210 by 297 mm with 15 mm margins.
ExportDialogSettings ExportDialogSettings::Load(const ISettingsStore& store, int format, const std::string& defaultFolder)
{
    const std::string key = ExportDialogKey(format);
    ExportDialogSettings s;
    s.folder = store.ReadValue(key, "expPathInWindow");
    if (s.folder.empty())
        s.folder = defaultFolder;
    s.width = store.ReadInt(key, "largh", 210);
    s.height = store.ReadInt(key, "lungh", 297);
    s.top = store.ReadInt(key, "top", 15);
    s.bottom = store.ReadInt(key, "bottom", 15);
    s.left = store.ReadInt(key, "sx", 15);
    s.right = store.ReadInt(key, "dx", 15);
    return s;
}

// Every field is written as decimal text, including values equal to the defaults.
void ExportDialogSettings::Store(ISettingsStore& store, int format) const
{
    const std::string key = ExportDialogKey(format);
    store.WriteValue(key, "expPathInWindow", folder);
    store.WriteValue(key, "largh", std::to_string(width));
    store.WriteValue(key, "lungh", std::to_string(height));
    store.WriteValue(key, "top", std::to_string(top));
    store.WriteValue(key, "bottom", std::to_string(bottom));
    store.WriteValue(key, "sx", std::to_string(left));
    store.WriteValue(key, "dx", std::to_string(right));
}

} // namespace quor
