/*
 * A modal album of the hypertext's objects, one tab per kind in kTabs. Each tab sets the kind the
 * shared list shows and which buttons appear. Add, Replace and Delete change the hypertext through
 * the picture store and mark it modified. Edit writes the object to an edit file and opens it in
 * an outside program; the result is taken back in when that program ends, or through Apply. m_idle
 * is false while an edit runs: the controls are locked, OK is refused, and closing gives the edit
 * up.
 */
#include "gui/model/TFalbum.h"

#include "core/model/ExternalEdit.h"
#include "core/model/Prototypes.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/links/LinkOperations.h"
#include "core/model/pictures/PictureStore.h"
#include "gui/base/ScreenText.h"
#include "gui/model/PictureImage.h"
#include "gui/model/TFcancella.h"
#include "gui/model/TUVAListView.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace quor {

namespace {

// One tab: its caption, the object kind it lists, and whether Add, Replace and Edit are shown.
struct TabDef {
    const char* caption;
    int kind;
    bool add, replace, edit;
};
// Tabs are added in this order, so a tab index is also an index into this array.
constexpr TabDef kTabs[] = {
    {"Images", immagine, true, true, true},      {"Files", genLink, true, true, true},
    {"Prototypes", custom, false, false, false}, {"Pages", testoHtml, true, false, true},
    {"External links", internetLink, true, false, false}, {"Alt", immagineNew, false, false, false},
};

// Written as "Name|patterns|" pairs; DialogFilter turns them into QFileDialog filters.
const char kFilesFilter[] = "All files (*.*)|*.*;|Audio files|*.wav;*.mid;*.au;|Files video|*.mov;*.avi;*.dat;*.mpg;*.mpeg;|"
                            "Compressed files|*.zip;*.arj;*.lzh;*.tgz;*.rar;|Java applet (*.class)|*.class;|"
                            "Text files|*.txt;*.doc;*.rtf;";
const char kPicturesFilter[] = "Pictures|*.gif;*.jpg;*.jpeg;*.bmp;*.png;*.wmf;*.emf;|All files (*.*)|*.*;";
const char kNoEditor[] = "You may have to define the editor in Windows, or in Quor by using \"Tools >Program options...\"";

// "Name|patterns|Name|patterns" as QFileDialog filters ("Name (patterns)").
QString DialogFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Pairs are read two parts at a time, e.g. "Pictures|*.gif;*.jpg;" becomes "Pictures (*.gif
    // *.jpg)"; a trailing ";" adds no empty pattern.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString DefaultChooseFile(QWidget* owner, const QString& title, const QString& filter)
{
    QFileDialog dialog(owner, title, QString(), DialogFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancelling, or choosing nothing, gives an empty string; callers treat that as giving up.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// The program the desktop opens the file with: a launcher that hands the
// file on and returns at once.
QString DefaultEditorFor(const QString&)
{
    // The first launcher found on the search path; if none is found the result is empty and Edit
    // shows kNoEditor.
    for (const char* launcher : {"xdg-open", "gio"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(launcher));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool IsLauncher(const QString& program)
{
    // Compared by file name, because findExecutable returns a full path.
    const QString name = QFileInfo(program).fileName();
    return name == QLatin1String("xdg-open") || name == QLatin1String("gio");
}

} // namespace

// Replaceable hooks; the defaults use a file dialog and the desktop launcher.
std::function<QString(QWidget*, const QString&, const QString&)> TFalbum::ChooseFile = DefaultChooseFile;
std::function<QString(const QString&)> TFalbum::EditorFor = DefaultEditorFor;

TFalbum::TFalbum(TUVAset& doc, PictureStore* pictures, QWidget* parent)
    : QuorDialog(parent), m_doc(doc), m_pictures(pictures)
{
    setObjectName(QStringLiteral("Falbum"));
    setWindowTitle(QStringLiteral("Images and files album"));
    setModal(true);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl"));
    m_tabs->setDocumentMode(true);
    // Each tab page is an empty widget: the tab bar only chooses the kind, and the list below is
    // shared by all tabs.
    for (const TabDef& t : kTabs)
        m_tabs->addTab(new QWidget(m_tabs), QString::fromLatin1(t.caption));
    m_tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* searchLabel = new QLabel(QStringLiteral("Search:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("ESearch"));
    auto* searchButton = new QToolButton(this);
    searchButton->setObjectName(QStringLiteral("BSearch"));
    searchButton->setText(QStringLiteral("Search"));
    searchButton->setToolTip(QStringLiteral("Search"));
    m_pagePreview = new QCheckBox(QStringLiteral("preview"), this);
    m_pagePreview->setObjectName(QStringLiteral("CBPreview"));

    m_list = new TUVAListView(this);
    m_list->setObjectName(QStringLiteral("UVAListViewImg"));
    m_list->LinkedUVAset = &m_doc;
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumSize(380, 260);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("IPreview"));
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(200, 200);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LStatus"));
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_add = button("BAdd", "&Add...");
    m_replace = button("BReplace", "&Replace with...");
    m_edit = button("BEdit", "&Edit...");
    m_apply = button("BApply", "&Apply");
    m_delete = button("BDelete", "Delete");
    m_delete->setToolTip(QStringLiteral("Delete selection"));
    m_ok = button("BOk", "&Ok");
    m_close = button("BClose", "&Close");

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(searchButton);
    searchRow->addWidget(m_delete);
    searchRow->addWidget(m_pagePreview);

    auto* side = new QVBoxLayout;
    side->addWidget(m_preview, 1);
    side->addWidget(m_add);
    side->addWidget(m_replace);
    side->addWidget(m_edit);
    side->addWidget(m_apply);

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 2);
    middle->addLayout(side, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(searchRow);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(m_tabs, &QTabWidget::currentChanged, this, &TFalbum::TabChanged);
    connect(searchButton, &QToolButton::clicked, this, [this] { Search(m_search->text()); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { Search(m_search->text()); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { RefreshPreview(); });
    connect(m_add, &QPushButton::clicked, this, &TFalbum::Add);
    connect(m_replace, &QPushButton::clicked, this, &TFalbum::Replace);
    connect(m_edit, &QPushButton::clicked, this, &TFalbum::Edit);
    connect(m_apply, &QPushButton::clicked, this, &TFalbum::Apply);
    connect(m_delete, &QPushButton::clicked, this, &TFalbum::Delete);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // The list's Delete key goes through the delete dialog as the button does.
    m_list->OnDel = [this](TUVAListView*, QTreeWidgetItem*, bool& allow) {
        allow = false;
        Delete();
    };

    // Apply is enabled only while an edit runs.
    m_apply->setEnabled(false);
    // The first tab became current before currentChanged was connected, so it is set up here by
    // hand.
    TabChanged(0);
    FinishCreation();
    resize(680, 460);
}

TFalbum::~TFalbum()
{
    GiveUpEdit();
}

PictureStore& TFalbum::Store()
{
    // A store given by the owner is used as is; otherwise the dialog creates one on first use and
    // owns it.
    if (m_pictures)
        return *m_pictures;
    if (!m_ownPictures)
        m_ownPictures = std::make_unique<PictureStore>(m_doc);
    return *m_ownPictures;
}

void TFalbum::SetTab(int tab)
{
    if (tab >= 0 && tab < m_tabs->count())
        m_tabs->setCurrentIndex(tab);
}

int TFalbum::CurrentTab() const
{
    return m_tabs->currentIndex();
}

void TFalbum::Preselect(ObjectRef ref)
{
    m_preselected = ref;
    // Before the dialog is shown, the ref is kept and selected in showEvent.
    if (isVisible())
        m_list->SelectRef(ref);
}

void TFalbum::showEvent(QShowEvent* event)
{
    QuorDialog::showEvent(event);
    if (m_preselected != kNoRef) {
        m_list->SelectRef(m_preselected);
        // Cleared so the selection is applied only once.
        m_preselected = kNoRef;
    }
    RefreshPreview();
}

void TFalbum::TabChanged(int tab)
{
    // Out-of-range indexes, including -1, are ignored.
    if (tab < 0 || tab >= static_cast<int>(std::size(kTabs)))
        return;
    const TabDef& t = kTabs[tab];
    m_list->Objects = t.kind;
    m_add->setVisible(t.add);
    m_replace->setVisible(t.replace);
    m_edit->setVisible(t.edit);
    m_apply->setVisible(t.add || t.replace || t.edit);
    m_pagePreview->setVisible(tab == kPages);
    // In the Pages tab, Add works only when the owner set AddPage; no tab allows it while an edit
    // runs.
    m_add->setEnabled(m_idle && (tab != kPages || AddPage));
    m_list->Reload();
    // The first row becomes current if none is, so the preview has something to show.
    if (m_list->topLevelItemCount() > 0 && !m_list->currentItem())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    RefreshPreview();
}

bool TFalbum::PreviewShowsPicture() const
{
    return !m_preview->pixmap().isNull();
}

QString TFalbum::StatusText() const
{
    return m_status->text();
}

void TFalbum::RefreshPreview()
{
    m_preview->clear();
    TUVAoggetto* object = m_list->SelectedObject();
    // Only pictures get a preview; any other object leaves the preview empty.
    if (!object || (object->Kind() != immagine && object->Kind() != immagineNew))
        return;
    const PicturePtr picture = Store().GetPicture(*object);
    if (!picture)
        return;
    const QImage image = ToQImage(*picture);
    if (image.isNull())
        return;
    // The room is at least 64×64 even before the layout has sized the label; pictures are scaled
    // down to fit, never up.
    const QSize room = m_preview->contentsRect().size().expandedTo(QSize(64, 64));
    QPixmap pixmap = QPixmap::fromImage(image);
    if (pixmap.width() > room.width() || pixmap.height() > room.height())
        pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_preview->setPixmap(pixmap);
}

void TFalbum::Search(const QString& text)
{
    const int count = m_list->topLevelItemCount();
    if (text.isEmpty() || count == 0)
        return;
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        // Selects the first row whose title starts with the text, ignoring case; if nothing
        // matches, the selection stays as it was.
        if (item->text(0).startsWith(text, Qt::CaseInsensitive)) {
            m_list->clearSelection();
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
            break;
        }
    }
    RefreshPreview();
}

TUVAoggetto* TFalbum::SingleSelected(const char* noneText)
{
    std::vector<TUVAoggetto*> marked;
    m_list->MarkedObjects(&marked);
    // With no marked objects, the current row is used.
    if (marked.empty()) {
        if (TUVAoggetto* current = m_list->SelectedObject())
            marked.push_back(current);
    }
    if (marked.empty()) {
        m_doc.Messages().Information(noneText);
        return nullptr;
    }
    // Asks the user to pick again, both when nothing is chosen and when more than one object is.
    if (marked.size() > 1) {
        m_doc.Messages().Information("Select one object only");
        return nullptr;
    }
    return marked.front();
}

void TFalbum::Add()
{
    const int tab = CurrentTab();
    TUVAoggetto* added = nullptr;
    if (tab == kFiles) {
        const QString file = ChooseFile(this, QStringLiteral("Add file"), QString::fromLatin1(kFilesFilter));
        if (file.isEmpty())
            return;
        added = Store().AddExternalFile(screen::ToPath(file));
        if (!added) {
            m_doc.Messages().Error("The file cannot be added: " + FileNameInMessage(screen::ToPath(file)));
            return;
        }
    } else if (tab == kImages) {
        const QString file = ChooseFile(this, QStringLiteral("Add image"), QString::fromLatin1(kPicturesFilter));
        if (file.isEmpty())
            return;
        added = Store().AddPicture(screen::ToPath(file));
        if (!added) {
            m_doc.Messages().Error("The picture cannot be read: " + FileNameInMessage(screen::ToPath(file)));
            return;
        }
    } else if (tab == kExternalLinks) {
        // The link starts with a placeholder address, which the user then types over in place.
        added = m_doc.Register(links::NewInternetLink(m_doc, "http://www.new.link"));
    } else if (tab == kPages && AddPage) {
        const ObjectRef page = AddPage();
        // A kNoRef result from AddPage, or a ref that resolves to no object, adds nothing.
        added = page == kNoRef ? nullptr : m_doc.GetObjectByRef(page);
        if (!added)
            return;
    } else {
        return;
    }
    m_doc.SetModified(true);
    m_list->Reload();
    // The list is rebuilt to include the new object, which is then selected by its ref.
    m_list->SelectRef(added->GetRef());
    RefreshPreview();
    if (tab == kExternalLinks || tab == kPages)
        if (QTreeWidgetItem* item = m_list->currentItem())
            m_list->editItem(item, 0);   // the user types the address or the title
}

void TFalbum::Replace()
{
    const int tab = CurrentTab();
    if (tab != kFiles && tab != kImages)
        return;   // prototypes (and the other kinds) are never replaced
    TUVAoggetto* object = SingleSelected("Select object to be replaced");
    if (!object)
        return;
    // A file used by a prototype is replaced only if the user confirms.
    if (object->Kind() == genLink) {
        std::vector<TUVAoggetto*> users;
        PrototypesUsing(m_doc, *object, users);
        if (!users.empty() && !m_doc.Messages().AskYesNo("This is used at least by one custom object. Continue anyway?"))
            return;
    }
    bool replaced = false;
    if (tab == kFiles) {
        const QString file = ChooseFile(this, QStringLiteral("Replace with"), QString::fromLatin1(kFilesFilter));
        if (file.isEmpty())
            return;
        // Called with the selected object; a null result counts as failure.
        replaced = Store().AddExternalFile(screen::ToPath(file), object) != nullptr;
        if (!replaced)
            m_doc.Messages().Error("The file cannot be copied: " + FileNameInMessage(screen::ToPath(file)));
    } else {
        const QString file = ChooseFile(this, QStringLiteral("Replace with"), QString::fromLatin1(kPicturesFilter));
        if (file.isEmpty())
            return;
        // Taking the chosen picture in works as taking an edit in, keeping
        // the image's own name; the chosen file is the user's and stays.
        const EditTakeIn r = quor::TakeEditIn(Store(), *object, screen::ToPath(file), false);
        replaced = r.ok;
        if (!r.ok)
            m_doc.Messages().Error(r.message.empty() ? "The picture cannot be read." : r.message);
    }
    if (!replaced)
        return;
    m_doc.SetModified(true);
    // The ref is read before Reload, which rebuilds every row.
    const ObjectRef ref = object->GetRef();
    m_list->Reload();
    m_list->SelectRef(ref);
    RefreshPreview();
    // Lets the owner redraw whatever shows the replaced content.
    if (OnContentChanged)
        OnContentChanged();
}

void TFalbum::Edit()
{
    const int tab = CurrentTab();
    TUVAoggetto* object = SingleSelected("Select object to edit");
    if (!object)
        return;
    if (tab == kPages) {
        if (OnEditPage)
            OnEditPage(object->GetRef());
        // A page is edited by the owner, so the album closes with Accepted.
        accept();
        return;
    }
    if (tab != kImages && tab != kFiles)
        return;
    // Only one edit can run at a time.
    if (!m_idle)
        return;
    EnableControls(false);
    const std::string edit = MakeEditFile(Store(), *object);
    // MakeEditFile gave no file, so the controls come back and nothing is started.
    if (edit.empty()) {
        EnableControls(true);
        return;
    }
    m_editFile = screen::FromPath(edit);
    m_edited = object->GetRef();
    // From here done() refuses OK and Delete does nothing until the edit is taken in or given up.
    m_idle = false;

    const QString program = EditorFor(m_editFile);
    bool started = false;
    if (!program.isEmpty()) {
        m_process = new QProcess(this);
        m_process->setProgram(program);
        // The file goes to the program as a single argument, so spaces in its path need no
        // quoting.
        m_process->setArguments({m_editFile});   // the file as one argument, no shell
        m_process->setWorkingDirectory(QFileInfo(m_editFile).absolutePath());
        m_process->setProcessChannelMode(QProcess::ForwardedChannels);
        // A launcher returns at once, so its end does not mean the edit is over.
        m_launcher = IsLauncher(program);
        connect(m_process, &QProcess::finished, this, [this] { EditEnded(); });
        m_process->start();
        // Waits up to 5000 ms for the start; on failure the process object is deleted later.
        started = m_process->waitForStarted(5000);
        if (!started) {
            m_process->deleteLater();
            m_process = nullptr;
        }
    }
    // With no program, or a failed start, the dialog goes back to idle and shows kNoEditor.
    if (!started) {
        m_idle = true;
        m_status->clear();
        EnableControls(true);
        m_doc.Messages().Information(kNoEditor);
        return;
    }
    m_status->setText(m_launcher ? QStringLiteral("Editing... press Apply once the edit is saved")
                                 : (tab == kImages ? QStringLiteral("Editing image...") : QStringLiteral("Editing file...")));
    m_apply->setEnabled(true);
}

void TFalbum::EditEnded()
{
    QProcess* process = m_process;
    // Cleared first so Apply no longer sees a running process.
    m_process = nullptr;
    if (process)
        process->deleteLater();
    if (m_launcher) {
        // The launcher only handed the file on: the edit goes on in a program
        // we do not see, and Apply takes it in.
        m_launcher = false;
        return;
    }
    if (m_idle)
        return;   // given up meanwhile
    TakeEditIn(true);
}

void TFalbum::Apply()
{
    if (m_idle || m_editFile.isEmpty())
        return;
    // The program may still be saving: the edit file stays while it runs.
    const bool running = m_process && m_process->state() != QProcess::NotRunning;
    // The edit file is removed only when a non-launcher program has ended. Example: an editor
    // still running gives TakeEditIn(false); m_idle is then set back to false, so its end calls
    // TakeEditIn(true).
    if (!TakeEditIn(!running && !m_launcher))
        return;
    if (running) {
        // Its end later takes the file in once more.
        m_idle = false;
        m_apply->setEnabled(true);
    }
}

bool TFalbum::TakeEditIn(bool removeEditFile)
{
    // The object is looked up by its ref; if none is found, an error is reported instead.
    TUVAoggetto* object = m_doc.GetObjectByRef(m_edited);
    EditTakeIn r;
    if (object)
        r = quor::TakeEditIn(Store(), *object, screen::ToPath(m_editFile), removeEditFile);
    else
        r.message = "The object was deleted.";
    m_status->clear();
    // Success or failure, the dialog goes back to idle.
    m_idle = true;
    m_apply->setEnabled(false);
    EnableControls(true);
    RefreshPreview();
    if (!r.ok) {
        m_doc.Messages().Error(r.message.empty() ? "The edit cannot be taken in." : r.message);
        return false;
    }
    // The owner is told only when the content actually changed.
    if (r.changed && OnContentChanged)
        OnContentChanged();
    return true;
}

void TFalbum::GiveUpEdit()
{
    if (m_process) {
        // The outside program keeps running; its end is no longer heard.
        m_process->disconnect(this);
        m_process->setParent(nullptr);
        // The process object deletes itself when the program ends, or soon if it has already
        // ended.
        QObject::connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
        if (m_process->state() == QProcess::NotRunning)
            m_process->deleteLater();
        m_process = nullptr;
    }
    m_launcher = false;
    m_idle = true;
    m_status->clear();
    m_apply->setEnabled(false);
    EnableControls(true);
}

void TFalbum::EnableControls(bool on)
{
    m_tabs->setEnabled(on);
    // Close stays enabled, so an edit can still be given up.
    for (QPushButton* b : {m_add, m_replace, m_edit, m_delete, m_ok})
        b->setEnabled(on);
    if (on)
        m_add->setEnabled(CurrentTab() != kPages || AddPage);
}

void TFalbum::Delete()
{
    // Deleting is refused while an edit runs.
    if (!m_idle)
        return;
    std::vector<TUVAoggetto*> marked;
    m_list->MarkedObjects(&marked);
    std::vector<ObjectRef> refs;
    // Only marked, undeleted objects are offered; with none, no dialog is shown.
    for (TUVAoggetto* o : marked)
        if (o && !o->IsDeleted())
            refs.push_back(o->GetRef());
    if (refs.empty())
        return;
    TFcancella dialog(m_doc, refs, &Store(), this);
    if (dialog.exec() == QDialog::Accepted) {
        m_doc.SetModified(true);
        if (OnContentChanged)
            OnContentChanged();
    }
    // Reloaded whatever the dialog's result, so the list matches the hypertext.
    m_list->Reload();
    RefreshPreview();
}

void TFalbum::done(int result)
{
    if (result == QDialog::Accepted && !m_idle)
        return;   // OK closes only when no edit is running
    if (!m_idle)
        GiveUpEdit();
    QuorDialog::done(result);
}

} // namespace quor
