/*
 * Builds a non-modal tip dialog with a bold header, a pale-yellow panel holding a caption and a
 * word-wrapped tip, a show-at-start check box, and Next and Close buttons. SetTips replaces the
 * tip list, shows its first entry and enables Next only when there is more than one tip. Each time
 * the dialog is shown, showEvent reseeds from the clock and calls NextTip, which draws a random
 * tip from m_tips and carries the seed forward in m_seed. CloseAndStore saves the check box to the
 * "TipOfTheDay" option flag before closing. CreateAtStart sets up a ready form filled from the
 * resource file of the default language.
 */
#include "gui/shell/TTipForm.h"

#include "gui/shell/AppSettings.h"
#include "gui/shell/LocalizedWindows.h"
#include "gui/shell/TZuLanguagesStore.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace quor {

// Registered as it appears at start, so that tools show it with its tips.
static const bool quorRegisteredTipForm =
    LocalizedWindows::Register(QStringLiteral("TipForm"), [] { return TTipForm::CreateAtStart(); });

namespace {
// The placeholder that SetTips puts in an empty list, so m_tips always has at least one entry for
// front() and bounded() to use.
const char kNoTips[] = "No tips available !";
}

TTipForm::TTipForm(QWidget* parent) : QuorDialog(parent)
{
    // Designed texts; the localisation text replaces them below.
    setObjectName(QStringLiteral("TipForm"));
    setWindowTitle(QStringLiteral("Suggerimenti"));
    setModal(false);

    m_header = new QLabel(QStringLiteral("Benvenuto!"), this);
    m_header->setObjectName(QStringLiteral("LHeader"));
    QFont headerFont = m_header->font();
    // The header is 1.4 times the default size, e.g. a 9 pt font becomes 12.6 pt.
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    headerFont.setBold(true);
    m_header->setFont(headerFont);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelTip"));
    panel->setFrameShape(QFrame::StyledPanel);
    // Without auto-fill, the frame would not paint the Window colour set in the palette below.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    pal.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(pal);

    m_didYouKnow = new QLabel(QStringLiteral("Lo sapevi...?"), panel);
    m_didYouKnow->setObjectName(QStringLiteral("LDidYouKnow"));
    QFont bold = m_didYouKnow->font();
    bold.setBold(true);
    m_didYouKnow->setFont(bold);

    m_tip = new QLabel(panel);
    m_tip->setObjectName(QStringLiteral("LTip"));
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so a tip containing angle brackets is shown as written and not read as markup.
    m_tip->setTextFormat(Qt::PlainText);
    // Gives room for a few wrapped lines, so the window keeps its size as tips of different
    // lengths come and go.
    m_tip->setMinimumSize(360, 110);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(m_didYouKnow);
    panelLayout->addWidget(m_tip, 1);

    m_showOnStart = new QCheckBox(QStringLiteral("&Mostra al prossimo avvio dell'applicazione"), this);
    m_showOnStart->setObjectName(QStringLiteral("CBShowOnStart"));
    m_showOnStart->setChecked(true);

    m_next = new QPushButton(QStringLiteral("&Successivo >"), this);
    m_next->setObjectName(QStringLiteral("BNext"));
    m_close = new QPushButton(QStringLiteral("&Chiudi"), this);
    m_close->setObjectName(QStringLiteral("BClose"));
    // Enter presses Close, which goes through CloseAndStore and so also stores the check box.
    m_close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showOnStart, 1);
    buttons->addWidget(m_next);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);

    connect(m_next, &QPushButton::clicked, this, &TTipForm::NextTip);
    connect(m_close, &QPushButton::clicked, this, &TTipForm::CloseAndStore);

    FinishCreation();
    // This runs after every widget exists, because SetTips writes m_tip and m_next; with an empty
    // list it shows the placeholder and disables Next.
    SetTips({});
}

TTipForm* TTipForm::CreateAtStart(QWidget* parent)
{
    auto* form = new TTipForm(parent);
    form->setWindowTitle(QStringLiteral("Loading in progress"));
    form->SetHeader(QStringLiteral("Welcome to Quor (editor)!"));
    form->SetShowAtStart(true);
    form->SetTips(BuiltInTips());
    return form;
}

QStringList TTipForm::BuiltInTips()
{
    // The resource must be registered before the QFile below can find it.
    TZuLanguagesStore::EnsureResources();
    QFile f(QStringLiteral(":/tips/%1/tips.txt").arg(TZuLanguagesStore::DefaultLang()));
    QStringList tips;
    // A missing file gives an empty list, which SetTips turns into the placeholder.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return tips;
    // Each non-blank line is one tip, trimmed, e.g. " A \n\n B" gives ["A", "B"]; trimming also
    // removes any stray '\r'.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            tips << line.trimmed();
    }
    return tips;
}

void TTipForm::SetTips(const QStringList& tips)
{
    m_tips = tips;
    if (m_tips.isEmpty())
        m_tips << QString::fromLatin1(kNoTips);
    m_tip->setText(m_tips.front());
    UpdateNextButton();
}

void TTipForm::SetHeader(const QString& header)
{
    m_header->setText(header);
}

void TTipForm::SetShowAtStart(bool on)
{
    m_showOnStart->setChecked(on);
}

QString TTipForm::CurrentTip() const
{
    return m_tip->text();
}

void TTipForm::UpdateNextButton()
{
    // With a single tip every draw returns it, so Next stays disabled.
    m_next->setEnabled(m_tips.size() > 1);
}

void TTipForm::NextTip()
{
    // Seeds lazily in case NextTip runs before the first show.
    if (!m_seeded) {
        m_seed = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch());
        m_seeded = true;
    }
    // A generator is built from the stored seed; its first output becomes the next seed, so
    // repeated clicks continue one sequence instead of repeating a draw.
    QRandomGenerator random(m_seed);
    m_seed = random.generate();
    // bounded(n) returns 0..n-1, e.g. 0..4 for five tips, which is always a valid index because
    // m_tips is never empty.
    m_tip->setText(m_tips.at(static_cast<qsizetype>(random.bounded(static_cast<quint32>(m_tips.size())))));
}

void TTipForm::CloseAndStore()
{
    // Written before close(), so the choice is stored whichever way the box was left.
    AppSettings().WriteOptionFlag("TipOfTheDay", m_showOnStart->isChecked());
    close();
}

void TTipForm::showEvent(QShowEvent* event)
{
    // A fresh seed at each show, so that every start shows another tip.
    m_seed = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch());
    // Marked seeded so NextTip keeps this clock seed instead of taking its own.
    m_seeded = true;
    NextTip();
    // The tip is chosen before the base class handles the show, so the first visible frame already
    // holds it.
    QuorDialog::showEvent(event);
}

} // namespace quor
