/*
 * Shows an application-modal Qt message box for one of five message kinds and turns the button
 * pressed into an Answer. Both the title (from MessageTitle) and the text pass through
 * screen::FromDocLines and are shown as plain text. Each kind picks its icon and buttons. The two
 * questions also set an escape button, so Esc gives No or Cancel.
 */
#include "gui/shell/QtMessages.h"

#include "gui/base/ScreenText.h"

#include <QMessageBox>

namespace quor {

Answer QtMessages::Show(MessageKind kind, std::string_view text)
{
    QMessageBox box;
    box.setObjectName(QStringLiteral("QuorMessageBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(screen::FromDocLines(MessageTitle(kind)));
    box.setText(screen::FromDocLines(text));
    // Plain text, so characters in the message are never read as rich-text markup.
    box.setTextFormat(Qt::PlainText);
    switch (kind) {
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageKind::YesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case MessageKind::YesNoCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    box.exec();
    // Null when the box closed without any button being clicked; that case maps to NoButton.
    const auto* clicked = box.clickedButton();
    // standardButton takes a non-const pointer, hence the cast.
    const auto button = clicked ? box.standardButton(const_cast<QAbstractButton*>(clicked)) : QMessageBox::NoButton;
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    // Ok and NoButton fall through to the per-kind fallback below.
    default:
        break;
    }
    // A question closed without a Yes/No/Cancel click answers its safest choice: No, or Cancel for
    // three buttons.
    if (kind == MessageKind::YesNo)
        return Answer::No;
    if (kind == MessageKind::YesNoCancel)
        return Answer::Cancel;
    // Information, warning and error boxes always answer Ok.
    return Answer::Ok;
}

} // namespace quor
