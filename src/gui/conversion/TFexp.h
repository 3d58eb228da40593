// TFexp.h: the export dialog: the format, the target folder, which pages (all,
// chosen in the list, the current one), the HTML options, and the export with
// its progress in the status line. Choices are kept per format under
// "exp\\" + format code. HTML goes through the HTML converter, RTF (one file or
// a file per page) and word-processor documents through the RTF converter,
// plain text through the text converter; a format whose converter was not
// given is shown but cannot be chosen.
#pragma once

#include "core/conversion/ExportSettings.h"
#include "gui/shell/QuorDialog.h"

#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace quor {

class IMessages;
class TUVAListHtmlToTx;
class TUVAconv;
class TUVAtoHtml;
class TUVAtoTxt;
class TUVAtortf;

class TFexp : public QuorDialog {
    Q_OBJECT
public:
    explicit TFexp(QWidget* parent = nullptr);
    ~TFexp() override;

    // The converter (linked to the hypertext to export), where messages go and
    // the page being edited (-1 when none). Refills the list.
    void Setup(TUVAtoHtml* conv, IMessages* messages, int currentPage);
    // The RTF and text converters, linked to the same hypertext; `documents`
    // offers the word-processor format (an office suite was found).
    void SetConverters(TUVAtortf* rtf, TUVAtoTxt* text, bool documents);
    // Takes a proposed file name: selects the first format whose extensions
    // hold its extension and takes its folder; otherwise keeps the first
    // format and its stored folder.
    void Propose(const std::string& fileName);

    // Stores the choices of the format shown, loads those of `format` and
    // shows what it needs. Formats whose converter is missing are refused.
    bool SelectFormat(int format);
    int Format() const { return m_format; }
    bool FormatAvailable(int format) const;

    // Target folder (UTF-8) and main file name as shown.
    std::string Folder() const;
    void SetFolder(const std::string& folder);
    std::string MainFileName() const;

    // "All" checks every item and turns into "None", which unchecks them.
    void ToggleAll();
    // Checks only the page being edited.
    void CheckCurrentPage();
    // Checks the items selected in the list as well.
    void CheckSelected();
    // Opens the HTML options; the list is refilled after a change.
    void EditHtmlOptions();

    // Stores the settings and exports the checked pages in the chosen format;
    // true on success. Failures are shown as messages.
    bool Export();
    // An export succeeded since the dialog opened.
    bool Exported() const { return m_exported; }

    TUVAListHtmlToTx* List() const { return m_list; }
    QString StatusText() const;
    // Status text of a progress report; a phase without items counts as 0%.
    static QString ProgressText(int pag, int tot, int phase);

private:
    ExportDialogSettings CurrentSettings() const;
    void ShowSettings(const ExportDialogSettings& s);
    void StoreSettings();
    void Reconfigure();
    void Refill(bool keepMarks);
    bool ExportHtml();
    bool ExportOther();
    // Creates the folder when missing; false after the message when it cannot.
    bool MadeFolder(const std::string& folder);
    void FillFormats();
    IMessages& Messages() const;
    template <class Run>
    bool RunConverter(TUVAconv& conv, Run run);
    std::string DocumentBaseName() const;

    TUVAtoHtml* m_conv = nullptr;
    TUVAtortf* m_rtf = nullptr;
    TUVAtoTxt* m_text = nullptr;
    bool m_documents = false;
    bool m_exported = false;
    IMessages* m_messages = nullptr;
    int m_currentPage = -1;
    int m_format = kFormatHtml;

    QComboBox* m_formatBox;
    QLineEdit* m_folder;
    QToolButton* m_browse;
    QLabel* m_fileLabel;
    QLineEdit* m_fileName;
    QGroupBox* m_pageBox;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QSpinBox* m_top;
    QSpinBox* m_bottom;
    QSpinBox* m_left;
    QSpinBox* m_right;
    TUVAListHtmlToTx* m_list;
    QPushButton* m_all;
    QPushButton* m_choose;
    QPushButton* m_current;
    QPushButton* m_options;
    QPushButton* m_export;
    QPushButton* m_close;
    QLabel* m_status;
};

} // namespace quor
