// The board's keys: a rod's letter or digit acts as a click on that rod,
// Escape stops a solve or drops the picked disk, Ctrl+Q closes the window.
// They work wherever the focus is in the window, except that an edit keeps
// the letters and digits typed into it; a held key acts once.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace hanoi {

// What the keys do, as the board's tooltip and a screen reader tell it.
extern const QString kBoardKeysHelp;

// The keys of rod `rod` (1 to 4): its letter in either case, its digit
// from the main row or the keypad.
QList<QKeySequence> RodKeys(int rod);
// The keys that close the window: the desktop's key to quit, and Ctrl+Q
// wherever that names another.
QList<QKeySequence> QuitKeys();

// The keys of one window, as signals.
class BoardKeys : public QObject {
    Q_OBJECT
public:
    explicit BoardKeys(QWidget &window);

signals:
    void rodPressed(int rod);
    void escapePressed();
    void quitPressed();
};

} // namespace hanoi
