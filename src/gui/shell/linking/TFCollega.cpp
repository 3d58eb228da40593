/*
 * Runs a modal dialog where the user picks or makes the target of a link: a page of the open
 * hypertext, a page of another hypertext file, an internet address, a disk or archive file, or a
 * new page copied from a page, a template or an imported HTML file, or left empty. The constructor
 * builds every tab once. Each non-spontaneous show runs Prepare, which resets the state, sets
 * captions and visibility from m_mode and opens on a tab chosen from CurrentTarget, so SetMode and
 * the public hooks must be set before showing. Each selection change ends in UpdateOk, which
 * passes a TabState snapshot to the mode's OkEnabled. Confirm sends the current tab to
 * ConfirmNewPage, ConfirmAddress or ConfirmFile, stores the result in m_chosen, calls OnLink and
 * accepts. Other files are loaded into private TUVAset members, so the document is changed only
 * when a link or page is added.
 */
#include "gui/shell/linking/TFCollega.h"

#include "core/base/IMessages.h"
#include "core/conversion/htmlimport/HtmlImporter.h"
#include "core/model/HeaderLayout.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAtesto.h"
#include "core/model/links/LinkOperations.h"
#include "core/model/pictures/PictureStore.h"
#include "core/model/records/AddressLinkRecord.h"
#include "core/shell/linking/OtherHypertextAddress.h"
#include "core/shell/linking/PageCopy.h"
#include "core/textengine/MarkupText.h"
#include "gui/base/ScreenText.h"
#include "gui/model/TUVAListView.h"
#include "gui/shell/files/TZuFileListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

namespace quor {

namespace {

// Maps a tab to its Qt index. The constructor adds one page per index in order and fills page
// kTabIndex(tab) for each tab, so the enum value and the Qt index always match.
constexpr int kTabIndex(CollegaTab tab) { return static_cast<int>(tab); }

QString Q(const char* latin1) { return QString::fromLatin1(latin1); }

// The parent widget takes ownership of the button. The object name is what Qt uses to find the
// widget by name.
QPushButton* Button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(Q(text), parent);
    b->setObjectName(Q(name));
    return b;
}

// Previews are read-only. The minimum size keeps them usable inside the grid layouts.
QPlainTextEdit* PreviewBox(QWidget* parent, const char* name)
{
    auto* p = new QPlainTextEdit(parent);
    p->setObjectName(Q(name));
    p->setReadOnly(true);
    p->setMinimumSize(240, 160);
    return p;
}

// A page as the previews show it: its title, then its text.
void ShowPageIn(QPlainTextEdit* preview, TUVAtesto* page, const std::string* text = nullptr)
{
    // A null page clears the preview, so callers can pass a LivePage result without checking it
    // first.
    if (!page) {
        preview->clear();
        return;
    }
    // A given text replaces the page's stored text. The title always comes from the page.
    const std::string body = text ? *text : page->Text();
    // The title, a blank line, then the body with its markup reduced to plain lines.
    preview->setPlainText(screen::FromDoc(page->Title()) + QStringLiteral("\n\n") +
                          screen::FromDocLines(MarkupText::PlainText(body)));
}

// Returns null for a negative index, a missing slot or a deleted page. Page lookups in this dialog
// go through it, so deleted pages are never previewed, chosen or copied.
TUVAtesto* LivePage(const TUVAset& set, int index)
{
    TUVAtesto* page = index >= 0 ? set.GetPage(index) : nullptr;
    return page && !page->IsDeleted() ? page : nullptr;
}

// The page a private set opens on: its cover, else its first live page.
int FirstPageOf(const TUVAset& set)
{
    // Uses the cover only if it is a live page. Otherwise it takes the first live page in list
    // order.
    if (LivePage(set, set.GetCoverPage()))
        return set.GetCoverPage();
    for (const auto& slot : set.List(testoHtml))
        if (slot && !slot->IsDeleted())
            return slot->Index();
    // With no live page the result is -1, which LivePage and SelectOtherPage then treat as nothing
    // to show.
    return -1;
}

// An empty path and a folder both give false, so folder rows in the file lists never count as a
// chosen file.
bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

// Builds all widgets once. Prepare later refreshes them each time the dialog is shown.
TFCollega::TFCollega(TUVAset& doc, QWidget* parent) : QuorDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("FCollega"));
    setWindowTitle(QStringLiteral("Link to..."));
    setModal(true);
    // The four private sets report through the document's messages. NewDocument gives each one a
    // blank state before anything is loaded into it.
    for (TUVAset* set : {&m_other, &m_template, &m_html, &m_scratch}) {
        set->SetMessages(&m_doc.Messages());
        set->NewDocument();
    }

    m_heading = new QLabel(QStringLiteral("(choose a tab:)"), this);
    m_heading->setObjectName(QStringLiteral("LHeading"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LCount"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));

    // Each of these two panels is built once and serves two tabs. TabChanged moves it into
    // whichever of its tabs is current.
    m_pagePanel = BuildPagePanel();
    m_otherPanel = BuildOtherPanel();
    // One blank page widget per tab index. The layouts are added below.
    for (int i = 0; i < kCollegaTabCount; ++i) {
        auto* page = new QWidget(m_tabs);
        page->setObjectName(QStringLiteral("Tab%1").arg(i));
        m_tabPages[i] = page;
    }
    // Every tab page gets a layout, even an empty one, because TabChanged adds the shared panels
    // through layout().
    auto fill = [this](CollegaTab tab, QWidget* content) {
        auto* layout = new QVBoxLayout(m_tabPages[kTabIndex(tab)]);
        layout->setContentsMargins(4, 4, 4, 4);
        if (content)
            layout->addWidget(content);
    };
    fill(CollegaTab::ThisHypertext, m_pagePanel);
    // CopyExisting borrows the page panel when it is selected, so it gets no content of its own
    // here.
    fill(CollegaTab::CopyExisting, nullptr);
    fill(CollegaTab::OtherHypertext, m_otherPanel);
    // CopyOther borrows the other-hypertext panel in the same way.
    fill(CollegaTab::CopyOther, nullptr);
    fill(CollegaTab::Internet, BuildInternetTab());
    fill(CollegaTab::File, BuildFileTab());
    fill(CollegaTab::Template, BuildTemplateTab());
    fill(CollegaTab::Html, BuildHtmlTab());
    auto* empty = new QLabel(QStringLiteral("...empty page."), this);
    fill(CollegaTab::EmptyPage, empty);
    // Tabs are added with empty captions. Prepare sets the caption text from the mode.
    for (int i = 0; i < kCollegaTabCount; ++i)
        m_tabs->addTab(m_tabPages[i], QString());

    m_importBackground = new QCheckBox(QStringLiteral("import background"), this);
    m_importBackground->setObjectName(QStringLiteral("CBBackground"));
    m_ok = Button(this, "BOk", "&Ok");
    // Default button, so Enter confirms.
    m_ok->setDefault(true);
    m_noJump = Button(this, "BOkNoJump", "Ok, but don't jump &now");
    m_cancel = Button(this, "BCancel", "&Cancel");

    auto* top = new QHBoxLayout;
    top->addWidget(m_heading);
    top->addWidget(m_count);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_importBackground);
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addWidget(m_noJump);
    bottom->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);

    connect(m_tabs, &QTabWidget::currentChanged, this, &TFCollega::TabChanged);
    // Both OK buttons go through Confirm. The flag tells m_mode.GoTo whether the caller should
    // jump to the target afterwards.
    connect(m_ok, &QPushButton::clicked, this, [this] { Confirm(true); });
    connect(m_noJump, &QPushButton::clicked, this, [this] { Confirm(false); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    FinishCreation();
    resize(760, 560);
}

TFCollega::~TFCollega() = default;

// A Messages sink set on the dialog takes precedence over the document's own.
IMessages& TFCollega::Msg() const
{
    return Messages ? *Messages : m_doc.Messages();
}

// ---- building ----

QWidget* TFCollega::BuildPagePanel()
{
    // Left column holds the search field and the page list of the open document. Right column
    // holds the navigation buttons, the preview and the editor note. Below them is the anchor row.
    auto* panel = new QWidget(this);
    m_searchLabel = new QLabel(QStringLiteral("Search for page:"), panel);
    m_search = new QLineEdit(panel);
    m_search->setObjectName(QStringLiteral("ESearch"));
    m_pages = new TUVAListView(panel);
    m_pages->setObjectName(QStringLiteral("UVAListView1"));
    // The list reads the open document's pages directly, not a copy.
    m_pages->LinkedUVAset = &m_doc;
    m_pages->Objects = testoHtml;
    m_pages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pages->setMinimumSize(240, 160);
    m_preview = PreviewBox(panel, "Preview");
    m_editorNote = new QLabel(QStringLiteral("Preview updated from editor"), panel);
    m_editorNote->setObjectName(QStringLiteral("LEditorNote"));
    m_editorNote->hide();
    m_anchorLabel = new QLabel(QStringLiteral("(optional) Anchor #. You can also clic an anchor on the page):"), panel);
    m_chooseAnchor = new QLabel(QStringLiteral("Choose the destination anchor:"), panel);
    m_anchor = new QSpinBox(panel);
    m_anchor->setObjectName(QStringLiteral("EAnchor"));
    // -1 is the value done() resets InitialAnchor to, and RefreshAnchorColour shows it in red.
    m_anchor->setRange(-1, 0x7FFFFFFF);
    QPushButton* back = Button(panel, "BBack", "Back");
    QPushButton* cover = Button(panel, "BCover", "Cover");
    QPushButton* contents = Button(panel, "BContents", "Contents");
    QPushButton* current = Button(panel, "BCurrent", "Current page");

    auto* nav = new QHBoxLayout;
    for (QPushButton* b : {back, cover, contents, current})
        nav->addWidget(b);
    nav->addStretch();
    auto* anchorRow = new QHBoxLayout;
    anchorRow->addWidget(m_anchorLabel);
    anchorRow->addWidget(m_chooseAnchor);
    anchorRow->addWidget(m_anchor);
    anchorRow->addStretch();
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_searchLabel, 0, 0);
    grid->addWidget(m_search, 1, 0);
    grid->addWidget(m_pages, 2, 0);
    grid->addLayout(nav, 1, 1);
    grid->addWidget(m_preview, 2, 1);
    grid->addWidget(m_editorNote, 3, 1);
    grid->addLayout(anchorRow, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    connect(m_search, &QLineEdit::textEdited, this, &TFCollega::SearchPage);
    // m_preparing mutes previews while Prepare reloads the list. The comparison with m_shown
    // avoids previewing again when PreviewPage's own SelectRef triggers this handler.
    connect(m_pages, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_preparing && m_pages->SelectedRef() != m_shown)
            PreviewPage(m_pages->SelectedRef());
        UpdateOk();
    });
    // A double click confirms and jumps, but only when OK would be enabled.
    connect(m_pages, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (OkEnabled())
            Confirm(true);
    });
    connect(m_anchor, &QSpinBox::valueChanged, this, [this] {
        RefreshAnchorColour();
        UpdateOk();
    });
    connect(back, &QPushButton::clicked, this, [this] {
        // Pops history entries until one is still a live page. Deleted pages are dropped along the
        // way.
        while (!m_history.empty()) {
            const int page = m_history.back();
            m_history.pop_back();
            if (LivePage(m_doc, page)) {
                // Without this reset, PreviewPage would push the page being left. For example,
                // with history [A] and page B shown, going back would leave history [B], and Back
                // would then bounce between A and B.
                m_shown = -1;   // going back remembers nothing
                PreviewPage(page);
                return;
            }
        }
    });
    // The header gives the index. PreviewPage ignores an index that is not a live page.
    connect(cover, &QPushButton::clicked, this, [this] { PreviewPage(header::CoverPage(m_doc.Header())); });
    connect(contents, &QPushButton::clicked, this, [this] { PreviewPage(header::ContentsPage(m_doc.Header())); });
    connect(current, &QPushButton::clicked, this, [this] {
        // CurrentPage is an optional hook. Without it the button does nothing.
        if (CurrentPage)
            PreviewPage(CurrentPage());
    });
    return panel;
}

QWidget* TFCollega::BuildOtherPanel()
{
    // The left column lists *.uva files. The middle column lists pages of the private m_other set.
    // The right column is the preview. The computed address sits below them.
    auto* panel = new QWidget(this);
    auto* searchLabel = new QLabel(QStringLiteral("Search hypertext:"), panel);
    m_otherSearch = new QLineEdit(panel);
    m_otherSearch->setObjectName(QStringLiteral("EOtherSearch"));
    m_otherFiles = new TZuFileListView(panel);
    m_otherFiles->setObjectName(QStringLiteral("OtherFiles"));
    m_otherFiles->SetMask(QStringLiteral("*.uva;"));
    m_otherPages = new TUVAListView(panel);
    m_otherPages->setObjectName(QStringLiteral("OtherPages"));
    // Bound to the private set, so loading another file never touches the open document.
    m_otherPages->LinkedUVAset = &m_other;
    m_otherPages->Objects = testoHtml;
    m_otherPages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_otherPreview = PreviewBox(panel, "OtherPreview");
    auto* autoLabel =
        new QLabel(QStringLiteral("Automatic link (mantains relative path, works also in Internet):"), panel);
    m_autoLink = new QLineEdit(panel);
    m_autoLink->setObjectName(QStringLiteral("EAutoLink"));
    m_autoLink->setReadOnly(true);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(searchLabel, 0, 0);
    grid->addWidget(m_otherSearch, 1, 0);
    grid->addWidget(m_otherFiles, 2, 0);
    grid->addWidget(m_otherPages, 2, 1);
    grid->addWidget(m_otherPreview, 2, 2);
    grid->addWidget(autoLabel, 3, 0, 1, 3);
    grid->addWidget(m_autoLink, 4, 0, 1, 3);

    connect(m_otherFiles, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Only rows that are real files load a hypertext. Folder rows are ignored.
        const QString path = m_otherFiles->FilePathOf(item);
        if (IsFile(path))
            ChooseOtherFile(path);
    });
    connect(m_otherSearch, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A folder part changes the folder; the name part selects the file.
        const QFileInfo info(text);
        // The folder is changed only when the text holds a '/' and that folder exists. Typing
        // "docs/a.uva" switches to "docs" and then selects the row "a.uva". Selecting that row
        // loads it through the file list handler.
        if (text.contains(QLatin1Char('/')) && QFileInfo(info.path()).isDir())
            m_otherFiles->SetDirectory(info.path());
        if (QTreeWidgetItem* row = m_otherFiles->RowNamed(info.fileName()))
            m_otherFiles->setCurrentItem(row);
    });
    connect(m_otherPages, &QTreeWidget::currentItemChanged, this, [this] {
        // Skipped while ChooseOtherFile reloads or SelectOtherPage selects, since those paths show
        // the page themselves.
        if (!m_preparing)
            SelectOtherPage(RefIndex(m_otherPages->SelectedRef()));
    });
    connect(m_otherPages, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (OkEnabled())
            Confirm(true);
    });
    return panel;
}

QWidget* TFCollega::BuildInternetTab()
{
    // The top row has the scheme chooser, the address field and Add. Below it is the list of the
    // document's internet links.
    auto* panel = new QWidget(this);
    m_address = new QLineEdit(panel);
    m_address->setObjectName(QStringLiteral("EAddress"));
    m_addressKind = new QComboBox(panel);
    m_addressKind->setObjectName(QStringLiteral("CBKind"));
    m_addressKind->addItems({QStringLiteral("HTTP address"), QStringLiteral("Electronic mail"),
                             QStringLiteral("FTP address"), QStringLiteral("Run program")});
    m_links = new TUVAListView(panel);
    m_links->setObjectName(QStringLiteral("LinkList"));
    m_links->LinkedUVAset = &m_doc;
    m_links->Objects = internetLink;
    m_links->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPushButton* add = Button(panel, "BAdd", "Add");

    auto* row = new QHBoxLayout;
    row->addWidget(m_addressKind);
    row->addWidget(m_address, 1);
    row->addWidget(add);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(m_links, 1);

    // activated fires only on a user choice. The chosen index replaces the whole address with its
    // prefix: choosing "Electronic mail", index 1, sets "mailto:". The bound of 4 matches the four
    // items added above.
    connect(m_addressKind, &QComboBox::activated, this, [this](int index) {
        static const char* const prefixes[] = {"http://", "mailto:", "ftp://", "prog:"};
        if (index >= 0 && index < 4)
            SetAddress(Q(prefixes[index]));
    });
    // Every edit of the address re-evaluates OK.
    connect(m_address, &QLineEdit::textChanged, this, &TFCollega::UpdateOk);
    connect(add, &QPushButton::clicked, this, &TFCollega::AddAddress);
    connect(m_links, &QTreeWidget::currentItemChanged, this, [this] {
        // Picking a listed link copies its name into the field, so the field and the list agree.
        // Confirm gives the typed text priority.
        if (TUVAoggetto* link = m_links->SelectedObject())
            m_address->setText(screen::FromDoc(link->GetName()));
        UpdateOk();
    });
    connect(m_links, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (OkEnabled())
            Confirm(true);
    });
    return panel;
}

QWidget* TFCollega::BuildFileTab()
{
    // Sub-tab 0 is the disk and sub-tab 1 is the internal archive. TabState, ConfirmFile,
    // ChooseArchiveTab and ShowTargetAtStart all depend on this order.
    m_fileTabs = new QTabWidget(this);
    m_fileTabs->setObjectName(QStringLiteral("FileTabs"));
    auto* disk = new QWidget(m_fileTabs);
    m_diskFilter = new QComboBox(disk);
    m_diskFilter->setObjectName(QStringLiteral("CBFilter"));
    // Each entry pairs a caption with a semicolon-terminated mask, stored as item data and passed
    // to SetMask when chosen.
    const std::pair<const char*, const char*> filters[] = {
        {"All files (*.*)", "*.*;"},
        {"Audio files", "*.wav;*.mid;*.au;"},
        {"Video files", "*.mov;*.avi;*.dat;*.mpg;*.mpeg;"},
        {"Compressed files", "*.zip;*.arj;*.lzh;*.tgz;*.rar;"},
        {"Applet java (*.class)", "*.class;"},
        {"Text files", "*.txt;*.doc;*.rtf;"},
    };
    for (const auto& [name, mask] : filters)
        m_diskFilter->addItem(Q(name), Q(mask));
    m_diskFiles = new TZuFileListView(disk);
    m_diskFiles->setObjectName(QStringLiteral("DiskFiles"));
    auto* diskLayout = new QVBoxLayout(disk);
    diskLayout->addWidget(m_diskFilter);
    diskLayout->addWidget(m_diskFiles, 1);
    m_archive = new TUVAListView(m_fileTabs);
    m_archive->setObjectName(QStringLiteral("ArchiveList"));
    m_archive->LinkedUVAset = &m_doc;
    // The archive list shows the document's genLink objects.
    m_archive->Objects = genLink;
    m_archive->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fileTabs->addTab(disk, QStringLiteral("From disk"));
    m_fileTabs->addTab(m_archive, QStringLiteral("From the internal archive"));

    connect(m_diskFilter, &QComboBox::currentIndexChanged, this,
            [this] { m_diskFiles->SetMask(m_diskFilter->currentData().toString()); });
    connect(m_diskFiles, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const QString path = m_diskFiles->FilePathOf(item);
        // A non-file row clears m_diskFile, so OK reflects that nothing is chosen.
        ChooseDiskFile(IsFile(path) ? path : QString());
    });
    connect(m_archive, &QTreeWidget::currentItemChanged, this, &TFCollega::UpdateOk);
    connect(m_archive, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (OkEnabled())
            Confirm(true);
    });
    // Changing sub-tab changes which selection counts for OK.
    connect(m_fileTabs, &QTabWidget::currentChanged, this, &TFCollega::UpdateOk);
    return m_fileTabs;
}

QWidget* TFCollega::BuildTemplateTab()
{
    auto* panel = new QWidget(this);
    m_templates = new TZuFileListView(panel);
    m_templates->setObjectName(QStringLiteral("TemplateFiles"));
    m_templates->SetMask(QStringLiteral("*.uva;"));
    m_templatePreview = PreviewBox(panel, "TemplatePreview");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_templates, 1);
    layout->addWidget(m_templatePreview, 1);
    // Only real files are loaded as templates. Folder rows leave the previous choice in place.
    connect(m_templates, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const QString path = m_templates->FilePathOf(item);
        if (IsFile(path))
            ChooseTemplate(path);
    });
    return panel;
}

QWidget* TFCollega::BuildHtmlTab()
{
    auto* panel = new QWidget(this);
    m_htmlFiles = new TZuFileListView(panel);
    m_htmlFiles->setObjectName(QStringLiteral("HtmlFiles"));
    m_htmlFiles->SetMask(QStringLiteral("*.htm;*.html;"));
    m_htmlPreviewBox = new QCheckBox(QStringLiteral("Preview"), panel);
    m_htmlPreviewBox->setObjectName(QStringLiteral("CBPreview"));
    // The preview starts on. While it is off, ChooseHtmlFile imports nothing and PageSource
    // imports at OK time.
    m_htmlPreviewBox->setChecked(true);
    m_htmlFast = new QCheckBox(QStringLiteral("(fast)"), panel);
    m_htmlFast->setObjectName(QStringLiteral("CBFast"));
    m_htmlPreview = PreviewBox(panel, "HtmlPreview");
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_htmlPreviewBox);
    boxes->addWidget(m_htmlFast);
    boxes->addStretch();
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(boxes, 0, 0, 1, 2);
    grid->addWidget(m_htmlFiles, 1, 0);
    grid->addWidget(m_htmlPreview, 1, 1);
    connect(m_htmlFiles, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const QString path = m_htmlFiles->FilePathOf(item);
        // A non-file row clears the choice and the preview.
        ChooseHtmlFile(IsFile(path) ? path : QString());
    });
    // Re-runs the choice for the same file. Turning the box on imports the file for preview;
    // turning it off discards the import.
    connect(m_htmlPreviewBox, &QCheckBox::toggled, this, [this] { ChooseHtmlFile(m_htmlFile); });
    return panel;
}

// ---- showing ----

void TFCollega::SetMode(int mode)
{
    // Stored only. It takes effect when Prepare runs at the next show.
    m_mode = CollegaMode(mode);
}

void TFCollega::showEvent(QShowEvent* event)
{
    QuorDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when restoring a minimised
    // window. Skipping them keeps the user's selection instead of resetting it.
    if (!event->spontaneous())
        Prepare();
}

void TFCollega::Prepare()
{
    // While true, the list handlers do not preview the pages that Reload and the resets pass
    // through.
    m_preparing = true;
    m_chosen = nullptr;
    m_goTo = true;
    m_madePage = -1;
    m_newLink.reset();
    m_history.clear();
    m_shown = -1;
    // Drops any hypertext, template or HTML import loaded on an earlier opening.
    ClearPrivateSets();
    m_address->clear();
    m_search->clear();
    m_editorNote->hide();
    m_preview->clear();

    // The window caption, tab captions and tab visibility all come from the mode.
    setWindowTitle(QString::fromStdString(m_mode.Caption()));
    for (int i = 0; i < kCollegaTabCount; ++i) {
        const auto tab = static_cast<CollegaTab>(i);
        m_tabs->setTabText(i, QString::fromStdString(m_mode.TabCaption(tab)));
        m_tabs->setTabVisible(i, m_mode.Shows(tab));
    }
    m_heading->setVisible(m_mode.ShowsHeading());
    const bool pageList = m_mode.ShowsPageList();
    m_pages->setVisible(pageList);
    m_search->setVisible(pageList);
    m_searchLabel->setVisible(pageList);
    // Without the page list, the "Choose the destination anchor" label replaces the list-related
    // anchor label.
    m_chooseAnchor->setVisible(!pageList);
    m_anchorLabel->setVisible(m_mode.ShowsAnchorField() && pageList);
    m_anchor->setVisible(m_mode.ShowsAnchorField());
    // The anchor starts from the caller's InitialAnchor. done() resets it to -1 for the next
    // opening.
    m_anchor->setValue(InitialAnchor);
    RefreshAnchorColour();
    m_importBackground->setVisible(m_mode.ShowsImportBackground());
    m_noJump->setVisible(m_mode.NoJumpShownAtOpen());

    m_pages->Reload();
    m_links->Reload();
    m_archive->Reload();
    // Counts the list's top-level items after the reload.
    m_count->setText(QStringLiteral("(%1)").arg(m_pages->topLevelItemCount()));
    if (!TemplatesFolder.isEmpty())
        m_templates->SetDirectory(TemplatesFolder);
    // An untitled document has no folder, so the file lists stay where they were.
    const QString folder = m_doc.UVAFileName().empty()
                               ? QString()
                               : screen::FromPath(std::filesystem::path(m_doc.UVAFileName()).parent_path().string());
    if (!folder.isEmpty()) {
        m_otherFiles->SetDirectory(folder);
        m_htmlFiles->SetDirectory(folder);
        m_diskFiles->SetDirectory(folder);
    }
    m_preparing = false;
    // m_opening lets TabChanged skip the save question when the opening tab is an other-hypertext
    // tab.
    m_opening = true;
    ShowTargetAtStart();
    TabChanged();
    m_opening = false;
    // The no-jump button keeps its opening state until the first change of tab.
    m_noJump->setVisible(m_mode.NoJumpShownAtOpen());
}

void TFCollega::ShowTargetAtStart()
{
    CollegaTarget target = CollegaTarget::None;
    links::QuorLink quor;
    // Sorts a live CurrentTarget into a target kind. A deleted or missing target leaves None.
    if (CurrentTarget && !CurrentTarget->IsDeleted()) {
        switch (CurrentTarget->Kind()) {
        case testoHtml:
            target = CollegaTarget::Page;
            break;
        case internetLink: {
            const std::string address = CurrentTarget->GetName();
            // An internet link may point into a hypertext. It counts as a same-file link, as a
            // link into another file only if that file exists, and otherwise as a plain link.
            quor = links::ParseQuorLink(m_doc, address);
            if (quor.isQuorLink && quor.sameFile)
                target = CollegaTarget::QuorLinkSameFile;
            else if (quor.isQuorLink && !quor.file.empty() && QFileInfo::exists(screen::FromPath(quor.file)))
                target = CollegaTarget::QuorLinkOtherFile;
            else
                target = CollegaTarget::Link;
            break;
        }
        case genLink:
            target = CollegaTarget::File;
            break;
        default:
            break;
        }
    }
    // A paste source counts only in paste-page mode with a PasteFile given.
    const bool pasteGiven = m_mode.Mode() == CollegaMode::kPastePage && !PasteFile.empty();
    const CollegaTab start = m_mode.StartTab(target, pasteGiven);
    m_tabs->setCurrentIndex(kTabIndex(start));

    // Opens the paste source and selects PastePage, then skips the target-specific selection
    // below.
    if (pasteGiven && start == CollegaTab::CopyOther) {
        ChooseOtherFile(screen::FromPath(PasteFile));
        SelectOtherPage(PastePage);
        return;
    }
    switch (target) {
    case CollegaTarget::Page:
        PreviewPage(CurrentTarget->Index());
        break;
    case CollegaTarget::QuorLinkSameFile:
        // A same-file link with no page, so a negative page, falls back to the cover.
        PreviewPage(quor.page >= 0 ? quor.page : m_doc.GetCoverPage());
        break;
    case CollegaTarget::QuorLinkOtherFile:
        // The other file is opened only when the mode starts on that tab. Otherwise the link is
        // selected in the internet list.
        if (start == CollegaTab::OtherHypertext) {
            ChooseOtherFile(screen::FromPath(quor.file));
            if (quor.page >= 0)
                SelectOtherPage(quor.page);
        } else {
            m_links->SelectRef(CurrentTarget->GetRef());
        }
        break;
    case CollegaTarget::Link:
        m_links->SelectRef(CurrentTarget->GetRef());
        break;
    case CollegaTarget::File:
        // With an empty archive the disk sub-tab is shown, and no archive entry is selected.
        if (m_archive->topLevelItemCount() == 0) {
            m_fileTabs->setCurrentIndex(0);
        } else {
            m_fileTabs->setCurrentIndex(1);
            m_archive->SelectRef(CurrentTarget->GetRef());
        }
        break;
    case CollegaTarget::None:
        break;
    }
    // Scrolled into view once laid out.
    QTimer::singleShot(500, this, [this] {
        if (QTreeWidgetItem* item = m_pages->currentItem())
            m_pages->scrollToItem(item);
    });
}

void TFCollega::TabChanged()
{
    const CollegaTab tab = CurrentTab();
    // After opening, switching to either other-hypertext tab may ask to save first. If saving is
    // chosen, the dialog is rejected and the panels are not moved.
    if (!m_opening && (tab == CollegaTab::OtherHypertext || tab == CollegaTab::CopyOther) && !AskToSaveFirst())
        return;
    // The this-hypertext and copy-existing tabs share one page panel, the two
    // other-hypertext tabs another.
    if (tab == CollegaTab::ThisHypertext || tab == CollegaTab::CopyExisting)
        m_tabPages[kTabIndex(tab)]->layout()->addWidget(m_pagePanel);
    if (tab == CollegaTab::OtherHypertext || tab == CollegaTab::CopyOther)
        m_tabPages[kTabIndex(tab)]->layout()->addWidget(m_otherPanel);
    // Both panels are shown again, since reparenting a widget hides it.
    m_pagePanel->show();
    m_otherPanel->show();
    // From here the no-jump button follows the tab rather than its opening state.
    m_noJump->setVisible(CollegaMode::NoJumpShownOn(tab));
    m_importBackground->setEnabled(CollegaMode::ImportBackgroundEnabledOn(tab));
    UpdateOk();
}

bool TFCollega::AskToSaveFirst()
{
    // Proceeds unless both hooks are set and the document is untitled. If the user declines, the
    // tab change goes ahead as well.
    if (!IsUntitled || !SaveAs || !IsUntitled())
        return true;
    // Relative addresses need the hypertext's folder.
    if (!Msg().AskYesNo("To estabilish correct references you should save the hypertext. Can I go?"))
        return true;
    // The dialog is closed as rejected before SaveAs runs, and false stops TabChanged.
    reject();
    SaveAs();
    return false;
}

CollegaTab TFCollega::CurrentTab() const
{
    const int index = m_tabs->currentIndex();
    // An index outside the tab range, such as -1 with no current tab, counts as ThisHypertext.
    return index >= 0 && index < kCollegaTabCount ? static_cast<CollegaTab>(index) : CollegaTab::ThisHypertext;
}

void TFCollega::SelectTab(CollegaTab tab)
{
    // Hidden tabs are never made current.
    if (m_mode.Shows(tab))
        m_tabs->setCurrentIndex(kTabIndex(tab));
}

void TFCollega::RefreshAnchorColour()
{
    QPalette palette = m_anchor->palette();
    // -1 is drawn in red. Any other value uses the default palette's text colour.
    palette.setColor(QPalette::Text, m_anchor->value() == -1 ? Qt::red : QPalette().color(QPalette::Text));
    m_anchor->setPalette(palette);
}

int TFCollega::Anchor() const
{
    return m_anchor->value();
}

// ---- choosing ----

CollegaTabState TFCollega::TabState() const
{
    // Gathers every selection in one snapshot, so the mode decides whether OK is enabled from data
    // alone.
    CollegaTabState s;
    const CollegaTab tab = CurrentTab();
    // The page that counts is read from the list of the current tab family: m_other for the two
    // other-hypertext tabs, the document otherwise.
    if (tab == CollegaTab::OtherHypertext || tab == CollegaTab::CopyOther)
        s.pageSelected = m_otherPages->SelectedRef() != kNoRef && LivePage(m_other, RefIndex(m_otherPages->SelectedRef()));
    else
        s.pageSelected = LivePage(m_doc, RefIndex(m_pages->SelectedRef())) != nullptr && m_pages->SelectedRef() != kNoRef;
    s.anchor = m_anchor->value();
    s.otherFileValid = m_otherValid;
    s.linkSelected = m_links->SelectedObject() != nullptr;
    s.address = screen::ToDoc(m_address->text());
    s.fromDisk = m_fileTabs->currentIndex() == 0;
    // A file chosen that vanishes before OK is reported by OK.
    s.diskFileSelected = !m_diskFile.isEmpty();
    s.archiveEntrySelected = m_archive->SelectedObject() != nullptr;
    s.templateSelected = !m_templateFile.isEmpty();
    // A template or HTML preview counts as showing a page only if its private set holds a live
    // page at the stored index.
    s.templatePreviewShowsPage = LivePage(m_template, m_templatePage) != nullptr;
    s.htmlFileSelected = !m_htmlFile.isEmpty();
    s.htmlPreviewChecked = m_htmlPreviewBox->isChecked();
    s.htmlPreviewShowsPage = LivePage(m_html, m_htmlPage) != nullptr;
    return s;
}

bool TFCollega::OkEnabled() const
{
    return m_mode.OkEnabled(CurrentTab(), TabState());
}

void TFCollega::UpdateOk()
{
    // OK and the no-jump button are always enabled or disabled together.
    const bool ok = OkEnabled();
    m_ok->setEnabled(ok);
    m_noJump->setEnabled(ok);
}

void TFCollega::SearchPage(const QString& text)
{
    // From the selected page on, wrapping.
    if (m_pages->SelectByTitlePrefix(text))
        PreviewPage(RefIndex(m_pages->SelectedRef()));
}

void TFCollega::PreviewPage(int index)
{
    // Any index that is not a live page of the document is ignored, with no history change.
    TUVAtesto* page = LivePage(m_doc, index);
    if (!page)
        return;
    // The page being left goes onto history only when a different page follows. With 3 shown,
    // previewing 7 pushes 3; previewing 7 again pushes nothing.
    if (m_shown >= 0 && m_shown != index)
        m_history.push_back(m_shown);
    m_shown = index;
    // m_shown is already updated, so the list handler fired by this selection does not preview
    // again.
    if (m_pages->SelectedRef() != MakeRef(testoHtml, index))
        m_pages->SelectRef(MakeRef(testoHtml, index));

    // A page the editor has open shows its unsaved state, through a scratch
    // page of a private set: the document itself is never touched.
    bool fromEditor = false;
    if (EditorPageText) {
        // EditorPageText returns text only for a page it has open. The copy lives in m_scratch for
        // as long as it takes to show it.
        if (std::optional<std::string> text = EditorPageText(index)) {
            const int scratch = m_scratch.AddNewPage();
            if (TUVAtesto* copy = LivePage(m_scratch, scratch)) {
                copy->SetTitle(page->Title());
                copy->SetText(*text);
                ShowPageIn(m_preview, copy);
                fromEditor = true;
            }
            // The scratch set is emptied right away, so it never builds up pages across previews.
            m_scratch.NewDocument();
        }
    }
    // Falls back to the stored page when there is no editor text or the scratch page could not be
    // made.
    if (!fromEditor)
        ShowPageIn(m_preview, page);
    m_editorNote->setVisible(fromEditor);
    UpdateOk();
}

void TFCollega::ChooseOtherFile(const QString& path)
{
    const std::string file = screen::ToPath(path);
    // The file is first checked against the document's own file name. A file that is accepted but
    // fails to load is also marked invalid, and m_other is left empty.
    m_otherValid = linking::AcceptsOtherHypertext(file, m_doc.UVAFileName());
    m_otherFile.clear();
    m_other.NewDocument();
    if (m_otherValid) {
        m_otherValid = m_other.LoadFromFile(file).Loaded();
        if (!m_otherValid)
            m_other.NewDocument();
    }
    // A rejected or unreadable file hides the page list instead of showing an empty one.
    m_otherPages->setVisible(m_otherValid);
    m_otherPreview->clear();
    m_autoLink->clear();
    // Reload would otherwise pass through pages in the list handler before the first page is
    // chosen below.
    m_preparing = true;
    m_otherPages->Reload();
    m_preparing = false;
    if (m_otherValid) {
        // m_otherFile is set only after a good load, so addresses are built only from a loaded
        // file.
        m_otherFile = file;
        SelectOtherPage(FirstPageOf(m_other));
    }
    UpdateOk();
}

void TFCollega::SelectOtherPage(int index)
{
    // Nothing happens for an invalid file or a page that is not live in m_other.
    TUVAtesto* page = m_otherValid ? LivePage(m_other, index) : nullptr;
    if (!page)
        return;
    if (m_otherPages->SelectedRef() != MakeRef(testoHtml, index)) {
        // The guard stops the list handler from calling back into this method.
        m_preparing = true;
        m_otherPages->SelectRef(MakeRef(testoHtml, index));
        m_preparing = false;
    }
    ShowPageIn(m_otherPreview, page);
    // The address is built from the other file, the document's file name and the page index.
    // Confirm uses this text as the link.
    m_autoLink->setText(
        screen::FromPath(linking::OtherHypertextAddress(m_otherFile, m_doc.UVAFileName(), index)));
    UpdateOk();
}

void TFCollega::SetAddress(const QString& address)
{
    m_address->setText(address);
    UpdateOk();
}

void TFCollega::AddAddress()
{
    // An empty field does nothing.
    const std::string address = screen::ToDoc(m_address->text());
    if (address.empty())
        return;
    std::string error;
    // A link that cannot be made is reported as a warning, and nothing is added.
    auto link = linking::NewAddressLink(m_doc, address, error);
    if (!link) {
        Msg().Show(MessageKind::Warning, error);
        return;
    }
    // The link is handed to the document. Only after that is the document marked modified and the
    // list reloaded with the new link selected.
    TUVAoggetto* stored = m_doc.Register(std::move(link));
    if (!stored)
        return;
    m_doc.SetModified(true);
    m_links->Reload();
    m_links->SelectRef(stored->GetRef());
    UpdateOk();
}

void TFCollega::ChooseDiskFile(const QString& path)
{
    // An empty path means no disk file is chosen.
    m_diskFile = path;
    UpdateOk();
}

void TFCollega::ChooseArchiveTab(bool fromDisk)
{
    // true selects the disk sub-tab, index 0, and false the archive, index 1.
    m_fileTabs->setCurrentIndex(fromDisk ? 0 : 1);
    UpdateOk();
}

void TFCollega::ChooseTemplate(const QString& path)
{
    m_templateFile = path;
    // Each choice starts from a blank template set. A failed load resets it again, leaves the page
    // at -1 and so clears the preview.
    m_template.NewDocument();
    m_templatePage = -1;
    if (IsFile(path) && m_template.LoadFromFile(screen::ToPath(path)).Loaded())
        m_templatePage = FirstPageOf(m_template);
    else
        m_template.NewDocument();
    ShowPageIn(m_templatePreview, LivePage(m_template, m_templatePage));
    UpdateOk();
}

void TFCollega::ChooseHtmlFile(const QString& path)
{
    m_htmlFile = path;
    m_html.NewDocument();
    m_htmlPage = -1;
    m_htmlPreview->clear();
    // The file is imported only while the preview box is checked, with problem reports turned off.
    // The first imported page is the one shown.
    if (IsFile(path) && m_htmlPreviewBox->isChecked()) {
        PictureStore pictures(m_html);
        htmlimport::HtmlImporter importer(m_html, pictures);
        importer.Options.reportProblems = false;
        const auto result = importer.ImportFiles({screen::ToPath(path)});
        if (!result.pages.empty())
            m_htmlPage = result.pages.front().index;
        ShowPageIn(m_htmlPreview, LivePage(m_html, m_htmlPage));
    }
    UpdateOk();
}

// ---- OK ----

bool TFCollega::Confirm(bool goTo)
{
    // Checked again because double clicks and the buttons both call this method.
    if (!OkEnabled())
        return false;
    const CollegaTab tab = CurrentTab();
    bool done = false;
    // The copy, template, HTML and empty-page tabs make a page. The other tabs link to something
    // that already exists or is made from an address.
    if (CollegaMode::MakesPage(tab)) {
        done = ConfirmNewPage(tab);
    } else {
        switch (tab) {
        case CollegaTab::ThisHypertext: {
            // The chosen page is an existing page of the document. Nothing is created.
            m_chosen = LivePage(m_doc, RefIndex(m_pages->SelectedRef()));
            if (m_chosen && OnLink)
                OnLink(m_chosen);
            done = m_chosen != nullptr;
            break;
        }
        case CollegaTab::OtherHypertext: {
            // The displayed automatic address is preferred. If it is empty, the address is rebuilt
            // from the selected page.
            std::string address = screen::ToPath(m_autoLink->text());
            if (address.empty())
                address = linking::OtherHypertextAddress(m_otherFile, m_doc.UVAFileName(),
                                                         RefIndex(m_otherPages->SelectedRef()));
            done = ConfirmAddress(address);
            break;
        }
        case CollegaTab::Internet: {
            const TUVAoggetto* listed = m_links->SelectedObject();
            const std::string typed = screen::ToDoc(m_address->text());
            // Typed text wins. The listed link's name is used only when the field is empty and a
            // link is selected.
            done = ConfirmAddress(!typed.empty() || !listed ? typed : listed->GetName());
            break;
        }
        case CollegaTab::File:
            done = ConfirmFile();
            break;
        default:
            break;
        }
    }
    // A failed confirmation leaves the dialog open.
    if (!done)
        return false;
    // The mode decides, from the tab and the button pressed, whether the caller should jump.
    m_goTo = m_mode.GoTo(tab, goTo);
    accept();
    return true;
}

bool TFCollega::ConfirmAddress(const std::string& address)
{
    std::string error;
    // The link stays owned by m_newLink and is not registered in the document. m_chosen points
    // into it, and done() drops it when the dialog is cancelled.
    m_newLink = linking::NewAddressLink(m_doc, address, error);
    if (!m_newLink) {
        Msg().Show(MessageKind::Warning, error);
        return false;
    }
    m_chosen = m_newLink.get();
    if (OnLink)
        OnLink(m_chosen);
    return true;
}

bool TFCollega::ConfirmFile()
{
    // Archive sub-tab: the selected existing object is the result.
    if (m_fileTabs->currentIndex() == 1) {
        m_chosen = m_archive->SelectedObject();
    } else {
        // The caller's store is used when one is set. Otherwise the dialog makes its own store on
        // the document, once, and keeps it.
        PictureStore* store = Pictures;
        if (!store) {
            m_ownPictures = std::make_unique<PictureStore>(m_doc);
            store = m_ownPictures.get();
        }
        m_chosen = store->AddExternalFile(screen::ToPath(m_diskFile));
        // A disk file that cannot be added is reported as an error, and the dialog stays open.
        if (!m_chosen) {
            Msg().Show(MessageKind::Error, "The file " + screen::ToDoc(m_diskFile) +
                                               " cannot be read: nothing was added to the archive.");
            return false;
        }
    }
    if (m_chosen && OnLink)
        OnLink(m_chosen);
    return m_chosen != nullptr;
}

// Fills in the source set and page for a page-making tab. It returns false when that source has no
// live page.
bool TFCollega::PageSource(CollegaTab tab, TUVAset*& set, int& page)
{
    switch (tab) {
    case CollegaTab::CopyExisting:
        set = &m_doc;
        page = RefIndex(m_pages->SelectedRef());
        return LivePage(m_doc, page) != nullptr;
    case CollegaTab::CopyOther:
        set = &m_other;
        page = RefIndex(m_otherPages->SelectedRef());
        return m_otherValid && LivePage(m_other, page) != nullptr;
    case CollegaTab::Template:
        set = &m_template;
        page = m_templatePage;
        return LivePage(m_template, page) != nullptr;
    case CollegaTab::Html:
        // Without a preview (or in fast mode) the file is imported now.
        if (!LivePage(m_html, m_htmlPage) || m_htmlFast->isChecked()) {
            // A fresh import replaces the preview's set, so the page copied matches the file as it
            // is now.
            m_html.NewDocument();
            m_htmlPage = -1;
            PictureStore pictures(m_html);
            htmlimport::HtmlImporter importer(m_html, pictures);
            importer.Options.reportProblems = false;
            const auto result = importer.ImportFiles({screen::ToPath(m_htmlFile)});
            if (!result.pages.empty())
                m_htmlPage = result.pages.front().index;
        }
        set = &m_html;
        page = m_htmlPage;
        return LivePage(m_html, page) != nullptr;
    default:
        return false;
    }
}

bool TFCollega::ConfirmNewPage(CollegaTab tab)
{
    // The source is read first: a source that cannot be had leaves no empty page behind.
    TUVAset* source = nullptr;
    int sourcePage = -1;
    if (tab != CollegaTab::EmptyPage && !PageSource(tab, source, sourcePage)) {
        // Html and Template errors name the file. Other tabs get the general message.
        const QString what = tab == CollegaTab::Html ? m_htmlFile : tab == CollegaTab::Template ? m_templateFile
                                                                                                 : QString();
        Msg().Show(MessageKind::Error, what.isEmpty() ? std::string("The page to copy cannot be read.")
                                                      : "The file " + screen::ToDoc(what) +
                                                            " cannot be read or imported: no page was made.");
        return false;
    }

    // Paste mode overwrites PasteTargetPage, which must be live, and calls ReleasePasteTarget
    // before copying into it. Other modes append a page, remember it as m_madePage and mark the
    // document modified.
    const bool paste = m_mode.Mode() == CollegaMode::kPastePage;
    int target = PasteTargetPage;
    if (paste) {
        if (!LivePage(m_doc, target))
            return false;
        if (ReleasePasteTarget)
            ReleasePasteTarget();
    } else {
        target = m_doc.AddNewPage();
        if (target < 0)
            return false;
        m_madePage = target;
        m_doc.SetModified(true);
    }
    if (source) {
        // A new page always takes the background. A paste takes it only when "import background"
        // is checked.
        const bool background = !paste || m_importBackground->isChecked();
        const PageCopyResult copied = CopyPageInto(*source, sourcePage, m_doc, target, background);
        // A failed copy with a message is reported, but the made page is still returned as the
        // result.
        if (!copied.done && !copied.error.empty())
            Msg().Show(MessageKind::Error, copied.error);
    }
    // Only a newly made page is reported through OnLink. A pasted page is stored in m_chosen
    // without it.
    if (!paste) {
        m_chosen = LivePage(m_doc, target);
        if (m_chosen && OnLink)
            OnLink(m_chosen);
    } else {
        m_chosen = LivePage(m_doc, target);
    }
    return true;
}

void TFCollega::ClearPrivateSets()
{
    // Empties all four private sets and forgets the files, pages and previews tied to them.
    for (TUVAset* set : {&m_other, &m_template, &m_html, &m_scratch})
        set->NewDocument();
    m_otherValid = false;
    m_otherFile.clear();
    m_templatePage = -1;
    m_htmlPage = -1;
    m_templateFile.clear();
    m_htmlFile.clear();
    m_diskFile.clear();
    // The guard covers a call made before the other-hypertext panel exists.
    if (m_otherPages) {
        m_otherPages->clear();
        m_otherPreview->clear();
        m_autoLink->clear();
        m_templatePreview->clear();
        m_htmlPreview->clear();
    }
}

void TFCollega::done(int result)
{
    // A caption being edited ends instead of closing.
    for (TZuFileListView* list : {m_otherFiles, m_diskFiles, m_templates, m_htmlFiles}) {
        // If the user is renaming a row in any file list, closing ends that edit and leaves the
        // dialog open.
        if (list->IsEditingCaption()) {
            list->CancelCaptionEdit();
            return;
        }
    }
    // Only an accepted close keeps m_chosen and m_newLink for the caller to read.
    if (result != QDialog::Accepted) {
        m_chosen = nullptr;
        m_newLink.reset();
    }
    // The target and anchor are one-shot inputs. The caller must set them again before the next
    // opening.
    CurrentTarget = nullptr;
    InitialAnchor = -1;
    ClearPrivateSets();
    m_preview->clear();
    m_editorNote->hide();
    QuorDialog::done(result);
}

} // namespace quor
