// TFCollega.h: the link dialog, through which the program picks a target: a
// page of the open hypertext (and an anchor in it), a page of another
// hypertext file, an address or a program, a file of the internal archive, or
// the source of a new or pasted page. What each mode shows and accepts is
// CollegaMode's; this window holds the lists, previews and private sets.
//
// The caller sets the inputs, shows it modally and, after OK, reads Chosen(),
// GoToFlag() and Anchor(). Browsing never changes the document: only OK does
// (a new page, a pasted page, an address link made for the caller, a file
// added to the archive).
#pragma once

#include "core/model/ObjectRef.h"
#include "core/model/TUVAset.h"
#include "core/shell/linking/CollegaMode.h"
#include "gui/shell/QuorDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace quor {

class IMessages;
class PictureStore;
class TUVAListView;
class TUVAoggetto;
class TZuFileListView;

class TFCollega : public QuorDialog {
    Q_OBJECT
public:
    explicit TFCollega(TUVAset& doc, QWidget* parent = nullptr);
    ~TFCollega() override;

    // --- inputs, set before showing ---
    void SetMode(int mode);
    int Mode() const { return m_mode.Mode(); }
    TUVAoggetto* CurrentTarget = nullptr;
    int InitialAnchor = -1;
    // Mode 10: the hypertext file and page to start from (empty: none).
    std::string PasteFile;
    int PastePage = 0;
    // Mode 10: the page of the open hypertext the source is pasted into.
    int PasteTargetPage = -1;
    // Where templates are listed from.
    QString TemplatesFolder;
    // Where messages go; null: the document's.
    IMessages* Messages = nullptr;
    // The editor's picture store for files added to the archive; null: a private one.
    PictureStore* Pictures = nullptr;
    // Raised on OK, before the dialog closes, with the object chosen or made.
    std::function<void(TUVAoggetto*)> OnLink;
    // The unsaved text (markup) of `page` when the editor has it open, else nothing.
    std::function<std::optional<std::string>(int page)> EditorPageText;
    // The page the editor shows (current-page button).
    std::function<int()> CurrentPage;
    // Whether the open hypertext was never saved; with SaveAs, entering an
    // other-hypertext tab then offers to save it first (the dialog closes).
    std::function<bool()> IsUntitled;
    std::function<void()> SaveAs;
    // Called before OK writes into PasteTargetPage: the editor lets go of it.
    std::function<void()> ReleasePasteTarget;

    // Applies the inputs (showing does it too): tabs, start tab, lists.
    void Prepare();

    // --- outputs, read after OK ---
    TUVAoggetto* Chosen() const { return m_chosen; }
    bool GoToFlag() const { return m_goTo; }
    int Anchor() const;
    // An address link made on OK, not yet in the hypertext: the caller stores it.
    std::unique_ptr<TUVAoggetto> TakeNewLink() { return std::move(m_newLink); }
    // The page OK made (copy tabs, template, HTML, empty page), or -1.
    int MadePage() const { return m_madePage; }

    // --- what the controls do, for callers and tests ---
    CollegaTab CurrentTab() const;
    void SelectTab(CollegaTab tab);
    bool OkEnabled() const;
    // Acts as "&Ok" (`goTo`) or "Ok, but don't jump &now"; false, and the
    // dialog stays, when OK is disabled or the choice cannot be carried out.
    bool Confirm(bool goTo = true);
    void SearchPage(const QString& text);
    // Previews a page of the open hypertext and selects it.
    void PreviewPage(int page);
    void ChooseOtherFile(const QString& path);
    void SelectOtherPage(int page);
    void SetAddress(const QString& address);
    void AddAddress();
    void ChooseDiskFile(const QString& path);
    void ChooseArchiveTab(bool fromDisk);
    void ChooseTemplate(const QString& path);
    void ChooseHtmlFile(const QString& path);

    TUVAListView* Pages() const { return m_pages; }
    QPlainTextEdit* Preview() const { return m_preview; }
    QLabel* PreviewNote() const { return m_editorNote; }
    QSpinBox* AnchorField() const { return m_anchor; }
    QLabel* Heading() const { return m_heading; }
    QTabWidget* Tabs() const { return m_tabs; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* NoJumpButton() const { return m_noJump; }
    QCheckBox* ImportBackground() const { return m_importBackground; }
    QCheckBox* HtmlPreviewBox() const { return m_htmlPreviewBox; }
    QLineEdit* AutomaticLink() const { return m_autoLink; }
    TUVAListView* OtherPages() const { return m_otherPages; }
    TUVAListView* LinkList() const { return m_links; }
    TUVAListView* ArchiveList() const { return m_archive; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* BuildPagePanel();
    QWidget* BuildOtherPanel();
    QWidget* BuildInternetTab();
    QWidget* BuildFileTab();
    QWidget* BuildTemplateTab();
    QWidget* BuildHtmlTab();
    void TabChanged();
    // Entering an other-hypertext tab on an unsaved hypertext; false when the dialog closes.
    bool AskToSaveFirst();
    void UpdateOk();
    CollegaTabState TabState() const;
    void ShowTargetAtStart();
    void RefreshAnchorColour();
    IMessages& Msg() const;
    // OK by tab; false when nothing could be done.
    bool ConfirmNewPage(CollegaTab tab);
    bool ConfirmFile();
    bool ConfirmAddress(const std::string& address);
    // The private set and page a copy tab, the template or the HTML tab offers.
    bool PageSource(CollegaTab tab, TUVAset*& set, int& page);
    void ClearPrivateSets();

    TUVAset& m_doc;
    CollegaMode m_mode{0};
    TUVAoggetto* m_chosen = nullptr;
    bool m_goTo = true;
    int m_madePage = -1;
    std::unique_ptr<TUVAoggetto> m_newLink;
    std::unique_ptr<PictureStore> m_ownPictures;

    // Private sets: another hypertext, a template, an imported HTML page, and
    // the scratch page an open page's unsaved state is previewed from.
    TUVAset m_other;
    TUVAset m_template;
    TUVAset m_html;
    TUVAset m_scratch;
    std::string m_otherFile;
    bool m_otherValid = false;
    int m_templatePage = -1;
    int m_htmlPage = -1;
    QString m_htmlFile;
    QString m_templateFile;
    QString m_diskFile;

    QTabWidget* m_tabs = nullptr;
    QWidget* m_tabPages[kCollegaTabCount] = {};
    QLabel* m_heading = nullptr;
    QLabel* m_count = nullptr;
    QWidget* m_pagePanel = nullptr;
    QLabel* m_searchLabel = nullptr;
    QLineEdit* m_search = nullptr;
    TUVAListView* m_pages = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    QLabel* m_editorNote = nullptr;
    QLabel* m_anchorLabel = nullptr;
    QLabel* m_chooseAnchor = nullptr;
    QSpinBox* m_anchor = nullptr;
    QWidget* m_otherPanel = nullptr;
    TZuFileListView* m_otherFiles = nullptr;
    QLineEdit* m_otherSearch = nullptr;
    TUVAListView* m_otherPages = nullptr;
    QPlainTextEdit* m_otherPreview = nullptr;
    QLineEdit* m_autoLink = nullptr;
    QLineEdit* m_address = nullptr;
    QComboBox* m_addressKind = nullptr;
    TUVAListView* m_links = nullptr;
    QTabWidget* m_fileTabs = nullptr;
    TZuFileListView* m_diskFiles = nullptr;
    QComboBox* m_diskFilter = nullptr;
    TUVAListView* m_archive = nullptr;
    TZuFileListView* m_templates = nullptr;
    QPlainTextEdit* m_templatePreview = nullptr;
    TZuFileListView* m_htmlFiles = nullptr;
    QCheckBox* m_htmlPreviewBox = nullptr;
    QCheckBox* m_htmlFast = nullptr;
    QPlainTextEdit* m_htmlPreview = nullptr;
    QCheckBox* m_importBackground = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_noJump = nullptr;
    QPushButton* m_cancel = nullptr;
    std::vector<int> m_history;
    int m_shown = -1;
    bool m_preparing = false;
    bool m_opening = false;   // the start tab is being chosen: no questions
};

} // namespace quor
