// TMainForm.cpp: the main window: start-up, documents, modes and routing.
#include "gui/shell/main/TMainForm.h"

#include "gui/model/TFalbum.h"
#include "gui/shell/files/TFTrovaFile.h"

#include "core/base/Cp1252.h"
#include "core/composition/frames/FrameLayoutFile.h"
#include "core/conversion/ExportSettings.h"
#include "core/conversion/TUVAtoHtml.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAtesto.h"
#include "core/model/file/ReadWholeFile.h"
#include "core/model/styles/Units.h"
#include "core/services/spelling/TZuSpellChecker.h"
#include "core/shell/ProgramOptions.h"
#include "core/shell/navigation/LinkRouting.h"
#include "core/textengine/TUVAParaAttributes.h"
#include "core/textengine/TUVATextAttributes.h"
#include "gui/base/ScreenText.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/composition/objects/TZarTable.h"
#include "gui/composition/objects/TZarTableCell.h"
#include "gui/conversion/TFexp.h"
#include "core/conversion/rtf/DocConverter.h"
#include "core/conversion/rtf/TUVAtortf.h"
#include "core/conversion/text/TUVAtoTxt.h"
#include "gui/conversion/TFimport.h"
#include "gui/network/TFftp.h"
#include "gui/network/TFrete.h"
#include "gui/printing/QtPrintCanvas.h"
#include "gui/printing/TFprint.h"
#include "gui/printing/TPageSetupDialog.h"
#include "gui/shell/QtSettingsStore.h"
#include "core/printing/PrintJob.h"
#include "gui/services/TFKeywords.h"
#include "gui/services/TFcerca.h"
#include "core/model/HeaderLayout.h"
#include "gui/shell/AppSettings.h"
#include "gui/shell/DialogCache.h"
#include "gui/shell/LocalizedWindows.h"
#include "gui/shell/QuorDialog.h"
#include "gui/shell/TFabout.h"
#include "gui/shell/WindowPlacement.h"
#include "gui/shell/main/MainFormCommands.h"
#include "gui/textengine/TZuClipboard.h"
#include "gui/textengine/TUVAbox.h"
#include "gui/composition/frames/ClipboardPicture.h"
#include "gui/textengine/BoxUndoEntry.h"
#include "gui/textengine/TUndoBox.h"
#include "gui/composition/objects/TZarImage.h"
#include "gui/composition/objects/TZarZona.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPrinter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <filesystem>
#include <fstream>

namespace quor {

// Registers this window under the same name that the constructor sets as its object name.
QUOR_REGISTER_LOCALIZED_WINDOW(TMainForm, QStringLiteral("MainForm"));

namespace {

// The picture being edited: the selected one, or the one whose click area is
// selected; null when none is.
TZarImage* SelectedImage(TInsiemeCornici* editor)
{
    // Walks up from the editor's current control. A TZarImage is returned; a TZarZona (click area)
    // lets the walk go on to its parent; any other widget ends it. The same walk is then tried
    // from the application's focus widget.
    for (QWidget* w = editor ? editor->CurrentControl() : nullptr; w; w = w->parentWidget()) {
        if (auto* image = qobject_cast<TZarImage*>(w))
            return image;
        if (!qobject_cast<TZarZona*>(w))
            break;
    }
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* image = qobject_cast<TZarImage*>(w))
            return image;
        if (!qobject_cast<TZarZona*>(w))
            break;
    }
    return nullptr;
}

// Form controls on pages are sized by this window's font and controls: the
// width of "h", the height of a one-line drop-down box and the item height of
// a list box.
void SetObjectMeasures(const QWidget& window)
{
    // Starts from the current measures, so fields not set here keep their values. Combo and list
    // widgets that are never shown are given the window's font to measure a control and a row. The
    // result goes through Sane() before it is stored.
    StandardMeasures m = TZarVisual::Measures();
    m.letterWidth = window.fontMetrics().horizontalAdvance(QLatin1Char('h'));
    QComboBox box;
    box.setFont(window.font());
    m.controlHeight = box.sizeHint().height();
    QListWidget list;
    list.setFont(window.font());
    list.addItem(QStringLiteral("h"));
    m.lineHeight = list.sizeHintForRow(0);
    TZarVisual::SetMeasures(m.Sane());
}

constexpr int kGoToFixedItems = 2;   // "All pages..." and the separator N37
// Texts for status panels 1 and 2, shown while the hypertext or the shown pages have unsaved
// changes.
const char* const kPanelTexts[] = {"HY modified", "P modified"};

// Null flags count as empty, so a CommandDef without flags has none of the letters.
bool Has(const char* flags, char f) { return flags && std::strchr(flags, f) != nullptr; }

} // namespace

// Order matters here. The converters and the spell checker exist before the editor is linked to
// them. Menus and toolbars are built before anything looks up actions by name and before
// localisation is applied. ApplyOptions gives the checker its language before Open.
// SetEditMode(false) runs last, once every action exists.
TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), m_dialogs(std::make_unique<DialogCache>()), m_goTo(kGoToFixedItems)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quor"));
    resize(900, 700);
    setAcceptDrops(true);
    // Each converter reads from this window's document.
    mainUVAtoHtml = std::make_unique<TUVAtoHtml>();
    mainUVAtoHtml->LinkedUVAset = &Document();
    mainUVAtortf = std::make_unique<TUVAtortf>();
    mainUVAtortf->LinkedUVAset = &Document();
    mainUVAtoTxt = std::make_unique<TUVAtoTxt>();
    mainUVAtoTxt->LinkedUVAset = &Document();
    // Checked once; the result decides whether export and import offer the formats that need the
    // word processor.
    m_wordProcessorFound = DocConverter().Available();
    ZuSpellChecker1 = std::make_unique<TZuSpellChecker>();

    m_editor = new TInsiemeCornici(this);
    m_editor->setObjectName(QStringLiteral("Editor"));
    m_editor->SetLinkedUVAset(&Document());
    // The main window's configuration of the page editor.
    m_editor->SetAnimated(true);
    m_editor->ShowNested = true;
    m_editor->SaveOnExit = true;
    m_editor->ShowBoundaries = true;
    m_editor->AutoJump = false;
    m_editor->ActivePreview = true;
    m_editor->SetLineStep(10);
    m_editor->SetBarWidth(10);
    m_editor->setToolTip(QStringLiteral("Muovi per creare cornici"));
    // However small the window is made, the toolbars keep their rows and the
    // page stays usable: the window's minimum follows from this one.
    m_editor->setMinimumSize(kMinPageWidth, kMinPageHeight);
    m_editor->SetLinkedSpellChecker(ZuSpellChecker1.get());
    setCentralWidget(m_editor);

    // Caret moves, selection changes and the start of editing all go through
    // EditorSelectionChange.
    connect(m_editor, &TUVACustomFrameSet::OnPageChanged, this, &TMainForm::EditorPageChanged);
    connect(m_editor, &TUVACustomFrameSet::OnDoLink, this, &TMainForm::EditorDoLink);
    connect(m_editor, &TUVACustomFrameSet::OnSelectionChange, this, &TMainForm::EditorSelectionChange);
    connect(m_editor, &TUVACustomFrameSet::OnCaretMoved, this, &TMainForm::EditorSelectionChange);
    connect(m_editor, &TUVACustomFrameSet::OnEditStart, this, &TMainForm::EditorSelectionChange);
    connect(m_editor, &TUVACustomFrameSet::OnFrameSetChanged, this, &TMainForm::RefreshStatus);
    connect(m_editor, &TUVACustomFrameSet::OnDropFile, this, &TMainForm::EditorDropFile);
    connect(m_editor, &TUVACustomFrameSet::OnUnknownPage, this, &TMainForm::EditorUnknownPage);
    connect(m_editor, &TUVACustomFrameSet::OnImageFromClip, this, &TMainForm::EditorImageFromClip);
    // The enabled state of Paste follows the clipboard.
    connect(&TZuClipboard::Instance(), &TZuClipboard::Changed, this, &TMainForm::RefreshClipboardCommands);

    BuildMenus();
    BuildToolbars();
    BuildStatusBar();
    // The search keys also work in preview, where the Search menu is hidden.
    for (const char* name : {"Cerca1", "Sostituisci1", "Ripetinellapagina1", "Ripetinellipertesto1", "Cercaperparolachiave1"})
        addAction(Action(QString::fromLatin1(name)));
    SetObjectMeasures(*this);

    // Localisation first, then the settings.
    ApplyWindowLocalization(this);
    // The window's placement is saved from closeEvent.
    m_placement = std::make_unique<WindowPlacement>(this, AppSettings());
    m_dialogs->SetLimit(ReadDialogLimit(AppSettings()));
    LoadHtmlExportOptions(*mainUVAtoHtml, AppSettings());
    m_session.SetExamplesFolder(ExamplesFolder());
    m_session.Recent().Load(AppSettings());
    RebuildRecentMenu();
    // The caption starts as untitled, before any document is opened.
    SetCaption(std::string(kUntitled));

    m_timerSave.setObjectName(QStringLiteral("TimerSave"));
    // The save reminder is started, or kept stopped, by ApplyOptions.
    connect(&m_timerSave, &QTimer::timeout, this, &TMainForm::SaveReminderTick);
    m_timerNextAction.setObjectName(QStringLiteral("TimerNextAction"));
    // Fires once, 300 ms after Start, so the command-line action runs from the event loop after
    // the document has been opened.
    m_timerNextAction.setSingleShot(true);
    m_timerNextAction.setInterval(300);
    connect(&m_timerNextAction, &QTimer::timeout, this, &TMainForm::NextActionTick);
    // Cancelling gives nullopt, which lets SetEditMode tell a cancel from a wrong password.
    AskPassword = [this]() -> std::optional<std::string> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Modo editor"),
                                                   screen::FromDocLines("Introduci la password per l'edit"),
                                                   QLineEdit::Password, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return screen::ToDoc(text);
    };
    // No step is ever redone: the redo commands stay hidden.
    for (const char* name : {"RedoButton", "RedoDrop", "EditRedoItem", "Ripetilista1"})
        if (QAction* a = Action(QString::fromLatin1(name)))
            a->setVisible(false);
    // The callback captures this; the destructor clears it.
    Document().UndoList().OnChanged = [this] { RefreshUndo(); };
    ApplyOptions();
    // The spell checker opens after the options gave it its language; the
    // spelling commands are there only when it did.
    ZuSpellChecker1->Open();
    UpdateSpellActions();
    SetEditMode(false);
    RefreshUndo();
    // An application-wide filter, so the Ctrl shortcuts in eventFilter reach this window from any
    // widget.
    qApp->installEventFilter(this);
}

// Undoes the hooks the constructor set, in reverse order: the event filter, the editor's spell
// checker, the undo list's callback that captures this, and the editor's document.
TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    m_editor->SetLinkedSpellChecker(nullptr);
    Document().UndoList().OnChanged = nullptr;
    m_editor->SetLinkedUVAset(nullptr);
}

void TMainForm::SetMessages(IMessages* messages)
{
    // A null pointer falls back to the window's own message boxes, and the session always shares
    // the same object.
    m_messages = messages ? messages : &m_boxMessages;
    m_session.SetMessages(m_messages);
}

std::string TMainForm::ProgramDir() const
{
    return screen::ToPath(QCoreApplication::applicationDirPath());
}

std::string TMainForm::ExamplesFolder() const
{
    // The es_uva folder beside the program; SetCaption also passes it to WindowCaption.
    return (std::filesystem::path(ProgramDir()) / "es_uva").string();
}

// --- building the window ---

QAction* TMainForm::MakeAction(const CommandDef& def, QWidget* owner)
{
    // Makes one action from a table row; its owner is the menu or toolbar it goes in. A handler is
    // run when the row has one, otherwise a format row is applied. A row with neither is disabled
    // and tagged quorPending. The e and p flags put it in the lists SetEditMode shows and hides.
    // Actions are registered under their lower-cased names, so lookups ignore case.
    auto* a = new QAction(QString::fromLatin1(def.designed), owner);
    a->setObjectName(QString::fromLatin1(def.name));
    if (def.shortcut && *def.shortcut)
        a->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
    a->setCheckable(Has(def.flags, 'c'));
    if (def.handler) {
        auto handler = def.handler;
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    } else if (def.format.target != FormatTarget::None) {
        const FormatCommand format = def.format;
        // On triggered the action's check state has already toggled, so a checkable row applies
        // its new state; a plain row passes false.
        connect(a, &QAction::triggered, this, [this, format, a] { ApplyFormat(format, a->isChecked()); });
        // Only checkable format rows are kept in m_formatActions, so that RefreshToolbars can set
        // their check from the caret.
        if (Has(def.flags, 'c'))
            m_formatActions.push_back({a, format});
    } else {
        a->setEnabled(false);
        a->setProperty("quorPending", true);
    }
    if (Has(def.flags, 'e'))
        m_editingActions.push_back(a);
    if (Has(def.flags, 'p'))
        m_previewActions.push_back(a);
    m_actions.insert(a->objectName().toLower(), a);
    return a;
}

// Creates every menu first, so a table entry can place any submenu whatever the table's order. It
// then puts the ten top-level menus on the bar in a fixed order and fills the menus from the
// command table in order.
void TMainForm::BuildMenus()
{
    for (const MenuDef& d : MainFormMenus()) {
        auto* menu = new QMenu(QString::fromLatin1(d.designed), this);
        menu->setObjectName(QString::fromLatin1(d.name));
        m_menus.insert(menu->objectName().toLower(), menu);
    }
    const QStringList topLevel = {"FileMenu",    "EditMenu",    "SearchMenu",   "InsertMenu", "FormatMenu",
                                  "ImageMenu",  "HypertextMenu", "PublishMenu", "ToolsMenu", "HelpMenu"};
    for (const QString& name : topLevel)
        menuBar()->addMenu(Menu(name));
    for (const CommandDef& c : MainFormCommands()) {
        QMenu* menu = Menu(QString::fromLatin1(c.menu));
        const QString name = QString::fromLatin1(c.name);
        // "-" and names starting with N2 or N3 become separators; the named ones keep their name
        // as the object name.
        if (name == QLatin1String("-") || name.startsWith(QLatin1String("N3")) || name.startsWith(QLatin1String("N2"))) {
            QAction* sep = menu->addSeparator();
            if (name != QLatin1String("-"))
                sep->setObjectName(name);
            continue;
        }
        // "@Name" inserts the submenu Name, looked up in the menus made above.
        if (name.startsWith('@')) {
            menu->addMenu(Menu(name.mid(1)));
            continue;
        }
        menu->addAction(MakeAction(c, menu));
    }
    m_fileMenu = Menu("FileMenu");
    // Recent files go after this separator, at the end of the File menu, through
    // RebuildRecentMenu; it is hidden when the list is empty.
    m_recentSeparator = m_fileMenu->addSeparator();
    m_recentSeparator->setObjectName(QStringLiteral("Nrecent"));
    // The Go to menu is rebuilt each time the Hypertext menu opens.
    connect(Menu("HypertextMenu"), &QMenu::aboutToShow, this, &TMainForm::RebuildGoToMenu);
}

void TMainForm::BuildToolbars()
{
    // Buttons are made by MakeAction, so they join the same lookup and edit/preview lists as the
    // menu entries. The Edit, Formato, Parag and Table toolbars are the ones SetEditMode hides. A
    // break before Parag and Edit starts each of them on a new row.
    for (const ToolbarDef& t : MainFormToolbars()) {
        auto* bar = new QToolBar(QString::fromLatin1(t.designed), this);
        bar->setObjectName(QString::fromLatin1(t.name));
        addToolBar(Qt::TopToolBarArea, bar);
        for (const CommandDef& b : t.buttons)
            bar->addAction(MakeAction(b, bar));
        // A toolbar command hands the keyboard back to the text: once it is
        // done (it may have changed the page), the current box takes the focus.
        connect(bar, &QToolBar::actionTriggered, this,
                [this] { QMetaObject::invokeMethod(this, &TMainForm::Refocus, Qt::QueuedConnection); });
        const QString name = bar->objectName();
        if (name == QLatin1String("ToolbarHistory")) {
            m_historyCombo = new QComboBox(bar);
            m_historyCombo->setObjectName(QStringLiteral("HistoryCombo"));
            m_historyCombo->setMinimumContentsLength(30);
            m_historyCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            bar->addWidget(m_historyCombo);
            // m_historyBusy guards against activations while RefreshHistory refills the combo. A
            // jump happens only when Select accepts the index, and the keyboard returns to the
            // text either way.
            connect(m_historyCombo, &QComboBox::activated, this, [this](int index) {
                if (!m_historyBusy && m_history.Select(index))
                    NavigateToAddress(m_history.Entries()[static_cast<std::size_t>(index)]);
                Refocus();
            });
        } else if (name == QLatin1String("ToolbarEdit")) {
            m_pageNumber = new QSpinBox(bar);
            m_pageNumber->setObjectName(QStringLiteral("PageNumber"));
            // Any number up to 0xFFFFFF can be typed; numbers that PageSpinOutOfRange rejects for
            // the current page count are drawn in red.
            m_pageNumber->setRange(0, 0xFFFFFF);
            bar->addWidget(m_pageNumber);
            connect(m_pageNumber, &QSpinBox::editingFinished, this, [this] {
                // Ignored while EditorPageChanged is writing the shown page into the box.
                if (m_refreshing)
                    return;
                // Finished by Enter, or by the focus going elsewhere, where it
                // stays: only after Enter does the text take the keyboard back.
                const bool entered = m_pageNumber->hasFocus();
                // The page number is taken from the typed text through PageSpinValue.
                ShowPage(PageSpinValue(m_pageNumber->text().toStdString()));
                if (entered)
                    Refocus();
            });
            connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int v) {
                const bool red = PageSpinOutOfRange(v, Document().ObjectCount(testoHtml));
                m_pageNumber->setStyleSheet(red ? QStringLiteral("QSpinBox { color: red; }") : QString());
            });
            m_editToolbars.push_back(bar);
        } else if (name == QLatin1String("ToolbarFormato") || name == QLatin1String("ToolbarParag") ||
                   name == QLatin1String("ToolbarTable")) {
            m_editToolbars.push_back(bar);
        }
        if (name == QLatin1String("ToolbarParag") || name == QLatin1String("ToolbarEdit"))
            insertToolBarBreak(bar);
    }
}

void TMainForm::BuildStatusBar()
{
    // Panel 0 shows the caret position, 1 the hypertext-modified text and 2 the page-modified
    // text. Panel 3 shows the page description or progress, and it stretches to fill the rest of
    // the bar.
    const int widths[] = {100, 80, 80, 50};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setMinimumWidth(widths[i]);
        if (i == 1)
            m_panels[i]->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(m_panels[i], i == 3 ? 1 : 0);
    }
}

QString TMainForm::StatusText(int panel) const
{
    // An index outside 0..3 gives an empty string.
    return panel >= 0 && panel < 4 ? m_panels[panel]->text() : QString();
}

// Reads the options again on every call and passes them to the document, the editor, the spell
// checker and the save reminder. The timer is always stopped and restarted only when reminders are
// on. timeSave is in minutes: 10 gives 10*60*1000 = 600000 ms.
void TMainForm::ApplyOptions()
{
    const ProgramOptions o = ProgramOptions::Read(AppSettings());
    TUVAset& doc = Document();
    doc.MaxCacheImg = o.maxCacheImg;
    doc.SetUndoDeep(o.undoDeep);
    doc.MakeBackup = o.bak;
    doc.AutoAlt = o.alt;
    doc.DbDebug = o.dbDebug;
    doc.DbDebugMap = o.dbDebugMap;
    m_editor->AutoEngQuoteOn = o.virgolette;
    ApplySpellOptions();
    m_timerSave.stop();
    if (o.promemSave) {
        m_timerSave.setInterval(o.timeSave * 60 * 1000);
        m_timerSave.start();
    }
}

// --- start-up ---

void TMainForm::Start(const std::vector<std::string>& args)
{
    // An init request only gets a notice. The start file comes from the session, given the command
    // line's file (none with no arguments) and the last file, unless a blank start is set. An
    // empty result makes a new hypertext.
    const CommandLineRequest req = ParseCommandLine(args);
    if (req.init)
        m_messages->Information(kNotInThisVersion);
    m_action = req.action;
    const ProgramOptions o = ProgramOptions::Read(AppSettings());
    const std::string file = m_session.StartFile(args.empty() ? std::string() : req.file,
                                                 o.atStartBlank ? std::string() : o.lastFile);
    if (file.empty())
        NewEmptyHypertext();
    else
        OpenByType(file, false);
    // The command-line action kept in m_action runs from NextActionTick when this fires.
    m_timerNextAction.start();
}

void TMainForm::NextActionTick()
{
    // m_action is cleared before the action runs, so it runs at most once per Start.
    const StartAction action = m_action;
    m_action = StartAction::None;
    if (action == StartAction::PublishFtp) {
        PublishFtp();
        return;
    }
    if (action == StartAction::PublishQuor) {
        PublishQuor();
        return;
    }
    if (action == StartAction::Print)
        PrintPages();
}

void TMainForm::SetCaption(const std::string& name)
{
    setWindowTitle(screen::FromPath(WindowCaption(name, ExamplesFolder())));
}

// --- documents ---

bool TMainForm::OpenByType(const std::string& path, bool askToSave)
{
    // Returns whether the path was taken up. Hypertexts and text imports ask to save first only
    // when askToSave is set, and a declined save returns false. A Refocus kind only hands the
    // keyboard back to the text. HTML gets a notice, and both HTML and Ignored return false.
    switch (OpenKindOf(path)) {
    case OpenKind::Hypertext:
        if (askToSave && !QuerySave())
            return false;
        OpenHypertext(path);
        return true;
    case OpenKind::Refocus:
        Refocus();
        return true;
    case OpenKind::TextImport:
        if (askToSave && !QuerySave())
            return false;
        ImportDocument(path);
        return true;
    case OpenKind::Html:
        // Opening exported pages is not part of this build.
        m_messages->Information(kNotInThisVersion);
        return false;
    case OpenKind::Ignored:
        return false;
    }
    return false;
}

void TMainForm::OpenHypertext(const std::string& path, bool asCopy)
{
    m_session.Open(path, asCopy);
}

void TMainForm::NewEmptyHypertext()
{
    m_session.NewEmpty();
}

bool TMainForm::QuerySave()
{
    return m_session.QuerySave();
}

void TMainForm::CommitPage()
{
    // Commits only when the editor reports a modified page.
    if (m_editor->PageModified())
        m_editor->CommitPages();
}

bool TMainForm::SaveInFormat(const std::string& path, int formatIndex, bool commitPage, bool asTemplate)
{
    (void)commitPage;   // a save always stores the pages shown first
    return m_session.SaveInFormat(path, formatIndex, asTemplate);
}

// --- what the session asks and reports ---

bool TMainForm::PagesModified() const
{
    return m_editor->PageModified();
}

int TMainForm::StorePages()
{
    // Returns the page shown before, or -1, for ShowPageAgain. Each call begins a reentry that
    // ShowPageAgain must end.
    const int page = m_editor->MainPageNumber();
    // The pages come back (ShowPageAgain): their undo steps stay.
    m_editor->BeginReentry();
    m_editor->SetMainPageNumber(-1);   // stores every page shown (SaveOnExit)
    return page;
}

void TMainForm::ShowPageAgain(int page)
{
    // While closing, or with no page, nothing is shown again, but the reentry begun by StorePages
    // is always ended.
    if (!m_closing && page >= 0)
        ShowPage(page);
    m_editor->EndReentry();
    RefreshStatus();
}

std::optional<SaveTarget> TMainForm::AskSaveTarget(const std::string& proposed)
{
    // The filter index follows AskSavePath: 1 to 5 for its save filters, -1 for All files; a
    // cancelled dialog's empty path gives nullopt.
    int filter = 1;
    const QString path = AskSavePath(screen::FromPath(proposed), &filter);
    if (path.isEmpty())
        return std::nullopt;
    return SaveTarget{screen::ToPath(path), filter};
}

void TMainForm::DocumentClosed()
{
    // Nothing shown of the old document is stored: the save question came first.
    m_editor->DropPages();
    // The old document's visited pages are dropped from the Go to list too.
    m_goTo.Clear();
}

// A header language of 0 leaves the checker as it is. The Go to list is seeded with up to 15
// existing pages, counting up from page 0 and skipping gaps. Edit mode is asked for only when the
// password is "."; any other password opens the hypertext in preview.
void TMainForm::DocumentOpened(const LoadResult&)
{
    SetCaption(DocumentName());
    RebuildRecentMenu();
    const TUVAset& doc = Document();
    // The checker follows the hypertext's language.
    if (const std::uint16_t lang = header::Language(doc.Header()); lang != 0 && lang != ZuSpellChecker1->Language())
        SwitchSpellLanguage(lang);
    // listed counts only pages that exist. With pages 0, 2 and 3 present and 1 missing, indices 0
    // to 3 are visited and three pages are listed.
    for (int i = 0, listed = 0; i < doc.ObjectCount(testoHtml) && listed < 15; ++i) {
        if (TUVAtesto* p = doc.GetPage(i)) {
            m_goTo.Visit(i, p->Title());
            ++listed;
        }
    }
    ShowPage(CoverPage());
    SetEditMode(doc.GetPassword() == ".");
    HypertextReloaded();
    RefreshStatus();
}

void TMainForm::DocumentCreated()
{
    // A new hypertext is written in the checker's language.
    header::SetLanguage(Document().Header(), ZuSpellChecker1->Language());
    SetCaption(DocumentName());
    ShowPage(CoverPage());
    // The fresh page is marked unmodified, so a new hypertext does not show a modified page at
    // once.
    if (TUVApage* p = m_editor->CurrentPageView())
        p->SetModified(false);
    SetEditMode(true);
    HypertextReloaded();
    RefreshStatus();
}

void TMainForm::DocumentSaved()
{
    SetCaption(DocumentName());
    RebuildRecentMenu();
}

// --- file commands ---

QString TMainForm::AskOpenPath(const QString& filter)
{
    // A path preset in m_nextDialogPath is used once instead of the dialog and then cleared.
    // Otherwise the dialog starts in the current document's folder, or with no folder when
    // untitled.
    if (!m_nextDialogPath.isEmpty())
        return std::exchange(m_nextDialogPath, QString());
    QString dir;
    if (!m_session.IsUntitled())
        dir = QFileInfo(screen::FromPath(DocumentName())).absolutePath();
    return QFileDialog::getOpenFileName(this, QStringLiteral("Open"), dir, filter);
}

// The filter index is 1-based in list order, so Save Quor hypertext is 1 and the TXT page filter
// is 5. A preset path returns index 1.
QString TMainForm::AskSavePath(const QString& proposed, int* filterIndex)
{
    const QStringList filters = {
        QStringLiteral("Save Quor hypertext (*.uva)"),
        QStringLiteral("Save hypertext other formats (*.htm *.rtf *.txt *.asc *.c *.pas *.doc)"),
        QStringLiteral("Save current page in HTML (*.htm)"),
        QStringLiteral("Save current page in RTF (*.rtf)"),
        QStringLiteral("Save current page in TXT (*.txt *.asc *.c *.pas)"),
        QStringLiteral("All files (*)")};
    *filterIndex = 1;
    if (!m_nextDialogPath.isEmpty())
        return std::exchange(m_nextDialogPath, QString());
    QString selected = filters.front();
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as"), proposed,
                                                      filters.join(QStringLiteral(";;")), &selected);
    *filterIndex = static_cast<int>(filters.indexOf(selected)) + 1;
    // All files, the sixth filter, is reported as -1.
    if (*filterIndex == 6)
        *filterIndex = -1;
    return path;
}

void TMainForm::NewHypertext()
{
    if (!QuerySave())
        return;
    NewEmptyHypertext();
}

void TMainForm::OpenFile()
{
    if (!QuerySave())
        return;
    const QString path = AskOpenPath(QStringLiteral("Quor hypertext (*.uva);;All files (*)"));
    if (!path.isEmpty())
        OpenByType(screen::ToPath(path), false);
}

void TMainForm::SaveAll()
{
    m_session.SaveAll();
}

void TMainForm::SaveAs()
{
    m_session.SaveAs();
}

void TMainForm::SaveAsTemplate()
{
    m_session.SaveAsTemplate((std::filesystem::path(ProgramDir()) / "HypTemplates").string());
}

void TMainForm::Exit()
{
    // Goes through closeEvent, which may refuse.
    close();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // m_closing stays set during QuerySave, so that ShowPageAgain, NavigateToAddress and
    // EditorDoLink stay idle. An exception from QuerySave counts as a refusal.
    m_closing = true;
    bool allowed = false;
    try {
        allowed = QuerySave();
    } catch (...) {
        allowed = false;
    }
    // On refusal the flag is cleared, the editor is enabled again and the close is ignored.
    if (!allowed) {
        m_closing = false;
        m_editor->setEnabled(true);
        event->ignore();
        return;
    }
    // From here the close goes ahead. The reminder stops, the shown pages are stored by leaving
    // them, the editor is locked and pending events are handled. Then the search options, the
    // cached dialogs, the session settings and the placement are stored.
    m_timerSave.stop();
    m_editor->SetMainPageNumber(-1);
    m_editor->SetReadOnly(true);
    QApplication::processEvents();
    if (TFcerca* search = SearchDialog())
        search->StoreOptions();
    m_dialogs->Clear();
    ProgramOptions::Read(AppSettings());
    m_session.StoreSettings(AppSettings());
    m_placement->Save();
    event->accept();
    // Windows that belong to this one (the tip window) close with it.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->isVisible())
            w->close();
}

// --- mode and status ---

void TMainForm::SetEditMode(bool edit)
{
    // A password other than "." or empty must be typed. A cancel just stays in preview, while a
    // wrong answer also shows an error. Everything below follows the mode actually reached.
    const std::string password = Document().GetPassword();
    if (edit && password != "." && !password.empty()) {
        const std::optional<std::string> answer = AskPassword ? AskPassword() : std::nullopt;
        if (!answer || *answer != password) {
            if (answer)
                m_messages->Error("Password errata!");
            edit = false;
        }
    }
    m_editMode = edit;
    if (edit)
        m_session.NoteEditMode();
    m_editor->SetReadOnly(!edit);
    if (TFcerca* search = SearchDialog())
        search->EditorModeChanged();
    for (QAction* a : m_editingActions)
        a->setVisible(edit);
    for (QAction* a : m_previewActions)
        a->setVisible(!edit);
    // The editing menus follow the mode, except Publish, which stays in both modes.
    for (const char* name : {"EditMenu", "SearchMenu", "InsertMenu", "FormatMenu", "PublishMenu", "ToolsMenu"})
        Menu(name)->menuAction()->setVisible(edit || QLatin1String(name) == QLatin1String("PublishMenu"));
    // The Image menu shows only in edit mode with a picture or click area selected.
    Menu("ImageMenu")->menuAction()->setVisible(edit && SelectedImage(m_editor));
    RefreshClipboardCommands();
    for (QToolBar* bar : m_editToolbars) {
        bar->setVisible(edit);
        bar->setEnabled(edit);
    }
    // Both toggles are set from the mode reached, so a refused password unchecks EditButton again.
    if (QAction* a = Action("EditButton"))
        a->setChecked(edit);
    if (QAction* a = Action("SolaLettura1"))
        a->setChecked(!edit);
    if (edit) {
        if (TUVAbox* box = ActiveBox())
            box->setFocus();
    }
    RefreshToolbars();
    RefreshStatus();
}

void TMainForm::RefreshStatus()
{
    // Panels 1 and 2 are updated even without a box; panels 0 and 3 need a current view with a
    // box. In edit mode panel 3 adds " (new page)" or " @" and the page index, for example Text:
    // "Intro" @4. Panel 0 then shows paragraph: index for the selection start or the caret.
    m_panels[1]->setText(Document().Modified() ? QString::fromLatin1(kPanelTexts[0]) : QString());
    m_panels[2]->setText(m_editor->PageModified() ? QString::fromLatin1(kPanelTexts[1]) : QString());
    TUVApage* view = m_editor->CurrentPageView();
    TUVAbox* box = view ? view->Box() : nullptr;
    if (!view || !box) {
        m_panels[0]->clear();
        m_panels[3]->clear();
        return;
    }
    std::string text = "Text: \"" + view->Description() + "\"";
    if (m_editMode) {
        text += view->IsNewPage() ? std::string(" (new page)") : " @" + std::to_string(view->PageIndex());
        const TCaretPos pos = box->Editor().HasSelection() ? box->Editor().SelectionStart() : box->Editor().Caret();
        m_panels[0]->setText(QStringLiteral("%1: %2").arg(pos.paragraph).arg(pos.index));
    } else {
        text += ' ';
        m_panels[0]->clear();
    }
    m_panels[3]->setText(screen::FromDocLines(text));
}

TUVAbox* TMainForm::ActiveBox() const
{
    return m_editor->CurrentBox();
}

void TMainForm::RefreshToolbars()
{
    TUVAbox* box = ActiveBox();
    // Nothing happens without a box or in preview. m_refreshing is set while the checks are
    // written, so ApplyFormat ignores any call that comes from them.
    if (!box || !m_editMode)
        return;
    m_refreshing = true;
    FormatState state;
    state.style = box->Editor().TextAttributes().Style();
    const TUVAParaAttributes& para = box->Editor().ParaAttributes();
    state.alignment = para.Alignment();
    state.numbering = para.Numbering();
    for (const auto& [action, format] : m_formatActions)
        action->setChecked(FormatShownChecked(format, state));
    m_refreshing = false;
}

void TMainForm::EditorSelectionChange(QWidget*)
{
    // The Image menu shows while a picture (or one of its click areas) is edited.
    Menu("ImageMenu")->menuAction()->setVisible(m_editMode && SelectedImage(m_editor));
    // The keyword window follows the page of the box being edited.
    if (TFKeywords* keywords = KeywordsWindow(); keywords && keywords->isVisible() &&
                                                keywords->PageView() != m_editor->CurrentPageView())
        keywords->SetPage(m_editor->CurrentPageView());
    RefreshToolbars();
    RefreshStatus();
}

// --- navigation ---

void TMainForm::ShowPage(int page)
{
    // The request is dropped, not queued, while the editor is busy.
    if (m_editor->Busy())
        return;
    m_editor->SetMainPageNumber(page);
}

void TMainForm::EditorPageChanged()
{
    // Runs for each page the editor shows; -1 (no page) is ignored.
    const int page = m_editor->MainPageNumber();
    if (page < 0)
        return;
    // While NavigateToAddress drives the change, it records the address itself, so nothing is
    // recorded here.
    if (!m_historyBusy) {
        m_history.Record(PageHistory::Address(DocumentName(), page));
        RefreshHistory();
    }
    if (TUVAtesto* p = Document().GetPage(page))
        m_goTo.Visit(page, p->Title());
    // m_refreshing keeps the spin box's handler from treating this as typed input.
    m_refreshing = true;
    m_pageNumber->setValue(page);
    m_refreshing = false;
    if (TFcerca* search = SearchDialog())
        search->PageChanged();
    if (TFKeywords* keywords = KeywordsWindow(); keywords && keywords->isVisible())
        keywords->SetPage(m_editor->CurrentPageView());
    RefreshToolbars();
    RefreshStatus();
}

void TMainForm::RefreshHistory()
{
    // m_historyBusy guards the combo's activated handler during the refill. The back and forward
    // commands are enabled only when the history can move that way.
    m_historyBusy = true;
    m_historyCombo->clear();
    for (const auto& e : m_history.Entries())
        m_historyCombo->addItem(screen::FromPath(e));   // addresses made from the document's file name
    m_historyCombo->setCurrentIndex(m_history.Selected());
    m_historyBusy = false;
    for (const char* name : {"BPrecedente", "Paginaprecedente1"})
        Action(name)->setEnabled(m_history.CanGoPrevious());
    for (const char* name : {"Bseguente", "Paginasuccessiva1"})
        Action(name)->setEnabled(m_history.CanGoNext());
}

// Returns false while closing or busy, when the plan says stop, or when the user keeps the current
// file. Another file is opened through the session, or a new hypertext is made when the plan names
// no file. A page below 0 means the cover.
bool TMainForm::NavigateToAddress(const std::string& address)
{
    if (m_closing || m_editor->Busy())
        return false;
    const QuorAddressPlan plan = PlanQuorAddress(Document(), DocumentName(), address);
    if (plan.stop)
        return false;
    // EditorPageChanged records nothing until this is cleared, so the page reached is recorded
    // once, below.
    m_historyBusy = true;
    if (plan.otherFile) {
        if (!m_session.QueryLoadNewFile()) {
            m_historyBusy = false;
            // The refresh puts the combo back on the entry actually shown.
            RefreshHistory();
            return false;
        }
        if (plan.file.empty())
            NewEmptyHypertext();
        else
            OpenHypertext(plan.file);
    }
    if (plan.page >= 0)
        ShowPage(plan.page);
    else
        ShowPage(CoverPage());
    m_historyBusy = false;
    // The page reached is the selected entry (or joins the history after it).
    if (m_editor->MainPageNumber() >= 0)
        m_history.Record(PageHistory::Address(DocumentName(), m_editor->MainPageNumber()));
    RefreshHistory();
    return true;
}

void TMainForm::HistoryPrevious()
{
    // With no previous entry the combo and the buttons are refreshed only.
    if (auto a = m_history.Previous())
        NavigateToAddress(*a);
    else
        RefreshHistory();
}

void TMainForm::HistoryNext()
{
    // With no next entry the combo and the buttons are refreshed only.
    if (auto a = m_history.Next())
        NavigateToAddress(*a);
    else
        RefreshHistory();
}

void TMainForm::PagePlusOne()
{
    // Counts from the spin box's value, not from the editor's page.
    const int v = m_pageNumber->value();
    if (v < Document().ObjectCount(testoHtml))
        ShowPage(v + 1);
}

void TMainForm::PageMinusOne()
{
    const int v = m_pageNumber->value();
    // Does nothing at page 0.
    if (v > 0)
        ShowPage(v - 1);
}

void TMainForm::GoToCover()
{
    ShowPage(CoverPage());
}

void TMainForm::GoToContents()
{
    // Falls back to the cover when the contents page is unset or no longer exists.
    const int contents = Document().GetContentsPage();
    ShowPage(contents >= 0 && Document().GetPage(contents) ? contents : CoverPage());
}

void TMainForm::ReloadPage()
{
    // Leaving the page with -1 stores it; it is then shown again from the document.
    const int page = m_editor->MainPageNumber();
    m_editor->SetMainPageNumber(-1);
    ShowPage(page);
}

void TMainForm::ToggleReadOnly()
{
    SetEditMode(!m_editMode);
}

void TMainForm::ToggleEditButton()
{
    // Takes the check state after the click; SetEditMode may uncheck it again if the password is
    // refused.
    SetEditMode(Action("EditButton")->isChecked());
}

void TMainForm::ToggleShowFrames()
{
    m_editor->SetShowFramesOnly(Action("Mostracornici1")->isChecked());
}

void TMainForm::RebuildGoToMenu()
{
    QMenu* menu = Menu("GoToPageMenu");
    // Only the actions added here before are removed, so the fixed items stay. They are deleted
    // later, not at once.
    for (QAction* a : m_goToActions) {
        menu->removeAction(a);
        a->deleteLater();
    }
    m_goToActions.clear();
    // Pages the document no longer has are left out, and an empty caption shows the page number,
    // such as 12.
    for (const auto& item : m_goTo.Items()) {
        if (!Document().GetPage(item.page))
            continue;
        auto* a = menu->addAction(screen::FromDocLines(item.caption.empty() ? std::to_string(item.page) : item.caption));
        const int page = item.page;
        connect(a, &QAction::triggered, this, [this, page] { ShowPage(page); });
        m_goToActions.push_back(a);
    }
}

void TMainForm::RebuildRecentMenu()
{
    for (QAction* a : m_recentActions) {
        m_fileMenu->removeAction(a);
        a->deleteLater();
    }
    m_recentActions.clear();
    for (const auto& f : Recent().Files()) {
        auto* a = m_fileMenu->addAction(screen::FromPath(f));
        const std::string path = f;
        // Each recent entry asks to save before opening.
        connect(a, &QAction::triggered, this, [this, path] {
            if (QuerySave())
                OpenByType(path, false);
        });
        m_recentActions.push_back(a);
    }
    m_recentSeparator->setVisible(!m_recentActions.isEmpty());
}

void TMainForm::EditorDoLink(QWidget* source, TUVAoggetto* link)
{
    // Ignored while closing, for a null link, or with no page shown.
    if (m_closing || !link || m_editor->MainPageNumber() < 0)
        return;
    // PlanLink decides from the link, the page shown and whether this is preview mode. Program,
    // attached-file and unsupported links only get a notice.
    const LinkAction a = PlanLink(Document(), link, m_editor->MainPageNumber(), !m_editMode);
    switch (a.kind) {
    case LinkActionKind::Ignore:
        return;
    case LinkActionKind::ShowPage:
        ShowPage(a.page);
        return;
    case LinkActionKind::QuorAddress:
        // The link's address is document text; the file it names is looked
        // for under the name the file system gives it.
        NavigateToAddress(Cp1252ToUtf8(a.address));
        return;
    case LinkActionKind::OpenUrl:
        QDesktopServices::openUrl(QUrl(screen::FromDoc(a.address)));
        return;
    case LinkActionKind::Program:
    case LinkActionKind::AttachedFile:
    case LinkActionKind::Unsupported:
        m_messages->Information(kUndefinedLink);
        return;
    }
}

void TMainForm::FollowLinkAtCaret()
{
    TUVAbox* box = ActiveBox();
    if (!box)
        return;
    // -1 means no link at the caret; otherwise the activation is posted to the editor.
    const int link = box->LinkAt(box->Editor().Caret());
    if (link != -1)
        m_editor->PostLinkActivation(box, link);
}

QString TMainForm::BrowserPreview(bool allPages, bool open)
{
    TUVAset& doc = Document();
    // For all pages with unsaved changes the user may save everything; otherwise, and for a single
    // page, only the shown page is committed.
    if (allPages && (doc.Modified() || m_editor->PageModified())) {
        if (m_messages->AskYesNo("Need to save file locally. Can I go?"))
            SaveAll();
        else
            CommitPage();
    } else {
        CommitPage();
    }
    // Returns an empty string when the page to show does not exist or the export fails. Otherwise
    // it returns the file URL of the exported cover, or of the current page, and opens it when
    // open is set.
    const int page = allPages ? CoverPage() : m_editor->MainPageNumber();
    if (!doc.GetPage(page))
        return {};
    TUVAtoHtml html;
    html.LinkedUVAset = &doc;
    html.ExportPath = (std::filesystem::path(doc.WorkingFolderPath()) / "TmpHP").string();
    // The preview's own folder: earlier previews are replaced without a question.
    html.AskBeforeReplacing = false;
    bool ok = false;
    if (allPages) {
        // Every existing page is exported into TmpHP in the working folder; gaps in the numbering
        // are skipped.
        std::vector<int> pages;
        for (int i = 0; i < doc.ObjectCount(testoHtml); ++i)
            if (doc.GetPage(i))
                pages.push_back(i);
        ok = html.ExportPages(pages);
    } else {
        ok = html.ExportPage(page);
    }
    if (!ok) {
        // An empty LastError is replaced by a general message.
        m_messages->Error(html.LastError().empty() ? std::string("Export failed.") : html.LastError());
        return {};
    }
    // The exported name is document text; on disk it is that text in UTF-8.
    const std::string name = Cp1252ToUtf8(html.ExportedName(doc.GetPage(page), kPageFile));
    const QUrl url = QUrl::fromLocalFile(screen::FromPath((std::filesystem::path(html.ExportPath) / name).string()));
    if (open)
        QDesktopServices::openUrl(url);
    return url.toString();
}

void TMainForm::ExportPages()
{
    // Proposes the stored file name with the default page extension, or the document name plus
    // that extension when there is no file name.
    std::string proposed = Document().UVAFileName();
    const std::string extension(PageExtensionText(kDefaultPageExtension));
    proposed = proposed.empty() ? DocumentName() + extension
                                : std::filesystem::path(proposed).replace_extension(extension).string();
    OpenExportDialog(proposed);
}

bool TMainForm::ShowExportDialog(const std::string& proposed)
{
    return OpenExportDialog(proposed);
}

bool TMainForm::OpenExportDialog(const std::string& proposed)
{
    // Both converters get the screen's pixels per inch. The return value is whether the dialog
    // exported anything.
    CommitPage();
    mainUVAtoHtml->PixelsPerInch = TUVAset::ScreenPixelsPerInch();
    TFexp dialog(this);
    dialog.Setup(mainUVAtoHtml.get(), m_messages, m_editor->MainPageNumber());
    mainUVAtortf->PixelsPerInch = TUVAset::ScreenPixelsPerInch();
    dialog.SetConverters(mainUVAtortf.get(), mainUVAtoTxt.get(), m_wordProcessorFound);
    dialog.Propose(proposed);
    if (RunExportDialog)
        RunExportDialog(dialog);
    else
        dialog.exec();
    RefreshStatus();
    return dialog.Exported();
}

void TMainForm::ShowImported(const TFimport& dialog)
{
    const auto& result = dialog.Result();
    // Only an import that made pages marks the document modified, rebuilds the Go to menu and
    // shows the first page made.
    if (!result.pages.empty()) {
        Document().SetModified(true);
        RebuildGoToMenu();
        ShowPage(result.firstPage);
    }
    RefreshStatus();
}

void TMainForm::ImportDocument(const std::string& path)
{
    // A new hypertext is started from the document, and the import fills it.
    m_session.NewFromDocument(path);
    TFimport dialog(this);
    dialog.Setup(&Document(), m_messages);
    dialog.OfferDocuments(m_wordProcessorFound);
    dialog.OpenWithFile(path);
    // The import runs at once, with its progress in the dialog; the dialog
    // stays open for another choice only when nothing could be imported.
    dialog.show();
    // User input is held back while the dialog paints, so nothing can be clicked before RunImport
    // starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!dialog.RunImport()) {
        if (RunImportDialog)
            RunImportDialog(dialog);
        else
            dialog.exec();
    }
    ShowImported(dialog);
}

void TMainForm::ImportPages()
{
    CommitPage();
    TFimport dialog(this);
    dialog.Setup(&Document(), m_messages);
    dialog.OfferDocuments(m_wordProcessorFound);
    // Progress text goes to panel 3; an empty text puts the normal status back.
    dialog.OnProgressText = [this](const QString& text) {
        if (text.isEmpty())
            RefreshStatus();
        else
            m_panels[3]->setText(text);
    };
    if (RunImportDialog)
        RunImportDialog(dialog);
    else
        dialog.exec();
    ShowImported(dialog);
}

void TMainForm::OpenQuorDialog(int mode)
{
    CommitPage();
    TFrete dialog(this);
    const std::string file = Document().UVAFileName();
    // The mode picks the dialog's task, as the four commands below show. Saving and opening go
    // back through the session and OpenByType.
    dialog.Setup(mode, file, header::Title(Document().Header()), Document().Version(), m_messages);
    dialog.HypertextModified = [this] { return Document().Modified(); };
    dialog.SaveHypertext = [this] { return m_session.SaveAll(); };
    dialog.OpenHypertext = [this](const std::string& path) { OpenByType(path, false); };
    if (RunQuorDialog)
        RunQuorDialog(dialog);
    else
        dialog.exec();
    RefreshStatus();
}

void TMainForm::PublishQuor() { OpenQuorDialog(TFrete::kPublish); }
void TMainForm::GetHypertextFromNet() { OpenQuorDialog(TFrete::kGet); }
void TMainForm::QuorConfigurations() { OpenQuorDialog(TFrete::kSettings); }
void TMainForm::QuorChangePassword() { OpenQuorDialog(TFrete::kPassword); }

void TMainForm::TransferHypertextFtp()
{
    // Pending page edits are committed before the dialog runs.
    CommitPage();
    TFftp dialog(this);
    dialog.Setup(TFftp::kTransferFile, mainUVAtoHtml.get(), {}, {}, m_messages);
    dialog.SaveHypertext = [this] { return m_session.SaveAll(); };
    if (RunFtpDialog)
        RunFtpDialog(dialog);
    else
        dialog.exec();
    RefreshStatus();
}

void TMainForm::PublishFtp()
{
    // A declined save still goes on, with the hypertext as it is. With no working folder nothing
    // is exported and the dialog gets no references.
    CommitPage();
    if (Document().Modified() && m_messages->AskYesNo("Need to save file locally. Can I go?"))
        SaveAll();
    TFftp dialog(this);
    const std::string folder = Document().WorkingFolderPath();
    ExportList resources;
    std::vector<ObjectRef> refs;
    if (!folder.empty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        mainUVAtoHtml->PixelsPerInch = TUVAset::ScreenPixelsPerInch();
        mainUVAtoHtml->ExportPath = folder + "/TmpExpHtml/";
        // The working folder is the hypertext's own: nothing there needs a question.
        const bool ask = std::exchange(mainUVAtoHtml->AskBeforeReplacing, false);
        if (!mainUVAtoHtml->ExportAllPages(resources))
            m_messages->Error(mainUVAtoHtml->LastError());
        mainUVAtoHtml->AskBeforeReplacing = ask;
        QApplication::restoreOverrideCursor();
        // The references of the exported objects are handed to the dialog.
        for (TUVAoggetto* obj : resources.Items())
            refs.push_back(obj->GetRef());
    }
    dialog.Setup(TFftp::kPublishHypertext, mainUVAtoHtml.get(), refs, {}, m_messages);
    dialog.SaveHypertext = [this] { return m_session.SaveAll(); };
    if (RunFtpDialog)
        RunFtpDialog(dialog);
    else
        dialog.exec();
    if (!folder.empty()) {
        std::error_code ec;
        // The export folder is removed after the dialog; errors are ignored.
        std::filesystem::remove_all(std::filesystem::path(folder) / "TmpExpHtml", ec);
    }
    RefreshStatus();
}

void TMainForm::PreviewCurrentPage()
{
    BrowserPreview(false);
}

void TMainForm::PreviewAllPages()
{
    BrowserPreview(true);
}

// --- dropped files ---

void TMainForm::DropFiles(const QStringList& files)
{
    // Only the first file is used. A hypertext asks to save before opening; any other file goes to
    // OpenByType, which asks only for kinds that replace the document.
    if (files.isEmpty())
        return;
    const std::string first = screen::ToPath(files.front());
    if (OpenKindOf(first) == OpenKind::Hypertext) {
        if (QuerySave())
            OpenHypertext(first);
        return;
    }
    OpenByType(first, true);
}

void TMainForm::EditorDropFile(const QStringList& files, TUVAbox*)
{
    DropFiles(files);
}

void TMainForm::EditorUnknownPage(int)
{
    // Any number past the pages asks for a new one: the document makes it in
    // its first free slot.
    const int added = Document().AddNewPage();
    // AddNewPage gives a negative number when no page was made, and then nothing is shown.
    if (added >= 0)
        ShowPage(added);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& u : event->mimeData()->urls())
        if (u.isLocalFile())
            files << u.toLocalFile();
    event->acceptProposedAction();
    // Queued, so the opening and any save question run after the drop event has returned.
    QMetaObject::invokeMethod(this, [this, files] { DropFiles(files); }, Qt::QueuedConnection);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl alone with C, V or X runs Copy, Paste or Cut, and with Z belongs
    // to undo; the key is swallowed either way.
    if (event->type() == QEvent::KeyPress && isActiveWindow()) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_Z) {
            if (m_editMode)
                Undo();
            return true;
        }
        if (k->modifiers() == Qt::ControlModifier &&
            (k->key() == Qt::Key_C || k->key() == Qt::Key_V || k->key() == Qt::Key_X)) {
            if (k->key() == Qt::Key_C)
                CopySelection();
            else if (k->key() == Qt::Key_V)
                PasteClipboard();
            else if (k->key() == Qt::Key_X)
                CutSelection();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- undo ---

void TMainForm::RefreshUndo()
{
    const TUVAundoList& list = Document().UndoList();
    // A busy list, as while the undo drop-down is open, disables all four undo commands.
    const bool can = list.CanUndo() && !list.Busy();
    for (const char* name : {"EditUndoItem", "Annullalista1", "UndoButton", "UndoDrop"})
        if (QAction* a = Action(QString::fromLatin1(name)))
            a->setEnabled(can);
}

void TMainForm::Undo() { UndoSteps(1); }

// Undoes up to count steps, fewer if the list runs out. Between steps the selection of the
// previous step's box is cleared, and each step's page view is marked modified. Focus goes to the
// last step's box, or to the box behind a BoxUndoEntry, if it is visible.
void TMainForm::UndoSteps(int count)
{
    TUVAundoList& list = Document().UndoList();
    if (!m_editMode || list.Busy() || !list.CanUndo())
        return;
    // A typing or deletion run never goes on into a step that was undone.
    for (TUVApage* view : m_editor->PageViews())
        if (TUVAbox* box = view->Box())
            box->Editor().EndRuns();
    if (TUVAbox* box = ActiveBox())
        box->Editor().EndRuns();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    UndoFocus focus;
    for (int i = 0; i < count && list.CanUndo(); ++i) {
        if (i > 0)
            if (auto* box = dynamic_cast<TUVAbox*>(focus.control))
                box->Editor().ClearSelection();
        focus = list.Undo();
        if (auto* view = dynamic_cast<TUVApage*>(focus.view))
            view->MarkModified();
    }
    QGuiApplication::restoreOverrideCursor();
    TUVAbox* target = dynamic_cast<TUVAbox*>(focus.control);
    if (auto* entry = dynamic_cast<BoxUndoEntry*>(focus.control))
        target = entry->Box();
    if (target && target->isVisible())
        target->setFocus();
    RefreshUndo();
    RefreshToolbars();
    RefreshStatus();
}

// Made once and reused. The list is marked busy while the box is shown, and OnClosed clears that
// flag. The box sits under the first visible toolbar widget of UndoDrop, or else at a 1x1 spot at
// the left below the menu bar.
void TMainForm::ShowUndoList()
{
    TUVAundoList& list = Document().UndoList();
    if (!m_editMode || list.Busy() || !list.CanUndo())
        return;
    if (!m_undoBox) {
        m_undoBox = new TUndoBox(this);
        m_undoBox->OnClosed = [this] {
            Document().UndoList().SetBusy(false);
            RefreshUndo();
        };
        m_undoBox->OnConfirm = [this](int count) { UndoSteps(count); };
    }
    // Under the drop button of the toolbar, else under the menu bar.
    QRect button(mapToGlobal(QPoint(0, menuBar()->height())), QSize(1, 1));
    if (QAction* a = Action(QStringLiteral("UndoDrop")))
        for (QObject* o : a->associatedObjects())
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && !qobject_cast<QMenu*>(w))
                button = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    list.SetBusy(true);
    RefreshUndo();
    m_undoBox->ShowUnder(button, list.Captions());
}

// --- timers ---

void TMainForm::SaveReminderTick()
{
    // Stopped while the question is open so reminders do not pile up; ApplyOptions starts it again
    // when reminders are on.
    m_timerSave.stop();
    if (m_messages->AskYesNo(kSaveReminder))
        SaveAll();
    ApplyOptions();
}

// --- formatting ---

void TMainForm::AfterFormatting()
{
    RefreshToolbars();
    RefreshStatus();
    // The keyboard goes back to the box only when it is visible, the editor is editable and
    // frames-only view is off.
    if (TUVAbox* box = ActiveBox(); box && box->isVisible() && !m_editor->ReadOnly() && !m_editor->ShowFramesOnly())
        box->setFocus();
}


void TMainForm::ZoomImage100()
{
    if (TZarImage* image = SelectedImage(m_editor))
        image->Zoom(100);
}

void TMainForm::ZoomImage50()
{
    if (TZarImage* image = SelectedImage(m_editor))
        image->Zoom(50);
}

void TMainForm::AddClickArea()
{
    if (TZarImage* image = SelectedImage(m_editor))
        image->AddArea();
}

void TMainForm::DeleteClickArea()
{
    // The deletion is posted to the picture, not done at once.
    if (TZarImage* image = SelectedImage(m_editor)) {
        if (TZarZona* area = image->SelectedArea())
            image->PostDeleteArea(area);
    }
}

void TMainForm::CopySelection()
{
    // A picture is copied only in edit mode; otherwise the box's selection is copied, in either
    // mode.
    if (TZarImage* image = SelectedImage(m_editor); image && m_editMode) {
        image->Copy();
        return;
    }
    if (TUVAbox* box = ActiveBox())
        box->CopyToClipboard();
}

void TMainForm::CutSelection()
{
    if (!m_editMode)
        return;
    // A picture is cut only when one of its click areas is selected: Copy is called on the picture
    // and the area is deleted at once. A picture with no selected area falls through to the box.
    if (TZarImage* image = SelectedImage(m_editor)) {
        if (TZarZona* area = image->SelectedArea()) {
            image->Copy();
            image->DeleteArea(area);
            return;
        }
    }
    if (TUVAbox* box = ActiveBox())
        box->CutToClipboard();
}

void TMainForm::PasteClipboard()
{
    if (!m_editMode)
        return;
    const QMimeData* mime = TZuClipboard::Instance().MimeData();
    // The picture gets the first chance; only if it refuses the data does the box paste.
    if (TZarImage* image = SelectedImage(m_editor); image && image->Paste(mime))
        return;
    if (TUVAbox* box = ActiveBox())
        box->PasteFromClipboard();
}

void TMainForm::EditorImageFromClip(QWidget* control)
{
    const QMimeData* mime = TZuClipboard::Instance().MimeData();
    // Needs edit mode and an image on the clipboard; a picture takes it through ClipboardPicture,
    // a box inserts it as a bitmap.
    if (!m_editMode || !mime || !mime->hasImage())
        return;
    const QImage bitmap = qvariant_cast<QImage>(mime->imageData());
    if (auto* image = qobject_cast<TZarImage*>(control))
        ClipboardPicture::PutOnImage(*image, bitmap);
    else if (auto* box = qobject_cast<TUVAbox*>(control))
        box->InsertBitmap(bitmap);
}

void TMainForm::RefreshClipboardCommands()
{
    // Paste is enabled only in edit mode and when the clipboard holds something pasteable.
    if (QAction* paste = Action("EditPasteItem"))
        paste->setEnabled(m_editMode && TZuClipboard::Instance().CanPaste());
}

void TMainForm::SelectAll()
{
    if (TUVAbox* box = ActiveBox()) {
        box->Editor().SelectAll();
        box->update();
        AfterFormatting();
    }
}

namespace {

// The table whose cell is being edited (the cell keeps the focus while a
// toolbar button is clicked), or null.
TZarTable* TableAtCaret()
{
    // Found from the focus widget, since the cell keeps the focus while a toolbar button is
    // clicked.
    TZarTableCell* cell = TZarTable::CellOf(QApplication::focusWidget());
    return cell ? &cell->Table() : nullptr;
}

} // namespace

void TMainForm::AddTableColumn()
{
    if (TZarTable* table = TableAtCaret())
        table->AddColumnAtCaret();
}

void TMainForm::AddTableRow()
{
    if (TZarTable* table = TableAtCaret())
        table->AddRowAtCaret();
}

void TMainForm::DeleteTableColumn()
{
    if (TZarTable* table = TableAtCaret())
        table->DeleteColumnAtCaret();
}

void TMainForm::DeleteTableRow()
{
    if (TZarTable* table = TableAtCaret())
        table->DeleteRowAtCaret();
}

void TMainForm::ApplyFormat(const FormatCommand& command, bool checked)
{
    TUVAbox* box = ActiveBox();
    // Ignored while RefreshToolbars writes the checks, or with no box.
    if (m_refreshing || !box)
        return;
    TUVATextAttributes& text = box->Editor().TextAttributes();
    TUVAParaAttributes& para = box->Editor().ParaAttributes();
    const int v = command.value;
    switch (command.target) {
    case FormatTarget::None:
        return;
    case FormatTarget::StyleBit:
        // Checked sets the value's bits and unchecked clears them: value 2 gives
        // ChangeStyleBits(2, 0) when checked and (0, 2) when unchecked.
        box->ChangeStyleBits(static_cast<std::uint8_t>(checked ? v : 0), static_cast<std::uint8_t>(checked ? 0 : v));
        break;
    case FormatTarget::Position:
        text.SetPosition(static_cast<std::uint8_t>(v));
        break;
    case FormatTarget::Alignment:
        para.SetAlignment(v);
        break;
    case FormatTarget::Numbering:
        para.SetNumbering(checked ? v : kNumberingNone);
        break;
    case FormatTarget::Indent: {
        para.SetUnit(kUnitMillimetres);   // the step is in millimetres, as on the ruler
        // A positive step just adds: 3 mm with +5 gives 8. A negative one stops at 0: 3 mm with -5
        // gives 0, and a first-line indent of 4 is then more than the left one, so it is reset to
        // 0.
        const float left = para.LeftIndent() + static_cast<float>(v);
        if (v >= 0) {
            para.SetLeftIndent(left);
        } else {
            para.SetLeftIndent(left > 0 ? left : 0);
            if (para.LeftIndent() < para.FirstIndent())
                para.SetFirstIndent(0);
        }
        break;
    }
    }
    AfterFormatting();
}

// --- frameset layouts ---

void TMainForm::SaveFrameLayout()
{
    std::vector<std::uint8_t> bytes;
    // Nothing is written when the editor cannot serialise the layout.
    if (!m_editor->SaveFrameLayout(bytes, 0))
        return;
    const auto folder = std::filesystem::path(ProgramDir()) / "FrameTemplates";
    std::error_code ec;
    // The folder is created if missing, errors ignored. A preset m_nextDialogPath is used once
    // instead of the dialog.
    std::filesystem::create_directories(folder, ec);
    QString path = m_nextDialogPath.isEmpty()
                       ? QFileDialog::getSaveFileName(this, QString(), screen::FromPath(folder.string()),
                                                      QStringLiteral("File cornici (*.frm)"))
                       : std::exchange(m_nextDialogPath, QString());
    if (path.isEmpty())
        return;
    // The file is replaced whole with the layout's bytes.
    std::ofstream f(screen::ToPath(path), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TMainForm::LoadFrameLayout()
{
    // A preset m_nextDialogPath is used once instead of the dialog, then cleared.
    const QString path = m_nextDialogPath.isEmpty()
                             ? QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("File cornici (*.frm)"))
                             : std::exchange(m_nextDialogPath, QString());
    if (path.isEmpty())
        return;
    std::vector<std::uint8_t> bytes;   // empty when unreadable, which loads nothing
    ReadWholeFile(screen::ToPath(path), bytes);
    m_editor->LoadFrameLayout(bytes, 1);
    RefreshStatus();
}

// --- help ---

void TMainForm::Refocus()
{
    TUVAbox* box = ActiveBox();
    // Nothing happens when there is no visible box.
    if (!box || !box->isVisible())
        return;
    // The undo drop-down keeps the keyboard while it is shown.
    if (m_undoBox && m_undoBox->isVisible())
        return;
    // A box inside the current one (a table cell being edited) keeps the keyboard.
    QWidget* focus = QApplication::focusWidget();
    if (focus && box->isAncestorOf(focus))
        return;
    box->setFocus();
}

void TMainForm::ShowAbout()
{
    TFabout about(this);
    about.exec();
}

void TMainForm::OpenExamples()
{
    const auto path = std::filesystem::path(ProgramDir()) / "es_uva" / "index.uva";
    std::error_code ec;
    // A missing examples index gets a message naming the path; otherwise it opens after asking to
    // save.
    if (!std::filesystem::exists(path, ec)) {
        m_messages->Information("Can't find examples directory. You may need to run setup to correct this problem. (" +
                                FileNameInMessage(path.string()) + ")");
        return;
    }
    OpenByType(path.string(), true);
}

void TMainForm::FindFile()
{
    TFTrovaFile finder(this);
    finder.SetMode(TFTrovaFile::kHypertexts);
    // Only an accepted dialog with a path opens it, asking to save first.
    if (finder.exec() == QDialog::Accepted && !finder.ChosenPath().isEmpty())
        OpenByType(screen::ToPath(finder.ChosenPath()), true);
}

void TMainForm::ShowAlbum()
{
    ShowAlbumTab(TFalbum::kImages);
}

void TMainForm::ShowAlbumPages()
{
    ShowAlbumTab(TFalbum::kPages);
}

void TMainForm::ShowAlbumTab(int tab)
{
    if (m_editor->Busy())
        return;
    // The album may replace and delete what the page shows: the page is
    // stored and left while it is open, and read again afterwards.
    int page = StorePages();
    TFalbum album(Document(), nullptr, this);
    album.SetTab(tab);
    album.OnEditPage = [&page](ObjectRef ref) { page = RefIndex(ref); };
    album.exec();
    const TUVAoggetto* shown = Document().GetObjectByRef(MakeRef(testoHtml, page));
    if (page < 0 || !shown || shown->IsDeleted())
        page = CoverPage() >= 0 ? CoverPage() : 0;
    ShowPageAgain(page);
}

// --- printing ---

TPageSetupDialog& TMainForm::PageSetup()
{
    // Made on first use. When the settings are a file-backed QtSettingsStore, the profiles go in
    // printerProfiles.ini in the same folder; otherwise they go in the settings store itself.
    if (!m_pageSetup) {
        // Printer profiles live beside the program's settings file, in a
        // store of their own; a store installed for a run keeps them itself.
        ISettingsStore* store = &AppSettings();
        if (auto* qt = dynamic_cast<QtSettingsStore*>(store)) {
            const QString path = QFileInfo(qt->FilePath()).dir().filePath(QStringLiteral("printerProfiles.ini"));
            m_printerProfiles = std::make_unique<QtSettingsStore>(path);
            store = m_printerProfiles.get();
        }
        m_pageSetup = std::make_unique<TPageSetupDialog>(store);
        m_pageSetup->LoadSet(kMainPrinterSettings);
    }
    return *m_pageSetup;
}

void TMainForm::PrinterSetup()
{
    TPageSetupDialog& setup = PageSetup();
    // The stored set is loaded on each call and saved back only when the dialog is confirmed.
    setup.LoadSet(kMainPrinterSettings);
    if (setup.ExecutePrinterSetup(this, *m_messages))
        setup.SaveSet(kMainPrinterSettings);
}

void TMainForm::MarginsSetup()
{
    TPageSetupDialog& setup = PageSetup();
    // The stored set is loaded on each call and saved back only when the dialog is confirmed.
    setup.LoadSet(kMainPrinterSettings);
    if (setup.ExecuteMargins(this, *m_messages))
        setup.SaveSet(kMainPrinterSettings);
}

void TMainForm::SetUpPrintDialog(TFprint& dialog)
{
    // Pending edits are committed first, so printing reads the stored page.
    CommitPage();
    TPageSetupDialog& setup = PageSetup();
    dialog.Setup(&Document(), m_editor->MainPageNumber(), &setup.Printer(), setup.Margins(), m_messages,
                 &AppSettings());
    // A stored print order changes the page being edited.
    dialog.OnOrderStored = [this] {
        if (TUVApage* view = m_editor->CurrentPageView())
            view->SetModified(true);
    };
}

void TMainForm::PrintPages()
{
    TFprint dialog(this);
    SetUpPrintDialog(dialog);
    if (RunPrintDialog)
        RunPrintDialog(dialog);
    else
        dialog.exec();
    RefreshStatus();
}

void TMainForm::PrintCurrentPage()
{
    CommitPage();
    TPageSetupDialog& setup = PageSetup();
    const int page = m_editor->MainPageNumber();
    // A printer set to print to a file needs no installed printer. The page prints with
    // backgrounds but without table backgrounds.
    if (setup.Printer().outputFileName().isEmpty() && !TPageSetupDialog::PrintersAvailable()) {
        m_messages->Error(kNoPrinters);
        return;
    }
    PrintChoices choices;
    choices.backgrounds = true;
    choices.tableBackgrounds = false;
    choices.margins = setup.Margins();
    QtPrintCanvas canvas(setup.Printer());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PrintJob::Run(Document(), canvas, *m_messages, {page}, choices);
    QApplication::restoreOverrideCursor();
}

void TMainForm::PrintAll()
{
    // Uses the same set-up as PrintPages, then AllInPredefinedOrder and Execute in place of exec.
    TFprint dialog(this);
    SetUpPrintDialog(dialog);
    dialog.AllInPredefinedOrder();
    dialog.Execute();
    RefreshStatus();
}

// --- search and keywords ---

TFcerca* TMainForm::SearchDialog() const
{
    // Null until UseSearchDialog has made one, or after the cache has been cleared.
    return qobject_cast<TFcerca*>(m_dialogs->Find(QStringLiteral("TFcerca")));
}

TFKeywords* TMainForm::KeywordsWindow() const
{
    return qobject_cast<TFKeywords*>(m_dialogs->Find(QStringLiteral("TFKeywords")));
}

TFcerca* TMainForm::UseSearchDialog()
{
    // Made once through the cache. It is linked to the document, the editor and the messages on
    // every use, and its status and frame-outline callbacks reach this window.
    auto* dialog = static_cast<TFcerca*>(m_dialogs->Use(QStringLiteral("TFcerca"), [this]() -> QWidget* {
        auto* d = new TFcerca(this);
        d->OnStatus = [this](const QString& text) { ShowStatusText(text); };
        d->OnFrameOutlinesOff = [this] {
            if (QAction* a = Action("Mostracornici1"))
                a->setChecked(false);
            m_editor->SetShowFramesOnly(false);
        };
        return d;
    }));
    dialog->Link(&Document(), m_editor, m_messages);
    return dialog;
}

TFKeywords* TMainForm::UseKeywordsWindow()
{
    // Made once through the cache and linked again to the document, the editor and the messages on
    // every use.
    auto* window = static_cast<TFKeywords*>(
        m_dialogs->Use(QStringLiteral("TFKeywords"), [this]() -> QWidget* { return new TFKeywords(this); }));
    window->Link(&Document(), m_editor, m_messages);
    return window;
}

void TMainForm::HypertextReloaded()
{
    // Each existing window is told about the reloaded hypertext; windows not yet made are skipped.
    if (TFcerca* search = SearchDialog())
        search->HypertextReloaded();
    if (TFKeywords* keywords = KeywordsWindow())
        keywords->Refresh();
}

void TMainForm::Search()
{
    UseSearchDialog()->OpenOnPage(TFcerca::WordPage);
}

void TMainForm::SearchReplace()
{
    UseSearchDialog()->OpenOnPage(TFcerca::ReplacePage);
}

void TMainForm::SearchByKeyword()
{
    UseSearchDialog()->OpenOnPage(TFcerca::KeywordPage);
}

void TMainForm::RepeatInPage()
{
    // With no search dialog yet, the search opens on its word page instead.
    if (TFcerca* search = SearchDialog())
        search->RepeatInPage();
    else
        Search();
}

void TMainForm::RepeatInHypertext()
{
    // With no search dialog yet, the search opens on its word page instead.
    if (TFcerca* search = SearchDialog())
        search->RepeatInHypertext();
    else
        Search();
}

void TMainForm::ShowKeywords()
{
    UseKeywordsWindow()->Open();
}

void TMainForm::ShowStatusText(const QString& text)
{
    // Panel 3 keeps this text until the next RefreshStatus.
    m_panels[3]->setText(text);
}

} // namespace quor
