/*
 * The page chooser over a TUVAset: a list of HTML text pages, title search, a read-only preview,
 * navigation buttons and a list of chosen pages. Two pieces of state are shared: m_shown, the
 * previewed page, and m_history, the pages left by navigation that Back returns to. Every
 * navigation goes through ShowPage, which ignores invalid pages, records history, fills the
 * preview, syncs the list selection and may add the page. Add keeps each page reference once.
 * Callers read SelectedPages after the dialog is accepted.
 */
#include "gui/shell/TFscegliPag.h"

#include "core/model/HeaderLayout.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/textengine/MarkupText.h"
#include "gui/base/ScreenText.h"
#include "gui/model/TUVAListView.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quor {

namespace {
// Each chosen-list item stores its page reference as an int under this role.
constexpr int kRefRole = Qt::UserRole;
}

TFscegliPag::TFscegliPag(TUVAset& doc, QWidget* parent) : QuorDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("FscegliPag"));
    setWindowTitle(QStringLiteral("Browse pages"));
    setModal(true);

    auto* searchLabel = new QLabel(QStringLiteral("Search for page by title:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("ESearch"));
    m_pages = new TUVAListView(this);
    m_pages->setObjectName(QStringLiteral("UVAListView"));
    // The list view reads the document's objects; Objects limits it to HTML text pages.
    m_pages->LinkedUVAset = &m_doc;
    m_pages->Objects = testoHtml;
    m_pages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pages->setMinimumSize(260, 200);

    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->setReadOnly(true);
    m_preview->setMinimumSize(260, 200);
    auto navButton = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton* back = navButton("BBack", "Back");
    QPushButton* cover = navButton("BCover", "Cover");
    QPushButton* contents = navButton("BContents", "Contents");
    QPushButton* current = navButton("BCurrent", "Current page");

    auto* chosenLabel = new QLabel(QStringLiteral("Selected pages:"), this);
    m_chosen = new QListWidget(this);
    m_chosen->setObjectName(QStringLiteral("PagScelte"));
    m_chosen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The filter lets a plain Delete key remove the selected chosen pages.
    m_chosen->installEventFilter(this);
    QPushButton* add = navButton("BAdd", "Add present page");
    QPushButton* remove = navButton("BDelete", "Delete selected");
    m_addBrowsed = new QCheckBox(QStringLiteral("Add all visually browsed pages in the list"), this);
    m_addBrowsed->setObjectName(QStringLiteral("CBAddBrowsed"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));

    auto* nav = new QHBoxLayout;
    for (QPushButton* b : {back, cover, contents, current})
        nav->addWidget(b);
    nav->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(searchLabel, 0, 0);
    grid->addWidget(m_search, 1, 0);
    grid->addWidget(m_pages, 2, 0);
    // The navigation buttons span rows 0–1 of column 1, above the preview.
    grid->addLayout(nav, 0, 1, 2, 1);
    grid->addWidget(m_preview, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* chosenButtons = new QHBoxLayout;
    chosenButtons->addWidget(add);
    chosenButtons->addWidget(remove);
    chosenButtons->addWidget(m_addBrowsed, 1);

    auto* layout = new QVBoxLayout(this);
    // The browsing grid stretches twice as much as the chosen list.
    layout->addLayout(grid, 2);
    layout->addLayout(chosenButtons);
    layout->addWidget(chosenLabel);
    layout->addWidget(m_chosen, 1);
    layout->addWidget(buttons);

    connect(m_search, &QLineEdit::textEdited, this, &TFscegliPag::SearchTitle);
    // A click always previews and records history, but counts as not browsed, so it never adds the
    // page.
    connect(m_pages, &QTreeWidget::itemClicked, this, [this] { ShowPage(m_pages->SelectedRef(), true, false); });
    // This also fires when ShowPage itself selects a row; comparing with m_shown skips a page
    // already in the preview.
    connect(m_pages, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_pages->SelectedRef() != m_shown)
            ShowPage(m_pages->SelectedRef(), true, false);
    });
    connect(add, &QPushButton::clicked, this, &TFscegliPag::AddPresentPage);
    connect(remove, &QPushButton::clicked, this, &TFscegliPag::DeleteSelected);
    connect(back, &QPushButton::clicked, this, &TFscegliPag::Back);
    connect(cover, &QPushButton::clicked, this, &TFscegliPag::ShowCover);
    connect(contents, &QPushButton::clicked, this, &TFscegliPag::ShowContents);
    connect(current, &QPushButton::clicked, this, &TFscegliPag::ShowCurrent);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    FinishCreation();
    resize(620, 520);
}

void TFscegliPag::showEvent(QShowEvent* event)
{
    QuorDialog::showEvent(event);
    // Reloaded on each show, so the list follows changes to the document between showings.
    m_pages->Reload();
}

std::vector<ObjectRef> TFscegliPag::SelectedPages() const
{
    std::vector<ObjectRef> out;
    for (int i = 0; i < m_chosen->count(); ++i)
        out.push_back(static_cast<ObjectRef>(m_chosen->item(i)->data(kRefRole).toInt()));
    return out;
}

QStringList TFscegliPag::SelectedTitles() const
{
    QStringList out;
    for (int i = 0; i < m_chosen->count(); ++i)
        out << m_chosen->item(i)->text();
    return out;
}

void TFscegliPag::SearchTitle(const QString& text)
{
    // From the selected page on, wrapping: the selected page stays while
    // its title still begins with what was typed.
    if (m_pages->SelectByTitlePrefix(text))
        ShowPage(m_pages->SelectedRef(), true, false);
}

void TFscegliPag::ShowPage(ObjectRef page, bool remember, bool browsed)
{
    // Null for a missing object and for any object that is not a TUVAtesto.
    auto* object = dynamic_cast<TUVAtesto*>(m_doc.GetObjectByRef(page));
    // Missing, deleted or non-HTML pages are ignored with no change to preview, history or
    // selection.
    if (!object || object->IsDeleted() || RefKind(page) != testoHtml)
        return;
    // Only a real, different previous page enters history; Back passes remember=false so stepping
    // back pushes nothing.
    if (remember && m_shown != kNoRef && m_shown != page)
        m_history.push_back(m_shown);
    m_shown = page;
    // Title, a blank line, then the page body with its markup stripped.
    m_preview->setPlainText(screen::FromDoc(object->Title()) + QStringLiteral("\n\n") +
                            screen::FromDocLines(MarkupText::PlainText(object->Text())));
    if (m_pages->SelectedRef() != page)
        m_pages->SelectRef(page);
    // Only navigation-button visits are "browsed"; the check box decides whether they are
    // collected.
    if (browsed && m_addBrowsed->isChecked())
        Add(page);
}

void TFscegliPag::Add(ObjectRef page)
{
    const TUVAoggetto* object = m_doc.GetObjectByRef(page);
    if (!object || object->IsDeleted())
        return;
    for (int i = 0; i < m_chosen->count(); ++i)
        if (m_chosen->item(i)->data(kRefRole).toInt() == page)
            return;   // each page once
    auto* item = new QListWidgetItem(screen::FromDoc(object->GetName()), m_chosen);
    // The icon is taken from the list view's current row, which ShowPage has just synced to the
    // page.
    if (QTreeWidgetItem* row = m_pages->currentItem())
        item->setIcon(row->icon(0));
    item->setData(kRefRole, static_cast<int>(page));
}

void TFscegliPag::AddPresentPage()
{
    const ObjectRef page = m_pages->SelectedRef();
    if (page != kNoRef)
        Add(page);
}

void TFscegliPag::DeleteSelected()
{
    // Deleting a QListWidgetItem also removes it from its list.
    for (QListWidgetItem* item : m_chosen->selectedItems())
        delete item;
}

ObjectRef TFscegliPag::LivePage(std::int32_t index) const
{
    // A negative index from the header means there is no such page.
    if (index < 0)
        return kNoRef;
    const ObjectRef ref = MakeRef(testoHtml, index);
    const TUVAoggetto* object = m_doc.GetObjectByRef(ref);
    // A deleted page gives kNoRef, which ShowPage then ignores.
    return object && !object->IsDeleted() ? ref : kNoRef;
}

void TFscegliPag::ShowCover()
{
    ShowPage(LivePage(header::CoverPage(m_doc.Header())), true, true);
}

void TFscegliPag::ShowContents()
{
    ShowPage(LivePage(header::ContentsPage(m_doc.Header())), true, true);
}

void TFscegliPag::ShowCurrent()
{
    // Unset: the button does nothing.
    if (CurrentPage)
        ShowPage(CurrentPage(), true, true);
}

void TFscegliPag::Back()
{
    // Pops entries until a live page is found, discarding deleted ones. Example: history [A, B]
    // with B deleted drops B and shows A. If none is live, history ends empty and the preview
    // stays.
    while (!m_history.empty()) {
        const ObjectRef page = m_history.back();
        m_history.pop_back();
        const TUVAoggetto* object = m_doc.GetObjectByRef(page);
        if (object && !object->IsDeleted()) {
            // Not remembered, so stepping back does not push again; browsed, so it may be
            // collected.
            ShowPage(page, false, true);
            return;
        }
    }
}

bool TFscegliPag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chosen && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only unmodified Delete is handled; other keys and combinations go on to the list.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            DeleteSelected();
            // Returning true consumes the key press.
            return true;
        }
    }
    return QuorDialog::eventFilter(watched, event);
}

} // namespace quor
