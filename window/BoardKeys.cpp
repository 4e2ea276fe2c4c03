#include "window/BoardKeys.h"

#include "platform/KeyPlace.h"
#include "platform/KeyRepeat.h"
#include "puzzle/State.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

#include <utility>

namespace hanoi {

const QString kBoardKeysHelp = QStringLiteral(
    "Keys: A, B, C, D or 1 to 4 act as a click on that rod (D and 4 with four rods); "
    "Esc stops a solve or drops the picked disk; Ctrl+Q closes the window.");

QList<QKeySequence> RodKeys(int rod)
{
    // A keypad digit matches the digit's key too: Qt tries a key without
    // its keypad modifier when nothing matches it with.
    const auto letter = static_cast<Qt::Key>(RodLetter(rod));
    const auto digit = static_cast<Qt::Key>(Qt::Key_0 + rod);
    return {QKeySequence(letter), QKeySequence(Qt::SHIFT | letter), QKeySequence(digit)};
}

QList<QKeySequence> QuitKeys()
{
    QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quit.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quit.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    return quit;
}

BoardKeys::BoardKeys(QWidget &window)
    : QObject(&window)
    , window_(window)
{
    setObjectName(QStringLiteral("boardKeys"));
    platform::WatchKeyRepeats();
    for (int rod = 1; rod <= kMaxRods; ++rod)
        actions_.push_back({RodKeys(rod), [this, rod] { emit rodPressed(rod); }});
    actions_.push_back({{QKeySequence(Qt::Key_Escape)}, [this] { emit escapePressed(); }});
    actions_.push_back({QuitKeys(), [this] { emit quitPressed(); }});

    // Qt's shortcuts read a key as its layout gives it (and on X11 and
    // Wayland by another group's Latin letter where the layout has one).
    // A held key acts once: Qt drops the repeats it marks as such, the rule
    // of platform::KeyRepeat the rest.
    for (const Action &action : actions_) {
        auto *shortcut = new QShortcut(&window);
        shortcut->setKeys(action.keys);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, [act = action.act] {
            if (!platform::HandledKeyPressRepeats())
                act();
        });
    }
    // What they leave reaches the control with the focus as a key press,
    // where the key's place is read first.
    QCoreApplication::instance()->installEventFilter(this);
}

bool BoardKeys::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Qt offers a press to the control with the focus, then to each
        // parent up to the window, until one takes it as typing (an edit
        // takes every character typed without Ctrl); then, if none has,
        // to the shortcuts; then the control gets the press.
        pressUntaken_ = watched == &window_;
        break;
    case QEvent::KeyPress: {
        if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != &window_)
            break;
        // The press reaches the control with the focus first, and its
        // parents only where it is left: it is read there, once.
        if (!std::exchange(pressUntaken_, false))
            break;
        const auto *press = static_cast<QKeyEvent *>(event);
        const QKeyCombination byPlace = platform::KeyByPlace(*press);
        if (byPlace == press->keyCombination())
            break; // the shortcuts have read it as it is
        for (const Action &action : actions_) {
            if (!action.keys.contains(QKeySequence(byPlace)))
                continue;
            if (!platform::IsKeyRepeat(*press))
                action.act();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace hanoi
