#include "platform/KeyRepeat.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace platform {

void KeyRepeatRule::noteRelease(const QKeyEvent &release)
{
    releasedAt_.insert(release.key(), release.timestamp());
}

bool KeyRepeatRule::repeats(const QKeyEvent &press) const
{
    if (press.isAutoRepeat())
        return true;
    const quint64 pressedAt = press.timestamp();
    const auto released = releasedAt_.constFind(press.key());
    if (pressedAt == 0 || released == releasedAt_.constEnd() || released.value() == 0)
        return false;
    // A press stamped before the release (the X server's 32-bit clock has
    // wrapped) counts as new.
    return pressedAt >= released.value() && pressedAt - released.value() <= kRepeatGapMs;
}

namespace {

// Sees every event the application delivers before its receiver does, and
// keeps the rule up to date with the key events among them. An event that
// travels from the window to the widget with the focus, or up to a parent
// that takes what the widget left, is seen once per receiver: the rule
// gives the same answer each time.
class KeyRepeatWatcher : public QObject {
public:
    using QObject::QObject;

    const KeyRepeatRule &rule() const { return rule_; }
    bool handledPressRepeats() const { return handledPressRepeats_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyRelease:
            rule_.noteRelease(*static_cast<QKeyEvent *>(event));
            handledPressRepeats_ = false;
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            handledPressRepeats_ = rule_.repeats(*static_cast<QKeyEvent *>(event));
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    KeyRepeatRule rule_;
    bool handledPressRepeats_ = false;
};

// The application's watcher; gone with the application.
QPointer<KeyRepeatWatcher> &Watcher()
{
    static QPointer<KeyRepeatWatcher> watcher;
    return watcher;
}

} // namespace

void WatchKeyRepeats()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (Watcher() || !application)
        return;
    Watcher() = new KeyRepeatWatcher(application);
    application->installEventFilter(Watcher());
}

bool IsKeyRepeat(const QKeyEvent &press)
{
    return Watcher() ? Watcher()->rule().repeats(press) : press.isAutoRepeat();
}

bool HandledKeyPressRepeats()
{
    return Watcher() && Watcher()->handledPressRepeats();
}

} // namespace platform
