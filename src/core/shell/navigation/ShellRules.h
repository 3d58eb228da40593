// ShellRules.h: small decisions of the main window that need no window: what
// opening a file does by its extension, which format a save writes, the window
// caption, the page-number spin, the texts of the document questions.
#pragma once

#include <string>
#include <string_view>

namespace quor {

inline constexpr std::string_view kUntitled = "Untitled";
inline constexpr std::string_view kNotInThisVersion = "This command is not available in this version.";
inline constexpr std::string_view kSaveFailed = "Salvataggio non riuscito!";
inline constexpr std::string_view kSaveInExamplesQuestion =
    "Are you sure you want to save this file in the examples directory? Choose No to change file path.";

enum class OpenKind {
    Hypertext,   // ".uva"
    Refocus,     // ".gif", ".jpg": only the editor takes the focus back
    Ignored,     // ".wmf", ".jpeg", ".bmp" and unknown extensions
    Html,        // ".htm", ".html"
    TextImport,  // ".txt", ".ini", ".asc", ".rtf", ".pas", ".c", ".cpp", ".doc", ".wri"
};

// By the lower-cased extension of `path`.
OpenKind OpenKindOf(std::string_view path);

// Lower-cased extension with its dot ("" when none).
std::string LowerExtension(std::string_view path);

// The format index of a save: ".txt", ".c", ".pas", ".asc", ".ini" give 5,
// ".uva" gives 1, anything else `index` (the chosen filter's).
int SaveFormatIndex(std::string_view path, int index);

// File name without folder, " [example]" when it lies in `examplesFolder`,
// then " - " and the application title. "Untitled" stays as it is. The
// caption keeps the name's bytes: it is shown as a file name.
std::string WindowCaption(std::string_view documentName, std::string_view examplesFolder,
                          std::string_view appTitle = "Quor");

// The page spin: a non-number and negative numbers give 0.
int PageSpinValue(std::string_view text);
// The spin shows red when the value is not below the page count.
inline bool PageSpinOutOfRange(int value, int pageCount) { return value >= pageCount; }

// File names here are the file system's bytes (UTF-8); the texts made from
// them are Windows-1252 (see FileNameInMessage).

// "Save modifications to %s?" with the document name.
std::string SaveQuestion(std::string_view documentName);
// The save question is asked only for changes made after edit mode was entered.
inline bool NeedsSaveQuestion(bool pageModified, bool documentModified, bool hasBeenInEditMode)
{
    return (pageModified || documentModified) && hasBeenInEditMode;
}

// Warning of a file named on the command line that is not there; the last
// file is opened after it.
std::string FileNotFoundWarning(std::string_view name);

// The question asked before saving over a file that was opened damaged: what
// could not be read is not in the document, so the save would lose it for
// good. The damaged file is kept as its ".bak" backup.
std::string DamagedSaveQuestion(std::string_view file);
// Whether two names lead to the same file (the same file on disk when both
// exist, else the same absolute name).
bool SameFile(std::string_view a, std::string_view b);

// The export prefix a "Save as" gives: the lower-cased file name without
// folder and extension, cut to 16 characters, as Windows-1252 text.
std::string ExportPrefixFor(std::string_view path);

} // namespace quor
