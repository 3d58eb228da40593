// TFopzProg.h: the program options dialog. This build has its Spelling page:
// the checker's language (the installed dictionaries by name) and option
// flags, the progress bar of the spelling window and the live check. Without
// an open checker the page only says that spelling is not available.
#pragma once

#include "core/services/spelling/SpellSettings.h"
#include "gui/shell/QuorDialog.h"

#include <map>

class QCheckBox;
class QComboBox;
class QTabWidget;

namespace quor {

class TZuSpellChecker;

inline constexpr const char* kNoSpellEngine = "Spell check engine not available or incorrectly installed.";

class TFopzProg : public QuorDialog {
    Q_OBJECT
public:
    // `current` is what the program uses now (options, progress bar, live check, language).
    TFopzProg(TZuSpellChecker& checker, const SpellSettings& current, QWidget* parent = nullptr);

    // The spelling controls are shown (the checker is open).
    bool SpellingShown() const { return m_spellingShown; }
    // The values chosen on the page (the current ones when it is not shown).
    SpellSettings Chosen() const;
    bool LanguageChanged() const;
    // Writes the "orto" values; "lang" only when the language changed.
    void Store(ISettingsStore& store) const;

    QComboBox* LanguageCombo() const { return m_language; }
    QCheckBox* Box(const QString& name) const;

private:
    SpellSettings m_current;
    bool m_spellingShown = false;
    QTabWidget* m_pages;
    QComboBox* m_language = nullptr;
    std::map<QString, QCheckBox*> m_boxes;
};

} // namespace quor
