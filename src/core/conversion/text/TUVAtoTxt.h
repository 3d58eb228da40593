// TUVAtoTxt.h: the plain-text converter. Writes pages as Windows-1252 text
// with CR LF line ends, reads text files as new pages, and converts between
// markup and plain text for the clipboard (copy writes a selection's text,
// paste turns each line into a paragraph; in a wrapper frame set, template
// field markers in pasted text become template field objects again).
#pragma once

#include "core/conversion/TUVAconv.h"
#include "core/conversion/text/ConversionTexts.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class TUVAoggetto;

class TUVAtoTxt : public TUVAconv {
public:
    TUVAtoTxt();
    ~TUVAtoTxt() override;

    // Background colour (0x00BBGGRR) and picture (image index, -1 none) of the
    // pages an import creates.
    std::int32_t ImportBackgroundColour = 0xFFFFFF;
    std::int32_t ImportBackgroundPicture = -1;

    // Clipboard work on a working copy: the object whose control has registry
    // number n ("<$FF" tags). Empty during exports.
    std::function<TUVAoggetto*(int registryNumber)> RegistryLookup;

    // Slot 1: the selection's text followed by one NUL byte.
    bool ConvertSelection(std::string_view markup, std::string& out) override;
    // Slot 2: every listed live page into ExportFileName, pages separated by a
    // line end. The file replaces the old one only when complete; false (after
    // the error "Error writing file " + name) when it cannot be written.
    bool ExportPages(const std::vector<int>& pages) override;
    // Slot 3: one page into ExportFileName; no progress.
    bool ExportPage(int pageIndex) override;
    // Slot 4: each file becomes a new page, one paragraph per line; UTF-8 and
    // UTF-16 files (by their byte-order mark, or UTF-8 by being valid UTF-8
    // with non-ASCII characters) are converted to Windows-1252. Files that
    // cannot be read are named in one message at the end. Returns the first
    // page created, 0 when none.
    int ImportFiles(const std::vector<std::string>& files, bool splitPages) override;
    // Slot 5: pasted text (Windows-1252) as the clipboard object stream:
    // i32 1, i32 0, i32 0, i32 n embedded objects (kind, position, transfer
    // record), i32 paragraphs, the markup and two NUL bytes.
    bool ConvertToMarkup(std::string_view text, std::string& out, bool wrapper, int styleIndex) override;

    // The plain text of page markup (stored form; no NUL appended).
    std::string PlainText(std::string_view markup);
    // Names of the files the last export wrote.
    const std::vector<std::string>& WrittenFiles() const { return m_written; }

    // A line of plain text as markup text: a tab as eight spaces, "&", "<" and
    // ">" as entities, other control characters dropped.
    static void AppendEscapedLine(std::string& out, std::string_view line);
    // The text of a file's bytes in Windows-1252 (see ImportFiles).
    static std::string DecodeTextFile(std::string_view bytes);
    // The lines of a text: split at CR LF, CR or LF; a final line end does not
    // start another line; an empty text has no line.
    static std::vector<std::string_view> SplitLines(std::string_view text);

private:
    TUVAoggetto* Lookup(std::uint32_t value);
    bool WriteFile(const std::vector<int>& pages, bool progress);
    int CodeStyle();

    std::vector<std::string> m_written;
};

} // namespace quor
