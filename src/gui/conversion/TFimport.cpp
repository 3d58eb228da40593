#include "gui/conversion/TFimport.h"

#include "core/base/IMessages.h"
#include "core/conversion/htmlimport/HtmlImporter.h"
#include "core/model/TUVAset.h"
#include "core/model/pictures/PictureStore.h"
#include "gui/shell/AppSettings.h"
#include "gui/shell/LocalizedWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace quor {

QUOR_REGISTER_LOCALIZED_WINDOW(TFimport, QStringLiteral("Fimport"));

namespace {

struct FormatEntry {
    int code;
    const char* text;
    const char* extensions;   // to choose a format from a file name
};

// In the order of the chooser; only HTML has a reader yet.
constexpr FormatEntry kFormats[] = {
    {TFimport::kHtml, "HTML", "*.htm;*.html;"},
    {TFimport::kRtfPages, "RTF (Word, Word Perfect, Publisher, ...): more pages", "*.rtf;"},
    {TFimport::kRtfFiles, "RTF (Word, Word Perfect, Publisher, ...): a page per file", "*.rtf;"},
    {TFimport::kText, "ASCII (Blocco note,...)", "*.txt;*.asc;*.pas;*.c;*.cpp;*.ini;*.h;*.inc;*.dpr;"},
};

bool Available(int code) { return code == TFimport::kHtml; }

std::string Key(int format) { return "imp\\" + std::to_string(format); }

// The options of the other readers, kept as read so that storing does not lose them.
constexpr const char* kOtherNames[] = {"allToGif", "summary", "comune", "numParPerPag", "titLevel"};

QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

TFimport::TFimport(QWidget* parent) : QuorDialog(parent)
{
    // Designed texts; the localisation text replaces them below.
    setObjectName(QStringLiteral("Fimport"));
    setWindowTitle(QStringLiteral("Importazione"));

    auto* formatLabel = new QLabel(QStringLiteral("Scegli formato:"), this);
    formatLabel->setObjectName(QStringLiteral("LFormat"));
    m_formats = new QComboBox(this);
    m_formats->setObjectName(QStringLiteral("CBFormat"));
    auto* model = qobject_cast<QStandardItemModel*>(m_formats->model());
    for (const FormatEntry& f : kFormats) {
        m_formats->addItem(QString::fromLatin1(f.text), f.code);
        if (!Available(f.code) && model)
            model->item(m_formats->count() - 1)->setEnabled(false);
    }
    formatLabel->setBuddy(m_formats);

    auto* folderLabel = new QLabel(QStringLiteral("Directory:"), this);
    folderLabel->setObjectName(QStringLiteral("LDirectory"));
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("EDirectory"));
    folderLabel->setBuddy(m_folder);
    auto* parentButton = new QPushButton(QStringLiteral("Directory precedente"), this);
    parentButton->setObjectName(QStringLiteral("BParent"));
    auto* reload = new QPushButton(QStringLiteral("Reload"), this);
    reload->setObjectName(QStringLiteral("BReload"));
    m_browser = new QListWidget(this);
    m_browser->setObjectName(QStringLiteral("FileListBox"));
    m_browser->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* add = new QPushButton(QStringLiteral(">>"), this);
    add->setObjectName(QStringLiteral("BAdd"));
    auto* remove = new QPushButton(QStringLiteral("<<"), this);
    remove->setObjectName(QStringLiteral("BRemove"));
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("FilesScelti"));
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->installEventFilter(this);

    m_follow = new QGroupBox(QStringLiteral("Importa seguendo automaticamente i collegamenti"), this);
    m_follow->setObjectName(QStringLiteral("GBFollow"));
    m_follow->setCheckable(true);
    m_follow->setChecked(false);
    auto* startLabel = new QLabel(QStringLiteral("Parti da:"), m_follow);
    startLabel->setObjectName(QStringLiteral("LStart"));
    m_start = new QLineEdit(m_follow);
    m_start->setObjectName(QStringLiteral("EStart"));
    startLabel->setBuddy(m_start);
    auto* chooseStart = new QPushButton(QStringLiteral("..."), m_follow);
    chooseStart->setObjectName(QStringLiteral("BStart"));
    auto* levelsLabel = new QLabel(QStringLiteral("Esamina n\xB0"), m_follow);
    levelsLabel->setObjectName(QStringLiteral("LLevels"));
    m_levels = new QSpinBox(m_follow);
    m_levels->setObjectName(QStringLiteral("SELevels"));
    m_levels->setRange(0, htmlimport::HtmlImportOptions::kMaxLevels);
    m_levels->setValue(2);
    levelsLabel->setBuddy(m_levels);
    auto* determine = new QPushButton(QStringLiteral("Determina lista"), m_follow);
    determine->setObjectName(QStringLiteral("BDetermine"));
    auto* listLabel = new QLabel(QStringLiteral("Le pagine importate saranno:"), m_follow);
    listLabel->setObjectName(QStringLiteral("LSiteList"));
    m_siteCount = new QLabel(m_follow);
    m_siteCount->setObjectName(QStringLiteral("LSiteCount"));
    m_siteList = new QListWidget(m_follow);
    m_siteList->setObjectName(QStringLiteral("SiteList"));
    m_siteList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_siteList->installEventFilter(this);

    auto* colourLabel = new QLabel(QStringLiteral("Colore sfondo:"), this);
    colourLabel->setObjectName(QStringLiteral("LColour"));
    m_colourButton = new QPushButton(this);
    m_colourButton->setObjectName(QStringLiteral("BColour"));
    m_colourButton->setFixedWidth(48);
    colourLabel->setBuddy(m_colourButton);
    // The background picture needs the picture chooser; not offered yet.
    m_useImage = new QCheckBox(QStringLiteral("Usa immagine come sfondo"), this);
    m_useImage->setObjectName(QStringLiteral("CBUseImage"));
    m_useImage->setEnabled(false);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setVisible(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LStatus"));

    m_import = new QPushButton(QStringLiteral("&Importa"), this);
    m_import->setObjectName(QStringLiteral("BImport"));
    m_import->setDefault(true);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("BStop"));
    m_stop->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("A&nnulla"), this);
    m_cancel->setObjectName(QStringLiteral("BCancel"));

    connect(m_formats, &QComboBox::currentIndexChanged, this, &TFimport::FormatChanged);
    connect(m_folder, &QLineEdit::editingFinished, this, &TFimport::ReloadBrowser);
    connect(reload, &QPushButton::clicked, this, &TFimport::ReloadBrowser);
    connect(parentButton, &QPushButton::clicked, this, [this] {
        QDir dir(m_folder->text());
        if (dir.cdUp())
            SetFolder(dir.absolutePath().toStdString());
    });
    connect(m_browser, &QListWidget::itemDoubleClicked, this, &TFimport::AddSelected);
    connect(add, &QPushButton::clicked, this, &TFimport::AddSelected);
    connect(remove, &QPushButton::clicked, this, &TFimport::RemoveSelected);
    connect(m_follow, &QGroupBox::toggled, this, [this](bool on) {
        if (on && m_start->text().isEmpty())
            m_start->setText(WithSlash(m_folder->text()));
    });
    connect(chooseStart, &QPushButton::clicked, this, &TFimport::ChooseStart);
    connect(determine, &QPushButton::clicked, this, &TFimport::DetermineList);
    connect(m_colourButton, &QPushButton::clicked, this, &TFimport::ChooseColour);
    connect(m_import, &QPushButton::clicked, this, &TFimport::RunImport);
    connect(m_stop, &QPushButton::clicked, this, &TFimport::Stop);
    connect(m_cancel, &QPushButton::clicked, this, &TFimport::reject);

    // Layout.
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(formatLabel);
    formatRow->addWidget(m_formats, 1);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(parentButton);
    folderRow->addWidget(reload);
    auto* moveButtons = new QVBoxLayout;
    moveButtons->addStretch(1);
    moveButtons->addWidget(add);
    moveButtons->addWidget(remove);
    moveButtons->addStretch(1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_browser, 1);
    lists->addLayout(moveButtons);
    lists->addWidget(m_files, 1);

    auto* startRow = new QHBoxLayout;
    startRow->addWidget(startLabel);
    startRow->addWidget(m_start, 1);
    startRow->addWidget(chooseStart);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(levelsLabel);
    levelRow->addWidget(m_levels);
    levelRow->addStretch(1);
    levelRow->addWidget(determine);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(listLabel);
    listRow->addWidget(m_siteCount);
    listRow->addStretch(1);
    auto* followLayout = new QVBoxLayout(m_follow);
    followLayout->addLayout(startRow);
    followLayout->addLayout(levelRow);
    followLayout->addLayout(listRow);
    followLayout->addWidget(m_siteList);

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(m_colourButton);
    colourRow->addSpacing(16);
    colourRow->addWidget(m_useImage);
    colourRow->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_import);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formatRow);
    layout->addLayout(folderRow);
    layout->addLayout(lists, 1);
    layout->addWidget(m_follow, 1);
    layout->addLayout(colourRow);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    SetBackgroundColour(0xFFFFFF);
    FinishCreation();
    LoadSettings(kHtml);
}

TFimport::~TFimport()
{
    StoreSettings(m_format);
}

void TFimport::Setup(TUVAset* doc, IMessages* messages)
{
    m_doc = doc;
    m_messages = messages;
}

int TFimport::CurrentFormat() const
{
    return m_format;
}

std::string TFimport::Folder() const
{
    return WithSlash(m_folder->text()).toStdString();
}

void TFimport::SetFolder(const std::string& folder)
{
    m_folder->setText(WithSlash(QString::fromStdString(folder)));
    ReloadBrowser();
}

void TFimport::LoadSettings(int format)
{
    const ISettingsStore& store = AppSettings();
    const std::string key = Key(format);
    std::string folder = store.ReadValue(key, "impPathInWindow");
    // The stored folder may be gone or come from another system; the home
    // folder stands in for it.
    if (folder.empty() || !QFileInfo(QString::fromStdString(folder)).isDir())
        folder = QDir::homePath().toStdString();
    m_otherOptions.clear();
    for (const char* name : kOtherNames)
        m_otherOptions[name] = store.ReadValue(key, name);
    if (m_otherOptions["numParPerPag"].empty())
        m_otherOptions["numParPerPag"] = "100";
    if (m_otherOptions["titLevel"].empty())
        m_otherOptions["titLevel"] = "4";
    SetFolder(folder);
}

void TFimport::StoreSettings(int format) const
{
    ISettingsStore& store = AppSettings();
    const std::string key = Key(format);
    store.WriteValue(key, "impPathInWindow", Folder());
    for (const auto& [name, value] : m_otherOptions) {
        const bool flag = name != "numParPerPag" && name != "titLevel";
        store.WriteValue(key, name, flag ? (value == "1" ? "1" : "0") : value);
    }
}

void TFimport::FormatChanged(int index)
{
    const int code = m_formats->itemData(index).toInt();
    if (code == m_format)
        return;
    StoreSettings(m_format);
    m_format = code;
    LoadSettings(code);
    m_follow->setVisible(code == kHtml);
}

void TFimport::ReloadBrowser()
{
    m_browser->clear();
    QDir dir(m_folder->text());
    if (!dir.exists())
        return;
    QStringList masks;
    for (const FormatEntry& f : kFormats) {
        if (f.code == m_format)
            for (const QString& m : QString::fromLatin1(f.extensions).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                masks << m << m.toUpper();
    }
    for (const QString& name : dir.entryList(masks, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        m_browser->addItem(name);
}

void TFimport::OpenWithFile(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    const QString needle = QStringLiteral("*.") + info.suffix().toLower() + QLatin1Char(';');
    for (int i = 0; i < m_formats->count(); ++i) {
        const int code = m_formats->itemData(i).toInt();
        const auto* f = std::find_if(std::begin(kFormats), std::end(kFormats), [code](const FormatEntry& e) { return e.code == code; });
        if (Available(code) && QString::fromLatin1(f->extensions).contains(needle)) {
            m_formats->setCurrentIndex(i);
            break;
        }
    }
    AddFile(path);
    SetFolder(info.absolutePath().toStdString());
    m_start->setText(info.absoluteFilePath());
}

void TFimport::AddFile(const std::string& path)
{
    // Names keep their capitals: the file system tells them apart.
    const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    if (m_files->findItems(file, Qt::MatchExactly).isEmpty())
        m_files->addItem(file);
}

QStringList TFimport::Files() const
{
    QStringList out;
    for (int i = 0; i < m_files->count(); ++i)
        out << m_files->item(i)->text();
    return out;
}

void TFimport::AddSelected()
{
    const QDir dir(m_folder->text());
    for (QListWidgetItem* item : m_browser->selectedItems())
        AddFile(dir.absoluteFilePath(item->text()).toStdString());
}

void TFimport::RemoveSelected()
{
    qDeleteAll(m_files->selectedItems());
}

bool TFimport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        (watched == m_files || watched == m_siteList)) {
        auto* list = static_cast<QListWidget*>(watched);
        qDeleteAll(list->selectedItems());
        if (list == m_siteList)
            m_siteCount->setText(QStringLiteral("(%1)").arg(m_siteList->count()));
        return true;
    }
    return QuorDialog::eventFilter(watched, event);
}

void TFimport::SetFollowLinks(bool on)
{
    m_follow->setChecked(on);
}

bool TFimport::FollowLinks() const
{
    return m_format == kHtml && m_follow->isChecked();
}

void TFimport::SetStart(const std::string& path)
{
    m_start->setText(QString::fromStdString(path));
}

void TFimport::SetLevels(int levels)
{
    m_levels->setValue(levels);
}

void TFimport::ChooseStart()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), m_folder->text(),
                                                      QStringLiteral("HTML (*.htm *.html)"));
    if (!file.isEmpty())
        m_start->setText(file);
}

void TFimport::DetermineList()
{
    m_siteList->clear();
    m_siteCount->clear();
    const QString start = m_start->text();
    if (!m_doc || start.isEmpty() || !QFileInfo(start).isFile())
        return;
    PictureStore pictures(*m_doc);
    htmlimport::HtmlImporter importer(*m_doc, pictures);
    importer.Options.levels = m_levels->value();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const std::string& f : importer.SiteFiles(start.toStdString()))
        m_siteList->addItem(QString::fromStdString(f));
    QApplication::restoreOverrideCursor();
    m_siteCount->setText(QStringLiteral("(%1)").arg(m_siteList->count()));
}

QStringList TFimport::SiteList() const
{
    QStringList out;
    for (int i = 0; i < m_siteList->count(); ++i)
        out << m_siteList->item(i)->text();
    return out;
}

void TFimport::SetBackgroundColour(std::int32_t colour)
{
    m_colour = colour & 0xFFFFFF;
    const QColor c(m_colour & 0xFF, (m_colour >> 8) & 0xFF, (m_colour >> 16) & 0xFF);
    m_colourButton->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(c.name()));
}

void TFimport::ChooseColour()
{
    const QColor initial(m_colour & 0xFF, (m_colour >> 8) & 0xFF, (m_colour >> 16) & 0xFF);
    const QColor c = QColorDialog::getColor(initial, this);
    if (c.isValid())
        SetBackgroundColour(c.red() | (c.green() << 8) | (c.blue() << 16));
}

void TFimport::SetRunning(bool on)
{
    m_running = on;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(!on);
    m_follow->setEnabled(!on);
    m_stop->setEnabled(on);
    m_status->setEnabled(true);
    m_progress->setEnabled(true);
    m_progress->setVisible(on);
    m_useImage->setEnabled(false);
}

void TFimport::Progress(int page, int total)
{
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(page);
    const QString text = QStringLiteral("Importing, phase 1: %1%").arg(total > 0 ? page * 100 / total : 0);
    m_status->setText(text);
    if (OnProgressText)
        OnProgressText(text);
    if (OnPage)
        OnPage(page, total);
    // Repaints and lets Stop be pressed; the dialog's own controls are off.
    QApplication::processEvents();
}

bool TFimport::RunImport()
{
    if (m_running || !m_doc)
        return false;
    std::vector<std::string> files;
    bool followed = false;
    if (FollowLinks()) {
        if (m_siteList->count() == 0)
            DetermineList();
        for (const QString& f : SiteList())
            files.push_back(f.toStdString());
        followed = true;
    } else {
        if (m_files->count() == 0 && m_browser->currentItem())
            AddFile(QDir(m_folder->text()).absoluteFilePath(m_browser->currentItem()->text()).toStdString());
        for (const QString& f : Files())
            files.push_back(f.toStdString());
    }
    if (files.empty()) {
        if (m_messages)
            m_messages->Warning(kNoFile);
        return false;
    }

    PictureStore pictures(*m_doc);
    htmlimport::HtmlImporter importer(*m_doc, pictures);
    importer.Messages = m_messages;
    importer.Options.backgroundColour = m_colour;
    importer.Options.levels = m_levels->value();
    importer.OnProgress = [this](int page, int total) { Progress(page, total); };
    m_importer = &importer;
    SetRunning(true);
    m_result = importer.ImportFiles(files, followed);
    m_importer = nullptr;
    SetRunning(false);
    m_status->setText(m_result.stopped ? QStringLiteral("Stopped") : QString());
    if (OnProgressText)
        OnProgressText(QString());
    if (m_result.pages.empty())
        return false;
    accept();
    return true;
}

void TFimport::Stop()
{
    if (m_importer)
        m_importer->RequestStop();
}

void TFimport::reject()
{
    // Closing while importing stops the run; the dialog closes when it ends.
    if (m_running) {
        Stop();
        return;
    }
    QuorDialog::reject();
}

} // namespace quor
