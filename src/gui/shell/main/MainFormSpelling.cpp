// MainFormSpelling.cpp: the main window's spell checker: its options from the
// settings, the language switch, the spelling commands and the options dialog.
#include "gui/shell/main/TMainForm.h"

#include "core/model/HeaderLayout.h"
#include "core/services/spelling/SpellSettings.h"
#include "core/services/spelling/TZuSpellChecker.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/shell/AppSettings.h"
#include "gui/shell/TFopzProg.h"

#include <QAction>

namespace quor {

// Reads the stored spelling settings, using the checker's and editor's current values as the
// defaults, then applies them. While the engine is open, a new language goes through
// SwitchSpellLanguage so that the marks and commands follow it. Otherwise only the language is
// set.
void TMainForm::ApplySpellOptions()
{
    TZuSpellChecker& checker = *ZuSpellChecker1;
    SpellSettings current;
    current.options = checker.Options();
    current.showProgress = m_editor->SpellShowProgress;
    current.autoCheck = m_editor->AutoSpellCheck;
    // With the engine closed its language is not used: kDefaultSpellLanguage is the default handed
    // to Read.
    current.language = checker.IsOpen() ? checker.Language() : kDefaultSpellLanguage;
    const SpellSettings s = SpellSettings::Read(AppSettings(), current);
    checker.SetOptions(s.options);
    m_editor->SpellShowProgress = s.showProgress;
    const bool autoWas = m_editor->AutoSpellCheck;
    m_editor->AutoSpellCheck = s.autoCheck;
    if (s.language != checker.Language()) {
        if (checker.IsOpen())
            SwitchSpellLanguage(s.language);
        else
            checker.SetLanguage(s.language);   // before the first open; refused when not installed
    }
    // Only a change in automatic checking touches the marks. Going from on to off stops running
    // checks and clears the marks; going from off to on redraws them; no change leaves them alone.
    if (autoWas && !s.autoCheck) {
        m_editor->StopSpellChecks();
        m_editor->ClearSpellMarks();
    } else if (!autoWas && s.autoCheck) {
        m_editor->RefreshSpellMarks();
    }
}

void TMainForm::UpdateSpellActions()
{
    // The page and hypertext spelling commands are enabled exactly while the engine is open.
    const bool open = ZuSpellChecker1->IsOpen();
    for (const char* name : {"Controllopagina1", "Controlloipertesto1"})
        if (QAction* a = Action(QString::fromLatin1(name)))
            a->setEnabled(open);
}

// Returns true at once when the engine is already open in that language. Otherwise it closes the
// engine, sets the new language and reopens. If either step fails it goes back to the previous
// language, reopens that and returns false. The commands and marks are refreshed on both paths.
bool TMainForm::SwitchSpellLanguage(std::uint16_t language)
{
    TZuSpellChecker& checker = *ZuSpellChecker1;
    const std::uint16_t previous = checker.Language();
    if (language == previous && checker.IsOpen())
        return true;
    // No background check may go on with the engine being closed.
    m_editor->StopSpellChecks();
    checker.Close();
    const bool ok = checker.SetLanguage(language) && checker.Open();
    if (!ok) {
        checker.SetLanguage(previous);
        checker.Open();
    }
    UpdateSpellActions();
    m_editor->RefreshSpellMarks();
    return ok;
}

void TMainForm::SpellCheckPage()
{
    if (!ZuSpellChecker1->IsOpen() || !m_editMode)
        return;
    m_editor->SpellCheckCurrentPage();
    RefreshStatus();
}

void TMainForm::SpellCheckHypertext()
{
    if (!ZuSpellChecker1->IsOpen() || !m_editMode)
        return;
    m_editor->SpellCheckHypertext();
    RefreshStatus();
}

// Opens the options dialog on the current spelling values. Only an accepted dialog stores its
// choices and applies them.
void TMainForm::ShowProgramOptions()
{
    TZuSpellChecker& checker = *ZuSpellChecker1;
    SpellSettings current;
    current.options = checker.Options();
    current.showProgress = m_editor->SpellShowProgress;
    current.autoCheck = m_editor->AutoSpellCheck;
    current.language = checker.Language();
    TFopzProg dialog(checker, current, this);
    if (RunOptionsDialog)
        RunOptionsDialog(dialog);
    else
        dialog.exec();
    if (dialog.result() != QDialog::Accepted)
        return;
    dialog.Store(AppSettings());
    // For a changed language, the editor is locked while the engine switches and its read-only
    // state is put back afterwards. On success the header takes the new language and the document
    // becomes modified. On failure the stored language is rewritten to the one the checker kept,
    // so the settings match the engine.
    if (dialog.LanguageChanged()) {
        const bool readOnlyWas = m_editor->ReadOnly();
        m_editor->SetReadOnly(true);   // no editing while the engine changes
        if (SwitchSpellLanguage(dialog.Chosen().language)) {
            header::SetLanguage(Document().Header(), checker.Language());
            Document().SetModified(true);
        } else {
            SpellSettings::WriteLanguage(AppSettings(), checker.Language());
        }
        m_editor->SetReadOnly(readOnlyWas);
    }
    // ApplyOptions reads every stored option again, the spelling ones included, so the dialog's
    // other choices take effect.
    ApplyOptions();
    RefreshStatus();
}

} // namespace quor
