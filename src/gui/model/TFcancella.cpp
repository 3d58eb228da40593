/*
 * Builds the delete dialog: a References tab filled by a TZuSearchThread and a Selected tab with
 * one line per ref, in the order given. The first show starts the search; each batch of found
 * lines is appended and moves the report bar one step, and the search's end enables OK. OK stops
 * the search, calls BeforeDelete, deletes through DeleteObjects while a second bar follows its
 * progress, appends each result's mark to the matching Selected line, then marks the document
 * modified, calls AfterDelete, reports failures and accepts. done keeps the dialog open while a
 * deletion runs and otherwise stops the search before closing.
 */
#include "gui/model/TFcancella.h"

#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TZuSearchThread.h"
#include "gui/base/ScreenText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quor {

TFcancella::TFcancella(TUVAset& doc, std::vector<ObjectRef> refs, PictureStore* pictures, QWidget* parent)
    : QuorDialog(parent), m_doc(doc), m_refs(std::move(refs)), m_pictures(pictures), m_poster(this)
{
    setObjectName(QStringLiteral("Fcancella"));
    setWindowTitle(QStringLiteral("Delete objects from internal archives"));
    setModal(true);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl"));

    auto* referencesPage = new QWidget(m_tabs);
    auto* header = new QLabel(QStringLiteral("Selected component(s) is(are) present in:"), referencesPage);
    header->setObjectName(QStringLiteral("LHeader"));
    m_references = new QPlainTextEdit(referencesPage);
    m_references->setObjectName(QStringLiteral("MReferences"));
    m_references->setReadOnly(true);
    m_references->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_reportProgress = new QProgressBar(referencesPage);
    m_reportProgress->setObjectName(QStringLiteral("PBReport"));
    // The range is the number of objects, and each ReportFound call adds one step, so three refs
    // give a bar from 0 to 3.
    m_reportProgress->setRange(0, static_cast<int>(m_refs.size()));
    m_reportProgress->setVisible(false);
    m_footer = new QLabel(QStringLiteral("Choose OK to delete selected components and all references, Cancel if not."),
                          referencesPage);
    m_footer->setObjectName(QStringLiteral("LFooter"));
    m_footer->setWordWrap(true);
    auto* referencesLayout = new QVBoxLayout(referencesPage);
    referencesLayout->addWidget(header);
    referencesLayout->addWidget(m_references, 1);
    referencesLayout->addWidget(m_reportProgress);
    referencesLayout->addWidget(m_footer);
    m_tabs->addTab(referencesPage, QStringLiteral("References"));

    m_selected = new QListWidget(m_tabs);
    m_selected->setObjectName(QStringLiteral("LBSelected"));
    m_selected->setSelectionMode(QAbstractItemView::NoSelection);
    for (ObjectRef ref : m_refs) {
        const TUVAoggetto* obj = m_doc.GetObjectByRef(ref);
        // A ref with no object still gets an empty line, so line i of Selected always belongs to
        // m_refs[i]; DeleteAll pairs results with lines by that index.
        m_selected->addItem(obj ? screen::FromDoc(obj->GetName()) : QString());
    }
    m_tabs->addTab(m_selected, QStringLiteral("Selected"));

    m_deleteProgress = new QProgressBar(this);
    m_deleteProgress->setObjectName(QStringLiteral("PBDelete"));
    m_deleteProgress->setVisible(false);
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("BOk"));
    m_ok->setEnabled(false);   // until the report has ended
    m_cancel = new QPushButton(QStringLiteral("Ca&ncel"), this);
    m_cancel->setObjectName(QStringLiteral("BCancel"));
    // Cancel, not OK, is the default button, so Enter never starts a deletion.
    m_cancel->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_deleteProgress, 1);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TFcancella::DeleteAll);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    FinishCreation();
    resize(520, 380);
}

TFcancella::~TFcancella() = default;   // m_search stops and joins

QStringList TFcancella::ReferenceLines() const
{
    // An empty text splits into one empty string; clearing that makes an empty report give an
    // empty list rather than one blank line.
    QStringList lines = m_references->toPlainText().split(QLatin1Char('\n'));
    if (lines.size() == 1 && lines.front().isEmpty())
        lines.clear();
    return lines;
}

QStringList TFcancella::SelectedLines() const
{
    QStringList out;
    for (int i = 0; i < m_selected->count(); ++i)
        out << m_selected->item(i)->text();
    return out;
}

bool TFcancella::ReportEnded() const
{
    // False before the first show, when no search exists yet, so DeleteAll does nothing until the
    // report has run to its end.
    return m_search && m_search->Ended();
}

void TFcancella::showEvent(QShowEvent* event)
{
    QuorDialog::showEvent(event);
    // Only the first show starts the report; showing the dialog again after hiding it does not run
    // the search a second time.
    if (!m_search)
        StartReport();
}

void TFcancella::StartReport()
{
    m_tabs->setCurrentIndex(0);
    m_reportProgress->setValue(0);
    m_reportProgress->setVisible(true);
    // Start() prepares the document on this thread; the worker only reads it.
    m_search = std::make_unique<TZuSearchThread>(m_doc, m_refs, m_poster);
    // Both callbacks capture this; the search is joined in done and in the destructor, so they
    // never outlive the dialog.
    m_search->OnFound = [this](const std::vector<std::string>& lines) { ReportFound(lines); };
    m_search->OnEnd = [this] { ReportEnd(); };
    m_search->Start();
}

void TFcancella::ReportFound(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        m_references->appendPlainText(screen::FromDoc(line));
    m_reportProgress->setValue(m_reportProgress->value() + 1);
}

void TFcancella::ReportEnd()
{
    m_reportProgress->setVisible(false);
    m_ok->setEnabled(true);
}

void TFcancella::DeleteAll()
{
    if (!ReportEnded() || m_deleting)
        return;
    m_deleting = true;
    m_search->StopAndJoin();   // ended already; nothing reads the document any more
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    m_tabs->setCurrentIndex(1);
    m_deleteProgress->setVisible(true);
    if (BeforeDelete)
        BeforeDelete();
    m_results = DeleteObjects(
        m_doc, m_refs,
        [this](int done, int total) {
            // The range is set on every call because the total is only known inside DeleteObjects.
            m_deleteProgress->setRange(0, total);
            m_deleteProgress->setValue(done);
        },
        m_pictures);
    m_deleteProgress->setVisible(false);

    std::string failures;
    bool changed = false;
    // Result i goes to Selected line i; checking both sizes keeps a shorter list from being
    // indexed past its end.
    for (std::size_t i = 0; i < m_results.size() && i < static_cast<std::size_t>(m_selected->count()); ++i) {
        const DeletionResult& r = m_results[i];
        QListWidgetItem* line = m_selected->item(static_cast<int>(i));
        line->setText(line->text() + screen::FromDoc(DeletionMark(r)));
        if (r.outcome == DeletionOutcome::Deleted)
            changed = true;
        if (r.outcome == DeletionOutcome::Failed)
            failures += "\n" + screen::ToDoc(line->text());
    }
    // The document is marked modified only when at least one outcome is Deleted; skipped or failed
    // objects alone leave it unmarked.
    if (changed)
        m_doc.SetModified(true);
    if (AfterDelete)
        AfterDelete();
    if (!failures.empty())
        m_doc.Messages().Error("Some objects could not be deleted:" + failures);
    m_deleting = false;
    accept();
}

void TFcancella::done(int result)
{
    // While deleting, any result other than Accepted, such as closing the window, is ignored.
    if (m_deleting && result != QDialog::Accepted)
        return;   // the deletion finishes first
    // Cancel and closing stop the report; nothing is deleted.
    if (m_search)
        m_search->StopAndJoin();
    QuorDialog::done(result);
}

} // namespace quor
