/*
 * Runs the FTP publishing dialog, which has three tabs: one publishes a hypertext's pages and
 * resources, one copies single files between a local folder and the server, and one edits the
 * stored server configurations. Setup sets the mode and the converter before the dialog is shown.
 * showEvent then loads the configuration last used in that mode and, after a half-second timer,
 * Connect gives the server to that mode's TZuFtpTxRxBar and lists the base directory. Each network
 * job goes to a bar's Run as a session function plus a completion function, and the two share
 * results through shared pointers. The shown configuration is written back on switching, applying,
 * closing and destruction, but only once one has been loaded.
 */
#include "gui/network/TFftp.h"

#include "gui/base/ScreenText.h"

#include "core/base/Cp1252.h"
#include "core/base/IMessages.h"
#include "core/conversion/HtmlFileContext.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/PageRecord.h"
#include "core/network/FtpPath.h"
#include "core/network/FtpPublisher.h"
#include "core/network/FtpUrl.h"
#include "core/network/VersionFile.h"
#include "gui/conversion/TUVAListHtmlToTx.h"
#include "gui/network/TZuFTPComboBox.h"
#include "gui/network/TZuFTPlistView.h"
#include "gui/network/TZuFtpTxRxBar.h"
#include "gui/shell/AppSettings.h"
#include "gui/shell/LocalizedWindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>

namespace quor {

// Registers the dialog under "Fftp", the same name the constructor gives it as its object name.
QUOR_REGISTER_LOCALIZED_WINDOW(TFftp, QStringLiteral("Fftp"));

namespace {

namespace fs = std::filesystem;

// Window title of the prompts that ask for a new configuration name or a new name for the current
// one.
constexpr const char* kInputTitle = "Pubblicazione in rete tramite FTP";


// The object names given here let code look widgets up by name, as the settings page does for its
// time-out and port labels.
QPushButton* Button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* Label(QWidget* parent, const char* name, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and stored in one expression.
template <class W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The status line drops the reply code (three digits) of a server's line.
QString StatusOfTrace(const QString& line)
{
    // Only the first character is tested, and then three characters are cut: "226 Transfer
    // complete" becomes "Transfer complete". A line that does not start with a digit is shown
    // unchanged.
    if (!line.isEmpty() && line[0].isDigit())
        return line.mid(3).trimmed();
    return line;
}

// Maps the text of the list's type column to a publishing kind; any text not matched here,
// including an empty one, becomes Other.
PublishItemKind KindOfRow(const QString& type)
{
    if (type == QLatin1String("CSS"))
        return PublishItemKind::StyleSheet;
    if (type == QLatin1String("Page"))
        return PublishItemKind::Page;
    if (type == QLatin1String("Image"))
        return PublishItemKind::Picture;
    if (type == QLatin1String("File"))
        return PublishItemKind::AttachedFile;
    return PublishItemKind::Other;
}

} // namespace

// Builds the top row (password and configuration chooser), the three tabs, and a status line with
// a wrapped detail line under them.
TFftp::TFftp(QWidget* parent) : QuorDialog(parent)
{
    setObjectName(QStringLiteral("Fftp"));
    setWindowTitle(QStringLiteral("Pubblicazione in Internet/Intranet (con FTP)"));

    auto* passwordLabel = Label(this, "LPassword", "Password:");
    m_password = Named(new QLineEdit(this), "EPassword");
    m_password->setEchoMode(QLineEdit::Password);
    // Both password fields share the 79-character limit, because each copies its text into the
    // other.
    m_password->setMaxLength(79);
    auto* chooserLabel = Label(this, "LConfiguration", "Configurazione:");
    m_chooser = Named(new QComboBox(this), "CBConfiguration");

    m_pages = Named(new QTabWidget(this), "PageControl");
    m_publishPage = Named(new QWidget, "TSPublish");
    m_transferPage = Named(new QWidget, "TSTransfer");
    m_settingsPage = Named(new QWidget, "TSSettings");
    BuildPublishPage(m_publishPage);
    BuildTransferPage(m_transferPage);
    BuildSettingsPage(m_settingsPage);
    m_pages->addTab(m_publishPage, QStringLiteral("Pubblica"));
    m_pages->addTab(m_transferPage, QStringLiteral("Trasferisci ipertesto UVA via FTP"));
    m_pages->addTab(m_settingsPage, QStringLiteral("Impostazioni server"));

    m_close = Button(this, "BClose", "&Chiudi");
    m_status = Named(new QLabel(this), "LStatus");
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_detail = Named(new QLabel(this), "LDetail");
    m_detail->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(passwordLabel);
    top->addWidget(m_password);
    top->addSpacing(12);
    top->addWidget(chooserLabel);
    top->addWidget(m_chooser, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_detail);
    layout->addLayout(bottom);

    // Closing with the button saves the shown configuration and stores its index under a per-mode
    // key before accepting. In mode 2, for example, the key is "NumSelectedConf2". reject does the
    // same, so either way of leaving brings back the same configuration next time in that mode.
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (!CloseAllowed())
            return;
        SaveConfiguration();
        Settings().WriteValue(kFtpnetKey, "NumSelectedConf" + std::to_string(m_mode), std::to_string(m_current));
        accept();
    });
    // activated fires only on a user's choice; the programmatic setCurrentIndex calls elsewhere
    // are also wrapped in m_guard.
    connect(m_chooser, &QComboBox::activated, this, &TFftp::ChooseConfiguration);
    // The two password fields mirror each other, and the comparison keeps each handler from
    // setting the other back in turn.
    connect(m_password, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_password2->text() != t)
            m_password2->setText(t);
    });
    // On the settings tab the top password field is hidden, since the tab has its own copy. It
    // also stays hidden in configurations mode on any tab.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int) {
        const bool settings = m_pages->currentWidget() == m_settingsPage;
        if (settings)
            m_password2->setText(m_password->text());
        m_password->setVisible(!settings && m_mode != kConfigurations);
    });
    // A single shot of 500 ms started from showEvent, so the first connection begins after the
    // dialog has appeared rather than during showing.
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setInterval(500);
    connect(&m_connectTimer, &QTimer::timeout, this, &TFftp::Connect);

    FinishCreation();
    // These English tab texts replace the Italian ones given at addTab.
    m_pages->setTabText(m_pages->indexOf(m_publishPage), QStringLiteral("Publish"));
    m_pages->setTabText(m_pages->indexOf(m_transferPage), QStringLiteral("Transfer UVA hypertext via FTP"));
    m_pages->setTabText(m_pages->indexOf(m_settingsPage), QStringLiteral("Server settings"));

    // Creation: the configurations and the automatic selection.
    FillChooser();
    // The automatic selection of modified items is read back here and written again by the
    // destructor.
    m_autoModified->setChecked(Settings().ReadFlagNotZero(kFtpnetKey, "autoChooseMod"));
}

// The flag and the shown configuration are saved on destruction too, which covers ways of leaving
// that skip accept and reject. The list's link to the converter is cleared because the list does
// not own it.
TFftp::~TFftp()
{
    Settings().WriteValueFlag(kFtpnetKey, "autoChooseMod", m_autoModified->isChecked());
    SaveConfiguration();
    m_list->LinkedUVAtoHtml = nullptr;
}

void TFftp::BuildPublishPage(QWidget* page)
{
    auto* pagesLabel = Label(page, "LPages", "Pagine da pubblicare:");
    // The list shows the hypertext's pages and resources with check boxes and versions;
    // ItemsOfList reads it back by column for publishing.
    m_list = Named(new TUVAListHtmlToTx(page), "ListFiles");
    m_all = Button(page, "BAll", "&Tutti");
    m_modified = Button(page, "BModified", "&Modificati");
    m_autoModified = Named(new QCheckBox(QStringLiteral("seleziona automaticamente gli elementi modificati"), page),
                           "CBAutoMod");
    auto* mainLabel = Label(page, "LMainPageTitle", "Pagina principale:");
    m_mainPage = Named(new QLabel(page), "LMainPage");
    auto* remoteLabel = Label(page, "LRemote", "Pagine/immagini in Internet:");
    m_bar = Named(new TZuFtpTxRxBar(page), "TxRxBar");
    m_remote = Named(new TZuFTPlistView(page), "RemoteList");
    m_path = Named(new TZuFTPComboBox(page), "RemotePath");
    // Bar, remote list and path combo each hold links to the other two, so a directory change or
    // transfer in one updates the others. The transfer tab wires its own trio the same way.
    m_remote->LinkedFTPbar = m_bar;
    m_remote->LinkedFTPCombo = m_path;
    m_path->LinkedFTPList = m_remote;
    m_path->LinkedFTPbar = m_bar;
    m_bar->LinkedFTPList = m_remote;
    m_bar->LinkedFTPCombo = m_path;
    auto* up = Button(page, "BUp", "Directory precedente");
    auto* newFolder = Button(page, "BNewFolder", "Nuova cartella");
    auto* reload = Button(page, "BReload", "Ricarica");
    auto* wwwLabel = Label(page, "LWwwTitle", "-> www:");
    m_www = Named(new QLabel(page), "LWww");
    m_www->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_revision = Named(new QLabel(page), "LRevision");
    m_encryption = Named(new QLabel(page), "LEncryption");
    m_publish = Button(page, "BPublish", "Pubblica");
    m_publish->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addWidget(pagesLabel);
    left->addWidget(m_list, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_all);
    listButtons->addWidget(m_modified);
    listButtons->addStretch(1);
    left->addLayout(listButtons);
    left->addWidget(m_autoModified);
    auto* mainRow = new QHBoxLayout;
    mainRow->addWidget(mainLabel);
    mainRow->addWidget(m_mainPage, 1);
    left->addLayout(mainRow);

    auto* right = new QVBoxLayout;
    right->addWidget(remoteLabel);
    right->addWidget(m_path);
    right->addWidget(m_remote, 1);
    auto* remoteButtons = new QHBoxLayout;
    remoteButtons->addWidget(up);
    remoteButtons->addWidget(newFolder);
    remoteButtons->addWidget(reload);
    remoteButtons->addStretch(1);
    right->addLayout(remoteButtons);
    auto* wwwRow = new QHBoxLayout;
    wwwRow->addWidget(wwwLabel);
    wwwRow->addWidget(m_www, 1);
    right->addLayout(wwwRow);
    right->addWidget(m_revision);
    right->addWidget(m_encryption);
    auto* publishRow = new QHBoxLayout;
    publishRow->addWidget(m_bar, 1);
    publishRow->addWidget(m_publish);
    right->addLayout(publishRow);

    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    connect(m_all, &QPushButton::clicked, this, &TFftp::ToggleAll);
    connect(m_modified, &QPushButton::clicked, this, &TFftp::SelectModified);
    connect(m_publish, &QPushButton::clicked, this, &TFftp::Publish);
    connect(up, &QPushButton::clicked, m_remote, &TZuFTPlistView::GoUp);
    connect(newFolder, &QPushButton::clicked, m_remote, &TZuFTPlistView::MakeDirectory);
    connect(reload, &QPushButton::clicked, this, [this] {
        m_remote->Reload();
    });
    connect(m_www, &QLabel::linkActivated, this, [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    // While m_connecting is set, the first non-empty status counts as a failed connection: it
    // shows "Connection impossible" with the server's text as detail. The flag is cleared after
    // any status, so later messages go through StatusOfTrace.
    m_remote->OnStatus = [this](const QString& text) {
        if (text.isEmpty() || !m_connecting)
            SetStatus(StatusOfTrace(text), {});
        else
            SetStatus(QStringLiteral("Connection impossible"), text);
        m_connecting = false;
    };
    // After each listing the encryption label is refreshed. The revision is read again only when
    // Publish asked for it by setting m_revisionAfterReload.
    m_remote->OnReload = [this] {
        RefreshEncryption();
        if (m_revisionAfterReload) {
            m_revisionAfterReload = false;
            ReadRevision();
        }
    };
    // The published revision lives in the remote directory, so each directory change reads it
    // again.
    m_remote->OnDirectoryChange = [this] { ReadRevision(); };
    m_bar->OnTrace = [this](const QString& line) { SetStatus(StatusOfTrace(line)); };
    // A stop click leaves the jobs' completion handlers to skip aborted results, so the status and
    // the buttons are restored here.
    m_bar->OnStopClick = [this] {
        SetStatus(QStringLiteral("Interrupted by user"));
        EnableButtons(true);
    };
}

void TFftp::BuildTransferPage(QWidget* page)
{
    m_localModel = new QFileSystemModel(page);
    // NoDot drops "." but keeps "..", and setNameFilterDisables(false) hides files that do not
    // match the filter instead of greying them.
    m_localModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDot);
    m_localModel->setNameFilterDisables(false);
    m_local = Named(new QTreeView(page), "LocalList");
    m_local->setModel(m_localModel);
    m_local->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_local->setRootIsDecorated(false);
    m_filter = Named(new QComboBox(page), "CBFilter");
    // The item data holds the name patterns separated by ';'. The first entry yields "*.uva" and
    // "*.UVA", which covers both spellings of the extension.
    m_filter->addItem(QStringLiteral("Quor hypertexts (*.UVA)"), QStringLiteral("*.uva;*.UVA"));
    m_filter->addItem(QStringLiteral("All files (*.*)"), QStringLiteral("*"));
    m_bar2 = Named(new TZuFtpTxRxBar(page), "TxRxBar2");
    m_remote2 = Named(new TZuFTPlistView(page), "RemoteList2");
    m_path2 = Named(new TZuFTPComboBox(page), "RemotePath2");
    m_remote2->LinkedFTPbar = m_bar2;
    m_remote2->LinkedFTPCombo = m_path2;
    m_path2->LinkedFTPList = m_remote2;
    m_path2->LinkedFTPbar = m_bar2;
    m_bar2->LinkedFTPList = m_remote2;
    m_bar2->LinkedFTPCombo = m_path2;
    auto* up = Button(page, "BUp2", "Directory precedente");
    auto* newFolder = Button(page, "BNewFolder2", "Nuova cartella");
    auto* reload = Button(page, "BReload2", "Ricarica");
    auto* localUp = Button(page, "BLocalUp", "Cartella precedente");
    m_get = Button(page, "BGet", "< prendi");
    m_put = Button(page, "BPut", "pubblica >");
    m_publishFile = Button(page, "BPublishFile", "Pubblica");

    auto* left = new QVBoxLayout;
    left->addWidget(m_filter);
    left->addWidget(m_local, 1);
    left->addWidget(localUp);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(m_put);
    middle->addWidget(m_get);
    middle->addStretch(1);
    middle->addWidget(m_publishFile);
    auto* right = new QVBoxLayout;
    right->addWidget(m_path2);
    right->addWidget(m_remote2, 1);
    auto* remoteButtons = new QHBoxLayout;
    remoteButtons->addWidget(up);
    remoteButtons->addWidget(newFolder);
    remoteButtons->addWidget(reload);
    right->addLayout(remoteButtons);
    right->addWidget(m_bar2);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(middle);
    layout->addLayout(right, 1);

    connect(m_filter, &QComboBox::activated, this, [this](int i) {
        m_localModel->setNameFilters(m_filter->itemData(i).toString().split(QLatin1Char(';')));
    });
    // The first filter is applied at once, because activated fires only when the user picks an
    // entry.
    m_localModel->setNameFilters(m_filter->itemData(0).toString().split(QLatin1Char(';')));
    // Double-clicking a folder makes it the tree's root; files are ignored here.
    connect(m_local, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_localModel->isDir(index))
            SetLocalFolder(m_localModel->filePath(index));
    });
    // cdUp fails at a file-system root, and then the folder stays as it is.
    connect(localUp, &QPushButton::clicked, this, [this] {
        QDir dir(m_localModel->rootPath());
        if (dir.cdUp())
            SetLocalFolder(dir.absolutePath());
    });
    connect(up, &QPushButton::clicked, m_remote2, &TZuFTPlistView::GoUp);
    connect(newFolder, &QPushButton::clicked, m_remote2, &TZuFTPlistView::MakeDirectory);
    connect(reload, &QPushButton::clicked, m_remote2, &TZuFTPlistView::Reload);
    connect(m_put, &QPushButton::clicked, this, &TFftp::SendFiles);
    connect(m_get, &QPushButton::clicked, this, &TFftp::GetFiles);
    connect(m_publishFile, &QPushButton::clicked, this, &TFftp::SendHypertext);
    m_remote2->OnStatus = [this](const QString& text) { SetStatus(StatusOfTrace(text)); };
    m_remote2->OnReload = [this] { RefreshEncryption(); };
    m_bar2->OnTrace = [this](const QString& line) { SetStatus(StatusOfTrace(line)); };
    m_bar2->OnStopClick = [this] {
        SetStatus(QStringLiteral("Interrupted by user"));
        EnableButtons(true);
    };
}

// Builds a two-column grid of labels and fields, then the three check boxes across both columns,
// then the configuration buttons in the last row.
void TFftp::BuildSettingsPage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    int row = 0;
    // Each call places a label and its field on the current row and moves to the next.
    const auto add = [&](const char* name, const char* text, QWidget* field) {
        grid->addWidget(Label(page, name, text), row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    m_server = Named(new QLineEdit(page), "EServer");
    m_server->setMaxLength(79);
    m_timeout = Named(new QSpinBox(page), "ETimeout");
    // The spin boxes keep the time-out between 1 and 3600 and the port between 1 and 65535, so a
    // stored value outside these is clamped when shown.
    m_timeout->setRange(1, 3600);
    m_port = Named(new QSpinBox(page), "EPort");
    m_port->setRange(1, 65535);
    m_baseDir = Named(new QLineEdit(page), "EBaseDir");
    m_user = Named(new QLineEdit(page), "EUser");
    m_wwwPath = Named(new QLineEdit(page), "EWww");
    m_script = Named(new QLineEdit(page), "EScript");
    m_scriptParameters = Named(new QPlainTextEdit(page), "MScript");
    m_scriptParameters->setMaximumHeight(60);
    m_password2 = Named(new QLineEdit(page), "EPassword2");
    m_password2->setEchoMode(QLineEdit::Password);
    m_password2->setMaxLength(79);
    m_certSha256 = Named(new QLineEdit(page), "ECertSha256");
    add("LServer", "Server FTP:", m_server);
    add("LTimeout", "Timeout:", m_timeout);
    add("LPort", "Porta:", m_port);
    add("LBaseDir", "Directory remota iniziale:", m_baseDir);
    add("LUser", "Identificativo utente:", m_user);
    add("LPassword2", "Password:", m_password2);
    add("LWwwPath", "(Percorso WWW:)", m_wwwPath);
    add("LScript", "Script:", m_script);
    add("LScriptm", "Parametri:", m_scriptParameters);
    add("LCertSha256", "Certificato accettato (SHA-256):", m_certSha256);
    m_useScript = Named(new QCheckBox(QStringLiteral("Dopo ogni file trasmesso, chiama lo script seguente"), page),
                        "CBUseScript");
    m_savePass = Named(new QCheckBox(QStringLiteral("Salva password"), page), "CBSavePass");
    m_requireTls = Named(new QCheckBox(QStringLiteral("Richiedi TLS (la password mai in chiaro)"), page),
                         "CBRequireTls");
    grid->addWidget(m_useScript, row++, 0, 1, 2);
    grid->addWidget(m_savePass, row++, 0, 1, 2);
    grid->addWidget(m_requireTls, row++, 0, 1, 2);
    auto* add2 = Button(page, "BAddConf", "Aggiungi nuova...");
    auto* rename = Button(page, "BRenameConf", "Rinomina attuale...");
    m_apply = Button(page, "BApply", "Applica impostazioni");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add2);
    buttons->addWidget(rename);
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    grid->addLayout(buttons, row, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Time-out and port are drawn greyed as designed, but they do reach the connection.
    for (const char* name : {"LTimeout", "LPort"})
        page->findChild<QLabel*>(QString::fromLatin1(name))->setEnabled(false);

    connect(m_password2, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_password->text() != t)
            m_password->setText(t);
    });
    connect(add2, &QPushButton::clicked, this, &TFftp::AddConfiguration);
    connect(rename, &QPushButton::clicked, this, &TFftp::RenameConfiguration);
    connect(m_apply, &QPushButton::clicked, this, &TFftp::ApplySettings);
}

ISettingsStore& TFftp::Settings() const { return AppSettings(); }

// With no IMessages given to Setup, questions and notices go to one shared SilentMessages object.
IMessages& TFftp::Messages() const
{
    static SilentMessages silent;
    return m_messages ? *m_messages : silent;
}

QString TFftp::StatusText() const { return m_status->text(); }
QString TFftp::DetailText() const { return m_detail->text(); }

void TFftp::SetStatus(const QString& text, const QString& detail)
{
    m_status->setText(text);
    m_detail->setText(detail);
}

// Must run before the dialog is first shown, since showEvent reads m_mode, m_conv and
// m_pagesToShow. Both publish modes show the publish tab, transfer mode shows the transfer tab,
// and configurations mode leaves only the settings tab visible and current.
void TFftp::Setup(int mode, TUVAtoHtml* conv, const std::vector<ObjectRef>& resources, const std::vector<int>& pages,
                  IMessages* messages)
{
    m_mode = mode;
    m_conv = conv;
    m_messages = messages;
    m_pagesToShow = pages;
    // Any prefix override left on the converter is cleared; showEvent clears it again.
    if (m_conv)
        m_conv->SetPrefixOverride({});
    m_list->LinkedUVAtoHtml = conv;
    m_list->ResourcesToShow = resources;
    m_pages->setTabVisible(m_pages->indexOf(m_publishPage), mode == kPublishHypertext || mode == kPublishPage);
    m_pages->setTabVisible(m_pages->indexOf(m_transferPage), mode == kTransferFile);
    m_pages->setCurrentWidget(mode == kTransferFile ? m_transferPage
                              : mode == kConfigurations ? m_settingsPage
                                                        : m_publishPage);
    m_password->setVisible(mode != kConfigurations && m_pages->currentWidget() != m_settingsPage);
}

void TFftp::showEvent(QShowEvent* event)
{
    QuorDialog::showEvent(event);
    // The first show does the loading and connecting; later shows, after hiding, change nothing.
    if (m_shown)
        return;
    m_shown = true;
    if (m_conv)
        m_conv->SetPrefixOverride({});
    EnableButtons(true);
    // m_guard is set around the index change so that ChooseConfiguration, if it runs, does not
    // save the blank fields over a stored configuration.
    m_guard = true;
    int index = Settings().ReadInt(kFtpnetKey, "NumSelectedConf" + std::to_string(m_mode), 0);
    // A stored index that no longer exists falls back to the first one: a stored 5 with three
    // configurations gives 0.
    if (index < 0 || index >= m_chooser->count())
        index = 0;
    m_current = index;
    m_chooser->setCurrentIndex(index);
    m_guard = false;
    // Loads after m_current is set, which also sets m_loaded and so allows later saves.
    LoadConfiguration();
    if (m_mode == kPublishHypertext || m_mode == kPublishPage) {
        m_list->PagesToShow = m_pagesToShow;
        m_list->Reload();
    } else if (m_mode == kTransferFile && m_conv && m_conv->LinkedUVAset) {
        // In transfer mode the local tree opens on the hypertext's folder with the hypertext file
        // selected, when the model already knows that file.
        const fs::path file(Cp1252ToUtf8(m_conv->LinkedUVAset->UVAFileName()));
        if (file.has_parent_path())
            SetLocalFolder(screen::FromPath(file.parent_path().string()));
        const QModelIndex index2 = m_localModel->index(screen::FromPath(file.string()));
        if (index2.isValid())
            m_local->setCurrentIndex(index2);
    }
    // Runs after loading, because the "-> www" link is built from the configuration's WWW path.
    RefreshMainPage();
    if (m_mode != kConfigurations)
        m_connectTimer.start();
}

void TFftp::SetLocalFolder(const QString& folder)
{
    m_local->setRootIndex(m_localModel->setRootPath(folder));
}

// One chooser entry per stored configuration, in index order, named by each one's "nomeConf"
// value. m_guard keeps the clear and the additions from counting as a choice.
void TFftp::FillChooser()
{
    m_guard = true;
    m_chooser->clear();
    const int count = FtpConfigurationCount(Settings());
    for (int i = 0; i < count; ++i)
        m_chooser->addItem(screen::FromDocLines(Settings().ReadValue(FtpConfigurationKey(i), "nomeConf")));
    m_guard = false;
}

// Fills every settings field, the top password field included, from one configuration. Text goes
// through FromDocLines, and the certificate fingerprint goes through Latin-1.
void TFftp::ShowConfiguration(const FtpConfiguration& c)
{
    m_server->setText(screen::FromDocLines(c.server));
    m_timeout->setValue(c.timeout);
    m_port->setValue(c.port);
    m_baseDir->setText(screen::FromDocLines(c.baseDir));
    m_user->setText(screen::FromDocLines(c.user));
    m_wwwPath->setText(screen::FromDocLines(c.www));
    m_script->setText(screen::FromDocLines(c.script));
    m_scriptParameters->setPlainText(screen::FromDocLines(c.scriptParameters));
    m_useScript->setChecked(c.useScript);
    m_savePass->setChecked(c.savePass);
    m_requireTls->setChecked(c.requireTls);
    m_certSha256->setText(QString::fromLatin1(c.certSha256));
    m_password->setText(screen::FromDocLines(c.password));
}

// Reads the fields back into a configuration. The name comes from the chooser entry at m_current,
// or stays empty when that index has no entry. The fingerprint is trimmed before being kept.
FtpConfiguration TFftp::ShownConfiguration() const
{
    FtpConfiguration c;
    c.name = m_current < m_chooser->count() ? screen::ToDoc(m_chooser->itemText(m_current)) : std::string();
    c.server = screen::ToDoc(m_server->text());
    c.timeout = m_timeout->value();
    c.port = m_port->value();
    c.baseDir = screen::ToDoc(m_baseDir->text());
    c.user = screen::ToDoc(m_user->text());
    c.www = screen::ToDoc(m_wwwPath->text());
    c.script = screen::ToDoc(m_script->text());
    c.scriptParameters = screen::ToDoc(m_scriptParameters->toPlainText());
    c.useScript = m_useScript->isChecked();
    c.savePass = m_savePass->isChecked();
    c.password = screen::ToDoc(m_password->text());
    c.requireTls = m_requireTls->isChecked();
    c.certSha256 = m_certSha256->text().trimmed().toLatin1().toStdString();
    return c;
}

void TFftp::LoadConfiguration()
{
    ShowConfiguration(ReadFtpConfiguration(Settings(), m_current));
    m_loaded = true;
}

// Only a configuration that was shown is written back: the fields of a dialog
// that never showed one would overwrite it with blanks.
void TFftp::SaveConfiguration()
{
    // The index check also covers a chooser with no entries, where m_current has nothing to point
    // at.
    if (!m_loaded || m_current < 0 || m_current >= m_chooser->count())
        return;
    WriteFtpConfiguration(Settings(), m_current, ShownConfiguration());
}

// Host, account and encryption of the configuration shown, with the password typed.
void TFftp::GiveServer(TZuFtpTxRxBar* bar)
{
    // Host and user are converted from CP1252 to UTF-8 for the session. The password is taken from
    // the field as UTF-8 directly, replacing the converted copy in the configuration.
    FtpServer server = ServerOf(ShownConfiguration());
    server.host = Cp1252ToUtf8(server.host);
    server.user = Cp1252ToUtf8(server.user);
    server.password = m_password->text().toStdString();
    bar->SetServer(server);
}

void TFftp::RefreshMainPage()
{
    QString name;
    if (m_conv && m_conv->LinkedUVAset) {
        TUVAset* doc = m_conv->LinkedUVAset;
        // The cover page's redirect alias is used when it is non-empty, and its exported file name
        // otherwise. Without a converter or document the label and link are cleared.
        if (TUVAtesto* cover = doc->GetPage(doc->GetCoverPage())) {
            const std::string alias = m_conv->RedirectName(cover);
            name = screen::FromDocLines(alias.empty() ? m_conv->ExportedName(cover, kPageFile) : alias);
        }
    }
    m_mainPage->setText(name);
    // The WWW path and the page name are simply joined: "site/" and "index.htm" give
    // "site/index.htm". The result is escaped and shown as a link, or nothing when both are empty.
    const QString address = m_wwwPath->text() + name;
    m_www->setText(address.isEmpty() ? QString()
                                     : QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
}

void TFftp::RefreshEncryption()
{
    // Transfer mode uses the second bar and every other mode the first. With no connection the
    // label is left blank.
    TZuFtpTxRxBar* bar = m_mode == kTransferFile ? m_bar2 : m_bar;
    if (!bar->Connected()) {
        m_encryption->clear();
        return;
    }
    m_encryption->setText(bar->Encrypted() ? QStringLiteral("Connection encrypted (TLS)")
                                           : QStringLiteral("Connection not encrypted"));
}

// Disables or enables the five buttons that start or change network work, so that a second job
// cannot start while one runs.
void TFftp::EnableButtons(bool on)
{
    m_publish->setEnabled(on);
    m_apply->setEnabled(on);
    m_publishFile->setEnabled(on);
    m_get->setEnabled(on);
    m_put->setEnabled(on);
}

void TFftp::Connect()
{
    // The revision is unknown again until ReadRevision runs for the new server, and -1 stands for
    // unknown here.
    m_publishedRevision = -1;
    m_revision->setText(screen::FromDocLines(PublishedRevisionText(-1)));
    TZuFtpTxRxBar* bar = m_mode == kTransferFile ? m_bar2 : m_bar;
    TZuFTPlistView* view = m_mode == kTransferFile ? m_remote2 : m_remote;
    m_remote->Disconnect();
    RefreshMainPage();
    GiveServer(bar);
    // Set just before the listing starts, so OnStatus can report a connection failure. Setting the
    // directory starts the listing, at "/" when no base directory is configured.
    m_connecting = true;
    view->SetDirectory(m_baseDir->text().isEmpty() ? QStringLiteral("/") : m_baseDir->text());
}

void TFftp::ReadRevision()
{
    if (!m_conv)
        return;
    const std::string dir = screen::ToPath(m_remote->Directory());
    const std::string name = VersionFileName(m_conv->SafePrefix());
    // The result is shared: the session function fills it in and the completion function reads it.
    auto result = std::make_shared<quor::PublishedRevision>();
    m_bar->Run(
        [dir, name, result](IFtpSession& s, FtpTransferControl&) {
            *result = ReadPublishedRevision(s, dir, name);
            return FtpResult::Success();
        },
        [this, result](const FtpResult&) {
            m_publishedRevision = result->revision;
            m_revision->setText(screen::FromDocLines(PublishedRevisionText(m_publishedRevision)));
            // A message from reading the revision takes precedence, with the error's text as
            // detail. Without a message, only a failed read reports "Error".
            if (!result->message.empty())
                SetStatus(screen::FromDocLines(result->message), screen::FromDocLines(result->error.message));
            else if (!result->error.Ok())
                SetStatus(QStringLiteral("Error"), screen::FromDocLines(result->error.message));
            // With automatic selection on, the items are checked against the revision just read.
            if (m_autoModified->isChecked())
                SelectModified();
        });
}

void TFftp::ToggleAll()
{
    // Each click alternates between checking and unchecking every row. The label names the next
    // action, so after a checking click it reads "None".
    m_allTag = !m_allTag;
    m_all->setText(m_allTag ? QStringLiteral("None") : QStringLiteral("All"));
    m_list->SetAllChecked(m_allTag);
}

// While the revision is unknown this passes -1 to the list.
void TFftp::SelectModified() { m_list->CheckModifiedSince(m_publishedRevision); }

// One item per top-level row, in list order; Publish depends on that order to write results back
// by index. A version is filled in only when the row has an object.
std::vector<PublishItem> TFftp::ItemsOfList() const
{
    std::vector<PublishItem> items;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_list->topLevelItem(i);
        PublishItem item;
        item.kind = KindOfRow(row->text(TUVAListHtmlToTx::colType));
        item.ref = TUVAListHtmlToTx::RefOf(row);
        item.title = screen::ToDoc(row->text(TUVAListHtmlToTx::colTitle));
        if (const TUVAoggetto* obj = m_list->ObjectOf(row))
            item.version = obj->GetRevision();
        item.checked = row->checkState(TUVAListHtmlToTx::colTitle) == Qt::Checked;
        items.push_back(item);
    }
    return items;
}

bool TFftp::CheckConnection(TZuFtpTxRxBar* bar)
{
    // A busy bar refuses silently. An empty password brings a notice and moves the focus to the
    // field; otherwise the bar gets the shown server.
    if (bar->Busy())
        return false;
    if (m_password->text().isEmpty()) {
        Messages().Information("Insert password!");
        m_password->setFocus();
        return false;
    }
    GiveServer(bar);
    return true;
}

void TFftp::Publish()
{
    // Nothing happens without a converter and a document, or when CheckConnection refuses.
    if (!m_conv || !m_conv->LinkedUVAset || !CheckConnection(m_bar))
        return;
    TUVAset& doc = *m_conv->LinkedUVAset;
    EnableButtons(false);
    // A modified document is saved first, if the user agrees and SaveHypertext is set. The file
    // must then exist on disk, or publishing stops with the Interrupted status and the buttons
    // re-enabled.
    if (doc.Modified() && Messages().AskYesNo("Need to save file locally. Can I go?") && SaveHypertext)
        SaveHypertext();
    std::error_code ec;
    if (doc.UVAFileName().empty() || !fs::exists(fs::path(Cp1252ToUtf8(doc.UVAFileName())), ec)) {
        SetStatus(screen::FromDocLines(PublishStatusText(PublishStatus::Interrupted)));
        EnableButtons(true);
        return;
    }
    // Items, plan and outcome are shared between the session function and the completion function.
    // The revision known at the start is captured so the outcome is applied against it.
    auto items = std::make_shared<std::vector<PublishItem>>(ItemsOfList());
    auto plan = std::make_shared<PublishPlan>(PreparePublish(*m_conv, *items, screen::ToPath(m_remote->Directory())));
    auto outcome = std::make_shared<PublishOutcome>();
    const int published = m_publishedRevision;
    SetStatus(QString());
    const bool started = m_bar->Run(
        [plan, outcome](IFtpSession& s, FtpTransferControl& control) {
            FtpPublisher publisher;
            *outcome = publisher.Run(s, *plan, &control);
            return outcome->error;
        },
        [this, items, plan, outcome, published](const FtpResult&) {
            // The document is looked up again when the job ends. If it is gone, nothing is
            // applied.
            TUVAset* docNow = m_conv ? m_conv->LinkedUVAset : nullptr;
            if (!docNow)
                return;
            ApplyPublishOutcome(*docNow, *items, *outcome, plan->revision, published);
            // Check marks and versions are written back to rows by index only when the row count
            // still matches the items sent.
            if (static_cast<std::size_t>(m_list->topLevelItemCount()) == items->size()) {
                for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
                    QTreeWidgetItem* row = m_list->topLevelItem(i);
                    const PublishItem& item = (*items)[static_cast<std::size_t>(i)];
                    row->setCheckState(TUVAListHtmlToTx::colTitle, item.checked ? Qt::Checked : Qt::Unchecked);
                    if (item.version)
                        row->setText(TUVAListHtmlToTx::colVersion, QString::number(*item.version));
                }
            }
            SetStatus(screen::FromDocLines(PublishStatusText(outcome->status)),
                      outcome->status == PublishStatus::Ok ? QString() : screen::FromDocLines(outcome->error.message));
            EnableButtons(true);
            // After a version file has been sent and the bar is idle, the listing is reloaded.
            // OnReload then reads the new revision.
            if (outcome->versionSent && !m_bar->Busy()) {
                // The revision is read again once the listing is back.
                m_revisionAfterReload = true;
                m_remote->Reload();
            }
        },
        true);
    // If Run did not start the job, its completion will not re-enable the buttons, so it is done
    // here.
    if (!started)
        EnableButtons(true);
}

void TFftp::SendFiles()
{
    if (!CheckConnection(m_bar2)) {
        SetStatus(QStringLiteral("Error"));
        return;
    }
    std::vector<std::pair<std::string, std::string>> files;
    const std::string dir = screen::ToPath(m_remote2->Directory());
    // Only selected files are sent; selected folders are skipped. Each remote path is the current
    // remote directory followed by the file name.
    for (const QModelIndex& index : m_local->selectionModel()->selectedRows()) {
        if (m_localModel->isDir(index))
            continue;
        files.push_back({screen::ToPath(m_localModel->filePath(index)), dir + screen::ToPath(m_localModel->fileName(index))});
    }
    EnableButtons(false);
    m_bar2->Run(
        [files](IFtpSession& s, FtpTransferControl&) {
            // Connects first if the session has no connection yet. The first failing connection or
            // upload ends the job with its result, and later files are not sent.
            if (!s.Connected()) {
                if (FtpResult r = s.Connect(); !r.Ok())
                    return r;
            }
            for (const auto& [local, remote] : files) {
                if (FtpResult r = s.Upload(local, remote); !r.Ok())
                    return r;
            }
            return FtpResult::Success();
        },
        [this](const FtpResult& r) {
            EnableButtons(true);
            // An aborted job leaves the "Interrupted by user" status alone. Any other result is
            // shown and the remote listing is reloaded.
            if (r.error == FtpError::Aborted)
                return;
            SetStatus(r.Ok() ? QStringLiteral("Transfer OK") : QStringLiteral("Error"), screen::FromDocLines(r.message));
            m_remote2->Reload();
        });
}

void TFftp::GetFiles()
{
    if (!CheckConnection(m_bar2)) {
        SetStatus(QStringLiteral("Error"));
        return;
    }
    const std::string folder = screen::ToPath(m_localModel->rootPath());
    const std::string dir = screen::ToPath(m_remote2->Directory());
    std::vector<std::pair<std::string, std::string>> files;
    // Only rows whose type column reads "File" are fetched, each into the local tree's current
    // root folder.
    for (QTreeWidgetItem* row : m_remote2->selectedItems()) {
        if (row->text(TZuFTPlistView::colType) != QLatin1String("File"))
            continue;
        const std::string name = screen::ToPath(row->text(TZuFTPlistView::colName));
        // A name from the server never becomes a path outside the local folder.
        const auto local = SafeLocalChild(folder, name);
        // One name that is not a plain file name stops the whole request before anything is
        // transferred, and the buttons stay as they were.
        if (!local) {
            SetStatus(QStringLiteral("Error"), QStringLiteral("Not a plain file name: ") + screen::FromPath(name));
            return;
        }
        files.push_back({dir + name, *local});
    }
    EnableButtons(false);
    // Files are downloaded in selection order, and the first failure ends the job with that
    // result.
    m_bar2->Run(
        [files](IFtpSession& s, FtpTransferControl&) {
            for (const auto& [remote, local] : files) {
                if (FtpResult r = s.Download(remote, local); !r.Ok())
                    return r;
            }
            return FtpResult::Success();
        },
        [this](const FtpResult& r) {
            EnableButtons(true);
            if (r.error == FtpError::Aborted)
                return;
            SetStatus(r.Ok() ? QStringLiteral("Transfer OK") : QStringLiteral("Error"), screen::FromDocLines(r.message));
        });
}

// Offers to save a modified document, then selects the hypertext file alone in the local tree and
// sends it through SendFiles. If the file is missing, the status shows "Error: " and its path.
void TFftp::SendHypertext()
{
    if (!m_conv || !m_conv->LinkedUVAset)
        return;
    TUVAset& doc = *m_conv->LinkedUVAset;
    if (doc.Modified() && Messages().AskYesNo("Need to save file locally. Can I go?") && SaveHypertext)
        SaveHypertext();
    const QString path = screen::FromPath(doc.UVAFileName());
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        SetStatus(QStringLiteral("Error: ") + path);
        return;
    }
    SetLocalFolder(QFileInfo(path).absolutePath());
    m_local->selectionModel()->clearSelection();
    m_local->selectionModel()->select(m_localModel->index(path),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    SendFiles();
}

// Saves the fields first so the stored configuration matches what is used. Then it stops any job
// on the first bar, gives the server to the mode's bar and reconnects, except in configurations
// mode.
void TFftp::ApplySettings()
{
    SaveConfiguration();
    if (m_bar->Busy())
        m_bar->Stop();
    GiveServer(m_mode == kTransferFile ? m_bar2 : m_bar);
    if (m_mode != kConfigurations)
        Connect();
}

void TFftp::ChooseConfiguration(int index)
{
    // Any running job on the first bar is stopped even when the choice is ignored, and the buttons
    // are re-enabled at the end in every case.
    if (m_bar->Busy())
        m_bar->Stop();
    // The old configuration is saved under its index before m_current moves, then the new one is
    // loaded and, outside configurations mode, connected.
    if (!m_guard && index >= 0) {
        SaveConfiguration();
        m_current = index;
        LoadConfiguration();
        if (m_mode != kConfigurations)
            Connect();
    }
    EnableButtons(true);
}

void TFftp::AddConfiguration()
{
    SaveConfiguration();
    // AskText, when set, replaces the input dialog. A cancelled prompt yields no value.
    const auto ask = AskText ? AskText : [this](const std::string& title, const std::string& prompt) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, screen::FromDocLines(title), screen::FromDocLines(prompt), QLineEdit::Normal,
                                                   QString(), &ok);
        return ok ? std::optional<std::string>(screen::ToDoc(text)) : std::nullopt;
    };
    const auto name = ask(kInputTitle, "Inserisci il nome per la nuova configurazione server");
    // A cancelled prompt or an empty name adds nothing.
    if (!name || name->empty())
        return;
    // The stored total, read as 1 when absent, grows by one. The new configuration gets the last
    // chooser index, and its blank fields are written there by the next SaveConfiguration.
    const int stored = Settings().ReadInt(kFtpnetKey, "numConfTot", 1);
    Settings().WriteValue(kFtpnetKey, "numConfTot", std::to_string(stored + 1));
    m_guard = true;
    m_chooser->addItem(screen::FromDocLines(*name));
    m_current = m_chooser->count() - 1;
    m_chooser->setCurrentIndex(m_current);
    m_guard = false;
    FtpConfiguration fresh;
    fresh.name = *name;
    ShowConfiguration(fresh);
    // Marks the blank configuration as loaded so that the next save writes it under its new index.
    m_loaded = true;
}

void TFftp::RenameConfiguration()
{
    SaveConfiguration();
    const auto ask = AskText ? AskText : [this](const std::string& title, const std::string& prompt) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, screen::FromDocLines(title), screen::FromDocLines(prompt), QLineEdit::Normal,
                                                   QString(), &ok);
        return ok ? std::optional<std::string>(screen::ToDoc(text)) : std::nullopt;
    };
    // The current fields are saved before the prompt, so a cancelled rename loses no edits.
    const std::string current = screen::ToDoc(m_chooser->itemText(m_current));
    const auto name = ask(kInputTitle, "Rinomina la configurazione \"" + current + "\":");
    if (!name || name->empty())
        return;
    m_chooser->setItemText(m_current, screen::FromDocLines(*name));
    // The save picks up the new name from the chooser entry. ChooseConfiguration then reloads the
    // same index and reconnects.
    SaveConfiguration();
    ChooseConfiguration(m_current);
}

bool TFftp::CloseAllowed()
{
    // An idle bar allows closing at once. A busy one asks, and on yes stops the job before
    // allowing it.
    if (!m_bar->Busy())
        return true;
    if (!Messages().AskYesNo("Network operation in progress. Abort?"))
        return false;
    m_bar->Stop();
    return true;
}

// A refused close ignores the event, which keeps the dialog open.
void TFftp::closeEvent(QCloseEvent* event)
{
    if (!CloseAllowed()) {
        event->ignore();
        return;
    }
    QuorDialog::closeEvent(event);
}

// Escape and the window's close both end here, so leaving this way saves the configuration and its
// index like the close button.
void TFftp::reject()
{
    if (!CloseAllowed())
        return;
    SaveConfiguration();
    Settings().WriteValue(kFtpnetKey, "NumSelectedConf" + std::to_string(m_mode), std::to_string(m_current));
    QuorDialog::reject();
}

} // namespace quor
