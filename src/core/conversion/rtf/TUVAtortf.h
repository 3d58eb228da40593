// TUVAtortf.h: the RTF converter. Writes pages as Rich Text Format (all pages
// in one file with a section per page, one file per page, or a selection for
// the clipboard) and reads RTF files into pages (split by page breaks, a
// paragraph limit or headings) or clipboard RTF into markup. Word-processor
// documents go both ways through DocConverter.
//
// Exports write a temporary file beside the target and rename it over the
// target only when complete; any write error is reported ("Error writing
// file " + name) and fails the export.
#pragma once

#include "core/conversion/TUVAconv.h"
#include "core/conversion/text/ConversionTexts.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class TUVAoggetto;
class RtfWriter;

// Asked once when a one-file export grows beyond kLargeRtfBody bytes.
inline constexpr std::string_view kLargeRtfQuestion =
    "File greater than 5Mb: maybe slow to read with common wordprocessors. It may be better to export 2-3 page "
    "groups, insteadall-in-one. Continue anyway?";
inline constexpr std::size_t kLargeRtfBody = 5000000;
// A picture could not be written to the temporary body file.
inline constexpr std::string_view kTempFileProblem = "Problems when writing temp file...";

class TUVAtortf : public TUVAconv {
public:
    TUVAtortf();
    ~TUVAtortf() override;

    // --- writing ---
    int PixelsPerInch;                          // the screen resolution by default
    std::string OperatorName;                   // the logged-on user by default
    std::function<std::tm()> Clock;             // the export time (local time by default)
    // Clipboard work on a working copy: the object whose control has registry
    // number n ("<$FF" tags).
    std::function<TUVAoggetto*(int registryNumber)> RegistryLookup;
    // Bytes of body kept in memory before they go to the temporary body file.
    std::size_t BodyMemoryLimit = std::size_t{8} << 20;

    // --- reading (the import dialog's options) ---
    int MaxParagraphsPerPage = 100;
    bool SplitByHeadings = false;
    int MaxHeadingLevel = 4;
    bool CommonIndex = false;
    bool ConvertPicturesToGif = false;
    std::int32_t ImportBackgroundColour = 0xFFFFFF;
    std::int32_t ImportBackgroundPicture = -1;

    // --- word processor ---
    std::string WordProcessor;                  // empty: found on the PATH
    int WordProcessorTimeLimit = 120;           // seconds

    // Slot 1: a complete RTF document (no info group, no annotations) for a
    // stretch of markup, followed by a NUL byte.
    bool ConvertSelection(std::string_view markup, std::string& out) override;
    // Slot 2: every listed live page into ExportFileName, a section per page.
    // Past kLargeRtfBody bytes of body kLargeRtfQuestion is asked once; No
    // keeps the pages done so far.
    bool ExportPages(const std::vector<int>& pages) override;
    // Slot 3: one page into ExportFileName.
    bool ExportPage(int pageIndex) override;
    // Slot 4: RTF files as pages (see TRtfImp). A file that cannot be read or
    // is not RTF is named in one message at the end and the import goes on.
    // Returns the page to show (the index page, else the first page created),
    // 0 when none was created.
    int ImportFiles(const std::vector<std::string>& files, bool splitPages) override;
    // Slot 5: clipboard RTF as the clipboard object stream (TRtfImp).
    bool ConvertToMarkup(std::string_view rtf, std::string& out, bool wrapper, int styleIndex) override;

    // The export dialog's one-file-per-page export: each listed page into
    // `folder` under PageFileName; progress per page.
    bool ExportEachPage(const std::string& folder, const std::vector<int>& pages);
    // P + "index.rtf" for the cover page, P + six hexadecimal digits of the
    // index + ".rtf" otherwise (P the export prefix made a safe name).
    std::string PageFileName(int pageIndex) const;

    // Word-processor documents: the one-file RTF export converted to DOC at
    // `docFile`, and DOC files converted to RTF and imported. Without the
    // converter, or when it makes nothing: kWordProcessorMissing.
    bool ExportDoc(const std::string& docFile, const std::vector<int>& pages);
    int ImportDocFiles(const std::vector<std::string>& files, bool splitPages);

    // Files written by the last export, pages created by the last import.
    const std::vector<std::string>& WrittenFiles() const { return m_written; }
    const std::vector<int>& CreatedPages() const { return m_created; }

private:
    TUVAoggetto* Lookup(std::uint32_t value);
    void WriteFramingGroups(std::string& body, RtfWriter& writer, int headerPage, int footerPage, bool always,
                            int& lastHeader, int& lastFooter);
    std::string WriteHeader(RtfWriter& writer);
    int Import(const std::vector<std::string>& files, const std::vector<std::string>& shownNames, bool splitPages);

    std::vector<std::string> m_written;
    std::vector<int> m_created;
};

} // namespace quor
