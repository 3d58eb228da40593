/*
 * A dialog that publishes the current hypertext to a server through server extensions, gets one
 * back, changes the account password and edits the named server configurations kept in the
 * settings under kQuornetKey. The constructor builds three pages and one TQuor3TxRxBar strip whose
 * communication object every command uses. The strip, the section combo and the list are linked to
 * each other, so the strip's busy state turns the controls off and their status text lands in the
 * info label. Setup must run before the dialog is shown; on show, the chooser is filled from the
 * settings and the selected configuration is loaded into the fields and given to the engine.
 * Publish, Get and ChangePassword each run a call that returns a status when it ends, and a
 * QPointer guards against the dialog being destroyed while it waits.
 */
#include "gui/network/TFrete.h"

#include "core/base/Cp1252.h"
#include "core/base/IMessages.h"
#include "core/network/Quor3Protocol.h"
#include "core/network/Quor3Url.h"
#include "core/network/TQuor3Comm.h"
#include "gui/base/ScreenText.h"
#include "gui/network/TQuor3ComboBox.h"
#include "gui/network/TQuor3ListView.h"
#include "gui/network/TQuor3TxRxBar.h"
#include "gui/shell/AppSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace quor {

namespace {

namespace fs = std::filesystem;

// Title of the input boxes that ask for a configuration's name in AddConfiguration and
// RenameConfiguration.
constexpr const char* kInputTitle = "Pubblicazione in rete tramite estensioni server";

// Password fields show "#" for each character.
void HideAsHashes(QLineEdit* field)
{
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));
}

} // namespace

TFrete::TFrete(QWidget* parent) : QuorDialog(parent)
{
    setObjectName(QStringLiteral("Frete"));
    setWindowTitle(QStringLiteral("Publish in internet/intranet (with server extensions)"));
    resize(560, 460);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Password:"), this));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("EPassword"));
    // The login password is limited to 79 characters; new passwords on page 1 are limited to 16.
    m_password->setMaxLength(79);
    HideAsHashes(m_password);
    top->addWidget(m_password);
    top->addWidget(new QLabel(QStringLiteral("Configuration:"), this));
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(QStringLiteral("CBConf"));
    top->addWidget(m_chooser, 1);
    layout->addLayout(top);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    // The tab order main, password, settings gives indices 0, 1, 2, which Setup and the
    // currentChanged handler below rely on.
    auto* main = new QWidget(m_pages);
    auto* password = new QWidget(m_pages);
    auto* settings = new QWidget(m_pages);
    m_pages->addTab(main, QStringLiteral("Publish"));
    m_pages->addTab(password, QStringLiteral("Change password"));
    m_pages->addTab(settings, QStringLiteral("Settings"));
    layout->addWidget(m_pages, 1);

    // Created before the pages, but added to the layout last, below the Close row.
    m_bar = new TQuor3TxRxBar(this);
    BuildMainPage(main);
    BuildPasswordPage(password);
    BuildSettingsPage(settings);

    auto* bottom = new QHBoxLayout;
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("BClose"));
    bottom->addWidget(m_close);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("LInfo"));
    m_info->setWordWrap(true);
    bottom->addWidget(m_info, 1);
    layout->addLayout(bottom);
    layout->addWidget(m_bar);

    // The links go both ways: the strip knows the combo and the list, and they know the strip. Its
    // busy callback and their status callbacks lead back to EnableControls and SetInfo.
    m_bar->LinkedQuorCombo = m_sections;
    m_bar->LinkedQuorList = m_list;
    m_bar->OnBusy = [this](bool busy) { EnableControls(!busy); };
    m_bar->OnStopClick = [this] { SetInfo(QStringLiteral("Interrupted by user")); };
    m_sections->LinkedQuorBar = m_bar;
    m_sections->LinkedQuorList = m_list;
    m_sections->OnStatus = [this](const QString& text) { SetInfo(text); };
    m_list->LinkedQuorBar = m_bar;
    m_list->SetReadOnly(false);
    m_list->OnStatus = [this](const QString& text) { SetInfo(text); };

    connect(m_close, &QPushButton::clicked, this, &TFrete::close);
    connect(m_chooser, &QComboBox::currentIndexChanged, this, &TFrete::ChooseConfiguration);
    // Page 2 is Settings, the only page where the top password field is turned off, as Setup does
    // for kSettings.
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this](int page) { m_password->setEnabled(page != 2); });
    // Single shot, and Apply restarts it each time, so several applies within 150 ms give a single
    // RefreshSections.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(150);
    connect(&m_refreshTimer, &QTimer::timeout, this, &TFrete::RefreshSections);
    FinishCreation();
}

// The strip goes after the pages' controls: nothing it reports may reach them.
TFrete::~TFrete()
{
    // The timer is stopped and every callback into the dialog is cleared before the engine is
    // detached, so the strip can no longer call into a half-destroyed dialog.
    m_refreshTimer.stop();
    m_bar->OnBusy = nullptr;
    m_bar->OnStopClick = nullptr;
    m_sections->OnStatus = nullptr;
    m_list->OnStatus = nullptr;
    m_bar->Comm().Detach();
}

void TFrete::BuildMainPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    m_currentLabel = new QLabel(page);
    m_currentLabel->setObjectName(QStringLiteral("LCurrent"));
    v->addWidget(m_currentLabel);
    m_sections = new TQuor3ComboBox(page);
    v->addWidget(m_sections);
    m_list = new TQuor3ListView(page);
    v->addWidget(m_list, 1);
    m_address = new QLabel(page);
    m_address->setObjectName(QStringLiteral("LAddress"));
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(m_address);
    auto* buttons = new QHBoxLayout;
    m_publish = new QPushButton(QStringLiteral("Publish"), page);
    m_publish->setObjectName(QStringLiteral("BPublish"));
    m_edit = new QPushButton(QStringLiteral("Edit..."), page);
    m_edit->setObjectName(QStringLiteral("BEdit"));
    m_save = new QPushButton(QStringLiteral("Save..."), page);
    m_save->setObjectName(QStringLiteral("BSave"));
    // Each button passes its index, 0 to 2, to the list as the view style.
    const char* styles[] = {"Large icons", "Small icons", "List"};
    for (int style = 0; style < 3; ++style) {
        auto* b = new QPushButton(QString::fromLatin1(styles[style]), page);
        b->setObjectName(QStringLiteral("BView%1").arg(style));
        connect(b, &QPushButton::clicked, this, [this, style] { m_list->SetViewStyle(style); });
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_publish);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_save);
    v->addLayout(buttons);
    connect(m_publish, &QPushButton::clicked, this, &TFrete::Publish);
    // Edit and Save both download the selected hypertext. Edit also opens it and closes the
    // dialog.
    connect(m_edit, &QPushButton::clicked, this, [this] { Get(true); });
    connect(m_save, &QPushButton::clicked, this, [this] { Get(false); });
}

void TFrete::BuildPasswordPage(QWidget* page)
{
    auto* form = new QFormLayout(page);
    m_newPassword = new QLineEdit(page);
    m_newPassword->setObjectName(QStringLiteral("ENewPassword"));
    m_newPassword->setMaxLength(16);
    HideAsHashes(m_newPassword);
    m_repeatPassword = new QLineEdit(page);
    m_repeatPassword->setObjectName(QStringLiteral("ERepeatPassword"));
    m_repeatPassword->setMaxLength(16);
    HideAsHashes(m_repeatPassword);
    m_change = new QPushButton(QStringLiteral("Change password"), page);
    m_change->setObjectName(QStringLiteral("BChange"));
    form->addRow(QStringLiteral("New password:"), m_newPassword);
    form->addRow(QStringLiteral("Repeat it:"), m_repeatPassword);
    form->addRow(QString(), m_change);
    connect(m_change, &QPushButton::clicked, this, &TFrete::ChangePassword);
}

void TFrete::BuildSettingsPage(QWidget* page)
{
    auto* form = new QFormLayout(page);
    // Makes a named line edit and adds it as one captioned row of the form.
    const auto line = [&](const char* name, const char* caption) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromLatin1(caption), e);
        return e;
    };
    m_server = line("EServer", "Server:");
    m_port = new QSpinBox(page);
    m_port->setObjectName(QStringLiteral("EPort"));
    // A spin box always holds a value, so port and timeout can never be empty; they can only lie
    // inside these ranges.
    m_port->setRange(1, 65535);
    form->addRow(QStringLiteral("Port:"), m_port);
    m_timeout = new QSpinBox(page);
    m_timeout->setObjectName(QStringLiteral("ETimeout"));
    m_timeout->setRange(1, 3600);
    form->addRow(QStringLiteral("Timeout (s):"), m_timeout);
    m_user = line("EUser", "User:");
    m_uploadFolder = line("EUploadFolder", "Server extensions folder:");
    m_templateFolder = line("ETemplateFolder", "Template folder:");
    m_uploadProgram = line("EUploadProgram", "Upload program:");
    m_viewerProgram = line("EViewerProgram", "Viewer program:");
    m_https = new QCheckBox(QStringLiteral("Secure connection (HTTPS)"), page);
    m_https->setObjectName(QStringLiteral("CBHttps"));
    form->addRow(QString(), m_https);
    m_caFile = line("ECaFile", "Trusted certificates file:");
    auto* buttons = new QHBoxLayout;
    m_new = new QPushButton(QStringLiteral("New"), page);
    m_rename = new QPushButton(QStringLiteral("Rename"), page);
    m_apply = new QPushButton(QStringLiteral("Apply settings"), page);
    m_apply->setObjectName(QStringLiteral("BApply"));
    buttons->addWidget(m_new);
    buttons->addWidget(m_rename);
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    form->addRow(buttons);
    connect(m_new, &QPushButton::clicked, this, &TFrete::AddConfiguration);
    connect(m_rename, &QPushButton::clicked, this, &TFrete::RenameConfiguration);
    connect(m_apply, &QPushButton::clicked, this, &TFrete::ApplySettings);
}

ISettingsStore& TFrete::Settings() const { return AppSettings(); }

// No null check here, so every command returns early while m_messages is null before it can reach
// this.
IMessages& TFrete::Messages() const { return *m_messages; }

void TFrete::Setup(int mode, const std::string& file, const std::string& title, int version, IMessages* messages)
{
    m_mode = mode;
    m_file = file;
    m_title = title;
    m_version = version;
    m_messages = messages;
    m_list->Messages = messages;
    m_bar->Comm().SetMessages(messages);
    // In kGet mode Edit and Save take the place of Publish, and the first tab is renamed to match.
    const bool get = mode == kGet;
    setWindowTitle(get ? QStringLiteral("Get hypertext from the net")
                       : QStringLiteral("Publish in internet/intranet (with server extensions)"));
    m_pages->setTabText(0, get ? QStringLiteral("Get") : QStringLiteral("Publish"));
    m_publish->setVisible(!get);
    m_edit->setVisible(get);
    m_save->setVisible(get);
    // kPassword opens page 1, kSettings opens page 2, and every other mode opens page 0.
    m_pages->setCurrentIndex(mode == kPassword ? 1 : mode == kSettings ? 2 : 0);
    m_password->setEnabled(mode != kSettings);
}

// --- configurations ---

void TFrete::FillChooser()
{
    // The guard keeps the signals from clear, addItem and setCurrentIndex away from
    // ChooseConfiguration, which would otherwise save and load partway through filling.
    m_guard = true;
    m_chooser->clear();
    const int count = QuornetConfigurationCount(Settings());
    for (int i = 0; i < count; ++i)
        m_chooser->addItem(screen::FromDoc(ReadQuornetConfiguration(Settings(), i).name));
    // Keeps the stored selection inside the list. With 3 configurations a stored 7 becomes 2; with
    // none, max gives 0 and the index is 0.
    m_current = std::clamp(Settings().ReadInt(kQuornetKey, "numSelectedConf", 0), 0, std::max(0, count - 1));
    m_chooser->setCurrentIndex(m_current);
    m_guard = false;
}

QuornetConfiguration TFrete::ShownConfiguration() const
{
    // Starts from the stored copy, so the fields this dialog does not show, such as getFolder,
    // keep their saved values. The name comes from the chooser's text.
    QuornetConfiguration c = ReadQuornetConfiguration(Settings(), m_current);
    c.name = screen::ToDoc(m_chooser->currentText());
    c.server = screen::ToDoc(m_server->text().trimmed());
    c.port = m_port->value();
    c.timeout = m_timeout->value();
    c.user = screen::ToDoc(m_user->text().trimmed());
    c.uploadFolder = screen::ToDoc(m_uploadFolder->text().trimmed());
    c.templateFolder = screen::ToDoc(m_templateFolder->text().trimmed());
    c.uploadProgram = screen::ToDoc(m_uploadProgram->text().trimmed());
    c.viewerProgram = screen::ToDoc(m_viewerProgram->text().trimmed());
    c.https = m_https->isChecked();
    c.caFile = screen::ToPath(m_caFile->text().trimmed());
    // When no section is selected (index -1), the stored section stays as it was.
    if (m_sections->currentIndex() >= 0)
        c.section = m_sections->currentIndex();
    return c;
}

void TFrete::ShowConfiguration(const QuornetConfiguration& c)
{
    // Neither the name nor the section is shown here; the chooser and the section combo hold
    // those.
    m_server->setText(screen::FromDoc(c.server));
    m_port->setValue(c.port);
    m_timeout->setValue(c.timeout);
    m_user->setText(screen::FromDoc(c.user));
    m_uploadFolder->setText(screen::FromDoc(c.uploadFolder));
    m_templateFolder->setText(screen::FromDoc(c.templateFolder));
    m_uploadProgram->setText(screen::FromDoc(c.uploadProgram));
    m_viewerProgram->setText(screen::FromDoc(c.viewerProgram));
    m_https->setChecked(c.https);
    m_caFile->setText(screen::FromPath(c.caFile));
}

void TFrete::LoadConfiguration()
{
    // The fields are shown first because Apply reads them back through ShownConfiguration.
    ShowConfiguration(ReadQuornetConfiguration(Settings(), m_current));
    Apply();
}

void TFrete::SaveConfiguration()
{
    // With no configurations there is no slot to write. Otherwise both slot m_current and the
    // selected index are written.
    if (m_chooser->count() == 0)
        return;
    WriteQuornetConfiguration(Settings(), m_current, ShownConfiguration());
    Settings().WriteValue(kQuornetKey, "numSelectedConf", std::to_string(m_current));
}

// The engine takes the shown configuration; the sections come 150 ms later.
void TFrete::Apply()
{
    const QuornetConfiguration c = ShownConfiguration();
    ApplyQuornetConfiguration(m_bar->Comm(), c);
    m_bar->Comm().SetTimeout(c.timeout);
    // The section list is refreshed only after the timer fires; see RefreshSections.
    m_refreshTimer.start();
}

void TFrete::RefreshSections()
{
    // Skipped while an operation runs, and for the user "unknown". It selects the section stored
    // for m_current, not the one being shown.
    if (m_bar->Busy())
        return;
    const QuornetConfiguration c = ShownConfiguration();
    if (c.user == "unknown")
        return;
    m_sections->Refresh(ReadQuornetConfiguration(Settings(), m_current).section);
}

void TFrete::ChooseConfiguration(int index)
{
    // Index -1 comes from clearing the chooser, and the guard blocks changes made by the code
    // itself.
    if (m_guard || index < 0)
        return;
    // While busy the chooser goes back to m_current, with the guard set so the change does not
    // come back here.
    if (m_bar->Busy()) {
        m_guard = true;
        m_chooser->setCurrentIndex(m_current);
        m_guard = false;
        return;
    }
    // Saving has to happen before m_current moves, or the old fields would be written into the
    // newly chosen slot.
    SaveConfiguration();
    m_current = index;
    Settings().WriteValue(kQuornetKey, "numSelectedConf", std::to_string(m_current));
    // The sections and the list belong to the previous server, so they are emptied before the new
    // configuration loads.
    m_sections->clear();
    m_list->clear();
    LoadConfiguration();
}

void TFrete::ApplySettings()
{
    SaveConfiguration();
    Apply();
}

void TFrete::AddConfiguration()
{
    // The current fields are saved first, even if the name is later cancelled.
    SaveConfiguration();
    // Unless AskText is set, a Qt input box with an empty default is used; cancelling gives
    // nullopt.
    const auto ask = AskText ? AskText : [this](const std::string& title, const std::string& prompt) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, screen::FromDoc(title), screen::FromDoc(prompt),
                                                   QLineEdit::Normal, QString(), &ok);
        return ok ? std::optional<std::string>(screen::ToDoc(text)) : std::nullopt;
    };
    const auto name = ask(kInputTitle, "Inserisci il nome per la nuova configurazione");
    if (!name || name->empty())
        return;
    // The new configuration is appended at index n, the old count. With 3 stored it goes to slot 3
    // and numConfTot becomes 4.
    const int n = QuornetConfigurationCount(Settings());
    QuornetConfiguration fresh;
    fresh.name = *name;
    WriteQuornetConfiguration(Settings(), n, fresh);
    Settings().WriteValue(kQuornetKey, "numConfTot", std::to_string(n + 1));
    // m_current is set before the index changes, under the guard, so ChooseConfiguration cannot
    // save the old fields into the new slot.
    m_guard = true;
    m_chooser->addItem(screen::FromDoc(*name));
    m_current = n;
    m_chooser->setCurrentIndex(n);
    m_guard = false;
    Settings().WriteValue(kQuornetKey, "numSelectedConf", std::to_string(n));
    LoadConfiguration();
}

void TFrete::RenameConfiguration()
{
    if (m_chooser->count() == 0)
        return;
    // This default input box starts with the current name.
    const auto ask = AskText ? AskText : [this](const std::string& title, const std::string& prompt) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, screen::FromDoc(title), screen::FromDoc(prompt),
                                                   QLineEdit::Normal, m_chooser->currentText(), &ok);
        return ok ? std::optional<std::string>(screen::ToDoc(text)) : std::nullopt;
    };
    const auto name =
        ask(kInputTitle, "Rinomina la configurazione \"" + screen::ToDoc(m_chooser->currentText()) + "\":");
    if (!name || name->empty())
        return;
    // The rename only lasts because ShownConfiguration takes the name from the chooser's current
    // text, which SaveConfiguration then writes to slot m_current.
    m_chooser->setItemText(m_current, screen::FromDoc(*name));
    SaveConfiguration();
}

// --- showing and closing ---

void TFrete::showEvent(QShowEvent* event)
{
    QuorDialog::showEvent(event);
    // A store with no configurations is given the defaults before the chooser is filled.
    if (Settings().ReadInt(kQuornetKey, "numConfTot", 0) <= 0)
        WriteDefaultNetworkConfigurations(Settings());
    std::error_code ec;
    // An empty path, or a file whose size cannot be read, shows as 0 bytes; the error code keeps
    // file_size from throwing.
    const auto size = m_file.empty() ? 0 : fs::file_size(m_file, ec);
    m_currentLabel->setText(QStringLiteral("Current hypertext:") + screen::FromPath(fs::path(m_file).filename().string()) +
                            QStringLiteral(" (") + QString::number(ec ? 0 : size) + QStringLiteral(" bytes)"));
    SetInfo(QStringLiteral("Waiting for user rights from server."));
    FillChooser();
    LoadConfiguration();
}

bool TFrete::CloseAllowed()
{
    // With an operation running, closing needs a yes from the user and then stops the strip.
    // Without a message sink the close is refused.
    if (m_bar->Busy()) {
        if (!m_messages || !m_messages->AskYesNo("Network operation in progress. Abort?"))
            return false;
        m_bar->Stop();
    }
    m_refreshTimer.stop();
    SaveConfiguration();
    return true;
}

void TFrete::closeEvent(QCloseEvent* event)
{
    // Closing the window and reject (for example Escape) both go through CloseAllowed, so each way
    // out saves the configuration.
    if (!CloseAllowed()) {
        event->ignore();
        return;
    }
    QuorDialog::closeEvent(event);
}

void TFrete::reject()
{
    if (CloseAllowed())
        QuorDialog::reject();
}

// --- state shown ---

QString TFrete::InfoText() const { return m_info->text(); }
QString TFrete::AddressText() const { return m_address->text(); }
QString TFrete::CurrentText() const { return m_currentLabel->text(); }

void TFrete::SetInfo(const QString& text) { m_info->setText(text); }

void TFrete::EnableControls(bool on)
{
    // Close and the chooser are in this list too, so while busy the dialog can't be closed from
    // its button and the configuration can't be switched.
    for (QWidget* w : std::initializer_list<QWidget*>{m_publish, m_edit, m_save, m_change, m_new, m_rename, m_apply,
                                                      m_close, m_chooser, m_sections, m_list})
        w->setEnabled(on);
}

bool TFrete::TakePassword(const char* missing)
{
    const auto password = screen::ToDocExact(m_password->text());
    if (m_password->text().isEmpty()) {
        Messages().Warning(missing);
        return false;
    }
    if (!password) {
        Messages().Warning("The password holds a character that cannot be sent; it was not used.");
        return false;
    }
    m_bar->Comm().SetPass(*password);
    return true;
}

// --- commands ---

void TFrete::Publish()
{
    if (!m_messages || m_bar->Busy())
        return;
    if (!TakePassword("Insert password!"))
        return;
    // Saving happens only when the text is modified, the user agrees and a handler is set; a "no"
    // still publishes the copy on disk.
    if (HypertextModified && HypertextModified() && Messages().AskYesNo("Need to save file locally. Can I go?") &&
        SaveHypertext)
        SaveHypertext();
    std::error_code ec;
    // A missing or unknown file ends the command with nothing shown.
    if (m_file.empty() || !fs::exists(m_file, ec))
        return;
    // The shared pointer keeps the engine alive through the call even if the dialog goes away
    // meanwhile.
    const std::shared_ptr<TQuor3Comm> comm = m_bar->SharedComm();
    QPointer<TFrete> self(this);
    const int status = comm->Publish(m_file, m_title, m_version);
    if (!self || !isVisible())
        return;   // closed while waiting: nothing more to show
    if (status == TQuor3Comm::kDone || status == TQuor3Comm::kAborted) {
        const QString outcome = screen::FromDoc(comm->Message());
        // Reload can also let the dialog go, so self is checked again before the info is set.
        m_list->Reload();
        if (!self)
            return;
        SetInfo(outcome);
        if (status == TQuor3Comm::kDone)
            Messages().Information("Hypertext published.");
    } else if (status == TQuor3Comm::kNoSection) {
        // kNoSection means the stored section was not usable, so the sections are read again
        // before the warning.
        RefreshSections();
        if (!self)
            return;
        Messages().Warning("Problems to reach server.");
    } else {
        SetInfo(screen::FromDoc(comm->Message()));
        Messages().Warning(comm->Message());
    }
    // The shown address is the section URL followed by the redirect name built from the file's
    // name.
    if (self)
        m_address->setText(screen::FromDoc(comm->SectionURL() +
                                           Quor3RedirectName(screen::ToDoc(screen::FromPath(fs::path(m_file).filename().string())))));
}

void TFrete::Get(bool edit)
{
    if (!m_messages)
        return;
    // Unlike Publish, a busy Get warns instead of returning with nothing shown.
    if (m_bar->Busy()) {
        Messages().Warning("Operation in progress, please wait...");
        return;
    }
    const std::vector<std::string> names = m_list->SelectedNames();
    if (names.empty()) {
        Messages().Warning("No hypertext selected");
        return;
    }
    // Only the first selected name is fetched, and it must pass IsPlainQuor3Name before it is used
    // as a local file name.
    const std::string& name = names.front();
    if (!IsPlainQuor3Name(name)) {
        Messages().Warning("The hypertext's name cannot be a local file name: " + name);
        return;
    }
    // Only Edit asks to save first; Save stores a copy and does not open anything.
    if (edit && HypertextModified && HypertextModified() &&
        Messages().AskYesNo("Need to save file locally. Can I go?") && SaveHypertext)
        SaveHypertext();
    QuornetConfiguration c = ReadQuornetConfiguration(Settings(), m_current);
    // Unless ChooseFolder is set, a folder picker opens at the last getFolder; an empty answer
    // counts as cancel.
    const auto choose = ChooseFolder ? ChooseFolder : [this](const std::string& start) {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Chose where to save the hypertext"),
                                                                 screen::FromPath(start));
        return folder.isEmpty() ? std::nullopt : std::optional<std::string>(screen::ToPath(folder));
    };
    const auto folder = choose(c.getFolder);
    if (!folder)
        return;
    // The chosen folder is stored before the download, so the next Get starts there even if this
    // one fails.
    c.getFolder = *folder;
    WriteQuornetConfiguration(Settings(), m_current, c);
    const std::string target = (fs::path(*folder) / screen::ToPath(screen::FromDoc(name))).string();
    const std::shared_ptr<TQuor3Comm> comm = m_bar->SharedComm();
    QPointer<TFrete> self(this);
    const int status = comm->GetFile(comm->SectionURL() + EscapeQuor3Name(name), target);
    if (!self)
        return;
    SetInfo(screen::FromDoc(comm->Message()));
    if (status != TQuor3Comm::kDone) {
        // An abort came from the user, so only the info label reports it.
        if (status != TQuor3Comm::kAborted)
            Messages().Warning(comm->Message());
        return;
    }
    // On success Edit opens the downloaded copy and then closes the dialog with accept; Save
    // leaves the dialog open.
    if (edit) {
        if (OpenHypertext)
            OpenHypertext(target);
        if (self)
            accept();
    }
}

void TFrete::ChangePassword()
{
    if (!m_messages || m_bar->Busy())
        return;
    if (!TakePassword("Insert password!"))
        return;
    const QString fresh = m_newPassword->text();
    // At least 5 characters: "abcd" is refused and "abcde" passes.
    if (fresh.size() <= 4) {
        Messages().Warning("Too short!");
        return;
    }
    if (fresh != m_repeatPassword->text()) {
        Messages().Warning("There's something wrong: the two passwords\rare different! Please check and retry.");
        return;
    }
    // Compared with the current password as typed, before either is converted.
    if (fresh == m_password->text()) {
        Messages().Warning("New password is the same than older one!\r Please check and retry.");
        return;
    }
    const auto bytes = screen::ToDocExact(fresh);
    if (!bytes) {
        Messages().Warning("The new password holds a character that cannot be sent; it was not changed.");
        return;
    }
    const std::shared_ptr<TQuor3Comm> comm = m_bar->SharedComm();
    QPointer<TFrete> self(this);
    const int status = comm->ChangePassword(*bytes);
    if (!self)
        return;
    if (status == TQuor3Comm::kDone) {
        // From now on the new password is the one that works.
        m_password->setText(fresh);
        m_newPassword->clear();
        m_repeatPassword->clear();
        SetInfo(QStringLiteral("Password changed."));
    } else {
        // The info label gets the short text; the error box adds the engine's message.
        SetInfo(QStringLiteral("Problems while changing password."));
        Messages().Error("Problems while changing password.\n" + comm->Message());
    }
}

} // namespace quor
