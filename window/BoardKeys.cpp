#include "window/BoardKeys.h"

#include "platform/KeyRepeat.h"
#include "puzzle/State.h"

#include <QShortcut>
#include <QWidget>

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
{
    setObjectName(QStringLiteral("boardKeys"));
    platform::WatchKeyRepeats();
    // A held key acts once: Qt drops the repeats it marks as such, the rule
    // of platform::KeyRepeat the rest.
    const auto addKeys = [this, &window](const QList<QKeySequence> &keys, auto signal) {
        auto *shortcut = new QShortcut(&window);
        shortcut->setKeys(keys);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, [signal] {
            if (!platform::HandledKeyPressRepeats())
                signal();
        });
    };
    for (int rod = 1; rod <= kMaxRods; ++rod)
        addKeys(RodKeys(rod), [this, rod] { emit rodPressed(rod); });
    addKeys({QKeySequence(Qt::Key_Escape)}, [this] { emit escapePressed(); });
    addKeys(QuitKeys(), [this] { emit quitPressed(); });
}

} // namespace hanoi
