// TFprint.cpp: choosing pages, their order and the options, then printing.
#include "gui/printing/TFprint.h"

#include "core/base/IMessages.h"
#include "core/base/RecordingMessages.h"
#include "core/model/HeaderLayout.h"
#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/records/PageRecord.h"
#include "core/model/tree/ChapterTree.h"
#include "core/shell/ISettingsStore.h"
#include "gui/base/ScreenText.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/printing/QtPrintCanvas.h"
#include "gui/printing/TPageSetupDialog.h"
#include "gui/shell/TFscegliPag.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quor {

namespace {

constexpr int kRefRole = Qt::UserRole + 1;
constexpr int kNodeRole = Qt::UserRole + 2;

QPushButton* Button(const char* name, const char* text, QWidget* parent, QLayout* layout)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

std::string PageTitle(const TUVAset* doc, int page)
{
    const TUVAtesto* p = doc ? doc->GetPage(page) : nullptr;
    return p && !p->IsDeleted() ? p->Title() : std::string();
}

} // namespace

// Builds three tabs (the print list with its preview, the predefined order, the options) and a
// bottom row with progress and buttons; nothing works on a document until Setup links one.
TFprint::TFprint(QWidget* parent) : QuorDialog(parent)
{
    setObjectName(QStringLiteral("Fprint"));
    setWindowTitle(QStringLiteral("Stampa"));
    auto* top = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    top->addWidget(m_tabs);

    // Sheet "Stampa pagine": the list on the left, the preview on the right.
    m_pagesSheet = new QWidget(m_tabs);
    m_pagesSheet->setObjectName(QStringLiteral("TabStampa"));
    auto* pagesLayout = new QHBoxLayout(m_pagesSheet);
    auto* left = new QVBoxLayout;
    m_list = new QListWidget(m_pagesSheet);
    m_list->setObjectName(QStringLiteral("PagScelte"));
    left->addWidget(m_list);
    auto* listButtons = new QHBoxLayout;
    // The list buttons add at the end of the list. "Aggiungi pagina a destra" takes the page shown
    // in the preview, and "Corrente" takes the editor's page given to Setup. "Tutte" replaces the
    // whole list.
    connect(Button("BAggiungi", "Aggiungi pagina a destra", m_pagesSheet, listButtons), &QPushButton::clicked, this,
            &TFprint::AddPreviewPage);
    connect(Button("BTutte", "Tutte, in ordine predefinito", m_pagesSheet, listButtons), &QPushButton::clicked, this,
            &TFprint::AllInPredefinedOrder);
    connect(Button("BCorrente", "Corrente", m_pagesSheet, listButtons), &QPushButton::clicked, this,
            &TFprint::AddCurrentPage);
    left->addLayout(listButtons);
    auto* moveButtons = new QHBoxLayout;
    connect(Button("BPrima", "Sposta prima", m_pagesSheet, moveButtons), &QPushButton::clicked, this,
            [this] { MoveSelected(-1); });
    connect(Button("BDopo", "Sposta dopo", m_pagesSheet, moveButtons), &QPushButton::clicked, this,
            [this] { MoveSelected(1); });
    connect(Button("BCestina", "Cestina selezionata", m_pagesSheet, moveButtons), &QPushButton::clicked, this,
            &TFprint::RemoveSelected);
    left->addLayout(moveButtons);
    pagesLayout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* previewButtons = new QHBoxLayout;
    connect(Button("BCurPrev", "Pagina corrente", m_pagesSheet, previewButtons), &QPushButton::clicked, this,
            [this] { ShowInPreview(m_currentPage); });
    // The contents and cover pages come from the document's header. ShowInPreview then ignores an
    // index that names no live page, so a header without such a page changes nothing.
    connect(Button("BSommario", "Sommario", m_pagesSheet, previewButtons), &QPushButton::clicked, this, [this] {
        if (m_doc)
            ShowInPreview(header::ContentsPage(m_doc->Header()));
    });
    connect(Button("BCopertina", "Copertina", m_pagesSheet, previewButtons), &QPushButton::clicked, this, [this] {
        if (m_doc)
            ShowInPreview(header::CoverPage(m_doc->Header()));
    });
    right->addLayout(previewButtons);
    m_preview = new TInsiemeCornici(m_pagesSheet);
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->setMinimumSize(320, 240);
    right->addWidget(m_preview, 1);
    // The preview's context menu carries only this action, because of ActionsContextMenu below.
    auto* nextSlide = new QAction(QStringLiteral("Prossima slide..."), m_preview);
    nextSlide->setObjectName(QStringLiteral("Prossimaslide1"));
    connect(nextSlide, &QAction::triggered, this, &TFprint::NextSlide);
    m_preview->addAction(nextSlide);
    m_preview->setContextMenuPolicy(Qt::ActionsContextMenu);
    pagesLayout->addLayout(right, 2);
    m_tabs->addTab(m_pagesSheet, QStringLiteral("Stampa pagine"));

    // Sheet "Ordine predefinito".
    m_orderSheet = new QWidget(m_tabs);
    m_orderSheet->setObjectName(QStringLiteral("TabOrdine"));
    auto* orderLayout = new QVBoxLayout(m_orderSheet);
    m_tree = new QTreeWidget(m_orderSheet);
    m_tree->setObjectName(QStringLiteral("Albero"));
    m_tree->setHeaderHidden(true);
    orderLayout->addWidget(m_tree);
    auto* orderButtons = new QHBoxLayout;
    // New chapters and pages always go under the first root of the order tree. The tree widget is
    // then rebuilt, because its items hold raw pointers to the tree's nodes.
    connect(Button("BCapitolo", "Aggiungi capitolo", m_orderSheet, orderButtons), &QPushButton::clicked, this,
            [this] {
                if (!m_order || m_order->Roots().empty())
                    return;
                m_order->AddChapter(m_order->Roots().front().get(), "Capitolo");
                BuildOrderTree();
            });
    connect(Button("BPagina", "Aggiungi pagina", m_orderSheet, orderButtons), &QPushButton::clicked, this, [this] {
        if (!m_order || m_order->Roots().empty() || PreviewPage() < 0)
            return;
        m_order->AddObject(m_order->Roots().front().get(), MakeRef(testoHtml, PreviewPage()));
        BuildOrderTree();
    });
    connect(Button("BScegli", "Scegli...", m_orderSheet, orderButtons), &QPushButton::clicked, this, [this] {
        if (!m_order || m_order->Roots().empty() || !m_doc)
            return;
        TFscegliPag chooser(*m_doc, this);
        // The chooser asks back for the editor's current page, as a page reference, through this
        // callback.
        chooser.CurrentPage = [this] { return MakeRef(testoHtml, m_currentPage); };
        if (chooser.exec() != QDialog::Accepted)
            return;
        for (ObjectRef ref : chooser.SelectedPages())
            m_order->AddObject(m_order->Roots().front().get(), ref);
        BuildOrderTree();
    });
    // Each tree item stores its TreeNode's address under kNodeRole. The address is only valid
    // until the next BuildOrderTree or a new Setup, and every change to the order rebuilds the
    // widget right after.
    const auto moveNode = [this](bool up) {
        QTreeWidgetItem* item = m_tree->currentItem();
        if (!m_order || !item)
            return;
        auto* node = reinterpret_cast<TreeNode*>(item->data(0, kNodeRole).value<quintptr>());
        if (node && (up ? m_order->MoveUp(node) : m_order->MoveDown(node)))
            BuildOrderTree();
    };
    connect(Button("BOrdPrima", "Sposta prima", m_orderSheet, orderButtons), &QPushButton::clicked, this,
            [moveNode] { moveNode(true); });
    connect(Button("BOrdDopo", "Sposta dopo", m_orderSheet, orderButtons), &QPushButton::clicked, this,
            [moveNode] { moveNode(false); });
    connect(Button("BEspandi", "Espandi", m_orderSheet, orderButtons), &QPushButton::clicked, m_tree,
            &QTreeWidget::expandAll);
    orderLayout->addLayout(orderButtons);
    m_tabs->addTab(m_orderSheet, QStringLiteral("Ordine predefinito"));

    // Sheet "Opzioni".
    m_optionsSheet = new QWidget(m_tabs);
    m_optionsSheet->setObjectName(QStringLiteral("TabOpzioni"));
    auto* optionsLayout = new QVBoxLayout(m_optionsSheet);
    m_backgrounds = new QCheckBox(QStringLiteral("sfondo"), m_optionsSheet);
    m_backgrounds->setObjectName(QStringLiteral("CSfondo"));
    m_tableBackgrounds = new QCheckBox(QStringLiteral("sfondo tabelle"), m_optionsSheet);
    m_tableBackgrounds->setObjectName(QStringLiteral("CSfondoTabelle"));
    optionsLayout->addWidget(m_backgrounds);
    optionsLayout->addWidget(m_tableBackgrounds);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(QStringLiteral("Scala immagini:"), m_optionsSheet));
    m_imageScale = new QSpinBox(m_optionsSheet);
    m_imageScale->setObjectName(QStringLiteral("EScala"));
    m_imageScale->setRange(kMinImageScale, kMaxImageScale);
    m_imageScale->setValue(kDefaultImageScale);
    scaleRow->addWidget(m_imageScale);
    optionsLayout->addLayout(scaleRow);
    m_addNavigated = new QCheckBox(QStringLiteral("Aggiungi in lista tutte le pagine toccate navigando"), m_optionsSheet);
    m_addNavigated->setObjectName(QStringLiteral("CNaviga"));
    m_addNavigated->setChecked(true);
    m_previewOnClick = new QCheckBox(QStringLiteral("preview al clic sulla lista"), m_optionsSheet);
    m_previewOnClick->setObjectName(QStringLiteral("CClicPrev"));
    optionsLayout->addWidget(m_addNavigated);
    optionsLayout->addWidget(m_previewOnClick);
    optionsLayout->addStretch();
    m_tabs->addTab(m_optionsSheet, QStringLiteral("Opzioni"));

    auto* bottom = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->hide();
    bottom->addWidget(m_progress, 1);
    m_go = Button("BStampa", "&Stampa", this, bottom);
    connect(m_go, &QPushButton::clicked, this, &TFprint::Execute);
    auto* cancel = Button("BAnnulla", "Annulla", this, bottom);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    top->addLayout(bottom);

    // Saves the "preview on click" option whenever it changes. Setup clears m_settings while it
    // sets the box's initial state, so loading the option does not write it straight back.
    connect(m_previewOnClick, &QCheckBox::toggled, this, [this](bool on) {
        if (m_settings)
            m_settings->WriteOptionFlag("clicprintprev", on);
    });
    // Chapter entries hold kChapterEntry (negative), so the ref >= 0 test keeps clicks on them
    // from reaching RefKind.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int ref = item->data(kRefRole).toInt();
        if (m_previewOnClick->isChecked() && ref >= 0 && RefKind(ref) == testoHtml)
            ShowInPreview(RefIndex(ref));
    });
    // Following a link in the read-only preview moves it to the linked page. Through
    // ShowInPreview, the page may also be appended to the print list.
    connect(m_preview, &TUVACustomFrameSet::OnDoLink, this, [this](QWidget*, TUVAoggetto* link) {
        if (link && link->Kind() == testoHtml)
            ShowInPreview(link->Index());
    });
    FinishCreation();
}

TFprint::~TFprint()
{
    // Detaches the preview from the document before the dialog's widgets are torn down.
    if (m_preview)
        m_preview->SetLinkedUVAset(nullptr);
}

void TFprint::Setup(TUVAset* document, int currentPage, QPrinter* printer, const PrintMargins& margins,
                    IMessages* messages, ISettingsStore* settings)
{
    m_doc = document;
    m_currentPage = currentPage;
    m_printer = printer;
    m_margins = margins;
    m_messages = messages;
    m_settings = nullptr;
    // m_settings is still null here, on purpose: the toggled handler must not store the value
    // being loaded. Without a store the option defaults to on.
    m_previewOnClick->setChecked(!settings || settings->ReadFlagNotZero(kOptionsKey, "clicprintprev"));
    m_settings = settings;
    // Each Setup builds a fresh order tree for pages (testoHtml), so tree items from a previous
    // Setup must not be used. The tree is loaded from the document only when there is one.
    m_order = std::make_unique<ChapterTree>(document, testoHtml);
    if (document)
        m_order->Reload();
    BuildOrderTree();
    m_preview->SetLinkedUVAset(document);
    m_preview->SetReadOnly(true);
    // Calling the preview directly, not ShowInPreview, keeps the starting page out of the print
    // list.
    if (document && currentPage >= 0)
        m_preview->SetMainPageNumber(currentPage);
}

void TFprint::SetMode(Mode mode)
{
    m_mode = mode;
    const bool printing = mode == Mode::Printing;
    // In order-editing mode only the order sheet stays visible, and Execute stores the order
    // instead of printing.
    m_tabs->setTabVisible(m_tabs->indexOf(m_pagesSheet), printing);
    m_tabs->setTabVisible(m_tabs->indexOf(m_optionsSheet), printing);
    m_tabs->setCurrentWidget(printing ? m_pagesSheet : m_orderSheet);
    setWindowTitle(printing ? QStringLiteral("Stampa") : QStringLiteral("Predefined page order; Chapters;"));
    m_go->setText(printing ? QStringLiteral("&Stampa") : QStringLiteral("&Ok"));
}

std::vector<std::int32_t> TFprint::Entries() const
{
    std::vector<std::int32_t> out;
    // Reads the references back in the list's current order, so moves made with MoveSelected show
    // here.
    for (int i = 0; i < m_list->count(); ++i)
        out.push_back(m_list->item(i)->data(kRefRole).toInt());
    return out;
}

void TFprint::AddPage(int page)
{
    // A missing or deleted page adds nothing. The entry's text is the page title, and its data is
    // the page reference used later by Print and by clicks.
    if (!m_doc || !m_doc->GetPage(page) || m_doc->GetPage(page)->IsDeleted())
        return;
    auto* item = new QListWidgetItem(screen::FromDoc(PageTitle(m_doc, page)), m_list);
    item->setData(kRefRole, static_cast<int>(MakeRef(testoHtml, page)));
}

void TFprint::AddChapter(const std::string& caption)
{
    auto* item = new QListWidgetItem(QStringLiteral("[") + screen::FromDoc(caption) + QStringLiteral("]"), m_list);
    item->setData(kRefRole, kChapterEntry);
}

void TFprint::AddPreviewPage()
{
    AddPage(PreviewPage());
}

void TFprint::AddCurrentPage()
{
    AddPage(m_currentPage);
}

void TFprint::AllInPredefinedOrder()
{
    m_list->clear();
    if (!m_order)
        return;
    // Walks the stored tree in pre-order, so a chapter comes before the pages under it. Chapters
    // become bracketed entries, and object nodes that are not pages are skipped.
    for (TreeNode* node : m_order->PreOrder()) {
        if (node->data == TreeNodeData::Chapter)
            AddChapter(node->caption);
        else if (node->data == TreeNodeData::Object && node->object && node->object->Kind() == testoHtml)
            AddPage(node->object->Index());
    }
}

void TFprint::MoveSelected(int delta)
{
    const int row = m_list->currentRow();
    const int to = row + delta;
    // Moving past either end does nothing. For example, row 0 with delta -1 gives to = -1, and the
    // last row with +1 gives to = count.
    if (row < 0 || to < 0 || to >= m_list->count())
        return;
    // takeItem keeps the item, with its reference, so reinserting it preserves the entry; the
    // selection follows it to its new row.
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(to, item);
    m_list->setCurrentRow(to);
}

void TFprint::RemoveSelected()
{
    // With no current row, takeItem(-1) returns null and deleting null does nothing.
    delete m_list->takeItem(m_list->currentRow());
}

void TFprint::ShowInPreview(int page)
{
    if (!m_doc || !m_doc->GetPage(page) || m_doc->GetPage(page)->IsDeleted())
        return;
    m_preview->SetMainPageNumber(page);
    // A page is only appended while printing, with "Aggiungi in lista…" checked and the dialog on
    // screen, so navigation during setup or order editing leaves the list alone. Pages may appear
    // more than once.
    if (m_addNavigated->isChecked() && m_mode == Mode::Printing && isVisible())
        AddPage(page);
}

int TFprint::PreviewPage() const
{
    // -1 when there is no preview; AddPage and GetPage then find no page.
    return m_preview ? m_preview->MainPageNumber() : -1;
}

void TFprint::NextSlide()
{
    const TUVAtesto* page = m_doc ? m_doc->GetPage(PreviewPage()) : nullptr;
    if (!page)
        return;
    // The page record's next-slide field holds an object reference. Only a non-negative page
    // reference is followed; anything else leaves the preview where it is.
    const std::int32_t next = page->I32(records::PageRecord::kNextSlide);
    if (next >= 0 && RefKind(next) == testoHtml)
        ShowInPreview(RefIndex(next));
}

PrintChoices TFprint::Choices() const
{
    PrintChoices c;
    c.backgrounds = m_backgrounds->isChecked();
    c.tableBackgrounds = m_tableBackgrounds->isChecked();
    // The spin box already limits the range, and the value is clamped again before it reaches the
    // print job.
    c.imageScale = ClampImageScale(m_imageScale->value());
    c.margins = m_margins;
    return c;
}

void TFprint::BuildOrderTree()
{
    m_tree->clear();
    if (!m_order)
        return;
    for (const auto& root : m_order->Roots()) {
        // Each root becomes a top-level item. FillOrderItem then recurses through the children, so
        // the widget mirrors the whole tree.
        auto* item = new QTreeWidgetItem(m_tree);
        FillOrderItem(item, root.get());
    }
    m_tree->expandAll();
}

void TFprint::FillOrderItem(QTreeWidgetItem* item, const TreeNode* node)
{
    // Object nodes show their object's current name; chapters, and object nodes without an object,
    // show the node's own caption.
    const std::string caption =
        node->data == TreeNodeData::Object && node->object ? node->object->GetName() : node->caption;
    item->setText(0, screen::FromDoc(caption));
    item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    for (const auto& child : node->children)
        FillOrderItem(new QTreeWidgetItem(item), child.get());
}

void TFprint::StoreOrder()
{
    if (!m_order || !m_doc)
        return;
    // Writes the tree into the document, marks it modified and then tells the owner through
    // OnOrderStored. Nothing happens without a tree or a document.
    m_order->SaveTree();
    m_doc->SetModified(true);
    if (OnOrderStored)
        OnOrderStored();
}

void TFprint::Execute()
{
    if (m_mode == Mode::OrderEditing) {
        StoreOrder();
        accept();
        return;
    }
    Print();
}

void TFprint::Print()
{
    m_go->setEnabled(false);
    // An empty list prints the page in the preview. The order is stored even when printing.
    if (m_list->count() == 0)
        AddPage(PreviewPage());
    StoreOrder();
    std::vector<int> pages;
    // Only page references are printed; chapter entries and references to other kinds are dropped.
    for (std::int32_t ref : Entries())
        if (ref >= 0 && RefKind(ref) == testoHtml)   // chapters print nothing
            pages.push_back(static_cast<int>(RefIndex(ref)));
    IMessages* messages = m_messages;
    // A printer with an output file name writes to that file and needs no queue. Without one, at
    // least one printer queue must exist, or the error is shown and the button is re-enabled.
    if (!m_printer || (m_printer->outputFileName().isEmpty() && !TPageSetupDialog::PrintersAvailable())) {
        if (messages)
            messages->Error(kNoPrinters);
        m_go->setEnabled(true);
        return;
    }
    // The bar counts two steps per page and each callback advances it by 2. For example, 3 pages
    // give a range of 0–6, reached after the third page.
    m_progress->setRange(0, static_cast<int>(pages.size()) * 2);
    m_progress->setValue(0);
    m_progress->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QtPrintCanvas canvas(*m_printer);
    // When the dialog has no message sink, the job reports into this local recorder, and its
    // messages are dropped afterwards.
    RecordingMessages quiet;
    m_result = PrintJob::Run(*m_doc, canvas, messages ? *messages : quiet, pages, Choices(),
                             [this](const PageOutcome&) {
                                 m_progress->setValue(m_progress->value() + 2);
                                 // Repaints the progress bar between pages without letting the
                                 // user act on the dialog while the job runs.
                                 QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                             });
    QApplication::restoreOverrideCursor();
    m_progress->hide();
    m_go->setEnabled(true);
    accept();
}

} // namespace quor
