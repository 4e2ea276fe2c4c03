#include "platform/Buttons.h"

#include <QKeyEvent>

#include <vector>

namespace platform {

namespace {

// Enter from the main keyboard or the keypad, pressed on its own.
bool IsPlainEnter(const QKeyEvent &event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

PushButton::PushButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    if (IsPlainEnter(*event)) {
        // A held key presses the button once; a solve started by it would
        // otherwise be stopped by the key's next repeat.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

RadioButton::RadioButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
}

void RadioButton::keyPressEvent(QKeyEvent *event)
{
    int direction = 0;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        direction = 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        direction = -1;
        break;
    default:
        QRadioButton::keyPressEvent(event);
        return;
    }
    // The group: the radio buttons that share this one's parent, in the
    // order they were made.
    std::vector<QRadioButton *> group;
    for (QObject *child : parentWidget()->children()) {
        auto *radio = qobject_cast<QRadioButton *>(child);
        if (radio && radio->autoExclusive() && radio->isEnabled() && radio->isVisibleTo(parentWidget()))
            group.push_back(radio);
    }
    const auto size = static_cast<std::ptrdiff_t>(group.size());
    std::ptrdiff_t index = 0;
    while (index < size && group[static_cast<std::size_t>(index)] != this)
        ++index;
    event->accept();
    if (index == size || size < 2)
        return;
    QRadioButton *next = group[static_cast<std::size_t>((index + direction + size) % size)];
    next->setFocus(Qt::TabFocusReason);
    next->click();
}

} // namespace platform
