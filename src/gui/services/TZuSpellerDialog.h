// TZuSpellerDialog.h: the interactive spelling window. It shows the finding
// the check loop stopped at (its line with the word in red, the suggestions)
// and turns the buttons into the loop's operations; it closes when the check
// ends. The page (or any other host) changes its text through the loop.
#pragma once

#include "core/services/spelling/SpellCheckLoop.h"
#include "gui/shell/QuorDialog.h"

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace quor {

// Texts of the statuses, as the window shows them.
QString SpellStatusText(int status);

class TZuSpellerDialog : public QuorDialog {
    Q_OBJECT
public:
    // `hypertextMode` shows "Skip page" (a check going on over several pages).
    TZuSpellerDialog(TZuSpellChecker& checker, ISpellCheckHost& host, bool hypertextMode, QWidget* parent = nullptr);

    // Starts the check; false when it ended at once (nothing to show: the
    // window need not be shown).
    bool Begin();
    // The author pressed Close (a check over several pages stops).
    bool Cancelled() const { return m_loop.Cancelled(); }
    bool Ended() const { return m_loop.Ended(); }
    const std::optional<SpellProblem>& Problem() const { return m_problem; }

    // "Spell check %s" with the language's name.
    void SetCaptionFormat(const QString& format);
    void SetShowProgress(bool on);
    // Close, as the button does.
    void CloseCheck() { DoClose(); }

protected:
    void reject() override;   // Escape and the window's close box: Close

private:
    void Show(std::optional<SpellProblem> problem);
    void UpdateButtons();
    void EditChanged();
    void CancelEdit();
    std::string Replacement() const;
    void DoChange();
    void DoChangeAll();
    void DoSkip();
    void DoSkipAll();
    void DoAdd();
    void DoDelete();
    void DoClose();
    void DoSkipPage();

    TZuSpellChecker& m_checker;
    SpellCheckLoop m_loop;
    std::optional<SpellProblem> m_problem;
    QString m_captionFormat = QStringLiteral("Spell check %s");
    bool m_editing = false;
    bool m_filling = false;

    QLabel* m_status;
    QTextEdit* m_context;
    QLabel* m_replaceLabel;
    QLineEdit* m_edit;
    QListWidget* m_suggestions;
    QProgressBar* m_progress;
    QPushButton* m_change;
    QPushButton* m_changeAll;
    QPushButton* m_delete;
    QPushButton* m_skip;
    QPushButton* m_skipAll;
    QPushButton* m_add;
    QPushButton* m_cancelEdit;
    QPushButton* m_skipPage;
    QPushButton* m_close;
};

} // namespace quor
