// TFimport.h: the import dialog. Chooses the files to import (or a start page
// whose links are followed a number of levels deep), the background colour of
// the pages made, and runs the import into the open hypertext with its
// progress shown: HTML through the HTML importer (with a Stop button), RTF
// and plain text through their converters, word-processor documents (listed
// only when an office suite was found) through RTF.
//
// The import runs on the event loop: before each file the pending events are
// processed, so the window repaints and Stop (or closing the dialog) is seen;
// a stop ends the run at the next file and keeps the pages already made.
//
// Settings live under "imp\<format code>": "impPathInWindow" (the browser's
// folder), "allToGif", "summary", "comune", "numParPerPag" and "titLevel";
// they are loaded when the dialog is made and stored when it goes.
#pragma once

#include "core/conversion/htmlimport/HtmlImportResult.h"
#include "gui/shell/QuorDialog.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace quor {

class IMessages;
class TUVAset;

namespace htmlimport {
class HtmlImporter;
}

class TFimport : public QuorDialog {
    Q_OBJECT
public:
    // Format codes, as stored in the settings.
    enum Format { kHtml = 0, kRtfPages = 1, kRtfFiles = 2, kText = 4, kDocPages = 5, kDocFiles = 6 };

    explicit TFimport(QWidget* parent = nullptr);
    ~TFimport() override;

    // The hypertext the pages go into and where problems are reported.
    void Setup(TUVAset* doc, IMessages* messages);
    // Lists the word-processor formats (an office suite can convert them).
    void OfferDocuments(bool on);
    // Formats listed, in the chooser's order.
    std::vector<int> Formats() const;
    // Chooses a listed format (false for one that is not listed).
    bool SelectFormat(int format);

    // The reader options of RTF and word-processor documents.
    struct RtfOptions {
        bool allToGif = false;      // "allToGif"
        bool summary = false;       // "summary": split at headings, with an index
        bool common = false;        // "comune": one index for every file
        int parPerPage = 100;       // "numParPerPag", 6 to 300
        int titleLevel = 4;         // "titLevel", 1 to 15
    };
    RtfOptions Options() const;
    void SetOptions(const RtfOptions& options);

    // Files dropped from the desktop: taken only when the first one is a
    // document or text file; with an empty list the first opens as with
    // OpenWithFile, the others join when they fit the format chosen.
    // False when nothing was taken.
    bool DropFiles(const QStringList& paths);

    int CurrentFormat() const;
    // The browser's folder (UTF-8 path, ends with "/").
    std::string Folder() const;
    void SetFolder(const std::string& folder);
    // Adds `path` to the file list (once), shows its folder and chooses the
    // format of its extension.
    void OpenWithFile(const std::string& path);
    void AddFile(const std::string& path);
    QStringList Files() const;

    // The link-following sheet.
    void SetFollowLinks(bool on);
    bool FollowLinks() const;
    void SetStart(const std::string& path);
    void SetLevels(int levels);
    // "Determina lista": the start page and the pages found from it.
    void DetermineList();
    QStringList SiteList() const;

    // Background colour of the pages made (0x00BBGGRR).
    void SetBackgroundColour(std::int32_t colour);

    // "&Importa": imports and, when pages were made, closes with Accepted.
    // False when nothing was imported.
    bool RunImport();
    // Ends a running import at the next file; the pages made stay.
    void Stop();
    bool Running() const { return m_running; }
    const htmlimport::HtmlImportResult& Result() const { return m_result; }

    // Progress text for the owner's status line (empty when the run ends).
    std::function<void(const QString&)> OnProgressText;
    // Called before each file with its position (tests stop a run here).
    std::function<void(int page, int total)> OnPage;

    // As in "&Importa" with no file: "You should choose one file at least".
    static constexpr const char* kNoFile = "You should choose one file at least";

public slots:
    void reject() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Delete removes the selected entries of the file and page lists.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadSettings(int format);
    void StoreSettings(int format) const;
    void FormatChanged(int index);
    void ReloadBrowser();
    void AddSelected();
    void RemoveSelected();
    void ChooseStart();
    void ChooseColour();
    void Progress(int page, int total);
    void SetRunning(bool on);
    void ConverterProgress(int pag, int tot, int phase);
    // RTF, text and documents through their converters; the pages made.
    bool RunConverterImport(const std::vector<std::string>& files);
    void FillFormats();
    void ShowFormatParts();

    TUVAset* m_doc = nullptr;
    IMessages* m_messages = nullptr;
    int m_format = kHtml;
    htmlimport::HtmlImporter* m_importer = nullptr;   // while a run lasts
    bool m_running = false;
    std::int32_t m_colour = 0xFFFFFF;
    bool m_documents = false;
    int m_steps = 0;                                     // progress steps of phase 10
    htmlimport::HtmlImportResult m_result;

    QComboBox* m_formats;
    QLineEdit* m_folder;
    QListWidget* m_browser;
    QListWidget* m_files;
    QGroupBox* m_follow;
    QLineEdit* m_start;
    QSpinBox* m_levels;
    QListWidget* m_siteList;
    QLabel* m_siteCount;
    QPushButton* m_colourButton;
    QCheckBox* m_useImage;
    QGroupBox* m_rtfBox;
    QCheckBox* m_allToGif;
    QCheckBox* m_summary;
    QCheckBox* m_common;
    QSpinBox* m_parPerPage;
    QSpinBox* m_titleLevel;
    QProgressBar* m_progress;
    QLabel* m_status;
    QPushButton* m_import;
    QPushButton* m_cancel;
    QPushButton* m_stop;
};

} // namespace quor
