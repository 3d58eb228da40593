/*
 * Exports a hypertext's checked pages as HTML, RTF (one file or one file per page), plain text or
 * DOC. The caller supplies the RTF and text converters through SetConverters, and the HTML
 * converter, messages and current page through Setup. Formats whose converter is missing are
 * listed but disabled. Each format keeps its own stored settings (folder, and page size and
 * margins in millimetres): changing format stores the old format's settings and loads the new
 * one's. Export stores the settings, creates the folder, and runs the chosen converter with the
 * dialog disabled and progress shown in the status line, then reports how many files were written.
 */
#include "gui/conversion/TFexp.h"

#include "core/base/IMessages.h"
#include "gui/base/ScreenText.h"
#include "gui/conversion/TFopzExp.h"
#include "gui/conversion/TUVAListHtmlToTx.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/conversion/rtf/TUVAtortf.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "core/model/TUVAset.h"
#include "gui/shell/AppSettings.h"
#include "gui/shell/LocalizedWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace quor {

// The window is registered under "Fexp", the same name the constructor gives the dialog's object.
QUOR_REGISTER_LOCALIZED_WINDOW(TFexp, QStringLiteral("Fexp"));

namespace {

// Each chooser row carries its format code as item data. Rows are found by code, never by
// position, so leaving out DOC does not shift lookups.
struct FormatEntry {
    const char* text;
    int code;
};

// The format chooser, in order.
constexpr FormatEntry kFormats[] = {
    {"HTML", kFormatHtml},
    {"RTF (Word, Word Perfect, Publisher, ...): one file only", kFormatRtfOneFile},
    {"RTF (Word, Word Perfect, Publisher, ...): a file per page", kFormatRtfPerPage},
    {"ASCII (Notes,...)", kFormatAscii},
    {"DOC (Word): one file only", kFormatDoc},
};

// Where exports go when no folder is stored: the system's temporary folder.
std::string DefaultFolder()
{
    // Ends with a separator, in the same form that WithSeparator produces for stored folders.
    return screen::ToPath(QDir::tempPath() + QLatin1Char('/'));
}

std::string WithSeparator(std::string folder)
{
    // An empty folder stays empty, so MadeFolder still rejects it. A name like "out" becomes
    // "out/"; "out/" and "out\" are left as they are.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

QSpinBox* MillimetreBox(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Page sizes and margins range from 0 to 2000 mm. QSpinBox keeps any value shown later within
    // that range.
    box->setRange(0, 2000);
    return box;
}

} // namespace

TFexp::TFexp(QWidget* parent) : QuorDialog(parent)
{
    // Designed texts; the localisation text replaces them below.
    setObjectName(QStringLiteral("Fexp"));
    setWindowTitle(QStringLiteral("Esportazione"));

    auto* formatLabel = new QLabel(QStringLiteral("&Formato:"), this);
    formatLabel->setObjectName(QStringLiteral("LFormat"));
    m_formatBox = new QComboBox(this);
    m_formatBox->setObjectName(QStringLiteral("CBFormat"));
    formatLabel->setBuddy(m_formatBox);
    FillFormats();

    auto* folderLabel = new QLabel(QStringLiteral("&Cartella di destinazione:"), this);
    folderLabel->setObjectName(QStringLiteral("LFolder"));
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("EFolder"));
    folderLabel->setBuddy(m_folder);
    m_browse = new QToolButton(this);
    m_browse->setObjectName(QStringLiteral("BBrowse"));
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Scegli la cartella"));

    m_fileLabel = new QLabel(QStringLiteral("&Nome file:"), this);
    m_fileLabel->setObjectName(QStringLiteral("LFileName"));
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("EFileName"));
    m_fileLabel->setBuddy(m_fileName);

    m_pageBox = new QGroupBox(QStringLiteral("Pagina (mm)"), this);
    m_pageBox->setObjectName(QStringLiteral("GBPage"));
    m_width = MillimetreBox(m_pageBox, "SEWidth");
    m_height = MillimetreBox(m_pageBox, "SEHeight");
    m_top = MillimetreBox(m_pageBox, "SETop");
    m_bottom = MillimetreBox(m_pageBox, "SEBottom");
    m_left = MillimetreBox(m_pageBox, "SELeft");
    m_right = MillimetreBox(m_pageBox, "SERight");
    auto* pageGrid = new QGridLayout(m_pageBox);
    // Fields go two per grid row: field i sits in row i/2, with its label in column (i%2)*2 and
    // its box in the next column. For example, field 3 (bottom margin) lands in row 1, with its
    // label in column 2 and its box in column 3.
    const struct {
        const char* name;
        const char* text;
        QSpinBox* box;
    } pageFields[] = {{"LWidth", "Larghezza", m_width},   {"LHeight", "Altezza", m_height},
                      {"LTop", "Margine sup.", m_top},     {"LBottom", "Margine inf.", m_bottom},
                      {"LLeft", "Margine sx", m_left},     {"LRight", "Margine dx", m_right}};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QString::fromLatin1(pageFields[i].text), m_pageBox);
        label->setObjectName(QString::fromLatin1(pageFields[i].name));
        label->setBuddy(pageFields[i].box);
        pageGrid->addWidget(label, i / 2, (i % 2) * 2);
        pageGrid->addWidget(pageFields[i].box, i / 2, (i % 2) * 2 + 1);
    }

    m_list = new TUVAListHtmlToTx(this);
    m_list->setObjectName(QStringLiteral("ListFiles"));
    m_list->setMinimumSize(520, 220);

    // The button's text doubles as ToggleAll's state, and Refill resets it to "All".
    m_all = new QPushButton(QStringLiteral("All"), this);
    m_all->setObjectName(QStringLiteral("BAll"));
    m_choose = new QPushButton(QStringLiteral("Scegli..."), this);
    m_choose->setObjectName(QStringLiteral("BChoose"));
    m_choose->setToolTip(QStringLiteral("Seleziona le pagine evidenziate nella lista"));
    m_current = new QPushButton(QStringLiteral("Pagina &corrente"), this);
    m_current->setObjectName(QStringLiteral("BCurrent"));
    m_options = new QPushButton(QStringLiteral("Html..."), this);
    m_options->setObjectName(QStringLiteral("BOptions"));
    m_export = new QPushButton(QStringLiteral("&Esporta"), this);
    m_export->setObjectName(QStringLiteral("BExport"));
    m_export->setDefault(true);
    m_close = new QPushButton(QStringLiteral("C&hiudi"), this);
    m_close->setObjectName(QStringLiteral("BClose"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LStatus"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);

    auto* top = new QGridLayout;
    top->addWidget(formatLabel, 0, 0);
    top->addWidget(m_formatBox, 0, 1, 1, 2);
    top->addWidget(folderLabel, 1, 0);
    top->addWidget(m_folder, 1, 1);
    top->addWidget(m_browse, 1, 2);
    top->addWidget(m_fileLabel, 2, 0);
    top->addWidget(m_fileName, 2, 1, 1, 2);
    top->setColumnStretch(1, 1);

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_all);
    listButtons->addWidget(m_choose);
    listButtons->addWidget(m_current);
    listButtons->addStretch(1);
    listButtons->addWidget(m_options);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_export);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pageBox);
    layout->addWidget(m_list, 1);
    layout->addLayout(listButtons);
    layout->addLayout(buttons);
    layout->addWidget(m_status);

    // activated fires only on user choice. If the chosen format cannot be made, the chooser
    // returns to the current format's row.
    connect(m_formatBox, &QComboBox::activated, this, [this](int row) {
        if (!SelectFormat(m_formatBox->itemData(row).toInt()))
            m_formatBox->setCurrentIndex(m_formatBox->findData(m_format));
    });
    connect(m_browse, &QToolButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QString(), screen::FromPath(Folder()));
        if (!dir.isEmpty())
            SetFolder(screen::ToPath(dir));
    });
    // Only HTML hands the folder to the converter while editing. The list is refilled, keeping its
    // check marks, only when the path actually differs.
    connect(m_folder, &QLineEdit::editingFinished, this, [this] {
        if (m_conv && m_format == kFormatHtml && fs::path(Folder()) != fs::path(m_conv->ExportPath)) {
            m_conv->ExportPath = Folder();
            Refill(true);
        }
    });
    connect(m_all, &QPushButton::clicked, this, &TFexp::ToggleAll);
    connect(m_choose, &QPushButton::clicked, this, &TFexp::CheckSelected);
    connect(m_current, &QPushButton::clicked, this, &TFexp::CheckCurrentPage);
    connect(m_options, &QPushButton::clicked, this, &TFexp::EditHtmlOptions);
    connect(m_export, &QPushButton::clicked, this, &TFexp::Export);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    FinishCreation();
    // Shows the settings stored for the current format, falling back to the system's temporary
    // folder when no folder is stored.
    ShowSettings(ExportDialogSettings::Load(AppSettings(), m_format, DefaultFolder()));
    Reconfigure();
}

TFexp::~TFexp()
{
    m_list->LinkedUVAtoHtml = nullptr;
}

// HTML counts as available even without a converter; Export checks for the HTML converter
// separately. DOC needs both the RTF converter and the documents flag.
bool TFexp::FormatAvailable(int format) const
{
    switch (format) {
    case kFormatHtml: return true;
    case kFormatRtfOneFile:
    case kFormatRtfPerPage: return m_rtf != nullptr;
    case kFormatAscii: return m_text != nullptr;
    case kFormatDoc: return m_rtf != nullptr && m_documents;
    default: return false;
    }
}

// The chooser is rebuilt on each call and the current row is chosen by code. If the current format
// is no longer listed, findData gives -1 and no row is shown as current.
void TFexp::FillFormats()
{
    m_formatBox->clear();
    for (const auto& f : kFormats) {
        // Word-processor documents are listed only when they can be made.
        if (f.code == kFormatDoc && !m_documents)
            continue;
        m_formatBox->addItem(QString::fromLatin1(f.text), f.code);
    }
    // A format whose converter was not given is shown, not offered.
    if (auto* model = qobject_cast<QStandardItemModel*>(m_formatBox->model())) {
        for (int i = 0; i < m_formatBox->count(); ++i)
            model->item(i)->setEnabled(FormatAvailable(m_formatBox->itemData(i).toInt()));
    }
    m_formatBox->setCurrentIndex(m_formatBox->findData(m_format));
}

void TFexp::SetConverters(TUVAtortf* rtf, TUVAtoTxt* text, bool documents)
{
    m_rtf = rtf;
    m_text = text;
    m_documents = documents;
    FillFormats();
}

void TFexp::Setup(TUVAtoHtml* conv, IMessages* messages, int currentPage)
{
    m_conv = conv;
    m_messages = messages;
    m_currentPage = currentPage;
    m_list->LinkedUVAtoHtml = conv;
    // Only HTML sets the converter's folder here; the other formats get theirs when Export runs.
    if (m_conv && m_format == kFormatHtml)
        m_conv->ExportPath = Folder();
    // Without kept marks, every row is checked, except for RTF per page.
    Refill(false);
}

std::string TFexp::DocumentBaseName() const
{
    const TUVAset* doc = m_conv ? m_conv->LinkedUVAset : nullptr;
    // Gives "Untitled" when there is no converter, no document or no file name. Otherwise it gives
    // the file name's stem, so "/x/Guide.uva" gives "Guide".
    if (!doc || doc->UVAFileName().empty())
        return "Untitled";
    return fs::path(doc->UVAFileName()).stem().string();
}

void TFexp::Propose(const std::string& fileName)
{
    // Gathers only the available formats, in chooser order, as the candidates for the file's
    // format. A negative result leaves the dialog unchanged.
    int codes[std::size(kFormats)];
    int count = 0;
    for (const auto& f : kFormats) {
        if (FormatAvailable(f.code))
            codes[count++] = f.code;
    }
    const int format = ExportFormatForFile(fileName, codes, count);
    if (format < 0)
        return;
    SelectFormat(format);
    const fs::path path(fileName);
    // SelectFormat runs first because it resets both the file name and the folder. The proposed
    // ones are written afterwards. For example, "/out/book.rtf" gives the name "book.rtf" and the
    // folder "/out/". A bare name leaves the folder as it is.
    m_fileName->setText(screen::FromPath(path.filename().string()));
    if (path.has_parent_path())
        SetFolder(WithSeparator(path.parent_path().string()));
}

// An unavailable format returns false and changes nothing. Choosing the current format again skips
// reloading its settings, but still resets the file name and refills the list.
bool TFexp::SelectFormat(int format)
{
    if (!FormatAvailable(format))
        return false;
    if (format != m_format) {
        // Settings are stored before m_format changes, so they are saved under the old format's
        // code.
        StoreSettings();
        m_format = format;
        ShowSettings(ExportDialogSettings::Load(AppSettings(), m_format, DefaultFolder()));
    }
    m_formatBox->setCurrentIndex(m_formatBox->findData(m_format));
    Reconfigure();
    Refill(false);
    return true;
}

std::string TFexp::Folder() const
{
    return screen::ToPath(m_folder->text().trimmed());
}

void TFexp::SetFolder(const std::string& folder)
{
    m_folder->setText(screen::FromPath(folder));
    // For formats other than HTML, only the text of the folder box changes.
    if (m_conv && m_format == kFormatHtml) {
        m_conv->ExportPath = folder;
        Refill(true);
    }
}

std::string TFexp::MainFileName() const
{
    return screen::ToPath(m_fileName->text().trimmed());
}

ExportDialogSettings TFexp::CurrentSettings() const
{
    ExportDialogSettings s;
    // The folder is stored with a trailing separator.
    s.folder = WithSeparator(Folder());
    s.width = m_width->value();
    s.height = m_height->value();
    s.top = m_top->value();
    s.bottom = m_bottom->value();
    s.left = m_left->value();
    s.right = m_right->value();
    return s;
}

void TFexp::ShowSettings(const ExportDialogSettings& s)
{
    m_folder->setText(screen::FromPath(s.folder));
    m_width->setValue(s.width);
    m_height->setValue(s.height);
    m_top->setValue(s.top);
    m_bottom->setValue(s.bottom);
    m_left->setValue(s.left);
    m_right->setValue(s.right);
}

void TFexp::StoreSettings()
{
    CurrentSettings().Store(AppSettings(), m_format);
}

void TFexp::Reconfigure()
{
    const bool html = m_format == kFormatHtml;
    m_options->setVisible(html);
    m_pageBox->setVisible(!html && m_format != kFormatAscii);
    // A single file name is asked for with RTF one file, ASCII and DOC. The page box is hidden for
    // HTML and ASCII, and the options button shows only for HTML.
    const bool oneFile = m_format != kFormatHtml && m_format != kFormatRtfPerPage;
    m_fileLabel->setVisible(oneFile);
    m_fileName->setVisible(oneFile);
    m_list->ListType = html ? ltHtml : (m_format == kFormatRtfPerPage ? ltManyFiles : ltOneFile);
    // ".rtf" is used only for RTF one file, since the name is set only for one-file formats.
    const char* ext = m_format == kFormatAscii ? ".txt" : (m_format == kFormatDoc ? ".doc" : ".rtf");
    if (oneFile)
        m_fileName->setText(screen::FromPath(DocumentBaseName() + ext));
    if (m_conv && html)
        m_conv->ExportPath = Folder();
}

void TFexp::Refill(bool keepMarks)
{
    // Marks are read before Reload and applied again afterwards when keepMarks is set. For RTF per
    // page without kept marks, the list is left as Reload makes it.
    const std::vector<bool> marks = m_list->CheckMarks();
    m_list->Reload();
    if (keepMarks) {
        m_list->SetCheckMarks(marks);
    } else if (m_format != kFormatRtfPerPage) {
        m_list->SetAllChecked(true);
    }
    // Resets the toggle so that its next click checks every row.
    m_all->setText(QStringLiteral("All"));
}

void TFexp::ToggleAll()
{
    // "All" means the click checks every row and the label becomes "None". The next click clears
    // them all and the label goes back to "All".
    const bool checking = m_all->text() == QStringLiteral("All");
    m_list->SetAllChecked(checking);
    m_all->setText(checking ? QStringLiteral("None") : QStringLiteral("All"));
}

void TFexp::CheckCurrentPage()
{
    // Everything is cleared first, so only the current page's text and the style sheet row stay
    // checked.
    m_list->SetAllChecked(false);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        const ObjectRef ref = TUVAListHtmlToTx::RefOf(item);
        // The style sheet goes with every HTML export; keep its row checked.
        if (ref == kNoRef || ref == MakeRef(testoHtml, m_currentPage))
            item->setCheckState(TUVAListHtmlToTx::colTitle, Qt::Checked);
    }
}

void TFexp::CheckSelected()
{
    // Adds checks to the highlighted rows; other rows keep their marks.
    for (QTreeWidgetItem* item : m_list->selectedItems())
        item->setCheckState(TUVAListHtmlToTx::colTitle, Qt::Checked);
}

void TFexp::EditHtmlOptions()
{
    if (!m_conv)
        return;
    TFopzExp options(this);
    // After the options are accepted the list is refilled, keeping its marks.
    if (options.Execute(*m_conv))
        Refill(true);
}

QString TFexp::ProgressText(int pag, int tot, int phase)
{
    // Computed in long long so that pag*100 cannot overflow. A total of 0 gives 0%; 37 of 200
    // gives 18%.
    const long long percent = tot > 0 ? static_cast<long long>(pag) * 100 / tot : 0;
    return QStringLiteral("Exporting, phase %1: %2%").arg(phase).arg(percent);
}

QString TFexp::StatusText() const
{
    return m_status->text();
}

bool TFexp::Export()
{
    // Settings are stored even when the export is then refused.
    StoreSettings();
    if (!FormatAvailable(m_format) || !m_conv)
        return false;
    const bool ok = m_format == kFormatHtml ? ExportHtml() : ExportOther();
    // Once any export has succeeded, m_exported stays true.
    m_exported = m_exported || ok;
    return ok;
}

IMessages& TFexp::Messages() const
{
    // Without messages given in Setup, this needs the HTML converter and its document.
    return m_messages ? *m_messages : m_conv->LinkedUVAset->Messages();
}

bool TFexp::MadeFolder(const std::string& folder)
{
    // The error_code overloads throw nothing. An existing folder passes, and any failure to create
    // one shows up in the is_directory check. An empty folder gets the error message.
    std::error_code ec;
    if (!folder.empty())
        fs::create_directories(fs::path(folder), ec);
    if (!folder.empty() && fs::is_directory(fs::path(folder), ec))
        return true;
    Messages().Error("Error creating directory: \"" + FileNameInMessage(folder) + "\" check the \"path\" tab.");
    return false;
}

template <class Run>
bool TFexp::RunConverter(TUVAconv& conv, Run run)
{
    // The converter's progress callback is replaced only for this run and then restored. The
    // dialog is disabled and the wait cursor shown meanwhile. repaint draws the status at once,
    // since events are not being processed.
    const auto previousProgress = conv.OnExpProgress;
    conv.OnExpProgress = [this](TUVAconv&, int pag, int tot, int phase) {
        m_status->setText(ProgressText(pag, tot, phase));
        m_status->repaint();
    };
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = run();
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    conv.OnExpProgress = previousProgress;
    return ok;
}

bool TFexp::ExportOther()
{
    const std::string folder = WithSeparator(Folder());
    if (!MadeFolder(folder))
        return false;
    const std::vector<int> pages = m_list->CheckedPages();
    const std::string target = folder + MainFileName();
    // The name is checked only after the folder is created, so the folder may exist even when this
    // warning is given. RTF per page needs no name.
    if (m_format != kFormatRtfPerPage && MainFileName().empty()) {
        Messages().Warning("Choose a file name.");
        return false;
    }
    bool ok = false;
    std::size_t written = 0;
    if (m_format == kFormatAscii) {
        // The text and RTF converters take the document from the HTML converter.
        m_text->LinkedUVAset = m_conv->LinkedUVAset;
        m_text->ExportPath = folder;
        m_text->ExportFileName = target;
        ok = RunConverter(*m_text, [&] { return m_text->ExportPages(pages); });
        written = m_text->WrittenFiles().size();
    } else {
        m_rtf->LinkedUVAset = m_conv->LinkedUVAset;
        m_rtf->ExportPath = folder;
        m_rtf->ExportFileName = target;
        ok = RunConverter(*m_rtf, [&] {
            switch (m_format) {
            case kFormatRtfPerPage: return m_rtf->ExportEachPage(folder, pages);
            case kFormatDoc: return m_rtf->ExportDoc(target, pages);
            default: return m_rtf->ExportPages(pages);
            }
        });
        // DOC counts one file on success; the other formats ask their converter how many files it
        // wrote.
        written = m_format == kFormatDoc ? (ok ? 1 : 0) : m_rtf->WrittenFiles().size();
    }
    // The converters report their own failures.
    if (!ok) {
        m_status->clear();
        return false;
    }
    m_status->setText(
        QStringLiteral("Export done: %1 files written into %2").arg(written).arg(screen::FromPath(folder)));
    return true;
}

bool TFexp::ExportHtml()
{
    const std::string folder = WithSeparator(Folder());
    if (!MadeFolder(folder))
        return false;
    m_conv->ExportPath = folder;
    m_conv->SetPrefixOverride({});   // the prefix is the hypertext's own

    // The page callback and the redirect flag are saved, set for this export, and restored
    // afterwards whether or not it succeeded. The callback lets the window repaint between pages
    // without accepting user input.
    const auto previousBeforePage = m_conv->OnBeforePage;
    const bool previousRedirects = m_conv->WriteRedirects;
    m_conv->OnBeforePage = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    m_conv->WriteRedirects = true;
    const bool ok = RunConverter(*m_conv, [&] { return m_conv->ExportPages(m_list->CheckedPages()); });
    m_conv->OnBeforePage = previousBeforePage;
    m_conv->WriteRedirects = previousRedirects;

    // A cancelled export shows the converter's last error text in the status line and reports no
    // error.
    if (!ok && m_conv->Cancelled()) {
        // Declined in answer to the question: nothing to report as an error.
        m_status->setText(screen::FromDoc(m_conv->LastError()));
        Refill(true);
        return false;
    }
    if (!ok) {
        m_status->clear();
        // When the converter gives no error text, a general "Export failed." is shown instead.
        Messages().Error(m_conv->LastError().empty() ? std::string("Export failed.") : m_conv->LastError());
        Refill(true);
        return false;
    }
    m_status->setText(QStringLiteral("Export done: %1 files written into %2")
                          .arg(m_conv->WrittenFiles().size())
                          .arg(screen::FromPath(folder)));
    // The list shows the sizes of the files just written.
    Refill(true);
    return true;
}

} // namespace quor
