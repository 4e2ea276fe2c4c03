// The error box in which the program reports a failure to the user: the
// program's title, an error icon, an OK button and the message, which ends
// with a period.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// The message as the box shows it: a period is added unless the message
// ends in one already or in a character that sorts before it (a blank, a
// quote); an empty message stays empty.
QString ErrorBoxText(const QString &message);

// Shows the box over `parent` and waits until the user closes it.
void ShowErrorBox(QWidget *parent, const QString &title, const QString &message);

} // namespace platform
