/*
 * The import dialog: the user picks a format and builds a list of files from a folder browser, or,
 * for HTML, follows links from a start page into a site list, sets a background colour and the RTF
 * reader options, then runs the import. HTML goes through HtmlImporter, with progress and Stop.
 * Text, RTF and word-processor formats go through TUVAtoTxt or TUVAtortf, which run to the end;
 * the pages they append to the hypertext become m_result. The folder and options are kept per
 * format under "imp\\" + format code: a format change stores the old set and loads the new one,
 * and the destructor stores the last. Setup must give the hypertext before DetermineList or
 * RunImport do anything.
 */
#include "gui/conversion/TFimport.h"

#include "core/base/IMessages.h"
#include "core/conversion/htmlimport/HtmlImporter.h"
#include "core/conversion/rtf/TUVAtortf.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/pictures/PictureStore.h"
#include "gui/shell/AppSettings.h"
#include "gui/shell/LocalizedWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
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

// The key matches the object name given in the constructor, which the localisation uses to replace
// the designed texts.
QUOR_REGISTER_LOCALIZED_WINDOW(TFimport, QStringLiteral("Fimport"));

namespace {

struct FormatEntry {
    int code;
    const char* text;
    const char* extensions;   // to choose a format from a file name
};

// In the order of the chooser. `extensions` choose a format from a file
// name; the browser shows the files of `mask`.
struct FormatInfo {
    int code;
    const char* text;
    const char* extensions;
    const char* mask;
};

// OpenWithFile takes the first listed format whose extensions hold a file's extension. A ".rtf"
// file therefore picks "RTF: more pages" and never one of the document entries that also list
// "*.rtf;".
constexpr FormatInfo kFormats[] = {
    {TFimport::kHtml, "HTML", "*.htm;*.html;", "*.htm;"},
    {TFimport::kRtfPages, "RTF (Word, Word Perfect, Publisher, ...): more pages", "*.rtf;", "*.rtf;"},
    {TFimport::kRtfFiles, "RTF (Word, Word Perfect, Publisher, ...): a page per file", "*.rtf;", "*.rtf;"},
    {TFimport::kText, "ASCII (Blocco note,...)", "*.txt;*.asc;*.pas;*.c;*.cpp;*.ini;*.h;*.inc;*.dpr;",
     "*.txt;*.asc;*.pas;*.c;*.cpp;*.ini;*.h;*.inc;*.dpr;"},
    {TFimport::kDocPages, "DOC (Word): more pages", "*.doc;*.wri;*.rtf;", "*.doc;*.wri;*.rtf;"},
    {TFimport::kDocFiles, "DOC (Word): a page per file", "*.doc;*.wri;*.rtf;", "*.doc;*.wri;*.rtf;"},
};

// Gives nullptr for a code not in the table; ReloadBrowser and DropFiles check for it.
const FormatInfo* Info(int code)
{
    for (const FormatInfo& f : kFormats)
        if (f.code == code)
            return &f;
    return nullptr;
}

bool IsDocument(int code) { return code == TFimport::kDocPages || code == TFimport::kDocFiles; }
// The four RTF and document formats show the RTF box; HTML and text do not.
bool UsesRtfOptions(int code) { return code == TFimport::kRtfPages || code == TFimport::kRtfFiles || IsDocument(code); }

// "*.rtf;" holds the extension of `path` (lower-cased) followed by ";".
bool ExtensionIn(const QString& path, const char* list)
{
    // The trailing ';' keeps short extensions from matching longer ones. "x.c" builds "*.c;",
    // which the text list holds; "x.cp" builds "*.cp;", which fails because "*.cpp;" goes on with
    // "p". Lower-casing lets "A.RTF" match.
    const QString needle = QStringLiteral("*.") + QFileInfo(path).suffix().toLower() + QLatin1Char(';');
    // Without this check a path with no extension would search for "*.;".
    return !QFileInfo(path).suffix().isEmpty() && QString::fromLatin1(list).contains(needle);
}

// Each format gets its own section of settings: for example, code 2 gives "imp\\2".
std::string Key(int format) { return "imp\\" + std::to_string(format); }

QCheckBox* OptionBox(QWidget* parent, const char* name, const char* text)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    // The object name lets the localisation find the box.
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The result always ends in '/'; an empty folder becomes "/".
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
    // FillFormats blocks the chooser's signals, so FormatChanged cannot run here before the option
    // boxes it loads into exist.
    FillFormats();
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
    // Several files can be selected and moved at once with ">>".
    m_browser->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* add = new QPushButton(QStringLiteral(">>"), this);
    add->setObjectName(QStringLiteral("BAdd"));
    auto* remove = new QPushButton(QStringLiteral("<<"), this);
    remove->setObjectName(QStringLiteral("BRemove"));
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("FilesScelti"));
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The filter lets the Delete key remove the selected entries (see eventFilter).
    m_files->installEventFilter(this);

    m_follow = new QGroupBox(QStringLiteral("Importa seguendo automaticamente i collegamenti"), this);
    m_follow->setObjectName(QStringLiteral("GBFollow"));
    // A checkable group box disables its children while unchecked; FollowLinks reads this state.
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
    // LoadSettings and SetLevels rely on the box clamping values to this range.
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

    // The reader options of RTF and documents.
    m_rtfBox = new QGroupBox(QStringLiteral("RTF"), this);
    m_rtfBox->setObjectName(QStringLiteral("GBRtf"));
    m_allToGif = OptionBox(m_rtfBox, "CBAllToGif", "Converti in GIF tutte le immagini importate");
    m_summary = OptionBox(m_rtfBox, "CBSummary", "usa i titoli nell' RTF per generare un indice e dividere in pagine");
    m_common = OptionBox(m_rtfBox, "CBComune", "indice comune per tutti i files");
    auto* parLabel = new QLabel(QStringLiteral("Max paragrafi per pagina:"), m_rtfBox);
    parLabel->setObjectName(QStringLiteral("LParPerPage"));
    m_parPerPage = new QSpinBox(m_rtfBox);
    m_parPerPage->setObjectName(QStringLiteral("SEParPerPage"));
    // LoadSettings relies on this range to clamp stored or fallback values.
    m_parPerPage->setRange(6, 300);
    parLabel->setBuddy(m_parPerPage);
    auto* levelLabel = new QLabel(QStringLiteral("ignora titoli di livello > a:"), m_rtfBox);
    levelLabel->setObjectName(QStringLiteral("LTitLevel"));
    m_titleLevel = new QSpinBox(m_rtfBox);
    m_titleLevel->setObjectName(QStringLiteral("SETitLevel"));
    m_titleLevel->setRange(1, 15);
    levelLabel->setBuddy(m_titleLevel);
    auto* rtfGrid = new QGridLayout(m_rtfBox);
    rtfGrid->addWidget(m_allToGif, 0, 0, 1, 2);
    rtfGrid->addWidget(m_summary, 1, 0, 1, 2);
    rtfGrid->addWidget(m_common, 2, 0, 1, 2);
    rtfGrid->addWidget(parLabel, 3, 0);
    rtfGrid->addWidget(m_parPerPage, 3, 1);
    rtfGrid->addWidget(levelLabel, 4, 0);
    rtfGrid->addWidget(m_titleLevel, 4, 1);
    rtfGrid->setColumnStretch(2, 1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    // SetRunning shows the bar only during an import.
    m_progress->setVisible(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LStatus"));

    m_import = new QPushButton(QStringLiteral("&Importa"), this);
    m_import->setObjectName(QStringLiteral("BImport"));
    m_import->setDefault(true);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("BStop"));
    // SetRunning enables Stop only while an import runs.
    m_stop->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("A&nnulla"), this);
    m_cancel->setObjectName(QStringLiteral("BCancel"));

    connect(m_formats, &QComboBox::currentIndexChanged, this, &TFimport::FormatChanged);
    // A typed folder takes effect when editing ends.
    connect(m_folder, &QLineEdit::editingFinished, this, &TFimport::ReloadBrowser);
    connect(reload, &QPushButton::clicked, this, &TFimport::ReloadBrowser);
    // cdUp fails at the root or when the parent does not exist; then the folder stays as it is.
    connect(parentButton, &QPushButton::clicked, this, [this] {
        QDir dir(m_folder->text());
        if (dir.cdUp())
            SetFolder(dir.absolutePath().toStdString());
    });
    // Double-clicking an entry selects it first, so AddSelected takes the entry that was clicked.
    connect(m_browser, &QListWidget::itemDoubleClicked, this, &TFimport::AddSelected);
    connect(add, &QPushButton::clicked, this, &TFimport::AddSelected);
    connect(remove, &QPushButton::clicked, this, &TFimport::RemoveSelected);
    // The start defaults to the folder itself. DetermineList then finds that it is not a file and
    // leaves the list empty until a page is chosen.
    connect(m_follow, &QGroupBox::toggled, this, [this](bool on) {
        if (on && m_start->text().isEmpty())
            m_start->setText(WithSlash(m_folder->text()));
    });
    connect(chooseStart, &QPushButton::clicked, this, &TFimport::ChooseStart);
    connect(determine, &QPushButton::clicked, this, &TFimport::DetermineList);
    connect(m_colourButton, &QPushButton::clicked, this, &TFimport::ChooseColour);
    connect(m_import, &QPushButton::clicked, this, &TFimport::RunImport);
    connect(m_stop, &QPushButton::clicked, this, &TFimport::Stop);
    // Cancel goes through the overridden reject, so during an import it asks for a stop instead of
    // closing.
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
    layout->addWidget(m_rtfBox);
    layout->addLayout(colourRow);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    // The colour button must exist here; SetBackgroundColour paints it.
    SetBackgroundColour(0xFFFFFF);
    setAcceptDrops(true);
    FinishCreation();
    // LoadSettings fills the folder, the browser and the RTF options; ShowFormatParts then shows
    // the boxes for m_format.
    LoadSettings(kHtml);
    ShowFormatParts();
}

// Keeps the choices of the format shown even when the format was never changed.
TFimport::~TFimport()
{
    StoreSettings(m_format);
}

// Without a hypertext, DetermineList and RunImport return at once.
void TFimport::Setup(TUVAset* doc, IMessages* messages)
{
    m_doc = doc;
    m_messages = messages;
}

int TFimport::CurrentFormat() const
{
    return m_format;
}

// Blocking the signals keeps a clear or refill from running FormatChanged. When m_format is not
// listed, row 0 is shown but m_format is left as it was; OfferDocuments deals with that case.
void TFimport::FillFormats()
{
    const QSignalBlocker block(m_formats);
    m_formats->clear();
    for (const FormatInfo& f : kFormats) {
        if (IsDocument(f.code) && !m_documents)
            continue;
        m_formats->addItem(QString::fromLatin1(f.text), f.code);
    }
    const int row = m_formats->findData(m_format);
    m_formats->setCurrentIndex(row < 0 ? 0 : row);
}

// Document formats are listed only after this is called with true.
void TFimport::OfferDocuments(bool on)
{
    if (on == m_documents)
        return;
    m_documents = on;
    FillFormats();
    // A document format chosen before is no longer listed: back to HTML.
    if (m_formats->findData(m_format) < 0)
        SelectFormat(kHtml);
}

// Codes in chooser order; OpenWithFile relies on this order.
std::vector<int> TFimport::Formats() const
{
    std::vector<int> out;
    for (int i = 0; i < m_formats->count(); ++i)
        out.push_back(m_formats->itemData(i).toInt());
    return out;
}

// Returns false for a code not in the chooser, such as a document format before
// OfferDocuments(true).
bool TFimport::SelectFormat(int format)
{
    const int row = m_formats->findData(format);
    if (row < 0)
        return false;
    m_formats->setCurrentIndex(row);
    // The explicit call is needed when the row is already current: after OfferDocuments, row 0
    // shows HTML while m_format still holds a document code, and setCurrentIndex(0) emits nothing.
    // When a signal did fire, FormatChanged has already run, and this call returns at its
    // equal-code check.
    FormatChanged(row);
    return true;
}

TFimport::RtfOptions TFimport::Options() const
{
    // The braces fill RtfOptions in its field order, so this list must follow that order.
    return {m_allToGif->isChecked(), m_summary->isChecked(), m_common->isChecked(), m_parPerPage->value(),
            m_titleLevel->value()};
}

void TFimport::SetOptions(const RtfOptions& options)
{
    m_allToGif->setChecked(options.allToGif);
    m_summary->setChecked(options.summary);
    m_common->setChecked(options.common);
    m_parPerPage->setValue(options.parPerPage);
    m_titleLevel->setValue(options.titleLevel);
}

void TFimport::ShowFormatParts()
{
    // A checked but hidden follow group is ignored, because FollowLinks also requires HTML.
    m_follow->setVisible(m_format == kHtml);
    m_rtfBox->setVisible(UsesRtfOptions(m_format));
}

std::string TFimport::Folder() const
{
    // Always ends in '/', which StoreSettings writes as the folder.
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
    // The folder stored for this format, read before the options.
    std::string folder = store.ReadValue(key, "impPathInWindow");
    // The stored folder may be gone or come from another system; the home
    // folder stands in for it.
    if (folder.empty() || !QFileInfo(QString::fromStdString(folder)).isDir())
        folder = QDir::homePath().toStdString();
    // A missing or non-numeric value gives the fallback: an empty "numParPerPag" gives 100
    // paragraphs per page.
    const auto number = [&](const char* name, int fallback) {
        const std::string v = store.ReadValue(key, name);
        bool ok = false;
        const int n = QString::fromStdString(v).toInt(&ok);
        return ok ? n : fallback;
    };
    RtfOptions o;
    // Only "1" checks a box; a missing value or any other text leaves it unchecked.
    o.allToGif = store.ReadValue(key, "allToGif") == "1";
    o.summary = store.ReadValue(key, "summary") == "1";
    o.common = store.ReadValue(key, "comune") == "1";
    o.parPerPage = number("numParPerPag", 100);
    o.titleLevel = number("titLevel", 4);
    SetOptions(o);   // the boxes keep numbers within their ranges
    // SetFolder reloads the browser, which filters with m_format's mask; FormatChanged sets
    // m_format before calling this.
    SetFolder(folder);
}

// Writes the same names LoadSettings reads, with booleans as "1" or "0", under the section of
// `format`.
void TFimport::StoreSettings(int format) const
{
    ISettingsStore& store = AppSettings();
    const std::string key = Key(format);
    store.WriteValue(key, "impPathInWindow", Folder());
    const RtfOptions o = Options();
    store.WriteValue(key, "allToGif", o.allToGif ? "1" : "0");
    store.WriteValue(key, "summary", o.summary ? "1" : "0");
    store.WriteValue(key, "comune", o.common ? "1" : "0");
    store.WriteValue(key, "numParPerPag", std::to_string(o.parPerPage));
    store.WriteValue(key, "titLevel", std::to_string(o.titleLevel));
}

// The order matters. The old choices are stored under the old code before m_format changes, and
// m_format changes before LoadSettings so the browser uses the new format's mask. An unchanged
// code returns early and leaves the options on screen untouched.
void TFimport::FormatChanged(int index)
{
    const int code = m_formats->itemData(index).toInt();
    if (code == m_format)
        return;
    StoreSettings(m_format);
    m_format = code;
    LoadSettings(code);
    ShowFormatParts();
}

void TFimport::ReloadBrowser()
{
    m_browser->clear();
    QDir dir(m_folder->text());
    // A missing folder leaves the browser empty.
    if (!dir.exists())
        return;
    QStringList masks;
    // Each mask of the format is listed both as written and upper-cased.
    if (const FormatInfo* f = Info(m_format))
        for (const QString& m : QString::fromLatin1(f->mask).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            masks << m << m.toUpper();
    // Only readable files are listed, sorted by name without regard to case.
    for (const QString& name : dir.entryList(masks, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        m_browser->addItem(name);
}

// A file with no matching extension leaves the current format in place. SelectFormat comes before
// SetFolder because a format change loads that format's stored folder; SetFolder then replaces it
// with the file's folder. The file also becomes the start page for following links.
void TFimport::OpenWithFile(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    for (int code : Formats()) {
        // Info cannot return nullptr here: every code from Formats comes from kFormats.
        if (ExtensionIn(info.filePath(), Info(code)->extensions)) {
            SelectFormat(code);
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
    // A path already in the list is not added again.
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
    // Browser entries are bare names, resolved against the folder shown.
    const QDir dir(m_folder->text());
    for (QListWidgetItem* item : m_browser->selectedItems())
        AddFile(dir.absoluteFilePath(item->text()).toStdString());
}

bool TFimport::DropFiles(const QStringList& paths)
{
    static const QStringList kTaken = {QStringLiteral("txt"), QStringLiteral("ini"), QStringLiteral("asc"),
                                       QStringLiteral("rtf"), QStringLiteral("pas"), QStringLiteral("c"),
                                       QStringLiteral("cpp"), QStringLiteral("doc"), QStringLiteral("wri")};
    if (paths.isEmpty() || m_running || !kTaken.contains(QFileInfo(paths.front()).suffix().toLower()))
        return false;
    int from = 0;
    if (m_files->count() == 0) {
        OpenWithFile(paths.front().toStdString());
        from = 1;
    }
    const FormatInfo* f = Info(m_format);
    for (int i = from; i < paths.size(); ++i) {
        if (f && ExtensionIn(paths[i], f->mask))
            AddFile(paths[i].toStdString());
    }
    return true;
}

// Any URLs are welcomed on entry; DropFiles sorts them out on drop.
void TFimport::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFimport::dropEvent(QDropEvent* event)
{
    // URLs that are not local files are skipped.
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (DropFiles(paths))
        event->acceptProposedAction();
}

void TFimport::RemoveSelected()
{
    // Deleting the items also takes them out of the list.
    qDeleteAll(m_files->selectedItems());
}

bool TFimport::eventFilter(QObject* watched, QEvent* event)
{
    // Delete on the chosen files or the site list removes the selected entries and is consumed;
    // other events go to the base dialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        (watched == m_files || watched == m_siteList)) {
        auto* list = static_cast<QListWidget*>(watched);
        qDeleteAll(list->selectedItems());
        // The count beside the site list is kept in step after removals.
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
    // True only for HTML with the follow group checked.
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
    // The chooser opens in the folder shown.
    const QString file = QFileDialog::getOpenFileName(this, QString(), m_folder->text(),
                                                      QStringLiteral("HTML (*.htm *.html)"));
    if (!file.isEmpty())
        m_start->setText(file);
}

// The list and count are cleared first, so a missing hypertext or a start that is not a file
// leaves both empty. A throwaway importer with its own picture store is built only to ask
// SiteFiles which pages lie within the chosen number of levels.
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
    // The top byte is dropped, and red sits in the low byte: 0x0000FF gives red 255 and paints the
    // button "#ff0000".
    m_colour = colour & 0xFFFFFF;
    const QColor c(m_colour & 0xFF, (m_colour >> 8) & 0xFF, (m_colour >> 16) & 0xFF);
    m_colourButton->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(c.name()));
}

void TFimport::ChooseColour()
{
    const QColor initial(m_colour & 0xFF, (m_colour >> 8) & 0xFF, (m_colour >> 16) & 0xFF);
    // A cancelled dialog gives an invalid colour, which leaves the old one in place.
    const QColor c = QColorDialog::getColor(initial, this);
    if (c.isValid())
        SetBackgroundColour(c.red() | (c.green() << 8) | (c.blue() << 16));
}

void TFimport::SetRunning(bool on)
{
    m_running = on;
    // Direct children go off for the run and on again after it; the widgets inside the group boxes
    // follow their boxes.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(!on);
    m_follow->setEnabled(!on);
    m_stop->setEnabled(on);
    // Status and progress stay enabled so they can be read during the run.
    m_status->setEnabled(true);
    m_progress->setEnabled(true);
    m_progress->setVisible(on);
    // The background picture stays off in both states.
    m_useImage->setEnabled(false);
}

void TFimport::Progress(int page, int total)
{
    // A range of at least 1 keeps a total of 0 from giving an empty bar; the text then shows 0%.
    // Page 3 of 12 gives 25%.
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(page);
    const QString text = QStringLiteral("Importing, phase 1: %1%").arg(total > 0 ? page * 100 / total : 0);
    m_status->setText(text);
    // OnProgressText and OnPage let the owner mirror the progress.
    if (OnProgressText)
        OnProgressText(text);
    if (OnPage)
        OnPage(page, total);
    // Repaints and lets Stop be pressed; the dialog's own controls are off.
    QApplication::processEvents();
}

bool TFimport::RunImport()
{
    // Refuses a second run while one is active, and runs without a hypertext.
    if (m_running || !m_doc)
        return false;
    std::vector<std::string> files;
    bool followed = false;
    if (FollowLinks()) {
        // The site list is worked out only when empty, so entries the user removed with Delete
        // stay removed.
        if (m_siteList->count() == 0)
            DetermineList();
        for (const QString& f : SiteList())
            files.push_back(f.toStdString());
        followed = true;
    } else {
        // With no chosen files, the entry current in the browser is imported, so one click is
        // enough for a single file.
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

    // The formats other than HTML go to the converters.
    if (m_format != kHtml)
        return RunConverterImport(files);

    PictureStore pictures(*m_doc);
    htmlimport::HtmlImporter importer(*m_doc, pictures);
    importer.Messages = m_messages;
    importer.Options.backgroundColour = m_colour;
    importer.Options.levels = m_levels->value();
    importer.OnProgress = [this](int page, int total) { Progress(page, total); };
    // Stop reaches the importer through this pointer; it is cleared before the local importer
    // ends.
    m_importer = &importer;
    SetRunning(true);
    m_result = importer.ImportFiles(files, followed);
    m_importer = nullptr;
    SetRunning(false);
    m_status->setText(m_result.stopped ? QStringLiteral("Stopped") : QString());
    if (OnProgressText)
        OnProgressText(QString());
    // With no pages imported the dialog stays open; otherwise it closes with the result in
    // m_result.
    if (m_result.pages.empty())
        return false;
    accept();
    return true;
}

void TFimport::ConverterProgress(int pag, int tot, int phase)
{
    // Step reports move the bar one place each: the shown value runs 0 to 100, then the count goes
    // back to 0. Every second report lets paint events through, but not user input.
    if (phase == kPhaseImportStep) {
        // One step per report; past 100 the bar starts again.
        if (m_steps > 100)
            m_steps = 0;
        m_progress->setRange(0, 100);
        m_progress->setValue(m_steps);
        m_progress->setVisible(true);
        if (++m_steps % 2 == 0)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    m_progress->setVisible(false);
    // The product is taken in 64 bits, so a large pag does not overflow int. Phase 2 with pag 5
    // and tot 20 gives "Importing, phase 2: 25%".
    const QString text =
        QStringLiteral("Importing, phase %1: %2%").arg(phase).arg(tot > 0 ? static_cast<long long>(pag) * 100 / tot : 0);
    m_status->setText(text);
    if (OnProgressText)
        OnProgressText(text);
}

bool TFimport::RunConverterImport(const std::vector<std::string>& files)
{
    m_result = {};
    m_steps = 0;
    // The page count before the run marks where the converter's appended pages begin.
    const int before = m_doc->ObjectCount(testoHtml);
    const auto progress = [this](TUVAconv&, int pag, int tot, int phase) { ConverterProgress(pag, tot, phase); };
    SetRunning(true);
    m_stop->setEnabled(false);   // the converters run to the end
    int shown = 0;
    if (m_format == kText) {
        TUVAtoTxt conv;
        conv.LinkedUVAset = m_doc;
        conv.OnExpProgress = progress;
        conv.ImportBackgroundColour = m_colour;
        shown = conv.ImportFiles(files, false);
    } else {
        TUVAtortf conv;
        conv.LinkedUVAset = m_doc;
        conv.OnExpProgress = progress;
        conv.ImportBackgroundColour = m_colour;
        const RtfOptions o = Options();
        conv.ConvertPicturesToGif = o.allToGif;
        conv.SplitByHeadings = o.summary;
        conv.CommonIndex = o.common;
        conv.MaxParagraphsPerPage = o.parPerPage;
        conv.MaxHeadingLevel = o.titleLevel;
        // The "more pages" formats split the input into several pages; the "page per file" formats
        // do not.
        const bool split = m_format == kRtfPages || m_format == kDocPages;
        shown = IsDocument(m_format) ? conv.ImportDocFiles(files, split) : conv.ImportFiles(files, split);
    }
    SetRunning(false);
    m_status->clear();
    if (OnProgressText)
        OnProgressText(QString());
    // The converters append their pages to the hypertext.
    for (int i = before; i < m_doc->ObjectCount(testoHtml); ++i) {
        if (TUVAtesto* page = m_doc->GetPage(i); page && !page->IsDeleted())
            m_result.pages.push_back({i, page->GetName()});
    }
    if (m_result.pages.empty())
        return false;
    // A positive return from the converter names the page to show; otherwise the first new page is
    // used.
    m_result.firstPage = shown > 0 ? shown : m_result.pages.front().index;
    accept();
    return true;
}

void TFimport::Stop()
{
    // Only the HTML importer can be stopped; during a converter run m_importer is null and this
    // does nothing.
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
