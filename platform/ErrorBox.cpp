/*
 * Ends a failure message with a period where needed and shows it in a modal box.
 */
#include "platform/ErrorBox.h"

#include <QMessageBox>

namespace platform {

QString ErrorBoxText(const QString &message)
{
    // The empty test comes first because back() needs a character.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorBox(QWidget *parent, const QString &title, const QString &message)
{
    QMessageBox::critical(parent, title, ErrorBoxText(message));
}

} // namespace platform
