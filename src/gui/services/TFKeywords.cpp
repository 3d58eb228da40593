// TFKeywords.cpp: the keyword window over KeywordList; page slots are changed
// in the working copy open in the editor, which stores them with the page.
#include "gui/services/TFKeywords.h"

#include "core/base/IMessages.h"
#include "core/model/ObjectKind.h"
#include "core/model/PageWorkingCopy.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/services/keywords/KeywordList.h"
#include "gui/base/ScreenText.h"
#include "gui/composition/frames/TUVACustomFrameSet.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/model/TUVAListView.h"
#include "gui/shell/LocalizedWindows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace quor {

QUOR_REGISTER_LOCALIZED_WINDOW(TFKeywords, QStringLiteral("FKeywords"));

namespace {

// Each page-keyword item keeps the page slot it came from, used for deletion, and the keyword's
// index, used to select it in the global list.
constexpr int kSlotRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kMinListHeight = 50;

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption)
{
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TFKeywords::TFKeywords(QWidget* parent) : QuorDialog(parent)
{
    // Designed texts; the localisation text replaces them below.
    setObjectName(QStringLiteral("FKeywords"));
    setWindowTitle(QStringLiteral("Parole chiave"));
    setModal(false);
    // The window flags omit the close button hint, so the window is hidden or shown by its owner.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setMinimumSize(242, 350);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_splitter->setChildrenCollapsible(false);

    auto* top = new QWidget(m_splitter);
    QPushButton* deleteSelected = Button(top, "BCancellaSel", "Cancella parola chiave selezionata");
    m_pageKeywords = new QListWidget(top);
    m_pageKeywords->setObjectName(QStringLiteral("LVPagina"));
    m_pageKeywords->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pageKeywords->setSortingEnabled(true);
    m_pageKeywords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pageKeywords->setMinimumHeight(kMinListHeight);
    {
        auto* v = new QVBoxLayout(top);
        v->setContentsMargins(0, 0, 0, 0);
        auto* row = new QHBoxLayout;
        row->addWidget(Label(top, "Label1", "Parole chiave della pagina corrente:"), 1);
        row->addWidget(deleteSelected);
        v->addLayout(row);
        v->addWidget(m_pageKeywords, 1);
    }

    auto* middle = new QWidget(m_splitter);
    QPushButton* addToPage = Button(middle, "BAggiungi", "Aggiungi parola chiave alla pagina");
    QPushButton* deleteGlobal = Button(middle, "BCancellaGlob", "Cancella parola chiave globale");
    QPushButton* search = Button(middle, "BCerca", "Cerca");
    QPushButton* newGlobal = Button(middle, "BNuova", "Nuova parola chiave globale");
    m_global = new TUVAListView(middle);
    m_global->setObjectName(QStringLiteral("UVAListViewKW"));
    // The global list shows keyword objects with only the first column; the lower list shows
    // pages.
    m_global->Objects = keyword;
    for (int c = 1; c < 4; ++c)
        m_global->setColumnHidden(c, true);
    m_global->setMinimumHeight(kMinListHeight);
    {
        auto* v = new QVBoxLayout(middle);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(Label(middle, "Label2", "Parole chiave globali:"));
        auto* buttons = new QGridLayout;
        buttons->addWidget(addToPage, 0, 0);
        buttons->addWidget(deleteGlobal, 0, 1);
        buttons->addWidget(search, 1, 0);
        buttons->addWidget(newGlobal, 1, 1);
        v->addLayout(buttons);
        v->addWidget(m_global, 1);
    }

    auto* bottom = new QWidget(m_splitter);
    m_cbPages = new QCheckBox(QStringLiteral("Pagine contenenti la selezione"), bottom);
    m_cbPages->setObjectName(QStringLiteral("CBPagine"));
    m_cbPages->setChecked(true);
    m_pages = new TUVAListView(bottom);
    m_pages->setObjectName(QStringLiteral("UVAListViewPag"));
    m_pages->Objects = testoHtml;
    m_pages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pages->setColumnHidden(1, true);
    m_pages->setColumnHidden(2, true);
    m_pages->setMinimumHeight(kMinListHeight);
    {
        auto* v = new QVBoxLayout(bottom);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(m_cbPages);
        v->addWidget(m_pages, 1);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter);

    m_pageKeywords->installEventFilter(this);
    m_global->installEventFilter(this);
    m_pages->installEventFilter(this);
    connect(deleteSelected, &QPushButton::clicked, this, &TFKeywords::DeleteSelectedPageKeywords);
    connect(addToPage, &QPushButton::clicked, this, &TFKeywords::AddKeywordToPage);
    connect(deleteGlobal, &QPushButton::clicked, this, &TFKeywords::DeleteGlobalKeyword);
    connect(search, &QPushButton::clicked, this, &TFKeywords::SearchGlobalKeyword);
    connect(newGlobal, &QPushButton::clicked, this, &TFKeywords::NewGlobalKeyword);
    connect(m_pageKeywords, &QListWidget::itemClicked, this, &TFKeywords::PageKeywordClicked);
    connect(m_global, &QTreeWidget::itemClicked, this, &TFKeywords::GlobalKeywordClicked);
    // Clicking a page in the lower list opens it in the editor, unless the editor is busy.
    connect(m_pages, &QTreeWidget::itemClicked, this, [this] {
        if (TUVAoggetto* page = m_pages->SelectedObject(); page && m_editor && !m_editor->Busy())
            m_editor->SetMainPageNumber(page->Index());
    });
    // Unchecking empties the lower list; checking fills it again for the keyword selected in the
    // global list.
    connect(m_cbPages, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            GlobalKeywordClicked();
        else
            m_pages->clear();
    });
    m_global->OnDel = [this](TUVAListView*, QTreeWidgetItem*, bool& allow) {
        // The list view's own deletion is vetoed because DeleteGlobalKeyword deletes the item
        // itself after asking.
        allow = false;   // the deletion removes the entry itself
        DeleteGlobalKeyword();
    };
    // A renamed keyword shows with its new name in the page's list.
    m_global->OnEditStop = [this](TUVAListView*) { FillPageKeywords(); };

    FinishCreation();
    resize(420, 480);
}

TFKeywords::~TFKeywords() = default;

void TFKeywords::Link(TUVAset* doc, TUVACustomFrameSet* editor, IMessages* messages)
{
    m_doc = doc;
    m_editor = editor;
    m_messages = messages;
    m_global->LinkedUVAset = doc;
    m_pages->LinkedUVAset = doc;
}

TUVAtesto* TFKeywords::Page() const
{
    if (!m_view || !m_view->IsOpen())
        return nullptr;
    // The page's keywords are read and changed in the editor's working copy of the open page,
    // never in the stored page. It is null when no view is set or the view is closed.
    return m_view->WorkingCopy()->Copy();
}

void TFKeywords::Open()
{
    if (m_editor)
        if (TUVApage* view = m_editor->CurrentPageView())
            SetPage(view);
    show();
    raise();
    activateWindow();
}

TUVApage* TFKeywords::PageView() const
{
    return m_view;
}

void TFKeywords::SetPage(TUVApage* view)
{
    m_view = view;
    FillPageKeywords();
}

void TFKeywords::Refresh()
{
    m_pageKeywords->clear();
    m_pages->clear();
    m_view = nullptr;
    // -2 marks that no global keyword is selected, so FillPages does nothing until a keyword is
    // clicked again.
    m_selected = -2;
    m_global->Reload();
    if (m_editor)
        if (TUVApage* view = m_editor->CurrentPageView())
            SetPage(view);
}

void TFKeywords::FillPageKeywords()
{
    m_pageKeywords->clear();
    const TUVAtesto* page = Page();
    if (!page || !m_doc)
        return;
    // Each of the page's keyword entries gives a list item. The list is sorted by name, so the
    // order of rows says nothing about slots.
    for (const auto& k : quor::KeywordList(*m_doc).PageKeywords(*page)) {
        auto* item = new QListWidgetItem(screen::FromDoc(k.name), m_pageKeywords);
        item->setData(kSlotRole, k.slot);
        item->setData(kIndexRole, k.index);
    }
    m_pageKeywords->sortItems();
}

void TFKeywords::MarkPageModified()
{
    if (!m_view)
        return;
    m_view->SetModified(true);
    // Besides the view's flag, the frame set is told, so it can show the page as modified.
    if (TUVACustomFrameSet* frames = m_view->FrameSet())
        frames->PageModifiedChanged(m_view);
}

void TFKeywords::DeleteSelectedPageKeywords()
{
    TUVAtesto* page = Page();
    const auto selected = m_pageKeywords->selectedItems();
    if (!page || selected.isEmpty())
        return;
    for (QListWidgetItem* item : selected) {
        // Every selected slot is cleared in the working copy. The list is then rebuilt from the
        // page rather than trusted after the deletions.
        KeywordList::ClearSlot(*page, item->data(kSlotRole).toInt());
        delete item;
    }
    FillPageKeywords();
    MarkPageModified();
}

void TFKeywords::PageKeywordClicked()
{
    QListWidgetItem* item = m_pageKeywords->currentItem();
    if (!item || !m_doc)
        return;
    const ObjectRef ref = MakeRef(keyword, item->data(kIndexRole).toInt());
    // Selects the matching keyword in the global list, then refreshes the lower list for it.
    m_global->SelectRef(ref);
    if (QTreeWidgetItem* g = m_global->currentItem())
        g->setSelected(true);
    GlobalKeywordClicked();
}

void TFKeywords::GlobalKeywordClicked()
{
    TUVAoggetto* k = m_global->SelectedObject();
    if (!k || k->IsDeleted())
        return;
    // The checkbox caption names the selected keyword. m_selected then drives FillPages.
    m_cbPages->setText(QStringLiteral("Pages containing \"") + screen::FromDoc(k->GetName()) + QLatin1Char('"'));
    m_selected = k->Index();
    if (m_cbPages->isChecked())
        FillPages();
}

void TFKeywords::FillPages()
{
    if (!m_doc || m_selected < 0)
        return;
    // A page open in the editor counts with its working copy, which holds
    // the keywords added or removed since it was opened.
    std::vector<std::pair<int, const TUVAtesto*>> open;
    if (m_editor)
        for (TUVApage* view : m_editor->PageViews())
            if (view->IsOpen() && !view->IsNewPage())
                open.emplace_back(view->PageIndex(), view->WorkingCopy()->Copy());
    const int index = m_selected;
    // The filter captures the keyword index and the working copies by value. Each stored page open
    // in the editor is replaced by its copy, so keywords added or removed there count. Deleted or
    // non-page objects are left out, and an earlier exclusion (include already false) stays.
    m_pages->OnFilter = [index, open](TUVAListView*, TUVAoggetto* object, bool& include) {
        const auto* page = dynamic_cast<const TUVAtesto*>(object);
        if (!page || page->IsDeleted()) {
            include = false;
            return;
        }
        for (const auto& [i, copy] : open)
            if (i == page->Index())
                page = copy;
        include = include && KeywordList::PageHas(*page, index);
    };
    m_pages->Reload();
}

void TFKeywords::AddKeywordToPage()
{
    TUVAtesto* page = Page();
    TUVAoggetto* k = m_global->SelectedObject();
    if (!page || !k || k->IsDeleted())
        return;
    // Already there, or no free slot: nothing changes.
    if (!KeywordList::AddToPage(*page, k->Index()))
        return;
    FillPageKeywords();
    MarkPageModified();
}

std::optional<QString> TFKeywords::Ask(std::string_view prompt)
{
    // When AskText is set it answers in place of the input dialog. Cancelling gives no value,
    // while an empty answer comes back as an empty string for the caller to refuse.
    const QString title = screen::FromDoc(kGlobalKeywordsTitle);
    const QString text = screen::FromDoc(prompt);
    if (AskText)
        return AskText(title, text);
    bool ok = false;
    const QString answer = QInputDialog::getText(this, title, text, QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

bool TFKeywords::SelectGlobal(const QString& caption)
{
    // From the first entry, the whole caption.
    for (int i = 0; i < m_global->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_global->topLevelItem(i);
        if (item->text(0).compare(caption, Qt::CaseInsensitive) == 0) {
            m_global->setCurrentItem(item);
            item->setSelected(true);
            m_global->scrollToItem(item);
            return true;
        }
    }
    return false;
}

void TFKeywords::NewGlobalKeyword()
{
    const auto answer = Ask(kInsertNewGlobalKeyword);
    if (!answer || answer->isEmpty() || !m_doc)
        return;
    m_pageKeywords->clearSelection();
    // The name is cut to its 79 characters before looking for a keyword of
    // that name; "-" would read as a deleted keyword and is refused.
    const auto added = quor::KeywordList(*m_doc).Add(screen::ToDoc(*answer));
    if (added.index < 0)
        return;
    // The list is reloaded only when a keyword was created. An existing keyword of that name is
    // just selected.
    if (added.created)
        m_global->Reload();
    m_global->SelectRef(MakeRef(keyword, added.index));
    if (QTreeWidgetItem* item = m_global->currentItem())
        item->setSelected(true);
    GlobalKeywordClicked();
}

void TFKeywords::SearchGlobalKeyword()
{
    const auto answer = Ask(kInsertKeywordToSearch);
    if (!answer || answer->isEmpty())
        return;
    m_pageKeywords->clearSelection();
    if (SelectGlobal(*answer))
        GlobalKeywordClicked();
}

void TFKeywords::DeleteGlobalKeyword()
{
    TUVAoggetto* k = m_global->SelectedObject();
    if (!k || k->IsDeleted() || !m_doc)
        return;
    if (m_messages && !m_messages->AskYesNo(kDeleteGlobalKeyword))
        return;
    const int index = k->Index();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Pages open in the editor are working copies that will be stored back
    // over the pages: their slots are cleared too.
    std::vector<TUVAtesto*> copies;
    // Unlike FillPages, every open view's copy is passed here, new pages included.
    if (m_editor)
        for (TUVApage* view : m_editor->PageViews())
            if (view->IsOpen())
                copies.push_back(view->WorkingCopy()->Copy());
    quor::KeywordList(*m_doc).Delete(index, copies);
    QApplication::restoreOverrideCursor();
    // The item is removed by hand, the selection and m_selected are reset and the lower list
    // emptied, because the keyword no longer exists.
    delete m_global->currentItem();
    m_global->clearSelection();
    m_selected = -2;
    m_pages->clear();
    FillPageKeywords();
}

void TFKeywords::resizeEvent(QResizeEvent* event)
{
    QuorDialog::resizeEvent(event);
    // The page's list and the global list each take a quarter of the height.
    const int quarter = height() / 4;
    const QList<int> sizes = m_splitter->sizes();
    if (sizes.size() != 3)
        return;
    const int topExtra = m_splitter->widget(0)->height() - m_pageKeywords->height();
    const int middleExtra = m_splitter->widget(1)->height() - m_global->height();
    const int total = sizes[0] + sizes[1] + sizes[2];
    const int first = quarter + std::max(0, topExtra);
    const int second = quarter + std::max(0, middleExtra);
    m_splitter->setSizes({first, second, std::max(kMinListHeight, total - first - second)});
}

bool TFKeywords::eventFilter(QObject* watched, QEvent* event)
{
    // Delete with no modifier on the page list removes the selected keywords and consumes the key.
    if (event->type() == QEvent::KeyPress && watched == m_pageKeywords) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            DeleteSelectedPageKeywords();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key releases keep the other panes in step with keyboard moves. On the page list they
        // select the keyword globally, on the global list they refill the pages, and on the pages
        // list they open the page unless the editor is busy.
        if (watched == m_pageKeywords && key->key() != Qt::Key_Delete)
            PageKeywordClicked();
        else if (watched == m_global)   // a caption being edited has the keys, not the list
            GlobalKeywordClicked();
        else if (watched == m_pages)
            if (TUVAoggetto* page = m_pages->SelectedObject(); page && m_editor && !m_editor->Busy())
                m_editor->SetMainPageNumber(page->Index());
    }
    return QuorDialog::eventFilter(watched, event);
}

} // namespace quor
