// The board's keys: a rod's letter or digit acts as a click on that rod,
// Escape stops a solve or drops the picked disk, Ctrl+Q closes the window.
// They work wherever the focus is in the window, except that an edit keeps
// the letters and digits typed into it; a held key acts once. A key whose
// layout gives it no Latin letter is read by its place on the keyboard
// (platform/KeyPlace.h): under a Russian layout the key labelled A is rod
// A's key, and Ctrl with the key labelled Q closes the window.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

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

protected:
    // Reads by its place a key press that Qt's shortcuts could not read
    // and no control of the window takes as typing.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Keys and what they do.
    struct Action {
        QList<QKeySequence> keys;
        std::function<void()> act;
    };

    QWidget &window_;
    std::vector<Action> actions_;
    // Whether the last key press offered to the window's controls as a
    // shortcut override reached the window itself: none took it as typing.
    bool pressUntaken_ = false;
};

} // namespace hanoi
