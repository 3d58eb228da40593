// TMainForm.h: the main window. It shows the open hypertext, which a
// DocumentSession holds, in the page editor (Editor); runs the start-up order
// and the command line; keeps the title, the recent-files menu, the edit/preview
// mode, the status bar and the page history; and routes every menu, toolbar and
// page-editor event. Opening, saving and their questions are the session's.
#pragma once

#include "core/base/IMessages.h"
#include "core/model/TUVAset.h"
#include "core/shell/DocumentSession.h"
#include "core/shell/IDocumentSessionHost.h"
#include "core/shell/navigation/CommandLine.h"
#include "core/shell/navigation/GoToPageList.h"
#include "core/shell/navigation/PageHistory.h"
#include "core/shell/navigation/RecentFiles.h"
#include "core/shell/navigation/ShellRules.h"
#include "gui/shell/QtMessages.h"
#include "gui/shell/main/MainFormCommands.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QToolBar;

namespace quor {

class DialogCache;
class TFcerca;
class TUndoBox;
class TFexp;
class TFprint;
class TPageSetupDialog;
class ISettingsStore;
class TFimport;
class TFKeywords;
class TFopzProg;
class TFCollega;
class TZuSpellChecker;
class TFftp;
class TFrete;
class TInsiemeCornici;
class TUVAoggetto;
class TUVAbox;
class TUVAtoHtml;
class TUVAtoTxt;
class TUVAtortf;
class WindowPlacement;

inline constexpr std::string_view kSaveReminder = "Remember: do you want to save?";
// The page area never gets smaller than this (the window's minimum size follows).
inline constexpr int kMinPageWidth = 400;
inline constexpr int kMinPageHeight = 240;

class TMainForm : public QMainWindow, private IDocumentSessionHost {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Obeys the command line (program arguments without the program name):
    // no argument loads the last file; a path opens it; a switch and a file.
    void Start(const std::vector<std::string>& args);

    DocumentSession& Session() { return m_session; }
    TUVAset& Document() { return m_session.Document(); }
    TInsiemeCornici* Editor() const { return m_editor; }
    const PageHistory& History() const { return m_history; }
    const RecentFiles& Recent() const { return m_session.Recent(); }
    const GoToPageList& GoToPages() const { return m_goTo; }
    const std::string& DocumentName() const { return m_session.Name(); }
    bool EditMode() const { return m_editMode; }
    // Where messages go (the message boxes unless a test installs its own).
    void SetMessages(IMessages* messages);
    IMessages& Messages() const { return *m_messages; }
    QAction* Action(const QString& name) const { return m_actions.value(name.toLower()); }
    QMenu* Menu(const QString& name) const { return m_menus.value(name.toLower()); }
    QComboBox* HistoryCombo() const { return m_historyCombo; }
    // The undo drop-down (made on first use; null before).
    TUndoBox* UndoBox() const { return m_undoBox; }
    QSpinBox* PageNumber() const { return m_pageNumber; }
    QString StatusText(int panel) const;
    // Programs the answer to file dialogs (tests): the next Open or Save-as
    // dialog returns this path without showing.
    void SetNextDialogPath(const QString& path) { m_nextDialogPath = path; }
    // Asks for the edit password of a protected hypertext (an input box unless
    // a test installs its own); nullopt when the author cancels.
    std::function<std::optional<std::string>()> AskPassword;

    // --- documents (the session's work, routed) ---
    // Opens by type; `askToSave` runs the save question first. Returns false when stopped.
    bool OpenByType(const std::string& path, bool askToSave);
    void OpenHypertext(const std::string& path, bool asCopy = false);
    void NewEmptyHypertext();
    // The save question; false aborts the calling command.
    bool QuerySave();
    // Saves (format by extension and `formatIndex`); returns success. The
    // pages shown are always stored first.
    bool SaveInFormat(const std::string& path, int formatIndex, bool commitPage, bool asTemplate = false);
    // Stores the pages being edited into the hypertext.
    void CommitPage();
    // Follows a "quor:" address (the history and quor links); a file it names
    // is the file system's name (a link's address is converted first).
    bool NavigateToAddress(const std::string& address);
    void SetEditMode(bool edit);
    void RefreshStatus();

    // --- command handlers (menu, toolbar and keyboard) ---
    // Image commands on the selected picture (or the picture of the selected
    // click area); nothing when no picture is selected.
    void ZoomImage100();
    void ZoomImage50();
    void AddClickArea();
    void DeleteClickArea();
    void NewHypertext();
    void OpenFile();
    void SaveAll();
    void SaveAs();
    void SaveAsTemplate();
    void Exit();
    void SelectAll();
    // The clipboard commands on the selected picture or click area, else on
    // the active box. In preview only Copy acts.
    void CutSelection();
    void CopySelection();
    void PasteClipboard();
    // Undoes the newest step of the hypertext (typing and deletion runs end
    // first); the control it returns takes the focus.
    void Undo();
    // Shows the undo drop-down under its toolbar button; the steps chosen
    // are undone one by one.
    void ShowUndoList();
    // Undoes `count` steps (what the drop-down confirms).
    void UndoSteps(int count);
    void FollowLinkAtCaret();
    // Table commands on the cell holding the caret (nothing outside a table).
    void AddTableColumn();
    void AddTableRow();
    void DeleteTableColumn();
    void DeleteTableRow();
    void SaveFrameLayout();
    void LoadFrameLayout();
    void GoToCover();
    void GoToContents();
    void ToggleReadOnly();
    void ToggleEditButton();
    void ToggleShowFrames();
    void ReloadPage();
    void HistoryPrevious();
    void HistoryNext();
    void PagePlusOne();
    void PageMinusOne();
    void PreviewCurrentPage();
    void PreviewAllPages();
    void Refocus();
    void ShowAbout();
    void OpenExamples();
    // A formatting row of the command table on the current box; `checked` is
    // the state of its button (or menu entry) after the click.
    void ApplyFormat(const FormatCommand& command, bool checked);

    // --- page-editor events ---
    void EditorPageChanged();
    void EditorDoLink(QWidget* source, TUVAoggetto* link);
    void EditorSelectionChange(QWidget* control);
    // A bitmap pasted onto a picture or into a box (OnImageFromClip).
    void EditorImageFromClip(QWidget* control);
    // Paste is enabled while the clipboard holds something pastable.
    void RefreshClipboardCommands();
    void EditorDropFile(const QStringList& files, TUVAbox* box);
    // The page editor was asked for a page the document does not have: the
    // document makes a new page, which is shown.
    void EditorUnknownPage(int page);
    // Files dropped on the window (only the first one's type counts).
    void DropFiles(const QStringList& files);

    // Opens the page of `page` in the desktop's browser after exporting it; the
    // URL opened (tests read it without a browser when `open` is false).
    QString BrowserPreview(bool allPages, bool open = true);

    // --- export ---
    // The HTML converter of the main hypertext; its options come from the
    // settings at start and from the export dialog's HTML options.
    TUVAtoHtml& HtmlConverter() { return *mainUVAtoHtml; }
    TUVAtortf& RtfConverter() { return *mainUVAtortf; }
    TUVAtoTxt& TextConverter() { return *mainUVAtoTxt; }
    // An office suite was found at start: word-processor documents can be
    // exported and imported.
    bool WordProcessorFound() const { return m_wordProcessorFound; }
    // Commits the page being edited and opens the export dialog for the
    // document's name with ".htm".
    void ExportPages();
    // The export dialog proposing `proposed` (its extension chooses the format).
    bool OpenExportDialog(const std::string& proposed);
    // A new hypertext named after a document or text file, filled by the
    // import dialog run on that file at once.
    void ImportDocument(const std::string& path);
    // After an import: the first page made is shown and the document counts as changed.
    void ShowImported(const TFimport& dialog);
    // When set, runs the export dialog instead of showing it modally (tests).
    std::function<void(TFexp&)> RunExportDialog;

    // --- import ---
    // Commits the page being edited and opens the import dialog on the
    // document; afterwards the pages made are listed and the first is shown.
    void ImportPages();
    // When set, runs the import dialog instead of showing it modally (tests).
    std::function<void(TFimport&)> RunImportDialog;

    // --- publishing ---
    // Publishes the hypertext by FTP: exports the site into the working folder
    // ("TmpExpHtml"), shows the publish dialog, then removes the export.
    void PublishFtp();

    // --- search and keywords ---
    // The search dialog on its Word, Replace and Keyword pages.
    void Search();
    void SearchReplace();
    void SearchByKeyword();
    // F3 and F4: repeat in the page and in the hypertext (without a search
    // dialog, the Search entry runs).
    void RepeatInPage();
    void RepeatInHypertext();
    // The keyword window on the current page.
    void ShowKeywords();
    // The kept dialogs, or null when none was made (or it was dropped).
    TFcerca* SearchDialog() const;
    TFKeywords* KeywordsWindow() const;
    // A text in the status bar's text panel.
    void ShowStatusText(const QString& text);

    // --- files and albums ---
    // Find file (hypertexts): the file chosen is opened by type.
    void FindFile();
    // The album on its Images tab, and on its Pages tab; the editor's page
    // is stored while it is open and shown again afterwards (the cover when
    // it was deleted).
    void ShowAlbum();
    void ShowAlbumPages();
    void ShowAlbumTab(int tab);
    // When set, runs the FTP dialog instead of showing it modally (tests).
    std::function<void(TFftp&)> RunFtpDialog;
    // The server-extension dialog: publish the hypertext, get one from the
    // net, its configurations, the password; the hypertext's file by FTP.
    void PublishQuor();
    void GetHypertextFromNet();
    void QuorConfigurations();
    void QuorChangePassword();
    void TransferHypertextFtp();
    // When set, runs the server-extension dialog instead of showing it modally (tests).
    std::function<void(TFrete&)> RunQuorDialog;

    // --- printing ---
    // The printer and the margins, kept in the settings set "PrinterSettings1".
    void PrinterSetup();
    void MarginsSetup();
    // Commits the page being edited and opens the print dialog.
    void PrintPages();
    // The page shown, backgrounds on and table backgrounds off.
    void PrintCurrentPage();
    // The print dialog run at once with every page of the predefined order.
    void PrintAll();
    TPageSetupDialog& PageSetup();
    // Commits the page and links the print dialog to the hypertext, printer and margins.
    void SetUpPrintDialog(TFprint& dialog);
    // When set, runs the print dialog instead of showing it modally (tests).
    std::function<void(TFprint&)> RunPrintDialog;
    // --- spelling ---
    TZuSpellChecker& SpellChecker() { return *ZuSpellChecker1; }
    // F7 and Ctrl+F7: the current page from its caret, every page in turn.
    void SpellCheckPage();
    void SpellCheckHypertext();
    // Closes the checker (its background checks stopped first), switches the
    // language and opens it again; when that fails, the previous language
    // comes back. The spelling commands follow whether it opened.
    bool SwitchSpellLanguage(std::uint16_t language);
    // The program options dialog.
    void ShowProgramOptions();
    // When set, runs the options dialog instead of showing it modally (tests).
    std::function<void(TFopzProg&)> RunOptionsDialog;

    // --- the link dialog ---
    // Link (the selected text to a page, an address or a file), Add new page,
    // Paste page from, All pages ("Show...").
    void LinkSelection();
    void AddNewPageFrom();
    void PastePageFrom();
    void ShowAllPages();
    // When set, runs the link dialog instead of showing it modally (tests).
    std::function<void(TFCollega&)> RunLinkDialog;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenQuorDialog(int mode);
    TFcerca* UseSearchDialog();
    // A hypertext was loaded or made: the search and keyword windows start again.
    void HypertextReloaded();
    TFKeywords* UseKeywordsWindow();
    void BuildMenus();
    void BuildToolbars();
    void BuildStatusBar();
    QAction* MakeAction(const struct CommandDef& def, QWidget* owner);
    void ApplyOptions();
    // The "orto" values: options, progress bar, live check and language.
    void ApplySpellOptions();
    void UpdateSpellActions();
    void SetCaption(const std::string& name);
    void RebuildRecentMenu();
    void RebuildGoToMenu();
    void RefreshHistory();
    void RefreshToolbars();
    void ShowPage(int page);
    int CoverPage() const { return m_session.CoverPage(); }
    void SaveReminderTick();
    void NextActionTick();
    TUVAbox* ActiveBox() const;
    void AfterFormatting();
    std::string ProgramDir() const;
    QString AskOpenPath(const QString& filter);
    QString AskSavePath(const QString& proposed, int* filterIndex);
    std::string ExamplesFolder() const;
    // The link dialog in `mode`, set up with the editor's page texts and pictures;
    // true after OK.
    bool RunCollega(TFCollega& dialog, int mode);

    // IDocumentSessionHost
    bool PagesModified() const override;
    int StorePages() override;
    void ShowPageAgain(int page) override;
    std::optional<SaveTarget> AskSaveTarget(const std::string& proposed) override;
    bool ShowExportDialog(const std::string& proposed) override;
    void DocumentClosed() override;
    void DocumentOpened(const LoadResult& result) override;
    void DocumentCreated() override;
    void DocumentSaved() override;

    QtMessages m_boxMessages;
    IMessages* m_messages = &m_boxMessages;
    DocumentSession m_session{*this, &m_boxMessages};
    std::unique_ptr<TUVAtoHtml> mainUVAtoHtml;
    std::unique_ptr<TUVAtortf> mainUVAtortf;
    std::unique_ptr<TUVAtoTxt> mainUVAtoTxt;
    bool m_wordProcessorFound = false;
    std::unique_ptr<TZuSpellChecker> ZuSpellChecker1;
    TInsiemeCornici* m_editor = nullptr;
    std::unique_ptr<DialogCache> m_dialogs;
    std::unique_ptr<WindowPlacement> m_placement;
    PageHistory m_history;
    GoToPageList m_goTo;
    StartAction m_action = StartAction::None;
    bool m_editMode = false;
    bool m_closing = false;
    bool m_historyBusy = false;
    bool m_refreshing = false;
    QString m_nextDialogPath;

    QMap<QString, QAction*> m_actions;   // by lower-cased object name
    QMap<QString, QMenu*> m_menus;
    QList<QAction*> m_editingActions;
    QList<QAction*> m_previewActions;
    // The checkable formatting rows, checked by the caret's formatting.
    std::vector<std::pair<QAction*, FormatCommand>> m_formatActions;
    QList<QToolBar*> m_editToolbars;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    QList<QAction*> m_recentActions;
    QList<QAction*> m_goToActions;
    QComboBox* m_historyCombo = nullptr;
    TUndoBox* m_undoBox = nullptr;
    // Undo, its list and their buttons follow whether anything can be undone.
    void RefreshUndo();
    QSpinBox* m_pageNumber = nullptr;
    QLabel* m_panels[4] = {};
    QTimer m_timerSave;
    QTimer m_timerNextAction;
    std::unique_ptr<ISettingsStore> m_printerProfiles;
    std::unique_ptr<TPageSetupDialog> m_pageSetup;
};

} // namespace quor
