// TZuSpellerDialog.cpp: the window over SpellCheckLoop.
#include "gui/services/TZuSpellerDialog.h"

#include "gui/base/ScreenText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quor {

// The first two statuses share one text, and any status not listed gives an empty string, so the
// status label goes blank.
QString SpellStatusText(int status)
{
    switch (status) {
    case kSpellUnknownWord:
    case kSpellChangeOnce: return QStringLiteral("Unknown word:");
    case 4: return QStringLiteral("Bad hypen:");
    case 5: return QStringLiteral("Caps error:");
    case 6: return QStringLiteral("Short form:");
    case kSpellNoSentenceCap: return QStringLiteral("No sentence cap:");
    case kSpellRepeatedWord: return QStringLiteral("Repeated word:");
    case kSpellExtraSpaces: return QStringLiteral("Extra spaces:");
    case kSpellMissingSpace: return QStringLiteral("Missing space:");
    case kSpellInitialNumeral: return QStringLiteral("Initial numeral:");
    default: return {};
    }
}

TZuSpellerDialog::TZuSpellerDialog(TZuSpellChecker& checker, ISpellCheckHost& host, bool hypertextMode,
                                   QWidget* parent)
    : QuorDialog(parent), m_checker(checker), m_loop(checker, host)
{
    setObjectName(QStringLiteral("ZuSpellerDialog"));
    // The window is modal, so the author answers each finding before doing anything else in the
    // main window.
    setModal(true);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LStatus"));
    m_context = new QTextEdit(this);
    m_context->setObjectName(QStringLiteral("EContext"));
    m_context->setReadOnly(true);
    m_context->setMaximumHeight(80);
    m_replaceLabel = new QLabel(this);
    m_replaceLabel->setObjectName(QStringLiteral("LReplace"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("EChange"));
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("LSuggestions"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);

    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, Enter in the replacement edit presses none of the buttons.
        b->setAutoDefault(false);
        return b;
    };
    m_change = button("BChange", "&Change");
    m_changeAll = button("BChangeAll", "Change a&ll");
    m_delete = button("BDelete", "&Delete");
    m_skip = button("BSkip", "&Skip");
    m_skipAll = button("BSkipAll", "S&kip all");
    m_add = button("BAdd", "&Add");
    m_cancelEdit = button("BCancelEdit", "Cancel &edit");
    m_skipPage = button("BSkipPage", "Skip page");
    m_close = button("BClose", "Close");
    // Cancel edit starts hidden and appears only after the author types in the edit, in
    // EditChanged.
    m_skipPage->setVisible(hypertextMode);
    m_cancelEdit->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(m_status);
    left->addWidget(m_context);
    left->addWidget(m_replaceLabel);
    left->addWidget(m_edit);
    left->addWidget(m_suggestions);
    left->addWidget(m_progress);
    auto* right = new QVBoxLayout;
    // Change and Delete sit next to each other because UpdateButtons shows only one of them at a
    // time.
    for (QPushButton* b : {m_change, m_delete, m_changeAll, m_skip, m_skipAll, m_add, m_cancelEdit, m_skipPage, m_close})
        right->addWidget(b);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(m_change, &QPushButton::clicked, this, &TZuSpellerDialog::DoChange);
    connect(m_changeAll, &QPushButton::clicked, this, &TZuSpellerDialog::DoChangeAll);
    connect(m_delete, &QPushButton::clicked, this, &TZuSpellerDialog::DoDelete);
    connect(m_skip, &QPushButton::clicked, this, &TZuSpellerDialog::DoSkip);
    connect(m_skipAll, &QPushButton::clicked, this, &TZuSpellerDialog::DoSkipAll);
    connect(m_add, &QPushButton::clicked, this, &TZuSpellerDialog::DoAdd);
    connect(m_cancelEdit, &QPushButton::clicked, this, &TZuSpellerDialog::CancelEdit);
    connect(m_skipPage, &QPushButton::clicked, this, &TZuSpellerDialog::DoSkipPage);
    connect(m_close, &QPushButton::clicked, this, &TZuSpellerDialog::DoClose);
    connect(m_edit, &QLineEdit::textEdited, this, &TZuSpellerDialog::EditChanged);
    connect(m_suggestions, &QListWidget::currentRowChanged, this, [this](int row) {
        // Show sets m_filling while it refills the list, so the automatic selection of row 0 does
        // not reach the edit or the buttons before Show sets them itself.
        if (m_filling || row < 0)
            return;
        m_edit->setText(m_suggestions->item(row)->text());
        UpdateButtons();
    });
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] { DoChange(); });

    FinishCreation();
    // This applies the member's default format, so the title carries the language name from the
    // start.
    SetCaptionFormat(m_captionFormat);
}

void TZuSpellerDialog::SetCaptionFormat(const QString& format)
{
    m_captionFormat = format;
    QString caption = format;
    // Every "%s" becomes the checker's language name, so "Spell check %s" reads "Spell check "
    // followed by that name.
    caption.replace(QStringLiteral("%s"), QString::fromStdString(m_checker.LanguageName()));
    setWindowTitle(caption);
}

void TZuSpellerDialog::SetShowProgress(bool on)
{
    m_progress->setVisible(on);
}

bool TZuSpellerDialog::Begin()
{
    Show(m_loop.Start());
    return !m_loop.Ended();
}

void TZuSpellerDialog::Show(std::optional<SpellProblem> problem)
{
    m_problem = std::move(problem);
    // The bar runs from 0 to 100, so the step count wraps around: 150 steps show as 49.
    m_progress->setValue(m_loop.Steps() % 101);
    m_editing = false;
    m_cancelEdit->hide();
    if (!m_problem) {
        // No finding means the loop has ended, so the window closes as accepted; Begin tells its
        // caller this through Ended.
        done(QDialog::Accepted);
        return;
    }
    const SpellProblem& p = *m_problem;
    m_status->setText(SpellStatusText(p.status));
    // The line with the finding in red.
    const QString before = screen::FromDoc(p.line.substr(0, static_cast<std::size_t>(p.positionInLine)));
    const QString word = screen::FromDoc(p.word);
    const QString after = screen::FromDoc(p.line.substr(static_cast<std::size_t>(p.positionInLine + p.length)));
    m_context->setHtml(before.toHtmlEscaped() + QStringLiteral("<span style=\"color:red\">") + word.toHtmlEscaped()
                       + QStringLiteral("</span>") + after.toHtmlEscaped());
    m_filling = true;
    m_suggestions->clear();
    for (const auto& s : p.suggestions)
        m_suggestions->addItem(screen::FromDoc(s));
    if (!p.suggestions.empty())
        m_suggestions->setCurrentRow(0);
    m_filling = false;
    // The edit starts with the first suggestion, or with the flagged word when there are none.
    m_edit->setText(p.suggestions.empty() ? word : screen::FromDoc(p.suggestions.front()));
    m_replaceLabel->setText(p.suggestions.empty() ? QStringLiteral("Replace word in red.")
                                                  : QStringLiteral("Replace word in red, or choose a suggestion:"));
    UpdateButtons();
}

void TZuSpellerDialog::UpdateButtons()
{
    const bool has = m_problem.has_value();
    // With no finding, a default SpellProblem is read; every enable condition below also tests
    // has.
    const SpellProblem p = has ? *m_problem : SpellProblem{};
    const bool selected = m_suggestions->currentRow() >= 0;
    // For a repeated word, Delete takes the place of Change and the edit is disabled.
    m_delete->setVisible(p.status == kSpellRepeatedWord);
    m_change->setVisible(p.status != kSpellRepeatedWord);
    m_edit->setEnabled(has && !p.onlySkip && !p.readOnly && p.status != kSpellRepeatedWord);
    // Once the author has typed, only Change stays usable. The list is disabled so that picking a
    // suggestion cannot overwrite the typed text.
    if (m_editing) {
        // Only Change, with the text typed.
        m_change->setEnabled(has && p.canChange);
        for (QPushButton* b : {m_changeAll, m_delete, m_skip, m_skipAll, m_add})
            b->setEnabled(false);
        m_suggestions->setEnabled(false);
        return;
    }
    m_suggestions->setEnabled(has && selected);
    m_change->setEnabled(has && p.canChange && selected);
    m_changeAll->setEnabled(has && p.canChangeAll && selected);
    m_delete->setEnabled(has && p.canDelete);
    m_skip->setEnabled(has);
    m_skipAll->setEnabled(has && p.canSkipAll && !p.onlySkip);
    m_add->setEnabled(has && p.canAdd && !p.onlySkip);
}

void TZuSpellerDialog::EditChanged()
{
    if (!m_problem)
        return;
    // textEdited fires only on typing, not on setText, so Show and CancelEdit do not enter this
    // mode themselves.
    m_editing = true;
    m_cancelEdit->show();
    UpdateButtons();
}

void TZuSpellerDialog::CancelEdit()
{
    if (!m_problem)
        return;
    m_editing = false;
    m_cancelEdit->hide();
    const int row = m_suggestions->currentRow();
    // Restores the selected suggestion's text, or the original word when no row is selected.
    m_edit->setText(row >= 0 ? m_suggestions->item(row)->text() : screen::FromDoc(m_problem->word));
    UpdateButtons();
}

std::string TZuSpellerDialog::Replacement() const
{
    // Without typing, the selected suggestion is used. Otherwise the edit's text is used,
    // converted back to the document's form.
    if (!m_editing && m_suggestions->currentRow() >= 0)
        return screen::ToDoc(m_suggestions->currentItem()->text());
    return screen::ToDoc(m_edit->text());
}

void TZuSpellerDialog::DoChange()
{
    // Checking isEnabled makes a double-click on a suggestion follow the same rules as the Change
    // button.
    if (m_problem && m_change->isEnabled())
        Show(m_loop.Change(Replacement()));
}

void TZuSpellerDialog::DoChangeAll()
{
    if (m_problem && m_changeAll->isEnabled())
        Show(m_loop.ChangeAll(Replacement()));
}

void TZuSpellerDialog::DoSkip()
{
    if (m_problem)
        Show(m_loop.Skip());
}

void TZuSpellerDialog::DoSkipAll()
{
    if (m_problem && m_skipAll->isEnabled())
        Show(m_loop.SkipAll());
}

void TZuSpellerDialog::DoAdd()
{
    if (!m_problem || !m_add->isEnabled())
        return;
    std::string error;
    // The error text is set after Show, so the next finding's status does not overwrite it.
    auto next = m_loop.Add(&error);
    Show(std::move(next));
    if (!error.empty())
        m_status->setText(screen::FromPath(error));
}

void TZuSpellerDialog::DoDelete()
{
    if (m_problem && m_delete->isEnabled())
        Show(m_loop.Delete());
}

void TZuSpellerDialog::DoClose()
{
    // The loop is told to close and the finding is dropped; the rejected result, together with
    // Cancelled, tells the caller that the check stopped.
    m_loop.Close();
    m_problem.reset();
    done(QDialog::Rejected);
}

void TZuSpellerDialog::DoSkipPage()
{
    // Unlike Close, this ends the window as accepted once the loop has skipped the page.
    m_loop.SkipPage();
    m_problem.reset();
    done(QDialog::Accepted);
}

void TZuSpellerDialog::reject()
{
    // Escape and the close box go through DoClose, so the loop is closed as well and not just the
    // window.
    DoClose();
}

} // namespace quor
