/*
 * Shows the export's HTML options in a small modal dialog: three check boxes and a page-extension
 * chooser. SetFrom copies the converter's fields into the widgets, exec shows them, and ApplyTo
 * writes them back and saves them through StoreHtmlExportOptions. Execute keeps this order, so a
 * cancelled dialog leaves the converter and the settings untouched.
 */
#include "gui/conversion/TFopzExp.h"

#include "core/conversion/ExportSettings.h"
#include "core/conversion/TUVAtoHtml.h"
#include "gui/shell/AppSettings.h"
#include "gui/shell/LocalizedWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quor {

// The name given here matches the object name set in the constructor.
QUOR_REGISTER_LOCALIZED_WINDOW(TFopzExp, QStringLiteral("FopzExp"));

TFopzExp::TFopzExp(QWidget* parent) : QuorDialog(parent)
{
    // Designed texts; the localisation text replaces them below.
    setObjectName(QStringLiteral("FopzExp"));
    setWindowTitle(QStringLiteral("Opzioni"));

    m_sepImage = new QCheckBox(QStringLiteral("Immagini in dir separata"), this);
    m_sepImage->setObjectName(QStringLiteral("CBSepImage"));
    m_origName = new QCheckBox(QStringLiteral("nomi originali per img e files"), this);
    m_origName->setObjectName(QStringLiteral("CBOrigName"));
    m_autoAlt = new QCheckBox(QStringLiteral("genera autom. \"alt\" per zone"), this);
    m_autoAlt->setObjectName(QStringLiteral("CBAutoAlt"));

    auto* extLabel = new QLabel(QStringLiteral("Estensione per files di pagina: "), this);
    extLabel->setObjectName(QStringLiteral("LExtension"));
    m_extension = new QComboBox(this);
    m_extension->setObjectName(QStringLiteral("CBExtension"));
    // Items in the order of their index (TExpTipoExt).
    for (TExpTipoExt e : {TExpTipoExt::etHtm, TExpTipoExt::etHtml})
        m_extension->addItem(QString::fromLatin1(PageExtensionText(e)));
    extLabel->setBuddy(m_extension);

    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("BOk"));
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Annulla"), this);
    cancel->setObjectName(QStringLiteral("BCancel"));
    // Execute reads the result of exec, so OK must end with accept and Cancel with reject.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* extRow = new QHBoxLayout;
    extRow->addWidget(extLabel);
    extRow->addWidget(m_extension);
    extRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_sepImage);
    layout->addWidget(m_origName);
    layout->addWidget(m_autoAlt);
    layout->addLayout(extRow);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Called last, after every child widget exists.
    FinishCreation();
}

void TFopzExp::SetFrom(const TUVAtoHtml& conv)
{
    m_sepImage->setChecked(conv.ExpSepImage);
    m_origName->setChecked(conv.ExpOrigName);
    m_autoAlt->setChecked(conv.ExpAutoAlt);
    // The combo index is the enum value cast to int, so the items must stay in enum order: etHtm
    // first at 0, then etHtml at 1.
    m_extension->setCurrentIndex(static_cast<int>(conv.ExpTipoExt));
}

void TFopzExp::ApplyTo(TUVAtoHtml& conv) const
{
    conv.ExpSepImage = m_sepImage->isChecked();
    conv.ExpOrigName = m_origName->isChecked();
    conv.ExpAutoAlt = m_autoAlt->isChecked();
    // Index 0 gives etHtm; any other index gives etHtml, including -1 when nothing is chosen.
    conv.ExpTipoExt = m_extension->currentIndex() == 0 ? TExpTipoExt::etHtm : TExpTipoExt::etHtml;
    // Every ApplyTo call saves the options to the settings, not just the copy in the converter.
    StoreHtmlExportOptions(conv, AppSettings());
}

bool TFopzExp::Execute(TUVAtoHtml& conv)
{
    SetFrom(conv);
    // Cancel or closing the window returns false before ApplyTo, so the converter keeps the values
    // it had.
    if (exec() != QDialog::Accepted)
        return false;
    ApplyTo(conv);
    return true;
}

} // namespace quor
