/*
 * Runs the find-file window: a worker thread walks a folder with TFindFile, and the user-interface
 * thread lists the paths it finds and previews the selected one. Paths cross threads only in
 * batches posted through the worker's SafeExec, together with the folder being searched and the
 * folder counts; ResultModel keeps them and AddResults shows them. A search must be stopped and
 * joined before the model is cleared or the window closes, which StartSearch, done and closeEvent
 * each do first. Selecting a row previews a picture, or the cover page of a hypertext, and Open
 * stores the row's path in m_chosen before accepting.
 */
#include "gui/shell/files/TFTrovaFile.h"

#include "core/shell/FileTexts.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/shell/TFindFile.h"
#include "core/textengine/MarkupText.h"
#include "gui/base/ScreenText.h"
#include "gui/shell/files/FileBrowsing.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractListModel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <chrono>

namespace quor {

namespace {

// Type filters by mode: description and pattern, alternately.
const char* const kFilters[] = {
    "Quor Hypertexts (*.uva)|*.UVA|All files (*.*)|*.*",
    "GIF images|*.GIF|JPEG images|*.JPG|BMP images|*.BMP|PCX images|*.PCX|TIF images|*.TIF|WMF images|*.WMF|"
    "EMF images|*.EMF|All files (*.*)|*.*",
    "Prototypes library (*.cus)|*.CUS|Quor Hypertexts (*.uva)|*.UVA",
    "Html pages (*.htm;*.html)|*.htm|All files (*.*)|*.*",
};

// Found paths go to the window in batches of at most this many, and at
// least this often while a search runs.
constexpr std::size_t kBatch = 2000;
constexpr auto kBatchInterval = std::chrono::milliseconds(100);


// Decides by extension alone, without case, so "photo.JPG" counts while "photo.tif" does not.
bool IsPictureName(const QString& path)
{
    static const QStringList kPictures{"gif", "jpg", "jpeg", "bmp", "png", "wmf"};
    return kPictures.contains(QFileInfo(path).suffix().toLower());
}

} // namespace

// The found paths, kept as the file system gives them; the list draws each
// shortened (ShortPathText) and shows it whole as its tip. Appending a batch
// costs only the moves of its strings, so a search that finds a great many
// files keeps the window responsive.
class TFTrovaFile::ResultModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A flat list: only the invisible root has rows.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_paths.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Rows outside the stored paths give an empty value instead of reading past the vector.
        if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= m_paths.size())
            return {};
        const std::string& path = m_paths[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(ShortPathText(path));
        case Qt::ToolTipRole:
            return screen::FromPath(path);
        default:
            return {};
        }
    }
    // Existing rows keep their numbers and new ones follow. With 3 paths stored and 2 appended,
    // rows 3 to 4 are announced. An empty batch announces nothing, since beginInsertRows needs at
    // least one row.
    void Append(std::vector<std::string>&& paths)
    {
        if (paths.empty())
            return;
        const int first = static_cast<int>(m_paths.size());
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(paths.size()) - 1);
        // Into an empty model the whole vector is moved in one step; otherwise each string is
        // moved to the end.
        if (m_paths.empty())
            m_paths = std::move(paths);
        else
            m_paths.insert(m_paths.end(), std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
        endInsertRows();
    }
    void Clear()
    {
        beginResetModel();
        m_paths.clear();
        endResetModel();
    }
    // Gives the whole path converted for the screen, or an empty string for a row out of range.
    QString PathAt(int row) const
    {
        return row >= 0 && static_cast<std::size_t>(row) < m_paths.size()
                   ? screen::FromPath(m_paths[static_cast<std::size_t>(row)])
                   : QString();
    }

private:
    std::vector<std::string> m_paths;
};

// m_poster is declared before m_worker in the class, so it already exists when the worker is built
// on it.
TFTrovaFile::TFTrovaFile(QWidget* parent) : QuorDialog(parent), m_poster(this), m_worker(m_poster)
{
    setObjectName(QStringLiteral("FTrovaFile"));
    setWindowTitle(QStringLiteral("Search file"));
    setModal(true);

    auto* searchInLabel = new QLabel(QStringLiteral("Search in:"), this);
    m_searchIn = new QComboBox(this);
    m_searchIn->setObjectName(QStringLiteral("CBDrive"));
    const QString home = WithSlash(QDir::homePath());
    // The home folder is always the first choice, and each volume follows. Each item's data is the
    // folder searched, while its text may be the volume's name followed by its mount point in
    // brackets.
    m_searchIn->addItem(FolderIcon(), home, home);
    for (const Volume& v : MountedVolumes())
        m_searchIn->addItem(DriveIcon(v.type), v.root == v.name ? v.root : v.name + QStringLiteral(" (") + v.root + ')',
                            v.root);
    m_subfolders = new QCheckBox(QStringLiteral("Search in all subdirectories"), this);
    m_subfolders->setObjectName(QStringLiteral("CBSubdirs"));
    m_subfolders->setChecked(true);

    m_byType = new QRadioButton(QStringLiteral("Search files of this type:"), this);
    m_byType->setObjectName(QStringLiteral("RBType"));
    m_byType->setChecked(true);
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("CBType"));
    m_byName = new QRadioButton(QStringLiteral("Search the file:"), this);
    m_byName->setObjectName(QStringLiteral("RBName"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("EName"));

    m_model = new ResultModel(this);
    m_results = new QListView(this);
    m_results->setObjectName(QStringLiteral("LBResults"));
    m_results->setModel(m_model);
    m_results->setUniformItemSizes(true);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setMinimumSize(320, 220);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("IPreview"));
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(200, 200);
    m_preview->setMaximumWidth(320);
    m_preview->setWordWrap(true);
    m_preview->setTextFormat(Qt::PlainText);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setMinimumWidth(300);

    m_open = new QPushButton(QStringLiteral("&Open"), this);
    m_open->setObjectName(QStringLiteral("BOpen"));
    m_open->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("C&lose"), this);
    m_close->setObjectName(QStringLiteral("BClose"));
    m_search = new QPushButton(QStringLiteral("&Search..."), this);
    m_search->setObjectName(QStringLiteral("BSearch"));
    m_search->setDefault(true);

    auto* criteria = new QGridLayout;
    criteria->addWidget(searchInLabel, 0, 0);
    criteria->addWidget(m_searchIn, 0, 1);
    criteria->addWidget(m_subfolders, 1, 1);
    criteria->addWidget(m_byType, 2, 0);
    criteria->addWidget(m_types, 2, 1);
    criteria->addWidget(m_byName, 3, 0);
    criteria->addWidget(m_name, 3, 1);
    criteria->setColumnStretch(1, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_results, 2);
    middle->addWidget(m_preview, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_search);
    buttons->addWidget(m_open);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    connect(m_search, &QPushButton::clicked, this, &TFTrovaFile::SearchOrStop);
    connect(m_open, &QPushButton::clicked, this, &TFTrovaFile::OpenChosen);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Selecting a row, by click, by keys or by SelectResult, previews it and enables Open.
    connect(m_results->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { SelectionChanged(); });
    connect(m_results, &QListView::doubleClicked, this, [this] { OpenChosen(); });
    // textEdited fires only for the user's typing, so SearchForName's setText does not run through
    // here.
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_byName->setChecked(true); });

    // Fills the type list before the window is finished, so Pattern always has a type to give.
    SetMode(kHypertexts);
    FinishCreation();
    resize(640, 440);
}

TFTrovaFile::~TFTrovaFile()
{
    m_worker.StopAndJoin();
}

void TFTrovaFile::SetMode(int mode)
{
    // A mode outside 0 to 3 falls back to hypertexts, so kFilters is never read out of range.
    m_mode = mode >= 0 && mode <= 3 ? mode : kHypertexts;
    m_types->clear();
    const QStringList parts = QString::fromLatin1(kFilters[m_mode]).split(QLatin1Char('|'));
    // The parts pair up as caption and pattern. Mode 0 gives "Quor Hypertexts (*.uva)" with
    // "*.UVA" and "All files (*.*)" with "*.*". A trailing odd part is skipped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        m_types->addItem(parts[i], parts[i + 1]);
    const bool choosing = m_mode != kHypertexts;
    m_open->setText(choosing ? QStringLiteral("&Ok") : QStringLiteral("&Open"));
    m_close->setText(choosing ? QStringLiteral("&Cancel") : QStringLiteral("C&lose"));
}

void TFTrovaFile::SearchForName(const QString& name)
{
    m_name->setText(name);
    m_byName->setChecked(true);
}

QStringList TFTrovaFile::SearchFolders() const
{
    QStringList out;
    for (int i = 0; i < m_searchIn->count(); ++i)
        out << m_searchIn->itemData(i).toString();
    return out;
}

void TFTrovaFile::SetSearchFolder(const QString& folder)
{
    // The final slash is added first, so findData matches the slashed paths already in the list;
    // an unknown folder is appended.
    const QString path = WithSlash(folder);
    int index = m_searchIn->findData(path);
    if (index < 0) {
        m_searchIn->addItem(FolderIcon(), path, path);
        index = m_searchIn->count() - 1;
    }
    m_searchIn->setCurrentIndex(index);
}

QString TFTrovaFile::SearchFolder() const
{
    return m_searchIn->currentData().toString();
}

QString TFTrovaFile::Pattern() const
{
    if (m_byName->isChecked())
        return m_name->text().trimmed();
    return m_types->currentData().toString();
}

void TFTrovaFile::showEvent(QShowEvent* event)
{
    QuorDialog::showEvent(event);
    // Each showing starts with no chosen path. A search still running keeps its results and
    // preview.
    m_chosen.clear();
    if (!m_searching) {
        m_model->Clear();
        m_open->setEnabled(false);
        m_preview->clear();
    }
}

void TFTrovaFile::SearchOrStop()
{
    if (m_searching)
        StopSearch();
    else
        StartSearch();
}

void TFTrovaFile::StartSearch()
{
    const QString pattern = Pattern();
    if (pattern.isEmpty())
        return;
    // The previous worker is joined before the model is cleared, so none of its batches can arrive
    // in the new list.
    m_worker.StopAndJoin();
    m_model->Clear();
    m_preview->clear();
    m_open->setEnabled(false);
    m_folders = m_unreadable = 0;
    m_folder.clear();

    // Everything the worker needs is copied into plain strings here; the body touches no widget.
    const std::string directory = screen::ToPath(SearchFolder());
    const std::string filter = screen::ToPath(pattern);
    const bool recurse = m_subfolders->isChecked();
    m_searching = true;
    m_search->setText(QStringLiteral("&Stop"));

    // The body posts batches to this window through the worker, which drops
    // them once the search was stopped.
    m_worker.Start(
        [this, directory, filter, recurse](TWinThread& worker) {
            using Clock = std::chrono::steady_clock;
            TFindFile find;
            find.Directory = directory;
            find.Filter = filter;
            find.Recurse = recurse;
            find.KeepFiles = false;
            find.StopFlag = &worker.StopFlag();
            std::vector<std::string> batch;
            std::string folder;
            Clock::time_point last = Clock::now();
            // A batch is sent when asked to, when it holds kBatch paths, or when kBatchInterval
            // has passed since the last send. The 2000th quick find sends at once, and a slow
            // search sends on each find or new folder at most every 100 ms.
            auto flush = [&](bool always) {
                if (!always && batch.size() < kBatch && Clock::now() - last < kBatchInterval)
                    return;
                last = Clock::now();
                // The counts are read on the worker at the moment of sending and carried as values
                // with the batch.
                const std::uint64_t searched = find.FoldersSearched, unreadable = find.FoldersUnreadable;
                worker.SafeExec([this, paths = std::move(batch), folder, searched, unreadable]() mutable {
                    m_folders = searched;
                    m_unreadable = unreadable;
                    m_folder = screen::FromPath(folder);
                    AddResults(std::move(paths));
                });
                // A moved-from vector has no guaranteed state, so it is reset to an empty one
                // before the next find.
                batch = {};
            };
            find.OnFind = [&](const std::string& path) {
                batch.push_back(path);
                flush(false);
            };
            find.OnNewPath = [&](const std::string& f, bool&) {
                folder = f;
                flush(false);
            };
            find.Execute();
            // The folder is cleared so the final status shows the counts alone. The last flush is
            // sent even when empty, to bring the final counts.
            folder.clear();
            flush(true);
        },
        [this] { Ended(false); });
}

void TFTrovaFile::StopSearch()
{
    // Asks the worker to stop without waiting, so the window stays responsive and the paths found
    // so far remain listed.
    m_worker.RequestStop();
    Ended(true);
}

void TFTrovaFile::Ended(bool stopped)
{
    m_searching = false;
    m_search->setText(QStringLiteral("&Search..."));
    m_folder.clear();
    // The status then reads, for example, "Stopped.   12 found in 40 folders".
    ShowStatus(stopped ? QStringLiteral("Stopped.") : QString());
}

void TFTrovaFile::AddResults(std::vector<std::string> paths)
{
    m_model->Append(std::move(paths));
    ShowStatus(m_folder);
}

void TFTrovaFile::ShowStatus(const QString& folder)
{
    // Gives, for example, "/home/u/docs/   12 found in 40 folders (2 unreadable)". The tip repeats
    // the text, since the label can cut it short.
    QString text = folder;
    if (!text.isEmpty())
        text += QStringLiteral("   ");
    text += QStringLiteral("%1 found in %2 folders").arg(m_model->rowCount()).arg(m_folders);
    if (m_unreadable > 0)
        text += QStringLiteral(" (%1 unreadable)").arg(m_unreadable);
    m_status->setText(text);
    m_status->setToolTip(text);
}

QStringList TFTrovaFile::Results() const
{
    QStringList out;
    const int rows = m_model->rowCount();
    out.reserve(rows);
    for (int i = 0; i < rows; ++i)
        out << m_model->PathAt(i);
    return out;
}

QString TFTrovaFile::StatusText() const
{
    return m_status->text();
}

void TFTrovaFile::SelectResult(int row)
{
    // A row out of range gives an invalid index, which clears the selection and the preview.
    m_results->setCurrentIndex(m_model->index(row, 0));
}

bool TFTrovaFile::PreviewShowsPicture() const
{
    return !m_preview->pixmap().isNull();
}

void TFTrovaFile::SelectionChanged()
{
    const QModelIndex current = m_results->currentIndex();
    m_open->setEnabled(current.isValid());
    Preview(current.isValid() ? m_model->PathAt(current.row()) : QString());
}

void TFTrovaFile::Preview(const QString& path)
{
    // The previous picture or text goes first, so a path that is not previewed leaves the pane
    // empty.
    m_preview->clear();
    // Only a regular file is read: a device, FIFO or socket named like a
    // picture or a hypertext is never opened.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // ".uva" is matched without case, before the picture check.
    if (QFileInfo(path).suffix().compare(QLatin1String("uva"), Qt::CaseInsensitive) == 0) {
        PreviewHypertext(path);
        return;
    }
    if (!IsPictureName(path))
        return;
    QImageReader reader(path);
    // Applies the orientation stored in the picture, so a turned photo shows upright.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Only a side over 8000 pixels makes the reader decode straight to 800 by 800 at most: 16000
    // by 9000 becomes 800 by 450.
    if (size.isValid() && (size.width() > 8000 || size.height() > 8000))
        reader.setScaledSize(size.scaled(800, 800, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return;   // an unreadable picture shows nothing
    // Before the layout gives the label its size its contents can be tiny, so the room is at least
    // 64 by 64.
    const QSize room = m_preview->contentsRect().size().expandedTo(QSize(64, 64));
    QPixmap pixmap = QPixmap::fromImage(image);
    // A picture is only made smaller to fit, never larger.
    if (pixmap.width() > room.width() || pixmap.height() > room.height())
        pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_preview->setPixmap(pixmap);
}

void TFTrovaFile::PreviewHypertext(const QString& path)
{
    // A private document, silent: a file that is no hypertext shows nothing.
    TUVAset doc;
    // Only a refused load gives up here; any other status goes on to look for a page.
    if (doc.LoadFromFile(screen::ToPath(path)).status == LoadStatus::Refused)
        return;
    TUVAtesto* page = doc.GetPage(doc.GetCoverPage());
    // Without a cover page, the first index that has a page is used.
    for (int i = 0; !page && i < doc.ObjectCount(testoHtml); ++i)
        page = doc.GetPage(i);
    if (!page)
        return;
    constexpr int kPreviewChars = 1200;
    QString text = screen::FromDocLines(MarkupText::PlainText(page->Text(), "\n"));
    if (text.size() > kPreviewChars)
        text = text.left(kPreviewChars) + QStringLiteral("...");
    m_preview->setText(screen::FromDoc(page->Title()) + QStringLiteral("\n\n") + text);
}

QString TFTrovaFile::PreviewText() const
{
    return m_preview->text();
}

void TFTrovaFile::OpenChosen()
{
    const QModelIndex current = m_results->currentIndex();
    if (!current.isValid())
        return;
    // The path is stored before accept, because accept runs done, which stops the search.
    m_chosen = m_model->PathAt(current.row());
    accept();
}

void TFTrovaFile::closeEvent(QCloseEvent* event)
{
    // Closing by the window frame ends the search here; the status and the Search button are left
    // as they are.
    m_worker.StopAndJoin();
    m_searching = false;
    QuorDialog::closeEvent(event);
}

void TFTrovaFile::done(int result)
{
    // Closing ends the search: the worker is stopped and joined, and what it
    // posted before is dropped.
    m_worker.StopAndJoin();
    // Ended runs only when a search was still marked as running, so a search already ended is not
    // reported as stopped.
    if (m_searching)
        Ended(true);
    QuorDialog::done(result);
}

} // namespace quor
