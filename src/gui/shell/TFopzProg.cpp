// TFopzProg.cpp: the options dialog and its Spelling page.
#include "gui/shell/TFopzProg.h"

#include "core/services/spelling/TZuSpellChecker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quor {

namespace {

// One option check box of the Spelling page: its object name (the localisation and lookup key),
// its designed text and the option bit it sets or clears.
struct FlagBox {
    const char* name;
    const char* text;
    std::uint16_t bit;   // 0: not an option bit
};

// The option boxes in page order. Both the constructor and Chosen walk this table, so a row added
// here is shown and read back alike.
constexpr FlagBox kFlagBoxes[] = {
    {"CBUserDic", "Use user dictionary", spoSuggestFromUserDict},
    {"CBCaps", "Ignore caps", spoIgnoreAllCaps},
    {"CBRoman", "Ignore roman numerals", spoIgnoreRomanNumerals},
    {"CBStart", "Find bad start sentences", spoFindUncappedSentences},
    {"CBRepeat", "Find repeated words", spoFindRepeatWord},
    {"CBPoint", "Find bad points", spoFindSpacesBeforePunc},
    {"CBRate", "Suggest rate", spoRateSuggestions},
};

} // namespace

// m_current is kept so Chosen starts from it; fields without a control pass through unchanged.
TFopzProg::TFopzProg(TZuSpellChecker& checker, const SpellSettings& current, QWidget* parent)
    : QuorDialog(parent), m_current(current)
{
    setObjectName(QStringLiteral("FopzProg"));
    setWindowTitle(QStringLiteral("Program options"));
    setModal(true);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    auto* spelling = new QWidget(m_pages);
    spelling->setObjectName(QStringLiteral("TSSpelling"));
    auto* layout = new QVBoxLayout(spelling);
    // An open checker decides the whole page. Without one only a label is built, m_boxes stays
    // empty and m_language stays null.
    m_spellingShown = checker.IsOpen();
    if (!m_spellingShown) {
        auto* label = new QLabel(QString::fromLatin1(kNoSpellEngine), spelling);
        label->setObjectName(QStringLiteral("LNoEngine"));
        label->setWordWrap(true);
        layout->addWidget(label);
    } else {
        auto* form = new QFormLayout;
        m_language = new QComboBox(spelling);
        m_language->setObjectName(QStringLiteral("CBLanguage"));
        auto languages = checker.InstalledLanguages();
        // Sorted by name for display; each item carries the language's lcid as data.
        std::sort(languages.begin(), languages.end(),
                  [](const SpellLanguage& a, const SpellLanguage& b) { return a.name < b.name; });
        for (const auto& l : languages)
            m_language->addItem(QString::fromStdString(l.name), static_cast<int>(l.lcid));
        // findData gives -1 when the current language is not installed, leaving no selection;
        // Chosen then keeps the old language.
        m_language->setCurrentIndex(m_language->findData(static_cast<int>(current.language)));
        form->addRow(QStringLiteral("Language:"), m_language);
        layout->addLayout(form);
        for (const FlagBox& f : kFlagBoxes) {
            auto* box = new QCheckBox(QString::fromLatin1(f.text), spelling);
            box->setObjectName(QString::fromLatin1(f.name));
            box->setChecked((current.options & f.bit) != 0);
            // Keyed by object name so Chosen and callers can find each box by name.
            m_boxes[box->objectName()] = box;
            layout->addWidget(box);
        }
        // Progress and live check are separate bools, not option bits, so they sit outside the
        // table.
        auto* progress = new QCheckBox(QStringLiteral("Show search progress, if can't find errors"), spelling);
        progress->setObjectName(QStringLiteral("CBProgr"));
        progress->setChecked(current.showProgress);
        m_boxes[progress->objectName()] = progress;
        layout->addWidget(progress);
        auto* live = new QCheckBox(QStringLiteral("Automatically show errors"), spelling);
        live->setObjectName(QStringLiteral("CBAuto"));
        live->setChecked(current.autoCheck);
        m_boxes[live->objectName()] = live;
        layout->addWidget(live);
    }
    layout->addStretch();
    m_pages->addTab(spelling, QStringLiteral("Spelling"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* main = new QVBoxLayout(this);
    main->addWidget(m_pages);
    main->addWidget(buttons);
    // Runs after every named control exists so the localisation text can reach them.
    FinishCreation();
}

QCheckBox* TFopzProg::Box(const QString& name) const
{
    const auto it = m_boxes.find(name);
    // nullptr for an unknown name, and for every name when the page is not shown.
    return it == m_boxes.end() ? nullptr : it->second;
}

SpellSettings TFopzProg::Chosen() const
{
    SpellSettings s = m_current;
    // Hidden page: the boxes do not exist, so the values on entry are returned unchanged.
    if (!m_spellingShown)
        return s;
    for (const FlagBox& f : kFlagBoxes) {
        // Each table bit is set or cleared and other bits are left as they were. Example: options
        // 0b0101 with the box for bit 0b0100 unchecked gives 0b0001.
        if (Box(QString::fromLatin1(f.name))->isChecked())
            s.options = static_cast<std::uint16_t>(s.options | f.bit);
        else
            s.options = static_cast<std::uint16_t>(s.options & ~f.bit);
    }
    s.showProgress = Box(QStringLiteral("CBProgr"))->isChecked();
    s.autoCheck = Box(QStringLiteral("CBAuto"))->isChecked();
    // currentIndex is -1 when nothing is selected; the language then stays as it was.
    if (m_language->currentIndex() >= 0)
        s.language = static_cast<std::uint16_t>(m_language->currentData().toInt());
    return s;
}

bool TFopzProg::LanguageChanged() const
{
    // Chosen is recomputed on each call, so this reflects the controls as they are now.
    return m_spellingShown && Chosen().language != m_current.language;
}

void TFopzProg::Store(ISettingsStore& store) const
{
    if (!m_spellingShown)
        return;
    const SpellSettings s = Chosen();
    // The language is additionally written through WriteLanguage only when it differs from the one
    // on entry.
    s.Write(store);
    if (LanguageChanged())
        SpellSettings::WriteLanguage(store, s.language);
}

} // namespace quor
