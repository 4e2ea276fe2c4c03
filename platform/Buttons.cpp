#include "platform/Buttons.h"

#include "platform/AccessibleControls.h"
#include "platform/KeyRepeat.h"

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

// The keys with which Qt presses a button (it clicks when they are released).
bool IsSpace(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Select;
}

} // namespace

template <typename QtButton, ClickKeys keys>
OncePerPressButton<QtButton, keys>::OncePerPressButton(const QString &text, QWidget *parent)
    : QtButton(text, parent)
{
    WatchKeyRepeats();
    InstallAccessibleControls();
}

// A click key clicks on its press, once: a held key's repeats do nothing.
// Its release does nothing either: Qt clicks on the space bar's release,
// and on X11 a held key's repeats can reach it as pairs of a release and a
// press, not marked as repeats, so every repeat would click (a solve
// started by the key would be stopped by the first).
template <typename QtButton, ClickKeys keys>
void OncePerPressButton<QtButton, keys>::keyPressEvent(QKeyEvent *event)
{
    if (IsSpace(*event) || (keys == ClickKeys::SpaceBarAndEnter && IsPlainEnter(*event))) {
        if (!IsKeyRepeat(*event))
            this->click();
        event->accept();
    } else {
        QtButton::keyPressEvent(event);
    }
}

template <typename QtButton, ClickKeys keys>
void OncePerPressButton<QtButton, keys>::keyReleaseEvent(QKeyEvent *event)
{
    if (IsSpace(*event))
        event->accept(); // the press has clicked
    else
        QtButton::keyReleaseEvent(event);
}

template class OncePerPressButton<QPushButton, ClickKeys::SpaceBarAndEnter>;
template class OncePerPressButton<QCheckBox, ClickKeys::SpaceBar>;

RadioButton::RadioButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
    InstallAccessibleControls();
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
