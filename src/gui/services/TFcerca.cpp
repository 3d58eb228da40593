// TFcerca.cpp: the search dialog's pages, its commands over the page editor
// and the stored pages, and its choices under "finds".
#include "gui/services/TFcerca.h"

#include "core/base/IMessages.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/services/keywords/KeywordList.h"
#include "core/shell/HypertextSearch.h"
#include "core/shell/ISettingsStore.h"
#include "core/shell/SearchQuery.h"
#include "core/textengine/TextFind.h"
#include "gui/base/ScreenText.h"
#include "gui/composition/frames/TUVACustomFrameSet.h"
#include "gui/model/TUVAListView.h"
#include "gui/shell/AppSettings.h"
#include "gui/shell/LocalizedWindows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace quor {

// Registers TFcerca in the localized-window table under "Fcerca", the same object name the
// constructor gives it.
QUOR_REGISTER_LOCALIZED_WINDOW(TFcerca, QStringLiteral("Fcerca"));

namespace {

// The words used in each box since the program started: Edit2, Edit3,
// Edit5, Edit6, EsostSrc, EsostDest.
std::array<QStringList, 6>& UsedWords()
{
    // A function-local static, so the lists outlive every dialog and are shared by all of them. A
    // dialog built later starts with the words that earlier ones remembered. Slots 0–3 follow
    // m_words, and slots 4 and 5 hold the two replace boxes (see Remember).
    static std::array<QStringList, 6> words;
    return words;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter belongs to the word boxes, never to a default button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, bool checked)
{
    auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    return c;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption)
{
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QComboBox* WordBox(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // Editable with NoInsert: pressing Enter never turns typed text into an item. Only Remember
    // adds items, so the drop-down holds just the remembered words.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(20);
    return c;
}

TUVAListView* List(QWidget* parent, const char* name, int kind)
{
    auto* l = new TUVAListView(parent);
    l->setObjectName(QString::fromLatin1(name));
    // The kind goes into Objects: keyword for the keyword list, testoHtml for the two page lists.
    l->Objects = kind;
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only column 0 stays visible, and SearchKeyword compares against its text.
    l->setColumnHidden(1, true);
    l->setColumnHidden(2, true);
    return l;
}

// "1" and "0" set a check box; any other value leaves it as it is.
void ReadFlag(const ISettingsStore& store, std::string_view name, QCheckBox* box)
{
    // Any value other than "1" or "0", a missing entry included, keeps the state the constructor
    // gave the box.
    const auto v = store.Value(kFindsKey, name);
    if (v == "1")
        box->setChecked(true);
    else if (v == "0")
        box->setChecked(false);
}

} // namespace

TFcerca::TFcerca(QWidget* parent) : QuorDialog(parent)
{
    // Designed texts; the localisation text replaces them below.
    setObjectName(QStringLiteral("Fcerca"));
    setWindowTitle(QStringLiteral("Cerca"));
    // Modeless, so the main window keeps working while the dialog is open. F3 and F4 can therefore
    // also arrive from there, through RepeatInPage and RepeatInHypertext.
    setModal(false);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));

    // --- Page for keyword ---
    m_tsKey = new QWidget;
    m_tsKey->setObjectName(QStringLiteral("TSkey"));
    m_edit1 = new QLineEdit(m_tsKey);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_bCerca = Button(m_tsKey, "BCerca", "Cerca");
    m_bCerca->setToolTip(QStringLiteral("Cerca"));
    m_kwList = List(m_tsKey, "UVAListViewKW", keyword);
    // The keyword list also hides column 3.
    m_kwList->setColumnHidden(3, true);
    m_kwPages = List(m_tsKey, "UVAListViewPag", testoHtml);
    m_label3 = Label(m_tsKey, "Label3", "Pagine contenenti");
    {
        auto* grid = new QGridLayout(m_tsKey);
        auto* row = new QHBoxLayout;
        row->addWidget(Label(m_tsKey, "Label1", "Parola chiave:"));
        row->addWidget(m_edit1, 1);
        row->addWidget(m_bCerca);
        grid->addLayout(row, 0, 0, 1, 2);
        grid->addWidget(Label(m_tsKey, "Label2", "Parole chiave dell'ipertesto:"), 1, 0);
        grid->addWidget(m_label3, 1, 1);
        grid->addWidget(m_kwList, 2, 0);
        grid->addWidget(m_kwPages, 2, 1);
    }

    // --- Word ---
    m_tsParola = new QWidget;
    m_tsParola->setObjectName(QStringLiteral("TSparola"));
    // The order matters: index 0 is the main word, 1 its "and", 2 the "or" word and 3 that word's
    // "and". SearchQuery::FromBoxes takes them in this order.
    const char* wordNames[4] = {"Edit2", "Edit3", "Edit5", "Edit6"};
    for (int i = 0; i < 4; ++i)
        m_words[i] = WordBox(m_tsParola, wordNames[i]);
    m_bNellaPagina = Button(m_tsParola, "BCNellaPagina", "&Cerca nella pagina  F3");
    m_bNellIpertesto = Button(m_tsParola, "BCNellIpertesto", "Nell'&ipertesto  F4");
    // Clears all four word boxes through ResetWords.
    m_bCancel = Button(m_tsParola, "Bcancel", "<");
    m_bCancel->setToolTip(QStringLiteral("Azzera"));
    // Ignore-case starts on and whole-word starts off. The replace page has its own pair, mirrored
    // to these below.
    m_cbCaps1 = Check(m_tsParola, "CBcaps1", "ignora maiuscole/minuscole", true);
    m_cbComp1 = Check(m_tsParola, "CBcomp1", "solo parole intere", false);
    m_speedButton1 = Button(m_tsParola, "SpeedButton1", "Tutte le pagine che rispondono al criterio");
    m_matchPages = List(m_tsParola, "UVAListViewPagPar", testoHtml);
    {
        auto* grid = new QGridLayout(m_tsParola);
        grid->addWidget(Label(m_tsParola, "Label4", "Cerca:"), 0, 0);
        grid->addWidget(m_words[0], 0, 1);
        grid->addWidget(Label(m_tsParola, "Label5", "and:"), 0, 2);
        grid->addWidget(m_words[1], 0, 3);
        grid->addWidget(Label(m_tsParola, "Label6", "Or:"), 1, 0);
        grid->addWidget(m_words[2], 1, 1);
        grid->addWidget(Label(m_tsParola, "Label7", "and:"), 1, 2);
        grid->addWidget(m_words[3], 1, 3);
        grid->addWidget(m_bCancel, 0, 4);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(m_bNellaPagina);
        buttons->addWidget(m_bNellIpertesto);
        buttons->addStretch();
        grid->addLayout(buttons, 2, 0, 1, 5);
        grid->addWidget(m_cbCaps1, 3, 0, 1, 2);
        grid->addWidget(m_cbComp1, 3, 2, 1, 3);
        grid->addWidget(m_speedButton1, 4, 0, 1, 5);
        grid->addWidget(m_matchPages, 5, 0, 1, 5);
        grid->setRowStretch(5, 1);
    }

    // --- Replace ---
    m_tsSost = new QWidget;
    m_tsSost->setObjectName(QStringLiteral("TSsost"));
    m_esostSrc = WordBox(m_tsSost, "EsostSrc");
    m_esostDest = WordBox(m_tsSost, "EsostDest");
    m_bSost = Button(m_tsSost, "Bsost", "Cerca/&Sostituisci  F3");
    m_bCerca2 = Button(m_tsSost, "Bcerca2", "&Cerca");
    m_bSostTutte = Button(m_tsSost, "BsostTutte", "Sostituisci &tutte nella pagina");
    m_bSostIpertesto = Button(m_tsSost, "BsostIpertesto", "Tutte nell'&ipertesto  F4");
    // Confirmation starts off for a single replacement and on for replace-all.
    m_cbConferma = Check(m_tsSost, "CBconferma", "chiedi conferma per sostituire una", false);
    m_cbConfT = Check(m_tsSost, "CBconfT", "chiedi conferma per sostituire tutte", true);
    m_cbCaps = Check(m_tsSost, "CBcaps", "ignora maiuscole/minuscole", true);
    m_cbComp = Check(m_tsSost, "CBcomp", "solo parole intere", false);
    auto* rgParti = new QGroupBox(QStringLiteral("Parti da:"), m_tsSost);
    rgParti->setObjectName(QStringLiteral("RGparti"));
    m_rbPage0 = new QRadioButton(QStringLiteral("Pagina 0"), rgParti);
    m_rbPage0->setObjectName(QStringLiteral("RBpagina0"));
    m_rbCurrent = new QRadioButton(QStringLiteral("Pagina corrente"), rgParti);
    m_rbCurrent->setObjectName(QStringLiteral("RBcorrente"));
    // Replace across the hypertext starts from the current page by default; LoadOptions may switch
    // this.
    m_rbCurrent->setChecked(true);
    {
        auto* parts = new QVBoxLayout(rgParti);
        parts->addWidget(m_rbPage0);
        parts->addWidget(m_rbCurrent);
        auto* grid = new QGridLayout(m_tsSost);
        grid->addWidget(Label(m_tsSost, "Label8", "Cerca:"), 0, 0);
        grid->addWidget(m_esostSrc, 0, 1);
        grid->addWidget(Label(m_tsSost, "Label9", "Sostituisci con:"), 1, 0);
        grid->addWidget(m_esostDest, 1, 1);
        auto* buttons = new QVBoxLayout;
        for (QPushButton* b : {m_bSost, m_bCerca2, m_bSostTutte, m_bSostIpertesto})
            buttons->addWidget(b);
        buttons->addStretch();
        grid->addLayout(buttons, 0, 2, 4, 1);
        auto* checks = new QVBoxLayout;
        for (QCheckBox* c : {m_cbConferma, m_cbConfT, m_cbCaps, m_cbComp})
            checks->addWidget(c);
        grid->addLayout(checks, 2, 0, 1, 2);
        grid->addWidget(rgParti, 3, 0, 1, 2);
        grid->setRowStretch(4, 1);
    }

    m_tabs->addTab(m_tsKey, QStringLiteral("Pagina per parola chiave"));
    m_tabs->addTab(m_tsParola, QStringLiteral("Parola"));
    m_tabs->addTab(m_tsSost, QStringLiteral("Sostituisci"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);

    // Each word box starts with the words remembered so far but with empty edit text. Its line
    // edit is filtered so that eventFilter sees Enter before the dialog does.
    for (int i = 0; i < 4; ++i) {
        m_words[i]->addItems(UsedWords()[static_cast<std::size_t>(i)]);
        m_words[i]->setEditText(QString());
        m_words[i]->lineEdit()->installEventFilter(this);
        // Only the four search boxes shift text between each other; the replace boxes have no such
        // handler.
        connect(m_words[i]->lineEdit(), &QLineEdit::textEdited, this, [this, i] { WordEdited(i); });
    }
    for (int i = 0; i < 2; ++i) {
        QComboBox* box = i == 0 ? m_esostSrc : m_esostDest;
        box->addItems(UsedWords()[static_cast<std::size_t>(4 + i)]);
        box->setEditText(QString());
        box->lineEdit()->installEventFilter(this);
    }
    // Editing the main word after a finished page search gives the page button back, so the new
    // word can be searched.
    connect(m_words[0], &QComboBox::editTextChanged, this, [this] {
        if (m_pageSearchDone)
            ResetPageButton();
    });
    // The two whole-word boxes mirror each other, and so do the two ignore-case boxes.
    auto mirror = [this](QCheckBox* a, QCheckBox* b) {
        // Each pair is connected both ways, and m_mirroring plus the state check stop the echo.
        // For example, toggling CBcomp1 sets CBcomp, and CBcomp's own handler then finds
        // m_mirroring set and does nothing.
        connect(a, &QCheckBox::toggled, this, [this, b](bool on) {
            if (!m_mirroring && b->isChecked() != on) {
                m_mirroring = true;
                b->setChecked(on);
                m_mirroring = false;
            }
        });
    };
    mirror(m_cbComp1, m_cbComp);
    mirror(m_cbComp, m_cbComp1);
    mirror(m_cbCaps1, m_cbCaps);
    mirror(m_cbCaps, m_cbCaps1);

    // The button and Enter in Edit1 both look the keyword up.
    connect(m_bCerca, &QPushButton::clicked, this, &TFcerca::SearchKeyword);
    connect(m_edit1, &QLineEdit::returnPressed, this, &TFcerca::SearchKeyword);
    connect(m_kwList, &QTreeWidget::itemClicked, this, &TFcerca::KeywordClicked);
    connect(m_kwPages, &QTreeWidget::itemClicked, this, [this] { PageClicked(m_kwPages, false); });
    connect(m_matchPages, &QTreeWidget::itemClicked, this, [this] { PageClicked(m_matchPages, true); });
    // The filter on these three lists turns key releases into clicks (see eventFilter).
    for (TUVAListView* list : {m_kwList, m_kwPages, m_matchPages})
        list->installEventFilter(this);
    connect(m_bNellaPagina, &QPushButton::clicked, this, &TFcerca::SearchInPage);
    connect(m_bNellIpertesto, &QPushButton::clicked, this, &TFcerca::SearchInHypertext);
    connect(m_bCancel, &QPushButton::clicked, this, &TFcerca::ResetWords);
    connect(m_speedButton1, &QPushButton::clicked, this, &TFcerca::ListMatchingPages);
    connect(m_bSost, &QPushButton::clicked, this, &TFcerca::ReplaceStep);
    connect(m_bCerca2, &QPushButton::clicked, this, &TFcerca::FindThenReplace);
    connect(m_bSostTutte, &QPushButton::clicked, this, &TFcerca::ReplaceAllInPage);
    connect(m_bSostIpertesto, &QPushButton::clicked, this, &TFcerca::ReplaceAllInHypertext);

    FinishCreation();
    // The dialog opens on the Word tab, even though that tab is added second.
    m_tabs->setCurrentWidget(m_tsParola);
    resize(520, 400);
}

TFcerca::~TFcerca() = default;

void TFcerca::Link(TUVAset* doc, TUVACustomFrameSet* editor, IMessages* messages)
{
    m_doc = doc;
    m_editor = editor;
    m_messages = messages;
    // All three lists read their objects from doc, and the options are handed to the new editor at
    // once.
    for (TUVAListView* list : {m_kwList, m_kwPages, m_matchPages})
        list->LinkedUVAset = doc;
    RecomputeOptions();
}

QComboBox* TFcerca::Word(int box) const
{
    // An index outside 0..3 gives null.
    return box >= 0 && box < 4 ? m_words[box] : nullptr;
}

TFcerca::Page TFcerca::CurrentPage() const
{
    // Any tab other than the keyword and replace tabs counts as the word page.
    QWidget* w = m_tabs->currentWidget();
    if (w == m_tsKey)
        return KeywordPage;
    if (w == m_tsSost)
        return ReplacePage;
    return WordPage;
}

std::string TFcerca::Doc(const QComboBox* box) const
{
    return screen::ToDoc(box->currentText());
}

bool TFcerca::Writable() const
{
    // Having no editor counts as not writable, so every replace command does nothing without one.
    return m_editor && !m_editor->ReadOnly();
}

void TFcerca::RecomputeOptions()
{
    // Ignore-case unchecked sets stMatchCase, and whole-word checked sets stWholeWord. Both
    // checked gives stWholeWord alone; both unchecked gives stMatchCase alone. Only the
    // replace-page boxes are read, which is enough because the mirrors keep the word page's pair
    // equal.
    m_options = (m_cbComp->isChecked() ? stWholeWord : 0) | (m_cbCaps->isChecked() ? 0 : stMatchCase);
    if (m_editor)
        m_editor->SearchOptions = m_options;
}

void TFcerca::Status(std::string_view text)
{
    if (OnStatus)
        OnStatus(screen::FromDoc(text));
}

void TFcerca::Remember(QComboBox* box)
{
    const QString word = box->currentText();
    // Empty text is never remembered.
    if (word.isEmpty())
        return;
    // The slot is m_words[i] → i, EsostSrc → 4, EsostDest → 5.
    std::size_t slot = 0;
    for (int i = 0; i < 4; ++i)
        if (box == m_words[i])
            slot = static_cast<std::size_t>(i);
    if (box == m_esostSrc)
        slot = 4;
    if (box == m_esostDest)
        slot = 5;
    QStringList& used = UsedWords()[slot];
    // A word that is already remembered stays where it is and is not added to the box again.
    if (used.contains(word))
        return;
    // The newest word goes first. Only this box gets the new item; the shared list reaches other
    // boxes when a dialog is built.
    used.prepend(word);
    box->insertItem(0, word);
    box->setEditText(word);
}

void TFcerca::WordEdited(int box)
{
    // m_moving is set while move() rewrites the boxes, so the edits it causes are not handled
    // again.
    if (m_moving)
        return;
    // Nothing moves while any drop-down list is open.
    for (QComboBox* c : m_words)
        if (c->view()->isVisible())
            return;   // nothing moves while a list is open
    auto move = [this](int from, int to) {
        m_moving = true;
        const QString text = m_words[from]->currentText();
        m_words[from]->setEditText(QString());
        m_words[to]->setEditText(text);
        m_words[to]->setFocus();
        m_words[to]->lineEdit()->setCursorPosition(static_cast<int>(text.size()));
        m_moving = false;
    };
    // Text typed into a later box while box 0 is empty moves to box 0. Typing "c" into box 2 puts
    // "c" in box 0 with the cursor after it, and focus follows, so the rest of the word lands
    // there too. Otherwise, text typed into box 3 while box 2 is empty moves to box 2, unless box
    // 0 has focus.
    if (box > 0 && m_words[0]->currentText().isEmpty())
        move(box, 0);
    else if (box == 3 && m_words[2]->currentText().isEmpty() && !m_words[0]->hasFocus())
        move(3, 2);
}

void TFcerca::ResetWords()
{
    for (QComboBox* c : m_words)
        c->setEditText(QString());
}

// ---- the page-search button ----

void TFcerca::SetPageButton(std::string_view caption, bool enabled)
{
    // The caption goes through screen::FromDoc, like every status text.
    m_bNellaPagina->setText(screen::FromDoc(caption));
    m_bNellaPagina->setEnabled(enabled);
}

void TFcerca::ResetPageButton()
{
    // Clears the finished state and restores the button's first caption, enabled.
    m_pageSearchDone = false;
    SetPageButton(kSearchInPage, true);
}

void TFcerca::PageChanged()
{
    // A new page makes a finished page search stale and may change whether the page can be
    // written.
    ResetPageButton();
    UpdateReplacePage();
}

void TFcerca::UpdateReplacePage()
{
    const int index = m_tabs->indexOf(m_tsSost);
    // With no editor the replace tab stays visible; otherwise it is visible only while the editor
    // is not read-only. The dialog leaves that tab before hiding it, so it never rests on a hidden
    // tab.
    const bool writable = !m_editor || Writable();
    if (!writable && m_tabs->currentWidget() == m_tsSost)
        m_tabs->setCurrentWidget(m_tsParola);
    m_tabs->setTabVisible(index, writable);
}

void TFcerca::EditorModeChanged()
{
    UpdateReplacePage();
}

// ---- entry points ----

void TFcerca::OpenOnPage(Page page)
{
    UpdateReplacePage();
    QWidget* tab = page == KeywordPage ? m_tsKey : page == ReplacePage ? m_tsSost : m_tsParola;
    // When the editor is read-only, a request for the replace tab opens the word tab instead.
    if (tab == m_tsSost && !Writable())
        tab = m_tsParola;
    m_tabs->setCurrentWidget(tab);
    // Brings a hidden or background dialog to the front without making it modal.
    show();
    raise();
    activateWindow();
    // Focus goes to the box that the shown tab types into first.
    if (tab == m_tsParola)
        m_words[0]->setFocus();
    else if (tab == m_tsSost)
        m_esostSrc->setFocus();
    else
        m_edit1->setFocus();
}

void TFcerca::RepeatInPage()
{
    // On the replace tab, F3 from the main window replaces the next match, provided the editor can
    // be written.
    if (CurrentPage() == ReplacePage) {
        if (Writable())
            ReplaceStep();
        return;
    }
    // The key comes from the main window: the dialog is not the active window
    // then, so a finished page search starts again.
    if (m_pageSearchDone)
        ResetPageButton();
    SearchInPage();
}

void TFcerca::RepeatInHypertext()
{
    // On the replace tab with a read-only editor, F4 moves the dialog to the word tab.
    if (CurrentPage() != ReplacePage) {
        SearchInHypertext();
        return;
    }
    if (!Writable())
        OpenOnPage(WordPage);
}

void TFcerca::HypertextReloaded()
{
    // After a reload no keyword is selected. The keyword list is rebuilt from the new hypertext,
    // and both page lists stay empty until a keyword is clicked or a list is requested.
    m_selectedKeyword = -1;
    m_kwList->Reload();
    m_kwPages->clear();
    m_matchPages->clear();
    // The label returns to its bare text, without a keyword name.
    m_label3->setText(screen::FromDoc(kPagesContaining));
    ResetPageButton();
}

// ---- settings ----

void TFcerca::LoadOptions()
{
    const ISettingsStore& store = AppSettings();
    // Only the replace-page boxes are read; the mirrors copy their state to the word page.
    ReadFlag(store, "wholeword", m_cbComp);
    ReadFlag(store, "ignorecaps", m_cbCaps);
    ReadFlag(store, "conf1", m_cbConferma);
    ReadFlag(store, "confAll", m_cbConfT);
    // "0" chooses page 0 and "1" the current page; any other value keeps the current choice.
    const auto start = store.Value(kFindsKey, "startFrom");
    if (start == "0")
        m_rbPage0->setChecked(true);
    else if (start == "1")
        m_rbCurrent->setChecked(true);
}

void TFcerca::StoreOptions()
{
    ISettingsStore& store = AppSettings();
    // These flags are read back by ReadFlag each time the dialog is shown. startFrom is written as
    // "0" or "1" to match LoadOptions.
    store.WriteValueFlag(kFindsKey, "wholeword", m_cbComp->isChecked());
    store.WriteValueFlag(kFindsKey, "ignorecaps", m_cbCaps->isChecked());
    store.WriteValueFlag(kFindsKey, "conf1", m_cbConferma->isChecked());
    store.WriteValueFlag(kFindsKey, "confAll", m_cbConfT->isChecked());
    store.WriteValue(kFindsKey, "startFrom", m_rbPage0->isChecked() ? "0" : "1");
}

// ---- events ----

void TFcerca::showEvent(QShowEvent* event)
{
    QuorDialog::showEvent(event);
    // Options are reloaded and the keyword list rebuilt on every show, since the hypertext may
    // have changed while the dialog was hidden.
    LoadOptions();
    m_kwList->Reload();
    UpdateReplacePage();
}

void TFcerca::hideEvent(QHideEvent* event)
{
    // Options are saved on every hide, before the base class hides the dialog.
    StoreOptions();
    QuorDialog::hideEvent(event);
}

void TFcerca::changeEvent(QEvent* event)
{
    QuorDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Either gaining or losing activation ends a finished page search, so F3 searches again. The
    // replace tab is rechecked only on gaining activation.
    if (m_pageSearchDone)
        ResetPageButton();
    if (isActiveWindow())
        UpdateReplacePage();
}

void TFcerca::keyPressEvent(QKeyEvent* event)
{
    const bool replace = CurrentPage() == ReplacePage;
    // Only plain F3 and F4 are handled here. On the keyword tab they are consumed without doing
    // anything.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        if (replace)
            ReplaceStep();
        else if (CurrentPage() == WordPage)
            SearchInPage();
        return;
    }
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) {
        if (replace)
            ReplaceAllInHypertext();
        else if (CurrentPage() == WordPage)
            SearchInHypertext();
        return;
    }
    QuorDialog::keyPressEvent(event);
}

bool TFcerca::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the main word box searches the page. In the source box it moves to the
        // replacement box, and in the replacement box it runs one replace step.
        if (enter && watched == m_words[0]->lineEdit()) {
            SearchInPage();
            return true;
        }
        if (enter && watched == m_esostSrc->lineEdit()) {
            m_esostDest->setFocus();
            return true;
        }
        if (enter && watched == m_esostDest->lineEdit()) {
            ReplaceStep();
            return true;
        }
        if (enter && (watched == m_words[1]->lineEdit() || watched == m_words[2]->lineEdit() ||
                      watched == m_words[3]->lineEdit()))
            return true;   // not the dialog's to close
    } else if (event->type() == QEvent::KeyRelease) {
        // Releasing a key on an entry acts as a click on it.
        if (watched == m_kwList)
            KeywordClicked();
        else if (watched == m_kwPages && m_kwPages->SelectedObject())
            PageClicked(m_kwPages, false);
        else if (watched == m_matchPages && m_matchPages->SelectedObject())
            PageClicked(m_matchPages, true);
    }
    // Key releases and every other event still reach the base class.
    return QuorDialog::eventFilter(watched, event);
}

// ---- keyword ----

void TFcerca::SearchKeyword()
{
    const QString wanted = m_edit1->text();
    // Finds the first item whose column-0 text equals Edit1, ignoring case, so "Rome" finds
    // "rome". When nothing matches, the selection is left as it was.
    for (int i = 0; i < m_kwList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_kwList->topLevelItem(i);
        if (item->text(0).compare(wanted, Qt::CaseInsensitive) == 0) {
            m_kwList->setCurrentItem(item);
            m_kwList->scrollToItem(item);
            // Selecting an item from code sends no itemClicked, so the click handler is called
            // directly.
            KeywordClicked();
            return;
        }
    }
}

void TFcerca::KeywordClicked()
{
    TUVAoggetto* k = m_kwList->SelectedObject();
    // Needs both a selected keyword and a linked hypertext.
    if (!k || !m_doc)
        return;
    m_label3->setText(screen::FromDoc(std::string(kPagesContaining) + "\"" + k->GetName() + "\""));
    // The index is captured by value in the filter, so the page list stays on this keyword until
    // the next click.
    m_selectedKeyword = k->Index();
    const int index = m_selectedKeyword;
    // Only live pages are listed (the list keeps no deleted ones).
    m_kwPages->OnFilter = [index](TUVAListView*, TUVAoggetto* page, bool& include) {
        auto* p = dynamic_cast<TUVAtesto*>(page);
        // include is and-ed, so an object the list already left out stays out.
        include = include && p && !p->IsDeleted() && quor::KeywordList::PageHas(*p, index);
    };
    m_kwPages->Reload();
}

void TFcerca::PageClicked(TUVAListView* list, bool searchWord)
{
    TUVAoggetto* page = list->SelectedObject();
    // A missing or deleted page, or a missing editor, does nothing.
    if (!page || page->IsDeleted() || !m_editor)
        return;
    ShowMainPage(page->Index());
    // A page from the keyword list is only shown. A page from the match list then has its word
    // found from the page start: the main word, or the "or" word when the main word is absent.
    // This happens only if the editor really moved to that page.
    if (!searchWord || m_editor->MainPageNumber() != page->Index())
        return;
    if (!m_editor->FindFromPageStart(Doc(m_words[0])))
        m_editor->FindFromPageStart(Doc(m_words[2]));
}

void TFcerca::ShowMainPage(int page)
{
    // A busy editor stays on its page; callers compare MainPageNumber afterwards to tell.
    if (m_editor && !m_editor->Busy())
        m_editor->SetMainPageNumber(page);
}

// ---- word ----

void TFcerca::SearchInPage()
{
    const std::string word = Doc(m_words[0]);
    // The disabled button doubles as the finished state: after a failed search nothing runs until
    // ResetPageButton enables it again.
    if (word.empty() || !m_editor || !m_bNellaPagina->isEnabled())
        return;
    // The button is disabled while the search runs and is re-enabled with the "continue" caption
    // when the word is found.
    m_bNellaPagina->setEnabled(false);
    Remember(m_words[0]);
    RecomputeOptions();
    if (m_editor->FindNext(word)) {
        SetPageButton(kContinueInPage, true);
        return;
    }
    // When the word is not found, the button stays disabled with the "complete" caption and
    // m_pageSearchDone is set. Editing the main word, an activation change, PageChanged or
    // RepeatInPage then resets it.
    Status(kPageSearchComplete);
    SetPageButton(kPageSearchComplete, false);
    m_pageSearchDone = true;
}

void TFcerca::SearchInHypertext()
{
    const std::string word = Doc(m_words[0]);
    // A disabled button means a search is already running. The button is enabled again at the end,
    // whichever way the search ends.
    if (word.empty() || !m_editor || !m_doc || !m_bNellIpertesto->isEnabled())
        return;
    m_bNellIpertesto->setEnabled(false);
    // All four words are remembered, not only the main one.
    for (QComboBox* c : m_words)
        Remember(c);
    RecomputeOptions();
    // Plain containment: whole words play no part across the hypertext.
    const SearchQuery query = SearchQuery::FromBoxes(Doc(m_words[0]), Doc(m_words[1]), Doc(m_words[2]), Doc(m_words[3]));
    // The search starts from the editor's main page and receives only the case flag. The match
    // carries the page index and the word that matched.
    const auto match = HypertextSearch::NextMatch(*m_doc, m_editor->MainPageNumber(), query, m_options & stMatchCase);
    if (!match) {
        Status(kHypertextSearchComplete);
    } else {
        // If a callback is set, frame outlines are turned off before the page is shown.
        if (OnFrameOutlinesOff)
            OnFrameOutlinesOff();
        // When the editor is busy, the match is not shown.
        if (!m_editor->Busy())
            m_editor->ShowPageWithWord(match->index, match->word);
    }
    m_bNellIpertesto->setEnabled(true);
}

void TFcerca::ListMatchingPages()
{
    if (!m_doc || !m_editor)
        return;
    // The wait cursor is restored at the end, and no path returns before that.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The stored text is searched: the page being edited goes there first.
    if (m_editor->PageModified())
        m_editor->CommitPages();
    const SearchQuery query = SearchQuery::FromBoxes(Doc(m_words[0]), Doc(m_words[1]), Doc(m_words[2]), Doc(m_words[3]));
    const int options = m_options & stMatchCase;
    // query and options are copied into the filter, so later edits to the boxes leave the list
    // unchanged until the next press.
    m_matchPages->OnFilter = [query, options](TUVAListView*, TUVAoggetto* page, bool& include) {
        auto* p = dynamic_cast<TUVAtesto*>(page);
        include = include && p && HypertextSearch::MatchPage(*p, query, options).has_value();
    };
    m_matchPages->Reload();
    QApplication::restoreOverrideCursor();
}

// ---- replace ----

void TFcerca::ReplaceStep()
{
    const std::string word = Doc(m_esostSrc);
    const std::string replacement = Doc(m_esostDest);
    // Both boxes need text here; an empty replacement is accepted only by the replace-all
    // commands.
    if (word.empty() || replacement.empty())
        return;
    // The words are remembered even when the editor then turns out to be read-only.
    Remember(m_esostSrc);
    Remember(m_esostDest);
    if (!Writable())
        return;
    RecomputeOptions();
    if (!m_editor->FindNext(word)) {
        Status(kPageReplaceComplete);
        return;
    }
    // With CBconferma on and a message service present, answering no skips this match. Otherwise
    // the match is replaced without a question.
    if (m_cbConferma->isChecked() && m_messages && !m_messages->AskYesNo("Replace " + word + "?"))
        return;
    m_editor->ReplaceFound(replacement);
}

void TFcerca::FindThenReplace()
{
    const std::string word = Doc(m_esostSrc);
    if (word.empty() || !Writable())
        return;
    Remember(m_esostSrc);
    Remember(m_esostDest);
    RecomputeOptions();
    if (!m_editor->FindNext(word))
        return;
    // This command always asks, whatever CBconferma says; without a message service nothing is
    // replaced.
    if (m_messages && m_messages->AskYesNo("Replace " + word + "?"))
        m_editor->ReplaceFound(Doc(m_esostDest));
}

// Replaces matches on the shown page until no more are found. It returns true when the page is
// done and false only on Cancel. fromPageStart makes the first find start at the top of the page
// instead of the current position.
bool TFcerca::ReplaceAllHere(bool fromPageStart)
{
    const std::string word = Doc(m_esostSrc);
    const std::string replacement = Doc(m_esostDest);   // may be empty: deletes
    bool first = true;
    for (;;) {
        // Each find resumes after the text just put in, in the box holding
        // it, so a replacement holding the word is not found again.
        const bool found = first && fromPageStart ? m_editor->FindFromPageStart(word) : m_editor->FindNext(word);
        first = false;
        if (!found) {
            Status(kPageReplaceComplete);
            return true;
        }
        // With CBconfT on, Cancel stops everything, No skips this match and continues, and Yes
        // replaces it. With CBconfT off, or with no message service, every match is replaced.
        if (m_cbConfT->isChecked() && m_messages) {
            const Answer a = m_messages->AskYesNoCancel("Replace " + word + "?");
            if (a == Answer::Cancel)
                return false;
            if (a != Answer::Yes)
                continue;
        }
        m_editor->ReplaceFound(replacement);
    }
}

void TFcerca::ReplaceAllInPage()
{
    // An empty replacement passes this check, so each match is deleted.
    if (Doc(m_esostSrc).empty() || !Writable())
        return;
    Remember(m_esostSrc);
    Remember(m_esostDest);
    RecomputeOptions();
    // The search starts from the current position, so matches before it stay as they are.
    ReplaceAllHere(false);
}

void TFcerca::ReplaceAllInHypertext()
{
    const std::string word = Doc(m_esostSrc);
    if (word.empty() || !Writable() || !m_doc)
        return;
    Remember(m_esostSrc);
    Remember(m_esostDest);
    RecomputeOptions();
    bool fromPageStart = false;
    // With "Pagina 0" chosen, the first live page is shown and searched from its top. If every
    // page is deleted, the search starts where the editor stands.
    if (m_rbPage0->isChecked()) {
        // The first live page: asking the editor for a deleted page 0 would make a new page.
        for (int i = 0; i < m_doc->ObjectCount(testoHtml); ++i) {
            const TUVAtesto* p = m_doc->GetPage(i);
            if (p && !p->IsDeleted()) {
                ShowMainPage(i);
                fromPageStart = true;
                break;
            }
        }
    }
    // The query is built from the source word alone, with no and/or words.
    const SearchQuery query = SearchQuery::FromBoxes(word, "", "", "");
    for (;;) {
        // Each round finishes the shown page, then finds the next page holding the word and
        // searches that page from its top.
        if (!ReplaceAllHere(fromPageStart))
            return;   // cancelled: no final message
        const auto next =
            HypertextSearch::NextMatch(*m_doc, m_editor->MainPageNumber(), query, m_options & stMatchCase);
        if (!next)
            break;
        ShowMainPage(next->index);
        // If the editor did not move, because ShowMainPage does nothing while it is busy, the loop
        // stops here rather than searching the same page again.
        if (m_editor->MainPageNumber() != next->index)
            break;
        fromPageStart = true;
    }
    // This is reached when no page is left or the editor stayed put; Cancel returns earlier
    // without this message.
    Status(kHypertextReplaceComplete);
}

} // namespace quor
